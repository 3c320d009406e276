// The statistic C06R64 of CReportC06: the non-critical observations open at
// the filter's to date, counted by origin and cycle with a sub total per
// origin. Portrait; its layout prints each origin on its group's first line.
#include "followup/FollowUpCondition.h"
#include "followup/FollowUpFrame.h"
#include "followup/FollowUpQueries.h"

#include "automation/ClassRegistry.h"
#include "report/Layout.h"
#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::followup {
namespace {

bool PrintReport_C06R64(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = positionalRow(QStringLiteral("C06R64"), kPortrait);
        r.firstQuery = [](ReportFrame &f) {
            return queries::nonCriticalByOrigin(clauseValue(clauseAt(f.conditions, 0)),
                                                toDate(clauseAt(f.conditions, 2), DateForm::AsWritten));
        };
        r.body = [](ReportFrame &f) {
            showRows(f, QStringLiteral("Parámetros Utilizados [ Entidad = ") + clauseValue(clauseAt(f.conditions, 0)) +
                            QStringLiteral(" | F. de Observaciones Desde = ") +
                            fromDate(clauseAt(f.conditions, 1), DateForm::AsWritten) + QStringLiteral(" - Hasta = ") +
                            toDate(clauseAt(f.conditions, 2), DateForm::AsWritten) + QStringLiteral(" ]"));
            f.bindColumns({{"GRPOrigenH", "Origen"},
                           {"FOrigen", "Origen"},
                           {"FCiclo", "Ciclo"},
                           {"FCantidad", "Cantidad"},
                           {"FTCantidad", "Cantidad"},
                           {"FTTCantidad", "Cantidad"}});
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

// The origin is printed when it changes from the one printed last, which
// the layout keeps for its run; a new page does not repeat it.
void originHandlers(qv::report::Layout &layout)
{
    auto last = std::make_shared<QString>();
    layout.onFormat(QStringLiteral("Detail"), [last](qv::report::Layout &l) {
        const qv::report::ControlPtr origin = l.control(QStringLiteral("FOrigen"));
        if (origin->text() != *last)
            *last = origin->text();
        else
            origin->setText(QString());
    });
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C06R64", PrintReport_C06R64)
QV_REGISTER_LAYOUT_CODE(RC06R64, originHandlers)

} // namespace QvInformes::followup
