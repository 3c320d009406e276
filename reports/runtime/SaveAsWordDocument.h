// Conversion of an exported RTF file into a word-processor document, by
// LibreOffice run headless.
#pragma once
#include <QString>

namespace QvInformes {

// The .doc name for the name an export was given: ".rtf" becomes ".doc"
// ("/out/RC04R01.rtf" -> "/out/RC04R01.doc"), a name without an extension
// takes ".doc", and one with an extension of its own is kept as it is
// ("informe.final").
QString WordDocumentName(const QString &rtfFile);

// The working folders of a .doc export (the RTF it converts, the word
// processor's profile, input and output, and its own temporary files) are
// named after this in the temporary folder ("quovant-doc-XXXXXX"), each
// locked while used: every export sweeps those a killed export left.
inline constexpr char kWordWorkFolderPrefix[] = "quovant-doc";

// How long a conversion may take, in milliseconds.
inline constexpr int kWordConversionLimitMs = 180000;

// Why a conversion failed: `detail` in the system's words for the log,
// `cause` for the person, in Spanish, naming the .doc asked for (empty when
// the person has been told already, by the output file of the .doc).
struct WordConversionFailure
{
    QString detail;
    QString cause;
};

// Converts `rtfFile` into `docFile`, written whole; the RTF is left as it
// is. On failure `failure` says why, `docFile` is not touched, and no part
// of the word processor runs on: it runs in a process group of its own,
// which is ended whatever the outcome. A `docFile` that is one of the open
// database's files is refused (and the person told) before anything runs.
// The word processor is $QUOVANT_SOFFICE when set, else "soffice" on the
// path.
bool SaveAsWordDocument(const QString &rtfFile, const QString &docFile, WordConversionFailure *failure,
                        int timeoutMs = kWordConversionLimitMs);

// The cause told when the RTF a .doc is made from could not be written in
// the temporary folder: `why` says why ("el disco está lleno").
QString WordDocumentNotPrepared(const QString &docFile, const QString &why);

} // namespace QvInformes
