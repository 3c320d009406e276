// The follow-up console on a copy of the demo database grown by 100,000
// main observations under follow-up:
//   Search/Screen  SearchObservaciones with every state and threshold 0: the
//                  query, the 501-row question (answered Yes) and the fill
//                  of the 32-column grid;
//   Search/Bare    the same query text through KDProcedure alone, every row
//                  read into the client record set.
// Prints the screen's time against the bare query; the target is at most 3.
#include "automation/ClassRegistry.h"
#include "consoles/ConsoleQueries.h"
#include "consoles/ObservationConsole.h"
#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "grid/Grid.h"
#include "system/SettingsStore.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace QvSeguimiento;

namespace {

constexpr int kObservations = 100000;
constexpr int kFirst = 100000;

FObservacionesSeguimiento *g_screen = nullptr;
std::map<std::string, double> g_times;

bool Generate(const QString &path)
{
    qv::data::SqliteConnection db;
    if (!db.open(path))
        return false;
    const QString sql = QStringLiteral(
        "With Recursive N(i) As (Select 0 Union All Select i + 1 From N Where i < %1) "
        "Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, "
        "Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, "
        "ObservacionId, Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, "
        "RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, "
        "ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion) "
        "Select %2 + i, 'GEN-' || i, 'G' || (i / 50), 'Auditoría generada ' || (i / 50), '2009-03-01', 1, 1, 2009, "
        "O.PlanId, 1 + i % 3, 1 + i % 2, O.ObjetivoId, O.TareaId, 1000 + i, 'Observación generada ' || i, O.Descripcion, "
        "O.ComentarioAuditor, O.ComentarioAuditado, O.Consecuencia, O.TipoObservacionId, 1 + i % 3, O.PrioridadId, i % 4, "
        "date('2009-01-01', '+' || (i % 700) || ' days'), Case When i % 7 = 0 Then '2009-10-01' Else '1900-01-01' End, "
        "O.AuditorId, O.AuditadoId, 1, 0, i % 100, Null, 1 + i % 8, 1, 'bench', '2009-03-25', '1900-01-01' "
        "From N, ObservacionesSeguimiento O Where O.ObservacionSeguimientoId = 1")
                            .arg(kObservations - 1)
                            .arg(kFirst);
    if (!db.exec(sql)) {
        std::fprintf(stderr, "generating: %s\n", db.lastError().toLocal8Bit().constData());
        return false;
    }
    return true;
}

QString Query()
{
    ConsoleQueries::SearchState state;
    return ConsoleQueries::SearchQuery(state);
}

void Search_Screen(benchmark::State &state)
{
    for (auto _ : state) {
        if (!g_screen->SearchObservaciones() || g_screen->GRDetail->rowCount() < kObservations) {
            state.SkipWithError("the search did not fill the grid");
            return;
        }
    }
}

void Search_Bare(benchmark::State &state)
{
    const QString query = Query();
    for (auto _ : state) {
        qv::data::KDProcedure procedure;
        auto rows = procedure.getData(QStringLiteral("QvSeguimiento"), query, qv::Variant::null(), 1);
        if (!rows || rows->recordCount() < kObservations) {
            state.SkipWithError("the bare query brought too few rows");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
}

class Reporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (!run.error_occurred)
                g_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.sqlite"));
    if (!QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"), db) || !Generate(db))
        return 1;
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("QUOVANT_DB", QFile::encodeName(db));
    qputenv("QUOVANT_USER", "admin");
    qv::sys::SettingsStore::setFolder(dir.path());
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    ui->answerYes = true; // "Desea Ver la Información": Yes

    QWidget container;
    container.resize(1024, 720);
    container.show();
    qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObject"));
    entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QvSeguimiento"));
    entry->set(QStringLiteral("hwnd"), qv::ui::WindowObject::wrap(&container));
    entry->set(QStringLiteral("ObjectName"), QStringLiteral("M01SOG"));
    entry->call(QStringLiteral("Build"));
    g_screen = container.findChild<FObservacionesSeguimiento *>();
    if (!g_screen)
        return 1;
    g_screen->chkEstadoId[0]->setChecked(false);

    benchmark::RegisterBenchmark("Search/Screen", Search_Screen)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("Search/Bare", Search_Bare)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_times.count("Search/Screen") && g_times.count("Search/Bare") && g_times["Search/Bare"] > 0)
        std::printf("search and grid fill of %d observations: %.2fx the bare query (goal <= 3x)\n", kObservations,
                    g_times["Search/Screen"] / g_times["Search/Bare"]);
    g_screen->KillForm();
    return 0;
}
