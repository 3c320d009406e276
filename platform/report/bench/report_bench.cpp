// In-process timing of the engine on the report-throughput data: layout
// run alone, and run plus PDF, at 1,000 rows (Google Benchmark).
#include "BenchData.h"
#include "report/Exporter.h"
#include "report/Layout.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <benchmark/benchmark.h>

using namespace qv::report;

namespace {

std::shared_ptr<FakeRecordset> data(int n)
{
    const QString file = QDir::temp().filePath(QStringLiteral("qv_bench_%1.tsv").arg(n));
    if (!QFile::exists(file))
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(QV_BENCH_SHARED "/gen_data.py"), QString::number(n), file});
    return readTsv(file);
}

LayoutPtr layout(int n)
{
    static bool added = (Layout::addSearchPath(QStringLiteral(QV_BENCH_LAYOUTS)), true);
    (void)added;
    LayoutPtr l = Layout::create(QStringLiteral("RBENCH"));
    l->control(QStringLiteral("DQVT"))->recordset = data(n);
    return l;
}

void BM_Run(benchmark::State &state)
{
    LayoutPtr l = layout(int(state.range(0)));
    for (auto _ : state) {
        l->run();
        benchmark::DoNotOptimize(l->pages()->count());
    }
}
BENCHMARK(BM_Run)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RunAndPdf(benchmark::State &state)
{
    LayoutPtr l = layout(int(state.range(0)));
    ExporterPtr pdf = Exporter::create(QStringLiteral("pdf"));
    pdf->fileName = QDir::temp().filePath(QStringLiteral("qv_bench.pdf"));
    for (auto _ : state) {
        l->run();
        pdf->exportPages(*l->pages());
    }
}
BENCHMARK(BM_RunAndPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
