// Words from pdftotext's boxes; strokes from the paths pdftocairo writes
// (stroked paths only: glyphs are filled). A white stroke shows nothing on
// white paper and is left out.
#include "PdfPageCheck.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTransform>
#include <QXmlStreamReader>
#include <QFile>

#include <algorithm>
#include <numeric>
#include <cmath>

namespace qv::report::testing {
namespace {

// Gives what the tool printed, or an empty array when it could not be started or did not end in
// time, so a caller cannot tell a failed run from one that printed nothing. The exit code is not
// looked at.
QByteArray runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    // The limit is in milliseconds, two minutes in all. On a timeout the process object goes out
    // of scope here, and its destructor kills the tool if it still runs.
    if (!p.waitForFinished(120000))
        return {};
    return p.readAllStandardOutput();
}

} // namespace

// Runs pdftotext with its output sent to standard output ("-") and takes the XML in one pass: a
// page element opens a new entry and the words after it go into that entry, in the tool's order.
// If the tool gives nothing, the list is empty.
QList<PdfPage> readPdfWords(const QString &pdf)
{
    QList<PdfPage> pages;
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == u"page") {
            PdfPage p;
            p.size = QSizeF(a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble());
            pages << p;
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            const QRectF box(QPointF(a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble()),
                             QPointF(a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble()));
            // Ligatures the PDF draws ("ﬁ") read as their letters.
            pages.last().words << PdfWord{box, xml.readElementText().normalized(QString::NormalizationForm_KC)};
        }
    }
    return pages;
}

// Finds the first word on the page that equals the given one exactly, and gives the texts to its
// right on the same line, from left to right. The list is empty when the word is missing or ends
// its line; a second occurrence further on is not considered.
QStringList wordsAfter(const PdfPage &page, const QString &word)
{
    const auto at = std::find_if(page.words.begin(), page.words.end(), [&](const PdfWord &w) { return w.text == word; });
    if (at == page.words.end())
        return {};
    // On its line: the middle within a third of its height of its middle.
    QList<PdfWord> after;
    // With a word 12 high, another counts as on its line when their middles are less than 4 apart.
    // The test on the left edge also keeps the found word itself out.
    for (const PdfWord &w : page.words)
        if (std::abs(w.box.center().y() - at->box.center().y()) < at->box.height() / 3 && w.box.left() > at->box.right())
            after << w;
    // The tool's order need not be the reading order across a line, so the words are put in order
    // by their left edges before they are joined.
    std::sort(after.begin(), after.end(), [](const PdfWord &a, const PdfWord &b) { return a.box.left() < b.box.left(); });
    QStringList out;
    for (const PdfWord &w : after)
        out << w.text;
    return out;
}

// Each sheet must carry its own position and the total after "Pagina": the second of three has to
// read "2 de 3" and nothing more. Any further word on that line to the right becomes part of the
// footer text and makes a fault.
QStringList pageNumberFaults(const QList<PdfPage> &sheets)
{
    const QString pagina = QStringLiteral("Pagina");
    QStringList faults;
    for (qsizetype k = 0; k < sheets.size(); ++k) {
        const QList<PdfWord> &words = sheets[k].words;
        if (std::none_of(words.begin(), words.end(), [&](const PdfWord &w) { return w.text == pagina; })) {
            faults << QStringLiteral("sheet %1 has no \"Pagina\"").arg(k + 1);
            // Without this the sheet would be told a second time, with an empty number.
            continue;
        }
        const QString footer = wordsAfter(sheets[k], pagina).join(QLatin1Char(' '));
        if (footer != QStringLiteral("%1 de %2").arg(k + 1).arg(sheets.size()))
            faults << QStringLiteral("sheet %1 reads \"Pagina %2\"").arg(k + 1).arg(footer);
    }
    return faults;
}

namespace {

// Reads the six numbers of an SVG matrix(a,b,c,d,e,f), which QTransform takes in the same order.
// An element with no transform, or with one written in another form, gets the identity.
QTransform transformOf(QStringView attr)
{
    static const QRegularExpression matrix(QStringLiteral("matrix\\(([^)]*)\\)"));
    const auto m = matrix.match(attr);
    if (!m.hasMatch())
        return {};
    const QStringList v = m.captured(1).split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
    if (v.size() != 6)
        return {};
    return QTransform(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(),
                      v[5].toDouble());
}

// Straight pieces of an SVG path ("M x y L x y ... Z"); curves are skipped.
void addPath(PdfPage &page, QStringView d, const QTransform &t)
{
    // Works on tokens parted by spaces only, so each command letter and each coordinate has to
    // stand alone. "M 0 0 L 10 0 L 10 5 L 0 5 Z" under the identity gives four strokes, the last
    // of them from Z, and one frame 10 by 5.
    const QStringList tokens = d.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<QPointF> figure;
    QPointF start, at;
    bool straight = true;
    auto closeFigure = [&](bool closed) {
        // Only a figure closed by Z, with no curve and at least four points, may be a frame. Every
        // point must then lie within 0.5 of a corner of the bounding box, which rules out slanted
        // shapes.
        if (closed && straight && figure.size() >= 4) {
            double x0 = figure[0].x(), x1 = x0, y0 = figure[0].y(), y1 = y0;
            for (const QPointF &p : figure) {
                x0 = std::min(x0, p.x());
                x1 = std::max(x1, p.x());
                y0 = std::min(y0, p.y());
                y1 = std::max(y1, p.y());
            }
            const QRectF r(QPointF(x0, y0), QPointF(x1, y1));
            bool upright = true;
            for (const QPointF &p : figure)
                upright = upright && (std::abs(p.x() - r.left()) < 0.5 || std::abs(p.x() - r.right()) < 0.5)
                          && (std::abs(p.y() - r.top()) < 0.5 || std::abs(p.y() - r.bottom()) < 0.5);
            // A box one point thin or less is a rule, not a frame that could hold a word. Its
            // sides are still kept as strokes.
            if (upright && r.width() > 1 && r.height() > 1)
                page.frames << r;
        }
        figure.clear();
        straight = true;
    };
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString &op = tokens[i];
        if ((op == u"M" || op == u"L") && i + 2 < tokens.size()) {
            const QPointF p = t.map(QPointF(tokens[i + 1].toDouble(), tokens[i + 2].toDouble()));
            i += 2;
            if (op == u"M") {
                // A move ends the figure before it, which was not closed by Z if it still has
                // points, so it is dropped without making a frame.
                closeFigure(false);
                start = p;
            } else {
                page.strokes << QLineF(at, p);
            }
            figure << p;
            at = p;
        } else if (op == u"C" && i + 6 < tokens.size()) {
            // Only the curve's end point is kept, so that a line after it starts from the right
            // place. The curve adds no stroke and bars its figure from being a frame.
            at = t.map(QPointF(tokens[i + 5].toDouble(), tokens[i + 6].toDouble()));
            straight = false;
            i += 6;
        } else if (op == u"Z") {
            // Z draws the closing side itself, unless the path has already come back to its start.
            if (at != start)
                page.strokes << QLineF(at, start);
            closeFigure(true);
            at = start;
        }
    }
}

// The bounding box of every point of an SVG path.
QRectF pathBox(QStringView d)
{
    const QStringList tokens = d.toString().split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
    QList<double> numbers;
    // Command letters fail to convert and drop out, and what is left is read as x, y pairs. This
    // holds for M, L, C and Z, but a command with a single coordinate would shift the pairs.
    // Control points of curves count too, so the box may be larger than the curve.
    for (const QString &t : tokens) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (ok)
            numbers << v;
    }
    if (numbers.size() < 2)
        return {};
    double x0 = numbers[0], x1 = x0, y0 = numbers[1], y1 = y0;
    for (qsizetype i = 2; i + 1 < numbers.size(); i += 2) {
        x0 = std::min(x0, numbers[i]);
        x1 = std::max(x1, numbers[i]);
        y0 = std::min(y0, numbers[i + 1]);
        y1 = std::max(y1, numbers[i + 1]);
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QStringView hrefOf(const QXmlStreamAttributes &a)
{
    // The name is compared without its namespace prefix, so both "href" and "xlink:href" are
    // found.
    for (const QXmlStreamAttribute &at : a)
        if (at.name() == u"href")
            return at.value();
    return {};
}

// Strokes, glyphs, fills and pictures in the order the page paints them.
void readStrokes(const QString &pdf, QList<PdfPage> &pages)
{
    // The directory is declared before the file so that it is destroyed after it: the file is
    // closed first, then removed with its directory.
    QTemporaryDir dir;
    const QString svg = dir.filePath(QStringLiteral("pages.svg"));
    runTool(QStringLiteral("pdftocairo"), {QStringLiteral("-svg"), pdf, svg});
    QFile f(svg);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QXmlStreamReader xml(&f);
    int index = -1;
    int defs = 0;
    // One counter for glyphs and covers together: of two on a page, the one with the higher number
    // was painted later and lies on top. It runs on from page to page, which does no harm as only
    // items of one page are compared.
    int order = 0;
    // A stack with the full transform of each open group. Its first entry is the identity and is
    // never popped. It grows and shrinks together with the stack of clips.
    QList<QTransform> groups{QTransform()};
    // Each group's clip on the page (an empty box: none).
    QList<QRectF> clips{QRectF()};
    QHash<QString, QSizeF> images;
    QHash<QString, QRectF> clipPaths;
    QString inClip;
    const auto page = [&]() -> PdfPage * {
        // A single-page file has no <page> element.
        const int at = index < 0 ? 0 : index;
        // Pages are those the word reading made; anything drawn on a page beyond them is dropped.
        return at < pages.size() ? &pages[at] : nullptr;
    };
    const auto cover = [&](QRectF box, bool picture) {
        if (!clips.last().isNull())
            box = box.intersected(clips.last());
        if (PdfPage *p = page(); p && !box.isEmpty())
            p->covers << PdfCover{box, order++, picture};
    };
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == u"g" && groups.size() > 1) {
                groups.removeLast();
                clips.removeLast();
            } else if (xml.name() == u"defs" || xml.name() == u"symbol") {
                --defs;
            } else if (xml.name() == u"clipPath") {
                inClip.clear();
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        const QTransform own = transformOf(a.value(QLatin1String("transform")));
        if (xml.name() == u"page") {
            ++index;
        } else if (xml.name() == u"defs" || xml.name() == u"symbol") {
            // Counts the open defs and symbol elements, which may nest. While it is above zero,
            // shapes are being defined and not painted, so the outlines of glyphs add no strokes
            // or covers.
            ++defs;
        } else if (xml.name() == u"clipPath") {
            inClip = a.value(QLatin1String("id")).toString();
        } else if (xml.name() == u"g") {
            // QTransform applies the left factor first, so the element's own transform comes
            // before its parent's. With an own scale of 2 inside a shift of 10, x = 3 lands on 16;
            // the other order would give 26.
            groups << own * groups.last();
            QRectF clip = clips.last();
            static const QRegularExpression url(QStringLiteral("url\\(#([^)]*)\\)"));
            // The clip must have been defined earlier in the file, as there is one pass; an
            // unknown id leaves the parent's clip in force. The clip's box is mapped by the
            // transform just pushed, the group's own included.
            if (const auto m = url.match(a.value(QLatin1String("clip-path"))); m.hasMatch() && clipPaths.contains(m.captured(1))) {
                const QRectF box = groups.last().mapRect(clipPaths.value(m.captured(1)));
                clip = clip.isNull() ? box : clip.intersected(box);
            }
            // Pushed for a group without a clip as well, since the end of every group pops both
            // stacks.
            clips << clip;
        } else if (xml.name() == u"path" && !inClip.isEmpty()) {
            // This case stands before the one for painted paths, so that a clip's outline is not
            // taken for a fill or a stroke.
            clipPaths.insert(inClip, own.mapRect(pathBox(a.value(QLatin1String("d")))));
        } else if (xml.name() == u"image") {
            const QSizeF size(a.value(QLatin1String("width")).toDouble(), a.value(QLatin1String("height")).toDouble());
            // A defined image only leaves its size under its id, and covers something when a use
            // element places it. One outside the definitions is painted where it stands.
            if (defs > 0)
                images.insert(a.value(QLatin1String("id")).toString(), size);
            else
                cover((own * groups.last())
                          .mapRect(QRectF(QPointF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble()), size)),
                      true);
        } else if (xml.name() == u"use" && defs == 0) {
            const QStringView href = hrefOf(a);
            const QPointF at(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble());
            const QTransform t = own * groups.last();
            if (href.startsWith(u"#glyph")) {
                if (PdfPage *p = page())
                    p->glyphs << PdfGlyph{t.map(at), order++};
            } else if (href.size() > 1 && images.contains(href.mid(1).toString())) {
                cover(t.mapRect(QRectF(at, images.value(href.mid(1).toString()))), true);
            }
        } else if ((xml.name() == u"path" || xml.name() == u"rect") && defs == 0) {
            const QStringView style = a.value(QLatin1String("style"));
            const QTransform t = own * groups.last();
            // A fill that shows: not none, not see-through.
            if (style.contains(u"fill:") && !style.contains(u"fill:none") && !style.contains(u"fill-opacity:0;")) {
                const QRectF box = xml.name() == u"rect"
                                       ? QRectF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble(),
                                                a.value(QLatin1String("width")).toDouble(),
                                                a.value(QLatin1String("height")).toDouble())
                                       : pathBox(a.value(QLatin1String("d")));
                cover(t.mapRect(box), false);
            }
            if (xml.name() == u"rect" || !style.contains(u"stroke-width") || style.contains(u"stroke:none")
                || style.contains(u"stroke:rgb(100%,100%,100%)"))
                continue;
            if (PdfPage *p = page())
                addPath(*p, a.value(QLatin1String("d")), t);
        }
    }
}

QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

} // namespace

QList<PdfPage> readPdfPages(const QString &pdf)
{
    // The words come first because they create the pages that the drawing pass then fills.
    QList<PdfPage> pages = readPdfWords(pdf);
    readStrokes(pdf, pages);
    return pages;
}

QStringList pageFaults(const QList<PdfPage> &pages)
{
    QStringList faults;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const PdfPage &page = pages[n];
        const QString where = QStringLiteral("page %1: ").arg(n + 1);
        const auto &words = page.words;
        // Boxes hold a word's ascent and descent: lines set one under the
        // other touch, so a quarter of the height is allowed either way.
        auto core = [](const QRectF &b) {
            // A word from 100 to 112 keeps 103 to 109, so a word of the same height set lower
            // meets it only if it starts above 106.
            const double dy = b.height() * 0.25;
            return b.adjusted(0.5, dy, -0.5, -dy);
        };
        for (qsizetype i = 0; i < words.size(); ++i)
            for (qsizetype j = i + 1; j < words.size(); ++j)
                if (core(words[i].box).intersects(core(words[j].box)))
                    faults << where + quoted(words[i].text) + QStringLiteral(" over ") + quoted(words[j].text);
        for (const PdfWord &w : words) {
            const QRectF c = core(w.box);
            for (const QLineF &s : page.strokes) {
                // A level or upright line has a box with no height or no width, for which
                // QRectF::intersects is false, so the edges are compared one by one. Slanted
                // strokes pass both tests. A rule at 110 under a word from 100 to 112 counts as an
                // underline, one at 106 goes through it.
                const QRectF span = QRectF(s.p1(), s.p2()).normalized();
                const bool across = std::abs(s.dy()) < 0.5 && span.left() < c.right() - 1 && span.right() > c.left() + 1
                                    && span.top() > c.top() && span.top() < c.bottom();
                const bool upright = std::abs(s.dx()) < 0.5 && span.left() > c.left() + 0.5
                                     && span.left() < c.right() - 0.5 && span.top() < c.bottom() && span.bottom() > c.top();
                if (across || upright) {
                    faults << where + QStringLiteral("rule through ") + quoted(w.text);
                    break;
                }
            }
            // The word starts inside the frame and the frame's lower edge cuts the middle of its
            // height. That edge is also among the strokes, so one word can be told for both.
            for (const QRectF &f : page.frames)
                if (w.box.left() >= f.left() - 0.5 && w.box.right() <= f.right() + 0.5 && w.box.top() >= f.top()
                    && c.top() < f.bottom() && c.bottom() > f.bottom()) {
                    faults << where + QStringLiteral("frame ends above ") + quoted(w.text);
                    break;
                }
        }
    }
    return faults;
}

// Compares whole word boxes, not their middles, and lets them share up to the given part of the
// lower one's height. With a share of 0.25, words at 100 to 112 and 109 to 119 overlap by 3 where
// 2.5 is allowed, and are a fault.
QStringList overlapFaults(const QList<PdfPage> &pages, double share)
{
    QStringList faults;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const QList<PdfWord> &words = pages[n].words;
        // By their left edges, so that only words that may cross are met;
        // each pair told in the page's order.
        QList<qsizetype> byLeft(words.size());
        std::iota(byLeft.begin(), byLeft.end(), 0);
        std::sort(byLeft.begin(), byLeft.end(), [&](qsizetype a, qsizetype b) { return words[a].box.left() < words[b].box.left(); });
        // The inner loop can stop at the first word that starts past this one's right edge, less
        // half a point, because all later ones start no further left.
        for (qsizetype i = 0; i < byLeft.size(); ++i)
            for (qsizetype j = i + 1; j < byLeft.size() && words[byLeft[j]].box.left() < words[byLeft[i]].box.right() - 0.5; ++j) {
                const qsizetype first = std::min(byLeft[i], byLeft[j]), second = std::max(byLeft[i], byLeft[j]);
                const QRectF &a = words[first].box, &b = words[second].box;
                // Negative when one word stands wholly above the other.
                const double down = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
                const double least = std::min(a.height(), b.height());
                if (down > share * least)
                    faults << QStringLiteral("page %1: %2 overlaps %3 by %4 pt of %5")
                                  .arg(n + 1)
                                  .arg(quoted(words[first].text), quoted(words[second].text))
                                  .arg(down, 0, 'f', 1)
                                  .arg(least, 0, 'f', 1);
            }
    }
    return faults;
}

// Needs pages from readPdfPages: with the words alone there are no glyphs, and nothing is found.
// Glyphs are tied to a word by their origins falling in its box, and the first cover that hides or
// crosses it gives the word's single fault.
QStringList coverFaults(const QList<PdfPage> &pages)
{
    QStringList faults;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const PdfPage &page = pages[n];
        for (const PdfWord &w : page.words) {
            const QRectF &b = w.box;
            const QRectF core = b.adjusted(0.5, b.height() * 0.25, -0.5, -b.height() * 0.25);
            QString fault;
            for (const PdfGlyph &g : page.glyphs) {
                if (g.origin.x() < b.left() - 0.5 || g.origin.x() > b.right() || g.origin.y() < b.top()
                    || g.origin.y() > b.bottom() + 0.5)
                    continue;
                // A point inside the glyph's letter: a little right of its
                // origin, a quarter of the line above its baseline.
                const QPointF inside(std::min(g.origin.x() + b.height() / 4, b.right()), g.origin.y() - b.height() / 4);
                for (const PdfCover &c : page.covers) {
                    const QRectF across = c.box.intersected(core);
                    // A box or picture hides a letter only if painted after it. A picture that
                    // crosses the word's middle by more than a point each way is a fault in either
                    // order, even when it lies behind the text.
                    if (c.order > g.order && c.box.contains(inside))
                        fault = c.picture ? QStringLiteral(" under a picture") : QStringLiteral(" under a box");
                    else if (c.picture && across.width() > 1 && across.height() > 1)
                        fault = QStringLiteral(" across a picture");
                    if (!fault.isEmpty())
                        break;
                }
                if (!fault.isEmpty())
                    break;
            }
            if (!fault.isEmpty())
                faults << QStringLiteral("page %1: ").arg(n + 1) + quoted(w.text) + fault;
        }
    }
    return faults;
}

// Looks for the patterns anywhere inside a single word, so "(01/01/1900)" is found as well. The
// match minds case: "@pName" is told, "@page" is not. A text that is split into several words is
// not put together again.
QStringList leakFaults(const QList<PdfPage> &pages)
{
    static const QRegularExpression leak(QStringLiteral("01/01/1900|01-01-1900|@p[A-Z]|\\\\rtf1"));
    QStringList faults;
    for (qsizetype n = 0; n < pages.size(); ++n)
        for (const PdfWord &w : pages[n].words)
            if (leak.match(w.text).hasMatch())
                faults << QStringLiteral("page %1: ").arg(n + 1) + quoted(w.text);
    return faults;
}

} // namespace qv::report::testing
