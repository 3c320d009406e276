// Code-behind of the analytic layouts RC04R11 and RC04R12: every detail row
// shows its running number within the task in place of the observation id,
// stored rich text as its words, and its rule stays under it however far its
// texts run.
#include "audit/ObservationNumbering.h"
#include "audit/PlainCells.h"
#include "audit/RowRule.h"

#include "report/Layout.h"

namespace QvInformes::audit {
namespace {

void numberObservations(qv::report::Layout &layout)
{
    auto numbering = std::make_shared<ObservationNumbering>();
    auto rule = std::make_shared<RowRule>(
        layout, QStringLiteral("Line04"),
        QStringList{QStringLiteral("FObservacionNumero"), QStringLiteral("FObservacionDescripcion"),
                    QStringLiteral("FRiesgo"), QStringLiteral("FConsecuencia"), QStringLiteral("FRecomendacion"),
                    QStringLiteral("FComentarioAuditado")});
    layout.onReportStart([numbering](qv::report::Layout &) { numbering->reportStart(); });
    layout.onFormat(QStringLiteral("GRPTareaIdH"), [numbering](qv::report::Layout &) { numbering->taskHeader(); });
    layout.onFormat(QStringLiteral("Detail"), [numbering, rule](qv::report::Layout &l) {
        l.control(QStringLiteral("FObservacionNumero"))->setText(numbering->detail());
        showRichTextAsPlain(l, {QStringLiteral("FObservacionDescripcion"), QStringLiteral("FConsecuencia"),
                                QStringLiteral("FRecomendacion"), QStringLiteral("FComentarioAuditado")});
        rule->place(l);
    });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC04R11, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R12, numberObservations)

} // namespace QvInformes::audit
