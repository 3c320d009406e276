// A part of a page in the RTF document's flow. Word processors lay out
// thousands of positioned frames and drawing shapes in time that grows with
// their square (a report of 600 pages took most of an hour), but tables in
// time that grows with their rows: so a part is one table whose rows follow
// the page down. Texts that share a stretch of the page (a band) form one
// row, texts side by side its cells, texts one under another in a cell its
// paragraphs, each spaced to the place the PDF gives it; a picture is a
// character in its cell. A level rule is a row of its own ending where the
// rule starts, drawn as the bottom border of the cells under it; an upright
// line, or a box's side, divides the rows beside it into cells and is their
// border; a box's background is their background; the space between is an
// empty row. So what frames or marks rows goes with them when an edit moves
// them. The file is a document to edit: every row is at least its height
// and grows with what is typed into it, and a field's paragraph is one
// paragraph that wraps in its text area. As written, every line of text has
// a fixed pitch and every paragraph as many lines as the page gives it, so
// no row grows and the word processor ends each page where the PDF does. A
// word processor's table draws a row's bottom border below the row, inside
// the next one, and only the last row's border adds to the table's height:
// so no paragraph stands between rows (but the one that opens a table of a
// page's column headings, whose rows a word processor repeats), and
// bordered paragraphs (which a word processor joins into one box when they
// follow each other) frame nothing but a mark. No row is thinner than the
// Word 97 form lets a row be (kLeastRow; LibreOffice sets a thinner one that
// high in a .doc, and a page the engine filled spilled): a gap too thin for
// a row goes to the band under it. Which rows may break across sheets, keep
// with the next, and how a row too thin is made up for are the rows' rules
// (TableRows, RtfRowRules_p.h).
#include "report/RtfRowRules_p.h"

#include "report/Fonts.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace qv::report::rtf {
namespace {

// A rule may be drawn this much lower than the PDF draws it, below a line
// of text whose box reaches past it, and reach this far into the top of the
// line box under it (above the letters).
constexpr int kRuleLate = 40;
constexpr int kRuleIntoLine = 40;
// The thinnest row an empty stretch is cut into where a line or a
// background starts or ends (twips): a word processor saving its own files
// sets thin rows taller.
constexpr int kSliver = 30;

// Boxes whose stretches of the page overlap, top to bottom.
struct Band
{
    int top, bottom;
    QList<Box *> boxes;
};

// Rules that start at one height, drawn by one row.
struct RuleRow
{
    int top;
    QList<Rule> rules;
};

// The upright lines and backgrounds of a part, as the rows beside them
// take them: a row takes a line or a background that covers half its
// height or more.
class Frames
{
public:
    Frames(const QList<Upright> &uprights, const QList<Fill> &fills, Tables &t) : m_uprights(uprights), m_fills(fills), m_t(t) {}

    // Where upright lines and backgrounds' sides divide the row [top, bottom).
    QList<int> dividers(int top, int bottom) const
    {
        QList<int> xs;
        for (const Upright &u : m_uprights)
            if (covers(u.top, u.bottom, top, bottom))
                xs << u.x;
        for (const Fill &f : m_fills)
            if (covers(f.rect.top(), f.rect.top() + f.rect.height(), top, bottom))
                xs << f.rect.left() << f.rect.left() + f.rect.width();
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        return xs;
    }

    // Where a line or a background starts or ends inside (from, to): an
    // empty stretch is cut into rows there, none thinner than kSliver.
    QList<int> ends(int from, int to) const
    {
        QList<int> ys;
        const auto add = [&](int y) {
            if (y >= from + kSliver && y <= to - kSliver)
                ys << y;
        };
        for (const Upright &u : m_uprights)
            add(u.top), add(u.bottom);
        for (const Fill &f : m_fills)
            add(f.rect.top()), add(f.rect.top() + f.rect.height());
        std::sort(ys.begin(), ys.end());
        ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
        return ys;
    }

    // The borders and backgrounds of the row's cells: an upright line is
    // the right border of the cell before it (the left one of the row's
    // first cell), a background every cell inside it that has none of its
    // own. Lines the row's texts reach across come back in `drawn` as
    // drawings beside the row.
    void frame(QList<RowCell> &cells, int top, int bottom, const QList<int> &crossed, QList<Drawing> *drawn) const
    {
        for (const Upright &u : m_uprights) {
            if (!covers(u.top, u.bottom, top, bottom))
                continue;
            if (crossed.contains(u.x)) {
                if (drawn)
                    *drawn << uprightDrawing(u, std::max(u.top, top), std::min(u.bottom, bottom));
                continue;
            }
            // The cell edge nearest the line (a narrow cell was not cut).
            qsizetype at = -1;
            bool right = true;
            int off = kNarrowest;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                if (std::abs(cells[i].right - u.x) < off)
                    at = i, right = true, off = std::abs(cells[i].right - u.x);
                if (std::abs(cells[i].left - u.x) < off)
                    at = i, right = false, off = std::abs(cells[i].left - u.x);
            }
            if (at >= 0)
                cells[at].format += borderWords(right ? "r" : "l", u.weight, u.color, u.style, m_t);
        }
        for (const Fill &f : m_fills) {
            if (!covers(f.rect.top(), f.rect.top() + f.rect.height(), top, bottom))
                continue;
            for (RowCell &c : cells)
                if (c.left >= f.rect.left() - kNarrowest && c.right <= f.rect.left() + f.rect.width() + kNarrowest
                    && !c.format.contains(QLatin1String("\\clcbpat")))
                    c.format += QStringLiteral("\\clcbpat%1").arg(m_t.color(f.color));
        }
    }

    // Cells with nothing in them cut where the row's dividers stand, none
    // narrower than kNarrowest.
    QList<RowCell> divide(const QList<RowCell> &cells, int top, int bottom) const
    {
        const QList<int> xs = dividers(top, bottom);
        QList<RowCell> out;
        for (const RowCell &c : cells) {
            int left = c.left;
            for (const int x : xs)
                if (x >= left + kNarrowest && x <= c.right - kNarrowest) {
                    out << RowCell{left, x, c.format, {}};
                    left = x;
                }
            out << RowCell{left, c.right, c.format, {}};
        }
        return out;
    }

    // The upright lines that cover the row [top, bottom), by index.
    QList<int> framing(int top, int bottom) const
    {
        QList<int> out;
        for (qsizetype i = 0; i < m_uprights.size(); ++i)
            if (covers(m_uprights[i].top, m_uprights[i].bottom, top, bottom))
                out << int(i);
        return out;
    }
    // Whether upright `u` starts at `y`, as far as a rule above it is drawn
    // from it (twips).
    bool startsAt(int u, int y) const { return std::abs(m_uprights[u].top - y) <= kRuleLate; }
    bool startsAt(int y) const
    {
        for (qsizetype u = 0; u < m_uprights.size(); ++u)
            if (startsAt(int(u), y))
                return true;
        return false;
    }

    static bool covers(int a, int b, int top, int bottom)
    {
        const int overlap = std::min(b, bottom) - std::max(a, top);
        return overlap > 0 && overlap * 2 >= bottom - top;
    }

private:
    static Drawing uprightDrawing(const Upright &u, int from, int to)
    {
        ItemStyle st;
        st.lineColor = u.color;
        st.lineWeight = std::max(1, u.weight / 15);
        st.lineStyle = u.style;
        return outlined(20, QRect(u.x, from, 1, std::max(1, to - from)), st, false, false);
    }

    const QList<Upright> &m_uprights;
    const QList<Fill> &m_fills;
    Tables &m_t;
};

// A drawing beside the paragraph it is written in, placed across on the
// page and down from that paragraph's top (`rowTop`, twips on the paper):
// it moves with its row.
QString anchoredShape(const Drawing &d, int rowTop)
{
    const QRect &r = d.rect;
    return QStringLiteral("{\\shp{\\*\\shpinst\\shpleft%1\\shptop%2\\shpright%3\\shpbottom%4"
                          "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypara\\shpbyignore\\shpwr3\\shpwrk0"
                          "\\shpfblwtxt%5\\shpz0{\\sp{\\sn shapeType}{\\sv %6}}{\\sp{\\sn fLayoutInCell}{\\sv 0}}")
               .arg(r.left())
               .arg(r.top() - rowTop)
               .arg(r.right() + 1)
               .arg(r.bottom() + 1 - rowTop)
               .arg(d.behindTexts ? 1 : 0)
               .arg(d.type)
           + (d.behindTexts ? QStringLiteral("{\\sp{\\sn fBehindDocument}{\\sv 1}}") : QString()) + d.properties
           + QStringLiteral("}}");
}

// Writes the drawings that stand beside the row [top, bottom) into its first
// cell's first paragraph, and takes them from `drawings`; `last` takes
// every one left that starts above the row's foot.
void anchorDrawings(QList<RowCell> &cells, int top, int bottom, QList<Drawing> &drawings, bool last)
{
    if (cells.isEmpty())
        return;
    QString shapes;
    for (qsizetype i = 0; i < drawings.size();) {
        if (drawings[i].rect.top() < bottom || last) {
            shapes += anchoredShape(drawings[i], top);
            drawings.removeAt(i);
        } else {
            ++i;
        }
    }
    if (shapes.isEmpty())
        return;
    QString &content = cells.first().content;
    if (content.isEmpty())
        content = QStringLiteral("\\pard\\intbl\\sl-1{\\fs2 }");
    const qsizetype end = content.indexOf(QLatin1String("\\par\n"));
    content.insert(end < 0 ? content.size() : end, QStringLiteral("{\\fs2 %1}").arg(shapes));
}

// Whether two of a cell's boxes stand side by side (overlap up and down):
// where the lower starts, the band is cut into rows.
int cutFor(const Cell &c, int rowTop)
{
    int cut = 0;
    for (qsizetype i = 0; i < c.boxes.size(); ++i)
        for (qsizetype j = i + 1; j < c.boxes.size(); ++j) {
            const Box *a = c.boxes[i], *b = c.boxes[j];
            if (a->vTop < b->bottom && b->vTop < a->bottom) {
                const int at = std::max(a->vTop, b->vTop);
                if (at > rowTop)
                    cut = cut == 0 ? at : std::min(cut, at);
            }
        }
    return cut;
}

// The flow of one part, down the page.
class Flow
{
public:
    Flow(Part &part, Tables &t, const Place &place)
        : m_part(part), m_t(t), m_frames(part.uprights, part.fills, t), m_place(place), m_paperWidth(place.paperWidth),
          m_margin(place.margin), m_drawings(part.drawings),
          m_rows(place.headings, place.limit == INT_MAX ? INT_MAX : place.limit - place.top)
    {
        learnBands();
    }

    QString rows(int *bottom);

private:
    using Row = TableRows::Row;
    // A row of `height` twips of the page, its content taking `need` (1: an
    // empty row, which may start higher or end lower than its stretch), and
    // what it holds; the rules it is written by are the rows' own.
    void write(int height, QList<RowCell> cells, int need, const QList<int> &crossed = {},
               TableRows::RowFacts facts = {})
    {
        height = std::max(1, height);
        const int take = m_rows.lend(height, std::max(1, need));
        m_y -= take;
        height += take;
        m_frames.frame(cells, m_y, m_y + height, crossed, &m_drawings);
        anchorDrawings(cells, m_y, m_y + height, m_drawings, false);
        // A box goes on from the row before into this one where a line of
        // the box runs through both, or starts under the row before (its
        // top edge), or under this one when this is a sliver between them.
        if (facts.typing.isEmpty())
            typingOf(facts);
        const QList<int> framed = m_frames.framing(m_y, m_y + height);
        facts.boxGoesOn = height < kSliver && m_frames.startsAt(m_y + height);
        for (const int u : framed) {
            facts.boxStarts = facts.boxStarts || m_frames.startsAt(u, m_y);
            facts.boxGoesOn = facts.boxGoesOn || m_openFrames.contains(u) || m_frames.startsAt(u, m_y);
        }
        m_rows.add(m_y, height, need, facts, cells);
        m_openFrames = framed;
        m_y += height;
    }
    Row *open() { return m_rows.open(); }
    int borderAbove() { return m_rows.borderAbove(); }
    // Empty rows down to `to`, cut where lines and backgrounds start or end;
    // above a band (`band`), a stretch the rows' rules leave to the band's
    // first row is its, its texts spaced down as far.
    void gap(int to, bool band = false)
    {
        QList<int> cuts = m_frames.ends(m_y, to);
        cuts << to;
        for (const int y : std::as_const(cuts)) {
            if (y <= m_y)
                continue;
            if (band && y == to && m_rows.leavesToBand(y - m_y))
                return;
            TableRows::RowFacts facts;
            facts.layout = layoutAt(m_y, y);
            write(y - m_y, m_frames.divide({RowCell{m_margin, m_paperWidth, {}, {}}}, m_y, y), 1, {}, facts);
        }
    }
    void ruleRow(int top, QList<Rule> rules);
    void bandRows(const Band &band, bool heading);
    // The page's band of a band of boxes: its first text's, or anything's.
    static int bandOf(const Band &band);
    static bool isHeading(const Band &band);

    // What the page flow kept together, band by band, from the part's
    // items and the lines and backgrounds drawn for them.
    struct BandFacts
    {
        int top = INT_MAX, bottom = INT_MIN; // where it stands (twips on the paper)
        quint8 keeping = 0;                  // its items' PageItem::Keeping, together
        int firstGrowing = INT_MAX;          // the top of its first text that can grow
        int lastText = INT_MIN;              // the top of its last text
        const PageItem *text = nullptr;      // its first text, whose font words typed take
    };
    void learnBands();
    void learn(const Drawn &d, int top, int bottom);
    // The page's facts for a row of band `band` from `top` down, holding
    // `items` (texts, pictures, marks); for a gap between `top` and
    // `bottom`, those of the band it lies in.
    TableRows::Layout layoutOf(int band, int top, int bottom, const QList<const PageItem *> &items) const;
    TableRows::Layout layoutAt(int top, int bottom) const;
    // What an empty cell of a row of `facts.layout.band` holds (the last
    // band's font where the row has none).
    void typingOf(TableRows::RowFacts &facts);

    Part &m_part;
    Tables &m_t;
    Frames m_frames;
    const Place &m_place;
    int m_paperWidth, m_margin;
    QList<Drawing> m_drawings;
    // The rows, written when the part's are settled; a page's body (the
    // part that has column headings) is the part an edit carries across
    // sheets.
    TableRows m_rows;
    QList<int> m_openFrames; // the upright lines the last row's cells draw
    int m_y = 0;
    QHash<int, BandFacts> m_bands;
    bool m_known = false; // the part's items carry the page flow's facts
    int m_lastBand = 0;   // of the last row written that had one
};

void Flow::learn(const Drawn &d, int top, int bottom)
{
    if (d.band <= 0)
        return;
    m_known = true;
    BandFacts &b = m_bands[d.band];
    b.top = std::min(b.top, top);
    b.bottom = std::max(b.bottom, bottom);
    b.keeping |= d.keeping;
}

void Flow::learnBands()
{
    for (const PageItem *it : std::as_const(m_part.items)) {
        learn(Drawn::of(*it), it->rect.top(), std::max(it->rect.top() + it->rect.height(), it->bandBottom));
        if (it->band <= 0)
            continue;
        BandFacts &b = m_bands[it->band];
        if (it->keeping & PageItem::FirstGrowing)
            b.firstGrowing = std::min(b.firstGrowing, it->rect.top());
        const bool text = it->kind == PageItem::Text || it->kind == PageItem::RichText;
        if (text && (!b.text || it->rect.top() < b.text->rect.top()))
            b.text = it;
        if (text)
            b.lastText = std::max(b.lastText, it->rect.top());
    }
    for (const Rule &r : std::as_const(m_part.rules))
        learn(r.drawn, r.top, r.top + r.weight);
    for (const Upright &u : std::as_const(m_part.uprights))
        learn(u.drawn, u.top, u.bottom);
    for (const Fill &f : std::as_const(m_part.fills))
        learn(f.drawn, f.rect.top(), f.rect.top() + f.rect.height());
}

TableRows::Layout Flow::layoutOf(int band, int top, int bottom, const QList<const PageItem *> &items) const
{
    TableRows::Layout l;
    l.known = m_known;
    l.band = band;
    bool values = false;
    for (const PageItem *it : items) {
        l.grows = l.grows || (it->keeping & PageItem::Grows);
        l.caption = l.caption || (it->keeping & PageItem::KeptWithText);
        values = values || ((it->kind == PageItem::Text || it->kind == PageItem::RichText) && !it->caption);
    }
    const auto found = m_bands.constFind(band);
    if (found == m_bands.constEnd())
        return l;
    const BandFacts &b = *found;
    const bool held = b.keeping & PageItem::HeldWithNext;
    // A form: placed whole, and none of its texts can grow. It keeps
    // whole, but for its values under which it holds nothing more to read
    // (a delivery box's auditors, typed into past a sheet, must break).
    const bool form = (b.keeping & PageItem::PlacedWhole) && !(b.keeping & PageItem::Grows)
                      && (!values || b.lastText >= bottom);
    l.inBand = held || form || (b.firstGrowing != INT_MAX && top < b.firstGrowing);
    l.pastBand = held;
    return l;
}

TableRows::Layout Flow::layoutAt(int top, int bottom) const
{
    const int middle = (top + bottom) / 2;
    for (auto it = m_bands.cbegin(); it != m_bands.cend(); ++it)
        if (it->top <= middle && middle < it->bottom)
            return layoutOf(it.key(), top, bottom, {});
    TableRows::Layout l;
    l.known = m_known;
    return l;
}

void Flow::typingOf(TableRows::RowFacts &facts)
{
    if (facts.layout.band > 0 && m_bands.contains(facts.layout.band) && m_bands[facts.layout.band].text)
        m_lastBand = facts.layout.band;
    const auto found = m_bands.constFind(m_lastBand);
    const PageItem *text = found == m_bands.constEnd() ? nullptr : found->text;
    if (!text) {
        for (const PageItem *it : std::as_const(m_part.items))
            if (it->kind == PageItem::Text || it->kind == PageItem::RichText) {
                text = it;
                break;
            }
    }
    if (!text)
        return;
    // The band's text's family and size, as typed words are set: plain.
    const FontSpec &f = text->style.font;
    facts.typing = QStringLiteral("\\plain\\f%1\\fs%2 ").arg(m_t.font(f.name)).arg(std::max(2, int(std::lround(f.size * 2))));
    facts.line = int(std::ceil(linesHeight(f, 1)));
}

// A row that ends where its rules start: they are its cells' bottom borders.
// It takes the empty stretch above the rules (a word processor saving its
// own files sets a row of a twip with a border taller), cut where a line or
// a background starts or ends.
void Flow::ruleRow(int top, QList<Rule> rules)
{
    if (const QList<int> cuts = m_frames.ends(m_y, top); !cuts.isEmpty())
        gap(cuts.last());
    // Room above the first rule of a band is no part of it: a row of its
    // own, so that the rule's row, kept with its band, takes no room along
    // to the next sheet.
    const Drawn drawnFor = std::max_element(rules.begin(), rules.end(), [](const Rule &a, const Rule &b) {
                               return a.drawn.band < b.drawn.band;
                           })->drawn;
    if (const auto band = m_bands.constFind(drawnFor.band);
        band != m_bands.constEnd() && m_y < band->top && top - kSliver - m_y >= kSliver)
        gap(std::min(band->top, top - kSliver));
    std::sort(rules.begin(), rules.end(), [](const Rule &a, const Rule &b) { return a.left < b.left; });
    // Rules that overlap along the row are one border, the heaviest.
    QList<Rule> joined;
    for (Rule r : rules) {
        r.left = std::clamp(r.left, m_margin, m_paperWidth - 1);
        r.right = std::clamp(r.right, r.left + 1, m_paperWidth);
        if (!joined.isEmpty() && r.left < joined.last().right) {
            Rule &j = joined.last();
            j.right = std::max(j.right, r.right);
            if (r.weight > j.weight) {
                j.weight = r.weight;
                j.color = r.color;
                j.style = r.style;
            }
            continue;
        }
        joined << r;
    }
    // A rule's cell takes a sliver of room beside it.
    QList<RowCell> cells;
    int x = m_margin;
    for (const Rule &r : joined) {
        int left = std::max(r.left, x);
        if (left >= x + kNarrowest)
            cells << RowCell{x, left, {}, {}};
        else
            left = x;
        const int right = std::max(r.right, left + kNarrowest);
        cells << RowCell{left, right, borderWords("b", r.weight, r.color, r.style, m_t), {}};
        x = right;
    }
    if (x <= m_paperWidth - kNarrowest)
        cells << RowCell{x, m_paperWidth, {}, {}};
    else if (!cells.isEmpty())
        cells.last().right = m_paperWidth;
    // A row drawn late (a row is at least a twip high) moves what follows
    // down until a gap takes it up.
    const int height = std::max(1, top - m_y);
    if (height < kLeastRow && m_rows.takeRules(cells, height)) {
        // The rules are the bottom borders of the row above, whose cells
        // end where they do: no row thinner than a row may be.
        m_y += height;
        return;
    }
    TableRows::RowFacts facts;
    facts.layout = drawnFor.band > 0 ? layoutOf(drawnFor.band, top, top, {}) : layoutAt(m_y, m_y + height);
    write(height, m_frames.divide(cells, m_y, m_y + height), 1, {}, facts);
}

int Flow::bandOf(const Band &band)
{
    int found = 0;
    for (const Box *b : band.boxes) {
        const bool text = b->item->kind == PageItem::Text || b->item->kind == PageItem::RichText;
        if (b->item->band > 0 && (found == 0 || text))
            found = b->item->band;
        if (found > 0 && text)
            break;
    }
    return found;
}

// A band that holds a page's column headings: captions side by side, and
// nothing else.
bool Flow::isHeading(const Band &band)
{
    if (band.boxes.size() < 3)
        return false;
    for (const Box *b : band.boxes)
        if (!b->item->caption || b->item->kind == PageItem::Picture)
            return false;
    return cellsOf(band.boxes).size() >= 3;
}

// A band's rows: one row, or, where texts side by side stand under a text
// that spans them (a heading over its columns), rows cut where those start,
// a text that reaches over a cut in a cell merged down over the rows it
// covers. Each text where the PDF puts it; the rows are at least the band's
// height and enough for what their cells stack.
void Flow::bandRows(const Band &band, bool heading)
{
    // The first row starts where the flow stands: at the band's top, a
    // little below it (a row drawn late) or a little above it (a gap too
    // thin for a row of its own).
    QList<int> tops{std::min(band.top, m_y)};
    const auto rowOf = [&](int y) {
        qsizetype r = 0;
        while (r + 1 < tops.size() && tops[r + 1] <= y)
            ++r;
        return int(r);
    };
    const auto startingIn = [&](int r) {
        QList<Box *> in;
        for (Box *b : band.boxes)
            if (rowOf(b->vTop) == r)
                in << b;
        return in;
    };
    for (bool cut = true; cut && tops.size() < 16;) {
        cut = false;
        for (int r = 0; r < tops.size() && !cut; ++r)
            for (const Cell &c : cellsOf(startingIn(r)))
                if (const int at = cutFor(c, tops[r]); at > 0 && !tops.contains(at)) {
                    tops << at;
                    std::sort(tops.begin(), tops.end());
                    cut = true;
                    break;
                }
    }
    const int rows = int(tops.size());
    QList<int> heights;
    for (int r = 0; r < rows; ++r)
        heights << (r + 1 < rows ? tops[r + 1] : band.bottom) - tops[r];

    QList<QList<Cell>> cells(rows);
    QList<QList<int>> crossed(rows);
    QList<Cell> continuing;
    // Rows start where the flow stands (below the band's top after a row
    // drawn late).
    const int shift = m_y - tops.first();
    for (int r = 0; r < rows; ++r) {
        QList<Cell> here = cellsOf(startingIn(r));
        for (Cell &c : here) {
            for (const Box *b : c.boxes)
                c.bottom = std::max(c.bottom, b->bottom);
            c.lastRow = rowOf(c.bottom - 1);
            if (c.lastRow > r) {
                // Its edges hold in every row it covers: its box's.
                c.fixed = true;
                for (const Box *b : c.boxes) {
                    c.left = std::min(c.left, b->item->rect.left());
                    c.right = std::max(c.right, b->item->rect.left() + b->item->rect.width());
                }
            }
        }
        for (const Cell &c : std::as_const(continuing))
            if (c.lastRow >= r) {
                Cell under = c;
                under.boxes.clear();
                under.continues = true;
                here << under;
            }
        std::stable_sort(here.begin(), here.end(), [](const Cell &a, const Cell &b) { return a.left < b.left; });
        const int rowTop = tops[r] + shift;
        cells[r] = layoutRow(here, m_margin, m_paperWidth, m_frames.dividers(rowTop, rowTop + heights[r]), &crossed[r]);
        for (const Cell &c : std::as_const(cells[r]))
            if (!c.continues && c.lastRow > r)
                continuing << c;
        // What a cell stacks takes the rows it covers, the last made taller
        // where it needs more.
        for (const Cell &c : std::as_const(cells[r])) {
            int y = tops[r];
            for (const Box *b : c.boxes)
                y = std::max(y, b->top) + b->content.height;
            int room = 0;
            for (int k = r; k <= c.lastRow && k < rows; ++k)
                room += heights[k];
            if (y - tops[r] > room)
                heights[std::min(c.lastRow, rows - 1)] += y - tops[r] - room;
        }
    }

    const QList<TableRows::Holding> holding = TableRows::holding(cells);
    for (int r = 0; r < rows; ++r) {
        QList<RowCell> row;
        TableRows::RowFacts facts;
        facts.holding = holding[r];
        facts.heading = heading;
        // What the page kept together where the row stands: of the band of
        // its first text (or of anything it holds), from what its cells hold.
        QList<const PageItem *> items;
        int band = 0, bandTop = INT_MAX;
        for (const Cell &c : std::as_const(cells[r]))
            for (const Box *b : c.boxes) {
                items << b->item;
                const bool text = b->item->kind == PageItem::Text || b->item->kind == PageItem::RichText;
                if (b->item->band > 0 && (band == 0 || (text && b->top < bandTop))) {
                    band = b->item->band;
                    bandTop = text ? b->top : bandTop;
                }
            }
        for (const Cell &c : std::as_const(continuing))
            if (c.lastRow >= r && r > 0)
                for (const Box *b : c.boxes)
                    if (rowOf(b->vTop) < r)
                        items << b->item;
        facts.layout = band > 0 ? layoutOf(band, tops[r], tops[r] + heights[r], items)
                                : layoutAt(tops[r], tops[r] + heights[r]);
        if (band == 0)
            for (const PageItem *it : std::as_const(items))
                facts.layout.grows = facts.layout.grows || (it->keeping & PageItem::Grows);
        // A row of the page header's or footer's texts drawn in the body.
        bool texts = false, furniture = true;
        for (const PageItem *it : std::as_const(items))
            if (it->kind == PageItem::Text || it->kind == PageItem::RichText) {
                texts = true;
                furniture = furniture
                            && (it->sectionKind == SectionKind::PageHeader || it->sectionKind == SectionKind::PageFooter);
            }
        facts.layout.furniture = texts && furniture;
        // What the row's cells take; a row a cell runs through or over
        // keeps its height.
        const int from = tops[r];
        int need = 1;
        for (const Cell &c : std::as_const(cells[r])) {
            RowCell rc{c.left, c.right, cellFormat(c, m_t), {}};
            int y = from;
            for (const Box *b : c.boxes) {
                if (!rc.content.isEmpty())
                    rc.content += QStringLiteral("\\par\n");
                rc.content += boxParagraphs(*b, c, std::max(0, b->top - y), c.boxes.size() == 1 && b->drawn, m_t);
                y = std::max(y, b->top) + b->content.height;
            }
            need = std::max(need, c.continues || c.lastRow > r ? heights[r] : y - from);
            row << rc;
        }
        write(heights[r], row, need, crossed[r], facts);
    }
}

// Whether a rule can stand in a row of its own: it lies between bands, or
// starts at most kRuleLate above a band's foot (it is drawn at the foot),
// or reaches at most kRuleIntoLine into the top of the band under it.
bool standsApart(const Rule &r, const QList<Band> &bands)
{
    for (const Band &b : bands) {
        if (r.top + r.weight <= b.top || r.top >= b.bottom)
            continue;
        if (r.top >= b.bottom - kRuleLate)
            continue;
        if (r.top <= b.top && r.top + r.weight - b.top <= kRuleIntoLine)
            continue;
        return false;
    }
    return true;
}

QList<Band> bandsOf(QList<Box> &boxes)
{
    QList<Box *> byTop;
    for (Box &b : boxes)
        byTop << &b;
    std::stable_sort(byTop.begin(), byTop.end(), [](const Box *a, const Box *b) { return a->vTop < b->vTop; });
    QList<Band> bands;
    for (Box *b : byTop) {
        if (!bands.isEmpty() && b->vTop < bands.last().bottom) {
            bands.last().bottom = std::max(bands.last().bottom, b->bottom);
            bands.last().boxes << b;
        } else {
            bands << Band{b->vTop, b->bottom, {b}};
        }
    }
    return bands;
}

// A rule within a band of texts (a mark beside a text): a paragraph's
// border in the band's row.
void ruleInRow(Part &part, const Rule &r)
{
    PageItem mark;
    mark.kind = PageItem::Line;
    const int y = r.top + r.weight / 2;
    mark.line = QLine(r.left, y, r.right - 1, y);
    mark.rect = QRect(r.left, y, std::max(1, r.right - r.left), 1);
    mark.style.lineWeight = std::max(1, r.weight / 15);
    mark.style.lineColor = r.color;
    mark.style.lineStyle = r.style;
    mark.band = r.drawn.band;
    mark.keeping = r.drawn.keeping & (PageItem::HeldWithNext | PageItem::PlacedWhole);
    part.own.push_back(mark);
    part.items << &part.own.back();
}

QString Flow::rows(int *bottom)
{
    m_y = m_place.top;
    QList<Box> boxes;
    boxes.reserve(m_part.items.size() + m_part.rules.size());
    for (const PageItem *it : std::as_const(m_part.items))
        boxes << boxOf(it, m_t);
    QList<Band> bands = bandsOf(boxes);

    // The rules that stand apart, by where they start; the rest are drawn
    // in the rows of their bands.
    QList<Rule> apart;
    bool within = false;
    for (const Rule &r : std::as_const(m_part.rules)) {
        if (standsApart(r, bands)) {
            apart << r;
        } else {
            ruleInRow(m_part, r);
            boxes << boxOf(m_part.items.last(), m_t);
            within = true;
        }
    }
    if (within)
        bands = bandsOf(boxes);
    std::stable_sort(apart.begin(), apart.end(), [](const Rule &a, const Rule &b) { return a.top < b.top; });
    QList<RuleRow> ruleRows;
    for (const Rule &r : std::as_const(apart)) {
        // Rules a few twips apart (drawn at one height) share a row.
        if (!ruleRows.isEmpty() && r.top - ruleRows.last().top <= 10)
            ruleRows.last().rules << r;
        else
            ruleRows << RuleRow{r.top, {r}};
    }

    // Down the part: each band and each row of rules where it starts, empty
    // rows before a band that starts lower.
    qsizetype ri = 0;
    for (qsizetype bi = 0; bi < bands.size() || ri < ruleRows.size();) {
        if (ri < ruleRows.size() && (bi == bands.size() || ruleRows[ri].top <= bands[bi].top)) {
            // A word processor sets the row under a rule at least as high
            // as the rule's weight: a rule closer than that above what
            // follows is drawn that much higher.
            int top = ruleRows[ri].top, weight = 0;
            for (const Rule &r : std::as_const(ruleRows[ri].rules))
                weight = std::max(weight, r.weight);
            int next = bi < bands.size() ? bands[bi].top : INT_MAX;
            if (ri + 1 < ruleRows.size())
                next = std::min(next, ruleRows[ri + 1].top);
            if (next > top && next - top < weight)
                top = std::max(m_y + 1, next - weight);
            // Nor does a rule reach into the page footer: one that finds no
            // room above it is drawn where the footer starts (over the
            // footer's own rule) and is left to the footer.
            if (top + weight > m_place.limit) {
                if (m_y + 1 + weight > m_place.limit) {
                    ++ri;
                    continue;
                }
                top = m_place.limit - weight;
            }
            ruleRow(top, ruleRows[ri].rules);
            ++ri;
            continue;
        }
        const Band &band = bands[bi++];
        gap(band.top, true);
        // Captions inside a box are the box's, whose top edge goes with
        // them: no page's column headings (the box's sides run through them
        // from the row above, or start under the rule right above them).
        bool boxed = false;
        for (const int u : m_frames.framing(band.top, band.bottom))
            boxed = boxed || m_openFrames.contains(u)
                    || (open() && open()->empty && open()->border > 0 && m_frames.startsAt(u, m_y));
        bool heading = m_place.headings && bi < bands.size() && isHeading(band) && !isHeading(bands[bi]) && !boxed;
        // Column headings under rows the page keeps with them (a task's
        // heading over its observations) stay in their table: LibreOffice
        // keeps no row with the table after it.
        if (heading && m_rows.keepsInto(layoutOf(bandOf(band), band.top, band.bottom, {})))
            heading = false;
        if (heading && !m_rows.isEmpty()) {
            // Heading rows open a table of their own: a word processor
            // repeats a table's first rows only.
            m_rows.openTable();
            m_openFrames.clear();
            m_y += 1;
        }
        bandRows(band, heading);
    }
    // Lines and backgrounds under the last text and rule.
    int end = m_y;
    for (const Upright &u : std::as_const(m_part.uprights))
        end = std::max(end, u.bottom);
    for (const Fill &f : std::as_const(m_part.fills))
        end = std::max(end, f.rect.top() + f.rect.height());
    // (Those that end within the last rule's weight end under it.)
    if (end > m_y + borderAbove())
        gap(std::min(end, m_place.limit));
    if (!m_drawings.isEmpty()) {
        // Drawings below every row stand beside the last one, or one of
        // their own.
        if (m_rows.isEmpty())
            write(kLeastRow, {RowCell{m_margin, m_paperWidth, {}, {}}}, 1);
        anchorDrawings(m_rows.last().cells, m_rows.last().top, m_y, m_drawings, true);
    }
    // Rows still standing lower at the foot stay so where the page keeps
    // room under them for a line of its text (the line pitch most of its
    // paragraphs have); the rest is given back, so that the part ends where
    // the page's does.
    QHash<int, int> pitches;
    for (const Box &b : std::as_const(boxes))
        for (const Paragraph &p : b.content.paragraphs)
            if (p.kind == Paragraph::Text && p.linePitch > 1)
                ++pitches[p.linePitch];
    int line = 0;
    for (auto it = pitches.begin(); it != pitches.end(); ++it)
        if (line == 0 || it.value() > pitches[line])
            line = it.key();
    *bottom = m_rows.settle(m_y, m_place.limit, line);
    return m_rows.written(m_margin);
}

} // namespace

QString flowOf(Part &part, Tables &t, const Place &place, int *bottom)
{
    Flow flow(part, t, place);
    return flow.rows(bottom);
}

} // namespace qv::report::rtf
