// The engine's side of the report-throughput benchmark: the shared data
// (TSV) bound to the RBENCH layout file, run and written to PDF.
// usage: qv_report_throughput <data.tsv> <out.pdf>
#include "../tests/FakeRecordset.h"
#include "report/Exporter.h"
#include "report/Layout.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

using namespace qv::report;

// Group heading made of the audit code and name, as the benchmark prints it.
QV_REGISTER_LAYOUT_CODE(RBENCH, [](Layout &l) {
    l.onFormat(QStringLiteral("GRPAuditH"), [](Layout &r) {
        r.control(QStringLiteral("lblAuditoria"))->caption =
            QStringLiteral("Auditoría %1 — %2").arg(r.control(QStringLiteral("FAudit"))->text(),
                                                   r.control(QStringLiteral("FAuditName"))->text());
    });
})

static std::shared_ptr<FakeRecordset> readTsv(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return nullptr;
    QTextStream in(&f);
    const QStringList columns = in.readLine().split(QLatin1Char('\t'));
    QList<qv::VariantList> rows;
    while (!in.atEnd()) {
        qv::VariantList row;
        for (const QString &v : in.readLine().split(QLatin1Char('\t')))
            row << qv::Variant(v);
        rows << row;
    }
    return std::make_shared<FakeRecordset>(columns, rows);
}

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
