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

// A text runs out of its field when a line is wider than the width it is
// set in, and below it when its lines need more than the box's height
// (a third of a line is let through, as painting lets it).
void checkText(const PageItem &it, const QString &where, QStringList &faults)
{
    if (it.kind == PageItem::Text) {
        const QString shown = shownLines(it);
        if (shown.isEmpty())
            return;
        const QStringList lines = shown.split(QLatin1Char('\n'));
        const double width = textWidth(it);
        for (const QString &line : lines)
            if (lineAdvance(it.style.font, line) > width + 1) {
                faults << where + named(it, line) + QStringLiteral(" runs out of its field");
                break;
            }
        const double room = it.rect.height() + twipsMetrics(it.style.font).height() / 3;
        if (linesHeight(it.style.font, lines.size()) > room)
            faults << where + named(it, shown) + QStringLiteral(" runs below its field");
    } else if (it.kind == PageItem::RichText) {
        QTextDocument d;
        readItemDocument(it, d);
        d.setTextWidth(textWidth(it));
        if (d.idealWidth() > textWidth(it) + 1)
            faults << where + named(it, it.text) + QStringLiteral(" runs out of its field");
        if (d.size().height() > it.rect.height() + twipsMetrics(it.style.font).height() / 3)
            faults << where + named(it, it.text) + QStringLiteral(" runs below its field");
    }
}

// Texts of one designed row share their line: each keeps the baseline of
// its own size, and a text set smaller than designed sits lower by its
// smaller ascent, within a third of a line of the row.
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

bool bodyItem(const PageItem &it)
{
    return it.sectionKind != SectionKind::PageHeader && it.sectionKind != SectionKind::PageFooter;
}

} // namespace

QStringList pageModelFaults(const PageDocument &doc)
{
    QStringList faults;
    const int pages = doc.pages.size();
    for (int n = 0; n < pages; ++n) {
        const Page &page = doc.pages.at(n);
        const QString where = QStringLiteral("page %1: ").arg(n + 1);
        // The first item seen of each designed row of each band.
        QHash<QPair<int, int>, const PageItem *> rows;
        const PageItem *last = nullptr;
        for (const PageItem &it : page.items) {
            checkText(it, where, faults);
            const auto row = qMakePair(it.band, it.designedTop);
            const auto first = rows.constFind(row);
            if (first == rows.constEnd())
                rows.insert(row, &it);
            else if (std::abs((*first)->rect.top() - it.rect.top()) > rowTolerance(**first, it))
                faults << where + QStringLiteral("%1 not on the row of %2 (%3, designed at %4)")
                                      .arg(it.control, (*first)->control, it.section)
                                      .arg(it.designedTop);
            if (bodyItem(it) && (!last || it.band > last->band))
                last = &it;
        }
        // A page that ended full with a heading as its last band. Bands
        // are numbered as the run lays them out; the report's own header
        // is the run's first.
        const bool heading = last
                             && (last->sectionKind == SectionKind::GroupHeader
                                 || (last->sectionKind == SectionKind::ReportHeader && last->band > 1));
        if (heading && !page.endsAtBreak && n + 1 < pages)
            faults << where + QStringLiteral("heading %1 last on the page").arg(last->section);
    }
    return faults;
}

} // namespace qv::report::testing
