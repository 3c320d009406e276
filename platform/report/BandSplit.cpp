// A band split between pages: the cut moved up to the line a text crosses
// it at, or above what does not split, a box or an upright rule cut in
// two, and the texts of a row cut at different heights given room to end
// below it.
#include "report/Band_p.h"

#include "report/Fonts.h"
#include "report/PageDocument.h"
#include "report/RichTextRuns.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace qv::report {

namespace {

// A text field's document, made the first time the field is cut: its
// lines as the band wrapped them, for the cut to fall between.
void ensureDoc(FlowItem &fi)
{
    if (fi.doc)
        return;
    auto d = std::make_unique<QTextDocument>();
    d->setDocumentMargin(0);
    d->setDefaultFont(twipsFont(fi.item.style.font));
    // The lines break where the pages break them: a line separator marks
    // each wrap, and the document itself never wraps.
    const QString &text = fi.item.text;
    QString t;
    if (fi.item.style.wordWrap) {
        const QList<qsizetype> starts = lineStarts(fi.item.style.font, textWidth(fi.item), text);
        qsizetype prev = 0;
        for (qsizetype k = 1; k < starts.size(); ++k) {
            t += QStringView(text).mid(prev, starts[k] - prev);
            if (text[starts[k] - 1] != QLatin1Char('\n'))
                t += QChar::LineSeparator;
            prev = starts[k];
        }
        t += QStringView(text).mid(prev);
    } else {
        t = text;
    }
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextOption option = textOption(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    d->setDefaultTextOption(option);
    d->setPlainText(t);
    d->setTextWidth(textWidth(fi.item));
    fi.doc = std::make_shared<LaidOutText>(std::move(d));
    fi.docStart = 0;
    fi.docEnd = fi.doc->end();
    fi.docY0 = 0;
}

// The text of a split field between two document positions, without the
// marks of its wraps.
QString textSlice(QTextDocument &d, int from, int to)
{
    QTextCursor cur(&d);
    cur.setPosition(from);
    cur.setPosition(std::min(to, d.characterCount() - 1), QTextCursor::KeepAnchor);
    QString t = cur.selectedText();
    t.remove(QChar::LineSeparator);
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return t;
}

// The best cut at or above `cut` inside the item: {band y, doc position}.
std::pair<int, int> lineCut(FlowItem &fi, int cut)
{
    ensureDoc(fi);
    int bestY = -1, bestPos = -1;
    fi.doc->blocks(fi.docStart, [&](const LaidOutText::Block &b) {
        if (b.position > fi.docEnd)
            return false;
        QTextLayout *tl = b.block.layout();
        for (int i = firstLineFrom(*tl, fi.docStart - b.position); i < tl->lineCount(); ++i) {
            QTextLine line = tl->lineAt(i);
            const int pos = b.position + line.textStart();
            const double top = b.top + line.y();
            const int bandY = fi.item.rect.top() + int(std::floor(top - fi.docY0));
            if (pos > fi.docStart && bandY <= cut) {
                bestY = bandY;
                bestPos = pos;
            }
            if (bandY > cut)
                return false;
        }
        return true;
    });
    return {bestY, bestPos};
}

bool isBox(const PageItem &it)
{
    return it.kind == PageItem::Shape || (it.kind == PageItem::Line && it.line.x1() == it.line.x2());
}

// A box crossing `c` (band coordinates) as two: above the cut, and the
// rest from the top of the next part.
std::pair<FlowItem, FlowItem> boxCut(const FlowItem &fi, int c)
{
    const QRect r = fi.item.rect;
    FlowItem head = fi, tail = fi;
    head.item.rect.setHeight(c - r.top());
    tail.item.rect = QRect(r.left(), 0, r.width(), r.top() + r.height() - c);
    if (fi.item.kind == PageItem::Line) {
        const QLine &l = fi.item.line;
        const int top = std::min(l.y1(), l.y2()), bottom = std::max(l.y1(), l.y2());
        head.item.line = QLine(l.x1(), top, l.x1(), c);
        tail.item.line = QLine(l.x1(), 0, l.x1(), bottom - c);
    }
    return {head, tail};
}

} // namespace

QString partText(const FlowItem &fi)
{
    return textSlice(fi.doc->text(), fi.docStart, fi.docEnd);
}

std::pair<Band, Band> split(Band &band, int cut, bool forced, bool atPageTop)
{
    int c = cut;
    for (int round = 0; round < 64; ++round) {
        bool changed = false;
        for (FlowItem &fi : band.items) {
            const QRect &r = fi.item.rect;
            if (r.top() >= c || r.top() + r.height() <= c || isBox(fi.item) || fi.item.kind == PageItem::Line)
                continue;
            // A text that does not split (a label, a field that did not
            // grow) or a picture goes whole to the next part rather than
            // print across the cut, into the page footer.
            if (!fi.splittable) {
                if (showsInk(fi.item)) {
                    c = r.top();
                    changed = true;
                }
                continue;
            }
            // The cut comes up to a text's line once; texts of a row
            // whose lines end at different heights are not chased down
            // the page (the rest grows where one kept lines back,
            // below). A text with no line ending above the cut goes on
            // whole.
            auto [ly, pos] = lineCut(fi, c);
            const int nc = ly < 0 ? r.top() : round == 0 ? ly : c;
            if (nc < c) {
                c = nc;
                changed = true;
            }
        }
        if (!forced) {
            const int kept = captionCut(band, c, atPageTop);
            if (kept < c) {
                c = kept;
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    Band first, rest;
    first.kind = rest.kind = band.kind;
    first.height = std::max(0, c);
    rest.height = band.height - first.height;
    if (c <= 0 && !forced) {
        first.height = 0;
        return {first, band};
    }
    // Each item's place in the rest as cut; a text whose own last line
    // above the cut ended higher than the cut starts the rest with the
    // lines it kept back, so it ends lower than its row there.
    QList<QRect> cutPlace;
    bool kept = false;
    for (FlowItem &fi : band.items) {
        const QRect r = fi.item.rect;
        if (r.top() < c && r.top() + r.height() > c && isBox(fi.item)) {
            // A frame or an upright rule ends at the cut and goes on
            // under the next page's header, never across the footer.
            auto [head, tail] = boxCut(fi, c);
            first.items << head;
            rest.items << tail;
            cutPlace << tail.item.rect;
        } else if (r.top() + r.height() <= c || (r.top() < c && !fi.splittable)) {
            first.items << fi;
        } else if (r.top() >= c) {
            FlowItem moved = fi;
            moved.item.rect.translate(0, -c);
            moved.item.line.translate(0, -c);
            rest.items << moved;
            cutPlace << moved.item.rect;
        } else {
            ensureDoc(fi);
            auto [ly, pos] = lineCut(fi, c);
            if (ly < 0 || pos < 0) {
                first.items << fi;
                continue;
            }
            const double docCut = fi.docY0 + (ly - r.top());
            FlowItem head = fi;
            head.item.wrapped.clear();
            head.textInDoc = false;
            head.docEnd = pos;
            head.item.rect.setHeight(ly - r.top());
            if (head.item.kind == PageItem::Text)
                head.item.text = textSlice(fi.doc->text(), fi.docStart, pos);
            FlowItem tail = fi;
            tail.item.wrapped.clear();
            tail.docStart = pos;
            tail.docY0 = docCut;
            tail.item.rect = QRect(r.left(), 0, r.width(), r.height() - (ly - r.top()));
            if (tail.item.kind == PageItem::Text) {
                tail.item.text.clear();
                tail.textInDoc = true;
            }
            if (head.item.kind == PageItem::Text && head.item.text.endsWith(QLatin1Char('\n')))
                head.item.text.chop(1);
            first.items << head;
            rest.items << tail;
            // As cut, its bottom would be where the rest of its row
            // stands; it ends as much lower as its last line above the
            // cut ended higher.
            QRect place = tail.item.rect;
            place.setHeight(std::max(0, place.height() - (c - ly)));
            cutPlace << place;
            kept = kept || ly < c;
        }
    }
    // Texts of one row cut at different heights (different sizes, or
    // tops not on one line) end lower than the row as cut: the row
    // grows by as much on the page where they end, what stands under
    // them moving down, so no last line runs over its row's rule or
    // into the next row.
    if (kept) {
        flowBelowGrown(rest, cutPlace);
        int growth = 0;
        for (int i = 0; i < rest.items.size(); ++i)
            growth = std::max(growth, rest.items[i].item.rect.bottom() - cutPlace[i].bottom());
        rest.height += growth;
    }
    rest.newPage = band.newPage;
    return {first, rest};
}

} // namespace qv::report
