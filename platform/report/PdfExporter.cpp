// PDF export through QPdfWriter: fonts embedded, text kept as text, the
// paper size and orientation of the report.
#include "report/Exporter.h"
#include "report/PagePainter.h"
#include "report/PdfOutput.h"
#include "report/Printer.h"

#include "system/OutputFile.h"

#include <QPdfWriter>

#include <numeric>

namespace qv::report {

QPageLayout pageLayoutOf(const PageDocument &doc)
{
    QPageSize size = Printer::pageSizeForCode(doc.paperSize);
    const QSizeF in = size.size(QPageSize::Inch);
    const bool landscape = doc.orientation == 2;
    const double w = (landscape ? in.height() : in.width()) * 1440;
    const double h = (landscape ? in.width() : in.height()) * 1440;
    if (std::abs(w - doc.paperWidth) > 30 || std::abs(h - doc.paperHeight) > 30) {
        size = QPageSize(QSizeF(std::min(doc.paperWidth, doc.paperHeight) / 1440.0,
                                std::max(doc.paperWidth, doc.paperHeight) / 1440.0),
                         QPageSize::Inch);
    }
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void writePdf(const PageDocument &doc, const QString &fileName)
{
    qv::sys::OutputFile out(fileName);
    if (!out.open())
        throw std::runtime_error(out.errorString().toStdString());
    QPdfWriter pdf(out.device());
    pdf.setResolution(1440);
    pdf.setPageLayout(pageLayoutOf(doc));
    pdf.setTitle(doc.title);
    pdf.setCreator(QStringLiteral("Quovant"));
    QList<int> every(doc.pages.size());
    std::iota(every.begin(), every.end(), 0);
    if (!paintPages(pdf, pdf.resolution(), doc, every))
        throw std::runtime_error("pdf");
    if (!out.commit())
        throw std::runtime_error(out.errorString().toStdString());
}

namespace {
class PdfExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("pdf"); }
    void exportPages(const PageDocument &doc) override
    {
        try {
            writePdf(doc, fileName);
        } catch (const std::runtime_error &e) {
            fail(QStringLiteral("Cannot write %1: %2").arg(fileName, QString::fromLocal8Bit(e.what())));
        }
    }
};

const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("pdf"), QStringLiteral("QvReport.PdfExport"),
                               [] { return std::make_shared<PdfExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
