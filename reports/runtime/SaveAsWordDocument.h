// Conversion of an exported RTF file into a word-processor document beside
// it (the name less its last four characters, then ".doc"), by LibreOffice
// run headless.
#pragma once
#include <QString>

namespace QvInformes {

// The .doc name for an RTF file name: "/out/RC04R01.rtf" -> "/out/RC04R01.doc".
QString WordDocumentName(const QString &rtfFile);

// Converts `rtfFile`; on success the .doc exists and the RTF is deleted, on
// failure the RTF stays and `error` says why. The word processor is
// $QUOVANT_SOFFICE when set, else "soffice" on the path.
bool SaveAsWordDocument(const QString &rtfFile, QString *error);

} // namespace QvInformes
