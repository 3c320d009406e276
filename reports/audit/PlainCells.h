// Grid cells show stored rich text as the text it holds: an answer or a
// recommendation saved as an RTF document prints its words, not its codes.
#pragma once
#include <QStringList>

namespace qv::report { class Layout; }

namespace QvInformes::audit {

void showRichTextAsPlain(qv::report::Layout &layout, const QStringList &fields);

} // namespace QvInformes::audit
