// Which page of ours a sheet prints is found from the bodies (an edit may
// carry a page's rows onto further sheets, which print that page's header
// and footer); where a text or a row of ours stands in the print, from its
// words found in order. Images are grey, one byte a pixel.
#include "PrintedSheetCheck.h"
#include "SheetReading_p.h"

#include "report/Fonts.h"
#include "report/ReportTypes.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <cmath>

namespace qv::report::testing {

using namespace printed;

namespace {

constexpr int kInk = 160;             // grey below which a pixel is ink
constexpr int kShown = 200;           // grey below which a pixel shows at all

// Whether the pixel or one of its neighbours is darker than `below`.
bool darkNear(const QImage &image, int x, int y, int below)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (grey(image, x + dx, y + dy) < below)
                return true;
    return false;
}

QList<QPoint> inkIn(const QImage &image, const QRect &px)
{
    QList<QPoint> ink;
    const QRect r = px.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (grey(image, x, y) < kInk)
                ink << QPoint(x, y);
    return ink;
}

QRect boundsOf(const QList<QPoint> &points)
{
    QRect r;
    for (const QPoint &p : points)
        r = r.isNull() ? QRect(p, QSize(1, 1)) : r.united(QRect(p, QSize(1, 1)));
    return r;
}

// The share of the picture's ink a sheet shows where our page has it (the
// best placement within 2 mm, as texts are read), and ink of the sheet
// there that ours does not have, as a share of ours.
struct PictureMatch
{
    double shown = 0;
    double added = 0;
};
PictureMatch matchPicture(const QImage &ours, const QImage &sheet, const QList<QPoint> &ink)
{
    const int reach = int(std::ceil(2 * kPxPerMm));
    const QRect bounds = boundsOf(ink);
    // Where the sheet shows something, a pixel either way, around the picture.
    const QRect around = bounds.adjusted(-reach, -reach, reach, reach);
    QList<bool> shows(qsizetype(around.width()) * around.height());
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            shows[qsizetype(y - around.top()) * around.width() + (x - around.left())] = darkNear(sheet, x, y, kShown);
    PictureMatch best;
    QPoint offset;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            qsizetype shown = 0;
            for (const QPoint &p : ink)
                shown += shows[qsizetype(p.y() + dy - around.top()) * around.width() + (p.x() + dx - around.left())] ? 1 : 0;
            if (const double share = double(shown) / ink.size(); share > best.shown) {
                best.shown = share;
                offset = QPoint(dx, dy);
            }
        }
    qsizetype added = 0;
    for (int y = bounds.top(); y <= bounds.bottom(); ++y)
        for (int x = bounds.left(); x <= bounds.right(); ++x)
            if (grey(sheet, x + offset.x(), y + offset.y()) < kInk && !darkNear(ours, x, y, kShown))
                ++added;
    best.added = double(added) / ink.size();
    return best;
}

qsizetype indexOf(const QList<PageText> &texts, const PageText &t)
{
    for (qsizetype i = 0; i < texts.size(); ++i)
        if (texts[i].box == t.box && texts[i].control == t.control)
            return i;
    return -1;
}

PageWords pageWords(const QList<PageText> &texts, const PageFurniture &f, const PdfPage &page)
{
    PageWords out;
    out.held = wordsOfTexts(texts, page.words);
    QList<QRectF> furniture;
    const auto wordsOf = [&](const QList<PageFurniture::Text> &list, QList<QStringList> &into) {
        for (const PageFurniture::Text &t : list) {
            const qsizetype i = indexOf(texts, t.text);
            into << (i < 0 ? QStringList() : textsOf(out.held[i]));
            furniture << inPoints(t.text.box).adjusted(-1, -1, 1, 1);
        }
    };
    wordsOf(f.header, out.header);
    wordsOf(f.footer, out.footer);
    QList<PdfWord> body;
    for (const PdfWord &w : page.words)
        if (std::none_of(furniture.begin(), furniture.end(), [&](const QRectF &r) { return r.contains(w.box.center()); }))
            body << w;
    out.body = readingOrder(body);
    return out;
}

// The words a furniture text should read on sheet `sheet` (from 0) of `count`.
QStringList expected(const PageFurniture::Text &t, const QStringList &ours, int sheet, int count)
{
    if (t.pageField == 1)
        return {QString::number(sheet + 1)};
    if (t.pageField == 2)
        return {QString::number(count)};
    return ours;
}

// The page of ours each sheet prints: sheets go with pages in order (a
// sheet with the page of the sheet before, or a later one), so that the
// words of each page's body the sheets hold add up to the most, a word
// counting the less the more pages' bodies have it (a word of one page
// counts 1, of two a quarter: labels every page repeats, and words typed,
// decide little). A sheet that holds none of them stays with the page
// before.
QList<int> pagesOfSheets(const QList<PageWords> &pages, const QList<PdfPage> &sheets, const QSet<QString> &typed)
{
    const qsizetype count = sheets.size(), n = pages.size();
    if (count == 0 || n == 0)
        return QList<int>(count, 0);
    QHash<QString, int> pagesWith;
    for (const PageWords &page : pages) {
        QSet<QString> words;
        for (const PdfWord &w : page.body)
            if (!typed.contains(w.text))
                words.insert(w.text);
        for (const QString &w : std::as_const(words))
            ++pagesWith[w];
    }
    // The words every sheet prints in its page header and footer (the
    // most any page's hold), which are no page's body: a sheet of words
    // typed alone, read by its header and footer, went with a page whose
    // body shares words with them.
    QHash<QString, int> furniture;
    for (const PageWords &page : pages) {
        QHash<QString, int> words;
        for (const QList<QStringList> *part : {&page.header, &page.footer})
            for (const QStringList &text : *part)
                for (const QString &w : text)
                    ++words[w];
        for (auto it = words.cbegin(); it != words.cend(); ++it)
            furniture[it.key()] = std::max(furniture.value(it.key()), it.value());
    }
    // shared[k][p]: the words of page p's body that sheet k holds.
    QList<QList<double>> shared(count, QList<double>(n, 0));
    for (qsizetype k = 0; k < count; ++k) {
        QHash<QString, int> words;
        for (const PdfWord &w : sheets[k].words)
            if (!typed.contains(w.text))
                ++words[w.text];
        for (auto it = furniture.cbegin(); it != furniture.cend(); ++it)
            if (auto w = words.find(it.key()); w != words.end())
                *w = std::max(0, *w - it.value());
        for (qsizetype p = 0; p < n; ++p) {
            QHash<QString, int> left = words;
            for (const PdfWord &w : pages[p].body)
                if (auto it = left.find(w.text); it != left.end() && *it > 0) {
                    --*it;
                    const int with = pagesWith.value(w.text);
                    shared[k][p] += 1.0 / (with * with);
                }
        }
    }
    // best[k][p]: the most words sheets 0..k hold with sheet k on page p;
    // from[k][p]: the page of sheet k - 1 then. Where the print has a sheet
    // for each page or more, each page has one: the sheets go through the
    // pages one by one from the first to the last (words typed into a page
    // of few words of its own, read as words of another page, took all
    // its sheets from it).
    const bool throughEach = count >= n;
    constexpr double none = -1e18;
    QList<QList<double>> best(count, QList<double>(n, none));
    QList<QList<int>> from(count, QList<int>(n, 0));
    for (qsizetype p = 0; p < n; ++p)
        if (!throughEach || p == 0)
            best[0][p] = shared[0][p];
    for (qsizetype k = 1; k < count; ++k)
        for (qsizetype p = 0; p < n; ++p) {
            // On a tie the earliest page: a sheet moves on to the next
            // page only for words of it.
            int before = throughEach ? int(std::max<qsizetype>(0, p - 1)) : 0;
            for (qsizetype q = before + 1; q <= p; ++q)
                if (best[k - 1][q] > best[k - 1][before])
                    before = int(q);
            if (best[k - 1][before] == none)
                continue;
            best[k][p] = best[k - 1][before] + shared[k][p];
            from[k][p] = before;
        }
    int page = throughEach ? int(n - 1) : 0;
    if (!throughEach)
        for (qsizetype p = 1; p < n; ++p)
            if (best[count - 1][p] >= best[count - 1][page])
                page = int(p);
    QList<int> out(count);
    for (qsizetype k = count - 1; k >= 0; --k) {
        out[k] = page;
        page = from[k][page];
    }
    return out;
}

// The words of `sheet` within 2 mm of `box` (twips), in reading order.
QList<PdfWord> wordsNear(const PdfPage &sheet, const QRect &box)
{
    const QRectF area = inPoints(box).adjusted(-kNearPt, -kNearPt, kNearPt, kNearPt);
    QList<PdfWord> there;
    for (const PdfWord &w : sheet.words)
        if (area.contains(w.box.center()))
            there << w;
    return readingOrder(there);
}

// Each header or footer text of our page in its place on the sheet; the
// sheet's words that read them go to `read`.
QStringList furnitureFaults(const QString &where, const char *what, const QList<PageFurniture::Text> &texts,
                            const QList<QStringList> &words, const PdfPage &sheet, int k, int count,
                            QList<QRectF> *read)
{
    QStringList faults;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (words[i].isEmpty())
            continue;
        const QStringList wanted = expected(texts[i], words[i], k, count);
        const QList<PdfWord> there = wordsNear(sheet, texts[i].text.box);
        qsizetype missing = 0;
        QList<qsizetype> used;
        if (findInOrder(wanted, there, &missing, &used).isEmpty())
            faults << QStringLiteral("%1%2: %3 (at %4) not there (reads %5)")
                          .arg(where, QLatin1String(what), quotedWords(wanted), at(texts[i].text.box),
                               quotedWords(textsOf(there)));
        for (const qsizetype u : std::as_const(used))
            *read << there[u].box;
    }
    return faults;
}

// A word of the body printed where our page has its page header's band
// (above its foot) or its page footer (below the footer's top): a sheet an
// edit adds starts its body where our page does.
QStringList bandFaults(const QString &where, const PdfPage &sheet, const PageFurniture &f, const QList<QRectF> &read,
                       int page)
{
    const double mm = kMmPt;
    const double headerFoot = f.headerBottom / 20.0 - mm, footerTop = f.footerTop / 20.0 + mm;
    for (const PdfWord &w : sheet.words) {
        if (read.contains(w.box))
            continue;
        const double middle = w.box.center().y();
        if (f.headerBottom > 0 && middle < headerFoot)
            return {QStringLiteral("%1header: \"%2\" at %3 mm stands in the page header, which ends at %4 mm on our page %5")
                        .arg(where, w.text)
                        .arg(w.box.top() / mm, 0, 'f', 1)
                        .arg(f.headerBottom / kMmTwips, 0, 'f', 1)
                        .arg(page + 1)};
        if (f.footerTop > 0 && middle > footerTop)
            return {QStringLiteral("%1footer: \"%2\" at %3 mm stands in the page footer, which starts at %4 mm on our page %5")
                        .arg(where, w.text)
                        .arg(w.box.top() / mm, 0, 'f', 1)
                        .arg(f.footerTop / kMmTwips, 0, 'f', 1)
                        .arg(page + 1)};
    }
    return {};
}

// The sheet holds nothing but words of our pages' headers and footers
// and numbers.
bool furnitureOnly(const PdfPage &sheet, const QSet<QString> &furniture)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    return std::all_of(sheet.words.begin(), sheet.words.end(), [&](const PdfWord &w) {
        return furniture.contains(w.text) || number.match(w.text).hasMatch();
    });
}

QStringList edgeFaults(const QString &where, const QImage &image)
{
    const int band = int(std::ceil(5 * kPxPerMm));
    const int w = image.width(), h = image.height();
    // The nearest ink to each edge, in pixels from it.
    int top = band, foot = band, left = band, right = band;
    for (int y = 0; y < h; ++y) {
        const bool nearEdge = y < band || y >= h - band;
        for (int x = 0; x < w; ++x) {
            if (!nearEdge && x >= band && x < w - band) {
                x = w - band - 1;
                continue;
            }
            if (grey(image, x, y) >= kShown)
                continue;
            top = std::min(top, y);
            foot = std::min(foot, h - 1 - y);
            left = std::min(left, x);
            right = std::min(right, w - 1 - x);
        }
    }
    QStringList faults;
    const std::pair<int, const char *> sides[] = {{top, "top"}, {foot, "foot"}, {left, "left edge"}, {right, "right edge"}};
    for (const auto &[px, side] : sides)
        if (px < band)
            faults << QStringLiteral("%1edge: ink %2 mm from the paper's %3").arg(where).arg(px / kPxPerMm, 0, 'f', 1).arg(QLatin1String(side));
    return faults;
}

// Each fault of a one-page check, said of the sheet.
QStringList ofSheet(const QString &where, const QStringList &faults)
{
    QStringList out;
    for (QString f : faults)
        out << where + QStringLiteral("overprint: ") + f.remove(QRegularExpression(QStringLiteral("^page \\d+: ")));
    return out;
}

// A text of a box in the print: on each sheet it stands on, the box's
// sides at our box's left and right, an edge above its first line and one
// below its last, the sides running between them; but no edge above it on
// a sheet after `opens`, where the box goes on from the sheet before, nor
// below it on one before `closes`, where the box goes on to the next (a
// box's text that breaks across sheets carries its sides).
QStringList boxFaults(const QRect &box, const PageText &t, const QList<Located> &words, const QList<QImage> &images,
                      int page, const QStringList &wanted, int opens, int closes)
{
    QStringList faults;
    QList<int> sheets;
    for (const Located &l : words)
        if (!sheets.contains(l.sheet))
            sheets << l.sheet;
    const int x0 = pxOfTwips(box.left()), x1 = pxOfTwips(box.left() + box.width());
    for (const int k : sheets) {
        const QImage &image = images[k];
        QRectF first, last;
        for (const Located &l : words)
            if (l.sheet == k) {
                if (first.isNull() || l.box.center().y() < first.center().y())
                    first = l.box;
                if (last.isNull() || l.box.center().y() > last.center().y())
                    last = l.box;
            }
        int top = pxOfPoints(first.center().y()), bottom = pxOfPoints(last.center().y());
        while (top >= 0 && darkRunShare(image, true, x0, x1, top, 0, kEdgeInk) < 0.8)
            --top;
        while (bottom < image.height() && darkRunShare(image, true, x0, x1, bottom, 0, kEdgeInk) < 0.8)
            ++bottom;
        QStringList missing;
        if (top < 0 && k <= opens)
            missing << QStringLiteral("no edge above it");
        if (bottom >= image.height() && k >= closes)
            missing << QStringLiteral("no edge below it");
        // Where the box goes on from or to another sheet, its sides run
        // beside the text's lines there.
        if (top < 0)
            top = pxOfPoints(first.top());
        if (bottom >= image.height())
            bottom = pxOfPoints(last.bottom());
        if (missing.isEmpty()) {
            const int reach = int(std::ceil(kPxPerMm));
            if (darkRunShare(image, false, top, bottom, x0, reach, kEdgeInk) < 0.8)
                missing << QStringLiteral("no side on its left");
            if (darkRunShare(image, false, top, bottom, x1, reach, kEdgeInk) < 0.8)
                missing << QStringLiteral("no side on its right");
        }
        if (!missing.isEmpty())
            faults << QStringLiteral("sheet %1: box: %2 (at %3) stands outside our page %4's box at %5: %6")
                          .arg(k + 1)
                          .arg(quotedWords(wanted, 6), at(t.box))
                          .arg(page + 1)
                          .arg(at(box), missing.join(QStringLiteral(", ")));
    }
    return faults;
}

// The row a mark stands on in our page: the first words (up to three) on
// its right whose middles lie level with it, else those on its left.
QList<PdfWord> rowOf(const QRect &mark, const QList<PdfWord> &body)
{
    const QRectF m = inPoints(mark);
    const double middle = m.center().y();
    const double half = std::max(m.height() / 2, 1.5 * kMmPt);
    QList<PdfWord> right, left;
    for (const PdfWord &w : body)
        if (std::abs(w.box.center().y() - middle) <= half)
            (w.box.center().x() >= m.center().x() ? right : left) << w;
    const auto byX = [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); };
    std::sort(right.begin(), right.end(), byX);
    std::sort(left.begin(), left.end(), byX);
    return right.isEmpty() ? left.mid(std::max<qsizetype>(0, left.size() - 3)) : right.mid(0, 3);
}

// A line of the sheet holding `row` in order (close together), at or after
// `fromY` points: the words' boxes.
QList<QRectF> rowIn(const QStringList &row, const QList<QList<PdfWord>> &lines, double fromY)
{
    for (const QList<PdfWord> &line : lines) {
        if (line.first().box.center().y() < fromY)
            continue;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i].text != row.first())
                continue;
            QList<QRectF> boxes{line[i].box};
            for (qsizetype j = i + 1; j < line.size() && j <= i + 6 && boxes.size() < row.size(); ++j)
                if (line[j].text == row[boxes.size()])
                    boxes << line[j].box;
            if (boxes.size() == row.size())
                return boxes;
        }
    }
    return {};
}

double middleOf(const QList<QRectF> &boxes)
{
    double sum = 0;
    for (const QRectF &b : boxes)
        sum += b.center().y();
    return boxes.isEmpty() ? 0 : sum / boxes.size();
}


// Each mark of our page (top to bottom) where its row stands in the print:
// the row's words found on a line, at or below the row before (rows move
// down, or on to later sheets, never up), and the mark's ink moved with
// them, within 1.5 mm.
QStringList markFaults(QList<QRect> marks, const QList<PdfWord> &body, int page, int start, const QImage &ours,
                       const PrintedSheets &print)
{
    QStringList faults;
    std::sort(marks.begin(), marks.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    const int count = int(print.sheets.size());
    int sheet = start;
    double fromY = 0;
    for (const QRect &mark : marks) {
        const QList<PdfWord> rowWords = rowOf(mark, body);
        const QStringList row = textsOf(rowWords);
        const QRectF m = inPoints(mark);
        const QList<QPoint> ink =
            inkIn(ours, QRect(pxOfPoints(m.left()), pxOfPoints(m.top()), pxOfPoints(m.width()) + 1, pxOfPoints(m.height()) + 1)
                            .adjusted(-3, -3, 3, 3));
        if (row.isEmpty() || ink.isEmpty())
            continue;
        QList<QRectF> boxes;
        for (const PdfWord &w : rowWords)
            boxes << w.box;
        QList<QRectF> found;
        int k = sheet;
        for (; k < count; ++k) {
            double from = k == sheet ? fromY : 0;
            if (k == start)
                from = std::max(from, m.top() - kNearPt);
            found = rowIn(row, linesOf(print.sheets[k].words), from);
            if (!found.isEmpty())
                break;
        }
        if (found.isEmpty()) {
            faults << QStringLiteral("our page %1: the row %2 of the mark at %3 is on no line of the print")
                          .arg(page + 1)
                          .arg(quotedWords(row), at(mark));
            continue;
        }
        sheet = k;
        fromY = middleOf(found) - kMmPt;
        const QRect expected = boundsOf(ink).translated(0, pxOfPoints(middleOf(found) - middleOf(boxes)));
        const int mm = int(kPxPerMm);
        const QList<QPoint> there = inkIn(print.images[k], expected.adjusted(-mm, -mm, mm, mm));
        const QPointF off = QRectF(boundsOf(there)).center() - QRectF(expected).center();
        if (there.size() < ink.size() * 3 / 10 || std::abs(off.x()) > 1.5 * kPxPerMm || std::abs(off.y()) > 1.5 * kPxPerMm)
            faults << QStringLiteral("sheet %1: mark at %2 of our page %3 is not on its row %4")
                          .arg(k + 1)
                          .arg(at(mark))
                          .arg(page + 1)
                          .arg(quotedWords(row));
    }
    return faults;
}

} // namespace

namespace printed {

QString at(const QRect &r)
{
    return QStringLiteral("(%1, %2) mm").arg(r.left() / kMmTwips, 0, 'f', 1).arg(r.top() / kMmTwips, 0, 'f', 1);
}

QString quotedWords(const QStringList &words, int most)
{
    return QStringLiteral("\"%1%2\"").arg(words.mid(0, most).join(QLatin1Char(' ')),
                                         words.size() > most ? QStringLiteral("…") : QString());
}

int grey(const QImage &image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return 255;
    return image.constScanLine(y)[x];
}

QList<Located> locate(const QStringList &wanted, const PageText &t, const QList<QList<PdfWord>> &streams, int start)
{
    const QRectF box = inPoints(t.box);
    QList<PdfWord> column;
    QList<int> sheetOf;
    for (int k = start; k < streams.size(); ++k)
        for (const PdfWord &w : streams[k])
            if (w.box.center().x() >= box.left() - kNearPt && w.box.center().x() <= box.right() + kNearPt
                && (k > start || w.box.center().y() >= box.top() - kNearPt)) {
                column << w;
                sheetOf << k;
            }
    qsizetype missing = 0;
    QList<Located> out;
    for (const qsizetype i : findInOrder(wanted, column, &missing))
        out << Located{sheetOf[i], column[i].box};
    return out;
}

Reading readingOf(const OurDocument &ours, const PrintedSheets &print)
{
    Reading r;
    for (qsizetype p = 0; p < ours.pages.size(); ++p)
        r.pages << pageWords(ours.texts.value(p), ours.furniture.value(p), ours.pages[p]);
    for (const PdfPage &sheet : print.sheets)
        r.streams << readingOrder(sheet.words);
    QSet<QString> typed;
    for (const QString &t : ours.typed)
        for (const QString &w : tokens(t))
            typed.insert(w);
    r.pageOf = pagesOfSheets(r.pages, print.sheets, typed);
    r.starts = QList<int>(r.pages.size(), -1);
    for (qsizetype k = print.sheets.size() - 1; k >= 0; --k)
        r.starts[r.pageOf[k]] = int(k);
    return r;
}

QList<qsizetype> bodyTexts(const QList<PageText> &texts, const PageFurniture &f)
{
    QList<qsizetype> out;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const auto same = [&](const PageFurniture::Text &t) { return t.text.box == texts[i].box && t.text.control == texts[i].control; };
        if (std::none_of(f.header.begin(), f.header.end(), same) && std::none_of(f.footer.begin(), f.footer.end(), same))
            out << i;
    }
    return out;
}

int firstStroke(const QImage &image, int from, int to)
{
    const int least = int(5 * kPxPerMm);
    for (int y = std::max(0, from); y < std::min(to, image.height()); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = grey(image, x, y) < kEdgeInk ? run + 1 : 0;
            if (run >= least)
                return y;
        }
    }
    return -1;
}

} // namespace printed

PageFurniture pageFurniture(const Page &page)
{
    PageFurniture f;
    const QList<PageText> texts = pageTexts(page);
    const int mm = int(kMmTwips);
    for (const PageItem &it : page.items) {
        const ItemStyle &st = it.style;
        const bool furniture =
            it.sectionKind == SectionKind::PageHeader || it.sectionKind == SectionKind::PageFooter;
        const bool text = (it.kind == PageItem::Text || it.kind == PageItem::RichText) && !it.text.trimmed().isEmpty();
        // The page header's band as the run placed it, the page footer's
        // first item.
        if (it.sectionKind == SectionKind::PageHeader && showsInk(it))
            f.headerBottom = std::max(f.headerBottom, it.bandBottom);
        if (it.sectionKind == SectionKind::PageFooter && showsInk(it))
            f.footerTop = f.footerTop > 0 ? std::min(f.footerTop, it.rect.top()) : it.rect.top();
        if (text && furniture) {
            const PageFurniture::Text t{pageText(it), it.pageField};
            (it.sectionKind == SectionKind::PageHeader ? f.header : f.footer) << t;
        }
        if (it.kind == PageItem::Picture && !it.image.isNull()) {
            if (it.sectionKind == SectionKind::PageHeader)
                f.pictures << it.rect;
            else if (!furniture && it.rect.width() <= 15 * mm && it.rect.height() <= 8 * mm)
                f.marks << it.rect;
        }
        if (it.kind == PageItem::Line && !furniture && st.lineStyle != 0 && showsOnWhite(st.lineColor)) {
            const int length = std::max(std::abs(it.line.dx()), std::abs(it.line.dy()));
            if (length >= mm / 2 && length < 5 * mm)
                f.marks << QRect(it.line.p1(), it.line.p2()).normalized();
        }
        const bool outlined = it.kind == PageItem::Shape && st.shape == 0 && st.lineStyle != 0 && showsOnWhite(st.lineColor);
        const bool bordered = text && std::all_of(std::begin(st.borderStyle), std::end(st.borderStyle), [](int b) { return b != 0; })
                              && showsOnWhite(st.borderColor);
        if ((outlined && it.rect.width() >= 5 * mm && it.rect.height() >= 5 * mm) || bordered) {
            PageFurniture::Box box{it.rect, {}};
            const QRect room = it.rect.adjusted(-mm / 2, -mm / 2, mm / 2, mm / 2);
            for (const PageText &t : texts)
                if (room.contains(t.box))
                    box.texts << t;
            if (!box.texts.isEmpty())
                f.boxes << box;
        }
    }
    return f;
}

QList<QRect> furnitureBoxes(const OurDocument &ours)
{
    QList<QRect> boxes;
    for (const PageFurniture &f : ours.furniture)
        for (const QList<PageFurniture::Text> *part : {&f.header, &f.footer})
            for (const PageFurniture::Text &t : *part)
                if (!boxes.contains(t.text.box))
                    boxes << t.text.box;
    return boxes;
}

PrintedSheets readPrint(const QString &pdf)
{
    return PrintedSheets{readPdfPages(pdf), pageImages(pdf, kSheetDpi)};
}

QStringList footerBandFaults(const OurDocument &ours, const PrintedSheets &print)
{
    if (ours.pages.isEmpty())
        return {};
    const Reading reading = readingOf(ours, print);
    const int count = int(print.sheets.size());
    QStringList faults;
    for (int k = 0; k < count; ++k) {
        const int p = reading.pageOf[k];
        const QString where = QStringLiteral("sheet %1: ").arg(k + 1);
        // The footer alone: a report's opening band may stand above the
        // page header on the first page.
        PageFurniture f = ours.furniture.value(p);
        f.headerBottom = 0;
        QList<QRectF> read;
        furnitureFaults(where, "footer", f.footer, reading.pages[p].footer, print.sheets[k], k, count, &read);
        faults << bandFaults(where, print.sheets[k], f, read, p);
    }
    return faults;
}

QStringList sheetFaults(const OurDocument &ours, const PrintedSheets &print)
{
    QStringList faults;
    const int count = int(print.sheets.size());
    if (print.images.size() != count)
        return {QStringLiteral("the print's %1 sheets gave %2 images").arg(count).arg(print.images.size())};
    const Reading reading = readingOf(ours, print);
    const QList<PageWords> &pages = reading.pages;
    const QList<QList<PdfWord>> &streams = reading.streams;
    const QList<int> &pageOf = reading.pageOf, &starts = reading.starts;
    QSet<QString> furniture;
    for (const PageWords &page : std::as_const(pages))
        for (const QList<QStringList> *part : {&page.header, &page.footer})
            for (const QStringList &words : *part)
                for (const QString &w : words)
                    furniture.insert(w);
    for (qsizetype p = 0; p < starts.size(); ++p)
        if (starts[p] < 0)
            faults << QStringLiteral("our page %1's body (%2) is on no sheet").arg(p + 1).arg(quotedWords(textsOf(pages[p].body), 6));

    for (int k = 0; k < count; ++k) {
        const int p = pageOf[k];
        const QString where = QStringLiteral("sheet %1: ").arg(k + 1);
        const PdfPage &sheet = print.sheets[k];
        const PageFurniture &f = ours.furniture.value(p);
        QList<QRectF> read;
        faults << furnitureFaults(where, "header", f.header, pages[p].header, sheet, k, count, &read)
               << furnitureFaults(where, "footer", f.footer, pages[p].footer, sheet, k, count, &read);
        faults << bandFaults(where, sheet, f, read, p);
        for (const QRect &r : f.pictures) {
            const QRect px(pxOfTwips(r.left()), pxOfTwips(r.top()), pxOfTwips(r.width()), pxOfTwips(r.height()));
            const QList<QPoint> ink = inkIn(ours.images.value(p), px);
            if (ink.size() < 20)
                continue;
            const PictureMatch m = matchPicture(ours.images.value(p), print.images[k], ink);
            if (m.shown < 0.9 || m.added > 0.1)
                faults << QStringLiteral("%1logo (at %2): %3 % of our page %4's picture shows, ink of %5 % of it added")
                              .arg(where, at(r))
                              .arg(int(100 * m.shown))
                              .arg(p + 1)
                              .arg(int(100 * m.added));
        }
        if (furnitureOnly(sheet, furniture))
            faults << QStringLiteral("%1holds only header and footer words").arg(where);
        faults << ofSheet(where, pageFaults(QList<PdfPage>{sheet})) << ofSheet(where, coverFaults(QList<PdfPage>{sheet}))
               << ofSheet(where, overlapFaults(QList<PdfPage>{sheet}))
               << edgeFaults(where, print.images[k]);
    }

    for (qsizetype p = 0; p < ours.pages.size() && p < starts.size(); ++p) {
        if (starts[p] < 0)
            continue;
        const PageFurniture &f = ours.furniture.value(p);
        for (const PageFurniture::Box &box : f.boxes) {
            // Each text's words located, and the sheets the box's texts
            // start and end on.
            QList<std::pair<PageText, QList<Located>>> located;
            int opens = INT_MAX, closes = -1;
            for (const PageText &t : box.texts) {
                const qsizetype i = indexOf(ours.texts.value(p), t);
                if (i < 0 || pages[p].held[i].isEmpty())
                    continue;
                located << std::pair{t, locate(textsOf(pages[p].held[i]), t, streams, starts[p])};
                for (const Located &l : located.last().second) {
                    opens = std::min(opens, l.sheet);
                    closes = std::max(closes, l.sheet);
                }
            }
            // A text not found in order is a fault of its words.
            for (const auto &[t, words] : std::as_const(located))
                faults << boxFaults(box.rect, t, words, print.images, int(p),
                                    textsOf(pages[p].held[indexOf(ours.texts.value(p), t)]), opens, closes);
        }
        faults << markFaults(f.marks, pages[p].body, int(p), starts[p], ours.images.value(int(p)), print);
    }
    return faults;
}

} // namespace qv::report::testing
