// In-process timing of the engine on the report-throughput data: layout
// run alone, and run plus PDF, at 1,000 rows; and a report of one rich
// text a row to PDF, where the PDF draws from the run's layout (Google
// Benchmark).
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
    // The row count is part of the name, so 1,000 rows use qv_bench_1000.tsv. A file already there
    // is read as it stands: after a change to gen_data.py, delete it to have new data.
    const QString file = QDir::temp().filePath(QStringLiteral("qv_bench_%1.tsv").arg(n));
    if (!QFile::exists(file))
        QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral(QV_BENCH_SHARED "/gen_data.py"), QString::number(n), file});
    return readTsv(file);
}

LayoutPtr layout(int n)
{
    // The static's initializer adds the search path on the first call only, and before the create
    // below looks for RBENCH.
    static bool added = (Layout::addSearchPath(QStringLiteral(QV_BENCH_LAYOUTS)), true);
    (void)added;
    LayoutPtr l = Layout::create(QStringLiteral("RBENCH"));
    l->control(QStringLiteral("DQVT"))->recordset = data(n);
    return l;
}

void BM_Run(benchmark::State &state)
{
    // Built outside the loop, so generating and reading the data stays out of the timing; the
    // iterations run this one layout again and again.
    LayoutPtr l = layout(int(state.range(0)));
    for (auto _ : state) {
        l->run();
        // Uses the page count, so the compiler cannot drop it as unused.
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

// A detail band of one rich text (a few formatted paragraphs) a row.
LayoutPtr richLayout(int rows)
{
    auto l = std::make_shared<Layout>(QStringLiteral("RBENCHRICH"));
    auto detail = l->addSection(SectionKind::Detail, "Detail");
    detail->height = 300;
    auto data = detail->addControl(ControlKind::DataControl, QStringLiteral("DQVT"));
    auto rt = detail->addControl(ControlKind::RichText, QStringLiteral("rtfObservacion"));
    rt->left = 200;
    rt->width = 9000;
    rt->height = 300;
    // The only place marker is %1, filled with the row's number; arg returns a new string, so the
    // template serves the next row unchanged.
    const QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs18 "
        "Observaci\\'f3n %1: {\\b el arqueo sorpresivo} detect\\'f3 un faltante en la caja y el faltante no "
        "fue registrado en la cuenta de diferencias.\\par {\\i Respuesta del auditado:} se reforzar\\'e1 el "
        "control diario de la caja y de su registro.\\par }");
    // The values only set how many detail rows there are; the text's number comes from the counter
    // below.
    QList<qv::VariantList> values;
    for (int i = 1; i <= rows; ++i)
        values << qv::VariantList{i};
    data->recordset = std::make_shared<FakeRecordset>(QStringList{QStringLiteral("n")}, values);
    // Report code sets each row's document, as the follow-up reports do.
    auto row = std::make_shared<int>(0);
    // Both handlers hold the same counter through the shared pointer. Since the benchmark runs one
    // layout repeatedly, it goes back to 0 at each start; otherwise a second run of 1,000 rows
    // would number on from 1001.
    l->onReportStart([row](Layout &) { *row = 0; });
    // Counts up before use, so the first detail formatted reads 1.
    l->onFormat(QStringLiteral("Detail"), [rtf, row](Layout &r) {
        r.control(QStringLiteral("rtfObservacion"))->set(QStringLiteral("TextRTF"), rtf.arg(++*row));
    });
    return l;
}

void BM_RichTextRunAndPdf(benchmark::State &state)
{
    LayoutPtr l = richLayout(int(state.range(0)));
    ExporterPtr pdf = Exporter::create(QStringLiteral("pdf"));
    pdf->fileName = QDir::temp().filePath(QStringLiteral("qv_bench_rich.pdf"));
    for (auto _ : state) {
        l->run();
        pdf->exportPages(*l->pages());
    }
}
BENCHMARK(BM_RichTextRunAndPdf)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Comes before the benchmarks run, as Qt needs the application object for fonts; it also takes
    // Qt's own options out of argv before the benchmark library parses the rest.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
