// The run of a layout: group sequence, events and handler state, page
// numbers, page breaks, sub-reports, long rich text and empty sections.
#include "FakeRecordset.h"
#include "PageModelCheck.h"
#include "TestLayouts.h"
#include "report/Layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;
using qv::Variant;
using qv::VariantList;

// Code-behind of the file layout TNumbering: numbers detail rows per task.
QV_REGISTER_LAYOUT_CODE(TNumbering, [](Layout &l) {
    // The count sits on the heap behind a shared pointer because the three handlers outlive this
    // function and must work on the same number. It is made anew whenever this code is attached to
    // a layout, so two layouts do not count together.
    auto counter = std::make_shared<int>(0);
    l.onReportStart([counter](Layout &) { *counter = 0; });
    // The group header is formatted before the group's first row, so the count is back at 0 when
    // that row comes. With the rows of tasks() the numbers run 1 2 3, 1, 1 2.
    l.onFormat(QStringLiteral("GRPTareaIdH"), [counter](Layout &) { *counter = 0; });
    l.onFormat(QStringLiteral("Detail"), [counter](Layout &r) {
        // Counts first and writes after, so the first row of a group shows 1. The text set here
        // replaces the value that the field got from its bound column, such as 10 for the first
        // row.
        ++*counter;
        r.control(QStringLiteral("FObservacionNumero"))->setProperty(QStringLiteral("Text"), QString::number(*counter));
    });
})

namespace {

// Six rows in three tasks of 3, 1 and 2 rows, with ids 10 to 15 that add up to 75; many expected
// values below rest on these numbers. Rows of one task must stay together, because a group breaks
// on a change of value. A new record set is built on each call, so layouts that take their rows
// from here do not share one.
std::shared_ptr<FakeRecordset> tasks()
{
    return std::make_shared<FakeRecordset>(
        QStringList{"TareaId", "Tarea", "ObservacionId", "Descripcion"},
        QList<VariantList>{{1, "Tarea uno", 10, "a"}, {1, "Tarea uno", 11, "b"}, {1, "Tarea uno", 12, "c"},
                           {2, "Tarea dos", 13, "d"}, {3, "Tarea tres", 14, "e"}, {3, "Tarea tres", 15, "f"}});
}

// TNumbering comes from the test program's resources (":/layouts").
class RunTest : public ::testing::Test
{
};

// H0 and H3 have no data field: H0 opens once for the whole report, and H3 opens and closes along
// with the groups around it. A change in K1 also closes and reopens the K2 group inside it, even
// when K2 keeps its value.
TEST_F(RunTest, GroupsBreakOnChangeWithNullRunsAndUnboundGroups)
{
    Layout l(QStringLiteral("TGroups"));
    auto [h0, f0] = l.addGroup("H0", "F0");
    auto [h1, f1] = l.addGroup("H1", "F1");
    auto [h2, f2] = l.addGroup("H2", "F2");
    auto [h3, f3] = l.addGroup("H3", "F3");
    auto detail = l.addSection(SectionKind::Detail, "Detail");
    h1->dataField = "K1";
    h2->dataField = "K2";
    detail->height = 300;
    addField(*detail, "FId", "Id", 0, 0);
    // This field in the K1 footer shows which row the footer reads: it must print the key of the
    // group being closed, not the key of the row that caused the break.
    addField(*f1, "FK1", "K1", 0, 0);
    detail->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
        QStringList{"K1", "K2", "Id"},
        QList<VariantList>{{"A", "x", 1}, {"A", "x", 2}, {"A", "y", 3}, {Variant::null(), "y", 4},
                           {Variant::null(), "y", 5}, {"B", "y", 6}});
    QStringList seq;
    // One handler per section writes the order of events into seq. The name is captured by value
    // because the handler runs long after this loop has ended; seq is captured by reference and
    // must live until run() is done.
    for (auto s : l.sections())
        l.onFormat(s->name(), [&seq, name = s->name()](Layout &r) {
            if (name == "Detail")
                seq << "D" + r.control("FId")->text();
            else if (name == "F1")
                seq << "F1(" + r.control("FK1")->text() + ")";
            else
                seq << name;
        });
    l.run();
    // Row 3 changes K2 from x to y, so F3 F2 close and H2 H3 open while H1 stays. Row 4 changes K1
    // from A to null and closes up to F1(A). Rows 4 and 5 are both null and form one group, whose
    // footer prints an empty key. At the end the footers close from the inside out, F0 last.
    EXPECT_EQ(seq.join(' '),
              "H0 H1 H2 H3 D1 D2 F3 F2 H2 H3 D3 F3 F2 F1(A) "
              "H1 H2 H3 D4 D5 F3 F2 F1() "
              "H1 H2 H3 D6 F3 F2 F1(B) F0");
}

TEST_F(RunTest, WithoutDataEverySectionPrintsOnce)
{
    Layout l(QStringLiteral("TOnce"));
    auto rh = l.addSection(SectionKind::ReportHeader, "RH");
    auto [gh, gf] = l.addGroup("GH", "GF");
    auto d = l.addSection(SectionKind::Detail, "Detail");
    auto rf = l.addSection(SectionKind::ReportFooter, "RF");
    // Each label carries its section's name, so the lines read back from the page are the order in
    // which the sections printed.
    for (auto s : {rh, gh, d, gf, rf}) {
        s->height = 300;
        addLabel(*s, "lbl" + s->name(), s->name(), 0, 0);
    }
    d->addControl(ControlKind::DataControl, "DQVT"); // no record set
    auto pages = l.pages();
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(pageLines(pages->pages[0]), QStringList({"RH", "GH", "Detail", "GF", "RF"}));
}

// Both layouts come from the same file and the same registered code. Both are run before either is
// read, so a counter or a row position shared between them would show in the numbers.
TEST_F(RunTest, FileLayoutNumbersRowsPerGroupAndInstancesKeepOwnState)
{
    LayoutPtr a = Layout::create("TNumbering");
    LayoutPtr b = Layout::create("TNumbering");
    a->control("DQVT")->setProperty("Recordset", Variant(qv::ObjectPtr(tasks())));
    b->control("DQVT")->setProperty("Recordset", Variant(qv::ObjectPtr(tasks())));
    a->run();
    b->run();
    EXPECT_EQ(textsOf(*a->pages(), "FObservacionNumero"), QStringList({"1", "2", "3", "1", "1", "2"}));
    EXPECT_EQ(textsOf(*b->pages(), "FObservacionNumero"), QStringList({"1", "2", "3", "1", "1", "2"}));
    EXPECT_EQ(textsOf(*a->pages(), "FTarea"), QStringList({"Tarea uno", "Tarea dos", "Tarea tres"}));
    // The title of the page document comes from the layout's caption.
    EXPECT_EQ(a->pages()->title, "Numeración de prueba");
    // Report code reaches controls and the printer by name.
    a->get("LPie2").toObject()->set("Visible", false);
    a->get("Printer").toObject()->set("Orientation", 2);
    // Orientation 2 turns the sheet, so the width is now the long side of A4, 16838 twips instead
    // of 11906. It can be read back at once, before the next run.
    EXPECT_EQ(a->get("Printer").toObject()->get("PaperWidth").toInt(), 16838);
    // The changes were made on the layout, so it is run again before its pages are read. The label
    // hidden by name must then give no item at all.
    a->run();
    EXPECT_TRUE(textsOf(*a->pages(), "LPie2").isEmpty());
    EXPECT_EQ(a->pages()->orientation, 2);
}

// The total on page 1 is known only once the last page has been laid out, so the count has to
// reach pages that were already filled.
TEST_F(RunTest, PageNumbersShowNofMOnEveryPage)
{
    Layout l(QStringLiteral("TPages"));
    l.pageTopMargin = l.pageBottomMargin = l.pageLeftMargin = l.pageRightMargin = 360;
    auto d = l.addSection(SectionKind::Detail, "Detail");
    auto pf = l.addSection(SectionKind::PageFooter, "PageFooter");
    // Eight rows of 5000 twips fall 3, 3 and 2 to a page: a fourth row would need 20000 twips,
    // more than the paper is high.
    d->height = 5000;
    // With 0 the section forces no page break, so its height alone decides where the pages end.
    d->newPage = 0;
    addField(*d, "FId", "Id", 567, 0);
    pf->height = 570;
    const int width = l.printer().paperWidth();
    addPageGroup(*pf, width);
    QList<VariantList> rows;
    for (int i = 1; i <= 8; ++i)
        rows << VariantList{i};
    d->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Id"}, rows);
    auto pages = l.pages();
    ASSERT_EQ(pages->count(), 3); // three rows of 5000 twips on a page of about 16000
    for (int p = 0; p < 3; ++p) {
        const QStringList lines = pageLines(pages->pages[p]);
        EXPECT_EQ(lines.last(), QStringLiteral("Pagina %1 de 3").arg(p + 1)) << p;
        for (const PageItem &it : pages->pages[p].items)
            if (it.control == "FPaginas") {
                // addPageGroup puts FPaginas at width - 1000 - 354 with a width of 354, so it ends
                // 1000 twips before the layout's right edge, shifted by the left margin of 360.
                // QRect::right() is left + width - 1, hence the + 1.
                EXPECT_EQ(it.rect.right() + 1, 360 + width - 1000);
            }
    }
}

TEST_F(RunTest, NewPageAfterGroupFooter)
{
    LayoutPtr l = Layout::create("TNumbering");
    // A value of 2 breaks the page after the section. This footer puts no item on the page, yet
    // its break still counts.
    l->section("GRPTareaIdF")->setProperty("NewPage", 2);
    l->control("DQVT")->recordset = tasks();
    auto pages = l->pages();
    // Three groups give three pages: the break after the last group's footer must not leave a
    // blank fourth one.
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(textsOf(*pages, "FTarea"), QStringList({"Tarea uno", "Tarea dos", "Tarea tres"}));
    for (int p = 0; p < 3; ++p) {
        // The comparison adds 1 for each task heading found, so a page that holds two groups, or
        // rows without their heading, fails here.
        int tareas = 0;
        for (const PageItem &it : pages->pages[p].items)
            tareas += it.control == "FTarea";
        EXPECT_EQ(tareas, 1) << p;
    }
}

TEST_F(RunTest, SubReportPrintsInPlaceWithItsOwnRows)
{
    auto sub = std::make_shared<Layout>("TSub");
    auto sd = sub->addSection(SectionKind::Detail, "Detail");
    sd->height = 300;
    addField(*sd, "FSub", "Nombre", 0, 0);
    sd->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
        QStringList{"Nombre"}, QList<VariantList>{{"S1"}, {"S2"}, {"S3"}});
    Layout l(QStringLiteral("TMain"));
    auto d = l.addSection(SectionKind::Detail, "Detail");
    // The sub-report starts at 300 and its three rows take 900 twips, so they end at 1200, past
    // this height of 600. The section has to grow, and the report footer must come after the grown
    // section.
    d->height = 600;
    addLabel(*d, "lblParent", "Parent", 0, 0);
    addSubReport(*d, "SubReport1", sub, 500, 300);
    addLabel(*d, "lblDebajo", "Debajo", 0, 320); // below the sub-report: prints after its rows
    auto rf = l.addSection(SectionKind::ReportFooter, "RF");
    rf->height = 300;
    addLabel(*rf, "lblEnd", "End", 0, 0);
    auto pages = l.pages();
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(pageLines(pages->pages[0]), QStringList({"Parent", "S1", "S2", "S3", "Debajo", "End"}));
    for (const PageItem &it : pages->pages[0].items)
        if (it.control == "FSub") {
            // The sub-report's field stands at left 0 of its own layout, so on the page it lies at
            // the parent's margin plus the 500 of the sub-report control. A margin of the
            // sub-report's own is not added.
            EXPECT_EQ(it.rect.left(), l.pageLeftMargin + 500);
        }
}

TEST_F(RunTest, LongRichTextPrintsWholeOverPages)
{
    QString body;
    // The paragraphs are numbered so that a lost, repeated or swapped piece of text shows up when
    // the slices are joined again.
    int n = 0;
    while (body.size() < 500000)
        body += QStringLiteral("Párrafo %1 de la observación con texto suficiente para ocupar una línea.\n").arg(++n);
    // Takes off the last line break, which would otherwise end the text with an empty paragraph.
    body.chop(1);
    Layout l(QStringLiteral("TRich"));
    auto d = l.addSection(SectionKind::Detail, "Detail");
    d->height = 400;
    auto rt = d->addControl(ControlKind::RichText, "rtfTexto");
    rt->width = 9000;
    rt->height = 400;
    // Lets the control grow past its 400 twips, so the whole text is printed and has to be cut at
    // the page ends.
    rt->canGrow = true;
    rt->set("TextRTF", body);
    auto pf = l.addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 400;
    addPageGroup(*pf, 9000);
    auto pages = l.pages();
    ASSERT_GT(pages->count(), 50);
    QStringList parts = textsOf(*pages, "rtfTexto");
    // One slice to a page: no page is left without text, and no page gets the text in two pieces.
    EXPECT_EQ(parts.size(), pages->count());
    // Slices end at line ends; the words run on in order with nothing lost.
    EXPECT_EQ(parts.join(' ').simplified(), body.simplified());
    // Every slice stays inside the body of its page.
    for (const Page &p : pages->pages)
        for (const PageItem &it : p.items)
            if (it.control == "rtfTexto") {
                // The footer takes the last 400 twips above the bottom margin, so the text must
                // end before it.
                EXPECT_LE(it.rect.bottom(), pages->paperHeight - l.pageBottomMargin - 400);
            }
    // Each slice, laid out again from what the page keeps of it (the RTF
    // export and the saved page document do), still fits its box: a slice
    // that ends with its paragraph carries no empty paragraph more.
    EXPECT_EQ(qv::report::testing::pageModelFaults(*pages).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(RunTest, RtfDocumentInRichTextShowsFormattedText)
{
    Layout l(QStringLiteral("TRtf"));
    auto d = l.addSection(SectionKind::Detail, "Detail");
    d->height = 400;
    auto rt = d->addControl(ControlKind::RichText, "rtfTexto");
    rt->width = 9000;
    rt->height = 400;
    // In code page 1252 the escape \'f3 is the letter ó. The bold mark stands inside its own
    // braces, so it holds for the word \"grave\" and not for the text before it.
    rt->set("TextRTF", QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                                      "\\pard\\f0\\fs20 Observaci\\'f3n {\\b grave}\\par }"));
    auto pages = l.pages();
    ASSERT_EQ(pages->count(), 1);
    const QStringList texts = textsOf(*pages, "rtfTexto");
    ASSERT_EQ(texts.size(), 1);
    // The closing \par may leave a line break at the end of the text, so the comparison trims it.
    EXPECT_EQ(texts.first().trimmed(), QStringLiteral("Observación grave"));
    for (const PageItem &it : pages->pages.first().items)
        if (it.control == "rtfTexto") {
            // Both weights are accepted because the number Qt writes for bold depends on its
            // version.
            EXPECT_TRUE(it.html.contains("font-weight:700") || it.html.contains("font-weight:600"))
                << it.html.toStdString();
            // \fs20 is 10 points: 200 twips, the engine's unit, not 10 of them.
            EXPECT_TRUE(it.html.contains("font-size:200px")) << it.html.toStdString();
        }
}

TEST_F(RunTest, ZeroHeightSectionRaisesItsEventAndPrintsNothing)
{
    LayoutPtr l = Layout::create("TNumbering");
    l->control("DQVT")->recordset = tasks();
    int footers = 0;
    l->onFormat("GRPTareaIdF", [&](Layout &) { ++footers; });
    auto pages = l->pages();
    // There is one footer event for each of the three tasks, so report code that does its work in
    // a footer runs even when that footer has no height.
    EXPECT_EQ(footers, 3);
    for (const Page &p : pages->pages)
        for (const PageItem &it : p.items)
            EXPECT_NE(it.section, "GRPTareaIdF");
}

TEST_F(RunTest, ReportStartMayBindDataAndGroups)
{
    Layout l(QStringLiteral("TStart"));
    auto [gh, gf] = l.addGroup("GH", "GF");
    auto d = l.addSection(SectionKind::Detail, "Detail");
    gh->height = d->height = 300;
    addField(*gh, "FTarea", "Tarea", 0, 0);
    d->addControl(ControlKind::DataControl, "DQVT");
    // The group field and the record set are both given in the start event, so the run must read
    // them after this handler and not before. Otherwise the layout would count as one without data
    // and print a single heading.
    l.onReportStart([](Layout &r) {
        r.section("GH")->setProperty("DataField", "TareaId");
        r.control("DQVT")->setProperty("Recordset", Variant(qv::ObjectPtr(tasks())));
    });
    EXPECT_EQ(textsOf(*l.pages(), "FTarea"), QStringList({"Tarea uno", "Tarea dos", "Tarea tres"}));
}

TEST_F(RunTest, NullShowsEmptyAndUnknownColumnIsHarmless)
{
    Layout l(QStringLiteral("TNull"));
    auto d = l.addSection(SectionKind::Detail, "Detail");
    d->height = 300;
    addField(*d, "FNombre", "Nombre", 0, 0);
    auto ghost = addField(*d, "FGhost", "NoSuchColumn", 2000, 0);
    // No column fills this field, so the text set here stays and prints on both rows.
    ghost->setText("fijo");
    d->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
        QStringList{"Nombre"}, QList<VariantList>{{"Ana"}, {Variant::null()}});
    auto pages = l.pages();
    // The null row still yields an item, with empty text. The list therefore has two entries and
    // not one.
    EXPECT_EQ(textsOf(*pages, "FNombre"), QStringList({"Ana", ""}));
    EXPECT_EQ(textsOf(*pages, "FGhost"), QStringList({"fijo", "fijo"}));
}

TEST_F(RunTest, SummariesCountAndSumPerGroupAndReport)
{
    Layout l(QStringLiteral("TSum"));
    auto [gh, gf] = l.addGroup("GH", "GF");
    gh->dataField = "TareaId";
    auto d = l.addSection(SectionKind::Detail, "Detail");
    auto rf = l.addSection(SectionKind::ReportFooter, "RF");
    gf->height = rf->height = d->height = 300;
    // The field is bound to the ids, but its summary counts rows: 3, 1 and 2 for the three tasks,
    // whatever the ids are.
    auto count = addField(*gf, "FCount", "ObservacionId", 0, 0);
    count->summaryType = 3;
    count->summaryFunc = 2;
    count->summaryGroup = "GH";
    auto sum = addField(*rf, "FSum", "ObservacionId", 0, 0);
    // With no summary function set, the field adds up its column. Placed in the report footer, it
    // gives 10 + 11 + 12 + 13 + 14 + 15 = 75.
    sum->summaryType = 1;
    // The pattern is written with a comma for thousands and a point for decimals, but the printed
    // number uses a decimal comma: 75 comes out as 75,00.
    sum->outputFormat = "#,##0.00";
    auto running = addField(*d, "FRun", "ObservacionId", 0, 0);
    running->summaryType = 1;
    // With 2 the total runs on through the whole report: 10, then 10 + 11 = 21, then 33, and
    // across the group change 33 + 13 = 46, up to 75.
    running->summaryRunning = 2;
    // A running total within the group starts again with each group.
    auto groupRunning = addField(*d, "FRunGrupo", "ObservacionId", 2000, 0);
    groupRunning->summaryType = 1;
    // With 1 the sum goes 10, 21, 33 in the first task, starts again at 13 in the second and gives
    // 14, then 29 in the third. No summary group is named here.
    groupRunning->summaryRunning = 1;
    auto groupCount = addField(*d, "FCuenta", "ObservacionId", 4000, 0);
    groupCount->summaryType = 3;
    groupCount->summaryFunc = 2;
    groupCount->summaryRunning = 1;
    d->addControl(ControlKind::DataControl, "DQVT")->recordset = tasks();
    auto pages = l.pages();
    EXPECT_EQ(textsOf(*pages, "FCount"), QStringList({"3", "1", "2"}));
    EXPECT_EQ(textsOf(*pages, "FSum"), QStringList({"75,00"}));
    EXPECT_EQ(textsOf(*pages, "FRun"), QStringList({"10", "21", "33", "46", "60", "75"}));
    EXPECT_EQ(textsOf(*pages, "FRunGrupo"), QStringList({"10", "21", "33", "13", "14", "29"}));
    EXPECT_EQ(textsOf(*pages, "FCuenta"), QStringList({"1", "2", "3", "1", "1", "2"}));
}

TEST(Printer, PaperCodesAndOrientation)
{
    struct Case { int paper, orientation, width, height; };
    // Sizes are in twips, 1440 to the inch, so 12240 by 15840 is 8.5 by 11 inches. Paper codes 0
    // and 999 give the A4 size. Only orientation 2 swaps the sides; 0 and 3 leave the sheet
    // upright, as the cases {999, 0} and {1, 3} show.
    const Case cases[] = {
        {1, 1, 12240, 15840}, {5, 1, 12240, 20160}, {8, 1, 16838, 23811}, {9, 1, 11906, 16838},
        {9, 2, 16838, 11906}, {0, 1, 11906, 16838}, {999, 0, 11906, 16838}, {1, 3, 12240, 15840},
        {11, 1, 8391, 11906}, {7, 2, 15120, 10440},
    };
    for (const Case &c : cases) {
        // A new layout for each case, so no paper or orientation is carried over from the case
        // before.
        Layout l;
        auto printer = l.get("Printer").toObject();
        printer->set("PaperSize", c.paper);
        printer->set("Orientation", c.orientation);
        EXPECT_EQ(printer->get("PaperWidth").toInt(), c.width) << c.paper << "/" << c.orientation;
        EXPECT_EQ(printer->get("PaperHeight").toInt(), c.height) << c.paper << "/" << c.orientation;
    }
}

TEST_F(RunTest, UnknownLayoutNameFailsNamingIt)
{
    try {
        Layout::create("RNoExiste");
        // Reached only when create() does not throw; without it a layout made from an unknown name
        // would let the test pass.
        FAIL();
    } catch (const qv::AutomationError &e) {
        EXPECT_EQ(e.number(), 429);
        EXPECT_TRUE(e.description().contains("RNoExiste"));
    }
}

TEST_F(RunTest, LayoutFileRoundTripAndSearchPath)
{
    LayoutPtr a = Layout::create("TNumbering");
    // Changes the layout in memory before it is saved. Finding 4321 in the copy shows that the
    // file holds the current state and not the values first loaded.
    a->control("FDescripcion")->setProperty("Width", 4321);
    QTemporaryDir dir;
    a->saveToFile(dir.filePath("TCopia.json"));
    // From here on create() also looks for layout files in this directory, so the copy is found by
    // its bare name.
    Layout::addSearchPath(dir.path());
    LayoutPtr b = Layout::create("TCopia");
    QStringList namesA, namesB;
    for (auto s : a->sections())
        namesA << s->name();
    for (auto s : b->sections())
        namesB << s->name();
    EXPECT_EQ(namesA, namesB);
    // The copy goes by the name of its file, not by that of the layout it was saved from.
    EXPECT_EQ(b->name(), "TCopia");
    EXPECT_EQ(b->control("FDescripcion")->width, 4321);
    EXPECT_EQ(b->section("GRPTareaIdH")->dataField, "TareaId");
    EXPECT_EQ(b->pageTopMargin, 360);
    EXPECT_EQ(b->caption, "Numeración de prueba");
    // No code-behind is registered for the copy: its numbers are the bound ids.
    b->control("DQVT")->recordset = tasks();
    EXPECT_EQ(textsOf(*b->pages(), "FObservacionNumero").first(), "10");
}

TEST_F(RunTest, BadLayoutFilesFailNamingFileAndProblem)
{
    QTemporaryDir dir;
    struct Case { const char *json; const char *problem; };
    // The cases are an unknown section kind, an unknown control kind, an unknown key, a name used
    // twice, and text that is not JSON. The names D and d clash, so section names are compared
    // without regard to case. For broken JSON the test asks for no more than the file name.
    const Case cases[] = {
        {"{ \"sections\": [ { \"name\": \"X\", \"kind\": \"Banda\" } ] }", "Banda"},
        {"{ \"sections\": [ { \"name\": \"D\", \"kind\": \"Detail\", \"controls\": [ { \"name\": \"c\", \"kind\": \"Boton\" } ] } ] }", "Boton"},
        {"{ \"sections\": [ { \"name\": \"D\", \"kind\": \"Detail\", \"Altura\": 3 } ] }", "Altura"},
        {"{ \"sections\": [ { \"name\": \"D\", \"kind\": \"Detail\" }, { \"name\": \"d\", \"kind\": \"Detail\" } ] }", "'d'"},
        {"{ no json", "TBad"},
    };
    for (const Case &c : cases) {
        QFile f(dir.filePath("TBad.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.json);
        // Closing writes out what is still in the buffer; the file must be complete before
        // fromFile() opens it.
        f.close();
        try {
            Layout::fromFile(dir.filePath("TBad.json"));
            // Notes the failure and goes on, so one bad case does not hide the results of those
            // after it.
            ADD_FAILURE() << c.json;
        } catch (const qv::AutomationError &e) {
            EXPECT_TRUE(e.description().contains("TBad.json")) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.problem))) << e.description().toStdString();
        }
    }
}

TEST_F(RunTest, PageBreakControlStartsANewPageInsideTheSection)
{
    Layout l(QStringLiteral("TBreak"));
    auto rh = l.addSection(SectionKind::ReportHeader, "RH");
    rh->height = 1200;
    addLabel(*rh, "lblAntes", "Antes", 0, 0);
    // The break lies at 600 in a section 1200 high: the label at 0 stays on the first page and the
    // label at 700 moves to the second.
    rh->addControl(ControlKind::PageBreak, "PageBreak1")->top = 600;
    addLabel(*rh, "lblDespues", "Después", 0, 700);
    auto ph = l.addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 300;
    addLabel(*ph, "lblCabecera", "Cabecera", 0, 0);
    auto pages = l.pages();
    ASSERT_EQ(pages->count(), 2);
    // The report header opens the first page, with that page's header under it.
    EXPECT_EQ(pageLines(pages->pages[0]), QStringList({"Antes", "Cabecera"}));
    EXPECT_EQ(pageLines(pages->pages[1]), QStringList({"Cabecera", "Después"}));
    for (const PageItem &it : pages->pages[1].items)
        if (it.control == "lblDespues") {
            // The rest of the section starts again from the break: the label was at 700 and the
            // break at 600, so it stands 100 twips below the page header of 300.
            EXPECT_EQ(it.rect.top(), l.pageTopMargin + 300 + 100);
        }
}

TEST_F(RunTest, ReportHeaderOpensTheFirstPageAboveThePageHeader)
{
    Layout l(QStringLiteral("TOrder"));
    auto rh = l.addSection(SectionKind::ReportHeader, "RH");
    rh->height = 400;
    addLabel(*rh, "lblTitulo", "Titulo", 0, 0);
    auto ph = l.addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 300;
    addLabel(*ph, "lblColumnas", "Columnas", 0, 0);
    auto d = l.addSection(SectionKind::Detail, "Detail");
    d->height = 300;
    addField(*d, "FId", "Id", 0, 0);
    QList<VariantList> rows;
    // At 300 twips each, 120 rows need 36000 twips, more than two sheets are high, so later pages
    // are sure to exist.
    for (int i = 1; i <= 120; ++i)
        rows << VariantList{i};
    d->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(QStringList{"Id"}, rows);
    auto pages = l.pages();
    ASSERT_GE(pages->count(), 2);
    const QStringList first = pageLines(pages->pages[0]);
    ASSERT_GE(first.size(), 3);
    EXPECT_EQ(first.mid(0, 3), QStringList({"Titulo", "Columnas", "1"}));
    // Later pages open with their page header; the report header does not repeat.
    const QStringList second = pageLines(pages->pages[1]);
    EXPECT_EQ(second.first(), QStringLiteral("Columnas"));
    EXPECT_FALSE(second.contains(QStringLiteral("Titulo")));
}

TEST_F(RunTest, FormatHandlerChangesShowInThatInstanceOnly)
{
    Layout l(QStringLiteral("THandler"));
    auto d = l.addSection(SectionKind::Detail, "Detail");
    d->height = 300;
    addField(*d, "FId", "Id", 0, 0);
    addLabel(*d, "lblNota", "nota", 2000, 0);
    QList<VariantList> rows;
    for (int i = 1; i <= 4; ++i)
        rows << VariantList{i};
    d->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(QStringList{"Id"}, rows);
    l.onFormat("Detail", [](Layout &r) {
        // The field already holds this row's value when the handler runs, so the handler can
        // decide by it.
        const int id = r.control("FId")->text().toInt();
        // Visibility is set on each row, to true as well as to false, so that no row depends on
        // what the handler did for the one before.
        r.section("Detail")->setProperty("Visible", id != 3);
        r.control("lblNota")->setProperty("Visible", id % 2 == 0);
        r.control("lblNota")->setProperty("Left", 2000 + id * 100);
        r.control("lblNota")->setProperty("Caption", QStringLiteral("nota %1").arg(id));
        r.control("FId")->setProperty("Width", 1000 + id);
    });
    auto pages = l.pages();
    ASSERT_EQ(pages->count(), 1);
    // Row 3 is hidden and takes no room; each row shows what its handler set.
    EXPECT_EQ(pageLines(pages->pages[0]), QStringList({"1", "2 nota 2", "4 nota 4"}));
    QList<QRect> ids, notes;
    // Besides FId, the label is the one control here that prints, so the items left over are the
    // notes.
    for (const PageItem &it : pages->pages[0].items)
        (it.control == "FId" ? ids : notes) << it.rect;
    ASSERT_EQ(ids.size(), 3);
    ASSERT_EQ(notes.size(), 2);
    // The ids on the page are 1, 2 and 4, so this is the distance from row 2 to row 4. It is one
    // section height, which shows that hidden row 3 left no gap.
    EXPECT_EQ(ids[2].top() - ids[1].top(), 300);
    EXPECT_EQ(ids[2].width(), 1004);
    // The left edge is 2000 + id * 100, so 2200 for row 2 and 2400 for row 4, counted from the
    // page margin.
    EXPECT_EQ(notes[0].left(), l.pageLeftMargin + 2200);
    EXPECT_EQ(notes[1].left(), l.pageLeftMargin + 2400);
}

TEST_F(RunTest, SubReportRunsForEachParentRowWithItsOwnGroupsAndData)
{
    auto sub = std::make_shared<Layout>("TSubGrupos");
    auto [sh, sf] = sub->addGroup("GRPTipoH", "GRPTipoF");
    sh->dataField = "Tipo";
    sh->height = 300;
    addField(*sh, "FTipo", "Tipo", 0, 0);
    auto sd = sub->addSection(SectionKind::Detail, "Detail");
    sd->height = 300;
    addField(*sd, "FNombre", "Nombre", 300, 0);
    // Kept because the parent's handler gives this control new rows; it belongs to the sub-report
    // and not to the layout that the handler receives.
    auto subData = sd->addControl(ControlKind::DataControl, "DQVT");

    Layout l(QStringLiteral("TPadre"));
    auto d = l.addSection(SectionKind::Detail, "Detail");
    d->height = 600;
    addField(*d, "FPadre", "Padre", 0, 0);
    addSubReport(*d, "SubReport1", sub, 0, 300);
    d->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Padre"}, QList<VariantList>{{"P1"}, {"P2"}});
    // The parent hands each row's children to the sub-report as it formats.
    l.onFormat("Detail", [subData](Layout &r) {
        const bool first = r.control("FPadre")->text() == "P1";
        // The handler runs before the sub-report of the same row is printed, so the rows set here
        // are the ones that appear under this parent.
        subData->setProperty("Recordset", Variant(qv::ObjectPtr(std::make_shared<FakeRecordset>(
            QStringList{"Tipo", "Nombre"},
            first ? QList<VariantList>{{"A", "x1"}, {"A", "x2"}, {"B", "x3"}} : QList<VariantList>{{"C", "y1"}}))));
    });
    auto pages = l.pages();
    ASSERT_EQ(pages->count(), 1);
    // P1 gets the groups A with x1 x2 and B with x3, and P2 gets C with y1. The sub-report starts
    // afresh for the second row and carries over no rows or open groups from the first.
    EXPECT_EQ(pageLines(pages->pages[0]), QStringList({"P1", "A", "x1", "x2", "B", "x3", "P2", "C", "y1"}));
}

// A list built at run time on a blank layout, the way the follow-up list
// report does it: controls added by kind and name, properties set by name.
TEST_F(RunTest, LayoutBuiltAtRunTimeFromKindsAndNames)
{
    Layout l(QStringLiteral("ARReport"));
    EXPECT_EQ(l.get("PrintWidth").toInt(), 9360);
    EXPECT_EQ(l.get("PageLeftMargin").toInt(), 1440);
    // The first pair spells out its type; the others in braces take theirs from it.
    for (auto [kind, name] : {std::pair{SectionKind::PageHeader, "PageHeader"}, {SectionKind::Detail, "Detail"},
                              {SectionKind::PageFooter, "PageFooter"}})
        l.addSection(kind, name);
    struct Add { const char *section, *kind, *name; QList<std::pair<const char *, Variant>> props; };
    const QList<Add> adds = {
        {"PageHeader", "Label", "Titulo", {{"Caption", "Informe De Observaciones"}, {"FontBold", true}, {"FontSize", 14},
                                           {"Alignment", 2}, {"Left", 1440}, {"Top", 360}, {"Width", 6480}}},
        {"PageHeader", "Label", "lblTitle0", {{"Caption", "Importe"}, {"Top", 1080}, {"Width", 2985}, {"BackStyle", 1}}},
        {"PageHeader", "Label", "lblTitle1", {{"Caption", "Fecha"}, {"Top", 1080}, {"Left", 3000}, {"Width", 2985}}},
        {"Detail", "DataControl", "RGDataControl", {}},
        {"Detail", "Field", "FImporte", {{"DataSource", "RGDataControl"}, {"DataField", "Importe"}, {"Top", 50},
                                         {"Width", 3000}, {"OutputFormat", "$ ##,###,##0.00"}, {"Alignment", 1}}},
        {"Detail", "Field", "FFecha", {{"DataSource", "RGDataControl"}, {"DataField", "Fecha"}, {"Top", 50},
                                       {"Left", 3000}, {"Width", 3000}, {"OutputFormat", "dd-mm-yyyy"}}},
        {"PageFooter", "Line", "Line01", {{"LineWeight", 2}, {"X2", 9360}}},
        {"PageFooter", "Label", "lblPaginas", {{"Caption", "Página"}, {"Left", 7660}, {"Width", 1000}}},
        {"PageFooter", "Field", "txtPageNumber", {{"Left", 8280}, {"Width", 360}, {"SummaryFunc", 9},
                                                  {"SummaryRunning", 2}, {"SummaryType", 4}, {"Alignment", 2}}},
        {"PageFooter", "Label", "lblDe", {{"Caption", "De"}, {"Left", 8640}, {"Width", 360}}},
        {"PageFooter", "Field", "txtPageTotal", {{"Left", 9000}, {"Width", 360}, {"SummaryFunc", 9},
                                                 {"SummaryRunning", 0}, {"SummaryType", 4}, {"Alignment", 2}}},
    };
    for (const Add &a : adds) {
        // Holds no value until the kind's name is found, so the test has to stop on an unknown
        // name before using it.
        ControlKind kind;
        ASSERT_TRUE(controlKindFromName(QString::fromLatin1(a.kind), &kind)) << a.kind;
        ControlPtr c = l.section(QString::fromLatin1(a.section))->addControl(kind, QString::fromLatin1(a.name));
        for (const auto &[prop, value] : a.props)
            c->set(QString::fromLatin1(prop), value);
    }
    l.section("PageHeader")->setProperty("Height", 1440);
    l.section("Detail")->setProperty("Height", 360);
    l.section("PageFooter")->setProperty("Height", 360);
    QList<VariantList> rows;
    // The remainder keeps the day between 1 and 28, so all 40 dates exist in January. Row 1 gives
    // day 2, and the last amount is 1000.5 * 40 = 40020.
    for (int i = 1; i <= 40; ++i)
        rows << VariantList{1000.5 * i, QDateTime(QDate(2010, 1, i % 28 + 1), QTime())};
    l.get("RGDataControl").toObject()->set(
        "Recordset", Variant(qv::ObjectPtr(std::make_shared<FakeRecordset>(QStringList{"Importe", "Fecha"}, rows))));
    auto pages = l.pages();
    ASSERT_EQ(pages->count(), 2); // 40 rows of 360 twips in a body of about 11000
    for (int p = 0; p < 2; ++p) {
        const QStringList lines = pageLines(pages->pages[p]);
        EXPECT_EQ(lines.first(), "Informe De Observaciones") << p;
        EXPECT_EQ(lines[1], "Importe Fecha") << p;
        // The footer is made of four controls read from left to right by their left edges:
        // caption, page number, \"De\" and page total.
        EXPECT_EQ(lines.last(), QStringLiteral("Página %1 De 2").arg(p + 1)) << p;
    }
    const QStringList amounts = textsOf(*pages, "FImporte");
    ASSERT_EQ(amounts.size(), 40);
    // Places marked # in the pattern print nothing when there is no digit for them, so 1000.5
    // gives $ 1.000,50 without padding.
    EXPECT_EQ(amounts.first(), "$ 1.000,50");
    EXPECT_EQ(amounts.last(), "$ 40.020,00");
    EXPECT_EQ(textsOf(*pages, "FFecha").first(), "02-01-2010");
    // Saved, it is a layout file like any other.
    QTemporaryDir dir;
    l.saveToFile(dir.filePath("ARReport.json"));
    LayoutPtr again = Layout::fromFile(dir.filePath("ARReport.json"));
    EXPECT_EQ(again->control("txtPageNumber")->summaryFunc, 9);
    EXPECT_EQ(again->control("FImporte")->outputFormat, "$ ##,###,##0.00");
}

TEST_F(RunTest, NewPageBeforeAfterOrBothAroundAGroupHeader)
{
    struct Case { int newPage; QList<QStringList> pages; };
    // 1 breaks before the header, 2 after it and 3 on both sides. With 1 the first group leaves no
    // blank page ahead of it. With 2 a header ends its page, so the next task's heading stands
    // below the rows of the task before: a, b, c, then \"Tarea dos\".
    const QList<Case> cases = {
        {0, {{"Tarea uno", "a", "b", "c", "Tarea dos", "d", "Tarea tres", "e", "f"}}},
        {1, {{"Tarea uno", "a", "b", "c"}, {"Tarea dos", "d"}, {"Tarea tres", "e", "f"}}},
        {2, {{"Tarea uno"}, {"a", "b", "c", "Tarea dos"}, {"d", "Tarea tres"}, {"e", "f"}}},
        {3, {{"Tarea uno"}, {"a", "b", "c"}, {"Tarea dos"}, {"d"}, {"Tarea tres"}, {"e", "f"}}},
    };
    for (const Case &c : cases) {
        LayoutPtr l = Layout::create("TNumbering");
        l->control("DQVT")->recordset = tasks();
        // Hides the title, the footer label and the row number, so the lines read back hold the
        // task headings and descriptions alone.
        l->control("lblTitulo")->visible = false;
        l->control("LPie2")->visible = false;
        l->control("FObservacionNumero")->visible = false;
        l->section("GRPTareaIdH")->setProperty("NewPage", c.newPage);
        auto pages = l->pages();
        QList<QStringList> got;
        for (const Page &p : pages->pages)
            got << pageLines(p);
        EXPECT_EQ(got, c.pages) << "NewPage " << c.newPage;
    }
}

} // namespace
