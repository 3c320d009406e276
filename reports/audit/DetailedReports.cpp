// The detailed observation reports C04R14 and C04R16 of CReportC04: the
// audit's active observations as a grid, one row per enabled
// recommendation, and for the spreadsheet format a workbook of the rows.
#include "audit/AuditGeometry.h"
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"
#include "audit/AuditTexts.h"
#include "audit/LayoutBoxes.h"
#include "audit/RecordsetWorkbook.h"

#include "runtime/CReportCategory.h"
#include "runtime/MFunctions.h"
#include "runtime/QvInformesLog.h"
#include "runtime/ReportMembers.h"

#include <QDir>

namespace QvInformes::audit {
namespace {

// Runs the two detailed reports from one shared description. Each entry point keeps a static
// ReportRow made by detailedRow and hands it to a ReportFrame, which works through the row's
// callbacks: detailedBody fills the header and binds the detail, the fit step stretches the
// layout, and workbookOutput handles the spreadsheet format. The report code selects the query,
// bindings and workbook columns.
bool isC04R16(const ReportFrame &f) { return f.row.code == QLatin1String("C04R16"); }

void detailedBody(ReportFrame &f)
{
    const bool r16 = isC04R16(f);
    const QString id = auditoriaId(f);
    setText(f, QStringLiteral("FEntidad"), codeAndName(f.header(QStringLiteral("EntidadId")), f.header(QStringLiteral("Entidad"))));
    if (r16)
        setText(f, QStringLiteral("FSucursal"),
                codeAndName(f.header(QStringLiteral("SucursalId")), f.header(QStringLiteral("Sucursal"))));
    f.setReportDate(QStringLiteral("FFecha"), true);
    setText(f, QStringLiteral("FAuditoriaNumero"), textOf(f.header(QStringLiteral("AuditoriaNumero"))));
    // Must stay ahead of bindDetail: the look-ups overwrite mRecordset2, which workbookOutput
    // later reads as the detail rows.
    signatures(f, id);

    f.bindDetail(queries::detailedDetail(f.row.code, id));
    // The bound names must match the columns detailedDetail returns for the same code. FObjetivo
    // shows the task in C04R16 and the process in C04R14, and only C04R14 binds the auditee's
    // comment.
    if (r16) {
        bindColumns(f, {{"GRPCicloIdH", "Auditoria"},
                        {"FAuditoria", "Auditoria"},
                        {"FObjetivo", "Tarea"},
                        {"FObservacion", "Descripcion"},
                        {"FConsecuencia", "Consecuencia"},
                        {"FRiesgo", "Riesgo"},
                        {"FRecomendacion", "Recomendacion"}});
    } else {
        bindColumns(f, {{"FAuditoria", "Auditoria"},
                        {"FObjetivo", "Proceso"},
                        {"FObservacion", "Descripcion"},
                        {"FConsecuencia", "Consecuencia"},
                        {"FRiesgo", "Riesgo"},
                        {"FRecomendacion", "Recomendacion"},
                        {"FComentarioAuditado", "ComentarioAuditado"}});
    }
}

// Format 4 writes the detail rows to a workbook instead of the layout.
bool workbookOutput(ReportFrame &f)
{
    if (f.report.ExportFormat != 4)
        return false;
    const QString folder = BrowseForFolder(nullptr, QString::fromLatin1(kFolderTitle));
    if (folder.isEmpty())
        return true; // a cancelled folder choice writes nothing, as for the other formats
    // Set before writing because the callback below takes its target path from here.
    f.report.FileSource = QDir(folder).filePath(f.layoutName() + QStringLiteral(".xlsx"));
    const QString columns = isC04R16(f) ? workbookColumnsC04R16() : workbookColumnsC04R14();
    f.writeAndTell([&](QString *, QString *) {
        QString error;
        // The null test comes first, so without a record set nothing is written and the logged
        // error text stays empty.
        const bool written = f.report.mRecordset2
                             && writeRecordsetWorkbook(*f.report.mRecordset2, columns, f.report.FileSource, &error);
        if (!written)
            qCWarning(lcQvInformes) << "workbook of" << f.row.code << "not written:" << qPrintable(error);
        return written;
    });
    // Returned even after a failed write: the format has been dealt with here, and the outcome was
    // already passed to writeAndTell.
    return true;
}

ReportRow detailedRow(const QString &code)
{
    ReportRow row;
    row.code = code;
    row.dateClause = DateClause::Guarded;
    row.auditField = false;
    row.stretched = {};
    row.body = detailedBody;
    // Layout width and report code are read when the frame calls this, not when the row is built,
    // so the row itself holds no data of a single run.
    row.fit = [](ReportFrame &f) {
        const double W = f.layoutWidth();
        fitLayout(layoutOf(f), [&](Boxes &b) { stretchDetailed(b, W, f.row.code); });
    };
    row.output = workbookOutput;
    if (code == QLatin1String("C04R16")) {
        // The error's description goes between the brackets; a report that
        // merely found no rows leaves them empty.
        row.failureText = [](const ReportFrame &f) {
            return texts::noDataWithError(f.endedForNoRows ? QString() : f.lastError);
        };
    }
    return row;
}

bool PrintReport_C04R14(CReportCategory &report)
{
    // Built on the first call and reused afterwards, which works because the row depends on the
    // code alone.
    static const ReportRow row = detailedRow(QStringLiteral("C04R14"));
    return ReportFrame(report, row).run();
}

bool PrintReport_C04R16(CReportCategory &report)
{
    static const ReportRow row = detailedRow(QStringLiteral("C04R16"));
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C04R14", PrintReport_C04R14)
QV_REPORT_MEMBER("PrintReport_C04R16", PrintReport_C04R16)

} // namespace QvInformes::audit
