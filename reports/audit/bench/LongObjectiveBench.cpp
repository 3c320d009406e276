// The final report C04R38 of the demo audit with an objective of many lines
// (a pasted log: "renglon \par renglon \par ..."), to PDF through the entry
// object, in CPU time of the process: 8,000 and 64,000 lines side by side
// (their ratio is 8 where the cost follows the lines), and 200,000 lines
// once. Built, not run by the tests: `long_objective_bench
// [--benchmark_filter=...]`.
#include "automation/ClassRegistry.h"
#include "data/SqliteConnection.h"
#include "ui/UnattendedUi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>

namespace {

QString g_database;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The demo audit's objective made `lines` lines of rich text.
void setObjective(int lines)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    rtf.reserve(lines * 14 + 64);
    for (int i = 0; i < lines; ++i)
        rtf += QStringLiteral("renglon \\par ");
    rtf += QStringLiteral("fin}");
    qv::data::SqliteConnection db;
    if (!db.open(g_database)
        || !db.exec(QStringLiteral("Update AuditoriasHeader Set ObjetivoAuditoria = '%1' Where AuditoriaId = '2009001'")
                        .arg(rtf)))
        std::fprintf(stderr, "cannot set the objective: %s\n", qPrintable(db.lastError()));
}

// One request of C04R38 to PDF; its CPU seconds.
double finalReport()
{
    const double start = cpuSeconds();
    qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
    entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QVI"));
    entry->set(QStringLiteral("ObjectName"), QStringLiteral("C04R38"));
    entry->set(QStringLiteral("ExportFormat"), 2);
    entry->set(QStringLiteral("PaperSize"), 9);
    entry->set(QStringLiteral("PaperOrientation"), 1);
    entry->set(QStringLiteral("ReportFilter"),
               QStringLiteral("AuditoriaId = '2009001' And DateDiff(dd, Convert(DateTime, '2010-09-08'), FechaInforme) = 0"));
    entry->call(QStringLiteral("Build"));
    return cpuSeconds() - start;
}

// 8,000 and 64,000 lines in turn; the counters are each one's CPU seconds
// a request and their ratio.
void BM_EightAndSixtyFourThousandLines(benchmark::State &state)
{
    QTemporaryDir out;
    qv::ui::UnattendedUi::install()->folder = out.path();
    double small = 0, large = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setObjective(8000);
        state.ResumeTiming();
        small += finalReport();
        state.PauseTiming();
        setObjective(64000);
        state.ResumeTiming();
        large += finalReport();
    }
    const double n = double(state.iterations());
    state.counters["cpu_8000_s"] = small / n;
    state.counters["cpu_64000_s"] = large / n;
    state.counters["64000/8000"] = small > 0 ? large / small : 0;
}
BENCHMARK(BM_EightAndSixtyFourThousandLines)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->Iterations(3);

void BM_TwoHundredThousandLines(benchmark::State &state)
{
    QTemporaryDir out;
    qv::ui::UnattendedUi::install()->folder = out.path();
    setObjective(200000);
    double cpu = 0;
    for (auto _ : state)
        cpu += finalReport();
    state.counters["cpu_s"] = cpu / double(state.iterations());
}
BENCHMARK(BM_TwoHundredThousandLines)->Unit(benchmark::kSecond)->MeasureProcessCPUTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    g_database = work.filePath(QStringLiteral("demo.sqlite"));
    if (!QFile::copy(QStringLiteral(QUOVANT_DEMO_DB), g_database)) {
        std::fprintf(stderr, "cannot copy the demo database %s\n", QUOVANT_DEMO_DB);
        return 1;
    }
    qputenv("QUOVANT_DB", QFile::encodeName(g_database));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
