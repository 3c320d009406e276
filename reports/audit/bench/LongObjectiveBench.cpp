// The final report C04R38 of the demo audit with an objective of many lines
// (a pasted log: "renglon \par renglon \par ..."), to PDF through the entry
// object, in CPU time of the process: 8,000 and 64,000 lines side by side
// (their ratio is 8 where the cost follows the lines), and 200,000 lines
// once. Built, not run by the tests: `long_objective_bench
// [--benchmark_filter=...]`.
#include "BenchRequest.h"

#include "data/SqliteConnection.h"
#include "ui/UnattendedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using namespace QvInformes::audit::bench;

namespace {

QString g_database;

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
    const double start = processCpuSeconds();
    requestReport(QStringLiteral("C04R38"), 2, 1, auditFilter(QStringLiteral("2009001")));
    return processCpuSeconds() - start;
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
    QTemporaryDir work;
    return runBenchmarks(argc, argv, [&] {
        g_database = work.filePath(QStringLiteral("demo.sqlite"));
        if (!QFile::copy(QStringLiteral(QUOVANT_DEMO_DB), g_database)) {
            std::fprintf(stderr, "cannot copy the demo database %s\n", QUOVANT_DEMO_DB);
            return false;
        }
        qputenv("QUOVANT_DB", QFile::encodeName(g_database));
        return true;
    });
}
