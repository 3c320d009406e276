// How the engine turns the text of a rich-text control into a document.
// One reader is in force: by default the rich-text layer's RTF reader for
// whole RTF documents, plain text otherwise; tests may install another.
#pragma once
#include <QString>

class QTextDocument;

namespace qv::report {

using RichTextReader = void (*)(const QString &text, QTextDocument *doc);

// A null reader restores the default.
void setRichTextReader(RichTextReader reader);
void readRichText(const QString &text, QTextDocument *doc);

// The words of a field's text that holds stored rich text: every RTF
// document in it ("{\rtf1" to its closing brace) becomes its plain text and
// the plain stretches between documents stay as they are (a cell may join
// an observation's text and a comment).
QString storedRichTextAsPlain(const QString &text);

} // namespace qv::report
