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

} // namespace qv::report
