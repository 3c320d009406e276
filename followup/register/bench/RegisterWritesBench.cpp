// A state change on the register over a generated database of 100,000
// follow-up observations, the main one with 50 related ones:
//   StateChange/Screen  the state menu's item: comment editor, question,
//                       snapshots, updates, entry, the reload of the screen;
//   StateChange/Bare    the same statements through KDProcedure alone.
// Prints the screen's time against the bare statements; the target is at most 2.
#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "register/FObservacionesABM.h"
#include "register/ObservationTrail.h"
#include "register/RegisterWriters.h"
#include "runtime/ModuleSettings.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace QvSeguimiento;
namespace T = QvSeguimiento::ObservationTrail;

namespace {

constexpr int kObservations = 100000;
constexpr int kFirst = 1000;
// The observation whose state is changed. Its row has i = 0 and so starts in state 1 + 0 % 5 = 1.
constexpr int kMain = kFirst;
// Rows 1 to 50, keys 1001 to 1050, name the main observation as their relation; both the check in
// the bare loop and the printed result rely on this number.
constexpr int kRelated = 50;
const QString kApp = QStringLiteral("QvSeguimiento");

FObservacionesABM *g_screen = nullptr;
std::map<std::string, double> g_times;

bool Generate(const QString &path)
{
    qv::data::SqliteConnection db;
    if (!db.open(path))
        return false;
    // The arguments fill %1 with 99999, the last row number, %2 with 1000, the first key, and %3
    // with 50, the last related row. The space in "i % 2" matters: written together it would be
    // taken for the second place marker. Analyze comes after the commit and gives SQLite's planner
    // statistics on the grown tables.
    const QStringList script = {
        QStringLiteral("Begin"),
        QStringLiteral(
            "With Recursive N(i) As (Select 0 Union All Select i + 1 From N Where i < %1) "
            "Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, "
            "Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, "
            "ObservacionId, Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, "
            "RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, "
            "ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion) "
            "Select %2 + i, 'GEN-' || i, 'G' || (i / 50), 'Auditoría generada ' || (i / 50), '2009-03-01', 1 + i % 2, 1, 2009, "
            "O.PlanId, O.CicloId, O.ProcesoId, O.ObjetivoId, O.TareaId, 1000 + i, 'Observación generada ' || i, O.Descripcion, "
            "O.ComentarioAuditor, O.ComentarioAuditado, O.Consecuencia, O.TipoObservacionId, O.RiesgoId, O.PrioridadId, 1, "
            "'2009-09-30', '1900-01-01', O.AuditorId, O.AuditadoId, 1, Case When i Between 1 And %3 Then %2 Else 0 End, "
            "i % 100, 1, 1 + i % 5, 1, 'bench', '2009-03-25', '1900-01-01' "
            "From N, ObservacionesSeguimiento O Where O.ObservacionSeguimientoId = 1")
            .arg(kObservations - 1)
            .arg(kFirst)
            .arg(kRelated),
        QStringLiteral("Commit"),
        QStringLiteral("Analyze"),
    };
    // Stops at the first statement that fails, so a failed insert is never followed by the Commit.
    for (const QString &sql : script) {
        if (!db.exec(sql)) {
            std::fprintf(stderr, "generating: %s\n", db.lastError().toLocal8Bit().constData());
            return false;
        }
    }
    return true;
}

// Finds a state's position in the menu, which is what ChangeEstado takes, by the state number in
// the item's data. Returns -1 when no item carries it; main checks both states before the
// benchmarks use them.
int StateItem(int estado)
{
    for (int k = 0; k < g_screen->mnuEstado.size(); ++k)
        if (g_screen->mnuEstado[k]->data().toInt() == estado)
            return k;
    return -1;
}

void BM_StateChange_Screen(benchmark::State &state)
{
    // The observation starts in state 1, so going to 2 first and then back makes every round a
    // real change. The positions are looked up once, so they must hold through the reloads of the
    // screen.
    const int items[2] = {StateItem(2), StateItem(1)};
    int i = 0;
    for (auto _ : state) {
        if (!RegisterWriters::ChangeEstado(*g_screen, items[i++ % 2]))
            state.SkipWithError("the state change failed");
    }
}

// Repeats the statements of a state change in a fixed order: the state's row, the main
// observation, its entry, the related ones, the commit and a last read. What the screen takes
// beyond this is its own cost.
void BM_StateChange_Bare(benchmark::State &state)
{
    auto procedure = std::make_shared<qv::data::KDProcedure>();
    const QString key = QString::number(kMain);
    int i = 0;
    for (auto _ : state) {
        const QString estado = QString::number(i++ % 2 == 0 ? 2 : 1);
        benchmark::DoNotOptimize(
            T::Query(procedure, QStringLiteral("Select * From TipoEstadosSeguimiento Where EstadoId = ") + estado));
        // Opened anew in each round, so the snapshots, updates and entry of one change are
        // committed together, and the cost of the commit is part of the measured time.
        T::Transaction transaction(procedure);
        // The snapshot must come before the update, or the history would hold the new state
        // instead of the one being left.
        const auto update = [&](double id) {
            T::WriteObservationHistory(procedure, id);
            // The key goes through qint64 because QString::number writes a double with six
            // significant digits: 1234567 would become 1.23457e+06.
            T::RunText(procedure, QStringLiteral("Update ObservacionesSeguimiento Set EstadoId = ") + estado
                                      + QStringLiteral(" , CorreccionReal = Convert(DateTime,'1900-01-01') Where "
                                                       "ObservacionSeguimientoId = ")
                                      + QString::number(qint64(id)));
        };
        update(kMain);
        T::AddAccion(procedure, kMain, QStringLiteral("Cambiar a Estado ( En Proceso )"), QStringLiteral("Comentario"));
        qv::VariantList args{kApp, QStringLiteral("ObservacionesSeguimiento_GetRelacionadas"),
                             qv::Variant(qv::VariantList{double(kMain)}), true, 0, 4, 0};
        const qv::Variant result = procedure->callRef(QStringLiteral("GetData"), args);
        // Anything but a recordset ends as null here; the loop below then collects nothing and the
        // count check reports it.
        auto related = result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject()) : nullptr;
        // The keys are read out completely before the first related update, so no update runs
        // while the recordset is being walked.
        QList<double> keys;
        for (related ? related->moveFirst() : void(); related && !related->isEOF(); related->moveNext())
            keys << related->value(QStringLiteral("ObservacionSeguimientoId")).toDouble();
        // With 50 keys a round makes 51 snapshots and 51 updates. With another number the ratio
        // would compare unequal work.
        if (keys.size() != kRelated)
            state.SkipWithError("the related observations are not there");
        for (double k : keys)
            update(k);
        transaction.commit();
        // Reads the main observation again after the commit, as the counterpart of the screen's
        // reload.
        benchmark::DoNotOptimize(
            T::Query(procedure, QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = ") + key));
    }
}

// Twenty rounds, an even number, bring the observations back to state 1, so the bare run that
// follows also begins with a real change to 2.
BENCHMARK(BM_StateChange_Screen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StateChange_Bare)->Unit(benchmark::kMillisecond)->Iterations(20);

class Collect : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The reported name carries the iteration count, as in
        // BM_StateChange_Screen/iterations:20; cutting at the slash leaves the key main looks up.
        // A name without a slash is kept whole.
        for (const Run &r : runs)
            g_times[r.benchmark_name().substr(0, r.benchmark_name().find('/'))] = r.GetAdjustedRealTime();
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
    auto *ui = qv::ui::UnattendedUi::install();
    // The state change asks for confirmation, and nobody is there to give it; without a yes there
    // would be no change to time.
    ui->answerYes = true;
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
    // The observation is set before MakeForm, so the form comes up on the one that has the 50
    // related rows.
    g_screen->setObservacionSeguimientoId(kMain);
    // The order of the tests counts: StateItem reads the state menu, which is looked at only once
    // MakeForm has succeeded.
    if (!g_screen->MakeForm() || StateItem(1) < 0 || StateItem(2) < 0)
        return 1;

    benchmark::Initialize(&argc, argv);
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double screen = g_times["BM_StateChange_Screen"], bare = g_times["BM_StateChange_Bare"];
    // If the bare benchmark was filtered out, its time reads as 0 and no ratio is printed.
    if (bare > 0)
        std::printf("State change of 1 + %d observations: screen %.2f ms, bare statements %.2f ms, ratio %.2f (target at most 2)\n",
                    kRelated, screen, bare, screen / bare);
    // The form is closed and deleted while its container, a local of main, is still alive.
    g_screen->KillForm();
    delete g_screen;
    return 0;
}
