// The RTF flow's cells: each text or picture as the paragraphs of a cell,
// texts side by side as cells, the cells of a row spread across it between
// the borders that divide it, and a row as RTF.
#include "report/Fonts.h"
#include "report/PagePainter.h"
#include "report/RtfRows_p.h"

#include <algorithm>
#include <cmath>

namespace qv::report::rtf {
namespace {

// The word processor measures a line up to a quarter per cent wider than
// the engine: a paragraph that wraps is that much wider than the text's
// area, so that no line of the engine's breaks again (other texts take the
// room their cell gives them).
int measureSlack(int width) { return 15 + width / 400; }
// How far a centred paragraph's middle may move off its text's middle for
// the width of its area (twips, a millimetre).
constexpr int kCentreShift = 57;
// How far a text may reach over a border that divides its row and still
// stand beside it (twips).
constexpr int kReachOver = 30;

// A text on a background of its own: the cell (or paragraph) draws it. Its
// borders are the part's rules and upright lines: a word processor sets a
// row taller by a border its cells draw above or below their text.
bool drawnBox(const ItemStyle &st) { return st.backStyle == 1; }

const char *alignmentWord(int alignment)
{
    switch (alignment) {
    case 1: return "\\qr";
    case 2: return "\\qc";
    case 3: return "\\qj";
    default: return "\\ql";
    }
}

} // namespace

Box boxOf(const PageItem *it, Tables &t)
{
    if (it->kind == PageItem::Picture || it->kind == PageItem::Line) {
        // Where it is drawn, from its top (a mark's border under a line of
        // a twip); a picture's borders are the part's.
        Box b{it, contentOf(*it, t), false, it->rect.top(), it->rect.top(), 0, 0, 0, false, 0, 0};
        if (it->kind == PageItem::Line)
            b.top = b.vTop = it->line.y1() - std::max(1, it->style.lineWeight) * 15 / 2 - 1;
        b.inkLeft = b.areaLeft = b.content.left;
        b.inkRight = b.areaRight = b.content.left + b.content.widest;
        b.bottom = b.top + b.content.height;
        return b;
    }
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

// A box that overlaps the cell before it by a quarter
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

namespace {

// The room between cells goes to the texts that run into it: a text set
// from the left (or centred) takes room on its right, one set from the
// right (or centred) on its left, and two that both want a gap share it,
// so that a line a little wider in the word processor than in the PDF
// still fits. A drawn box keeps its edges. The cells end up side by side
// from `from` to `to`; a gap between drawn boxes is an empty cell.
QList<Cell> spread(QList<Cell> cells, int from, int to)
{
    for (Cell &c : cells) {
        c.right = std::clamp(c.right, from + 1, to);
        c.left = std::clamp(c.left, from, c.right - 1);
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
                emptyCell(from, c.left);
            else
                c.left = from;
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
                emptyCell(out.last().right, to);
            else
                out.last().right = std::max(out.last().right, to);
        }
    }
    return out;
}

} // namespace

QList<Cell> layoutRow(const QList<Cell> &cells, int from, int to, const QList<int> &dividers, QList<int> *crossed)
{
    // The dividers no cell reaches across, inside the row.
    QList<int> cuts;
    for (const int x : dividers) {
        if (x < from + kNarrowest || x > to - kNarrowest || (!cuts.isEmpty() && x < cuts.last() + kNarrowest))
            continue;
        const bool across = std::any_of(cells.begin(), cells.end(), [&](const Cell &c) {
            const int reach = c.fixed ? 0 : kReachOver;
            return c.left < x - reach && c.right > x + reach;
        });
        if (across) {
            if (crossed)
                *crossed << x;
            continue;
        }
        cuts << x;
    }
    QList<Cell> out;
    int left = from;
    qsizetype next = 0;
    for (qsizetype k = 0; k <= cuts.size(); ++k) {
        const int right = k < cuts.size() ? cuts[k] : to;
        QList<Cell> inside;
        // Cells by their middles, each held inside its compartment.
        while (next < cells.size() && (k == cuts.size() || (cells[next].left + cells[next].right) / 2 < right)) {
            Cell c = cells[next++];
            c.left = std::max(c.left, left);
            c.right = std::min(c.right, right);
            if (c.right <= c.left)
                c.right = c.left + 1;
            inside << c;
        }
        if (inside.isEmpty())
            out << Cell{left, right, {}};
        else
            out << spread(inside, left, right);
        left = right;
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
        if (p.kind != Paragraph::Text) {
            // A picture stands in a line at least its height, of a font
            // small enough not to make the line taller; a mark's border
            // runs its width.
            if (sb > 0)
                out += QStringLiteral("\\sb%1").arg(sb);
            if (li > 0)
                out += QStringLiteral("\\li%1").arg(li);
            if (p.kind == Paragraph::Mark)
                out += QStringLiteral("\\ri%1\\sl-1%2{\\fs2 }").arg(ri).arg(p.runs);
            else
                out += QStringLiteral("\\plain\\fs2\\sl%1 ").arg(p.linePitch) + p.runs;
            out += i + 1 < paragraphs.size() ? QStringLiteral("\\par\n") : QString();
            continue;
        }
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
        if (p.spaceAfter > 0)
            out += QStringLiteral("\\sa%1").arg(p.spaceAfter);
        // Tabs stop every half inch from where the text starts, as the
        // engine sets them; a word processor counts its own from the cell.
        if (p.runs.contains(QLatin1String("\\tab ")))
            for (int x = left + int(kTabStop); x < cell.right - cell.left; x += int(kTabStop))
                out += QStringLiteral("\\tx%1").arg(x);
        if (!cellOfItsOwn) {
            if (st.backStyle == 1)
                out += QStringLiteral("\\cbpat%1").arg(t.color(st.backColor));
        }
        out += p.runs.isEmpty() ? QStringLiteral(" ") : p.runs; // a blank ends the last control word
        out += i + 1 < paragraphs.size() ? QStringLiteral("\\par\n") : QString();
    }
    return out;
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
        if (st.backStyle == 1)
            format += QStringLiteral("\\clcbpat%1").arg(t.color(st.backColor));
    }
    return format;
}

QString borderWords(const char *side, int weight, qint64 color, int style, Tables &t)
{
    const char *kind = style == 2 ? "\\brdrdash" : style == 3 ? "\\brdrdot" : "\\brdrs";
    return QStringLiteral("\\clbrdr%1%2\\brdrw%3\\brdrcf%4")
        .arg(QLatin1String(side), QLatin1String(kind))
        .arg(std::clamp(weight, 1, 75))
        .arg(t.color(color));
}

QString tableRow(int height, const QList<RowCell> &cells, int marginLeft, const RowMarks &marks, const QString &empty)
{
    QString out = QStringLiteral("\\trowd\\trgaph0\\trleft0\\trrh%1%2\\trpaddl0\\trpaddr0\\trpaddt0\\trpaddb0"
                                 "\\trpaddfl3\\trpaddfr3\\trpaddft3\\trpaddfb3%3\n")
                      .arg(std::max(1, height))
                      .arg(marks.together ? QStringLiteral("\\trkeep") : QString())
                      .arg(marks.heading ? QStringLiteral("\\trhdr") : QString());
    for (const RowCell &c : cells)
        out += c.format + QStringLiteral("\\cellx%1").arg(std::max(c.right, c.left + 1) - marginLeft);
    out += QLatin1Char('\n');
    for (const RowCell &c : cells) {
        QString content = !c.content.isEmpty() ? c.content
                          : !empty.isEmpty()     ? empty
                                                 : QStringLiteral("\\pard\\intbl\\sl-1{\\fs2 }");
        // Kept with the next: each of its paragraphs is.
        if (marks.withNext)
            content.replace(QLatin1String("\\pard\\intbl"), QLatin1String("\\pard\\intbl\\keepn"));
        out += content + QStringLiteral("\\cell\n");
    }
    return out + QStringLiteral("\\row\n");
}

} // namespace qv::report::rtf
