// The rules that make a page read right, on tiny layouts: rows move as one
// (a caption stays beside its value however much the texts above it grow),
// a heading is kept with the first row after it, a caption that needs two
// lines gets them, a number is set smaller rather than broken, and every
// text lies inside its field where the PDF and the preview draw it, with a
// gap to its neighbour. Each read back from the page model, and the PDF.
#include "FakeRecordset.h"
#include "PageModelCheck.h"
#include "PdfPageCheck.h"
#include "LayoutPdf.h"
#include "TestLayouts.h"
#include "report/Exporter.h"
#include "report/Fonts.h"
#include "report/PagePainter.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;
using qv::report::testing::PdfPage;
using qv::report::testing::pageFaults;
using qv::report::testing::pageModelFaults;
using qv::report::testing::readPdfPages;

namespace {

// Two growing fields one above the other, a caption beside the first, a
// caption and its value on the row below them, an upright rule and a frame
// spanning them all.
TEST(Rows, GrowthsDownAColumnAddUpAndTheRowBelowMovesAsOne)
{
    QTemporaryDir dir;
    Layout l(QStringLiteral("TRows"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 1200;
    auto frame = rh->addControl(ControlKind::Shape, "SMarco");
    frame->left = 0;
    frame->top = 0;
    frame->width = 7000;
    frame->height = 1100;
    auto first = addField(*rh, "FUno", {}, 100, 0, 2000, 285);
    first->setText(longText(30));
    addLabel(*rh, "lblUno", "Al lado", 2300, 0, 1500, 285);
    auto second = addField(*rh, "FDos", {}, 100, 300, 2000, 285);
    second->setText(longText(20, QStringLiteral("otra")));
    addLabel(*rh, "lblFila", "Auditores", 2300, 700, 1500, 285);
    addField(*rh, "FFila", {}, 4000, 700, 2800, 285)->setText(QStringLiteral("Ricardo Núñez"));
    auto rule = rh->addControl(ControlKind::Line, "LineCol");
    rule->x1 = rule->x2 = 2200;
    rule->y1 = 0;
    rule->y2 = 1000;
    for (const auto &c : rh->controls())
        c->font = kSmall;
    auto next = l.addSection(SectionKind::Detail, "Detail");
    addLabel(*next, "lblNext", "Siguiente", 100, 0, 2000, 285)->font = kSmall;

    const Page &page = l.pages()->pages.first();
    const int top = l.pageTopMargin;
    const int grownFirst = itemOf(page, "FUno")->rect.height() - 285;
    ASSERT_GT(grownFirst, 500);
    EXPECT_EQ(itemOf(page, "lblUno")->rect.top() - top, 0);
    EXPECT_EQ(itemOf(page, "FDos")->rect.top() - top, 300 + grownFirst);
    const int grownSecond = itemOf(page, "FDos")->rect.height() - 285;
    ASSERT_GT(grownSecond, 300);
    const int grown = grownFirst + grownSecond;
    EXPECT_EQ(itemOf(page, "lblFila")->rect.top() - top, 700 + grown);
    EXPECT_EQ(itemOf(page, "FFila")->rect.top() - top, 700 + grown);
    EXPECT_EQ(std::max(itemOf(page, "LineCol")->line.y1(), itemOf(page, "LineCol")->line.y2()) - top, 1000 + grown);
    EXPECT_EQ(itemOf(page, "SMarco")->rect.height(), 1100 + grown);
    EXPECT_EQ(itemOf(page, "lblNext")->rect.top() - top, 1200 + grown);
    EXPECT_EQ(pageModelFaults(*l.pages()), QStringList());
    EXPECT_EQ(pageFaults(exportedPages(l, dir)), QStringList());
}

// A caption that needs two lines gets them, and what stands under it moves
// down; one its code fixes keeps its height and shows its first line.
TEST(Rows, ACaptionThatNeedsTwoLinesGetsThem)
{
    Layout l(QStringLiteral("THeading"));
    auto ph = l.addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 400;
    auto heading = addLabel(*ph, "lblConsecuencia", "Consecuencias / Riesgos", 100, 0, 1700, 285);
    heading->font = FontSpec{QStringLiteral("Verdana"), 9, true};
    addLabel(*ph, "lblRiesgo", "Riesgo", 1900, 0, 1000, 285)->font = heading->font;
    auto rule = ph->addControl(ControlKind::Line, "LineHeading");
    rule->x1 = 100;
    rule->x2 = 2900;
    rule->y1 = rule->y2 = 330;
    auto fixed = addLabel(*ph, "lblFija", "Consecuencias / Riesgos", 3000, 0, 1700, 285);
    fixed->font = heading->font;
    fixed->canGrow = false;

    const Page &page = l.pages()->pages.first();
    const PageItem *grown = itemOf(page, "lblConsecuencia");
    EXPECT_EQ(grown->wrapped, QStringLiteral("Consecuencias /\nRiesgos"));
    EXPECT_GE(grown->rect.height(), linesHeight(heading->font, 2));
    EXPECT_EQ(itemOf(page, "LineHeading")->line.y1(), l.pageTopMargin + 330 + grown->rect.height() - 285);
    EXPECT_EQ(shownLines(*itemOf(page, "lblFija")), QStringLiteral("Consecuencias /"));
    EXPECT_EQ(itemOf(page, "lblFija")->rect.height(), 285);
}

// A word, a number, a date or a code wider than its box is set smaller,
// down to 70% of its size, and reads whole on one line, its baseline level
// with its row's; wider still, it breaks where it must at its own size.
struct FitCase
{
    const char *text;
    int width;
    double size;
    QStringList lines;
    bool smaller;
};

class Fitting : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(Fitting, SetsAWordSmallerRatherThanBreakIt)
{
    const FitCase c = GetParam();
    Layout l(QStringLiteral("TFit"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 400;
    auto field = addField(*rh, "FValor", {}, 1000, 100, c.width, 283);
    field->font = FontSpec{QStringLiteral("Verdana"), c.size, false};
    field->setText(QString::fromUtf8(c.text));
    addLabel(*rh, "lblValor", "Auditoria", 0, 100, 1000, 283)->font = field->font;
    const PageItem &it = *itemOf(l.pages()->pages.first(), "FValor");
    EXPECT_EQ(shownLines(it).split(QLatin1Char('\n')), c.lines);
    EXPECT_EQ(it.style.font.size < c.size, c.smaller) << it.style.font.size;
    EXPECT_GE(it.style.font.size, c.size * kSmallestFit);
    const double baseline = it.rect.top() + twipsMetrics(it.style.font).ascent();
    EXPECT_NEAR(baseline, l.pageTopMargin + 100 + twipsMetrics(field->font).ascent(), 1.0);
    EXPECT_EQ(pageModelFaults(*l.pages()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Fitting,
    ::testing::Values(FitCase{"6001/2012", 921, 9, {"6001/2012"}, true},
                      FitCase{"001/2009", 1100, 9, {"001/2009"}, false},
                      FitCase{"31-08-2009", 900, 8.5, {"31-08-2009"}, true},
                      FitCase{"OS-21", 567, 8.5, {"OS-21"}, true},
                      FitCase{"Conciliaciones Bancarias", 1133, 8.5, {"Conciliaciones", "Bancarias"}, true},
                      FitCase{"Caja y Tesoro", 1133, 8.5, {"Caja y", "Tesoro"}, false},
                      FitCase{"Superintendencia", 567, 8, {"Super", "inten", "denci", "a"}, false}),
    byIndex);

// A narrow column of wrapped texts, some with a word too wide for it: every
// row is set at the one size the widest word needs, and that word keeps a
// quarter of the size clear of the column's edge, in the page model and in
// the PDF.
TEST(Fitting, TheRowsOfAColumnShareOneSize)
{
    QTemporaryDir dir;
    Layout l(QStringLiteral("TColumn"));
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = 400;
    const FontSpec designed{QStringLiteral("Verdana"), 9, false};
    auto tema = addField(*detail, "FTema", QStringLiteral("Tema"), 567, 0, 1134, 283);
    tema->font = designed;
    addField(*detail, "FObservacion", QStringLiteral("Observacion"), 1701, 0, 3000, 283)->font = designed;
    const QStringList temas{"Caja y tesoro", "Integridad y actualización de la documentación de los legajos",
                            "Arqueo de caja", "Conciliaciones bancarias"};
    QList<qv::VariantList> rows;
    for (const QString &t : temas)
        rows << qv::VariantList{t, QStringLiteral("Se verificó la observación.")};
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Tema", "Observacion"}, rows);
    const PageDocument &doc = *l.pages();
    QList<double> sizes;
    for (const PageItem &it : doc.pages.first().items)
        if (it.control == QLatin1String("FTema"))
            sizes << it.style.font.size;
    ASSERT_EQ(sizes.size(), temas.size());
    EXPECT_LT(sizes.first(), designed.size);
    EXPECT_GE(sizes.first(), designed.size * kSmallestFit);
    EXPECT_EQ(sizes.count(sizes.first()), sizes.size());
    EXPECT_EQ(pageModelFaults(doc), QStringList());
    // In the PDF: each word of the column a quarter of the size clear of
    // the next column's box.
    const QList<PdfPage> pdf = exportedPages(l, dir);
    ASSERT_EQ(pdf.size(), 1);
    const double columnEnd = (l.pageLeftMargin + 1701) / 20.0;
    int words = 0;
    for (const auto &w : pdf.first().words)
        if (w.box.left() < columnEnd - 1) {
            EXPECT_LE(w.box.right(), columnEnd - designed.size / 4) << w.text.toStdString();
            ++words;
        }
    EXPECT_GT(words, 10);
}

// Keep with next: groups of rows, the first group just long enough that the
// second group's header fits at the page's foot and its first row does not.
struct KeepCase
{
    int groups;        // group levels opening together
    int firstRowLines; // lines of the second group's first row
    bool headerMoves;  // the header goes to the next page with its row
};

class KeepWithNext : public ::testing::TestWithParam<KeepCase>
{
};

TEST_P(KeepWithNext, AHeadingGoesWithItsFirstRow)
{
    const KeepCase c = GetParam();
    Layout l(QStringLiteral("TKeep"));
    QStringList headers;
    for (int g = 0; g < c.groups; ++g) {
        auto [header, footer] = l.addGroup(QStringLiteral("GH%1").arg(g), QStringLiteral("GF%1").arg(g));
        header->dataField = QStringLiteral("Grupo");
        header->height = 400;
        addField(*header, QStringLiteral("FGrupo%1").arg(g), QStringLiteral("Grupo"), 0, 0, 4000)->font = kSmall;
        footer->height = 0;
        headers << QStringLiteral("FGrupo%1").arg(g);
    }
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = 700;
    auto text = addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 4000, 285);
    text->font = kSmall;
    const int body = l.printer().paperHeight() - l.pageTopMargin - l.pageBottomMargin;
    const int heads = 400 * c.groups;
    // Rows of the first group, leaving room under the second group's
    // headers for a line or two but not for a row.
    int rows = 0;
    while (body - heads - 700 * rows - heads >= 700)
        ++rows;
    const int room = body - heads - 700 * rows - heads;
    ASSERT_GE(room, 0);
    if (room < 300)
        --rows;
    QList<qv::VariantList> data;
    for (int i = 0; i < rows; ++i)
        data << qv::VariantList{QStringLiteral("Uno"), QStringLiteral("fila %1").arg(i)};
    QStringList lines;
    for (int i = 0; i < c.firstRowLines; ++i)
        lines << QStringLiteral("renglón %1").arg(i);
    data << qv::VariantList{QStringLiteral("Dos"), lines.join(QLatin1Char('\n'))}
         << qv::VariantList{QStringLiteral("Dos"), QStringLiteral("última")};
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Grupo", "Texto"}, data);

    const PageDocument &doc = *l.pages();
    int secondHeader = -1;
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const PageItem &it : doc.pages.at(p).items)
            if (it.control == headers.last() && it.text == QLatin1String("Dos") && secondHeader < 0)
                secondHeader = p;
    EXPECT_EQ(secondHeader, c.headerMoves ? 1 : 0);
    // Its first row starts on the page the header is on.
    int firstRow = -1;
    for (int p = 0; p < doc.pages.size() && firstRow < 0; ++p)
        for (const PageItem &it : doc.pages.at(p).items)
            if (it.control == QLatin1String("FTexto") && it.text.startsWith(QStringLiteral("renglón 0")))
                firstRow = p;
    EXPECT_EQ(firstRow, secondHeader);
    EXPECT_EQ(pageModelFaults(doc), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Groups, KeepWithNext,
                         ::testing::Values(KeepCase{1, 1, true}, KeepCase{2, 1, true},
                                           // Taller than a page: it splits under its header.
                                           KeepCase{1, 120, false}),
                         byIndex);

// Headings whose rows print nothing, each group ending its page (a footer
// with a new page after it): every heading stays on the page of its group.
TEST(KeepWithNext, AHeadingBeforeANewPageTheLayoutAsksForStaysOnItsPage)
{
    Layout l(QStringLiteral("TKeepBreak"));
    auto [header, footer] = l.addGroup(QStringLiteral("GRPMainH"), QStringLiteral("GRPMainF"));
    header->dataField = QStringLiteral("Auditoria");
    header->height = 600;
    addField(*header, "FAuditoria", QStringLiteral("Auditoria"), 0, 0, 4000)->font = kSmall;
    footer->height = 0;
    footer->newPage = 2;
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = 0;
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
        QStringList{"Auditoria"},
        QList<qv::VariantList>{{QStringLiteral("003/2009")}, {QStringLiteral("005/2008")}, {QStringLiteral("007/2009")}});
    const PageDocument &doc = *l.pages();
    ASSERT_EQ(doc.pages.size(), 3);
    const QStringList audits{"003/2009", "005/2008", "007/2009"};
    for (int p = 0; p < 3; ++p) {
        const PageItem *heading = itemOf(doc.pages.at(p), QStringLiteral("FAuditoria"));
        ASSERT_TRUE(heading) << p;
        EXPECT_EQ(heading->text, audits[p]);
        EXPECT_TRUE(doc.pages.at(p).endsAtBreak || p == 2) << p;
    }
    EXPECT_EQ(pageModelFaults(doc), QStringList());
}

// Fields side by side, in several fonts, sizes and alignments, each text a
// little too wide or just fitting: every word lies inside its field's text
// area where the PDF draws it and where the preview paints it, and two
// fields that touch leave a gap between their texts.
TEST(MeasuredAsDrawn, EveryTextInsideItsFieldInThePdfAndThePreview)
{
    QTemporaryDir dir;
    Layout l(QStringLiteral("TDrawn"));
    l.printer().paperSize = 5; // Legal: room for every row on one page
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 300;
    const QStringList families{"Verdana", "Arial", "Times New Roman", "Courier New"};
    const QStringList texts{"Gerencia de la sucursal", "31-08-2009", "Conciliaciones bancarias con partidas",
                            "WWWWWWWW MMMMMM", "partidas pendientes de más de ciento ochenta días", "6001/2012"};
    QList<ControlPtr> fields;
    int y = 0;
    for (int row = 0; row < 9; ++row) {
        int x = 0;
        for (int col = 0; col < 4; ++col) {
            const int width = 900 + 377 * ((row + col) % 5);
            auto f = addField(*rh, QStringLiteral("F%1_%2").arg(row).arg(col), {}, x, y, width, 285);
            f->font = FontSpec{families[(row + col) % 4], 7.5 + (row % 4), row % 3 == 1, row % 5 == 2};
            f->alignment = (row + col) % 3;
            f->setText(texts[(row * 4 + col) % texts.size()]);
            fields << f;
            x += width; // the next field touches this one
        }
        y += 1500;
    }
    const PageDocument &doc = *l.pages();
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &page = doc.pages.first();
    EXPECT_EQ(pageModelFaults(doc), QStringList());
    for (const PageItem &it : page.items)
        EXPECT_EQ(it.textInset, kTextInset) << it.control.toStdString();

    // The PDF: each word within the text area of the field it stands in.
    const QList<PdfPage> pdf = exportedPages(l, dir);
    ASSERT_EQ(pdf.size(), 1);
    int placed = 0;
    for (const auto &w : pdf.first().words) {
        const QPointF centre = w.box.center() * 20; // twips
        for (const PageItem &it : page.items) {
            if (!QRectF(it.rect).contains(centre))
                continue;
            const QRectF area = textArea(it);
            EXPECT_GE(w.box.left() * 20, area.left() - 6) << it.control.toStdString() << " " << w.text.toStdString();
            EXPECT_LE(w.box.right() * 20, area.right() + 6) << it.control.toStdString() << " " << w.text.toStdString();
            ++placed;
        }
    }
    EXPECT_GT(placed, 60);
    EXPECT_EQ(pageFaults(pdf), QStringList());

    // The preview at 96 dots an inch: no ink outside the text areas.
    const double scale = 96.0 / 1440.0;
    QImage image(int(doc.paperWidth * scale) + 1, int(doc.paperHeight * scale) + 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        paintPage(p, page);
    }
    QRegion allowed;
    for (const PageItem &it : page.items) {
        const QRectF area = textArea(it);
        allowed += QRect(QPoint(int(std::floor(area.left() * scale)) - 1, int(std::floor(area.top() * scale)) - 1),
                         QPoint(int(std::ceil(area.right() * scale)) + 1, int(std::ceil(area.bottom() * scale)) + 1));
    }
    int outside = 0;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px)
            if (qGray(image.pixel(px, py)) < 160 && !allowed.contains(QPoint(px, py)))
                ++outside;
    EXPECT_EQ(outside, 0);
}

} // namespace
