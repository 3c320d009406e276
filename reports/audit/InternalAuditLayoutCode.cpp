// Code-behind of the internal-audit layouts RC04R13 and RC04R15: the
// objective in the header and the closing texts in the footer push what
// stands below them down as far as they run.
#include "audit/SectionFlow.h"

#include "report/Layout.h"

namespace QvInformes::audit {
namespace {

void flowTexts(qv::report::Layout &layout)
{
    for (const QString &section : {QStringLiteral("ReportHeader"), QStringLiteral("ReportFooter")}) {
        auto flow = std::make_shared<SectionFlow>(layout, section);
        layout.onFormat(section, [flow](qv::report::Layout &l) { flow->place(l); });
    }
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC04R13, flowTexts)
QV_REGISTER_LAYOUT_CODE(RC04R15, flowTexts)

} // namespace QvInformes::audit
