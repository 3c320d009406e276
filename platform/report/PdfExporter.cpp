// PDF export through QPdfWriter: fonts embedded, text kept as text, the
// paper size and orientation of the report.
#include "report/Exporter.h"
#include "report/PagePainter.h"
#include "report/PdfOutput.h"
#include "report/Printer.h"

#include "system/OutputFile.h"

#include <QPainter>
#include <QPdfWriter>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

namespace {

// The PDF writer compresses every page through two buffers of 16 MB that
// it takes and frees again (it touches only what the page needs). Left to
// its defaults, glibc either maps and unmaps them for every page or hands
// the freed top of the heap back to the system, and the next page faults
// it in again: a tenth of a long export's time, and which of the two
// depends on what else the process holds. Buffers up to 32 MB come from
// the heap, and up to 64 MB freed at its top stays with the process.
void keepFreedHeapTop()
{
#ifdef __GLIBC__
    static const bool set = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 64 << 20) == 1;
    (void)set;
#endif
}

} // namespace

void writePdf(const PageDocument &doc, const QString &fileName)
{
    keepFreedHeapTop();
    qv::sys::OutputFile out(fileName);
    if (!out.open())
        throw std::runtime_error(out.errorString().toStdString());
    QPdfWriter pdf(out.device());
    pdf.setResolution(1440);
    pdf.setPageLayout(pageLayoutOf(doc));
    pdf.setTitle(doc.title);
    pdf.setCreator(QStringLiteral("Quovant"));
    QPainter p;
    if (!p.begin(&pdf))
        throw std::runtime_error("pdf");
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0)
            pdf.newPage();
        paintPage(p, doc.pages[i]);
    }
    p.end();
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
