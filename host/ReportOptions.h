// The command line of `quovant report`, read into the request's settings and
// turned into the property writes the reports module's entry object expects.
#pragma once
#include "ReportFilters.h"
#include "automation/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace qv::host {

struct ReportOptions
{
    QString code;
    std::optional<QString> filter;       // ReportFilter
    std::optional<int> exportFormat;     // ExportFormat (RGExportFormat)
    std::optional<bool> preview;         // Preview
    std::optional<int> paperSize;        // PaperSize (RGPaperSizes)
    std::optional<int> paperOrientation; // PaperOrientation (RGPaperOrientation)
    std::optional<QString> fileSource;   // FileSource
    std::optional<QString> parameter;    // ReportParameter
    QString outFolder;                   // answer to the folder dialog
    QString database;                    // QUOVANT_DB for this run
    bool answerYes = false;
    // --audit, --date, --entity, --from, --to, --plan: the choices of the menu
    // window's request dialog, turned into `filter` by the same builders.
    ReportSelection selection;
    bool selectionGiven = false;
};

// The options of `quovant report` that take the next word as their value.
const QStringList &reportValuedOptions();

// Reads the arguments that follow "report". On a fault returns false and
// says what was wrong in `error`.
bool parseReportArguments(const QStringList &args, ReportOptions *options, QString *error);

// The property writes for the entry object, in the order they are made.
// Settings not given on the command line are not written: the module then
// runs with their empty start values (text export, paper 0, orientation 0).
QList<std::pair<QString, Variant>> reportProperties(const ReportOptions &options);

} // namespace qv::host
