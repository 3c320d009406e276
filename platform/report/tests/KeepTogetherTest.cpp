// The page flow's keeps, each on a tiny layout that fails without it: a
// footer (a closing rule, a total, a delivery box) goes to the next page with
// the last row it closes rather than start a page alone; a frame round a
// band taller than a page ends at the page's foot; room that shows nothing
// neither opens nor fills a page; a section that does not grow still grows
// with a field that grows past its foot; a caption goes to the next page
// with the field it introduces; a page footer stays clear of the paper's
// edge. Each read back from the page model and checked as the report page
// check does.
#include "FakeRecordset.h"
#include "PageModelCheck.h"
#include "TestLayouts.h"
#include "report/Fonts.h"
#include "report/PagePainter.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;
using qv::report::testing::pageModelFaults;

inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace {

constexpr int kRow = 700;
// Taller than a row, so that some count of rows leaves less room than a
// footer under the last of them.
constexpr int kFooter = 900;

int bodyHeight(const Layout &l, int pageFooter = 0)
{
    return l.printer().paperHeight() - l.pageTopMargin - l.pageBottomMargin - pageFooter;
}

// The page each text of `control` is on, in order.
QList<int> pagesOf(const PageDocument &doc, const QString &control)
{
    QList<int> at;
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const PageItem &it : doc.pages.at(p).items)
            if (it.control == control)
                at << p;
    return at;
}

int pageOfText(const PageDocument &doc, const QString &control, const QString &text)
{
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const PageItem &it : doc.pages.at(p).items)
            if (it.control == control && it.text == text)
                return p;
    return -1;
}

// ---- footers kept with their rows ------------------------------------------

struct FooterCase
{
    const char *name;
    SectionKind kind; // a group's footer or the report's
    // Fills the footer band, `height` twips high.
    std::function<void(Section &, int height)> fill;
    bool lastGroupHasOneRow; // its heading then goes along with the row
};

void PrintTo(const FooterCase &c, std::ostream *os) { *os << c.name; }

class FooterKeep : public ::testing::TestWithParam<FooterCase>
{
};

// Rows fill the page to just above its foot: the footer does not fit under
// the last of them, and goes to the next page with it.
TEST_P(FooterKeep, AFooterGoesWithTheLastRowItCloses)
{
    const FooterCase &c = GetParam();
    Layout l(QStringLiteral("TFooterKeep"));
    auto [header, groupFooter] = l.addGroup(QStringLiteral("GRPGrupoH"), QStringLiteral("GRPGrupoF"));
    header->dataField = QStringLiteral("Grupo");
    header->height = 400;
    addField(*header, "FGrupo", QStringLiteral("Grupo"), 0, 0, 4000)->font = kSmall;
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = kRow;
    addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 4000)->font = kSmall;
    const int body = bodyHeight(l);
    // The first group (with its footer, when the footer is the group's) and
    // the second group's heading and rows (one or two) fill the page but for
    // less than a footer.
    const bool groupFooters = c.kind == SectionKind::GroupFooter;
    const int secondRows = c.lastGroupHasOneRow ? 1 : 2;
    auto used = [&](int firstRows) {
        return 400 + kRow * firstRows + (groupFooters ? kFooter : 0) + 400 + kRow * secondRows;
    };
    int firstRows = 0;
    while (used(firstRows + 1) <= body)
        ++firstRows;
    ASSERT_GT(used(firstRows) + kFooter, body);
    Section *footer = groupFooter.get();
    if (!groupFooters) {
        groupFooter->height = 0;
        footer = l.addSection(SectionKind::ReportFooter, "ReportFooter").get();
    }
    footer->height = kFooter;
    c.fill(*footer, kFooter);
    QList<qv::VariantList> rows;
    for (int i = 0; i < firstRows; ++i)
        rows << qv::VariantList{QStringLiteral("Uno"), QStringLiteral("fila %1").arg(i)};
    for (int i = 0; i < secondRows; ++i)
        rows << qv::VariantList{QStringLiteral("Dos"), QStringLiteral("última %1").arg(i)};
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Grupo", "Texto"}, rows);

    const PageDocument &doc = *l.pages();
    ASSERT_EQ(doc.pages.size(), 2);
    const QString lastRow = QStringLiteral("última %1").arg(secondRows - 1);
    EXPECT_EQ(pageOfText(doc, "FTexto", lastRow), 1);
    if (secondRows > 1)
        EXPECT_EQ(pageOfText(doc, "FTexto", QStringLiteral("última 0")), 0);
    EXPECT_EQ(pageOfText(doc, "FGrupo", QStringLiteral("Dos")), c.lastGroupHasOneRow ? 1 : 0);
    // The last footer on the second page, under the row.
    const QString closing = footer->controls().first()->name();
    EXPECT_EQ(pagesOf(doc, closing).last(), 1);
    EXPECT_EQ(pageModelFaults(doc), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Footers, FooterKeep,
    ::testing::Values(
        FooterCase{"closing rule", SectionKind::GroupFooter,
                   [](Section &f, int) {
                       auto rule = f.addControl(ControlKind::Line, "LineCierre");
                       rule->x1 = 0;
                       rule->x2 = 9000;
                       rule->y1 = rule->y2 = 30;
                   },
                   false},
        FooterCase{"total row", SectionKind::GroupFooter,
                   [](Section &f, int) {
                       addLabel(f, "lblTotal", "Total", 0, 0, 3000)->font = kSmall;
                       auto total = addField(f, "FTotal", QStringLiteral("Texto"), 3000, 0, 1000);
                       total->font = kSmall;
                       total->summaryType = 3;
                       total->summaryFunc = 2;
                   },
                   false},
        FooterCase{"delivery box", SectionKind::GroupFooter,
                   [](Section &f, int height) {
                       auto box = f.addControl(ControlKind::Shape, "SMarcoF");
                       box->left = 0;
                       box->top = 0;
                       box->width = 9000;
                       box->height = height - 20;
                       addLabel(f, "lblFechaEntrega", "Fecha Entrega", 100, 20, 2000)->font = kSmall;
                   },
                   false},
        FooterCase{"report total", SectionKind::ReportFooter,
                   [](Section &f, int) { addLabel(f, "lblTotalGeneral", "Total general", 0, 0, 3000)->font = kSmall; },
                   false},
        FooterCase{"total under a one-row group", SectionKind::GroupFooter,
                   [](Section &f, int) { addLabel(f, "lblTotal", "Total", 0, 0, 3000)->font = kSmall; }, true}),
    byIndex);

// A page footer counting the page's rows: the row a footer takes along
// counts on the page it goes to.
TEST(FooterKeep, APageTotalCountsTheRowsThePageShows)
{
    Layout l(QStringLiteral("TPageTotal"));
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = kRow;
    addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 4000)->font = kSmall;
    auto footer = l.addSection(SectionKind::ReportFooter, "ReportFooter");
    footer->height = kFooter;
    addLabel(*footer, "lblTotal", "Total", 0, 0, 3000)->font = kSmall;
    auto pageFooter = l.addSection(SectionKind::PageFooter, "PageFooter");
    pageFooter->height = 400;
    auto count = addField(*pageFooter, "FFilasPagina", QStringLiteral("Texto"), 0, 0, 2000);
    count->font = kSmall;
    count->summaryType = 2;
    count->summaryFunc = 2;
    const int body = bodyHeight(l, 400);
    const int rows = body / kRow;
    ASSERT_GT(rows * kRow + kFooter, body);
    QList<qv::VariantList> data;
    for (int i = 0; i < rows; ++i)
        data << qv::VariantList{QStringLiteral("fila %1").arg(i)};
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Texto"}, data);
    const PageDocument &doc = *l.pages();
    ASSERT_EQ(doc.pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        int shown = 0;
        for (const PageItem &it : doc.pages.at(p).items)
            shown += it.control == QLatin1String("FTexto");
        EXPECT_EQ(itemOf(doc.pages.at(p), "FFilasPagina")->text, QString::number(shown)) << "page " << p + 1;
    }
    EXPECT_EQ(pagesOf(doc, "FTexto").last(), 1);
}

// The page check names a footer that starts a page after one that ended
// full, and leaves one alone that starts a page its layout asked for.
TEST(FooterKeep, ThePageCheckNamesAFooterAloneAtAPageTop)
{
    Layout l(QStringLiteral("TFooterAlone"));
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = kRow;
    addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 4000)->font = kSmall;
    auto footer = l.addSection(SectionKind::ReportFooter, "ReportFooter");
    footer->height = 400;
    addLabel(*footer, "lblTotal", "Total", 0, 0, 3000)->font = kSmall;
    QList<qv::VariantList> rows;
    for (int i = 0; i < 4; ++i)
        rows << qv::VariantList{QStringLiteral("fila %1").arg(i)};
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Texto"}, rows);
    PageDocumentPtr run = l.pages();
    ASSERT_EQ(run->pages.size(), 1);
    // The same pages with the footer moved to a second page.
    for (const bool atBreak : {false, true}) {
        auto moved = std::make_shared<PageDocument>();
        Page first = run->pages.at(0), second;
        first.endsAtBreak = atBreak;
        for (qsizetype i = first.items.size() - 1; i >= 0; --i)
            if (first.items[i].section == QLatin1String("ReportFooter"))
                second.items.prepend(first.items.takeAt(i));
        moved->pages.append(std::move(first));
        moved->pages.append(std::move(second));
        EXPECT_EQ(pageModelFaults(*moved),
                  atBreak ? QStringList() : QStringList{QStringLiteral("page 2: footer ReportFooter first on the page")});
    }
}

// ---- a frame round a band taller than a page --------------------------------

// A heading whose title runs over more than a page, with a frame beside it
// that grows with it: on each page the frame ends above the page footer.
TEST(BodyFrame, AFrameRoundATallBandNeverCrossesThePageFooter)
{
    Layout l(QStringLiteral("TFrame"));
    auto pageFooter = l.addSection(SectionKind::PageFooter, "PageFooter");
    pageFooter->height = 600;
    addLabel(*pageFooter, "lblPie", "Pie de página", 0, 100, 4000)->font = kSmall;
    auto header = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    header->height = 1500;
    auto title = addField(*header, "FTitulo", {}, 0, 300, 4000, 285);
    title->font = kSmall;
    title->setText(longText(1200));
    auto frame = header->addControl(ControlKind::Shape, "SMarco");
    frame->left = 4500;
    frame->top = 0;
    frame->width = 3000;
    frame->height = 1400;
    auto rule = header->addControl(ControlKind::Line, "LineMarco");
    rule->x1 = rule->x2 = 4400;
    rule->y1 = 0;
    rule->y2 = 1400;

    const PageDocument &doc = *l.pages();
    ASSERT_GE(doc.pages.size(), 2);
    const int bodyBottom = l.printer().paperHeight() - l.pageBottomMargin - 600;
    EXPECT_EQ(pagesOf(doc, "SMarco").size(), doc.pages.size());
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const PageItem &it : doc.pages.at(p).items) {
            if (it.control == QLatin1String("SMarco"))
                EXPECT_LE(it.rect.top() + it.rect.height(), bodyBottom) << "page " << p + 1;
            if (it.control == QLatin1String("LineMarco"))
                EXPECT_LE(std::max(it.line.y1(), it.line.y2()), bodyBottom) << "page " << p + 1;
        }
    EXPECT_EQ(pageModelFaults(doc), QStringList());
}

// ---- no page without body ---------------------------------------------------

struct EmptyCase
{
    const char *name;
    std::function<void(Layout &)> build;
    int pages;
};

void PrintTo(const EmptyCase &c, std::ostream *os) { *os << c.name; }

class NoEmptyPage : public ::testing::TestWithParam<EmptyCase>
{
};

TEST_P(NoEmptyPage, RoomThatShowsNothingOpensNoPage)
{
    const EmptyCase &c = GetParam();
    Layout l(QStringLiteral("TEmpty"));
    auto ph = l.addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 400;
    addLabel(*ph, "lblCabecera", "Cabecera", 0, 0, 4000)->font = kSmall;
    c.build(l);
    auto pf = l.addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 400;
    addLabel(*pf, "lblPie", "Pie", 0, 0, 4000)->font = kSmall;
    const PageDocument &doc = *l.pages();
    EXPECT_EQ(doc.pages.size(), c.pages);
    EXPECT_EQ(pageModelFaults(doc), QStringList());
}

// Rows whose text takes the page's body but for 1,500 twips (the page
// header and footer of these layouts are 400 each).
void addTallRows(Layout &l, int count)
{
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = 300;
    addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 4000, 285)->font = kSmall;
    const int body = bodyHeight(l, 800);
    QList<qv::VariantList> rows;
    for (int i = 0; i < count; ++i) {
        QStringList lines;
        while (linesHeight(kSmall, lines.size() + 1) < body - 1500)
            lines << QStringLiteral("fila %1, renglón %2").arg(i).arg(lines.size());
        rows << qv::VariantList{lines.join(QLatin1Char('\n'))};
    }
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Texto"}, rows);
}

INSTANTIATE_TEST_SUITE_P(
    Room, NoEmptyPage,
    ::testing::Values(
        // A header band whose page break stands above room that shows
        // nothing; the rows after it start the second page.
        EmptyCase{"room under a page break",
                  [](Layout &l) {
                      auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
                      rh->height = 3000;
                      addLabel(*rh, "lblObjetivo", "Objetivo de la Auditoría", 0, 0, 4000)->font = kSmall;
                      rh->addControl(ControlKind::PageBreak, "PageBreak1")->top = 1000;
                      addTallRows(l, 2);
                  },
                  3},
        // A row taller than a page whose foot shows nothing: what is left
        // of it after the split opens no page.
        EmptyCase{"room at the foot of a split row",
                  [](Layout &l) {
                      auto detail = l.addSection(SectionKind::Detail, "Detail");
                      detail->height = 2000;
                      addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 4000, 285)->font = kSmall;
                      const int body = bodyHeight(l, 800);
                      // Lines enough to leave the text's end just above the page's foot.
                      QStringList lines;
                      for (int i = 0; linesHeight(kSmall, i + 1) < body - 100; ++i)
                          lines << QStringLiteral("renglón %1").arg(i);
                      detail->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
                          QStringList{"Texto"}, QList<qv::VariantList>{{lines.join(QLatin1Char('\n'))}});
                  },
                  1},
        // A new page asked for after the last group, then room only.
        EmptyCase{"a new page with nothing after it",
                  [](Layout &l) {
                      auto [gh, gf] = l.addGroup(QStringLiteral("GRPGrupoH"), QStringLiteral("GRPGrupoF"));
                      gh->dataField = QStringLiteral("Texto");
                      gf->height = 0;
                      gf->newPage = 2;
                      addTallRows(l, 2);
                      l.addSection(SectionKind::ReportFooter, "ReportFooter")->height = 600;
                  },
                  2}),
    byIndex);

// The page check names a page left with its header and footer only.
TEST(NoEmptyPage, ThePageCheckNamesAnEmptyBody)
{
    Layout l(QStringLiteral("TEmptyCheck"));
    auto ph = l.addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 400;
    addLabel(*ph, "lblCabecera", "Cabecera", 0, 0, 4000)->font = kSmall;
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 1200;
    addLabel(*rh, "lblAntes", "Antes", 0, 0, 4000)->font = kSmall;
    rh->addControl(ControlKind::PageBreak, "PageBreak1")->top = 600;
    addLabel(*rh, "lblDespues", "Después", 0, 700, 4000)->font = kSmall;
    PageDocumentPtr run = l.pages();
    ASSERT_EQ(run->pages.size(), 2);
    EXPECT_EQ(pageModelFaults(*run), QStringList());
    auto emptied = std::make_shared<PageDocument>();
    emptied->pages.append(run->pages.at(0));
    Page second = run->pages.at(1);
    second.items.removeIf([](const PageItem &it) { return it.sectionKind != SectionKind::PageHeader; });
    // A text that shows nothing is no body either.
    PageItem blank = *itemOf(run->pages.at(1), "lblDespues");
    blank.text = QStringLiteral("  ");
    second.items << blank;
    emptied->pages.append(std::move(second));
    EXPECT_EQ(pageModelFaults(*emptied), QStringList{QStringLiteral("page 2: empty body")});
}

// ---- a band that does not grow grows with a field ---------------------------

struct GrowCase
{
    const char *name;
    QString text;  // the growing field's
    bool grows;    // the band grows
};

void PrintTo(const GrowCase &c, std::ostream *os) { *os << c.name; }

class FixedBandGrowth : public ::testing::TestWithParam<GrowCase>
{
};

// A group heading of 840 twips that does not grow: a name that may run to
// three lines, column captions under it, an upright rule crossing its foot
// and two fields the layout places far below it. The band grows by as much
// as the name grew, so the captions keep their place under it and the first
// row comes after them; the fields below the band stay out.
TEST_P(FixedBandGrowth, ItGrowsByWhatAFieldGrewPastItsFoot)
{
    const GrowCase &c = GetParam();
    Layout l(QStringLiteral("TFixed"));
    auto [header, footer] = l.addGroup(QStringLiteral("GRPAuditoriaIdH"), QStringLiteral("GRPAuditoriaIdF"));
    header->dataField = QStringLiteral("Auditoria");
    header->height = 840;
    header->canGrow = false;
    addField(*header, "FAuditoria", QStringLiteral("Auditoria"), 0, 71, 6000, 283);
    addLabel(*header, "lblEvento", "Evento", 0, 496, 3000, 284);
    addLabel(*header, "lblComentarios", "Comentarios", 3000, 496, 3000, 284);
    auto rule = header->addControl(ControlKind::Line, "Line16");
    rule->x1 = rule->x2 = 6000;
    rule->y1 = 567;
    rule->y2 = 850;
    addField(*header, "FAuditoriaId", QStringLiteral("Auditoria"), 0, 2268, 1134, 283);
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = 345;
    addField(*detail, "FEvento", QStringLiteral("Evento"), 0, 0, 3000, 283);
    for (Section *s : {header.get(), detail.get()})
        for (const auto &ctl : s->controls())
            ctl->font = FontSpec{QStringLiteral("Verdana"), 9, false};
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
        QStringList{"Auditoria", "Evento"}, QList<qv::VariantList>{{c.text, QStringLiteral("Inicio de la auditoría")}});

    const PageDocument &doc = *l.pages();
    const Page &page = doc.pages.first();
    const PageItem *auditName = itemOf(page, "FAuditoria");
    ASSERT_TRUE(auditName);
    const int grown = auditName->rect.height() - 283;
    EXPECT_EQ(grown > 0, c.grows);
    const int top = l.pageTopMargin;
    ASSERT_TRUE(itemOf(page, "lblEvento"));
    EXPECT_EQ(itemOf(page, "lblEvento")->rect.top() - top, 496 + grown);
    EXPECT_EQ(itemOf(page, "FEvento")->rect.top() - top, 840 + grown);
    EXPECT_EQ(std::max(itemOf(page, "Line16")->line.y1(), itemOf(page, "Line16")->line.y2()) - top, 840 + grown);
    EXPECT_FALSE(itemOf(page, "FAuditoriaId"));
    EXPECT_EQ(pageModelFaults(doc), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Heading, FixedBandGrowth,
    ::testing::Values(GrowCase{"one line", QStringLiteral("007/2009"), false},
                      GrowCase{"three lines",
                               QStringLiteral("Auditoría Integral de la Sucursal \"Gral. Bernardo O'Higgins\" — "
                                              "Procesos Operativos, Crediticios y de Tecnología de la Información "
                                              "de la Casa Central y sus Agencias"),
                               true}),
    byIndex);

// A heading band that does not grow whose caption wraps: the band grows
// with the caption, and its descenders are drawn inside it.
TEST(FixedBandGrowth, AHeadingCaptionThatWrapsGrowsItsBand)
{
    Layout l(QStringLiteral("TFixedCaption"));
    auto ph = l.addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 300;
    ph->canGrow = false;
    const FontSpec bold{QStringLiteral("Verdana"), 9, true};
    addLabel(*ph, "lblConsecuencia", "Consecuencias / Riesgos", 0, 0, 1700, 285)->font = bold;
    addLabel(*ph, "lblRiesgo", "Riesgo", 1700, 0, 1000, 285)->font = bold;
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = 300;
    addLabel(*detail, "lblFila", "Primera fila", 0, 0, 3000, 285)->font = kSmall;
    const PageDocument &doc = *l.pages();
    const Page &page = doc.pages.first();
    const PageItem *caption = itemOf(page, "lblConsecuencia");
    ASSERT_TRUE(caption);
    EXPECT_EQ(shownLines(*caption), QStringLiteral("Consecuencias /\nRiesgos"));
    EXPECT_GE(itemOf(page, "lblFila")->rect.top(), caption->rect.top() + linesHeight(bold, 2));
    EXPECT_EQ(pageModelFaults(doc), QStringList());
}

// ---- a caption kept with the field it introduces ---------------------------

// The opening band of an audit report: a text that runs over the page, then
// the caption "Copia de Este Informe :" and, under it, the list it
// introduces. `lines` lines of text.
LayoutPtr captionOverList(int lines)
{
    auto l = std::make_shared<Layout>(QStringLiteral("TCaption"));
    l->pageTopMargin = l->pageBottomMargin = l->pageLeftMargin = l->pageRightMargin = 360;
    auto ph = l->addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 400;
    addLabel(*ph, "lblCabecera", "Informe de Auditoría Interna", 0, 0, 4000)->font = kSmall;
    auto band = l->addSection(SectionKind::ReportHeader, "GRPCabeceraH");
    band->height = 1300;
    auto text = addField(*band, "FCosideracionAuditoria", {}, 567, 0, 9000, 285);
    text->canGrow = true;
    QStringList shown;
    for (int i = 0; i < lines; ++i)
        shown << QStringLiteral("La gerencia «de operaciones» revisó el arqueo d'efectivo, renglón %1").arg(i);
    text->setText(shown.join(QLatin1Char('\n')));
    addLabel(*band, "lblAuditados", "Copia de Este Informe : ", 567, 425, 9000, 283);
    auto list = addField(*band, "FAuditados", {}, 1134, 780, 8000, 283);
    list->canGrow = true;
    list->setText(QStringLiteral("- Gerencia de Operaciones\n- Gerencia de Sistemas\n- Auditoría Externa"));
    for (const auto &c : band->controls())
        c->font = kSmall;
    auto pf = l->addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 400;
    addLabel(*pf, "lblPie", "Pie", 0, 0, 4000)->font = kSmall;
    return l;
}

// Whatever the text's length, the caption prints on the page of the list's
// first line, never alone at a page's foot. The lengths swept put the cut
// at every line pitch across the caption and the list's first line.
TEST(CaptionKeep, ACaptionGoesWithTheFieldItIntroduces)
{
    const int pitch = int(std::ceil(linesHeight(kSmall, 2) - linesHeight(kSmall, 1)));
    const int body = 16838 - 720 - 800;
    const int first = (body - 1300) / pitch;
    int split = 0;
    for (int lines = first; lines < first + 12; ++lines) {
        SCOPED_TRACE(QStringLiteral("%1 lines").arg(lines).toStdString());
        const LayoutPtr l = captionOverList(lines);
        const PageDocument &doc = *l->pages();
        ASSERT_EQ(pagesOf(doc, "lblAuditados").size(), 1);
        const int caption = pagesOf(doc, "lblAuditados").first();
        EXPECT_EQ(caption, pagesOf(doc, "FAuditados").first());
        split += caption > 0 && pagesOf(doc, "FCosideracionAuditoria").size() > 1;
        EXPECT_EQ(pageModelFaults(doc).join(QLatin1Char('\n')).toStdString(), "");
    }
    // Some lengths left the caption no room on the text's first page.
    EXPECT_GT(split, 0);
}

// The page check names a caption left at the page's foot, its field the
// first text of its band on the next page.
TEST(CaptionKeep, ThePageCheckNamesACaptionLeftAtThePageFoot)
{
    const LayoutPtr l = captionOverList(30);
    PageDocumentPtr run = l->pages();
    ASSERT_EQ(run->pages.size(), 1);
    ASSERT_EQ(pageModelFaults(*run), QStringList());
    // The list moved to a second page of its own, under the page header.
    auto stranded = std::make_shared<PageDocument>();
    stranded->paperWidth = run->paperWidth;
    stranded->paperHeight = run->paperHeight;
    stranded->leftMargin = run->leftMargin;
    stranded->rightMargin = run->rightMargin;
    Page first = run->pages.at(0), second;
    for (const PageItem &it : first.items)
        if (it.sectionKind != SectionKind::ReportHeader)
            second.items << it;
    const PageItem list = *itemOf(first, "FAuditados");
    first.items.removeIf([](const PageItem &it) { return it.control == QLatin1String("FAuditados"); });
    second.items << list;
    stranded->pages.append(std::move(first));
    stranded->pages.append(std::move(second));
    EXPECT_EQ(pageModelFaults(*stranded).join(QLatin1Char('\n')).toStdString(),
              "page 1: lblAuditados \"Copia de Este Informe : \" left at the page's foot, FAuditados on the next page");
}

// ---- what the page kept together, on its items -----------------------------

// The items say what the page flow kept together where they stand, for the
// word processor's form to keep the same: a group's heading held with the
// row it introduces, an observation's description the first text of its
// band that can grow (its title over it grows not), a caption kept with the
// text under it (not a form's caption with its value beside it over the
// value of the line under it), and the closing form placed whole.
TEST(KeepingFacts, ItemsSayWhatThePageKeptTogether)
{
    const LayoutPtr l = keptReport(60);
    l->run();
    const PageDocument &doc = *l->pages();
    ASSERT_EQ(doc.pages.size(), 1);
    const Page &page = doc.pages.at(0);
    const auto keeping = [&](const char *control) {
        QList<quint8> out;
        for (const PageItem &it : page.items)
            if (it.control == QLatin1String(control))
                out << it.keeping;
        return out;
    };
    using K = PageItem::Keeping;
    const QList<std::tuple<const char *, quint8, quint8>> expected = {
        // control, flags it has, flags it lacks
        {"FCiclo", K::HeldWithNext, K::Grows},
        {"FObservacion", K::PlacedWhole, K::Grows | K::FirstGrowing | K::HeldWithNext},
        {"FDescripcion", K::Grows | K::FirstGrowing | K::PlacedWhole, K::HeldWithNext},
        {"lblRespuesta", K::KeptWithText, K::Grows},
        // Its value beside it, and the value under it another caption's.
        {"lblAuditoria", 0, K::KeptWithText},
        {"FFecha", 0, K::KeptWithText | K::Grows},
        {"lblDesde", K::PlacedWhole, K::Grows | K::KeptWithText},
        {"LineF02", K::PlacedWhole, 0},
        {"lblTitulo", 0, K::HeldWithNext},
    };
    for (const auto &[control, has, lacks] : expected) {
        SCOPED_TRACE(control);
        const QList<quint8> flags = keeping(control);
        ASSERT_FALSE(flags.isEmpty());
        for (const quint8 f : flags) {
            EXPECT_EQ(f & has, has);
            EXPECT_EQ(f & lacks, 0);
        }
    }

    // A description longer than a page splits: neither part was placed
    // whole, and each part's text is its band's first that can grow.
    PageDocumentPtr split;
    {
        const LayoutPtr tall = keptReport(3000);
        tall->run();
        split = tall->pages();
    }
    ASSERT_GE(split->pages.size(), 3);
    for (const Page &p : split->pages)
        for (const PageItem &it : p.items)
            if (it.control == QLatin1String("FDescripcion"))
                EXPECT_EQ(it.keeping & (K::PlacedWhole | K::FirstGrowing), K::FirstGrowing);
}

// ---- page footers inside the printable area --------------------------------

struct PageFooterCase
{
    const char *name;
    int height;    // the page footer's stored height
    int textTop;   // its texts' top in it
    bool moved;    // the footer moves up from its stored place
};

void PrintTo(const PageFooterCase &c, std::ostream *os) { *os << c.name; }

class PrintableFoot : public ::testing::TestWithParam<PageFooterCase>
{
};

// A page footer (a rule, a notice and "Pagina N de M") under rows that run
// over three pages, the margins the reports set (360 twips): its ink ends
// at least 5 mm above the paper's edge, moved up whole into the bottom
// margin when the layout places it lower, and the body ends above it.
TEST_P(PrintableFoot, TheFooterEndsFiveMillimetresAboveTheEdge)
{
    const PageFooterCase &c = GetParam();
    Layout l(QStringLiteral("TPie"));
    l.pageTopMargin = l.pageBottomMargin = l.pageLeftMargin = l.pageRightMargin = 360;
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    detail->height = kRow;
    addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 4000)->font = kSmall;
    QList<qv::VariantList> rows;
    for (int i = 0; i < 60; ++i)
        rows << qv::VariantList{QStringLiteral("fila %1").arg(i)};
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Texto"}, rows);
    auto pf = l.addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = c.height;
    auto rule = pf->addControl(ControlKind::Line, "Line07");
    rule->x1 = 0;
    rule->x2 = 10000;
    rule->y1 = rule->y2 = c.textTop - 71;
    addLabel(*pf, "LPie2", "[RC09R02] - [ Emitido por : auditor ]", 0, c.textTop, 6000, 283);
    addPageGroup(*pf, 11186);
    const FontSpec footerFont{QStringLiteral("Verdana"), 7, false};
    for (const auto &ctl : pf->controls())
        ctl->font = footerFont;

    const PageDocument &doc = *l.pages();
    ASSERT_EQ(doc.pages.size(), 3);
    const int paper = l.printer().paperHeight();
    // Where the footer's top stands as stored: at the bottom margin less its height.
    const int stored = paper - 360 - c.height;
    for (int p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        const Page &page = doc.pages.at(p);
        const PageItem *number = itemOf(page, "FPagina");
        ASSERT_TRUE(number);
        EXPECT_EQ(number->text, QString::number(p + 1));
        EXPECT_EQ(number->rect.height(), pf->control(QStringLiteral("FPagina"))->height);
        int body = 0, footerTop = paper;
        for (const PageItem &it : page.items) {
            if (it.sectionKind != SectionKind::PageFooter) {
                body = std::max(body, it.rect.top() + it.rect.height());
                continue;
            }
            footerTop = std::min(footerTop, it.rect.top());
            EXPECT_LE(inkBottom(it), paper - kUnprintedFoot) << it.control.toStdString();
        }
        EXPECT_LE(body, footerTop);
        EXPECT_EQ(itemOf(page, "LPie2")->rect.top() < stored + c.textTop, c.moved);
    }
    EXPECT_EQ(pageModelFaults(doc), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Footers, PrintableFoot,
    ::testing::Values(PageFooterCase{"stored 0 high, its controls below it", 0, 142, true},
                      PageFooterCase{"its controls inside it", 405, 71, false}),
    byIndex);

// The page check names a page footer whose ink ends within 5 mm of the
// paper's edge.
TEST(PrintableFoot, ThePageCheckNamesAFooterAtTheEdge)
{
    Layout l(QStringLiteral("TPieCheck"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 400;
    addLabel(*rh, "lblTitulo", "Informe", 0, 0, 4000)->font = kSmall;
    auto pf = l.addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 400;
    addLabel(*pf, "lblPie", "Pie de página", 0, 0, 4000)->font = kSmall;
    PageDocumentPtr run = l.pages();
    ASSERT_EQ(pageModelFaults(*run), QStringList());
    auto low = std::make_shared<PageDocument>();
    low->paperWidth = run->paperWidth;
    low->paperHeight = run->paperHeight;
    low->leftMargin = run->leftMargin;
    low->rightMargin = run->rightMargin;
    Page page = run->pages.at(0);
    PageItem *footer = itemOf(page, "lblPie");
    // Its lines ending 1 mm (57 twips) from the edge.
    const int down = run->paperHeight - 57 - int(std::lround(inkBottom(*footer)));
    footer->rect.translate(0, down);
    footer->bandBottom += down;
    low->pages.append(std::move(page));
    EXPECT_EQ(pageModelFaults(*low).join(QLatin1Char('\n')).toStdString(),
              "page 1: lblPie \"Pie de página\" ends 1.0 mm from the paper's edge");
}

} // namespace
