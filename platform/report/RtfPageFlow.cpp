// A page's texts in the RTF document's flow. Word processors lay out
// thousands of positioned frames in time that grows with their square (a
// report of 600 pages took most of an hour), but tables in time that grows
// with their rows: so a page is one table whose rows follow the page down.
// Texts that share a stretch of the page (a band) form one row, texts side
// by side its cells, texts one under another in a cell its paragraphs, each
// spaced to the place the PDF gives it; a level rule is a row of its own
// ending where the rule starts, drawn as the bottom border of the cells
// under it; the space between is an empty row. The file is a document to
// edit: every row is at least its height and grows with what is typed into
// it, and a field's paragraph is one paragraph that wraps in its text area.
// As written, every line of text has a fixed pitch and every paragraph as
// many lines as the page gives it, so no row grows and the word processor
// ends each page where the PDF does. A word processor's table draws a row's
// bottom border below the row, inside the next one, and only the last
// row's border adds to the table's height: so no paragraph stands between
// rows, and bordered paragraphs (which a word processor joins into one box
// when they follow each other) are not used.
#include "report/Fonts.h"
#include "report/PagePainter.h"
#include "report/RtfExport_p.h"

#include <algorithm>
#include <cmath>

namespace qv::report::rtf {
namespace {

// A rule may be drawn this much lower than the PDF draws it, below a line
// of text whose box reaches past it, and reach this far into the top of the
// line box under it (above the letters).
constexpr int kRuleLate = 40;
constexpr int kRuleIntoLine = 40;

// The word processor measures a line up to a quarter per cent wider than
// the engine: a paragraph that wraps is that much wider than the text's
// area, so that no line of the engine's breaks again (other texts take the
// room their cell gives them).
int measureSlack(int width) { return 15 + width / 400; }
// How far a centred paragraph's middle may move off its text's middle for
// the width of its area (twips, a millimetre).
constexpr int kCentreShift = 57;

bool drawnBox(const ItemStyle &st)
{
    return st.backStyle == 1 || st.borderStyle[0] || st.borderStyle[1] || st.borderStyle[2] || st.borderStyle[3];
}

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
    // place), a rich text its text area, a drawn box its whole width.
    int inkLeft, inkRight;
    // A text that wraps: its paragraphs wrap in its text area (and the
    // word processor's slack), as the engine wrapped them.
    bool wraps;
    int areaLeft, areaRight;
};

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

QString borders(const ItemStyle &st, Tables &t, const char *prefix)
{
    static const char *const sides[] = {"l", "t", "r", "b"};
    QString out;
    for (int i = 0; i < 4; ++i)
        if (st.borderStyle[i])
            out += QStringLiteral("\\%1brdr%2\\brdrs\\brdrw15\\brdrcf%3")
                       .arg(QLatin1String(prefix), QLatin1String(sides[i]))
                       .arg(t.color(st.borderColor));
    return out;
}

const char *alignmentWord(int alignment)
{
    switch (alignment) {
    case 1: return "\\qr";
    case 2: return "\\qc";
    case 3: return "\\qj";
    default: return "\\ql";
    }
}

Box boxOf(const PageItem *it, Tables &t)
{
    Box b{it, contentOf(*it, t), drawnBox(it->style), it->rect.top(), it->rect.top(), 0, 0, 0, false, 0, 0};
    const QRectF area = textArea(*it);
    b.inkLeft = int(std::floor(area.left()));
    b.inkRight = int(std::ceil(area.right()));
    b.wraps = it->kind == PageItem::RichText || it->style.wordWrap;
    b.areaLeft = b.inkLeft;
    b.areaRight = std::max(b.inkRight, b.inkLeft + 1);
    if (b.drawn) {
        b.inkLeft = it->rect.left();
        b.inkRight = it->rect.left() + it->rect.width();
    } else if (it->kind == PageItem::Text) {
        const int ink = b.content.widest;
        if (it->style.alignment == 1)
            b.inkLeft = b.inkRight - ink;
        else if (it->style.alignment == 2)
            b.inkLeft = int(std::lround(area.center().x() - ink / 2.0));
        if (it->style.alignment != 1)
            b.inkRight = b.inkLeft + ink;
    }
    b.inkRight = std::max(b.inkRight, b.inkLeft + 1);
    // A word wider than its box shows whole beyond it: its line stays one.
    if (!b.drawn) {
        b.areaLeft = std::min(b.areaLeft, b.inkLeft);
        b.areaRight = std::max(b.areaRight, b.inkRight);
    }
    const int spare = it->rect.height() - b.content.height;
    if (spare > 0 && it->style.verticalAlignment == 1)
        b.top += spare / 2;
    else if (spare > 0 && it->style.verticalAlignment == 2)
        b.top += spare;
    b.vTop = b.drawn ? it->rect.top() : b.top;
    b.bottom = b.top + b.content.height;
    if (b.drawn)
        b.bottom = std::max(b.bottom, it->rect.top() + it->rect.height());
    b.bottom = std::max(b.bottom, b.vTop + 1);
    return b;
}

// Texts side by side: a box that overlaps the cell before it by a quarter
// of the narrower or more stands under it in that cell; a smaller overlap
// (neighbours designed touching) cuts the cell before at the box's left.
QList<Cell> cellsOf(const QList<Box *> &boxes)
{
    QList<Box *> byLeft = boxes;
    std::stable_sort(byLeft.begin(), byLeft.end(), [](const Box *a, const Box *b) { return a->inkLeft < b->inkLeft; });
    QList<Cell> cells;
    for (Box *b : byLeft) {
        const int left = b->inkLeft, right = b->inkRight;
        if (!cells.isEmpty() && left < cells.last().right) {
            Cell &c = cells.last();
            const int overlap = c.right - left;
            if (overlap * 4 > std::min(right - left, c.right - c.left)) {
                c.right = std::max(c.right, right);
                c.boxes << b;
                continue;
            }
            c.right = left;
        }
        cells << Cell{left, right, {b}};
    }
    for (Cell &c : cells) {
        std::stable_sort(c.boxes.begin(), c.boxes.end(), [](const Box *a, const Box *b) { return a->top < b->top; });
        if (c.boxes.size() == 1 && c.boxes.first()->drawn)
            c.drawn = c.boxes.first()->item;
        c.fixed = c.drawn != nullptr;
        for (const Box *b : c.boxes) {
            if (b->drawn)
                continue;
            QList<int> alignments;
            for (const Paragraph &p : b->content.paragraphs)
                alignments << p.alignment;
            if (alignments.isEmpty())
                alignments << b->item->style.alignment;
            for (int a : alignments) {
                c.wantsRight = c.wantsRight || a != 1;
                c.wantsLeft = c.wantsLeft || a == 1 || a == 2;
            }
        }
    }
    return cells;
}

// The room between cells goes to the texts that run into it: a text set
// from the left (or centred) takes room on its right, one set from the
// right (or centred) on its left, and two that both want a gap share it,
// so that a line a little wider in the word processor than in the PDF
// still fits. A drawn box keeps its edges. The cells end up side by side
// from the margin to the paper's edge; a gap between drawn boxes is an
// empty cell.
QList<Cell> spread(QList<Cell> cells, int marginLeft, int paperWidth)
{
    for (Cell &c : cells) {
        c.right = std::clamp(c.right, marginLeft + 1, paperWidth);
        c.left = std::clamp(c.left, marginLeft, c.right - 1);
    }
    // Cells that still overlap: the one whose edges may move gives way.
    for (qsizetype i = 1; i < cells.size(); ++i)
        if (cells[i].left < cells[i - 1].right) {
            if (cells[i].fixed && !cells[i - 1].fixed)
                cells[i - 1].right = std::max(cells[i - 1].left + 1, cells[i].left);
            cells[i].left = std::min(cells[i - 1].right, cells[i].right - 1);
        }
    QList<Cell> out;
    const auto emptyCell = [&](int left, int right) {
        if (right > left)
            out << Cell{left, right, {}};
    };
    for (qsizetype i = 0; i < cells.size(); ++i) {
        Cell c = cells[i];
        if (i == 0) {
            if (c.fixed)
                emptyCell(marginLeft, c.left);
            else
                c.left = marginLeft;
        } else {
            Cell &before = out.last();
            const int gap = c.left - before.right;
            if (before.fixed && c.fixed) {
                emptyCell(before.right, c.left);
            } else if (before.fixed) {
                c.left = before.right;
            } else if (c.fixed) {
                before.right = c.left;
            } else {
                int cut = before.right + gap / 2;
                if (before.wantsRight && !c.wantsLeft)
                    cut = c.left;
                else if (!before.wantsRight && c.wantsLeft)
                    cut = before.right;
                before.right = cut;
                c.left = cut;
            }
        }
        out << c;
        if (i + 1 == cells.size()) {
            if (out.last().fixed)
                emptyCell(out.last().right, paperWidth);
            else
                out.last().right = std::max(out.last().right, paperWidth);
        }
    }
    return out;
}

// One box's paragraphs inside a cell, the first spaced `before` below what
// stands above it.
QString boxParagraphs(const Box &b, const Cell &cell, int before, bool cellOfItsOwn, Tables &t)
{
    const ItemStyle &st = b.item->style;
    const int li = std::max(0, b.inkLeft - cell.left);
    const int ri = std::max(0, cell.right - b.inkRight);
    QString out;
    const QList<Paragraph> paragraphs =
        b.content.paragraphs.isEmpty() ? QList<Paragraph>{Paragraph{}} : b.content.paragraphs;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const Paragraph &p = paragraphs[i];
        // A text that wraps keeps its text area, widened by the slack on
        // the side it runs to (both, centred), so that a word processor
        // breaks its lines where the engine did or later, and words typed
        // into it wrap there. Another text keeps the side it runs from and
        // takes the room on the other (a centred one as much on both),
        // justified lines their width with the slack. A drawn box's text
        // stays inside it, its inset from each side.
        int left = li, right = ri;
        if (cellOfItsOwn) {
            left = std::max(li, b.item->textInset);
            right = std::max(ri, b.item->textInset);
        } else if (b.wraps && p.alignment == 2) {
            // Its area and the slack, as far as the cell allows; where the
            // cell cuts one side, its middle moves at most a millimetre off
            // the area's before the other side gives way too.
            const int slack = measureSlack(b.areaRight - b.areaLeft);
            const int middle = (b.areaLeft + b.areaRight) / 2;
            int from = std::max(cell.left, b.areaLeft - slack / 2);
            int to = std::min(cell.right, b.areaRight + slack - slack / 2);
            if ((from + to) / 2 - middle > kCentreShift)
                to = 2 * (middle + kCentreShift) - from;
            else if (middle - (from + to) / 2 > kCentreShift)
                from = 2 * (middle - kCentreShift) - to;
            left = std::max(0, from - cell.left);
            right = std::max(0, cell.right - to);
        } else if (b.wraps) {
            const int slack = measureSlack(b.areaRight - b.areaLeft);
            left = std::max(0, b.areaLeft - (p.alignment == 1 ? slack : 0) - cell.left);
            right = std::max(0, cell.right - b.areaRight - (p.alignment == 1 ? 0 : slack));
        } else {
            if (p.alignment == 0)
                right = 0;
            else if (p.alignment == 1)
                left = 0;
            else if (p.alignment == 2)
                left = li - std::min(li, ri), right = ri - std::min(li, ri);
            else
                right = std::max(0, ri - measureSlack(b.inkRight - b.inkLeft));
        }
        const int sb = (i == 0 ? before : 0) + p.spaceBefore;
        out += QStringLiteral("\\pard\\intbl");
        if (sb > 0)
            out += QStringLiteral("\\sb%1").arg(sb);
        if (left > 0)
            out += QStringLiteral("\\li%1").arg(left);
        if (right > 0)
            out += QStringLiteral("\\ri%1").arg(right);
        if (p.alignment != 0)
            out += QLatin1String(alignmentWord(p.alignment));
        if (p.linePitch > 0)
            out += QStringLiteral("\\sl-%1").arg(p.linePitch);
        // Tabs stop every half inch from where the text starts, as the
        // engine sets them; a word processor counts its own from the cell.
        if (p.runs.contains(QLatin1String("\\tab ")))
            for (int x = left + int(kTabStop); x < cell.right - cell.left; x += int(kTabStop))
                out += QStringLiteral("\\tx%1").arg(x);
        if (!cellOfItsOwn) {
            out += borders(st, t, "");
            if (st.backStyle == 1)
                out += QStringLiteral("\\cbpat%1").arg(t.color(st.backColor));
        }
        out += p.runs.isEmpty() ? QStringLiteral(" ") : p.runs; // a blank ends the last control word
        out += i + 1 < paragraphs.size() ? QStringLiteral("\\par\n") : QString();
    }
    return out;
}

// One row of the page's table, at least `height` twips high: it grows with
// what is typed into it, and as written its cells fit in it. Every
// row runs from the margin to the paper's edge (a word processor gives the
// rows of one table one left edge): `cells` (left to right, side by side)
// with the format words of each and its paragraphs.
struct RowCell
{
    int left, right;
    QString format;
    QString content;
};

QString tableRow(int height, const QList<RowCell> &cells, int marginLeft)
{
    QString out = QStringLiteral("\\trowd\\trgaph0\\trleft0\\trrh%1\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0"
                                 "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3\n")
                      .arg(std::max(1, height));
    for (const RowCell &c : cells)
        out += c.format + QStringLiteral("\\cellx%1").arg(std::max(c.right, c.left + 1) - marginLeft);
    out += QLatin1Char('\n');
    for (const RowCell &c : cells)
        out += (c.content.isEmpty() ? QStringLiteral("\\pard\\intbl\\sl-1{\\fs2 }") : c.content)
               + QStringLiteral("\\cell\n");
    return out + QStringLiteral("\\row\n");
}

QString emptyRow(int height, int marginLeft, int paperWidth)
{
    return tableRow(height, {RowCell{marginLeft, paperWidth, {}, {}}}, marginLeft);
}

// A row that ends where its rules start: they are its cells' bottom borders.
QString ruleRow(int height, QList<Rule> rules, Tables &t, int marginLeft, int paperWidth)
{
    std::sort(rules.begin(), rules.end(), [](const Rule &a, const Rule &b) { return a.left < b.left; });
    // Rules that overlap along the row are one border, the heaviest.
    QList<Rule> joined;
    for (Rule r : rules) {
        r.left = std::clamp(r.left, marginLeft, paperWidth - 1);
        r.right = std::clamp(r.right, r.left + 1, paperWidth);
        if (!joined.isEmpty() && r.left < joined.last().right) {
            Rule &j = joined.last();
            j.right = std::max(j.right, r.right);
            if (r.weight > j.weight) {
                j.weight = r.weight;
                j.color = r.color;
            }
            continue;
        }
        joined << r;
    }
    QList<RowCell> cells;
    int x = marginLeft;
    for (const Rule &r : joined) {
        if (r.left > x)
            cells << RowCell{x, r.left, {}, {}};
        cells << RowCell{r.left, r.right,
                         QStringLiteral("\\clbrdrb\\brdrs\\brdrw%1\\brdrcf%2").arg(r.weight).arg(t.color(r.color)), {}};
        x = r.right;
    }
    if (x < paperWidth)
        cells << RowCell{x, paperWidth, {}, {}};
    return tableRow(height, cells, marginLeft);
}

// The cell's format words: a drawn box alone in its cell draws the cell
// (its background and borders); a cell over rows is merged down.
QString cellFormat(const Cell &c, Tables &t)
{
    QString format;
    if (c.continues)
        format += QStringLiteral("\\clvmrg");
    else if (c.lastRow > 0)
        format += QStringLiteral("\\clvmgf");
    if (c.drawn) {
        const ItemStyle &st = c.drawn->style;
        format += borders(st, t, "cl");
        if (st.backStyle == 1)
            format += QStringLiteral("\\clcbpat%1").arg(t.color(st.backColor));
    }
    return format;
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

// A band's rows: one row, or, where texts side by side stand under a text
// that spans them (a heading over its columns), rows cut where those start,
// a text that reaches over a cut in a cell merged down over the rows it
// covers. Each text where the PDF puts it; `height` comes back as the rows',
// at least the band's and enough for what their cells stack.
QString bandRows(const Band &band, int &height, Tables &t, int marginLeft, int paperWidth)
{
    QList<int> tops{band.top};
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
    QList<Cell> continuing;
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
        cells[r] = spread(here, marginLeft, paperWidth);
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

    QString out;
    height = 0;
    for (int r = 0; r < rows; ++r) {
        QList<RowCell> row;
        for (const Cell &c : std::as_const(cells[r])) {
            RowCell rc{c.left, c.right, cellFormat(c, t), {}};
            int y = tops[r];
            for (const Box *b : c.boxes) {
                if (!rc.content.isEmpty())
                    rc.content += QStringLiteral("\\par\n");
                rc.content += boxParagraphs(*b, c, std::max(0, b->top - y), c.boxes.size() == 1 && b->drawn, t);
                y = std::max(y, b->top) + b->content.height;
            }
            row << rc;
        }
        out += tableRow(heights[r], row, marginLeft);
        height += heights[r];
    }
    return out;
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

} // namespace

QString pageTexts(const QList<const PageItem *> &texts, QList<Rule> &rules, Tables &t, int paperWidth, int margin,
                  int top)
{
    QList<Box> boxes;
    boxes.reserve(texts.size());
    for (const PageItem *it : texts)
        boxes << boxOf(it, t);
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

    // The rules that stand apart, by where they start; the rest stay the
    // caller's to draw.
    QList<Rule> apart;
    for (qsizetype i = 0; i < rules.size();) {
        if (standsApart(rules[i], bands)) {
            apart << rules[i];
            rules.removeAt(i);
        } else {
            ++i;
        }
    }
    std::stable_sort(apart.begin(), apart.end(), [](const Rule &a, const Rule &b) { return a.top < b.top; });
    QList<RuleRow> ruleRows;
    for (const Rule &r : apart) {
        // Rules a few twips apart (drawn at one height) share a row.
        if (!ruleRows.isEmpty() && r.top - ruleRows.last().top <= 10)
            ruleRows.last().rules << r;
        else
            ruleRows << RuleRow{r.top, {r}};
    }

    // Down the page: each band and each row of rules where it starts, an
    // empty row before a band that starts lower; one drawn late (a row's
    // height is at least a twip) moves what follows down until a gap takes
    // it up.
    QString out;
    int y = top;
    qsizetype ri = 0;
    for (qsizetype bi = 0; bi < bands.size() || ri < ruleRows.size();) {
        if (ri < ruleRows.size() && (bi == bands.size() || ruleRows[ri].top <= bands[bi].top)) {
            const int height = std::max(1, ruleRows[ri].top - y);
            out += ruleRow(height, ruleRows[ri].rules, t, margin, paperWidth);
            y += height;
            ++ri;
            continue;
        }
        const Band &band = bands[bi++];
        if (band.top > y) {
            out += emptyRow(band.top - y, margin, paperWidth);
            y = band.top;
        }
        int height = 0;
        out += bandRows(band, height, t, margin, paperWidth);
        y += height;
    }
    return out;
}

} // namespace qv::report::rtf
