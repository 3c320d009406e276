// Export filters: each is given FileName and then Export(pages). Created by
// format key ("txt", "pdf", "rtf", "xlsx", "html", "rdf" page document) or
// by class name through the class registry ("QvReport.PdfExport", ...).
#pragma once
#include "automation/Object.h"
#include "report/PageDocument.h"

#include <functional>

namespace qv::report {

class Exporter;
using ExporterPtr = std::shared_ptr<Exporter>;

class Exporter : public qv::Object
{
public:
    Exporter();
    QString className() const override;

    QString fileName;
    int version = 0; // accepted for callers that set it; no effect

    virtual QString format() const = 0;
    // Writes `pages` to fileName; throws AutomationError naming the file.
    virtual void exportPages(const PageDocument &pages) = 0;

    // Throws AutomationError 429 for an unknown format.
    static ExporterPtr create(const QString &format);
    static void registerExporter(const QString &format, const QString &className,
                                 std::function<ExporterPtr()> factory);
    static QStringList formats();

protected:
    [[noreturn]] void fail(const QString &what) const;
};

} // namespace qv::report
