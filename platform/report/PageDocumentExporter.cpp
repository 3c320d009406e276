// The page document as an export format ("rdf"): the pages saved as they are.
#include "report/Exporter.h"

namespace qv::report {

namespace {
class PageDocumentExporter : public Exporter
{
public:
    QString format() const override { return QStringLiteral("rdf"); }
    void exportPages(const PageDocument &doc) override { doc.save(fileName); }
};

const bool registered = [] {
    Exporter::registerExporter(QStringLiteral("rdf"), QStringLiteral("QvReport.PageDocumentExport"),
                               [] { return std::make_shared<PageDocumentExporter>(); });
    return true;
}();
} // namespace

} // namespace qv::report
