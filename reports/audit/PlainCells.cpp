// Rich-text values of grid cells reduced to their plain text.
#include "audit/PlainCells.h"
#include "audit/AuditRichText.h"

#include "report/Layout.h"
#include "runtime/MFunctions.h"

namespace QvInformes::audit {

void showRichTextAsPlain(qv::report::Layout &layout, const QStringList &fields)
{
    for (const QString &name : fields) {
        const qv::report::ControlPtr c = layout.control(name);
        if (c && isRtfDocument(c->text()))
            c->setText(RtfToText(c->text()).trimmed());
    }
}

} // namespace QvInformes::audit
