// What a reader sees on the pages of a PDF, for tests: the words with their
// boxes (pdftotext -bbox) and the strokes drawn (lines and frames, read from
// pdftocairo's SVG, with what its glyphs, fills and pictures paint over),
// all in points from the page's top-left corner; and the faults a reader
// would notice: a word drawn over another word, a rule drawn through a
// word, a frame that ends above the text it holds, a word under a box.
#pragma once
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace qv::report::testing {

struct PdfWord
{
    QRectF box;
    QString text;
};

// Something the page paints over what it painted before: a filled area
// (its bounding box) or a picture (its box, clipped), and when: the
// page paints its glyphs, fills and pictures in the order of `order`.
struct PdfCover
{
    QRectF box;
    int order = 0;
    bool picture = false;
};

// A glyph as painted: its origin (on the baseline, at its left) and when.
struct PdfGlyph
{
    QPointF origin;
    int order = 0;
};

struct PdfPage
{
    QSizeF size;
    QList<PdfWord> words;
    QList<QLineF> strokes; // every straight stroke, frame edges included
    QList<QRectF> frames;  // closed upright rectangles
    QList<PdfGlyph> glyphs;
    QList<PdfCover> covers;
};

// Every page of `pdf`; empty when the tools cannot read it.
QList<PdfPage> readPdfPages(const QString &pdf);
// Every page of `pdf` with its words only (a print of a thousand sheets).
QList<PdfPage> readPdfWords(const QString &pdf);

// The words on the line of the page's first `word` that stand right of it,
// left to right: after "Pagina", the page number, "de" and the count;
// empty when the page has no such word.
QStringList wordsAfter(const PdfPage &page, const QString &word);
// Each sheet of a print whose footer does not read "Pagina K de N" on one
// line, K the sheet and N the sheets; one text a sheet:
//   sheet 1000 reads "Pagina 100 de 1071"
//   sheet 3 has no "Pagina"
QStringList pageNumberFaults(const QList<PdfPage> &sheets);

// One text per fault found, naming the page and the words:
//   page 2: "Gerencia" over "Comercial"
//   page 1: rule through "Observación"
//   page 3: frame ends above "Pérez"
QStringList pageFaults(const QList<PdfPage> &pages);
inline QStringList pageFaults(const QString &pdf) { return pageFaults(readPdfPages(pdf)); }

// Two words drawn over each other: their boxes cross by more than `share`
// of the smaller one's height up and down, and by more than half a point
// across (a word processor sets lines whose boxes touch by about a point):
//   page 1: "02/03/2009" overlaps "Desde" by 8.0 pt of 11.0
QStringList overlapFaults(const QList<PdfPage> &pages, double share = 1.0 / 3);

// Words a reader cannot read for what is painted on them: a word under a
// filled area or a picture painted after its letters (an opaque box over
// the text, a white background in front of it), a word across a picture
// (whichever is painted last):
//   page 2: "partidas" under a box
//   page 3: "Estado" across a picture
QStringList coverFaults(const QList<PdfPage> &pages);

// Words no reader may see: the empty date ("01/01/1900", "01-01-1900"), a
// template's placeholder ("@pEntidad") and RTF markup ("{\rtf1"):
//   page 1: "01/01/1900"
QStringList leakFaults(const QList<PdfPage> &pages);

} // namespace qv::report::testing
