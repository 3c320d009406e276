// Text and measurement helpers of the follow-up module: the items of list
// entries ("12 - Texto", "1:Texto"), column titles shortened to a width,
// and character counts as widths in twips.
#pragma once
#include "automation/Variant.h"

#include <QString>

namespace QvSeguimiento {

// Item `index` (from 0) of `text` split at every `delimiter`, without its
// surrounding blanks; "" when there is no such item or on any failure. A
// text without the delimiter is one item.
QString GetToken(const qv::Variant &text, const QString &delimiter, int index);

// The text in proper case, cut to `maximumLength` characters ending in "..."
// when it is longer. A length below 3 for a longer text raises error 5.
QString ShortenText(const QString &text, qint16 maximumLength);

// First letter of every word upper case, every other letter lower case.
QString ProperCase(const QString &text);

// The value as a 32-bit whole number (halves to even); raises 13 or 94 when
// it does not convert and 6 when it is beyond 32 bits.
qint32 WholeNumber(const qv::Variant &value);

// Width in twips of `count` characters at 120 twips each; -1 when the
// width cannot be had (a negative count, or one too large).
int CharsToTwips(int count);

} // namespace QvSeguimiento
