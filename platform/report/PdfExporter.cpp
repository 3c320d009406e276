// PDF export through QPdfWriter: fonts embedded, text kept as text, the
// paper size and orientation of the report.
#include "report/Exporter.h"
#include "report/PagePainter.h"
#include "report/PdfOutput.h"
#include "report/Printer.h"

#include "automation/OutputError.h"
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
    // The paper code is trusted while both sides agree with the document within 30 twips (1/48
    // inch), which absorbs the rounding of sizes given in inches. Beyond that the document's own
    // measures win. The shorter side is passed as the width because the layout turns the sheet
    // itself: a landscape paper of 20000 x 10000 twips goes in as 10000 x 20000.
    if (std::abs(w - doc.paperWidth) > 30 || std::abs(h - doc.paperHeight) > 30) {
        size = QPageSize(QSizeF(std::min(doc.paperWidth, doc.paperHeight) / 1440.0,
                                std::max(doc.paperWidth, doc.paperHeight) / 1440.0),
                         QPageSize::Inch);
    }
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void writePdf(const PageDocument &doc, const QString &fileName)
{
    // The plan names each page once in document order: three pages give 0, 1, 2.
    QList<int> every(doc.pages.size());
    std::iota(every.begin(), every.end(), 0);
    writePdf(doc, fileName, every, pageLayoutOf(doc));
}

void writePdf(const PageDocument &doc, const QString &fileName, const QList<int> &plan, const QPageLayout &layout)
{
    // The output file tells the person why it could not be written, and
    // what it told is the failure's detail.
    qv::sys::OutputFile out(fileName);
    // With an empty cause the detail is taken from what the output file told the person; with a
    // cause given, the detail is left unset.
    const auto failed = [&](const QString &why, const QString &cause) {
        OutputError e(OutputError::FileAccess, QStringLiteral("QvReport"),
                      QStringLiteral("Cannot write %1: %2").arg(fileName, why), cause);
        if (cause.isEmpty())
            e.setDetail(out.toldText());
        return e;
    };
    if (!out.open())
        throw failed(out.errorString(), {});
    // The writer draws into the output file's device, so `out` has to outlive it. At 1440 dots per
    // inch one device unit is one twip, the unit of the document's measures.
    QPdfWriter pdf(out.device());
    pdf.setResolution(1440);
    pdf.setPageLayout(layout);
    pdf.setTitle(doc.title);
    pdf.setCreator(QStringLiteral("Quovant"));
    if (!paintPages(pdf, pdf.resolution(), doc, plan))
        throw failed(QStringLiteral("the PDF writer could not be painted on"),
                     QStringLiteral("no se pudo dibujar el informe en el archivo \"%1\"").arg(fileName));
    // Reached only once painting has succeeded: a painting failure throws above, before anything
    // is committed.
    if (!out.commit())
        throw failed(out.errorString(), {});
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
        } catch (OutputError &e) {
            // The error is caught by reference and passed on with a bare throw, so the same object
            // travels on, now naming this exporter as its source instead of the general
            // "QvReport".
            e.setSource(className());
            throw;
        }
    }
};

// The constant exists for its initializer, which registers the format when the program's statics
// are set up. The factory makes a new exporter on each call.
const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("pdf"), QStringLiteral("QvReport.PdfExport"),
                               [] { return std::make_shared<PdfExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
