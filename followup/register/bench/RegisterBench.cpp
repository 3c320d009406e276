// The register on a copy of the demo database grown to 100,000 follow-up
// observations, each with a recommendation, a request and a risk, every
// tenth hanging under the one before:
//   Load/Screen   LoadObservacion of a key, its controls, grids and menus;
//   Load/Bare     the queries that load runs, through KDProcedure alone;
//   Search/Screen "BTN_FIN" until the search dialog stands with its first
//                 page, before its answer is taken;
//   Search/Bare   the dialog's query through KDProcedure alone.
// Prints each screen time against its bare queries; the target is at most 3.
// REGISTER_BENCH_QUERIES=1 first prints each query of a load and each step
// of the search dialog with its time.
#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "register/FObservacionesABM.h"
#include "register/RegisterQueries.h"
#include "runtime/FSearch.h"
#include "runtime/ModuleSettings.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"
#include "widgets/ComboBox.h"
#include "widgets/Toolbar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>

using namespace QvSeguimiento;
namespace Q = QvSeguimiento::RegisterQueries;

namespace {

// The recursive query yields one row for each N from 0 to 99,999, and KeyOf uses the same number
// as its modulus, so the keys it makes stay among the generated ones.
constexpr int kObservations = 100000;
// Generated row i gets the key 1000 + i, so the keys run from 1000 to 100999, clear of observation
// 1, which the insert reads as its template.
constexpr int kFirst = 1000;
const QString kApp = QStringLiteral("QvSeguimiento");

FObservacionesABM *g_screen = nullptr;
qv::ui::UnattendedUi *g_ui = nullptr;
// Filled by the dialog hook in main. BM_Search_Bare runs this text as it stands, so a search must
// have been opened once before the benchmarks start.
QString g_searchQuery;
// Milliseconds by benchmark function name, such as BM_Load_Screen; Collect fills it and main reads
// it after the run.
std::map<std::string, double> g_times;

// Expects the copied database at `path` and adds the rows in one transaction. A failed statement
// is printed and ends the script before its Commit.
bool Generate(const QString &path)
{
    qv::data::SqliteConnection db;
    if (!db.open(path))
        return false;
    // The bound is tested before 1 is added, hence kObservations - 1: row 99998 still yields
    // 99999, and there the recursion stops.
    const QString rows = QStringLiteral(
        "With Recursive N(i) As (Select 0 Union All Select i + 1 From N Where i < %1) ").arg(kObservations - 1);
    // Each insert draws on N for its row number. The relation goes by tens: row 20 gets 0, while
    // row 23 gets 1000 + 23 - 3 = 1020, the key of row 20. The first insert joins N with
    // observation 1, so without that observation it would add no rows and still succeed.
    const QStringList script = {
        QStringLiteral("Begin"),
        rows + QStringLiteral(
            "Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, "
            "Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, "
            "ObservacionId, Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, "
            "RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, "
            "ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion) "
            "Select %1 + i, 'GEN-' || i, 'G' || (i / 50), 'Auditoría generada ' || (i / 50), '2009-03-01', 1 + i % 2, 1, 2009, "
            "O.PlanId, O.CicloId, O.ProcesoId, O.ObjetivoId, O.TareaId, 1000 + i, 'Observación generada ' || i, O.Descripcion, "
            "O.ComentarioAuditor, O.ComentarioAuditado, O.Consecuencia, O.TipoObservacionId, O.RiesgoId, O.PrioridadId, 1, "
            "'2009-09-30', '1900-01-01', O.AuditorId, O.AuditadoId, 1, Case When i % 10 = 0 Then 0 Else %1 + i - i % 10 End, "
            "i % 100, Null, 1 + i % 5, 1, 'bench', '2009-03-25', '1900-01-01' "
            "From N, ObservacionesSeguimiento O Where O.ObservacionSeguimientoId = 1").arg(kFirst),
        rows + QStringLiteral("Insert Into ObservacionesSeguimientoRecomendaciones (ObservacionSeguimientoId, RecomendacionId, "
                              "GerenciaId, Recomendacion, Usuario, FechaAlta, FechaModificacion) "
                              "Select %1 + i, 1, 1, 'Recomendación ' || i, 'bench', '2009-03-25', '1900-01-01' From N").arg(kFirst),
        rows + QStringLiteral("Insert Into ObservacionesSeguimientoPedidos (ObservacionSeguimientoId, PedidoId, AuditadoId, Pedido, "
                              "Respuesta, FechaPedido, FechaRespuesta, Usuario, FechaAlta, FechaModificacion) "
                              "Select %1 + i, 1, 'E001', 'Pedido ' || i, '', '2009-04-01', '1900-01-01', 'bench', '2009-04-01', "
                              "'1900-01-01' From N").arg(kFirst),
        rows + QStringLiteral("Insert Into ObservacionesSeguimientoRiesgos (ObservacionSeguimientoId, TipoRiesgoId, RiesgoId, "
                              "Comentario, Usuario, FechaAlta, FechaModificacion) "
                              "Select %1 + i, 1, 1 + i % 3, 'Riesgo ' || i, 'bench', '2009-03-25', '1900-01-01' From N").arg(kFirst),
        QStringLiteral("Commit"),
    };
    for (const QString &sql : script) {
        if (!db.exec(sql)) {
            std::fprintf(stderr, "generating: %s\n", db.lastError().toLocal8Bit().constData());
            return false;
        }
    }
    return true;
}

// Spreads successive rounds over the table: 0 gives 1000, 1 gives 8919, 2 gives 16838. 7919 shares
// no factor with 100,000, so no key comes back before all have been used. The product is an int,
// which holds up to i = 271181.
double KeyOf(int i) { return kFirst + (i * 7919) % kObservations; }

// The queries the load runs, as the screen builds them.
QStringList LoadQueries(FObservacionesABM *s, double key)
{
    // The ids below come from the observation now on screen, so the caller must have loaded `key`
    // first.
    ObservacionRecord r = s->mObservacionActual;
    QStringList q{Q::ObservacionQuery(key), Q::StateLabelQuery(r)};
    auto id = [](int v) { return QString::number(v); };
    // Each list is narrowed by the choices above it: cycles by plan, processes by plan and cycle,
    // down to tasks by plan, cycle, process and objective.
    q << *Q::SucursalesQuery(id(r.EntidadId)) << *Q::EjerciciosQuery(id(r.EntidadId)) << *Q::CiclosQuery(id(r.PlanId))
      << *Q::ProcesosQuery(id(r.PlanId), id(r.CicloId))
      << *Q::ObjetivosQuery(id(r.PlanId), id(r.CicloId), id(r.ProcesoId))
      << *Q::TareasQuery(id(r.PlanId), id(r.CicloId), id(r.ProcesoId), id(r.ObjetivoId));
    for (int k : {5, 7, 3})
        q << Q::DetailQuery(FObservacionesABM::GridTable(k), key);
    q << Q::RelatedQuery(key) << Q::ExtensionQuery(key) << Q::OriginQuery(r);
    return q;
}

// Every round loads another key, so the time is not that of one observation read again and again.
// The count starts at 0 in each run, so repetitions walk the same keys.
void BM_Load_Screen(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        if (!g_screen->LoadObservacion(KeyOf(i++)))
            state.SkipWithError("the load failed");
    }
}

// Loads the first key once, outside the timed loop, to have a record from which the query texts
// can be built; the loop then times only the key substitution and the queries.
void BM_Load_Bare(benchmark::State &state)
{
    qv::data::KDProcedure procedure;
    g_screen->LoadObservacion(KeyOf(0));
    const QStringList queries = LoadQueries(g_screen, KeyOf(0));
    int i = 0;
    for (auto _ : state) {
        const double key = KeyOf(i++);
        for (const QString &q : queries) {
            // The key-dependent queries with this round's key.
            QString text = q;
            // Replaces every occurrence of the first key's text, which is why the list has to be
            // built for KeyOf(0). In round 1, for example, 1000 becomes 8919.
            text.replace(Q::KeyText(KeyOf(0)), Q::KeyText(key));
            benchmark::DoNotOptimize(procedure.getData(kApp, text, qv::Variant::null(), 1));
        }
    }
}

// From the click until the dialog stands with its first page, before the
// answer is taken; what the cancel does afterwards is not the search's.
QElapsedTimer g_clicked;
// Seconds from the click to the shown dialog, written by the hook in main; -1 means that no search
// dialog has come up since the last reset.
double g_firstPage = -1;

// The click returns only after the dialog has been answered, so the loop can't time it from
// outside: the hook stops the clock while the dialog stands, and the loop hands that reading to
// the library.
void BM_Search_Screen(benchmark::State &state)
{
    for (auto _ : state) {
        g_firstPage = -1;
        g_clicked.start();
        g_screen->TBarMain->click(QStringLiteral("BTN_FIN"));
        if (g_firstPage < 0) {
            // SkipWithError only marks the run as failed and does not leave a range-based loop, so
            // the break has to follow.
            state.SkipWithError("the search dialog was not shown");
            break;
        }
        // The library takes manual times in seconds, which is why the hook divides nanoseconds by
        // 1e9: 250,000,000 ns is passed as 0.25.
        state.SetIterationTime(g_firstPage);
    }
}

void BM_Search_Bare(benchmark::State &state)
{
    qv::data::KDProcedure procedure;
    for (auto _ : state)
        benchmark::DoNotOptimize(procedure.getData(kApp, g_searchQuery, qv::Variant::null(), 1));
}

// Screen and bare rounds take turns in random order, so a slow spell of a
// shared machine falls on both sides; the ratio is of the medians.
constexpr int kRepetitions = 9;
// The load pair sets no iteration count, so the library chooses one. With nine repetitions the
// median is the fifth time in order, and a few slow rounds don't move it.
BENCHMARK(BM_Load_Screen)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_Load_Bare)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
// UseManualTime makes the library report what SetIterationTime was given instead of the loop's own
// time, which would include the cancel. Ten iterations in nine repetitions open the dialog 90
// times.
BENCHMARK(BM_Search_Screen)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(kRepetitions)->UseManualTime();
BENCHMARK(BM_Search_Bare)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(kRepetitions);

// Prints the usual console table and also keeps the one time per benchmark that main needs for the
// ratios.
class Collect : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The key is the bare function name, because the full benchmark name also carries suffixes
        // such as the iteration count and would not match the names main puts together.
        for (const Run &r : runs) {
            // The median when there are repetitions, else the one run.
            if (r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : r.repetitions <= 1)
                g_times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to be set
    // before; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Removes the generated database with the directory when main returns.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.sqlite"));
    // The rows go into a copy, so the demo database stays as it was. Generate runs only if the
    // copy succeeded.
    if (!QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"), db) || !Generate(db))
        return 1;
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("QUOVANT_DB", QFile::encodeName(db));
    qputenv("QUOVANT_USER", "admin");
    g_ui = qv::ui::UnattendedUi::install();
    Settings().mApplicationName = kApp;
    LoadRegionalSettings();
    LoadApplicationParameters();
    LoadCurrentUser();

    QWidget container;
    container.resize(1024, 720);
    container.show();
    g_screen = new FObservacionesABM();
    g_screen->HWndContainer = qv::ui::WindowObject::wrap(&container);
    g_screen->setMode(QStringLiteral("ADM"));
    if (!g_screen->MakeForm())
        return 1;
    // The search dialog's own query, and a cancel once its first page is up.
    g_ui->onDialog = [](QDialog *dialog, const qv::ui::Shown &) {
        // The cast gives null for any other dialog, which leaves both values alone. The time is
        // read before the query is copied, so the copy isn't counted.
        if (auto *search = qobject_cast<FSearch *>(dialog)) {
            g_firstPage = double(g_clicked.nsecsElapsed()) / 1e9;
            g_searchQuery = search->mFinalSentence;
        }
    };
    // This click only fetches the query text. The time the hook stores now has no meaning, since
    // g_clicked is first started in BM_Search_Screen, which also resets g_firstPage before each
    // click.
    g_screen->TBarMain->click(QStringLiteral("BTN_FIN"));
    if (g_searchQuery.isEmpty())
        return 1;

    if (qEnvironmentVariableIsSet("REGISTER_BENCH_QUERIES")) {
        qv::data::KDProcedure procedure;
        auto count = procedure.getData(kApp, QStringLiteral("Select Count(*), Min(ObservacionSeguimientoId), Max(ObservacionSeguimientoId), Max(EstadoId) From ObservacionesSeguimiento"), qv::Variant::null(), 1);
        std::printf("%s %s %s %s\n", qPrintable(count->value(0).toText()), qPrintable(count->value(1).toText()), qPrintable(count->value(2).toText()), qPrintable(count->value(3).toText()));
        // LoadQueries reads the record on screen, so key 24757, which is KeyOf(3), is loaded
        // before its queries are listed and timed one by one.
        g_screen->LoadObservacion(KeyOf(3));
        for (const QString &q : LoadQueries(g_screen, KeyOf(3))) {
            QElapsedTimer t;
            t.start();
            auto rows = procedure.getData(kApp, q, qv::Variant::null(), 1);
            std::printf("%6lld ms %5d rows  %s\n", t.elapsed(), rows ? rows->recordCount() : 0,
                        q.left(110).simplified().toLocal8Bit().constData());
        }
    }
    if (qEnvironmentVariableIsSet("REGISTER_BENCH_QUERIES")) {
        // Three rounds show what only the first opening costs and what each later one costs again.
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            {
                // The inner scope destroys the dialog before "dialog gone" is printed. The timer
                // isn't restarted, so made, shown and gone are running totals from one start.
                FSearch search(g_screen);
                const qint64 made = t.elapsed();
                search.mSentence = g_screen->mSearchBase;
                search.mFieldName = QStringLiteral("ObservacionSeguimientoId");
                search.ShowForm();
                std::printf("dialog made %lld ms, shown %lld ms\n", made, t.elapsed());
            }
            std::printf("dialog gone %lld ms\n", t.elapsed());
            {
                // Here the steps are called one at a time in place of ShowForm, and the restart
                // between them gives each step its own time.
                FSearch search(g_screen);
                search.mSentence = g_screen->mSearchBase;
                search.mFieldName = QStringLiteral("ObservacionSeguimientoId");
                t.restart();
                search.RunQuery();
                std::printf("  query %lld", t.elapsed());
                t.restart();
                search.SetUpResultGrid();
                std::printf("  result grid %lld", t.elapsed());
                t.restart();
                search.SetUpFilterGrid();
                std::printf("  filter grid %lld", t.elapsed());
                t.restart();
                search.ShowPage();
                std::printf("  page %lld", t.elapsed());
                t.restart();
                search.StartWaitAnimation();
                std::printf("  animation %lld\n", t.elapsed());
            }
            t.restart();
            g_screen->ClearScreen();
            std::printf("clear %lld ms\n", t.elapsed());
        }
    }
    // The two flags go in front of the caller's arguments. Flags are read in order, so one given
    // on the command line still overrides its counterpart here.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave, aggregates});
    // Initialize takes out the flags it knows and lowers the count, so it needs a variable of its
    // own that matches the longer list.
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    for (const char *what : {"Load", "Search"}) {
        const double screen = g_times[std::string("BM_") + what + "_Screen"];
        const double bare = g_times[std::string("BM_") + what + "_Bare"];
        // A benchmark left out by a filter reads as 0 from the map; the test then skips the line
        // and avoids dividing by zero.
        if (bare > 0)
            std::printf("%-7s screen %9.2f ms, bare queries %9.2f ms, ratio %.2f (target at most 3)\n", what, screen,
                        bare, screen / bare);
    }
    // The form is closed while the container it sits in still exists, as that is a local of main.
    g_screen->KillForm();
    return 0;
}
