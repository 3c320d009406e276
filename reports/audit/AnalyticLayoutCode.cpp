// Code-behind of the analytic layouts RC04R11, RC04R12 and RC04R17 to
// RC04R24: every detail row shows its running number within the task in
// place of the observation id.
#include "audit/ObservationNumbering.h"

#include "report/Layout.h"

namespace QvInformes::audit {
namespace {

void numberObservations(qv::report::Layout &layout)
{
    auto numbering = std::make_shared<ObservationNumbering>();
    layout.onReportStart([numbering](qv::report::Layout &) { numbering->reportStart(); });
    layout.onFormat(QStringLiteral("GRPTareaIdH"), [numbering](qv::report::Layout &) { numbering->taskHeader(); });
    layout.onFormat(QStringLiteral("Detail"), [numbering](qv::report::Layout &l) {
        l.control(QStringLiteral("FObservacionNumero"))->setText(numbering->detail());
    });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC04R11, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R12, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R17, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R18, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R20, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R21, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R22, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R23, numberObservations)
QV_REGISTER_LAYOUT_CODE(RC04R24, numberObservations)

} // namespace QvInformes::audit
