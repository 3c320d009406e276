// Code-behind of the detailed layouts RC04R14 and RC04R16: the description
// of an observation prints on the first of its rows only (stored rich text
// prints as its words, and the rule under each row follows its tallest
// cell, as the engine lays every section out).
#include "audit/RepeatedDescription.h"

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
    layout.onFormat(QStringLiteral("Detail"), [mObservacionAnterior](qv::report::Layout &l) {
        qv::report::ControlPtr field = l.control(QStringLiteral("FObservacion"));
        field->setText(mObservacionAnterior->filter(observationKey(l), field->text()));
    });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC04R14, printDescriptionOnce)
QV_REGISTER_LAYOUT_CODE(RC04R16, printDescriptionOnce)

} // namespace QvInformes::audit
