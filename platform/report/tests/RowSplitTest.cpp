// A row split between pages: each of its texts that runs over pages ends
// inside its own row, the row's rule under its last lines and the next row
// below that; rules left over open no page; headings stay over the row
// that splits under them; a footer takes the last lines of a row that
// cannot go whole. Each on a tiny layout, read back from the page model and
// checked as the report page check does.
#include "FakeRecordset.h"
#include "PageModelCheck.h"
#include "TestLayouts.h"
#include "report/Fonts.h"
#include "report/PagePainter.h"

#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;
using qv::report::testing::pageModelFaults;

namespace {

// The page's items of a control, in page order.
QList<const PageItem *> itemsOf(const Page &page, const QString &control)
{
    QList<const PageItem *> found;
    for (const PageItem &it : page.items)
        if (it.control == control)
            found << &it;
    return found;
}

// A page header of `height` with its caption, and a page footer: the room
// the tiny layouts' rows run between.
void addPageHeader(Layout &l, int height, const char *caption)
{
    auto ph = l.addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = height;
    addLabel(*ph, "lblCabecera", caption, 0, 0, 4000)->font = kSmall;
}

void addPageFooter(Layout &l)
{
    auto pf = l.addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 600;
    addLabel(*pf, "lblPie", "Pie", 0, 0, 4000)->font = kSmall;
}

// Where a text's lines end on the page, as painting draws them.
double drawnBottom(const PageItem &it)
{
    return it.rect.top() + linesHeight(it.style.font, shownLines(it).count(QLatin1Char('\n')) + 1);
}

// A row of a detailed report: a description at 9 pt and an answer set at
// 8 pt side by side, both running over the page, so that their lines break
// at different heights; the row's rule under them and a next row whose own
// description prints. The description is swept a line at a time over two to
// three pages.
TEST(RowSplit, ATextRunningOverPagesEndsInsideItsRow)
{
    const FontSpec nine{QStringLiteral("Verdana"), 9, false};
    const QString sentence = QStringLiteral("Se verificó que la conciliación de cuentas no se realizó en término "
                                            "en la muestra analizada del período. ");
    const QStringList words = sentence.repeated(120).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString answer = QStringLiteral("El área regularizará la situación antes del 30 de junio. ").repeated(45);
    int checked = 0;
    for (int count = 200; count <= 520; count += 3) {
        Layout l(QStringLiteral("TRowSplit"));
        addPageHeader(l, 1500, "Informe detallado");
        auto detail = l.addSection(SectionKind::Detail, "Detail");
        detail->height = 345;
        auto description = addField(*detail, "FObservacion", QStringLiteral("Descripcion"), 0, 0, 2268, 283);
        description->font = nine;
        description->canGrow = true;
        auto reply = addField(*detail, "FComentarioAuditado", QStringLiteral("Respuesta"), 3000, 0, 2268, 283);
        reply->font = kSmall;
        reply->canGrow = true;
        auto rule = detail->addControl(ControlKind::Line, "Line02");
        rule->x1 = 0;
        rule->x2 = 5268;
        rule->y1 = rule->y2 = 283;
        detail->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
            QStringList{"Descripcion", "Respuesta"},
            QList<qv::VariantList>{{QStringList(words.mid(0, count)).join(QLatin1Char(' ')), answer},
                                   {QStringLiteral("Segunda observación con su descripción."), QStringLiteral("Sí.")}});
        addPageFooter(l);

        const PageDocument &doc = *l.pages();
        ASSERT_GE(doc.pages.size(), 2) << count << " words";
        const QStringList faults = pageModelFaults(doc);
        EXPECT_TRUE(faults.isEmpty()) << count << " words: " << faults.join(QStringLiteral(" | ")).toStdString();
        // The page where the row ends: its texts end above its rule, and the
        // next row starts below it.
        for (const Page &page : doc.pages) {
            const QList<const PageItem *> descriptions = itemsOf(page, "FObservacion");
            const QList<const PageItem *> rules = itemsOf(page, "Line02");
            if (descriptions.size() < 2 || rules.isEmpty())
                continue;
            const PageItem &next = *descriptions.last();
            ASSERT_TRUE(next.text.startsWith(QLatin1String("Segunda"))) << count << " words";
            const int ruleY = rules.first()->line.y1();
            for (const PageItem &it : page.items) {
                if (it.band == rules.first()->band && it.kind == PageItem::Text) {
                    EXPECT_LE(drawnBottom(it), ruleY + 1) << count << " words: " << it.control.toStdString();
                }
            }
            EXPECT_GT(next.rect.top(), ruleY) << count << " words";
            ++checked;
        }
    }
    EXPECT_GT(checked, 80);
}

} // namespace

// ---- a remainder of rules only ------------------------------------------------

// A row of an analytic report: its description, then four ruled lines 567
// twips apart under it; every row ends its page. The description is swept a
// line at a time over a page, so that some lengths leave the row's texts
// ending on a page whose foot cuts through its rules. The rules left over
// open no page: the page where the texts end is closed by the row's next
// rule at its foot, and no page holds rules alone.
TEST(RowSplit, ARemainderOfRulesOnlyOpensNoPage)
{
    int closed = 0;
    for (int lines = 40; lines <= 110; ++lines) {
        Layout l(QStringLiteral("TRuled"));
        addPageHeader(l, 1000, "Informe analítico");
        auto detail = l.addSection(SectionKind::Detail, "Detail");
        detail->height = 3030;
        detail->newPage = 2;
        auto text = addField(*detail, "FObservacionDescripcion", QStringLiteral("Descripcion"), 0, 0, 4000, 283);
        text->font = kSmall;
        text->canGrow = true;
        for (int i = 0; i < 4; ++i) {
            auto rule = detail->addControl(ControlKind::Line, QStringLiteral("Line%1").arg(i));
            rule->x1 = 0;
            rule->x2 = 9000;
            rule->y1 = rule->y2 = 1134 + 567 * i;
        }
        QStringList description;
        for (int i = 0; i < lines; ++i)
            description << QStringLiteral("renglón %1 de la observación").arg(i);
        detail->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
            QStringList{"Descripcion"},
            QList<qv::VariantList>{{description.join(QLatin1Char('\n'))}, {QStringLiteral("Segunda observación.")}});
        addPageFooter(l);

        const PageDocument &doc = *l.pages();
        const QStringList faults = pageModelFaults(doc);
        EXPECT_TRUE(faults.isEmpty()) << lines << " lines: " << faults.join(QStringLiteral(" | ")).toStdString();
        for (int p = 0; p < doc.pages.size(); ++p) {
            const Page &page = doc.pages.at(p);
            const QList<const PageItem *> texts = itemsOf(page, "FObservacionDescripcion");
            EXPECT_FALSE(texts.isEmpty()) << lines << " lines, page " << p + 1 << " holds no text";
            for (const PageItem &it : page.items)
                if (it.kind == PageItem::Line && it.line.y1() == it.bandBottom - 1)
                    ++closed;
        }
    }
    // Some lengths cut through the rules: their last rule closed the page.
    EXPECT_GT(closed, 3);
}

// The page check counts a body of rules and empty boxes alone as empty.
TEST(RowSplit, ThePageCheckCountsABodyOfRulesAloneAsEmpty)
{
    Layout l(QStringLiteral("TRulesOnly"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 1200;
    addLabel(*rh, "lblAntes", "Antes", 0, 0, 4000)->font = kSmall;
    rh->addControl(ControlKind::PageBreak, "PageBreak1")->top = 600;
    addLabel(*rh, "lblDespues", "Después", 0, 700, 4000)->font = kSmall;
    auto rule = rh->addControl(ControlKind::Line, "LineCierre");
    rule->x1 = 0;
    rule->x2 = 4000;
    rule->y1 = rule->y2 = 1100;
    PageDocumentPtr run = l.pages();
    ASSERT_EQ(run->pages.size(), 2);
    EXPECT_EQ(pageModelFaults(*run).join(QStringLiteral(" | ")), QString());
    auto ruled = std::make_shared<PageDocument>();
    Page second = run->pages.at(1);
    second.items.removeIf([](const PageItem &it) { return it.control == QLatin1String("lblDespues"); });
    // An empty box is no body either.
    PageItem box = *itemOf(run->pages.at(1), "LineCierre");
    box.kind = PageItem::Shape;
    box.control = QStringLiteral("SMarco");
    box.designedTop = 1150;
    box.rect = QRect(0, 2000, 4000, 600);
    second.items << box;
    ruled->pages.append(run->pages.at(0));
    ruled->pages.append(std::move(second));
    EXPECT_EQ(pageModelFaults(*ruled).join(QStringLiteral(" | ")), QStringLiteral("page 2: empty body"));
}

// ---- headings over a row that cannot share a page with them -----------------

struct HeadedCase
{
    const char *name;
    bool outerHeading; // a second heading, of an outer group, over the row's
};

void PrintTo(const HeadedCase &c, std::ostream *os) { *os << c.name; }

class HeadedRow : public ::testing::TestWithParam<HeadedCase>
{
};

// Headings over a row that fits a page alone but not with them: the row
// splits under them (here, when a line of it fits under them all, else on
// the next page) rather than leave them, or the outer of them, alone at a
// page foot. The row is swept a line at a time up to a page's worth.
TEST_P(HeadedRow, TheHeadingsStayWithARowThatSplitsUnderThem)
{
    const HeadedCase &c = GetParam();
    for (int lines = 40; lines <= 64; ++lines) {
        Layout l(QStringLiteral("THeadedRow"));
        addPageHeader(l, 1000, "Informe analítico");
        if (c.outerHeading) {
            auto [oh, of] = l.addGroup(QStringLiteral("GRPCicloIdH"), QStringLiteral("GRPCicloIdF"));
            oh->dataField = QStringLiteral("Ciclo");
            oh->height = 1500;
            addField(*oh, "FCiclo", QStringLiteral("Ciclo"), 0, 100, 4000)->font = kSmall;
            of->height = 0;
        }
        auto [gh, gf] = l.addGroup(QStringLiteral("GRPTareaIdH"), QStringLiteral("GRPTareaIdF"));
        gh->dataField = QStringLiteral("Tarea");
        gh->height = 2500;
        addField(*gh, "FTarea", QStringLiteral("Tarea"), 0, 100, 4000)->font = kSmall;
        gf->height = 0;
        auto detail = l.addSection(SectionKind::Detail, "Detail");
        detail->height = 300;
        auto text = addField(*detail, "FDescripcion", QStringLiteral("Descripcion"), 0, 0, 4000, 283);
        text->font = kSmall;
        text->canGrow = true;
        QStringList tall;
        for (int i = 0; i < lines; ++i)
            tall << QStringLiteral("renglón %1 de la observación").arg(i);
        detail->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
            QStringList{"Ciclo", "Tarea", "Descripcion"},
            QList<qv::VariantList>{{QStringLiteral("Ciclo uno"), QStringLiteral("Tarea uno"), QStringLiteral("Primera.")},
                                   {QStringLiteral("Ciclo dos"), QStringLiteral("Tarea dos"), tall.join(QLatin1Char('\n'))}});
        addPageFooter(l);

        const PageDocument &doc = *l.pages();
        const QStringList faults = pageModelFaults(doc);
        EXPECT_TRUE(faults.isEmpty()) << lines << " lines: " << faults.join(QStringLiteral(" | ")).toStdString();
        // The second row's headings and its first line share a page.
        for (const Page &page : doc.pages) {
            const QList<const PageItem *> rows = itemsOf(page, "FDescripcion");
            const bool starts = std::any_of(rows.begin(), rows.end(), [](const PageItem *it) {
                return it->text.startsWith(QStringLiteral("renglón 0"));
            });
            for (const char *control : {"FCiclo", "FTarea"})
                for (const PageItem *heading : itemsOf(page, QString::fromLatin1(control)))
                    if (heading->text.endsWith(QLatin1String(" dos"))) {
                        EXPECT_TRUE(starts) << lines << " lines: " << control;
                    }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Headings, HeadedRow,
                         ::testing::Values(HeadedCase{"one heading", false}, HeadedCase{"two headings", true}), byIndex);

// ---- a footer under a row that cannot go whole --------------------------------

struct CarryCase
{
    const char *name;
    int headingHeight; // of the group's heading at the top of the page (0: none)
    int fromLines, toLines;
};

void PrintTo(const CarryCase &c, std::ostream *os) { *os << c.name; }

class FooterTakesLines : public ::testing::TestWithParam<CarryCase>
{
};

// A group footer (a delivery box) that does not fit under the last row of
// its page, when that row cannot go to the next page whole (it ran over from
// the page before, or it and its heading fill the page): the footer takes
// the row's last lines with it, so it never starts a page alone, and the
// row's text reads whole over its pages. The row is swept a line at a time.
TEST_P(FooterTakesLines, AFooterTakesTheLastLinesOfARowThatCannotGoWhole)
{
    const CarryCase &c = GetParam();
    int carried = 0;
    for (int lines = c.fromLines; lines <= c.toLines; ++lines) {
        Layout l(QStringLiteral("TCarry"));
        addPageHeader(l, 1000, "Informe analítico");
        auto [gh, gf] = l.addGroup(QStringLiteral("GRPGerenciaIdH"), QStringLiteral("GRPGerenciaIdF"));
        gh->dataField = QStringLiteral("Gerencia");
        gh->height = c.headingHeight;
        if (c.headingHeight > 0)
            addField(*gh, "FGerencia", QStringLiteral("Gerencia"), 0, 100, 4000)->font = kSmall;
        gf->height = 1300;
        addLabel(*gf, "lblFechaEntrega", "Fecha Entrega", 100, 100, 2000)->font = kSmall;
        auto box = gf->addControl(ControlKind::Shape, "SMarcoF");
        box->left = 0;
        box->top = 0;
        box->width = 9000;
        box->height = 1200;
        auto detail = l.addSection(SectionKind::Detail, "Detail");
        detail->height = 300;
        auto text = addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 4000, 283);
        text->font = kSmall;
        text->canGrow = true;
        QStringList tall;
        for (int i = 0; i < lines; ++i)
            tall << QStringLiteral("renglón %1").arg(i);
        detail->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
            QStringList{"Gerencia", "Texto"},
            QList<qv::VariantList>{{QStringLiteral("Gerencia uno"), tall.join(QLatin1Char('\n'))}});
        addPageFooter(l);

        const PageDocument &doc = *l.pages();
        const QStringList faults = pageModelFaults(doc);
        EXPECT_TRUE(faults.isEmpty()) << lines << " lines: " << faults.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(textsOf(doc, "FTexto").join(QLatin1Char('\n')), tall.join(QLatin1Char('\n'))) << lines << " lines";
        const Page &last = doc.pages.at(doc.pages.size() - 1);
        EXPECT_FALSE(itemsOf(last, "FTexto").isEmpty()) << lines << " lines: the footer alone on the last page";
        if (doc.pages.size() > 1 && !itemsOf(doc.pages.at(doc.pages.size() - 2), "FTexto").isEmpty()
            && itemsOf(doc.pages.at(doc.pages.size() - 2), "SMarcoF").isEmpty())
            ++carried;
    }
    EXPECT_GT(carried, 0);
}

INSTANTIATE_TEST_SUITE_P(Footers, FooterTakesLines,
                         ::testing::Values(CarryCase{"a row that ran over from the page before", 0, 100, 130},
                                           CarryCase{"a row under its heading filling the page", 2000, 40, 62}),
                         byIndex);

// ---- texts that do not split at a cut, footers that cannot take a row -------

// A report of its header only, as the final reports are: a long objective,
// then captions and their fields that do not grow, then a report footer of
// signatures. The objective is swept a line at a time over a page and a
// half: a caption the page's foot would cut goes whole to the next page
// (never drawn across the cut into the page footer), and the signatures
// take the header's last lines rather than open a page alone.
TEST(RowSplit, CaptionsAtTheCutGoWholeAndTheSignaturesTakeTheLastLines)
{
    int carried = 0;
    for (int lines = 50; lines <= 100; ++lines) {
        Layout l(QStringLiteral("TFinal"));
        addPageHeader(l, 1000, "Informe final");
        auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
        rh->height = 2400;
        auto objective = addField(*rh, "FObjetivo", {}, 0, 0, 8000, 283);
        objective->font = kSmall;
        objective->canGrow = true;
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("renglón %1 del objetivo").arg(i);
        objective->setText(text.join(QLatin1Char('\n')));
        int top = 400;
        for (const char *caption : {"Alcances del Control :", "Deficiencias observadas", "Conclusión"}) {
            addLabel(*rh, QStringLiteral("lbl%1").arg(top), QString::fromUtf8(caption), 0, top, 8000)->font = kSmall;
            addField(*rh, QStringLiteral("F%1").arg(top), {}, 0, top + 300, 8000)->font = kSmall;
            top += 650;
        }
        auto rf = l.addSection(SectionKind::ReportFooter, "ReportFooter");
        rf->height = 1500;
        addLabel(*rf, "lblSupervisor", "Supervisor", 0, 800, 3000)->font = kSmall;
        addLabel(*rf, "lblGerente", "Gerente de Auditoría Interna", 4000, 800, 3000)->font = kSmall;
        addPageFooter(l);

        const PageDocument &doc = *l.pages();
        const QStringList faults = pageModelFaults(doc);
        EXPECT_TRUE(faults.isEmpty()) << lines << " lines: " << faults.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(textsOf(doc, "FObjetivo").join(QLatin1Char('\n')), text.join(QLatin1Char('\n'))) << lines << " lines";
        const Page &last = doc.pages.at(doc.pages.size() - 1);
        if (doc.pages.size() > 1 && !itemsOf(last, "FObjetivo").isEmpty())
            ++carried;
    }
    EXPECT_GT(carried, 0);
}

// A report footer of a long conclusion that fits a page alone but not with
// the last row before it, nor with that row's last lines: it starts under
// the row and runs on to the next page, rather than open that page alone.
TEST(RowSplit, AFooterThatCannotTakeARowStartsUnderIt)
{
    for (int lines = 20; lines <= 50; lines += 3) {
        Layout l(QStringLiteral("TConclusion"));
        // The body between the page header and footer below.
        const int bodyHeight = l.printer().paperHeight() - l.pageTopMargin - l.pageBottomMargin - 1000 - 600;
        addPageHeader(l, 1000, "Informe");
        auto detail = l.addSection(SectionKind::Detail, "Detail");
        detail->height = 300;
        auto row = addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 8000, 283);
        row->font = kSmall;
        row->canGrow = true;
        QStringList rowText;
        for (int i = 0; i < lines; ++i)
            rowText << QStringLiteral("renglón %1 de la fila").arg(i);
        detail->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
            QStringList{"Texto"}, QList<qv::VariantList>{{rowText.join(QLatin1Char('\n'))}});
        auto rf = l.addSection(SectionKind::ReportFooter, "ReportFooter");
        rf->height = 700;
        addLabel(*rf, "lblConclusion", "Conclusión", 0, 0, 8000)->font = kSmall;
        auto conclusion = addField(*rf, "FConclusion", {}, 0, 350, 8000, 283);
        conclusion->font = kSmall;
        conclusion->canGrow = true;
        // So long that it fits a page alone, but not with a line more.
        QStringList text;
        while (417 + linesHeight(kSmall, text.size() + 1) <= bodyHeight - 187)
            text << QStringLiteral("renglón %1 de la conclusión").arg(text.size());
        text << QStringLiteral("última línea de la conclusión");
        conclusion->setText(text.join(QLatin1Char('\n')));
        addPageFooter(l);

        const PageDocument &doc = *l.pages();
        const QStringList faults = pageModelFaults(doc);
        EXPECT_TRUE(faults.isEmpty()) << lines << " lines: " << faults.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(textsOf(doc, "FConclusion").join(QLatin1Char('\n')), text.join(QLatin1Char('\n'))) << lines << " lines";
    }
}
