// The page model's faults: texts measured with the engine's own metrics
// against the boxes they are drawn in, rows read from the designed tops,
// headings from the band placed last on each page.
#include "PageModelCheck.h"

#include "report/Fonts.h"
#include "report/PagePainter.h"
#include "report/RichTextRuns.h"

#include <QHash>
#include <QTextDocument>

namespace qv::report::testing {
namespace {

QString named(const PageItem &it, const QString &text)
{
    QString shown = text.section(QLatin1Char('\n'), 0, 0);
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("...");
    return it.control + QStringLiteral(" \"") + shown + QLatin1Char('"');
}

// Where a text's lines end below the top of its box, as painting sets
// them by its vertical alignment.
double drawnBottom(const PageItem &it, double height)
{
    const int align = it.style.verticalAlignment;
    const double top = align == 1 ? (it.rect.height() - height) / 2 : align == 2 ? it.rect.height() - height : 0;
    return it.rect.top() + top + height;
}

// A text runs out of its field when a line is wider than the width it is
// set in, and below it when its lines need more than the box's height
// (a third of a line is let through, as painting lets it); none of its
// glyphs may be drawn below the band it was placed in, where the next band
// or the page footer stands, nor past the page's margins (`from` to `to`).
void checkText(const PageItem &it, int from, int to, const QString &where, QStringList &faults)
{
    double height = 0;
    if (it.kind == PageItem::Text) {
        const QString shown = shownLines(it);
        if (shown.isEmpty())
            return;
        const QStringList lines = shown.split(QLatin1Char('\n'));
        const double width = textWidth(it);
        const QRectF area = textArea(it);
        for (const QString &line : lines)
            if (lineAdvance(it.style.font, line) > width + 1) {
                faults << where + named(it, line) + QStringLiteral(" runs out of its field");
                break;
            }
        for (const QString &line : lines) {
            const double advance = lineAdvance(it.style.font, line);
            const int align = it.style.alignment;
            const double left = align == 1   ? area.right() - advance
                                : align == 2 ? area.left() + (area.width() - advance) / 2
                                             : area.left();
            if (left < from - 1 || left + advance > to + 1) {
                faults << where + named(it, line) + QStringLiteral(" runs past the margin");
                break;
            }
        }
        height = linesHeight(it.style.font, lines.size());
        const double room = it.rect.height() + twipsMetrics(it.style.font).height() / 3;
        if (height > room)
            faults << where + named(it, shown) + QStringLiteral(" runs below its field");
    } else if (it.kind == PageItem::RichText) {
        QTextDocument d;
        readItemDocument(it, d);
        d.setTextWidth(textWidth(it));
        if (d.idealWidth() > textWidth(it) + 1)
            faults << where + named(it, it.text) + QStringLiteral(" runs out of its field");
        height = d.size().height();
        if (height > it.rect.height() + twipsMetrics(it.style.font).height() / 3)
            faults << where + named(it, it.text) + QStringLiteral(" runs below its field");
        if (it.text.trimmed().isEmpty())
            return;
    } else {
        return;
    }
    if (it.bandBottom > 0 && drawnBottom(it, height) > it.bandBottom + 1)
        faults << where + named(it, it.text) + QStringLiteral(" drawn below its band (%1)").arg(it.section);
}

// Texts of one designed row share their line: each keeps the baseline of
// its own size, and a text set smaller than designed sits lower by its
// smaller ascent, its top within a third of a line of the row's or its
// baseline on the row's.
double rowTolerance(const PageItem &a, const PageItem &b)
{
    double tolerance = -1;
    for (const PageItem *it : {&a, &b})
        if (it->kind == PageItem::Text || it->kind == PageItem::RichText) {
            const double third = twipsMetrics(it->style.font).height() / 3;
            tolerance = tolerance < 0 ? third : std::min(tolerance, third);
        }
    return std::max(0.0, tolerance);
}

// Two items of one designed row: their tops, or, for texts, their first
// baselines, within the tolerance.
bool onOneRow(const PageItem &a, const PageItem &b)
{
    const double tolerance = rowTolerance(a, b);
    if (std::abs(a.rect.top() - b.rect.top()) <= tolerance)
        return true;
    auto baseline = [](const PageItem &it) {
        return it.kind == PageItem::Text ? it.rect.top() + twipsMetrics(it.style.font).ascent() : double(it.rect.top());
    };
    return std::abs(baseline(a) - baseline(b)) <= tolerance;
}

bool bodyItem(const PageItem &it)
{
    return it.sectionKind != SectionKind::PageHeader && it.sectionKind != SectionKind::PageFooter;
}

bool isText(const PageItem &it)
{
    return it.kind == PageItem::Text || it.kind == PageItem::RichText;
}

bool besideOrUnder(const PageItem &a, const PageItem &b)
{
    return a.rect.left() <= b.rect.right() && b.rect.left() <= a.rect.right();
}

} // namespace

QStringList pageModelFaults(const PageDocument &doc)
{
    QStringList faults;
    const int pages = doc.pages.size();
    // The band placed last on the page before, to tell a band that runs on
    // from a band that starts the page.
    int lastBandBefore = -1;
    bool pageBeforeEndsAtBreak = false;
    // Captions that were the last text of their band on the page before,
    // by band.
    QHash<int, PageItem> captionsLeft;
    for (int n = 0; n < pages; ++n) {
        const Page &page = doc.pages.at(n);
        const QString where = QStringLiteral("page %1: ").arg(n + 1);
        // The first item seen of each designed row of each band.
        QHash<QPair<int, int>, const PageItem *> rows;
        const PageItem *first = nullptr;
        const PageItem *last = nullptr;
        bool content = false;
        // Each band's first and last texts with ink on the page; a band's
        // last is null where texts of it share the lowest top and are not
        // all captions.
        QHash<int, const PageItem *> firstText, lastText;
        QHash<int, int> lowestText;
        const PageItem *nearEdge = nullptr;
        for (const PageItem &it : page.items) {
            checkText(it, doc.leftMargin, doc.paperWidth - doc.rightMargin, where, faults);
            const auto row = qMakePair(it.band, it.designedTop);
            const auto seen = rows.constFind(row);
            if (seen == rows.constEnd())
                rows.insert(row, &it);
            else if (!onOneRow(**seen, it))
                faults << where + QStringLiteral("%1 not on the row of %2 (%3, designed at %4)")
                                      .arg(it.control, (*seen)->control, it.section)
                                      .arg(it.designedTop);
            if (it.sectionKind == SectionKind::PageFooter && showsInk(it)
                && inkBottom(it) > doc.paperHeight - kUnprintedFoot + 1 && !nearEdge)
                nearEdge = &it;
            if (!bodyItem(it) || !showsInk(it))
                continue;
            content = content || showsContent(it);
            if (isText(it)) {
                const PageItem *&firstOfBand = firstText[it.band];
                if (!firstOfBand || it.rect.top() < firstOfBand->rect.top())
                    firstOfBand = &it;
                const auto lowest = lowestText.constFind(it.band);
                if (lowest == lowestText.constEnd() || it.rect.top() > *lowest) {
                    lowestText[it.band] = it.rect.top();
                    lastText[it.band] = it.caption ? &it : nullptr;
                } else if (it.rect.top() == *lowest && !it.caption) {
                    lastText[it.band] = nullptr;
                }
            }
            if (!first || it.band < first->band)
                first = &it;
            if (!last || it.band > last->band)
                last = &it;
        }
        // A page that shows its header and footer only, or rules and boxes
        // with nothing to read between them (a run's one page may: it is
        // all the report has).
        if (!content && pages > 1)
            faults << where + QStringLiteral("empty body");
        // A page that ended full with a heading as its last band, under
        // something else it could have left the page to. Bands are numbered
        // as the run lays them out; the report's own header is the run's
        // first.
        const bool heading = last && last->band != first->band
                             && (last->sectionKind == SectionKind::GroupHeader
                                 || (last->sectionKind == SectionKind::ReportHeader && last->band > 1));
        if (heading && !page.endsAtBreak && n + 1 < pages)
            faults << where + QStringLiteral("heading %1 last on the page").arg(last->section);
        // A footer (a group's, or a report's closing band) that starts a
        // page after one that ended full, away from the rows it closes.
        const bool footer = first
                            && (first->sectionKind == SectionKind::GroupFooter
                                || first->sectionKind == SectionKind::ReportFooter);
        if (footer && n > 0 && !pageBeforeEndsAtBreak && first->band != lastBandBefore)
            faults << where + QStringLiteral("footer %1 first on the page").arg(first->section);
        // A caption left at the page's foot as the last text of its band,
        // the field under it starting the next page.
        for (auto left = captionsLeft.cbegin(); left != captionsLeft.cend(); ++left) {
            const PageItem *field = firstText.value(left.key());
            if (field && !field->caption && besideOrUnder(*field, left.value()))
                faults << QStringLiteral("page %1: ").arg(n) + named(left.value(), left.value().text)
                              + QStringLiteral(" left at the page's foot, %1 on the next page").arg(field->control);
        }
        captionsLeft.clear();
        for (auto it = lastText.cbegin(); it != lastText.cend(); ++it)
            if (it.value())
                captionsLeft.insert(it.key(), *it.value());
        // A footer's ink in the strip at the paper's foot that printers
        // leave blank.
        if (nearEdge)
            faults << where + named(*nearEdge, nearEdge->text)
                          + QStringLiteral(" ends %1 mm from the paper's edge")
                                .arg((doc.paperHeight - inkBottom(*nearEdge)) * 25.4 / 1440, 0, 'f', 1);
        lastBandBefore = last ? last->band : -1;
        pageBeforeEndsAtBreak = page.endsAtBreak;
    }
    return faults;
}

} // namespace qv::report::testing
