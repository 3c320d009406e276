// How the engine turns the text of a rich-text control into a document.
// One reader is in force; the rich-text layer installs its RTF reader here
// with setRichTextReader(&qv::richtext::readRtf).
#pragma once
#include <QString>

class QTextDocument;

namespace qv::report {

using RichTextReader = void (*)(const QString &text, QTextDocument *doc);

// Default: the text as plain text.
void setRichTextReader(RichTextReader reader);
void readRichText(const QString &text, QTextDocument *doc);

} // namespace qv::report
