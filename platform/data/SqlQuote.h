// The one way text values enter query text: between single quotes, with
// every single quote inside doubled, so user text can never end the literal.
#pragma once
#include <QString>

namespace qv::data {

// "O'Brien" -> "'O''Brien'"; a null or empty text gives "''".
QString quoted(const QString &text);

} // namespace qv::data
