// A page break under a grown text: the break moves down with what stands
// above it in any column, so the text ends on the page before the break and
// what follows the break starts the next page.
#include "TestLayouts.h"

#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;

namespace {

TEST(PageBreakFlow, ABreakBelowAGrownTextMovesWithIt)
{
    Layout l(QStringLiteral("TBreak"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 900;
    auto list = addField(*rh, "FLista", {}, 1134, 100, 3000, 285);
    list->canGrow = true;
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("linea %1").arg(i);
    list->setText(lines.join(QStringLiteral("\r\n")));
    // The break stands in the left margin, not under the list's column.
    auto pageBreak = rh->addControl(ControlKind::PageBreak, "PageBreak1");
    pageBreak->left = 0;
    pageBreak->top = 500;
    pageBreak->width = 354;
    addLabel(*rh, "lblAfter", "Después del corte", 1134, 600, 3000, 285);

    const auto &pages = l.pages()->pages;
    ASSERT_EQ(pages.size(), 2);
    const PageItem *printed = itemOf(pages.at(0), "FLista");
    ASSERT_TRUE(printed);
    EXPECT_TRUE(printed->text.contains(QStringLiteral("linea 11")));
    EXPECT_FALSE(itemOf(pages.at(1), "FLista"));
    EXPECT_FALSE(itemOf(pages.at(0), "lblAfter"));
    EXPECT_TRUE(itemOf(pages.at(1), "lblAfter"));
}

} // namespace
