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

// How long the conversion of an RTF of `rtfBytes` may take (milliseconds):
// 30 seconds a MiB, and no less than the limit above. LibreOffice took 130
// to 300 s for RTFs of 17 to 25 MB on a busy machine, which three minutes
// alone would have ended with nothing written.
int WordConversionLimitMs(qint64 rtfBytes);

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

// LibreOffice (7.4) writes a .doc's paragraph formatting after its text, in
// pages of 512 bytes, and reads back only those within the first 65,536 of
// them (32 MiB): past that, the header of every sheet and, from some page
// on, the report's tables come apart when it opens the .doc, which then
// prints more sheets than the report has pages. The document's text
// stream takes 1.54 (C09R02) to 1.93 (C06R01's long texts) bytes for each
// byte of the reports' RTF, and plain text toward 2 (two bytes a character
// against the RTF's one), so a .doc made from an RTF of more than 15 MiB
// may not keep its pages. The .rtf of the same report keeps
// them at any length.
inline constexpr qint64 kWordDocumentLongRtfBytes = 15 * 1024 * 1024;

// What the person is told beside the success of a .doc made from an RTF of
// `rtfBytes` (Spanish, naming the .doc): empty up to that size.
QString WordDocumentLengthWarning(const QString &docFile, qint64 rtfBytes);

// The cause told when the RTF a .doc is made from could not be written in
// the temporary folder: `why` says why ("el disco está lleno").
QString WordDocumentNotPrepared(const QString &docFile, const QString &why);

} // namespace QvInformes
