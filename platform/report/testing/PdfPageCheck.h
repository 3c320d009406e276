// What a reader sees on the pages of a PDF, for tests: the words with their
// boxes (pdftotext -bbox) and the strokes drawn (lines and frames, read from
// pdftocairo's SVG), all in points from the page's top-left corner; and the
// faults a reader would notice: a word drawn over another word, a rule drawn
// through a word, a frame that ends above the text it holds.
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

struct PdfPage
{
    QSizeF size;
    QList<PdfWord> words;
    QList<QLineF> strokes; // every straight stroke, frame edges included
    QList<QRectF> frames;  // closed upright rectangles
};

// Every page of `pdf`; empty when the tools cannot read it.
QList<PdfPage> readPdfPages(const QString &pdf);

// One text per fault found, naming the page and the words:
//   page 2: "Gerencia" over "Comercial"
//   page 1: rule through "Observación"
//   page 3: frame ends above "Pérez"
QStringList pageFaults(const QList<PdfPage> &pages);
inline QStringList pageFaults(const QString &pdf) { return pageFaults(readPdfPages(pdf)); }

// Words no reader may see: the empty date ("01/01/1900", "01-01-1900"), a
// template's placeholder ("@pEntidad") and RTF markup ("{\rtf1"):
//   page 1: "01/01/1900"
QStringList leakFaults(const QList<PdfPage> &pages);

} // namespace qv::report::testing
