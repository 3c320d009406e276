// The work plan with its procedures manual (C01R06) and the manual's
// contents (C01R08) of CReportC01: the methodology tree down to the tasks,
// one query each, no header query and no entity line.
#include "planning/PlanningQueries.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportFrame.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::planning {
namespace {

// Each pair holds a level's name control, then its code control. C01R06 resizes only the names;
// C01R08 places both.
const char *const TreeLevels[][2] = {{"FCiclo", "FCicloId"}, {"FProceso", "FProcesoId"}, {"FObjetivo", "FObjetivoId"},
                                     {"FTarea", "FTareaId"}};

int widthOf(ReportFrame &f, const char *control) { return f.property(QLatin1String(control), QStringLiteral("Width")).toInt(); }
int leftOf(ReportFrame &f, const char *control) { return f.property(QLatin1String(control), QStringLiteral("Left")).toInt(); }
void setGeometry(ReportFrame &f, const char *control, const char *property, qint64 value)
{
    f.setProperty(QLatin1String(control), QLatin1String(property), value);
}

// Settings common to both reports. It sets no query, body or fit, so each report adds its own
// before running.
ReportRow treeRow(const QString &code)
{
    ReportRow row;
    row.code = code;
    row.filter = FilterStyle::Whole;
    row.tag = FooterTag::Dash;
    row.entityField = false;
    row.auditField = false;
    row.setsEntityVisibility = false;
    row.fullWidthLines = {QStringLiteral("Line02")};
    return row;
}

// Binds the groups and the tree columns both reports print. Header and footer of a group share one
// key column, so that they open and close on the same change of value.
void bindTree(ReportFrame &f)
{
    f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(f.report.mRecordset1));
    f.bindColumns({{"GPlanH", "PlanId"}, {"GPlanF", "PlanId"}, {"GCicloH", "CicloId"}, {"GCicloF", "CicloId"},
                   {"GProcesoH", "ProcesoId"}, {"GProcesoF", "ProcesoId"}, {"GObjetivoH", "ObjetivoId"},
                   {"GObjetivoF", "ObjetivoId"}, {"FCicloId", "CicloId"}, {"FCiclo", "Ciclo"}, {"FProcesoId", "ProcesoId"},
                   {"FProceso", "Proceso"}, {"FObjetivoId", "ObjetivoId"}, {"FObjetivo", "Objetivo"},
                   {"FTareaId", "TareaId"}, {"FTarea", "Tarea"}, {"FTareaEstado", "IsEnabled"}});
}

bool PrintReport_C01R06(CReportCategory &report)
{
    // Built once, on the first call, and used again by later runs. The handlers capture nothing
    // and must take whatever belongs to one run from the frame they are given.
    static const ReportRow row = [] {
        ReportRow r = treeRow(QStringLiteral("C01R06"));
        r.firstQuery = [](ReportFrame &f) { return queries::workPlan(f.report.ReportFilter); };
        r.body = [](ReportFrame &f) {
            // The shared tree comes first; this report then adds a group per task and the task's
            // dates and texts.
            bindTree(f);
            f.bindColumns({{"GTareaH", "TareaId"}, {"GTareaF", "TareaId"}, {"FFechaAlta", "FechaAlta"},
                           {"FFechaModificacion", "FechaModificacion"}, {"FDescripcion", "Descripcion"},
                           {"FAlcance", "Alcance"}, {"FSoporte", "Soporte"}, {"FPapeles", "Papeles"}});
        };
        r.fit = [](ReportFrame &f) {
            const int w = f.layoutWidth();
            for (const auto &level : TreeLevels)
                setGeometry(f, level[0], "Width", w - leftOf(f, level[0]) - 1000);
            // The state word ends the task line; the name ends where it begins.
            const int state = widthOf(f, "FTareaEstado");
            // Must run before the name is narrowed, as it reads the full width. With the name at
            // 1500, 8500 wide, and a state word 800 wide, the word starts at 9200; the name then
            // shrinks to 7700 and ends there. In the other order the word would start at 8400,
            // over the name.
            setGeometry(f, "FTareaEstado", "Left", leftOf(f, "FTarea") + widthOf(f, "FTarea") - state);
            setGeometry(f, "FTarea", "Width", widthOf(f, "FTarea") - state);
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

bool PrintReport_C01R08(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = treeRow(QStringLiteral("C01R08"));
        r.firstQuery = [](ReportFrame &f) { return queries::manualContents(f.report.ReportFilter); };
        r.body = bindTree;
        r.fit = [](ReportFrame &f) {
            const int w = f.layoutWidth();
            // Names end where the code column begins; the codes stand
            // right-aligned at the page's right margin, under their heading.
            for (const auto &level : TreeLevels) {
                // The code's own width is kept and both positions derive from it. On a width of
                // 11000, with a name at 1500 and a code 900 wide, the name gets 7600 and ends at
                // 9100, just where the code begins.
                const int code = widthOf(f, level[1]);
                setGeometry(f, level[0], "Width", w - leftOf(f, level[0]) - code - 1000);
                setGeometry(f, level[1], "Left", w - 1000 - code);
            }
            // Uses the heading's own width, so its right edge meets that of the codes even when
            // the widths differ.
            setGeometry(f, "Label2", "Left", w - 1000 - widthOf(f, "Label2"));
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C01R06", PrintReport_C01R06)
QV_REPORT_MEMBER("PrintReport_C01R08", PrintReport_C01R08)

} // namespace QvInformes::planning
