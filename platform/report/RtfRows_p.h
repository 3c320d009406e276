// The RTF flow's rows and cells: a text or picture as the paragraphs of a
// cell, texts side by side as cells, cells spread across a row between the
// borders that divide it, and a row of the table as RTF.
#pragma once
#include "report/RtfExport_p.h"

namespace qv::report::rtf {

// A text or picture as the flow places it (twips on the paper).
struct Box
{
    const PageItem *item;
    Content content;
    bool drawn;    // a box the cell draws (background or borders)
    int top;       // where its first line starts, after its vertical alignment
    int vTop;      // of what it shows: the drawn box, or its lines
    int bottom;
    // Across, where its text stands: a text's lines as wide as the widest
    // (a label designed wider than its words leaves its neighbours their
    // place), a rich text its text area, a drawn box its whole width, a
    // picture where it is drawn.
    int inkLeft, inkRight;
    // A text that wraps: its paragraphs wrap in its text area (and the
    // word processor's slack), as the engine wrapped them.
    bool wraps;
    int areaLeft, areaRight;
};
Box boxOf(const PageItem *it, Tables &t);

struct Cell
{
    int left, right;
    QList<Box *> boxes; // top to bottom
    bool fixed = false; // a drawn box, or a cell over rows: its edges stay
    bool wantsRight = false, wantsLeft = false;
    // Over rows of its band: the row it ends in (its first row's cell
    // holds its texts, the rows under it continue it).
    int lastRow = 0;
    bool continues = false;
    int bottom = 0; // of its lowest box
    const PageItem *drawn = nullptr; // the drawn box alone in it, which draws the cell
};

// The narrowest cell a row is cut into (twips): a word processor sets a
// row taller where a cell is too narrow for even a blank.
constexpr int kNarrowest = 30;

// Texts side by side as cells, left to right.
QList<Cell> cellsOf(const QList<Box *> &boxes);

// The cells of a row from `from` to `to` across: cut into compartments at
// `dividers` (where upright lines and box sides stand, sorted), each
// compartment's cells spread over it. A divider a cell reaches across is
// left out, and returned in `crossed`.
QList<Cell> layoutRow(const QList<Cell> &cells, int from, int to, const QList<int> &dividers, QList<int> *crossed);

// One box's paragraphs inside a cell, the first spaced `before` below what
// stands above it.
QString boxParagraphs(const Box &b, const Cell &cell, int before, bool cellOfItsOwn, Tables &t);

// The cell's format words: a drawn box alone in its cell draws the cell
// (its background and borders); a cell over rows is merged down.
QString cellFormat(const Cell &c, Tables &t);

// A cell of a row as written: its edges, format words and paragraphs.
struct RowCell
{
    int left, right;
    QString format;
    QString content;
};

// Border words for one side: "\clbrdrb\brdrs\brdrw15\brdrcf1".
QString borderWords(const char *side, int weight, qint64 color, int style, Tables &t);

// How a row goes across sheets: a heading row (repeated where the word
// processor carries the table onto another sheet), a row kept together
// (never broken across sheets: rows without text alone, for LibreOffice
// clips a row that may not break once it outgrows a sheet's body, words
// lost, while a row that may break carries its last lines onto the next
// sheet), a row kept with the next (each of its paragraphs is).
struct RowMarks
{
    bool heading = false;
    bool together = false;
    bool withNext = false;
};

// One row of the table, at least `height` twips high: it grows with what
// is typed into it, and as written its cells fit in it. Every row runs
// from the margin to the paper's edge (a word processor gives the rows of
// one table one left edge). Which rows keep together or with the next is
// the rows' rules' (TableRows, RtfRowRules_p.h): a row that holds text may
// break across sheets, where the PDF's pages break it; only rows without
// text (rules, gaps, a box's edges) keep together; a heading and the rows
// without text that lead into it keep with the next, down to the first line
// of the row under it, and so do the rows the page kept together. An empty
// cell of a row a line high or more holds a paragraph in its band's font
// (`empty`), so that words typed into it take their own height.
// An empty cell holds `empty` (a paragraph), or where that is empty a
// paragraph of a twip.
QString tableRow(int height, const QList<RowCell> &cells, int marginLeft, const RowMarks &marks,
                 const QString &empty = {});

} // namespace qv::report::rtf
