// "Imprimir" from the preview of C04R21 into a PDF file, as the print dialog
// leaves the printer, beside the PDF export's writing stage of the same
// pages, in CPU time of the process: the preliminary analytic report of a
// generated audit of 500 observations (315 pages). BM_PrintBesideExport
// paints both in turn and gives the ratio (print/export); BM_Print and
// BM_Export paint one of them, each alone in a process with
// --benchmark_filter, so that neither finds the heap as the other left
// it. Built, not run by the tests: `print_bench [--benchmark_filter=...]`.
#include "BenchRequest.h"

#include "report/Exporter.h"
#include "report/Layout.h"
#include "report/Printing.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>

using namespace QvInformes::audit::bench;

namespace {

const qv::report::PageDocument *g_pages = nullptr;
QString g_folder;

double cpuMs() { return processCpuSeconds() * 1e3; }

// The preview's "Imprimir", the dialog answered with a PDF file.
double print()
{
    const double start = cpuMs();
    qv::report::printPages(*g_pages, QStringLiteral("RC04R21"), true);
    return cpuMs() - start;
}

double exportPdf()
{
    const double start = cpuMs();
    qv::report::ExporterPtr pdf = qv::report::Exporter::create(QStringLiteral("pdf"));
    pdf->fileName = QDir(g_folder).filePath(QStringLiteral("RC04R21.pdf"));
    pdf->exportPages(*g_pages);
    return cpuMs() - start;
}

void BM_Print(benchmark::State &state)
{
    for (auto _ : state)
        print();
    state.counters["pages"] = g_pages->count();
}
BENCHMARK(BM_Print)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

void BM_Export(benchmark::State &state)
{
    for (auto _ : state)
        exportPdf();
    state.counters["pages"] = g_pages->count();
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

void BM_PrintBesideExport(benchmark::State &state)
{
    double printed = 0, exported = 0;
    for (auto _ : state) {
        printed += print();
        exported += exportPdf();
    }
    const double n = double(state.iterations());
    state.counters["print_ms"] = printed / n;
    state.counters["export_ms"] = exported / n;
    state.counters["print/export"] = exported > 0 ? printed / exported : 0;
}
BENCHMARK(BM_PrintBesideExport)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(5);

// C04R21 of the generated audit, its pages kept from the preview.
qv::report::PageDocumentPtr previewPages()
{
    qv::report::PageDocumentPtr pages;
    // The module installs its preview window when it loads: the pages are
    // taken instead of shown.
    qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
    qv::report::Layout::setShowHook([&](const qv::report::LayoutPtr &layout) { pages = layout->pages(); });
    requestReport(QStringLiteral("C04R21"), 1, 2, auditFilter(QStringLiteral("G000001"), QStringLiteral("2005-01-08")));
    qv::report::Layout::setShowHook({});
    return pages;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir work;
    g_folder = work.path();
    qv::report::PageDocumentPtr pages;
    const QString printed = QDir(g_folder).filePath(QStringLiteral("impreso.pdf"));
    return runBenchmarks(argc, argv, [&] {
        if (qEnvironmentVariableIsEmpty("QUOVANT_DB"))
            qputenv("QUOVANT_DB", PRINT_BENCH_DB);
        qv::ui::UnattendedUi::install()->folder = g_folder;
        pages = previewPages();
        if (!pages || pages->count() == 0) {
            std::fprintf(stderr, "C04R21 showed no pages on %s\n", qgetenv("QUOVANT_DB").constData());
            return false;
        }
        g_pages = pages.get();
        qv::report::setPrintDialogHook([&](QPrinter &printer, int) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return true;
        });
        return true;
    }, [&] {
        qv::report::setPrintDialogHook(nullptr);
        g_pages = nullptr;
        pages.reset();
    });
}
