// The follow-up statistics C06R61, C06R62, C06R63 and C06R65 printed to PDF on
// 50,000 follow-up rows (`qvdb generate --audits 2000 --observations 50000
// --followup`), on two copies of the database: one whose follow-up table
// was analysed when it held 13 rows ("stale") and the generated one,
// analysed after the bulk write ("fresh"). The query of C06R65 alone through the data layer
// and C06R63's are measured too. Built, not run by the tests: `followup_bench
// [--benchmark_filter=...]`. Targets: C06R65 stale within 1.2 times fresh,
// every report to PDF within 1.5 s.
#include "followup/FollowUpQueries.h"

#include "automation/ClassRegistry.h"
#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "ui/UnattendedUi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QString staleDb, freshDb;

// The follow-up table as it was analysed when it held 13 rows: the other
// rows set aside, the statistics taken, the rows put back.
const char *const kStaleStatistics = R"(
Create Table SetAside As Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId Not In (
  Select ObservacionSeguimientoId From ObservacionesSeguimiento Order By ObservacionSeguimientoId Limit 13 );
Delete From ObservacionesSeguimiento Where ObservacionSeguimientoId In ( Select ObservacionSeguimientoId From SetAside );
ANALYZE ObservacionesSeguimiento;
Insert Into ObservacionesSeguimiento Select * From SetAside;
Drop Table SetAside;
)";

bool prepare(const QString &folder)
{
    staleDb = folder + QStringLiteral("/stale.sqlite");
    freshDb = folder + QStringLiteral("/fresh.sqlite");
    if (!QFile::copy(QStringLiteral(FOLLOWUP_BENCH_DB), freshDb) || !QFile::copy(QStringLiteral(FOLLOWUP_BENCH_DB), staleDb))
        return false;
    qv::data::SqliteConnection db;
    if (!db.open(staleDb) || !db.exec(QString::fromUtf8(kStaleStatistics))) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
        return false;
    }
    return true;
}

const QString &database(int which) { return which == 0 ? staleDb : freshDb; }
const char *databaseName(int which) { return which == 0 ? "stale" : "fresh"; }

void printReport(const QString &code, const QString &filter)
{
    qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
    entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QVI"));
    entry->set(QStringLiteral("ObjectName"), code);
    entry->set(QStringLiteral("ExportFormat"), 2);
    entry->set(QStringLiteral("PaperSize"), 9);
    entry->set(QStringLiteral("PaperOrientation"), 2);
    entry->set(QStringLiteral("ReportFilter"), filter);
    entry->call(QStringLiteral("Build"));
}

// The whole request to PDF; arguments: the report (0 C06R61, 1 C06R63,
// 2 C06R65, 3 C06R62 over 22 months) and the database (0 stale, 1 fresh).
void BM_ReportToPdf(benchmark::State &state)
{
    static const QList<std::pair<QString, QString>> reports = {
        {QStringLiteral("C06R61"), QString()},
        {QStringLiteral("C06R63"), QStringLiteral("EntidadId = 1 And DateDiff(dd, Convert(DateTime, '2009-06-15'), FechaX) = 0")},
        {QStringLiteral("C06R65"), QString()},
        {QStringLiteral("C06R62"), QStringLiteral("EntidadId = '1' And DateDiff(dd, Convert(DateTime, '2008-01-01',101), "
                                                  "FechaDH) >= 0 And DateDiff(dd, Convert(DateTime, '2009-10-31',101), "
                                                  "FechaDH) <= 0")}};
    const auto &[code, filter] = reports.at(int(state.range(0)));
    qputenv("QUOVANT_DB", QFile::encodeName(database(int(state.range(1)))));
    QTemporaryDir out;
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    ui->folder = out.path();
    state.SetLabel(QStringLiteral("%1 %2").arg(code, QLatin1String(databaseName(int(state.range(1))))).toStdString());
    for (auto _ : state) {
        ui->clear();
        printReport(code, filter);
    }
    state.counters["written"] = QFile::exists(out.filePath(QStringLiteral("R%1.pdf").arg(code)));
}
BENCHMARK(BM_ReportToPdf)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The queries alone through the data layer: 0 C06R65's matrix, 1 C06R63's
// ages; on the stale (0) or fresh (1) database.
void BM_Query(benchmark::State &state)
{
    qputenv("QUOVANT_DB", QFile::encodeName(database(int(state.range(1)))));
    const bool ages = state.range(0) == 1;
    state.SetLabel(QStringLiteral("%1 %2").arg(ages ? QStringLiteral("C06R63") : QStringLiteral("C06R65"),
                                               QLatin1String(databaseName(int(state.range(1)))))
                       .toStdString());
    const QString sql = ages ? QvInformes::followup::queries::ageOfOverdue(QStringLiteral("1"))
                             : QvInformes::followup::queries::byFiscalYear(2009, false);
    for (auto _ : state) {
        qv::data::KDProcedure db;
        const auto rs = db.fetch(QStringLiteral("QVI"), sql, {}, 1);
        state.counters["rows"] = rs ? rs->recordCount() : -1;
    }
}
BENCHMARK(BM_Query)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUOVANT_NOW"))
        qputenv("QUOVANT_NOW", "2009-06-15T00:00:00");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!prepare(work.path())) {
        std::fprintf(stderr, "cannot prepare the benchmark databases from %s\n", FOLLOWUP_BENCH_DB);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
