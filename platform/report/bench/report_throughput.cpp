// The engine's side of the report-throughput benchmark: the shared data
// (TSV) bound to the RBENCH layout file, run and written to PDF.
// usage: qv_report_throughput <data.tsv> <out.pdf>
#include "BenchData.h"
#include "report/Exporter.h"
#include "report/Layout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace qv::report;

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QElapsedTimer t;
    t.start();
    auto rs = readTsv(QString::fromLocal8Bit(argv[1]));
    if (!rs)
        return 1;
    const qint64 tLoad = t.elapsed();
    Layout::addSearchPath(QStringLiteral(QV_BENCH_LAYOUTS));
    LayoutPtr report = Layout::create(QStringLiteral("RBENCH"));
    report->control(QStringLiteral("DQVT"))->recordset = rs;
    report->run();
    const qint64 tLayout = t.elapsed();
    ExporterPtr pdf = Exporter::create(QStringLiteral("pdf"));
    pdf->fileName = QString::fromLocal8Bit(argv[2]);
    pdf->exportPages(*report->pages());
    const qint64 tEnd = t.elapsed();
    std::fprintf(stderr, "rows=%d pages=%d load_ms=%lld layout_ms=%lld draw_pdf_ms=%lld total_in_process_ms=%lld\n",
                 rs->recordCount(), report->pages()->count(), tLoad, tLayout - tLoad, tEnd - tLayout, tEnd);
    return 0;
}
