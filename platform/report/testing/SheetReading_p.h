// How the print checks read a print against our pages, shared by the checks
// of each sheet (PrintedSheetCheck.cpp) and those of rows an edit carried on
// to the next sheet (CarriedRowsCheck.cpp).
#pragma once
#include "PrintedSheetCheck.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cmath>

namespace qv::report::testing::printed {

constexpr double kMmTwips = 1440 / 25.4;
constexpr double kMmPt = 72 / 25.4;
constexpr double kPxPerMm = kSheetDpi / 25.4;
constexpr double kNearPt = 2 * kMmPt; // a text's words are looked for within 2 mm of its box
constexpr int kEdgeInk = 128;         // grey below which a pixel belongs to a drawn edge

inline QRectF inPoints(const QRect &r) { return QRectF(r.left() / 20.0, r.top() / 20.0, r.width() / 20.0, r.height() / 20.0); }
inline int pxOfTwips(double twips) { return int(std::lround(twips * kSheetDpi / 1440)); }
inline int pxOfPoints(double points) { return int(std::lround(points * kSheetDpi / 72)); }

// "(16.3, 26.3) mm": where a box of ours starts.
QString at(const QRect &r);
// "Diferencias de arqueo en…": the first `most` words, quoted.
QString quotedWords(const QStringList &words, int most = 12);
// The grey of a pixel of a grey image (white outside it).
int grey(const QImage &image, int x, int y);

// What our page's header and footer texts hold (our PDF's words, each
// text's in reading order) and the words of its body.
struct PageWords
{
    QList<QStringList> header, footer;
    QList<QList<PdfWord>> held; // by pageTexts index
    QList<PdfWord> body;
};

// A text's words located in the print: their sheet and box.
struct Located
{
    int sheet;
    QRectF box;
};

// Where the words of a text of our page stand in the print: in its column
// (its box's width and 2 mm either side), from its place on the sheet its
// page starts on, on to later sheets (an edit above moves it down).
QList<Located> locate(const QStringList &wanted, const PageText &t, const QList<QList<PdfWord>> &streams, int start);

// The print read against our pages: each page's words, each sheet's words
// in reading order, the page of ours each sheet prints and the sheet each
// page starts on (-1: none).
struct Reading
{
    QList<PageWords> pages;
    QList<QList<PdfWord>> streams;
    QList<int> pageOf, starts;
};
Reading readingOf(const OurDocument &ours, const PrintedSheets &print);

// The texts of our page's body (not its page header's or footer's), by
// their index in the page's texts.
QList<qsizetype> bodyTexts(const QList<PageText> &texts, const PageFurniture &f);

// The first row of pixels from `from` down to `to` (exclusive) that a
// level stroke of 5 mm or more crosses, or -1.
int firstStroke(const QImage &image, int from, int to);

} // namespace qv::report::testing::printed
