// Code-behind of the analytic layouts RC04R11, RC04R12 and RC04R17 to
// RC04R24: every detail row
// shows its running number within the task in place of the observation id,
// stored rich text as its words, and its rule stays under it however far its
// texts run.
#include "audit/ObservationNumbering.h"
#include "audit/PlainCells.h"
#include "audit/RowRule.h"

#include "report/Layout.h"

namespace QvInformes::audit {
namespace {

const QStringList RowCells{QStringLiteral("FObservacionNumero"), QStringLiteral("FObservacionDescripcion"),
                          QStringLiteral("FRiesgo"), QStringLiteral("FConsecuencia"), QStringLiteral("FRecomendacion"),
                          QStringLiteral("FComentarioAuditado")};

void numberObservations(qv::report::Layout &layout)
{
    auto numbering = std::make_shared<ObservationNumbering>();
    auto rule = std::make_shared<RowRule>(layout, QStringLiteral("Line04"), RowCells);
    layout.onReportStart([numbering](qv::report::Layout &) { numbering->reportStart(); });
    layout.onFormat(QStringLiteral("GRPTareaIdH"), [numbering](qv::report::Layout &) { numbering->taskHeader(); });
    layout.onFormat(QStringLiteral("Detail"), [numbering, rule](qv::report::Layout &l) {
        l.control(QStringLiteral("FObservacionNumero"))->setText(numbering->detail());
        showRichTextAsPlain(l, {QStringLiteral("FObservacionDescripcion"), QStringLiteral("FConsecuencia"),
                                QStringLiteral("FRecomendacion"), QStringLiteral("FComentarioAuditado")});
        rule->place(l);
    });
}

// RC04R22 leaves ruled lines for the answer under every row: all of them
// move down with a grown row, so the space under it stays as designed.
void numberObservationsRuled(qv::report::Layout &layout)
{
    numberObservations(layout);
    QList<std::shared_ptr<RowRule>> rules;
    for (const QString &line : {QStringLiteral("Line05"), QStringLiteral("Line08"), QStringLiteral("Line09")})
        rules << std::make_shared<RowRule>(layout, line, RowCells);
    layout.onFormat(QStringLiteral("Detail"), [rules](qv::report::Layout &l) {
        for (const auto &rule : rules)
            rule->place(l);
    });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC04R11, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R12, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R17, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R18, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R20, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R21, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R22, numberObservationsRuled)
QV_REGISTER_LAYOUT_CODE(RC04R23, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R24, numberObservations)

} // namespace QvInformes::audit
