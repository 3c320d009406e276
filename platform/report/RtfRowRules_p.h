// The rows of a part's table as the flow writes them down the page, and the
// rules they are written by, decided here alone: which row may break across
// sheets, which keeps with the next, and the least height of a row.
#pragma once
#include "report/RtfRows_p.h"

#include <climits>

namespace qv::report::rtf {

// The rows of one part's table.
//
// A row that holds text may break across sheets: the word processor carries
// its last lines onto the next sheet where it meets a sheet's foot, as the
// PDF's pages break a long text, and an auditor may grow any row. A row that
// may not break is moved whole to the next sheet while it fits a sheet's
// body, and LibreOffice prints one taller than the body by less than about
// the sheet's header clipped at the sheet's foot, words lost (again just past
// two sheets). So only rows without text keep together.
//
// Keeping with the next row is bounded so that no run of kept rows can
// outgrow a sheet: LibreOffice breaks a row kept with the next only where
// it stands first on a sheet, and a run taller than the room it starts in is
// broken where it must, which left a heading alone on a sheet, or a sheet
// with nothing but the page's header and footer, once an edit grew a kept
// row. So a row of text never keeps with the next. A heading keeps with the
// first line of the row under it and no further: a row of captions (labels
// alone) keeps with the next, and so do the rows without text that lead
// into it and down from it to that line (a box's top edge, a rule above
// captions, the rules and gaps under them), a gap only where it is no
// taller than a heading stands from what it heads. A run starts afresh at
// a box's top edge where the run above it holds text already; a rule right
// under a row of text is that row's, and a plain gap after a row of text
// keeps with nothing.
//
// What has no text under a row of text goes with its last line instead: a
// rule under it (a box's bottom edge, the gap above it included) whose ends
// meet the row's cells is drawn as the row's bottom border, and so are the
// gaps and the rule that end a part. The row is then at least as high as
// they were; LibreOffice moves a row whose text fits where its least height
// does not whole, and one whose text outgrows it breaks between lines, the
// border after its last line. Rules that end a part and cannot be its last
// row's border (two of them, or one that crosses its cells elsewhere, as a
// table's closing double rule) keep with that row where it is a row of a
// few lines that keeps with nothing above it. A heading that ends a part
// heads nothing and keeps with nothing.
//
// What the page flow kept together decides too, where the page's items say
// (PageItem::Keeping; a saved page document's pages say nothing, and the
// rules above decide alone): a row that holds no text that can grow keeps
// with the next where the page keeps them together: the rows of a band the
// page held with the next (a group's heading) down to the first line of
// what that band introduces, the rows of a band above its first text that
// can grow, down to that text's first line (an observation's title over its
// text), the rows of a form (a band placed whole, none of its texts can
// grow: a closing box, a work order's closing block) but its values with
// nothing under them, and a caption the page keeps with the text under it
// (a caption with a value beside it). So the form's captions stay with the
// cells under them, empty or not, and it keeps whole while it fits a sheet.
// A gap at a band's foot takes such a run no further than the page does.
// The rows of the band that opens a page keep only as their kinds do (and
// its captions with their texts): nothing above them can carry them to a
// sheet's foot, and an edit inside a run of them kept together would have
// LibreOffice move the run whole to the next sheet, the sheet left all but
// empty. For the same reason the page's first row of text (the page
// header's rows drawn in the body aside) keeps with nothing at all: grown
// past a sheet, it stays on the sheet and what follows goes on. No run of
// kept rows is taller than a sheet as written: one that would be is cut
// where it must break. Each run that ends in a row of text opens a table
// of its own (but within a table that opens with column headings):
// LibreOffice keeps no more rows of a table with the next on a sheet it has
// moved a run of them to.
//
// No row is thinner than the Word 97 form lets a row be (kLeastRow): an
// empty row that thin takes the room it lacks from the row before, where
// that row's content leaves it at its foot; else it is written that high and
// the rows after it stand lower until one with room to spare takes the
// difference up, and at the part's foot the rows give back what is left.
class TableRows
{
public:
    // What a row holds, as the rules tell rows apart.
    struct Holding
    {
        bool text = false;     // a text of the page
        bool captions = false; // texts, all of them captions (labels)
    };

    // What the page flow kept together where a row stands (PageItem::
    // Keeping), as the flow reads it from the row's items: `known` where
    // the page's items say (a saved page document's do not); the band of
    // the page the row was drawn for (0: none, a gap between bands);
    // whether it holds a text that can grow (the page may break it between
    // its lines); whether the page keeps it with the next row of its band
    // (a form placed whole, the rows of a band above its first text that
    // can grow, a band held with the next) and with what follows its band
    // (a band held with the next); whether it holds a caption kept with the
    // text under it.
    struct Layout
    {
        bool known = false;
        int band = 0;
        bool grows = false;
        bool inBand = false, pastBand = false;
        bool caption = false;
        bool furniture = false; // its texts are the page header's or footer's
    };

    // What the flow knows of a row beside its cells.
    struct RowFacts
    {
        Holding holding;
        bool heading = false; // a page's column headings
        // A box's side runs through the last row and this one, or starts
        // at this one's top, or this one is a sliver above where a side
        // starts; `boxStarts`: a side starts at this one's top.
        bool boxGoesOn = false, boxStarts = false;
        Layout layout;
        // What an empty cell of the row holds, where the row is a line high
        // or more: a paragraph in its band's font (`typing`, its words
        // after \pard\intbl), so that words typed there take their own
        // height; `line`: twips such a line takes.
        QString typing;
        int line = 0;
    };

    struct Row
    {
        int top = 0;    // on the page, where its drawings are placed from
        int height = 0; // as written
        int need = 1;   // what its content takes, a rule above it included
        int border = 0; // the weight of the rule it draws at its foot
        bool empty = true; // nothing in its cells
        Holding holding;
        bool heading = false, keep = false, opensTable = false;
        // The row above keeps with it; and a row of that run, from its
        // start down to this one, holds text.
        bool chained = false, runHoldsText = false;
        Layout layout;
        // It keeps with the next as its kind does (the rules above), and
        // because the page keeps them together.
        bool kindKeeps = false, laidOut = false;
        QString typing;
        int line = 0;
        QList<RowCell> cells;
    };

    // `flows`: the rows are a page's body, which an edit carries across
    // sheets; a page header's or footer's rows keep with nothing. `sheet`:
    // twips a sheet's body holds, which no run of kept rows outgrows.
    explicit TableRows(bool flows = true, int sheet = INT_MAX) : m_flows(flows), m_sheet(sheet) {}

    // Before a row of `height` twips, its content taking `need` (1: an empty
    // row), is added: twips it takes from the row before, which ends that
    // much higher (so does the flow).
    int lend(int height, int need);

    // Adds a row of `height` twips of the page from `top`, its content
    // taking `need`. An empty row with a rule at its foot right under a row
    // of text (gaps between them aside) is drawn as that row's bottom border
    // where the rule's ends meet its cells, and added as no row of its own.
    void add(int top, int height, int need, const RowFacts &facts, const QList<RowCell> &cells);

    // The rules `rules` (cells with a bottom border), `height` twips under
    // the last row, as the bottom borders of that row, which grows down to
    // them: where it is a row of texts with nothing drawn at its foot, whose
    // cells end where each rule starts and ends (no row thinner than a row
    // may be is written for them). False, nothing changed, where not.
    bool takeRules(const QList<RowCell> &rules, int height);

    // What each row of a band holds (cells by row, as laid out): of the
    // cells that start in it, or that run through it.
    static QList<Holding> holding(const QList<QList<Cell>> &cells);

    // Whether a stretch `thin` twips high above a band is left to the band's
    // first row, its texts spaced down as far: where it is too thin for a
    // row and the row before has no room to give it; not under a rule, whose
    // row's border a word processor draws at the top of the row after it.
    bool leavesToBand(int thin);

    // The next row opens a table of its own.
    void openTable() { m_opensTable = true; }
    // Whether the page keeps the last row with a row of `next`: its own
    // facts say so, or it is a gap a run the page kept together goes on
    // through.
    bool keepsInto(const Layout &next) const;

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

    // At the part's foot, the flow at `y`: the rows without text that end
    // the part go with its last row of text (see above); rows still
    // standing lower stay so where the page keeps room under them for a
    // line of `line` twips above `limit`; the rest is given back by the last
    // rows with room to spare. Returns where the rows end, the last row's
    // border included.
    int settle(int y, int limit, int line);

    // The rows as RTF, from the margin `marginLeft`.
    QString written(int marginLeft) const;

private:
    // Whether the row before `next` keeps with it.
    bool keepsWithNext(const Row &before, const RowFacts &next) const;
    // Whether the page keeps the row before `next` with it (see Layout).
    static bool laidOutKeep(const Row &before, const RowFacts &next);
    // The rule row `rule` (`height` twips, its content `need`) drawn at the
    // foot of the last row of text above it, the gaps between them taken
    // into that row. False, nothing changed, where it cannot be.
    bool drawUnderText(int height, const QList<RowCell> &rule);
    // The rows without text after the part's last row of text: taken into
    // it, or kept with it.
    void endWithText();
    // A box's side starts at the row being added: its top edge starts a run
    // of its own where the run above it holds text already (a heading's
    // lines to fill, say), so that the box's heading is not chained to it.
    void startRunAtBoxTop();

    // The rows at the top of the table keep only as their kinds do.
    void keepNothingAtTheTop();
    // The page's first row of text keeps with nothing.
    void keepTheFirstTextWithNothing();
    // Runs of kept rows are cut where they would outgrow a sheet.
    void boundRuns();
    // Each run of kept rows that ends in a row of text opens a table of its
    // own.
    void openTablesAtRuns();
    // A table opens at row i.
    void openTableAt(qsizetype i);

    QList<Row> m_rows;
    bool m_flows;
    int m_sheet;
    bool m_opensTable = false;
    int m_debt = 0;
};

} // namespace qv::report::rtf
