// A word-processor file as printed, sheet by sheet, against the pages of
// ours it was made from, for tests: each sheet shows its page's header
// texts, logo and footer, numbered as the print's sheet of the print's
// sheets; no sheet holds only those; no word is drawn over a word, crossed
// by a rule or hidden under a box or a picture; every text that stands in
// a box of ours stands in that box, every mark on the row it marks; no ink
// within 5 mm of the paper's edge. The print is read from its PDF (words,
// glyphs, strokes, fills) and its page images; ours from the run's page
// model, our PDF and its page images.
#pragma once
#include "PdfPageCheck.h"
#include "WordProcessorCheck.h"
#include "report/PageDocument.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QStringList>

#include <optional>

namespace qv::report::testing {

// Sheets are drawn at a resolution that tells 1 mm (6 pixels).
constexpr double kSheetDpi = 150;

// What a sheet printed from one of our pages carries of that page.
struct PageFurniture
{
    // A text of the page header or footer; a page number (1) or page
    // count (2) reads the print's.
    struct Text
    {
        PageText text;
        int pageField = 0;
    };
    QList<Text> header, footer;
    // The foot of the page header's band and the top of the page footer's
    // first item (twips; 0 for none): the body prints between.
    int headerBottom = 0;
    int footerTop = 0;
    // The pictures of the page header (the logo), twips on the paper.
    QList<QRect> pictures;
    // An outlined box of the body (a shape, or a text bordered all round)
    // and the texts standing in it.
    struct Box
    {
        QRect rect;
        QList<PageText> texts;
    };
    QList<Box> boxes;
    // A mark that stands on a row of the body: a small picture (a tick, a
    // bullet) or a short line (a dash), twips on the paper.
    QList<QRect> marks;
};
PageFurniture pageFurniture(const Page &page);

// A heading of one of our pages and what it heads: texts of the page's body
// (a row, by their index in the page's texts) that print on the sheet where
// the text `heads` of the page starts; or, over an empty cell (no `heads`),
// on a sheet that shows the cell's bottom edge under them (`cell`, twips
// on our page).
struct Heading
{
    int page = 0;
    QList<qsizetype> row;
    qsizetype heads = -1;
    QRect cell;
};

// Our document as the checks read it: for each page the run's texts and
// furniture, our PDF's page and its image at kSheetDpi.
struct OurDocument
{
    QList<QList<PageText>> texts;
    QList<PageFurniture> furniture;
    QList<PdfPage> pages;
    QList<QImage> images;
    // Words typed into our file: no page's, so left out where the sheets
    // of a print are matched with our pages (a sheet of words typed into a
    // page of few words of its own read as the page before it).
    QStringList typed;
    // What heads what on our pages; unset, pageHeadings.
    std::optional<QList<Heading>> headings;
};

// The headings of our pages, told by where the page flow placed their
// texts (`PageText::keeping`, band, caption): a caption, with a value
// beside it or not; a text of a band the page held with the band after it
// (a group's heading, a sub-report's opening); a text of a band above the
// band's first text that can grow (an observation's title over its
// description). Each heads the first text under it (a caption's in its
// column, and with a value beside it only a text of its band no caption) within 10 mm: a box's captions and their values, a table's column
// headings and its first row, a title and its text, a group's heading and
// its first row. A text that can grow heads nothing: a word processor
// breaks it between lines.
QList<Heading> pageHeadings(const OurDocument &ours);

// The boxes of the texts of our pages' headers and footers (twips), which
// every sheet prints: for editFaults to leave to sheetFaults.
QList<QRect> furnitureBoxes(const OurDocument &ours);

// A print: its sheets as a reader gets them and their images at kSheetDpi.
struct PrintedSheets
{
    QList<PdfPage> sheets;
    QList<QImage> images;
};
PrintedSheets readPrint(const QString &pdf);

// One text per fault, naming the sheet (from 1) and what is wrong:
//   sheet 4: header: "Banco Regional del Centro S.A." (at (16.3, 26.3) mm) not there (reads "")
//   sheet 4: footer: "5" (at (192.4, 284.7) mm) not there (reads "2")
//   sheet 2: header: "El" at 29.8 mm stands in the page header, which ends at 41.4 mm on our page 1
//   sheet 4: logo (at (16.3, 6.3) mm): 12 % of our page 2's picture shows, ink of 3 % of it added
//   sheet 4: holds only header and footer words
//   sheet 2: overprint: "partidas" under a box
//   sheet 2: box: "Fecha Entrega" (at (18.9, 244.1) mm) stands outside our page 1's box at (15.2, 242.9) mm: no side on its left
//   sheet 1: mark at (16.3, 126.5) mm of our page 1 is not on its row "Caja y Tesoro"
//   sheet 1: edge: ink 1.7 mm from the paper's foot
// A page of ours whose body the print does not show is named:
//   our page 3's body ("IV. TAREAS REALIZADAS") is on no sheet
QStringList sheetFaults(const OurDocument &ours, const PrintedSheets &print);

// A sheet whose page goes on onto the next sheet (an edit carried rows of
// it there) ends with its last text of ours: nothing is drawn lower under
// it than the first stroke our page draws under that text (the rule that
// closes its row), above the page footer. One text per fault:
//   sheet 1: a stroke at 271.3 mm below its last text "Las partidas no cuentan…", lower than our page 1 draws one under it: left behind by what went on to sheet 2
QStringList leftBehindFaults(const OurDocument &ours, const PrintedSheets &print);

// Texts side by side on a row of ours (their tops within 1 mm) start on
// one sheet: a row that an edit carried to a sheet's foot, and that breaks
// there, has its number on the sheet where its text starts. Each text of
// the row has its first word on the sheet where the row's text of the most
// words that no other text of the page reads starts, as far from that
// text's first word as on our page (1.5 mm):
//   sheet 2: the row of "Diferencias de arqueo en la caja…" starts there without "12" (at (16.0, 40.0) mm on our page 1)
QStringList rowStartFaults(const OurDocument &ours, const PrintedSheets &print);

// No sheet is printed with nothing to read, and a heading goes with what it
// heads: each sheet holds a word but those of its page's header and footer
// texts in their places; and each heading of ours (`ours.headings`, else
// pageHeadings) prints on the sheet where what it heads starts, or, over an
// empty cell, on a sheet whose image shows the cell's bottom edge as far
// under its first word as on our page (2 mm). A heading of `edits` (words
// typed into it, or into a text beside it) ends where they do, and is left
// out; so is one over a heading typed into past about a sheet (its words on
// more than one sheet, or over three quarters of the room between the
// page's header and footer), which a word processor keeping rows with the
// next only whole may leave on the sheet that heading leaves. One text per
// fault:
//   sheet 3: its body holds nothing to read
//   sheet 1: the heading "Detalle" prints there, what it heads ("En el arqueo sorpresivo…") on sheet 2
//   sheet 2: the heading "Desde el" prints there without the cell under it (at (20.0, 250.1) mm on our page 1)
QStringList strandedFaults(const OurDocument &ours, const PrintedSheets &print, const QList<Edit> &edits = {});

// Every word of a sheet's body prints above its page's footer: no word but
// those that read the page's footer texts in their places stands in the
// footer (from 1 mm under its top). Words only: a print read without its
// images will do. One text per fault:
//   sheet 2: footer: "Según" at 281.0 mm stands in the page footer, which starts at 276.1 mm on our page 1
QStringList footerBandFaults(const OurDocument &ours, const PrintedSheets &print);

// A sheet whose page goes on onto the next sheet is at least half full
// where our page is: the lowest word of its body stands at least half way
// down the room between the page header's band and the page footer.
//   sheet 1: its body ends 31 % down its room, our page 1's 96 %: what went on to sheet 2 left it less than half full
QStringList halfEmptyFaults(const OurDocument &ours, const PrintedSheets &print);

} // namespace qv::report::testing
