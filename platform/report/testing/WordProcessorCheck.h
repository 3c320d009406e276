// Our word-processor files as LibreOffice prints them, for tests: the print
// itself (LibreOffice run headless), its pages as images, and what a reader
// would find missing against our PDF: a line of words that does not read
// the same, a rule that is not drawn where ours is.
#pragma once
#include "PdfPageCheck.h"
#include "report/PageDocument.h"

#include <QImage>
#include <QLine>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv::report::testing {

// Whether LibreOffice (soffice) and the poppler tools are installed.
bool haveWordProcessor();

// Prints `files` (RTF, .doc) to PDF with LibreOffice, all in one start with
// a profile of its own under `folder`; each PDF lands in `folder` named
// after its file (RC09R02.rtf: folder/RC09R02.pdf). Returns what LibreOffice
// said, for failure messages.
QString printWithWordProcessor(const QStringList &files, const QString &folder);

// Each page of `pdf` as a grey image at `dpi`; empty when it cannot be read.
QList<QImage> pageImages(const QString &pdf, double dpi);

// The share of a level or upright rule's length (its ends in twips on the
// paper) that `page`, drawn at `dpi`, shows dark along one line of pixels
// (or two neighbouring ones) within `near` twips of the rule.
double ruleShownShare(const QImage &page, double dpi, const QLine &rule, int near);

// The solid level and upright strokes of a page of ours, `shortest` twips
// long or more, in a colour that shows on white paper: lines, the sides of
// boxes, the bordered sides of texts (twips on the paper).
QList<QLine> pageRules(const Page &page, int shortest);

// Every line of our page read in theirs: its words, in order, among the
// words whose middle lies within 2 mm of the line's middle, left to right,
// each starting within 2 mm of where ours starts. One text per line that
// does not read so:
//   "Riesgo Desvio" at 52.3 mm reads "Riesg o Desvio"
QStringList lineFaults(const PdfPage &ours, const PdfPage &theirs);

} // namespace qv::report::testing
