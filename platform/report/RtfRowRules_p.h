// The rows of a part's table as the flow writes them down the page, and the
// rules they are written by, decided here alone: which row may break across
// sheets, which keeps with the next, and the least height of a row.
#pragma once
#include "report/RtfRows_p.h"

namespace qv::report::rtf {

// The rows of one part's table.
//
// A row that holds text may break across sheets: the word processor carries
// its last lines onto the next sheet where it meets a sheet's foot, as the
// PDF's pages break a long text, and an auditor may grow any row. A row that
// may not break is moved whole to the next sheet while it fits a sheet's
// body, and LibreOffice prints one taller than the body by less than about
// the sheet's header clipped at the sheet's foot, words lost (again just past
// two sheets). So only rows without text keep together. A row keeps with the
// next where a box's side runs on from it into the next row (or starts at
// the next row's top, or under a sliver before a line starts): a box's rows,
// whatever they hold, so that an edit carries a box whole, its top edge and
// captions with its first line and no empty foot left behind; and where it
// is a rule's row right above a row of texts. LibreOffice moves a row kept
// with the next onto the next sheet with the next row, and breaks it there
// once it outgrows a sheet; none is clipped (a box whose own text outgrows
// a whole sheet goes on from a sheet of its own, its captions left behind).
//
// No row is thinner than the Word 97 form lets a row be (kLeastRow): an
// empty row that thin takes the room it lacks from the row before, where
// that row's content leaves it at its foot; else it is written that high and
// the rows after it stand lower until one with room to spare takes the
// difference up, and at the part's foot the rows give back what is left.
class TableRows
{
public:
    struct Row
    {
        int top;    // on the page, where its drawings are placed from
        int height; // as written
        int need;   // what its content takes, a rule above it included
        int border; // the weight of the rule it draws at its foot
        bool empty; // nothing in its cells
        bool text;  // a text of the page in its cells
        bool heading, keep, opensTable;
        QList<RowCell> cells;
    };

    // Before a row of `height` twips, its content taking `need` (1: an empty
    // row), is added: twips it takes from the row before, which ends that
    // much higher (so does the flow).
    int lend(int height, int need);

    // Adds a row of `height` twips of the page from `top`, its content
    // taking `need`, holding a text of the page or not. `boxGoesOn`: a box's
    // side runs through the last row and this one, or starts at this one's
    // top, or this one is a sliver above where a side starts.
    void add(int top, int height, int need, bool text, bool heading, bool boxGoesOn, const QList<RowCell> &cells);

    // The rules `rules` (cells with a bottom border), `height` twips under
    // the last row, as the bottom borders of that row, which grows down to
    // them: where it is a row of texts with nothing drawn at its foot, whose
    // cells end where each rule starts and ends (no row thinner than a row
    // may be is written for them). False, nothing changed, where not.
    bool takeRules(const QList<RowCell> &rules, int height);

    // Whether each row of a band holds a text of the page (cells by row, as
    // laid out): of the cells that start in it, or that run through it.
    static QList<bool> holdingText(const QList<QList<Cell>> &cells);

    // Whether a stretch `thin` twips high above a band is left to the band's
    // first row, its texts spaced down as far: where it is too thin for a
    // row and the row before has no room to give it; not under a rule, whose
    // row's border a word processor draws at the top of the row after it.
    bool leavesToBand(int thin);

    // The next row opens a table of its own.
    void openTable() { m_opensTable = true; }

    // The last row, while the next row is written under it in its table.
    Row *open() { return m_opensTable || m_rows.isEmpty() ? nullptr : &m_rows.last(); }
    // The weight of the rule the last row draws at its foot.
    int borderAbove() { return open() ? open()->border : 0; }
    // Twips the rows written stand below their place on the page.
    int debt() const { return m_debt; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    Row &last() { return m_rows.last(); }
    // Twips a row may give up at its foot, its content and a row's least
    // height left.
    static int spare(const Row &row);

    // At the part's foot, the flow at `y`: rows still standing lower stay so
    // where the page keeps room under them for a line of `line` twips above
    // `limit`; the rest is given back by the last rows with room to spare.
    // Returns where the rows end, the last row's border included.
    int settle(int y, int limit, int line);

    // The rows as RTF, from the margin `marginLeft`.
    QString written(int marginLeft) const;

private:
    QList<Row> m_rows;
    bool m_opensTable = false;
    int m_debt = 0;
};

} // namespace qv::report::rtf
