// Our word-processor files as LibreOffice prints them, for tests: the print
// itself (LibreOffice run headless), its pages as images, and what a reader
// would find missing against our PDF: a text whose words do not read the
// same, a rule that is not drawn where ours is; and the files as a person
// edits them (words typed into a paragraph), printed again.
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

// Prints `files` (RTF, .doc) to PDF with LibreOffice, in one start, or two
// side by side for two files or more (every other file each), each start
// with a profile of its own under `folder`; each PDF lands in `folder` named
// after its file (RC09R02.rtf: folder/RC09R02.pdf). Returns what LibreOffice
// said, for failure messages.
QString printWithWordProcessor(const QStringList &files, const QString &folder);

// Each page of `pdf` as a grey image at `dpi`; empty when it cannot be read.
QList<QImage> pageImages(const QString &pdf, double dpi);

// The share of a level or upright rule's length (its ends in twips on the
// paper) that `page`, drawn at `dpi`, shows dark along one line of pixels
// (or two neighbouring ones) within `near` twips of the rule.
double ruleShownShare(const QImage &page, double dpi, const QLine &rule, int near);

// The best share of a run of pixels, level (along x on row `across`) or
// upright (along y in column `across`), from `from` to `to`, that is darker
// than `below` there or a pixel on (the next row or column), over the rows
// or columns within `reach` of `across`.
double darkRunShare(const QImage &image, bool level, int from, int to, int across, int reach, int below);

// Whether a colour (OLE: red in the low byte) shows on white paper.
bool showsOnWhite(qint64 ole);

// The solid level and upright strokes of a page of ours, `shortest` twips
// long or more, in a colour that shows on white paper: lines, the sides of
// boxes, the bordered sides of texts (twips on the paper).
QList<QLine> pageRules(const Page &page, int shortest);

// Converts `files` with LibreOffice as printWithWordProcessor does, into
// `format` ("pdf", "rtf").
QString convertWithWordProcessor(const QStringList &files, const QString &folder, const QString &format);

// A text of our page: its box and its text area (the box less its inset
// each side, twips on the paper), its control and what it shows; whether it
// is a label's own text (a caption), not a field's value; and where the
// page flow placed it: its band and section's kind, and what the flow kept
// together there (PageItem::Keeping).
struct PageText
{
    QRect box;
    QRect area;
    QString control;
    QString text;
    bool caption = false;
    int band = 0;
    SectionKind sectionKind = SectionKind::Detail;
    quint8 keeping = 0;
};
PageText pageText(const PageItem &item);
// The texts of a page with something to read.
QList<PageText> pageTexts(const Page &page);

// Each text of our page read in theirs, and the page's words as a whole:
// the words of ours whose middle lies in a text's box, in order (line by
// line, left to right), among the words of theirs whose middle lies within
// 2 mm of that box (so texts side by side are read apart, while lines may
// wrap elsewhere inside the box); and every word of ours on their page,
// none missing, none added. One text per fault:
//   "Riesgo Desvio" (at 12.0, 52.3 mm) reads "Riesg o Desvio"
//   words missing: "Desvio"; words added: "Riesg", "o"
QStringList textFaults(const QList<PageText> &texts, const PdfPage &ours, const PdfPage &theirs);

// Words line by line (a word joins the line of the word above it when its
// middle lies within half its height of that word's middle), each line
// left to right; and the same as one list, in reading order.
QList<QList<PdfWord>> linesOf(QList<PdfWord> words);
QList<PdfWord> readingOrder(const QList<PdfWord> &words);
// A text's words as a PDF reads them (NFKC, split at blanks).
QStringList tokens(const QString &text);
QStringList textsOf(const QList<PdfWord> &words);
// The words of ours each text holds (the smallest box holding a word's
// middle), in reading order.
QList<QList<PdfWord>> wordsOfTexts(const QList<PageText> &texts, const QList<PdfWord> &words);
// Where the words `wanted` stand in `among`, in order: from the first place
// where its first words (up to three) follow one another, else from the
// start; or, where words were broken elsewhere, read as their characters.
// For each word of ours, the word of `among` that holds it; empty, and
// `*missing` the first word not found, when they do not stand there.
// `*read`, where asked for, gets every word of `among` read for them (a
// word broken in two: both parts).
QList<qsizetype> findInOrder(const QStringList &wanted, const QList<PdfWord> &among, qsizetype *missing,
                             QList<qsizetype> *read = nullptr);

// A paragraph of an RTF file as a reader gets its text (destinations,
// pictures, shapes and the page header left out): its characters, a line
// break as "\n", and the offset in the file just after each character.
struct RtfParagraph
{
    QString text;
    QList<qsizetype> ends;
};
QList<RtfParagraph> rtfParagraphs(const QByteArray &rtf);

// Types `typed` into the RTF file `file` (ours, or LibreOffice's) right
// after the first place its text reads `after`, as a person typing there
// would: in that paragraph, in its format; a line end of `typed` ends a
// paragraph, the next of the same format. False when the file does not
// read `after` (in one paragraph).
bool typeInto(const QString &file, const QString &after, const QString &typed);

// Where the paragraphs of an RTF file that read `paragraph` (blanks aside)
// end: the offset in the file just after each one's last character, in
// the file's order.
QList<qsizetype> paragraphEnds(const QByteArray &rtf, const QString &paragraph);

// Types `typed` into the RTF file `file` at the end of its paragraph that
// reads `paragraph`, the `occurrence`-th (from 0) of those that do, in its
// format; a line end of `typed` ends a paragraph, the next of the same
// format. False when the file has no such paragraph.
bool typeAtEndOf(const QString &file, const QString &paragraph, int occurrence, const QString &typed);

// A cell of a table of one of our RTF files where the file places it: the
// sheet (from 0) and its box on the paper (twips: its row's height as
// written, from the section's top margin and the rows and paragraphs above
// it on the sheet; its sides from the left margin), and where its text
// starts and ends in the file (the offset of its \cell). A cell merged down
// is the first cell of the merge, its box the merge's.
struct RtfCell
{
    int sheet = 0;
    QRect box;
    qsizetype from = 0;
    qsizetype end = 0;
};
QList<RtfCell> rtfCells(const QByteArray &rtf);

// Types `typed` into the cell of the RTF file `file` (ours) that holds the
// point `at` (twips on the paper) of sheet `sheet`, as a person clicking
// there and typing: at the end of the cell's text, in the format in force
// there; a line end of `typed` ends a paragraph. False when no cell holds
// the point.
bool typeIntoCell(const QString &file, int sheet, const QPoint &at, const QString &typed);

// Types `typed` into the empty cell under the cell whose text reads
// `caption` in the RTF file `file` (ours), as a person filling in a form
// there would: the first cell of a later row of the table that holds no
// text and stands under the caption's cell's left edge, in that cell's
// format. False when the file does not read `caption` in a cell, or no
// empty cell stands under it.
bool typeIntoCellUnder(const QString &file, const QString &caption, const QString &typed);

// Inserts a table into the RTF file `file` after the first paragraph whose
// text reads `after`, the last of its cell, as a person inserting a table
// there would: a table nested in the cell, a row for each of `rows`, a cell
// for each text (its line ends make its paragraphs, in the report's 9-point
// size), each cell `columnWidth` twips wide and ruled all round, and an
// empty paragraph under it that ends the cell. False when the file does not
// read `after` in one paragraph, or that paragraph does not end a cell.
bool insertTable(const QString &file, const QString &after, const QList<QStringList> &rows, int columnWidth);

// An edit of a text of ours: `typed` typed after the words `after` of
// one of its paragraphs, `paragraph` (the whole paragraph as ours shows it,
// before the edit), on our page `page` (from 0).
struct Edit
{
    int page = 0;
    PageText text;
    QString paragraph;
    QString after;
    QString typed;
};

// The print of an edited file against our pages (edits of several texts,
// or none), one text per fault, the texts of `furniture` left out (boxes of
// texts every sheet prints in their places, the page header's and footer's,
// twips; their words counted neither in ours nor within 2 mm of such a box
// on a sheet, for a sheet an edit adds prints them again):
// every word of ours and every word typed is printed, none added; each
// text's words in order in its column (its box's width and 2 mm either
// side), from its page on; no word drawn outside its page; and each line
// of the edited paragraph but its last (and but a paragraph's last where a
// line end was typed) is at least 80 % as wide as its text area, or leaves
// too little room for the next line's first word (the words typed flow on,
// no line is broken short).
QStringList editFaults(const QList<QList<PageText>> &texts, const QList<PdfPage> &ours, const QList<PdfPage> &theirs,
                       const QList<Edit> &edits, const QList<QRect> &furniture = {});

} // namespace qv::report::testing
