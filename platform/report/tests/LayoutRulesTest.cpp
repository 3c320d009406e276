// How sections lay out their controls, on tiny layouts: a section that does
// not grow cuts what lies below it; what stands under a grown control moves
// down with it and a frame round it grows; lines wrap between words and
// after hyphens; tabs advance to their stops; stored rich text in a field
// prints as its words. Each read back from the page model and from the PDF.
#include "PdfPageCheck.h"
#include "LayoutPdf.h"
#include "TestLayouts.h"
#include "report/Exporter.h"
#include "report/Fonts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;
using qv::report::testing::PdfPage;
using qv::report::testing::pageFaults;
using qv::report::testing::readPdfPages;

namespace {

// A section of 600 twips holding a control inside, one across its bottom,
// one at its bottom and one below; then a section marking where it ends.
struct CutCase
{
    bool canGrow;
    int nextTop;                   // twips below the first section's top
    QStringList shown;             // controls printed
    int acrossHeight;              // height printed of the crossing control
};

class SectionHeight : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(SectionHeight, CutOrGrownToItsControls)
{
    const CutCase c = GetParam();
    Layout l(QStringLiteral("TCut"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 600;
    rh->canGrow = c.canGrow;
    addLabel(*rh, "lblInside", "Dentro", 0, 0, 2000, 285);
    addLabel(*rh, "lblAcross", "Cruza", 0, 400, 2000, 400);
    addLabel(*rh, "lblAt", "En el borde", 0, 600, 2000, 285);
    addLabel(*rh, "lblBelow", "Debajo", 0, 900, 2000, 285);
    auto line = rh->addControl(ControlKind::Line, "LineDown");
    line->x1 = line->x2 = 3000;
    line->y1 = 0;
    line->y2 = 1100;
    auto next = l.addSection(SectionKind::Detail, "Detail");
    next->height = 300;
    addLabel(*next, "lblNext", "Siguiente", 0, 0, 2000, 285);
    const Page &page = l.pages()->pages.first();
    const int top = l.pageTopMargin;
    QStringList shown;
    for (const char *name : {"lblInside", "lblAcross", "lblAt", "lblBelow"})
        if (itemOf(page, QLatin1String(name)))
            shown << QLatin1String(name);
    EXPECT_EQ(shown, c.shown);
    ASSERT_TRUE(itemOf(page, "lblNext"));
    EXPECT_EQ(itemOf(page, "lblNext")->rect.top() - top, c.nextTop);
    EXPECT_EQ(itemOf(page, "lblAcross")->rect.height(), c.acrossHeight);
    const PageItem *drawn = itemOf(page, "LineDown");
    ASSERT_TRUE(drawn);
    EXPECT_LE(std::max(drawn->line.y1(), drawn->line.y2()) - top, c.nextTop);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, SectionHeight,
    ::testing::Values(CutCase{false, 600, {"lblInside", "lblAcross"}, 200},
                      CutCase{true, 1185, {"lblInside", "lblAcross", "lblAt", "lblBelow"}, 400}),
    byIndex);

// A field that grows over three controls: a rule under it, a frame round
// it, and a label under the frame; a label beside it stays where it was,
// and one in another column, lower than its bottom, moves with the row.
TEST(GrownControl, WhatLiesBelowMovesAndItsFrameGrows)
{
    QTemporaryDir dir;
    Layout l(QStringLiteral("TFlow"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 1200;
    auto frame = rh->addControl(ControlKind::Shape, "SMarco");
    frame->left = 100;
    frame->top = 0;
    frame->width = 4000;
    frame->height = 800;
    auto list = addField(*rh, "FAuditados", {}, 200, 100, 3000, 285);
    list->canGrow = true;
    list->font = kSmall;
    list->setText(longText(60));
    auto rule = rh->addControl(ControlKind::Line, "LineRow");
    rule->x1 = 200;
    rule->x2 = 3200;
    rule->y1 = rule->y2 = 500;
    addLabel(*rh, "lblUnder", "Debajo del marco", 200, 900, 3000, 285)->font = kSmall;
    addLabel(*rh, "lblBeside", "Al lado", 5000, 100, 2000, 285)->font = kSmall;
    addLabel(*rh, "lblNextRow", "Fila siguiente", 5000, 500, 2000, 285)->font = kSmall;
    auto next = l.addSection(SectionKind::Detail, "Detail");
    addLabel(*next, "lblNext", "Siguiente", 200, 0, 2000, 285)->font = kSmall;

    const Page &page = l.pages()->pages.first();
    const QRect grown = itemOf(page, "FAuditados")->rect;
    const int growth = grown.height() - 285;
    ASSERT_GT(growth, 1000);
    const int top = l.pageTopMargin;
    EXPECT_EQ(itemOf(page, "LineRow")->line.y1() - top, 500 + growth);
    EXPECT_EQ(itemOf(page, "SMarco")->rect.height(), 800 + growth);
    EXPECT_EQ(itemOf(page, "lblUnder")->rect.top() - top, 900 + growth);
    EXPECT_EQ(itemOf(page, "lblBeside")->rect.top() - top, 100);
    EXPECT_EQ(itemOf(page, "lblNextRow")->rect.top() - top, 500 + growth);
    EXPECT_EQ(itemOf(page, "lblNext")->rect.top() - top, 1200 + growth);
    EXPECT_EQ(pageFaults(exportedPages(l, dir)), QStringList());
}

// Cells of one row grow side by side: the rule under the row moves by the
// tallest one, not by their sum.
TEST(GrownControl, TheRuleUnderARowFollowsItsTallestCell)
{
    Layout l(QStringLiteral("TRow"));
    auto d = l.addSection(SectionKind::Detail, "Detail");
    d->height = 400;
    const int lengths[] = {10, 40, 25};
    for (int i = 0; i < 3; ++i) {
        auto cell = addField(*d, QStringLiteral("FCelda%1").arg(i), {}, 100 + i * 2100, 0, 2000, 283);
        cell->canGrow = true;
        cell->font = kSmall;
        cell->setText(longText(lengths[i]));
    }
    auto rule = d->addControl(ControlKind::Line, "Line9");
    rule->x1 = 100;
    rule->x2 = 6300;
    rule->y1 = rule->y2 = 354;
    const Page &page = l.pages()->pages.first();
    int tallest = 0;
    for (int i = 0; i < 3; ++i)
        tallest = std::max(tallest, itemOf(page, QStringLiteral("FCelda%1").arg(i))->rect.bottom());
    EXPECT_EQ(itemOf(page, "Line9")->line.y1(), tallest + 1 + (354 - 283));
}

// Lines break between words and after hyphens; only a word wider than the
// box breaks inside it, and only in a box that grows.
struct WrapCase
{
    const char *text;
    int width;
    bool keepWords;
    QStringList lines;
};

class Wrapping : public ::testing::TestWithParam<WrapCase>
{
};

TEST_P(Wrapping, BreaksBetweenWordsAndAfterHyphens)
{
    const WrapCase c = GetParam();
    EXPECT_EQ(wrappedLines(kSmall, c.width, QString::fromUtf8(c.text), c.keepWords), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Wrapping,
    ::testing::Values(WrapCase{"HS-7101", 567, false, {"HS-", "7101"}},
                      WrapCase{"HS-7101", 2000, false, {"HS-7101"}},
                      WrapCase{"AB 7101", 567, false, {"AB", "7101"}},
                      WrapCase{"Renglón uno\r\nRenglón dos", 3000, false, {"Renglón uno", "Renglón dos"}},
                      WrapCase{"Observaciones", 567, true, {"Observaciones"}},
                      WrapCase{"", 567, false, {""}}),
    byIndex);

TEST(Wrapping, AWordWiderThanTheBoxBreaksWhereItMustAndLosesNothing)
{
    const QString word = QStringLiteral("Superintendencia");
    const QStringList lines = wrappedLines(kSmall, 567, word);
    ASSERT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(QString()), word);
    for (const QString &line : lines)
        EXPECT_LE(lineAdvance(kSmall, line), 567) << line.toStdString();
}

// An observation number wider than its column is set smaller rather than
// broken, even after its hyphen.
TEST(Wrapping, TheObsColumnShowsTheNumberWholeInThePdf)
{
    QTemporaryDir dir;
    Layout l(QStringLiteral("TObs"));
    auto d = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    d->height = 400;
    auto obs = addField(*d, "FObservacionNumero", {}, 567, 0, 567, 283);
    obs->canGrow = true;
    obs->font = kSmall;
    obs->setText(QStringLiteral("HS-7101"));
    const QList<PdfPage> pages = exportedPages(l, dir);
    ASSERT_EQ(pages.size(), 1);
    QStringList words;
    for (const auto &w : pages.first().words)
        words << w.text;
    EXPECT_EQ(words, QStringList({"HS-7101"}));
}

// The web page breaks the lines where the PDF does and keeps each text in
// its place on the page.
TEST(Wrapping, TheWebPageBreaksTheLinesWhereThePdfDoes)
{
    QTemporaryDir dir;
    Layout l(QStringLiteral("TObsHtml"));
    auto d = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    d->height = 400;
    auto obs = addField(*d, "FObservacionNumero", {}, 567, 0, 567, 283);
    obs->canGrow = true;
    obs->font = kSmall;
    obs->setText(QStringLiteral("HS 7101"));
    const QString file = dir.filePath(QStringLiteral("TObsHtml.htm"));
    ExporterPtr e = Exporter::create(QStringLiteral("html"));
    e->set(QStringLiteral("FileName"), file);
    e->call(QStringLiteral("Export"), {qv::Variant(qv::ObjectPtr(l.pages()))});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    const qsizetype at = html.indexOf(QStringLiteral("HS<br/>7101"));
    ASSERT_GE(at, 0) << html.toStdString();
    const qsizetype div = html.lastIndexOf(QStringLiteral("<div style=\""), at);
    const QString style = html.mid(div, at - div);
    // 567 twips from the left margin, 15 twips a pixel.
    const QString left = QStringLiteral("left:%1px").arg(QString::number((l.pageLeftMargin + 567) / 15.0, 'f', 1));
    EXPECT_TRUE(style.contains(left)) << style.toStdString();
    EXPECT_TRUE(style.contains(QStringLiteral("white-space:pre"))) << style.toStdString();
}

// A tab advances to the next stop, every 720 twips from where the box's
// text starts (here its left: no neighbour asks for an inset).
struct TabCase
{
    const char *text;
    int stop; // twips from the box's left where the word after the tab starts
};

class Tabs : public ::testing::TestWithParam<TabCase>
{
};

TEST_P(Tabs, AdvanceToTheNextStop)
{
    const TabCase c = GetParam();
    QTemporaryDir dir;
    Layout l(QStringLiteral("TTab"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 400;
    addLabel(*rh, "lblTab", QString::fromUtf8(c.text), 1000, 0, 6000, 285)->font = kSmall;
    const double left = (l.pageLeftMargin + 1000) / 20.0; // points
    const QList<PdfPage> pages = exportedPages(l, dir);
    ASSERT_EQ(pages.size(), 1);
    ASSERT_GE(pages.first().words.size(), 2);
    EXPECT_NEAR(pages.first().words.last().box.left(), left + c.stop / 20.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Labels, Tabs,
                         ::testing::Values(TabCase{"A\tB", 720}, TabCase{"Responsable:\tB", 1440},
                                           TabCase{"A\t\tB", 1440}),
                         byIndex);

// A field bound to stored rich text prints its words, never its codes;
// plain stretches joined to a document stay.
struct RichCase
{
    const char *value;
    const char *shown;
};

class StoredRichText : public ::testing::TestWithParam<RichCase>
{
};

TEST_P(StoredRichText, PrintsItsWords)
{
    const RichCase c = GetParam();
    QTemporaryDir dir;
    Layout l(QStringLiteral("TRichField"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 400;
    auto f = addField(*rh, "FPlanAccion", {}, 567, 0, 6000, 283);
    f->canGrow = true;
    f->setText(QString::fromUtf8(c.value));
    const PageItem *it = itemOf(l.pages()->pages.first(), "FPlanAccion");
    ASSERT_TRUE(it);
    EXPECT_EQ(it->text, QString::fromUtf8(c.shown));
    const QList<PdfPage> pages = exportedPages(l, dir);
    ASSERT_EQ(pages.size(), 1);
    QStringList words;
    for (const auto &w : pages.first().words)
        words << w.text;
    EXPECT_EQ(words.join(QLatin1Char(' ')), QString::fromUtf8(c.shown).simplified());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, StoredRichText,
    ::testing::Values(
        RichCase{"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 Plan de "
                 "acci\\'f3n {\\b inmediato}\\par }",
                 "Plan de acción inmediato"},
        RichCase{"Texto llano\r\n\r\n{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Comentario\\par }",
                 "Texto llano\r\n\r\nComentario"},
        RichCase{"Sin formato", "Sin formato"}),
    byIndex);

} // namespace

namespace {

// The page check itself: a page drawn wrong on purpose shows each fault.
TEST(PageCheck, NamesEachFaultAReaderWouldSee)
{
    QTemporaryDir dir;
    Layout l(QStringLiteral("TFaults"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 3000;
    addLabel(*rh, "lblUno", "Encima", 567, 0, 3000, 285)->font = kSmall;
    addLabel(*rh, "lblDos", "Debajo", 567, 40, 3000, 285)->font = kSmall;
    addLabel(*rh, "lblTachada", "Tachada", 567, 800, 3000, 285)->font = kSmall;
    auto strike = rh->addControl(ControlKind::Line, "LineStrike");
    strike->x1 = 500;
    strike->x2 = 4000;
    strike->y1 = strike->y2 = 900;
    auto frame = rh->addControl(ControlKind::Shape, "SMarco");
    frame->left = 500;
    frame->top = 1500;
    frame->width = 4000;
    frame->height = 150;
    addLabel(*rh, "lblSuelta", "Suelta", 567, 1540, 3000, 285)->font = kSmall;
    addLabel(*rh, "lblBien", "Correcta", 567, 2400, 3000, 285)->font = kSmall;
    const QStringList faults = pageFaults(exportedPages(l, dir));
    EXPECT_TRUE(faults.contains(QStringLiteral("page 1: \"Encima\" over \"Debajo\""))) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("page 1: rule through \"Tachada\""))) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults.contains(QStringLiteral("page 1: frame ends above \"Suelta\""))) << faults.join('\n').toStdString();
    EXPECT_FALSE(faults.join('\n').contains(QStringLiteral("Correcta")));
}

} // namespace
