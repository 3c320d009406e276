// Code-behind of the detailed layouts RC04R14 and RC04R16: the description
// of an observation prints on the first of its rows only, stored rich text
// prints as its words, and the rule under each row stays under it however
// far its texts run.
#include "audit/PlainCells.h"
#include "audit/RepeatedDescription.h"
#include "audit/RowRule.h"

#include "data/Recordset.h"
#include "report/Layout.h"

#include <QStringList>

namespace QvInformes::audit {
namespace {

// The key of the observation on the current detail row.
QString observationKey(qv::report::Layout &layout)
{
    qv::report::ControlPtr data = layout.control(QStringLiteral("DQVT"));
    if (!data || !data->recordset || data->recordset->isEOF() || data->recordset->isBOF())
        return {};
    QStringList parts;
    for (const QString &column : RepeatedDescription::keyColumns())
        parts << data->recordset->value(column).toText();
    return parts.join(QLatin1Char('|'));
}

void printDescriptionOnce(qv::report::Layout &layout)
{
    auto mObservacionAnterior = std::make_shared<RepeatedDescription>();
    auto rule = std::make_shared<RowRule>(
        layout, QStringLiteral("Line02"),
        QStringList{QStringLiteral("FObjetivo"), QStringLiteral("FObservacion"), QStringLiteral("FConsecuencia"),
                    QStringLiteral("FRiesgo"), QStringLiteral("FRecomendacion"), QStringLiteral("FComentarioAuditado")});
    layout.onFormat(QStringLiteral("Detail"), [mObservacionAnterior, rule](qv::report::Layout &l) {
        qv::report::ControlPtr field = l.control(QStringLiteral("FObservacion"));
        field->setText(mObservacionAnterior->filter(observationKey(l), field->text()));
        showRichTextAsPlain(l, {QStringLiteral("FObservacion"), QStringLiteral("FConsecuencia"),
                                QStringLiteral("FRecomendacion"), QStringLiteral("FComentarioAuditado")});
        rule->place(l);
    });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC04R14, printDescriptionOnce)
QV_REGISTER_LAYOUT_CODE(RC04R16, printDescriptionOnce)

} // namespace QvInformes::audit
