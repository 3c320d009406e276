// Rich-text bodies of the internal-audit reports, wrapped by the report
// frame's shared step.
#include "audit/AuditRichText.h"
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditTexts.h"

#include "runtime/MFunctions.h"
#include "runtime/ReportFrame.h"

namespace QvInformes::audit {
namespace {

QString wrapHeaderB(const QString &text)
{
    return ReportFrame::wrapRichText(text, ReportFrame::RtfHeader::B);
}

} // namespace

bool isRtfDocument(const QString &text) { return text.contains(QStringLiteral("{\\rtf1")); }

QString richTextOf(const qv::Variant &value)
{
    const QString text = textOf(value);
    return isRtfDocument(text) ? text : wrapHeaderB(text);
}

QString actionPlanRichText(const qv::Variant &plan)
{
    const QString text = textOf(plan);
    return wrapHeaderB(text.isEmpty() ? texts::SinComentarios : RtfToText(text));
}

} // namespace QvInformes::audit
