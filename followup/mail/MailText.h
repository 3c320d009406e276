// Text rules of the mail client: blank trimming, address lists, the host and
// address syntax checks, and the base64 codings of the AUTH LOGIN exchange.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace MMail {

// Removes every character of code 32 or less from both ends.
QString TrimBlanks(const QString &text);
// Lists of addresses, names and files are kept with ";" between elements.
QString NormalizeList(const QString &text);
// Elements of a ";" list, not trimmed; an empty text has none.
QStringList SplitList(const QString &text);
// True when the text holds a character below 32 or DEL: such a text would
// end an SMTP command or a header line early.
bool HasControlCharacters(const QString &text);
// At most the first 120 characters of a text a server or a caller gave,
// control characters shown as "?", "..." when cut: fit to quote in a
// failure text.
QString PrintableExcerpt(const QString &text);

bool IsValidHost(const QString &host);
bool IsValidEmailAddress(const QString &address);

// Latin-1 when every character fits, else UTF-8.
QByteArray AnsiBytes(const QString &text);
bool FitsLatin1(const QString &text);

QString EncodeBase64Text(const QString &text);
QString DecodeBase64Text(const QString &text);

} // namespace MMail
