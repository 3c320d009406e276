// Code pages of RTF text: bytes written as \'hh are read in the code page of
// the current font (its \fcharset) or of the document (\ansicpg); the writer
// uses code page 1252 and \uN for everything else.
#pragma once
#include <QByteArray>
#include <QString>

namespace qv::richtext {

// The Windows code page of an RTF \fcharset value; 0 when the charset
// carries no code page of its own (the document's then applies).
int codePageOfCharset(int charset);

// Decodes bytes of the given Windows code page. 1252 is built in; others go
// through the system's converters, and fall back to 1252 when unknown.
// Code page 42 stands for the Symbol font, whose bullet is mapped to U+2022.
QString decodeCodePage(const QByteArray &bytes, int codePage);

// True when `bytes` end in the lead byte of a double-byte character of the
// code page (932, 936, 949, 950): the next byte, which RTF may write as a
// plain character, belongs to it.
bool awaitsTrailByte(const QByteArray &bytes, int codePage);

// The code-page 1252 byte of a character, or -1 when it has none.
int cp1252Byte(QChar c);

} // namespace qv::richtext
