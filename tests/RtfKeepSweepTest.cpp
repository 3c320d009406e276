// Every report of the demo's list as an auditor finishes it in a word
// processor: its .rtf (A4 portrait, on the demo audit with the list's
// filter, as the demo writes it) grown and typed into where a page keeps
// things together, each size printed by LibreOffice. What heads what comes
// from where the page flow placed our pages' items (pageHeadings: a
// caption, with a value beside it or not; a text of a band held with the
// next; a text of a band above its first text that grows), not from the
// rows the file marks; a caption with no value beside it over an empty
// cell in its column, nearer than any text under it, heads the cell. Each
// heading's row is brought to a sheet's foot a line at a time by the text
// above it on its page (short lines typed after its last paragraph, each a
// paragraph of its own), from three lines above the foot to two past it,
// as far as the file's line pitch for that paragraph tells; each empty form
// cell (framed on three sides or more, no text, 2 cm wide and a line high
// or more) takes a date, and four paragraphs of the sentence where they
// fill less than half a sheet at its width. Each print: every heading on
// the sheet where what it heads starts (over an empty cell, on a sheet that
// shows the cell under it; a heading with the text typed into between it
// and what it heads, grown taller than a sheet, breaks where it must and is
// left out; so are the headings of the block kept with a heading typed
// into that the lines typed make taller than a sheet, as a word processor
// moves that block on whole and breaks it at the sheet's foot), no sheet
// with nothing to read (but the one such a block leaves or breaks onto,
// holding only the page's headings), no two words drawn over each
// other (by more than a third of the smaller one's height), every word
// typed printed in letters 5 pt high or more and no word of the body in the
// page footer.
// The test command runs a few cases of each kind, each test a table of
// edits printed in one or two starts of LibreOffice; with
// QUOVANT_RTF_CHECK_ALL=1 every report is a case of its own, every heading
// row at every size and every cell, each print also saved again by
// LibreOffice as .rtf and as .doc and those printed, with the file as
// written (shardable: GTEST_TOTAL_SHARDS=N GTEST_SHARD_INDEX=K).
// QUOVANT_SWEEP_FINDINGS=1 lists what heads what and the empty cells of each
// report in its table, and QUOVANT_SWEEP_DRY=1 only that, printing nothing.
#include "RtfEditing.h"
#include "TestAudits.h"

#include "report/ReportTypes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <iostream>
#include <thread>

using qv::demo::Audit;
using qv::report::Page;
using qv::report::PageItem;
using qv::report::SectionKind;
using namespace rtfedit;

namespace {

constexpr double kMm = 1440 / 25.4;          // twips
constexpr int kHeads = int(10 * kMm);       // how far a caption stands above what it heads at most
constexpr int kLeastCellWidth = int(20 * kMm);
constexpr int kLine = 200;                  // a line of the reports' smallest text (10 pt), twips
constexpr int kNear = 20;                   // twips: edges that meet
constexpr int kLineWidth = int(40 * kMm);   // a line typed, "[12] línea añadida", and room to spare
const QString Date = QStringLiteral("02/03/2009");

bool isText(const PageItem &it)
{
    return (it.kind == PageItem::Text || it.kind == PageItem::RichText) && !it.text.trimmed().isEmpty();
}

bool isFurniture(const PageItem &it)
{
    return it.sectionKind == SectionKind::PageHeader || it.sectionKind == SectionKind::PageFooter;
}

// Whether text `c` of a page stands in a band the page flow placed whole,
// with no text that grows, and heads nothing else: a line of a form whose
// rows go together while the band fits on a sheet.
bool wholeOnly(const QList<PageText> &texts, qsizetype c)
{
    const PageText &t = texts[c];
    return (t.keeping & PageItem::PlacedWhole) && !(t.keeping & PageItem::HeldWithNext) && !t.caption && t.band > 0
           && std::none_of(texts.begin(), texts.end(), [&](const PageText &o) {
                  return o.band == t.band && (o.keeping & (PageItem::Grows | PageItem::FirstGrowing));
              });
}

// The items of a page's texts, as pageTexts lists them.
QList<const PageItem *> textItems(const Page &page)
{
    QList<const PageItem *> out;
    for (const PageItem &it : page.items)
        if (isText(it))
            out << &it;
    return out;
}

int bottomOf(const QRect &r) { return r.top() + r.height(); }
int rightOf(const QRect &r) { return r.left() + r.width(); }

// A stroke of a page's body: level (at y, from x to x) or upright.
struct Stroke
{
    bool level;
    int at, from, to;
};

// The strokes of a page's body that show: lines, the sides of boxes and
// the bordered sides of texts (twips on the paper).
QList<Stroke> strokesOf(const Page &page)
{
    QList<Stroke> out;
    const auto add = [&](int x1, int y1, int x2, int y2) {
        if (std::abs(y2 - y1) <= kNear)
            out << Stroke{true, (y1 + y2) / 2, std::min(x1, x2), std::max(x1, x2)};
        else if (std::abs(x2 - x1) <= kNear)
            out << Stroke{false, (x1 + x2) / 2, std::min(y1, y2), std::max(y1, y2)};
    };
    for (const PageItem &it : page.items) {
        if (isFurniture(it))
            continue;
        const qv::report::ItemStyle &st = it.style;
        const QRect &r = it.rect;
        const int right = rightOf(r), bottom = bottomOf(r);
        if (it.kind == PageItem::Line && st.lineStyle != 0 && showsOnWhite(st.lineColor)) {
            add(it.line.x1(), it.line.y1(), it.line.x2(), it.line.y2());
        } else if (it.kind == PageItem::Shape && st.shape == 0 && st.lineStyle != 0 && showsOnWhite(st.lineColor)) {
            add(r.left(), r.top(), r.left(), bottom);
            add(r.left(), r.top(), right, r.top());
            add(right, r.top(), right, bottom);
            add(r.left(), bottom, right, bottom);
        } else if ((it.kind == PageItem::Text || it.kind == PageItem::RichText) && showsOnWhite(st.borderColor)) {
            if (st.borderStyle[0])
                add(r.left(), r.top(), r.left(), bottom);
            if (st.borderStyle[1])
                add(r.left(), r.top(), right, r.top());
            if (st.borderStyle[2])
                add(right, r.top(), right, bottom);
            if (st.borderStyle[3])
                add(r.left(), bottom, right, bottom);
        }
    }
    return out;
}

// The empty cells of a page's body a reader may write in: framed on three
// sides or more, at least 2 cm wide and a line high, no text in them
// (twips on the paper). A cell lies between two level strokes with none
// between them, cut by the upright ones that run from one to the other;
// or between two upright strokes with a level one at its top or foot.
QList<QRect> emptyCells(const Page &page)
{
    const QList<Stroke> strokes = strokesOf(page);
    QList<Stroke> level, upright;
    for (const Stroke &s : strokes)
        (s.level ? level : upright) << s;
    const auto covers = [](const Stroke &s, int from, int to) { return s.from <= from + kNear && s.to >= to - kNear; };
    const auto uprightAt = [&](int x, int top, int bottom) {
        return std::any_of(upright.begin(), upright.end(),
                           [&](const Stroke &s) { return std::abs(s.at - x) <= kNear && covers(s, top, bottom); });
    };
    const auto levelAt = [&](int y, int left, int right) {
        return std::any_of(level.begin(), level.end(),
                           [&](const Stroke &s) { return std::abs(s.at - y) <= kNear && covers(s, left, right); });
    };
    QList<QRect> candidates;
    const auto addCell = [&](int left, int top, int right, int bottom) {
        if (right - left < kLeastCellWidth || bottom - top < kLine)
            return;
        const int sides = int(levelAt(top, left, right)) + int(levelAt(bottom, left, right))
                          + int(uprightAt(left, top, bottom)) + int(uprightAt(right, top, bottom));
        if (sides >= 3)
            candidates << QRect(QPoint(left, top), QPoint(right, bottom));
    };
    // Between two strokes one way (level, then upright) with none between
    // them that runs along half their common stretch, cut by the strokes the
    // other way that run from one to the other.
    for (const bool levelPairs : {true, false}) {
        const QList<Stroke> &pairs = levelPairs ? level : upright, &cutters = levelPairs ? upright : level;
        for (const Stroke &a : pairs)
            for (const Stroke &b : pairs) {
                const int from = std::max(a.from, b.from), to = std::min(a.to, b.to);
                if (b.at - a.at < (levelPairs ? kLine : kLeastCellWidth) || to - from < (levelPairs ? kLeastCellWidth : kLine))
                    continue;
                if (std::any_of(pairs.begin(), pairs.end(), [&](const Stroke &c) {
                        return c.at > a.at + kNear && c.at < b.at - kNear && std::min(c.to, to) - std::max(c.from, from) > (to - from) / 2;
                    }))
                    continue;
                QList<int> cuts{from, to};
                for (const Stroke &u : cutters)
                    if (u.at > from + kNear && u.at < to - kNear && covers(u, a.at, b.at))
                        cuts << u.at;
                std::sort(cuts.begin(), cuts.end());
                for (qsizetype i = 0; i + 1 < cuts.size(); ++i)
                    levelPairs ? addCell(cuts[i], a.at, cuts[i + 1], b.at) : addCell(a.at, cuts[i], b.at, cuts[i + 1]);
            }
    }
    const auto same = [](const QRect &a, const QRect &b) {
        return std::abs(a.left() - b.left()) <= kNear && std::abs(a.top() - b.top()) <= kNear
               && std::abs(a.right() - b.right()) <= kNear && std::abs(a.bottom() - b.bottom()) <= kNear;
    };
    QList<QRect> empty;
    for (const QRect &c : std::as_const(candidates)) {
        const QRect inside = c.adjusted(kNear, kNear, -kNear, -kNear);
        if (std::none_of(page.items.begin(), page.items.end(), [&](const PageItem &it) { return isText(it) && it.rect.intersects(inside); }))
            empty << c;
    }
    // The smallest: none that holds another.
    QList<QRect> cells;
    for (const QRect &c : std::as_const(empty))
        if (std::none_of(empty.begin(), empty.end(), [&](const QRect &o) { return !same(o, c) && c.adjusted(-kNear, -kNear, kNear, kNear).contains(o); })
            && std::none_of(cells.begin(), cells.end(), [&](const QRect &o) { return same(o, c); }))
            cells << c;
    return cells;
}

// What the sweep finds on our pages: what heads what, the rows of each
// heading (texts side by side, tops within 1 mm), each band's first text
// that can grow and the empty form cells.
struct Findings
{
    QList<Heading> headings;
    struct Row
    {
        int page;
        QList<qsizetype> texts;
        QString kind;
    };
    QList<Row> rows;
    QList<std::pair<int, qsizetype>> growing;
    struct Cell
    {
        int page;
        QRect box;
        QString caption; // the text above it within 10 mm, if any
        double points;   // the size of that text's letters (10 where none)
    };
    QList<Cell> cells;
};

Findings find(const QList<Page> &run, const OurDocument &ours)
{
    Findings out;
    // The captions over an empty cell nearer than any text under them, by
    // page: those head the cell.
    QSet<std::pair<int, qsizetype>> overCells;
    const auto first = [&](int p, const QList<qsizetype> &among) {
        const QList<PageText> &texts = ours.texts[p];
        qsizetype best = -1;
        for (const qsizetype i : among)
            if (best < 0 || texts[i].box.top() < texts[best].box.top()
                || (texts[i].box.top() == texts[best].box.top() && texts[i].box.left() < texts[best].box.left()))
                best = i;
        return best;
    };
    // The body texts of a page (its header's and footer's aside).
    const auto bodyOf = [&](int p) {
        QList<qsizetype> body;
        const QList<const PageItem *> items = textItems(run[p]);
        for (qsizetype i = 0; i < items.size(); ++i)
            if (!isFurniture(*items[i]))
                body << i;
        return body;
    };
    // A heading's texts by rows, each row with the texts beside it.
    const auto addRows = [&](int p, const QList<qsizetype> &heading, const QString &kind) {
        const QList<PageText> &texts = ours.texts[p];
        const QList<qsizetype> body = bodyOf(p);
        QList<qsizetype> left = heading;
        while (!left.isEmpty()) {
            const qsizetype top = first(p, left);
            QList<qsizetype> row;
            for (const qsizetype i : body)
                if (std::abs(texts[i].box.top() - texts[top].box.top()) <= kMm)
                    row << i;
            left.removeIf([&](qsizetype i) { return row.contains(i); });
            if (std::none_of(out.rows.begin(), out.rows.end(), [&](const Findings::Row &r) { return r.page == p && r.texts == row; }))
                out.rows << Findings::Row{p, row, kind};
        }
    };
    for (int p = 0; p < run.size() && p < ours.texts.size(); ++p) {
        const QList<PageText> &texts = ours.texts[p];
        const QList<const PageItem *> items = textItems(run[p]);
        if (items.size() != texts.size())
            continue;
        const QList<qsizetype> body = bodyOf(p);
        for (const qsizetype i : body)
            if (texts[i].keeping & PageItem::FirstGrowing)
                out.growing << std::pair{p, i};
        const QList<QRect> cells = emptyCells(run[p]);
        for (const QRect &c : cells) {
            QString caption;
            double points = 10;
            for (const qsizetype i : body)
                if (texts[i].box.left() < c.right() && c.left() < rightOf(texts[i].box) && bottomOf(texts[i].box) <= c.top() + kNear
                    && c.top() - bottomOf(texts[i].box) <= kHeads) {
                    caption = texts[i].text.simplified();
                    points = items[i]->style.font.size;
                }
            out.cells << Findings::Cell{p, c, caption, points};
        }
        // A caption with no value beside it over an empty cell in its
        // column, nearer than any text under it, heads the cell.
        for (const qsizetype c : body) {
            if (!texts[c].caption)
                continue;
            const QRect &box = texts[c].box;
            const auto across = [&](const QRect &r) { return r.left() < rightOf(box) && box.left() < rightOf(r); };
            const auto beside = [&](const QRect &r) { return r.top() < bottomOf(box) && box.top() < bottomOf(r); };
            if (std::any_of(body.begin(), body.end(), [&](qsizetype i) { return !texts[i].caption && beside(texts[i].box); }))
                continue;
            int textGap = INT_MAX;
            for (const qsizetype i : body)
                if (i != c && across(texts[i].box) && !beside(texts[i].box) && texts[i].box.top() > box.top())
                    textGap = std::min(textGap, texts[i].box.top() - bottomOf(box));
            const QRect *cell = nullptr;
            for (const QRect &e : cells)
                if (across(e) && e.top() >= bottomOf(box) - kNear && (!cell || e.top() < cell->top()))
                    cell = &e;
            if (cell && cell->top() - bottomOf(box) <= kHeads && cell->top() - bottomOf(box) < textGap) {
                out.headings << Heading{p, {c}, -1, *cell};
                overCells.insert({p, c});
                addRows(p, {c}, QStringLiteral("caption over an empty cell"));
            }
        }
    }
    // A band placed whole with no text that grows: each of its texts heads
    // the next of its band under it.
    for (int p = 0; p < run.size() && p < ours.texts.size(); ++p) {
        const QList<PageText> &texts = ours.texts[p];
        if (textItems(run[p]).size() != texts.size())
            continue;
        const QList<qsizetype> body = bodyOf(p);
        for (const qsizetype c : body) {
            if (!wholeOnly(texts, c))
                continue;
            const QRect &box = texts[c].box;
            qsizetype under = -1;
            for (const qsizetype i : body)
                if (texts[i].band == texts[c].band && texts[i].box.top() >= bottomOf(box) - kNear
                    && (under < 0 || texts[i].box.top() < texts[under].box.top()))
                    under = i;
            if (under >= 0 && texts[under].box.top() - bottomOf(box) <= kHeads) {
                out.headings << Heading{p, {c}, under, {}};
                addRows(p, {c}, QStringLiteral("band placed whole"));
            }
        }
    }
    // The headings the page flow tells, each with the kind of its row.
    for (const Heading &h : pageHeadings(ours)) {
        if (h.page >= run.size() || textItems(run[h.page]).size() != ours.texts[h.page].size() || overCells.contains({h.page, h.row.first()}))
            continue;
        const QList<PageText> &texts = ours.texts[h.page];
        const PageText &t = texts[h.row.first()];
        const bool value = t.caption && std::any_of(texts.begin(), texts.end(), [&](const PageText &o) {
                               return !o.caption && o.box.top() < bottomOf(t.box) && t.box.top() < bottomOf(o.box) && o.box != t.box;
                           });
        out.headings << h;
        addRows(h.page, h.row,
                t.caption ? (value ? QStringLiteral("caption beside a value") : QStringLiteral("caption row"))
                : t.keeping & PageItem::HeldWithNext ? QStringLiteral("held band")
                                                      : QStringLiteral("above a text that grows"));
    }
    return out;
}

// The words of a text, for the table: its first few.
QString shortly(const QString &text, int words = 6)
{
    const QStringList all = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QStringLiteral("\"%1%2\"").arg(all.mid(0, words).join(QLatin1Char(' ')),
                                         all.size() > words ? QStringLiteral("…") : QString());
}

// An edit of the sweep: what it is for, the words typed and where, and the
// file it makes.
struct SweepEdit
{
    QString kind;   // "heading", "date", "paragraphs"
    QString target; // what it brings to a sheet's foot or types into
    QString what;   // how: "+12 lines into …", "into the cell under …"
    int step = 0;   // lines typed; where the row meets the foot, `foot`
    int foot = 0;
    int grown = 0;  // twips the lines typed add
    int room = 0;   // twips of a sheet's body, under the page header's band
    QString typed;
    Edit edit;       // a text typed into (none: a cell)
    bool intoText = false;
    int page = 0;    // the cell typed into, on our page (twips)
    QRect cell;
    QString file;
};

// The words typed at `n` lines: each a paragraph of its own.
QString lines(int n)
{
    QString out;
    for (int i = 1; i <= n; ++i)
        out += QStringLiteral("\n[%1] línea añadida").arg(i);
    return out;
}

// Four paragraphs of the sentence, each after an Enter.
QString fourParagraphs()
{
    QString out;
    for (int i = 1; i <= 4; ++i)
        out += (i > 1 ? QStringLiteral("\n") : QString()) + QStringLiteral("[%1] ").arg(i) + Typed;
    return out;
}

// The exact line pitch (twips) the file sets for the paragraph ending at
// `end`: its last \slN before there; 0 where none.
int linePitchAt(const QByteArray &rtf, qsizetype end)
{
    static const QRegularExpression sl(QStringLiteral("\\\\sl(-?\\d+)(?![0-9])"));
    const QString before = QString::fromLatin1(rtf.left(end));
    const qsizetype pard = before.lastIndexOf(QLatin1String("\\pard"));
    int pitch = 0;
    for (auto m = sl.globalMatch(before, std::max<qsizetype>(0, pard)); m.hasNext();)
        pitch = std::abs(m.next().captured(1).toInt());
    return pitch;
}

// Where a sheet's body ends in the file: the paper's height less its first
// section's bottom margin (twips).
int bodyFoot(const QByteArray &rtf)
{
    static const QRegularExpression height(QStringLiteral("\\\\pghsxn(\\d+)")), margin(QStringLiteral("\\\\margbsxn(\\d+)"));
    const QString text = QString::fromLatin1(rtf.left(20000));
    return height.match(text).captured(1).toInt() - margin.match(text).captured(1).toInt();
}

// Where a sheet's body starts in the file: its first section's top margin
// (twips).
int bodyTop(const QByteArray &rtf)
{
    static const QRegularExpression margin(QStringLiteral("\\\\margtsxn(\\d+)"));
    return margin.match(QString::fromLatin1(rtf.left(20000))).captured(1).toInt();
}

// Which edits of a report a case makes: all, or those whose target reads
// `words` of a kind, at the steps `around` from where its row meets the
// sheet's foot (heading rows).
struct Pick
{
    const char *kind;
    const char *words;
    QList<int> around = {};
};

// The edits of the sweep of `m` (its findings `f`), each written into a
// file of its own in `work`.
QList<SweepEdit> editsOf(const Made &m, const Findings &f, const QList<Pick> &picks, const QDir &work, QStringList *unreached)
{
    QFile file(m.edited);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray rtf = file.readAll();
    const int foot = bodyFoot(rtf);
    const bool all = picks.isEmpty();
    const auto picked = [&](const QString &kind, const QString &target) -> const Pick * {
        for (const Pick &p : picks)
            if (kind == QLatin1String(p.kind) && target.contains(QString::fromUtf8(p.words)))
                return &p;
        return nullptr;
    };
    QList<SweepEdit> edits;
    // Body texts in the order of the file (page, top, left): which of the
    // file's paragraphs that read the same a text's is.
    QList<std::tuple<int, int, int, qsizetype>> order;
    for (int p = 0; p < m.ours.texts.size(); ++p)
        for (qsizetype i = 0; i < m.ours.texts[p].size(); ++i)
            order << std::tuple{p, m.ours.texts[p][i].box.top(), m.ours.texts[p][i].box.left(), i};
    std::sort(order.begin(), order.end());
    const auto lastParagraph = [](const PageText &t) {
        QStringList parts = t.text.split(QLatin1Char('\n'));
        while (!parts.isEmpty() && parts.last().trimmed().isEmpty())
            parts.removeLast();
        return parts.isEmpty() ? QString() : parts.last().simplified();
    };
    for (const Findings::Row &row : f.rows) {
        const QList<PageText> &texts = m.ours.texts[row.page];
        int top = INT_MAX, bottom = 0;
        for (const qsizetype i : row.texts) {
            top = std::min(top, texts[i].box.top());
            bottom = std::max(bottom, bottomOf(texts[i].box));
        }
        QStringList rowTexts;
        for (const qsizetype i : row.texts)
            rowTexts << texts[i].text.simplified();
        const QString target = shortly(rowTexts.join(QStringLiteral(" · ")), 8);
        const Pick *pick = all ? nullptr : picked(QStringLiteral("heading"), rowTexts.join(QLatin1Char(' ')));
        if (!all && !pick)
            continue;
        // The text above the row on its page: the lowest, of those wide
        // enough for a line typed to stay one line and whose last paragraph
        // the file reads where ours does.
        QList<qsizetype> above;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts[i].area.width() < kLineWidth)
                continue;
            const PageFurniture &fu = m.ours.furniture.value(row.page);
            const bool furniture = std::any_of(fu.header.begin(), fu.header.end(), [&](const PageFurniture::Text &t) { return t.text.box == texts[i].box; })
                                   || std::any_of(fu.footer.begin(), fu.footer.end(), [&](const PageFurniture::Text &t) { return t.text.box == texts[i].box; });
            if (!furniture && !row.texts.contains(i) && bottomOf(texts[i].box) <= top + kNear)
                above << i;
        }
        std::sort(above.begin(), above.end(), [&](qsizetype a, qsizetype b) { return bottomOf(texts[a].box) > bottomOf(texts[b].box); });
        qsizetype t = -1;
        int occurrence = -1;
        QString paragraph;
        // Beside the lowest text above (a narrow number beside a title,
        // say), or the lowest.
        int lowest = 0;
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (!row.texts.contains(i) && bottomOf(texts[i].box) <= top + kNear && std::abs(texts[i].box.top() - top) > 0)
                lowest = std::max(lowest, bottomOf(texts[i].box));
        for (const qsizetype i : std::as_const(above)) {
            if (bottomOf(texts[i].box) < lowest - kLine)
                break;
            paragraph = lastParagraph(texts[i]);
            if (paragraph.isEmpty())
                continue;
            // The file's paragraphs that read the same, as many as ours.
            QList<std::pair<int, qsizetype>> same;
            for (const auto &[p, y, x, k] : std::as_const(order))
                if (lastParagraph(m.ours.texts[p][k]) == paragraph || m.ours.texts[p][k].text.split(QLatin1Char('\n')).contains(paragraph))
                    same << std::pair{p, k};
            int count = 0;
            for (const auto &[p, k] : std::as_const(same))
                for (const QString &part : m.ours.texts[p][k].text.split(QLatin1Char('\n')))
                    count += part.simplified() == paragraph ? 1 : 0;
            if (paragraphEnds(rtf, paragraph).size() != count)
                continue;
            occurrence = 0;
            for (const auto &[p, k] : std::as_const(same)) {
                if (p == row.page && k == i)
                    break;
                for (const QString &part : m.ours.texts[p][k].text.split(QLatin1Char('\n')))
                    occurrence += part.simplified() == paragraph ? 1 : 0;
            }
            // Its own paragraphs before its last that read the same.
            const QStringList parts = texts[i].text.split(QLatin1Char('\n'));
            for (qsizetype q = 0; q + 1 < parts.size(); ++q)
                occurrence += parts[q].simplified() == paragraph ? 1 : 0;
            t = i;
            break;
        }
        if (t < 0) {
            *unreached << QStringLiteral("%1 (%2, page %3): no text above it to type into").arg(target, row.kind).arg(row.page + 1);
            continue;
        }
        const qsizetype end = paragraphEnds(rtf, paragraph).value(occurrence, -1);
        int pitch = end < 0 ? 0 : linePitchAt(rtf, end);
        if (pitch < kLine / 2)
            pitch = kLine * 23 / 20;
        const int n0 = (foot - bottom) / pitch;
        QList<int> steps;
        // A row a line lower than measured (a text's row with room under
        // it takes the first line typed) is past the foot two lines on.
        for (int n = std::max(1, n0 - 3); n <= n0 + 2; ++n)
            if (all || pick->around.contains(n - n0))
                steps << n;
        for (const int n : std::as_const(steps)) {
            SweepEdit e;
            e.kind = QStringLiteral("heading");
            e.target = QStringLiteral("%1 (%2, page %3)").arg(target, row.kind).arg(row.page + 1);
            e.what = QStringLiteral("+%1 lines of %2 twips after %3").arg(n).arg(pitch).arg(shortly(paragraph, 4));
            e.step = n;
            e.foot = n0;
            e.grown = n * pitch;
            e.room = foot - std::max(m.ours.furniture.value(row.page).headerBottom, bodyTop(rtf));
            e.typed = lines(n);
            e.intoText = true;
            e.edit = Edit{row.page, texts[t], texts[t].text, texts[t].text, e.typed};
            e.file = work.filePath(QStringLiteral("%1-row%2-%3.rtf").arg(m.name).arg(&row - f.rows.data()).arg(n, 3, 10, QLatin1Char('0')));
            if (!QFile::copy(m.edited, e.file) || !typeAtEndOf(e.file, paragraph, occurrence, e.typed)) {
                *unreached << QStringLiteral("%1: the file does not take the lines typed").arg(e.target);
                continue;
            }
            edits << e;
        }
    }
    // The empty cells: a date, and four paragraphs where they fill less
    // than half a sheet at the cell's width (in letters of its caption's
    // size, half an em a character, lines 1.2 em apart; the sheet's body
    // from 1 inch down).
    for (qsizetype c = 0; c < f.cells.size(); ++c) {
        const Findings::Cell &cell = f.cells[c];
        const QString target = QStringLiteral("the cell under %1 (page %2)")
                                   .arg(cell.caption.isEmpty() ? QStringLiteral("nothing") : shortly(cell.caption))
                                   .arg(cell.page + 1);
        const double em = cell.points * 20;
        const int linesOf = int(std::ceil(Typed.size() * em / 2 / cell.box.width()));
        const bool roomy = 4 * linesOf * 1.2 * em < (foot - 1440) / 2.0;
        for (const char *kind : {"date", "paragraphs"}) {
            if (QLatin1String(kind) == QLatin1String("paragraphs") && !roomy)
                continue;
            if (!all && !picked(QLatin1String(kind), target))
                continue;
            SweepEdit e;
            e.kind = QLatin1String(kind);
            e.target = target;
            e.typed = e.kind == QLatin1String("date") ? Date : fourParagraphs();
            e.what = e.kind == QLatin1String("date") ? Date : QStringLiteral("4 paragraphs");
            e.page = cell.page;
            e.cell = cell.box;
            e.file = work.filePath(QStringLiteral("%1-cell%2-%3.rtf").arg(m.name).arg(c).arg(QLatin1String(kind)));
            if (!QFile::copy(m.edited, e.file)
                || !typeIntoCell(e.file, cell.page, cell.box.center(), e.typed)) {
                *unreached << QStringLiteral("%1: no cell of the file there").arg(target);
                continue;
            }
            edits << e;
        }
    }
    return edits;
}

// Every word typed is printed, in letters a reader can read (5 pt high or
// more): as many of each as ours has and the words typed add.
QStringList unprintedFaults(const OurDocument &ours, const PrintedSheets &print, const QString &typed)
{
    constexpr double kLegible = 5; // points
    QHash<QString, int> count;
    for (const QString &w : tokens(typed))
        ++count[w];
    for (const PdfPage &page : ours.pages)
        for (const PdfWord &w : page.words)
            if (count.contains(w.text))
                ++count[w.text];
    for (const PdfPage &sheet : print.sheets)
        for (const PdfWord &w : sheet.words)
            if (count.contains(w.text) && w.box.height() >= kLegible)
                --count[w.text];
    QStringList faults;
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it.value() > 0)
            faults << QStringLiteral("\"%1\" typed is not printed, or too small to read (%2 missing)").arg(it.key()).arg(it.value());
    return faults;
}

// The first and last sheets of `print` where the words `typed` print
// (their first three words, their last three); -1 where none.
std::pair<int, int> typedSheets(const PrintedSheets &print, const QString &typed)
{
    const QStringList all = tokens(typed);
    const QStringList head = all.mid(0, 3), tail = all.mid(std::max<qsizetype>(0, all.size() - 3));
    const auto holds = [&](const PdfPage &sheet, const QStringList &words) {
        const QStringList read = textsOf(readingOrder(sheet.words));
        for (qsizetype j = 0; j + words.size() <= read.size(); ++j)
            if (read.mid(j, words.size()) == words)
                return true;
        return false;
    };
    int first = -1, last = -1;
    for (int k = 0; k < print.sheets.size(); ++k) {
        if (first < 0 && holds(print.sheets[k], head))
            first = k;
        if (first >= 0 && holds(print.sheets[k], tail))
            last = k;
    }
    return {first, first >= 0 ? std::max(first, last) : -1};
}

// The faults of a print of a report of ours (`typed` into it, `edit` a text
// typed into, if any).
QStringList printFaults(OurDocument ours, const PrintedSheets &print, const SweepEdit *e)
{
    QList<Edit> edits;
    bool headingBlockBreaks = false;
    if (e && e->intoText) {
        edits << e->edit;
        // A heading with the text typed into between it and what it heads,
        // that the lines typed make taller than a sheet with the first line
        // it heads (a line to spare), breaks where it must: it is left out.
        const QRect &t = e->edit.text.box;
        // What heads what before any is left out: the block kept with the
        // text typed into goes through them all.
        const QList<Heading> headings = ours.headings ? *ours.headings : QList<Heading>{};
        if (ours.headings)
            ours.headings->removeIf([&](const Heading &h) {
                if (h.page != e->edit.page || h.heads < 0)
                    return false;
                int top = INT_MAX;
                for (const qsizetype i : h.row)
                    top = std::min(top, ours.texts[h.page][i].box.top());
                const int headed = ours.texts[h.page][h.heads].box.top();
                const int line = e->grown / std::max(1, e->step);
                return t.top() >= top && bottomOf(t) <= headed + kNear && headed - top + e->grown + 2 * line > e->room;
            });
        const QList<PageText> &texts = ours.texts[e->edit.page];
        // The lines typed as tall as a word processor sets them at the
        // least: a pitch the file gives as a minimum (\slN) prints taller
        // in a 10-point text.
        const int typed = e->step * std::max(e->grown / std::max(1, e->step), kLine * 23 / 20);
        int bandTop = INT_MAX, bandBottom = 0;
        for (const PageText &o : texts)
            if (o.band == e->edit.text.band) {
                bandTop = std::min(bandTop, o.box.top());
                bandBottom = std::max(bandBottom, bottomOf(o.box));
            }
        // The block kept together with the text typed into: its band, and
        // each text that heads one of the block, up the page. Where the lines
        // typed make it taller than a sheet, it breaks where it must.
        QSet<qsizetype> block;
        for (qsizetype i = 0; i < texts.size(); ++i)
            if (texts[i].band == e->edit.text.band)
                block.insert(i);
        // A text of a band placed whole brings its band; and the block goes
        // down to what its headings head.
        const auto add = [&](qsizetype c) {
            if (block.contains(c))
                return false;
            block.insert(c);
            // A text's row goes with it.
            for (qsizetype i = 0; i < texts.size(); ++i)
                if (texts[i].band == texts[c].band && std::abs(texts[i].box.top() - texts[c].box.top()) <= kMm)
                    block.insert(i);
            if (wholeOnly(texts, c) || (texts[c].keeping & PageItem::HeldWithNext))
                for (qsizetype i = 0; i < texts.size(); ++i)
                    if (texts[i].band == texts[c].band)
                        block.insert(i);
            return true;
        };
        if (ours.headings)
            for (bool grew = true; grew;) {
                grew = false;
                for (const Heading &h : headings) {
                    if (h.page != e->edit.page || h.heads < 0)
                        continue;
                    if (block.contains(h.heads))
                        for (const qsizetype c : h.row)
                            if (texts[c].box.top() < t.top())
                                grew = add(c) || grew;
                    if (std::any_of(h.row.begin(), h.row.end(), [&](qsizetype c) { return block.contains(c); })
                        && texts[h.heads].box.top() > t.top())
                        grew = add(h.heads) || grew;
                }
            }
        int blockTop = t.top(), blockBottom = bandBottom;
        for (const qsizetype i : std::as_const(block)) {
            blockTop = std::min(blockTop, texts[i].box.top());
            blockBottom = std::max(blockBottom, bottomOf(texts[i].box));
        }
        const bool blockBreaks = blockBottom - blockTop + typed + 2 * kLine > e->room;
        // A heading typed into (a text of a band held with the next, or of a
        // heading's row) is kept with what follows it as a word processor
        // keeps rows: whole. Grown past a sheet with its block, the block is
        // moved on whole and breaks where the sheet ends, wherever that falls
        // in it.
        const bool headingTyped = (e->edit.text.keeping & PageItem::HeldWithNext)
                                  || std::any_of(headings.begin(), headings.end(), [&](const Heading &h) {
                                          return h.page == e->edit.page && std::any_of(h.row.begin(), h.row.end(), [&](qsizetype c) { return texts[c].box == t; });
                                     });
        headingBlockBreaks = headingTyped && blockBreaks;
        const bool bandGrows = std::any_of(texts.begin(), texts.end(), [&](const PageText &o) {
            return o.band == e->edit.text.band && (o.keeping & (PageItem::Grows | PageItem::FirstGrowing));
        });
        if (ours.headings)
            ours.headings->removeIf([&](const Heading &h) {
                if (h.page != e->edit.page)
                    return false;
                // Where the band typed into has a text that grows, the block
                // breaks in it: the headings under the text typed into and
                // under their band's first text that grows stay with what
                // they head.
                const PageText &c = texts[h.row.first()];
                int growsAt = INT_MAX;
                for (const PageText &g : texts)
                    if (g.band == c.band && (g.keeping & (PageItem::Grows | PageItem::FirstGrowing)))
                        growsAt = std::min(growsAt, g.box.top());
                const bool above = c.box.top() < t.top() || c.box.top() < growsAt || !bandGrows;
                if (h.heads >= 0 && blockBreaks && (above || headingTyped) && block.contains(h.row.first()))
                    return true;
                // A band typed into to about a sheet (three quarters of its
                // body) is a block kept together that cannot fit: it breaks
                // where it must, and its headings may stay behind.
                if (h.heads >= 0 && above && texts[h.row.first()].band == e->edit.text.band && bandBottom - bandTop + typed >= e->room * 3 / 4)
                    return true;
                // A text typed into past about a sheet may leave the headings
                // over it behind (as a word processor keeps a row with the
                // next only whole).
                if (h.heads >= 0 && texts[h.heads].box == t && t.height() + typed >= e->room * 3 / 4)
                    return true;
                // The cells of a row that holds the text typed into grow with
                // it: their bottom edges move down.
                return h.heads < 0 && h.cell.top() < bottomOf(t) && t.top() < bottomOf(h.cell);
            });
    }
    // The cells beside a cell typed into grow with it (one row of the
    // table): their bottom edges move down, and are left out.
    if (e && !e->intoText && ours.headings)
        ours.headings->removeIf([&](const Heading &h) {
            return h.heads < 0 && h.page == e->page && h.cell.top() < bottomOf(e->cell) && e->cell.top() < bottomOf(h.cell);
        });
    if (e)
        ours.typed = {e->typed};
    QStringList faults = strandedFaults(ours, print, edits);
    // Such a block, moved on whole, may leave the sheet it left, or the one
    // it breaks onto, with only the page's headings.
    if (headingBlockBreaks) {
        const auto [first, last] = typedSheets(print, e->typed);
        static const QRegularExpression empty(QStringLiteral("^sheet (\\d+): its body holds nothing to read$"));
        faults.removeIf([&](const QString &f) {
            const QRegularExpressionMatch m = empty.match(f);
            return m.hasMatch() && first >= 0 && (m.captured(1).toInt() - 1 == first - 1 || m.captured(1).toInt() - 1 == last + 1);
        });
    }
    faults << overlapFaults(print.sheets) << footerBandFaults(ours, print);
    if (e)
        faults << unprintedFaults(ours, print, e->typed);
    return faults;
}

// The sweep's table: a line for each report and each print, and how many
// prints failed.
struct Swept
{
    QStringList table;
    int prints = 0, failed = 0;
};

// A report made and its edits written, each into a file of its own.
struct Prepared
{
    Made m;
    Findings f;
    QList<SweepEdit> edits;
};

qsizetype prepareFile(const Made &made, const QList<Pick> &picks, const QDir &work, QList<Prepared> &prepared, Swept &out);

// The report `code` made and swept in `work`, each of its files: their
// edits (all of them, or those picked) written; a line of the table each.
void prepare(const char *code, const QList<Pick> &picks, const QDir &work, QList<Prepared> &prepared, Swept &out)
{
    QTemporaryDir database;
    Made like;
    like.format = QStringLiteral("rtf");
    like.name = QLatin1String(code);
    QList<Made> made;
    produceReportFiles(made, like, Audit::Demo, code, database, work);
    if (::testing::Test::HasFatalFailure())
        return;
    qsizetype edits = 0;
    for (const Made &m : std::as_const(made))
        edits += prepareFile(m, picks, work, prepared, out);
    if (!picks.isEmpty()) {
        EXPECT_GT(edits, 0) << code << ": none of the edits picked is there:\n" << out.table.join(QLatin1Char('\n')).toStdString();
    }
}

// The sweep of a file of a report: its findings and edits; how many.
qsizetype prepareFile(const Made &made, const QList<Pick> &picks, const QDir &work, QList<Prepared> &prepared, Swept &out)
{
    Prepared r;
    r.m = made;
    Made &m = r.m;
    r.f = find(m.run, m.ours);
    m.ours.headings = r.f.headings;
    QStringList unreached;
    const QDir files(work.filePath(m.name + QStringLiteral("-edits")));
    QDir().mkpath(files.path());
    r.edits = editsOf(m, r.f, picks, files, &unreached);
    QMap<QString, int> kinds;
    for (const Findings::Row &row : std::as_const(r.f.rows))
        ++kinds[row.kind];
    QStringList found;
    for (auto it = kinds.begin(); it != kinds.end(); ++it)
        found << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
    out.table << QStringLiteral("%1: %2 pages; %3 headings, rows: %4; %5 texts that grow; %6 empty cells; %7 edits")
                     .arg(m.name)
                     .arg(m.ours.pages.size())
                     .arg(r.f.headings.size())
                     .arg(found.isEmpty() ? QStringLiteral("none") : found.join(QStringLiteral(", ")))
                     .arg(r.f.growing.size())
                     .arg(r.f.cells.size())
                     .arg(r.edits.size());
    if (qEnvironmentVariableIsSet("QUOVANT_SWEEP_FINDINGS")) {
        for (const Heading &h : std::as_const(r.f.headings)) {
            QStringList row;
            for (const qsizetype i : h.row)
                row << m.ours.texts[h.page][i].text.simplified();
            out.table << QStringLiteral("  heading, page %1: %2 heads %3")
                             .arg(h.page + 1)
                             .arg(shortly(row.join(QStringLiteral(" · ")), 10),
                                  h.heads >= 0 ? shortly(m.ours.texts[h.page][h.heads].text)
                                               : QStringLiteral("the cell at (%1, %2) mm").arg(h.cell.left() / kMm, 0, 'f', 1).arg(h.cell.top() / kMm, 0, 'f', 1));
        }
        for (const Findings::Cell &c : std::as_const(r.f.cells))
            out.table << QStringLiteral("  empty cell, page %1: (%2, %3) mm, %4 x %5 mm, under %6")
                             .arg(c.page + 1)
                             .arg(c.box.left() / kMm, 0, 'f', 1)
                             .arg(c.box.top() / kMm, 0, 'f', 1)
                             .arg(c.box.width() / kMm, 0, 'f', 1)
                             .arg(c.box.height() / kMm, 0, 'f', 1)
                             .arg(shortly(c.caption));
    }
    for (const QString &u : std::as_const(unreached))
        out.table << QStringLiteral("  not reached: ") + u;
    prepared << r;
    return r.edits.size();
}

// The files of `prepared` printed by LibreOffice as typed, and with `saved`
// also after LibreOffice saved each as .rtf and as .doc, with each report's
// file as written; a line of the table for each print, and a failure for
// each print with faults.
void printAndCheck(const QList<Prepared> &prepared, bool saved, const QDir &work, Swept &out)
{
    if (qEnvironmentVariableIsSet("QUOVANT_SWEEP_DRY"))
        return;
    struct Print
    {
        const Prepared *report;
        const SweepEdit *edit;
        QString file, how;
    };
    QList<Print> prints;
    QStringList typedFiles;
    for (const Prepared &r : prepared) {
        if (saved)
            prints << Print{&r, nullptr, r.m.edited, QStringLiteral("as written")};
        for (const SweepEdit &e : r.edits) {
            prints << Print{&r, &e, e.file, QStringLiteral("as typed")};
            typedFiles << e.file;
        }
    }
    if (saved) {
        QString said;
        const QList<std::pair<QString, QString>> saves = savedAgain(typedFiles, work.filePath(QStringLiteral("saved")), &said);
        qsizetype i = 0;
        for (const Prepared &r : prepared)
            for (const SweepEdit &e : r.edits) {
                for (const auto &[to, format] : {std::pair{saves[i].first, "rtf"}, std::pair{saves[i].second, "doc"}}) {
                    if (to.isEmpty())
                        ADD_FAILURE() << "LibreOffice did not save " << e.file.toStdString() << " as ." << format << ":\n"
                                      << said.toStdString();
                    else
                        prints << Print{&r, &e, to, QStringLiteral("saved as .") + QLatin1String(format)};
                }
                ++i;
            }
    }
    QStringList toPrint;
    for (const Print &p : std::as_const(prints))
        toPrint << p.file;
    const QString printed = work.filePath(QStringLiteral("printed"));
    const QString said = printWithWordProcessor(toPrint, printed);
    // Each print read and checked, two at a time (the cores the test holds
    // for LibreOffice, idle by now); its sheets and faults, -1 sheets for
    // none printed. Images are read only where a heading over an empty
    // cell looks for the cell's edge.
    struct Checked
    {
        qsizetype sheets = -1;
        QStringList faults;
    };
    QList<Checked> checked(prints.size());
    std::atomic<qsizetype> next = 0;
    const auto check = [&] {
        for (qsizetype i; (i = next++) < prints.size();) {
            const Print &p = prints[i];
            const QString pdf = QDir(printed).filePath(QFileInfo(p.file).completeBaseName() + QStringLiteral(".pdf"));
            if (!QFile::exists(pdf))
                continue;
            const bool cells = std::any_of(p.report->f.headings.begin(), p.report->f.headings.end(),
                                           [](const Heading &h) { return h.heads < 0; });
            const PrintedSheets print = cells ? readPrint(pdf) : PrintedSheets{readPdfPages(pdf), {}};
            checked[i] = Checked{print.sheets.size(), printFaults(p.report->m.ours, print, p.edit)};
        }
    };
    std::thread other(check);
    check();
    other.join();
    const Prepared *last = nullptr;
    for (qsizetype i = 0; i < prints.size(); ++i) {
        const Print &p = prints[i];
        if (p.report != last)
            out.table << p.report->m.name + QLatin1Char(':');
        last = p.report;
        const QString base = QFileInfo(p.file).completeBaseName();
        const QString pdf = QDir(printed).filePath(base + QStringLiteral(".pdf"));
        if (checked[i].sheets < 0) {
            ADD_FAILURE() << "LibreOffice printed no " << pdf.toStdString() << ":\n" << said.toStdString();
            continue;
        }
        keepPrint(pdf);
        const QStringList &faults = checked[i].faults;
        ++out.prints;
        if (!faults.isEmpty())
            ++out.failed;
        const SweepEdit *e = p.edit;
        const QString edit = e ? QStringLiteral("%1 %2: %3").arg(e->kind, e->target, e->what) : QStringLiteral("nothing typed");
        const QString at = e && e->kind == QLatin1String("heading")
                               ? QStringLiteral(" (%1%2 from the foot)")
                                     .arg(e->step >= e->foot ? QStringLiteral("+") : QString())
                                     .arg(e->step - e->foot)
                               : QString();
        out.table << QStringLiteral("  %1%2, %3: %4 sheets, %5")
                         .arg(edit, at, p.how)
                         .arg(checked[i].sheets)
                         .arg(faults.isEmpty() ? QStringLiteral("passes")
                                               : QStringLiteral("%1 faults: %2").arg(faults.size()).arg(faults.mid(0, 3).join(QStringLiteral("; "))));
        EXPECT_TRUE(faults.isEmpty()) << p.report->m.name.toStdString() << ", " << edit.toStdString() << at.toStdString()
                                      << ", " << p.how.toStdString() << ":\n"
                                      << faults.mid(0, 20).join(QLatin1Char('\n')).toStdString();
    }
}

void report(const Swept &s)
{
    std::cout << s.table.join(QLatin1Char('\n')).toStdString() << "\n" << s.prints << " prints, " << s.failed << " with faults\n";
}

// A report swept and the edits picked of it (none: all of them).
struct SweptReport
{
    const char *code;
    QList<Pick> picks = {};
};

// The reports made, their edits written and printed together, as typed and
// with `saved` saved again too; their table printed.
void sweep(const QList<SweptReport> &reports, bool saved)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice (soffice) or poppler-utils missing: the word processor's print is not checked";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    Swept s;
    QList<Prepared> prepared;
    for (const SweptReport &r : reports) {
        prepare(r.code, r.picks, QDir(work.path()), prepared, s);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    printAndCheck(prepared, saved, QDir(work.path()), s);
    report(s);
}

// Headings from the data, held with what they head, and captions with a
// value beside them, brought to a sheet's foot: where the row is the last
// a sheet has room for, and a line above that; and a page's opening
// headings grown past a sheet.
TEST(KeepSweep, HeadingsAtASheetsFootGoWithWhatTheyHead)
{
    sweep({{"C04R38",
               {{"heading", "b) Tesoro sin doble custodia", {-1, 0}},
                {"heading", "a) Diferencia en arqueo", {0}},
                // Typed into the heading over it ("2. Conciliaciones
                // Bancarias"), which goes whole to the next sheet: the
                // headings further down that sheet keep with what they head.
                {"heading", "Revisión de partidas pendientes", {-1, 1}}}},
              {"C04R51", {{"heading", "000 - Informes y Respuestas", {-1, 0}}}},
              {"C04R31", {{"heading", "Alcance de la Revisión", {-1, 0}}}},
              // Typed beside a form's caption ("Ejercicio 2009"): the
              // line breaks on its sheet, no sheet left empty.
              {"C05R03", {{"heading", "Plan", {-1, 1}}}},
              // Headings kept together from the top of a page, typed into
              // past a sheet: they break where they must, no sheet left
              // with nothing to read.
              {"C04R53", {{"heading", "Objetivo General Tarea Analisis", {0}}}},
              // Typed into a process's heading until its run outgrows a
              // sheet: the run goes on whole and breaks at that sheet's foot.
              {"C01R06", {{"heading", "Verificar la existencia del", {1}}}},
              // A task's heading that the auditee's long name takes to
              // three lines, at the sheet's foot: on with its observations'
              // column headings.
              {"C09R02", {{"heading", "Ana Lucía Rodríguez", {-1, 0}}}}},
          false);
}

// Forms: captions over empty cells at a sheet's foot, and cells typed into.
TEST(KeepSweep, FormsKeepTheirCellsAndTakeWhatIsTyped)
{
    sweep({{"C08R05", {{"heading", "Desde el", {-1, 0}}, {"date", "Desde el"}, {"paragraphs", "Desde el"}}},
              {"C04R01", {{"heading", "Desde el", {0}}, {"date", "Desde el"}}}},
          false);
}

// Every report of the list, every heading row at every size and every
// empty cell, each print also saved again as .rtf and .doc (a long run by
// hand: QUOVANT_RTF_CHECK_ALL=1).
class EveryReport : public ::testing::TestWithParam<std::string>
{
};

std::vector<std::string> everyCode()
{
    std::vector<std::string> codes;
    if (!qEnvironmentVariableIsSet("QUOVANT_RTF_CHECK_ALL"))
        return codes;
    QString error;
    for (const qv::demo::DemoReport &r : qv::demo::demoReports(&error))
        if (std::find(codes.begin(), codes.end(), r.code.toStdString()) == codes.end())
            codes.push_back(r.code.toStdString());
    return codes;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(EveryReport);

TEST_P(EveryReport, KeepsHeadingsAndFormsWhateverIsTyped)
{
    sweep({{GetParam().c_str()}}, true);
}

INSTANTIATE_TEST_SUITE_P(KeepSweep, EveryReport, ::testing::ValuesIn(everyCode()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
