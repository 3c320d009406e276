// Grid cells show stored rich text as the text it holds: an answer or a
// recommendation saved as an RTF document prints its words, not its codes.
#pragma once
#include <QString>
#include <QStringList>

namespace qv::report { class Layout; }

namespace QvInformes::audit {

// The words of a cell's text. A cell may join several texts (the analytic
// description is the observation's text, two line breaks and the auditor's
// comment), each plain or an RTF document: every document becomes its words
// and the plain stretches between them stay as they are.
QString cellPlainText(const QString &text);

void showRichTextAsPlain(qv::report::Layout &layout, const QStringList &fields);

} // namespace QvInformes::audit
