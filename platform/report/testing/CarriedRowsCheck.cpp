// The checks of rows an edit carried onto the next sheet: what the sheet
// it leaves keeps, where a row that breaks there starts, and what a sheet
// holds once rows went on from it.
#include "PrintedSheetCheck.h"
#include "SheetReading_p.h"

#include <QSet>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace qv::report::testing {

using namespace printed;

QStringList leftBehindFaults(const OurDocument &ours, const PrintedSheets &print)
{
    const int count = int(print.sheets.size());
    if (print.images.size() != count)
        return {};
    const Reading reading = readingOf(ours, print);
    QStringList faults;
    for (int k = 0; k + 1 < count; ++k) {
        const int p = reading.pageOf[k];
        if (reading.pageOf[k + 1] != p || reading.starts[p] < 0)
            continue;
        // The sheet's last row of ours: on the sheet, the lowest of the
        // words located there; on our page, the lowest of the texts they
        // belong to, and the top of the first text under it.
        const QList<PageText> &texts = ours.texts[p];
        const PageFurniture &f = ours.furniture.value(p);
        const QList<qsizetype> body = bodyTexts(texts, f);
        qsizetype last = -1;
        double lastFoot = 0, oursFoot = 0;
        for (const qsizetype i : body) {
            const QList<PdfWord> &held = reading.pages[p].held[i];
            bool here = false;
            for (const Located &l : locate(textsOf(held), texts[i], reading.streams, reading.starts[p]))
                if (l.sheet == k) {
                    here = true;
                    if (l.box.bottom() > lastFoot) {
                        lastFoot = l.box.bottom();
                        last = i;
                    }
                }
            if (here)
                for (const PdfWord &w : held)
                    oursFoot = std::max(oursFoot, w.box.bottom());
        }
        if (last < 0)
            continue;
        // On our page, the rule that closes that row: the first stroke
        // under it, above the next text.
        double next = f.footerTop > 0 ? f.footerTop / 20.0 : ours.pages[p].size.height();
        for (const qsizetype i : body)
            if (const double top = inPoints(texts[i].box).top(); top > oursFoot)
                next = std::min(next, top);
        const int closing = firstStroke(ours.images.value(p), pxOfPoints(oursFoot), pxOfPoints(next));
        // On the sheet nothing is drawn lower under it, above the footer.
        const int reach = closing < 0 ? 0 : closing - pxOfPoints(oursFoot) + int(kPxPerMm);
        const int foot = f.footerTop > 0 ? pxOfTwips(f.footerTop) - int(kPxPerMm) : print.images[k].height();
        if (const int y = firstStroke(print.images[k], pxOfPoints(lastFoot) + reach + 1, foot); y >= 0)
            faults << QStringLiteral("sheet %1: a stroke at %2 mm below its last text %3, lower than our page %4 draws "
                                     "one under it: left behind by what went on to sheet %5")
                          .arg(k + 1)
                          .arg(y / kPxPerMm, 0, 'f', 1)
                          .arg(quotedWords(textsOf(reading.pages[p].held[last]), 6))
                          .arg(p + 1)
                          .arg(k + 2);
    }
    return faults;
}

namespace {

// Where a text's first word stands in the print: in its column, from its
// place on the sheet its page starts on, on to later sheets, the first
// place on a sheet where the text's first words follow one another (three,
// or as many as it has; two where the sheet ends after them).
std::optional<Located> startOf(const QList<PdfWord> &held, const PageText &t, const QList<QList<PdfWord>> &streams, int start)
{
    const QStringList words = textsOf(held);
    const qsizetype least = std::min<qsizetype>(2, words.size());
    const QRectF box = inPoints(t.box);
    for (int k = start; k < streams.size(); ++k) {
        QList<PdfWord> column;
        for (const PdfWord &w : streams[k])
            if (w.box.center().x() >= box.left() - kNearPt && w.box.center().x() <= box.right() + kNearPt
                && (k > start || w.box.center().y() >= box.top() - kNearPt))
                column << w;
        for (qsizetype j = 0; j < column.size(); ++j) {
            const qsizetype n = std::min<qsizetype>({3, words.size(), column.size() - j});
            if (n >= least && textsOf(column.mid(j, n)) == words.mid(0, n))
                return Located{k, column[j].box};
        }
    }
    return std::nullopt;
}

} // namespace

QStringList rowStartFaults(const OurDocument &ours, const PrintedSheets &print)
{
    const Reading reading = readingOf(ours, print);
    QStringList faults;
    for (qsizetype p = 0; p < ours.texts.size() && p < reading.starts.size(); ++p) {
        if (reading.starts[p] < 0)
            continue;
        const QList<PageText> &texts = ours.texts[p];
        const QList<QList<PdfWord>> &held = reading.pages[p].held;
        QList<qsizetype> body;
        for (const qsizetype i : bodyTexts(texts, ours.furniture.value(p)))
            if (!held[i].isEmpty())
                body << i;
        // A text found in the print by its words alone: no other text of
        // the page's body reads the same.
        const auto unique = [&](qsizetype i) {
            return std::none_of(body.begin(), body.end(), [&](qsizetype j) { return j != i && textsOf(held[j]) == textsOf(held[i]); });
        };
        for (const qsizetype a : std::as_const(body)) {
            // A row's texts: those whose tops stand within a millimetre of
            // its text of the most words that no other text reads, which is
            // found first (the fewer its words, the likelier a text's are
            // met in another row).
            if (!unique(a))
                continue;
            QList<qsizetype> row;
            bool anchor = true;
            for (const qsizetype i : std::as_const(body))
                if (std::abs(texts[i].box.top() - texts[a].box.top()) <= kMmTwips) {
                    row << i;
                    if (i != a && unique(i))
                        anchor = anchor && (held[i].size() < held[a].size() || (held[i].size() == held[a].size() && i > a));
                }
            if (row.size() < 2 || !anchor)
                continue;
            const std::optional<Located> start = startOf(held[a], texts[a], reading.streams, reading.starts[p]);
            if (!start)
                continue; // a fault of its words
            const int sheet = start->sheet;
            // Each other text of the row: its first word on that sheet, in
            // its column, as far from the row's first word as on our page.
            for (const qsizetype i : std::as_const(row)) {
                if (i == a)
                    continue;
                const double y = start->box.center().y() + held[i].first().box.center().y()
                                  - held[a].first().box.center().y();
                const QRectF column = inPoints(texts[i].box);
                const bool there = std::any_of(reading.streams[sheet].begin(), reading.streams[sheet].end(), [&](const PdfWord &w) {
                    return w.text == held[i].first().text && std::abs(w.box.center().y() - y) <= 1.5 * kMmPt
                           && w.box.center().x() >= column.left() - kNearPt && w.box.center().x() <= column.right() + kNearPt;
                });
                if (!there)
                    faults << QStringLiteral("sheet %1: the row of %2 starts there without %3 (at %4 on our page %5)")
                                  .arg(sheet + 1)
                                  .arg(quotedWords(textsOf(held[a]), 6), quotedWords(textsOf(held[i]), 6), at(texts[i].box))
                                  .arg(p + 1);
            }
        }
    }
    return faults;
}

namespace {

// A heading over an empty cell without the cell: the sheet where the first
// word of its text `c` prints shows no level edge along the cell's bottom
// as far under that word as our page has it.
QStringList cellFault(const Heading &h, qsizetype c, const OurDocument &ours, const PrintedSheets &print,
                      const Reading &reading, const QList<QList<PdfWord>> &streams)
{
    const int p = h.page;
    const QList<PdfWord> &held = reading.pages[p].held[c];
    if (held.isEmpty())
        return {};
    const QList<Located> found = locate(textsOf(held), ours.texts[p][c], streams, reading.starts[p]);
    if (found.isEmpty())
        return {}; // a fault of its words
    const Located &first = found.first();
    const double bottom = h.cell.bottom() / 20.0 + first.box.top() - held.first().box.top();
    const int x0 = pxOfTwips(h.cell.left()) + 2, x1 = pxOfTwips(h.cell.right()) - 2;
    // Above the page footer (the footer's rule is no cell's edge).
    const int footerTop = ours.furniture.value(reading.pageOf[first.sheet]).footerTop;
    const bool aboveFooter = footerTop <= 0 || bottom < footerTop / 20.0 - kMmPt;
    const QImage &image = print.images[first.sheet];
    if (aboveFooter && darkRunShare(image, true, x0, x1, pxOfPoints(bottom), int(2 * kPxPerMm), kEdgeInk) >= 0.8)
        return {};
    // A cell whose foot meets the footer's rule is told by its sides, down
    // from its top to a millimetre above the footer: a cell framed on
    // three sides has one at least.
    if (!aboveFooter) {
        const double top = bottom - h.cell.height() / 20.0;
        const int y0 = pxOfPoints(top) + int(kPxPerMm), y1 = pxOfTwips(footerTop) - int(kPxPerMm);
        if (y1 - y0 >= int(2 * kPxPerMm))
            for (const int x : {pxOfTwips(h.cell.left()), pxOfTwips(h.cell.right())})
                if (darkRunShare(image, false, y0, y1, x, int(2 * kPxPerMm), kEdgeInk) >= 0.8)
                    return {};
    }
    return {QStringLiteral("sheet %1: the heading %2 prints there without the cell under it (at %3 on our page %4)")
                .arg(first.sheet + 1)
                .arg(quotedWords(textsOf(held), 6), at(h.cell))
                .arg(p + 1)};
}

// Whether text `c` of a page heads what stands under it, as the page flow
// placed it (see pageHeadings).
bool heading(const QList<PageText> &texts, qsizetype c)
{
    const PageText &t = texts[c];
    if (t.keeping & (PageItem::FirstGrowing | PageItem::Grows))
        return false;
    if (t.caption || (t.keeping & PageItem::HeldWithNext))
        return true;
    return t.band > 0 && std::any_of(texts.begin(), texts.end(), [&](const PageText &g) {
               return g.band == t.band && (g.keeping & PageItem::FirstGrowing) && g.box.top() >= t.box.bottom();
           });
}

} // namespace

QList<Heading> pageHeadings(const OurDocument &ours)
{
    QList<Heading> headings;
    const int heads = int(10 * kMmTwips);
    for (qsizetype p = 0; p < ours.texts.size(); ++p) {
        const QList<PageText> &texts = ours.texts[p];
        const QList<qsizetype> body = bodyTexts(texts, ours.furniture.value(p));
        for (const qsizetype c : body) {
            if (!heading(texts, c))
                continue;
            const PageText &t = texts[c];
            const QRect &box = t.box;
            const auto across = [&](const QRect &r) { return r.left() < box.right() && box.left() < r.right(); };
            const auto beside = [&](const QRect &r) { return r.top() < box.bottom() && box.top() < r.bottom(); };
            // A caption with its value beside it is a whole line of a form:
            // it heads a text of its own band, not the next caption or the
            // next record.
            const bool value = t.caption && std::any_of(body.begin(), body.end(), [&](qsizetype i) {
                                   return !texts[i].caption && beside(texts[i].box);
                               });
            qsizetype under = -1;
            for (const qsizetype i : body)
                if (i != c && (!t.caption || across(texts[i].box)) && !beside(texts[i].box)
                    && texts[i].box.top() > box.top() && (under < 0 || texts[i].box.top() < texts[under].box.top()))
                    under = i;
            // Nor a value that has a caption of its own beside it; and a
            // row that holds a text that can grow may break between that
            // text's lines, its caption staying above the break.
            const auto captioned = [&](qsizetype u) {
                return std::any_of(body.begin(), body.end(), [&](qsizetype i) {
                    return i != u && texts[i].caption && texts[u].box.top() < texts[i].box.bottom() && texts[i].box.top() < texts[u].box.bottom();
                });
            };
            const bool rowGrows = std::any_of(body.begin(), body.end(), [&](qsizetype i) {
                return (texts[i].keeping & (PageItem::Grows | PageItem::FirstGrowing)) && beside(texts[i].box);
            });
            if (value && under >= 0 && (texts[under].caption || texts[under].band != t.band || captioned(under) || rowGrows))
                continue;
            if (under >= 0 && texts[under].box.top() - box.bottom() <= heads)
                headings << Heading{int(p), {c}, under, {}};
        }
    }
    return headings;
}

QStringList strandedFaults(const OurDocument &ours, const PrintedSheets &print, const QList<Edit> &edits)
{
    const Reading reading = readingOf(ours, print);
    // Where the header's and footer's texts stand (2 mm about): the words
    // a sheet prints there are its page's, not its body's.
    QList<QRectF> furniture;
    for (const QRect &r : furnitureBoxes(ours))
        furniture << inPoints(r).adjusted(-kNearPt, -kNearPt, kNearPt, kNearPt);
    const auto inFurniture = [&](const PdfWord &w) {
        return std::any_of(furniture.begin(), furniture.end(), [&](const QRectF &r) { return r.contains(w.box.center()); });
    };
    QStringList faults;
    // Each sheet's body in reading order.
    QList<QList<PdfWord>> streams;
    for (qsizetype k = 0; k < print.sheets.size(); ++k) {
        QList<PdfWord> body;
        for (const PdfWord &w : reading.streams[k])
            if (!inFurniture(w))
                body << w;
        if (body.isEmpty())
            faults << QStringLiteral("sheet %1: its body holds nothing to read").arg(k + 1);
        streams << body;
    }
    // Whether the words typed by an edit take about a sheet or more: on more
    // than one sheet, or three quarters of the room between the page's
    // header and footer. A heading typed into past about a sheet may leave
    // the headings above it on the sheet it leaves, as a word processor
    // keeps a row with the next only whole.
    const auto typedPastASheet = [&](const Edit &e) {
        const QStringList typed = tokens(e.typed);
        // Where `words` follow one another on sheet `k`: the first's box, or
        // the last place's with `last`.
        const auto find = [&](qsizetype k, const QStringList &words, bool last) {
            const QStringList sheet = textsOf(streams[k]);
            QRectF at;
            for (qsizetype j = 0; j + words.size() <= sheet.size(); ++j)
                if (sheet.mid(j, words.size()) == words) {
                    at = streams[k][j].box;
                    if (!last)
                        break;
                }
            return at;
        };
        const QStringList head = typed.mid(0, 3), tail = typed.mid(std::max<qsizetype>(0, typed.size() - 3));
        qsizetype first = 0, last = streams.size() - 1;
        while (first < streams.size() && find(first, head, false).isNull())
            ++first;
        while (last > first && find(last, tail, true).isNull())
            --last;
        if (first >= streams.size())
            return false;
        if (last > first)
            return true;
        const PageFurniture &f = ours.furniture.value(e.page);
        const double room = (f.footerTop > 0 ? f.footerTop / 20.0 : print.sheets[first].size.height()) - f.headerBottom / 20.0;
        return find(first, tail, true).bottom() - find(first, head, false).top() >= 0.75 * room;
    };
    // The sheet where a text's first word prints (-1: not found, a fault
    // of its words). A text is the same one of those that start with its
    // first words (a caption each record repeats, "1 - Revisión de …") in
    // its column in the print as on our page, counted down the column from
    // the page's first sheet: an edit moves texts down, never one past
    // another.
    const auto sheetOf = [&](int p, qsizetype i) {
        const QList<PdfWord> &held = reading.pages[p].held[i];
        if (held.isEmpty())
            return -1;
        const QStringList lead = textsOf(held).mid(0, 5);
        const QRectF box = inPoints(ours.texts[p][i].box);
        const auto inColumn = [&](const PdfWord &w) {
            return w.box.center().x() >= box.left() - kNearPt && w.box.center().x() <= box.right() + kNearPt;
        };
        const auto leads = [&](const QList<PdfWord> &column, qsizetype j) {
            if (j + lead.size() > column.size())
                return false;
            for (qsizetype k = 0; k < lead.size(); ++k)
                if (column[j + k].text != lead[k])
                    return false;
            return true;
        };
        QList<PdfWord> ourColumn;
        for (const PdfWord &w : reading.pages[p].body)
            if (inColumn(w))
                ourColumn << w;
        qsizetype ordinal = -1, before = 0;
        for (qsizetype j = 0; j < ourColumn.size() && ordinal < 0; ++j)
            if (leads(ourColumn, j))
                ourColumn[j].box == held.first().box ? ordinal = before : ++before;
        if (ordinal >= 0) {
            QList<PdfWord> column;
            QList<int> sheets;
            for (int k = reading.starts[p]; k < streams.size(); ++k)
                for (const PdfWord &w : streams[k])
                    if (inColumn(w)) {
                        column << w;
                        sheets << k;
                    }
            for (qsizetype j = 0, seen = 0; j < column.size(); ++j)
                if (leads(column, j) && seen++ == ordinal)
                    return sheets[j];
        }
        const QList<Located> found = locate(textsOf(held), ours.texts[p][i], streams, reading.starts[p]);
        return found.isEmpty() ? -1 : found.first().sheet;
    };
    // A text is found by the text of its row (tops within a millimetre of
    // its own) that no other text of the page's body reads, the longest: a
    // number or a code alone is met in many rows.
    const auto anchorOf = [&](int p, qsizetype i) {
        const QList<PageText> &texts = ours.texts[p];
        const QList<QList<PdfWord>> &held = reading.pages[p].held;
        const QList<qsizetype> body = bodyTexts(texts, ours.furniture.value(p));
        const auto unique = [&](qsizetype k) {
            return std::none_of(body.begin(), body.end(), [&](qsizetype j) { return j != k && textsOf(held[j]) == textsOf(held[k]); });
        };
        const auto length = [&](qsizetype k) { return textsOf(held[k]).join(QLatin1Char(' ')).size(); };
        qsizetype best = i;
        for (const qsizetype j : body)
            if (std::abs(texts[j].box.top() - texts[i].box.top()) <= kMmTwips && !held[j].isEmpty()
                && std::pair(unique(j), length(j)) > std::pair(unique(best), length(best)))
                best = j;
        return best;
    };
    QSet<std::pair<qsizetype, std::pair<qsizetype, qsizetype>>> told;
    for (const Heading &h : ours.headings ? *ours.headings : pageHeadings(ours)) {
        const int p = h.page;
        if (p < 0 || p >= ours.texts.size() || p >= reading.starts.size() || reading.starts[p] < 0)
            continue;
        const QList<PageText> &texts = ours.texts[p];
        // A heading typed into, or beside a text typed into, ends where the
        // words typed do.
        const bool typed = std::any_of(h.row.begin(), h.row.end(), [&](qsizetype c) {
            const QRect &box = texts[c].box;
            return std::any_of(edits.begin(), edits.end(), [&](const Edit &e) {
                return e.page == p && (e.text.box == box || (e.text.box.top() < box.bottom() && box.top() < e.text.box.bottom()));
            });
        });
        if (typed)
            continue;
        if (h.heads < 0) {
            if (!h.cell.isNull() && !h.row.isEmpty() && print.images.size() == print.sheets.size())
                faults << cellFault(h, anchorOf(p, h.row.first()), ours, print, reading, streams);
            continue;
        }
        if (std::any_of(edits.begin(), edits.end(),
                        [&](const Edit &e) { return e.page == p && e.text.box == texts[h.heads].box && typedPastASheet(e); }))
            continue;
        const qsizetype heads = anchorOf(p, h.heads);
        const int headed = sheetOf(p, heads);
        if (headed < 0)
            continue;
        for (const qsizetype c : h.row) {
            const qsizetype a = anchorOf(p, c);
            if (told.contains({p, {a, heads}}))
                continue;
            told.insert({p, {a, heads}});
            // A heading found on a later sheet than what it heads was found
            // in the wrong place (a print keeps the order of our page's
            // texts): only one found on an earlier sheet is told.
            if (const int at = sheetOf(p, a); at >= 0 && at < headed) {
                faults << QStringLiteral("sheet %1: the heading %2 prints there, what it heads (%3) on sheet %4")
                              .arg(at + 1)
                              .arg(quotedWords(textsOf(reading.pages[p].held[c]), 6),
                                   quotedWords(textsOf(reading.pages[p].held[h.heads]), 6))
                              .arg(headed + 1);
                break;
            }
        }
    }
    return faults;
}

QStringList halfEmptyFaults(const OurDocument &ours, const PrintedSheets &print)
{
    const Reading reading = readingOf(ours, print);
    // How far down the room between the page header's band and the page
    // footer the lowest word of the body stands (0 to 1).
    const auto filled = [](const PdfPage &page, const PageFurniture &f) {
        const double top = f.headerBottom / 20.0, foot = f.footerTop > 0 ? f.footerTop / 20.0 : page.size.height();
        double lowest = top;
        for (const PdfWord &w : page.words)
            if (w.box.center().y() > top && w.box.center().y() < foot)
                lowest = std::max(lowest, w.box.bottom());
        return foot > top ? (lowest - top) / (foot - top) : 1.0;
    };
    QStringList faults;
    for (qsizetype k = 0; k + 1 < print.sheets.size(); ++k) {
        const int p = reading.pageOf[k];
        if (reading.pageOf[k + 1] != p)
            continue;
        const PageFurniture &f = ours.furniture.value(p);
        const double ourShare = filled(ours.pages.value(p), f), share = filled(print.sheets[k], f);
        if (ourShare >= 0.5 && share < 0.5)
            faults << QStringLiteral("sheet %1: its body ends %2 % down its room, our page %3's %4 %: what went on to "
                                     "sheet %5 left it less than half full")
                          .arg(k + 1)
                          .arg(int(100 * share))
                          .arg(p + 1)
                          .arg(int(100 * ourShare))
                          .arg(k + 2);
    }
    return faults;
}

} // namespace qv::report::testing
