// The text of a report's output file, as the demo-text test compares it: a
// PDF through `pdftotext -layout`, a workbook as its cells, RTF, HTML and
// plain text as written, with embedded pictures shown by size and digest.
#pragma once
#include <QString>

namespace qv::demo {

// The file's text; *error set (and an empty text) when it cannot be read.
QString outputText(const QString &path, QString *error);

// RTF or HTML with each embedded picture's data (base64 or hex) replaced by
// its length and SHA-1 ("[picture, 1234 characters, sha1 ab12...]"): the picture is still
// checked, and the stored text stays small and readable.
QString withPictureDigests(const QString &text);

} // namespace qv::demo
