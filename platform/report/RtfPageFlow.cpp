// A page's texts in the RTF document's flow. Word processors lay out
// thousands of positioned frames in time that grows with their square (a
// report of 600 pages took most of an hour), but tables in time that grows
// with their rows: so texts that share a stretch of the page (a band) form
// one table row, texts side by side its cells, texts one under another in
// a cell its paragraphs, each spaced to the place the PDF gives it. Rows
// take at least their band's height and grow when the word processor needs
// more lines; an empty paragraph of fixed height spans the gap to the next.
// Level rules between rows are the bottom borders of those paragraphs, and
// rules along a row's edge its cells' borders: drawing shapes cost the word
// processor as much as frames.
#include "report/Fonts.h"
#include "report/PagePainter.h"
#include "report/RtfExport_p.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv::report::rtf {
namespace {

struct Box
{
    const PageItem *item;
    Content content;
    QRect r;       // twips on the paper
    int top;       // where its first line starts, after its vertical alignment
    int bottom;    // of the box or of its content, whichever is lower
    // Across, where its text stands: a text's lines as wide as the widest
    // (a label designed wider than its words leaves its neighbours their
    // place), a rich text or a drawn box its whole width.
    int inkLeft, inkRight;
};

struct Cell
{
    int left, right;
    QList<Box *> boxes; // top to bottom
};

// Boxes whose stretches of the page overlap, top to bottom.
struct Band
{
    int top, bottom;
    QList<Box *> boxes;
};

bool drawnBox(const ItemStyle &st)
{
    return st.backStyle == 1 || st.borderStyle[0] || st.borderStyle[1] || st.borderStyle[2] || st.borderStyle[3];
}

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
    for (Cell &c : cells)
        std::stable_sort(c.boxes.begin(), c.boxes.end(), [](const Box *a, const Box *b) { return a->top < b->top; });
    return cells;
}

// A word processor measures with metrics of its own: a cell of texts that
// run to the right takes the room up to the next cell (up to the paper's
// edge for the last), a cell of centred texts (first) as much on both sides
// as half the gap on either, a cell of texts that run to the left the room
// after the cell before, so that a line a little wider than the PDF's never
// breaks.
void giveRoom(QList<Cell> &cells, int paperWidth, int marginLeft)
{
    const auto all = [](const Cell &c, int alignment) {
        return std::all_of(c.boxes.begin(), c.boxes.end(), [&](const Box *b) {
            return b->item->kind == PageItem::Text && b->item->style.alignment == alignment && !drawnBox(b->item->style);
        });
    };
    const auto rightOfBefore = [&](qsizetype i) { return i > 0 ? cells[i - 1].right : marginLeft; };
    const auto leftOfNext = [&](qsizetype i) {
        return i + 1 < cells.size() ? cells[i + 1].left : std::max(cells[i].right, paperWidth);
    };
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (!all(cells[i], 2))
            continue;
        // Half of each gap: the neighbour may need the other half.
        const int room = std::max(0, std::min(cells[i].left - rightOfBefore(i), leftOfNext(i) - cells[i].right) / 2);
        cells[i].left -= room;
        cells[i].right += room;
    }
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (all(cells[i], 0))
            cells[i].right = leftOfNext(i);
    for (qsizetype i = 0; i < cells.size(); ++i)
        if (all(cells[i], 1))
            cells[i].left = rightOfBefore(i);
    // Nothing left of the margin or past the paper's edge, and each cell
    // right of the one before.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        Cell &c = cells[i];
        c.right = std::clamp(c.right, marginLeft + 1, paperWidth);
        c.left = std::clamp(c.left, i > 0 ? cells[i - 1].right : marginLeft, std::max(marginLeft, c.right - 1));
        c.right = std::max(c.right, c.left + 1);
    }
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
        // A text keeps the side it runs from and takes the room on the
        // other (a centred one as much on both); rich text, which the word
        // processor breaks into lines, keeps its width.
        int left = li, right = ri;
        if (b.item->kind == PageItem::Text) {
            if (p.alignment == 0)
                right = 0;
            else if (p.alignment == 1)
                left = 0;
            else
                left = li - std::min(li, ri), right = ri - std::min(li, ri);
        }
        // Only what differs from a plain paragraph (no spacing or indents, left).
        out += QStringLiteral("\\pard\\intbl");
        if (const int sb = i == 0 ? before : 0)
            out += QStringLiteral("\\sb%1").arg(sb);
        if (left > 0)
            out += QStringLiteral("\\li%1").arg(left);
        if (right > 0)
            out += QStringLiteral("\\ri%1").arg(right);
        if (p.alignment != 0)
            out += QLatin1String(alignmentWord(p.alignment));
        if (b.content.linePitch > 0)
            out += QStringLiteral("\\sl-%1").arg(b.content.linePitch);
        if (!cellOfItsOwn) {
            out += borders(st, t, "");
            if (st.backStyle == 1)
                out += QStringLiteral("\\cbpat%1").arg(t.color(st.backColor));
        }
        out += p.runs.isEmpty() ? QStringLiteral(" ") : p.runs;  // a blank ends the last control word
        out += i + 1 < paragraphs.size() ? QStringLiteral("\\par\n") : QString();
    }
    return out;
}

QString row(const Band &band, QList<Cell> cells, const QList<std::pair<Rule, bool>> &edges, int marginLeft,
            int paperWidth, Tables &t)
{
    // Every row runs from the margin to the paper's edge (a word processor
    // gives the rows of one table one left edge and stretches them to one
    // width): a gap between cells is a cell of its own, cut where a rule
    // along the row starts or ends.
    QList<int> cuts;
    for (const auto &[rule, bottom] : edges)
        cuts << rule.left << rule.right;
    QList<Cell> all;
    int right = marginLeft;
    const auto gapTo = [&](int to) {
        for (int cut : cuts)
            if (cut > right && cut < to) {
                all << Cell{right, cut, {}};
                right = cut;
            }
        if (to > right)
            all << Cell{right, to, {}};
    };
    std::sort(cuts.begin(), cuts.end());
    for (const Cell &c : cells) {
        gapTo(c.left);
        all << c;
        right = c.right;
    }
    gapTo(paperWidth);
    QString out = QStringLiteral("\\trowd\\trgaph0\\trleft0\\trrh%1\\trpaddl0\\trpaddr0\\trpaddfl3\\trpaddfr3\n")
                      .arg(std::max(1, band.bottom - band.top));
    for (const Cell &c : all) {
        // A drawn box alone in its cell draws the cell: its background and
        // borders, its text placed up and down as in the PDF.
        if (c.boxes.size() == 1 && drawnBox(c.boxes.first()->item->style)) {
            const ItemStyle &st = c.boxes.first()->item->style;
            out += borders(st, t, "cl");
            if (st.backStyle == 1)
                out += QStringLiteral("\\clcbpat%1").arg(t.color(st.backColor));
        }
        for (const auto &[rule, bottom] : edges)
            if (c.left >= rule.left - 30 && c.right <= rule.right + 30)
                out += QStringLiteral("\\clbrdr%1\\brdrs\\brdrw%2\\brdrcf%3")
                           .arg(bottom ? QLatin1Char('b') : QLatin1Char('t'))
                           .arg(rule.weight)
                           .arg(t.color(rule.color));
        out += QStringLiteral("\\cellx%1").arg(std::max(c.right, c.left + 1) - marginLeft);
    }
    out += QLatin1Char('\n');
    for (const Cell &c : all) {
        int y = band.top;
        QString content;
        for (const Box *b : c.boxes) {
            if (!content.isEmpty())
                content += QStringLiteral("\\par\n");
            content += boxParagraphs(*b, c, std::max(0, b->top - y), c.boxes.size() == 1 && drawnBox(b->item->style), t);
            y = std::max(y, b->top + int(std::ceil(b->content.height)));
        }
        out += (content.isEmpty() ? QStringLiteral("\\pard\\intbl ") : content) + QStringLiteral("\\cell\n");
    }
    return out + QStringLiteral("\\row\n");
}

// An empty paragraph `height` twips high.
QString gap(int height)
{
    return QStringLiteral("\\pard\\plain\\sl-%1{\\fs2 }\\par\n").arg(std::max(1, height));
}

// The flow from `y` down to `until`: empty paragraphs of fixed height, each
// rule that lies within drawn as the bottom border of the one above it
// (below the last row, `fill` false: the rules alone).
QString gapWithRules(int &y, int until, QList<Rule> &rules, Tables &t, int paperWidth, int margin, bool fill = true)
{
    QString out;
    std::stable_sort(rules.begin(), rules.end(), [](const Rule &a, const Rule &b) { return a.top < b.top; });
    for (qsizetype i = 0; i < rules.size();) {
        const Rule r = rules[i];
        if (r.top < y || r.top + r.weight > until) {
            ++i;
            continue;
        }
        out += QStringLiteral("\\pard\\plain\\sl-%1\\li%2\\ri%3\\brdrb\\brdrs\\brdrw%4\\brdrcf%5{\\fs2 }\\par\n")
                   .arg(std::max(1, r.top - y))
                   .arg(r.left - margin)
                   .arg(paperWidth - margin - r.right)
                   .arg(r.weight)
                   .arg(t.color(r.color));
        y = std::max(y + 1, r.top) + r.weight;
        rules.removeAt(i);
    }
    if (fill && until > y) {
        out += gap(until - y);
        y = until;
    }
    return out;
}

} // namespace

QString pageTexts(const QList<const PageItem *> &texts, QList<Rule> &rules, Tables &t, int paperWidth, int margin,
                  int top)
{
    QList<Box> boxes;
    boxes.reserve(texts.size());
    for (const PageItem *it : texts) {
        Box b{it, contentOf(*it, t), it->rect, it->rect.top(), 0, it->rect.left(), it->rect.left() + it->rect.width()};
        if (it->kind == PageItem::Text && !drawnBox(it->style)) {
            double widest = 0;
            for (const QString &line : shownLines(*it).split(QLatin1Char('\n')))
                widest = std::max(widest, lineAdvance(it->style.font, line));
            const int ink = int(std::ceil(widest));
            if (it->style.alignment == 1)
                b.inkLeft = b.inkRight - ink;
            else if (it->style.alignment == 2)
                b.inkLeft = it->rect.center().x() - ink / 2;
            if (it->style.alignment != 1)
                b.inkRight = b.inkLeft + ink;
            b.inkRight = std::max(b.inkRight, b.inkLeft + 1);
        }
        const int spare = b.r.height() - int(std::ceil(b.content.height));
        if (spare > 0 && it->style.verticalAlignment == 1)
            b.top += spare / 2;
        else if (spare > 0 && it->style.verticalAlignment == 2)
            b.top += spare;
        b.bottom = std::max(b.r.top() + b.r.height(), b.top + int(std::ceil(b.content.height)));
        boxes << b;
    }
    QList<Box *> byTop;
    for (Box &b : boxes)
        byTop << &b;
    std::stable_sort(byTop.begin(), byTop.end(), [](const Box *a, const Box *b) { return a->r.top() < b->r.top(); });
    QList<Band> bands;
    for (Box *b : byTop) {
        if (!bands.isEmpty() && b->r.top() < bands.last().bottom) {
            bands.last().bottom = std::max(bands.last().bottom, b->bottom);
            bands.last().boxes << b;
        } else {
            bands << Band{b->r.top(), b->bottom, {b}};
        }
    }
    QString out;
    int y = top;
    for (const Band &band : bands) {
        out += gapWithRules(y, band.top, rules, t, paperWidth, margin);
        // Rules along the row's top or bottom edge (within a rule's weight
        // and a little) are its cells' borders.
        QList<std::pair<Rule, bool>> edges;
        for (qsizetype i = 0; i < rules.size();) {
            const Rule &r = rules[i];
            const int slack = r.weight + 30;
            const bool bottom = std::abs(r.top - band.bottom) <= slack;
            const bool topEdge = !bottom && std::abs(r.top + r.weight - band.top) <= slack;
            if (bottom || topEdge) {
                edges << std::pair{r, bottom};
                rules.removeAt(i);
            } else {
                ++i;
            }
        }
        QList<Cell> cells = cellsOf(band.boxes);
        giveRoom(cells, paperWidth, margin);
        out += row(band, cells, edges, margin, paperWidth, t);
        y = std::max(y, band.top) + (band.bottom - band.top);
    }
    // Rules below the last row.
    out += gapWithRules(y, std::numeric_limits<int>::max() / 2, rules, t, paperWidth, margin, false);
    return out;
}

} // namespace qv::report::rtf
