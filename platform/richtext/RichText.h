// Front door of the rich-text layer: telling RTF from plain text, reading RTF
// into a QTextDocument or into plain text, writing a document back as RTF,
// and wrapping plain text into an RTF document with one of the two fixed headers.
#pragma once
#include <QString>

class QTextDocument;

namespace qv::richtext {

// The two fixed headers the layouts put in front of plain text.
// A: Verdana 9 pt, Spanish (Argentina); B: Verdana 10 pt, Spanish.
enum class RtfHeader { A, B };

// The header text itself, exactly as the layouts store it.
QString rtfHeader(RtfHeader h);

// True when "{\rtf1" occurs anywhere in the text (case-sensitive): the
// suite's own test for a stored text being an RTF document.
bool isRtf(const QString &text);

// Replaces the content of `doc` with the document read from `rtf`.
// Text that does not begin with "{\rtf" (leading blanks aside) is taken as
// plain text, as a rich-text box takes it. Malformed input never fails:
// whatever could be read is kept. Lengths in the document are in document
// units of 1/96 inch (15 twips).
void readRtf(const QString &rtf, QTextDocument *doc);

// The plain text a rich-text box shows for `rtf`: paragraphs separated by
// "\n", tabs as "\t", the paragraph mark that closes the last paragraph
// dropped. Text that is not RTF comes back unchanged.
QString rtfToPlainText(const QString &rtf);

// The document as an RTF document (code page 1252; other characters as \uN).
QString writeRtf(const QTextDocument &doc);

// Text that contains "{\rtf1" comes back unchanged; any other text becomes
// the header, the text with \ { } escaped, characters outside ASCII written
// as escapes and each line break (CR LF, CR or LF) as \par, and "\par }".
QString wrapPlainText(const QString &text, RtfHeader h);

} // namespace qv::richtext
