// The audit layouts as the engine loads them: every layout opens, carries
// the controls its fitting rules name, and its handlers number observations
// and print a description once per observation.
#include "audit/AuditGeometry.h"
#include "audit/LayoutBoxes.h"
#include "MemoryRecordset.h"

#include "report/Layout.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit;
using qv::Variant;
using qv::report::Layout;
using qv::report::LayoutPtr;

namespace {

// Text of every item of `control` on all pages, in page order.
QStringList textsOf(Layout &layout, const QString &control)
{
    // Reads the pages that run() produced, so it is called after it. An item that printed blank
    // adds an empty string, which lets callers see a suppressed text as a gap in the joined
    // result.
    QStringList texts;
    for (const auto &page : layout.pages()->pages)
        for (const auto &item : page.items)
            if (item.control == control)
                texts << item.text;
    return texts;
}

// Applies to each layout the fitting rule of its report for a paper width of 12240 and checks two
// right ends. Both must land 1000 short of the paper, at 12240 - 1000 = 11240.
TEST(AuditLayouts, EveryLayoutFitsItsPaper)
{
    struct Case
    {
        const char *layout;
        // The stretch functions take different third arguments, a report code or a flag. Each
        // lambda fixes that argument so that one loop can run them all.
        std::function<void(Boxes &, double)> rule;
    } cases[] = {
        {"RC04R01", [](Boxes &b, double W) { stretchWorkOrder(b, W, QStringLiteral("C04R01")); }},
        {"RC04R02", [](Boxes &b, double W) { stretchWorkOrder(b, W, QStringLiteral("C04R02")); }},
        {"RC04R03", [](Boxes &b, double W) { stretchWorkOrder(b, W, QStringLiteral("C04R03")); }},
        {"RC04R11", [](Boxes &b, double W) { stretchAnalytic(b, W, false); }},
        {"RC04R12", [](Boxes &b, double W) { stretchAnalytic(b, W, true); }},
        {"RC04R13", [](Boxes &b, double W) { stretchInternalAudit(b, W, false); }},
        {"RC04R15", [](Boxes &b, double W) { stretchInternalAudit(b, W, true); }},
        {"RC04R14", [](Boxes &b, double W) { stretchDetailed(b, W, QStringLiteral("C04R14")); }},
        {"RC04R16", [](Boxes &b, double W) { stretchDetailed(b, W, QStringLiteral("C04R16")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        LayoutPtr layout = Layout::create(QLatin1String(c.layout));
        // An exception from the rule ends the whole test here, so the layouts after the failing
        // one are not tried. The control checks below need the fitted positions and must follow
        // this call.
        ASSERT_NO_THROW(fitLayout(*layout, [&](Boxes &b) { c.rule(b, 12240); }));
        EXPECT_EQ(layout->control(QStringLiteral("Line01"))->x2, 11240);
        // Left plus width is compared, not the two apart, so a rule may move the box or widen it
        // as long as its right end meets the line's.
        const auto paginas = layout->control(QStringLiteral("FPaginas"));
        EXPECT_EQ(paginas->left + paginas->width, 11240);
    }
}

TEST(AuditLayouts, AnalyticRowsAreNumberedWithinEachTask)
{
    // The rows below are positional: the values of each follow this order, so a field added or
    // moved here needs the same change in every row.
    const QStringList fields = {QStringLiteral("CicloId"),   QStringLiteral("ProcesoId"),  QStringLiteral("ObjetivoId"),
                                QStringLiteral("TareaId"),   QStringLiteral("AuditadoId"), QStringLiteral("GerenciaId"),
                                QStringLiteral("ObservacionId"), QStringLiteral("Tarea")};
    // Task 1: two auditees and two management units; task 2 of another
    // objective; the numbering runs across the blocks of a task.
    const QList<qv::VariantList> rows = {
        {1, 1, 1, 1, Variant("E1"), 10, 7, Variant("T1")},
        {1, 1, 1, 1, Variant("E1"), 20, 8, Variant("T1")},
        {1, 1, 1, 1, Variant("E2"), 20, 9, Variant("T1")},
        {1, 1, 2, 1, Variant("E1"), 10, 4, Variant("T2")},
        {1, 1, 2, 1, Variant("E1"), 10, 5, Variant("T2")},
    };
    // Both analytic layouts must number and break alike, so they share the rows and the
    // expectations.
    for (const char *name : {"RC04R11", "RC04R12"}) {
        SCOPED_TRACE(name);
        LayoutPtr layout = Layout::create(QLatin1String(name));
        // The detail rows enter through the control's Recordset property, which has to be set
        // before run(). Each layout gets a recordset of its own.
        layout->control(QStringLiteral("DQVT"))->setProperty(
            QStringLiteral("Recordset"), Variant(qv::ObjectPtr(std::make_shared<test::MemoryRecordset>(fields, rows))));
        layout->run();
        // The first three rows share cycle, process, objective and task, so they count 1, 2, 3
        // although auditee and unit change. The fourth has the same TareaId 1 but objective 2, so
        // the count starts again: the task number alone does not identify a task.
        EXPECT_EQ(textsOf(*layout, QStringLiteral("FObservacionNumero")).join(QLatin1Char(',')),
                  QStringLiteral("1,2,3,1,2"));
        // A page break follows every management-unit block: four blocks.
        EXPECT_EQ(layout->pages()->count(), 4);
    }
}

TEST(AuditLayouts, DetailedDescriptionPrintsOncePerObservation)
{
    const QStringList fields = {QStringLiteral("AuditoriaId"), QStringLiteral("PlanId"),  QStringLiteral("CicloId"),
                                QStringLiteral("ProcesoId"),   QStringLiteral("ObjetivoId"), QStringLiteral("TareaId"),
                                QStringLiteral("ObservacionId"), QStringLiteral("Descripcion"),
                                QStringLiteral("Recomendacion")};
    // Observations 1 and 2 carry this same text on purpose. A layout that compared descriptions
    // instead of observation keys would blank the second one.
    const Variant same("Arqueo con diferencias");
    const QList<qv::VariantList> rows = {
        {Variant("A"), 1, 1, 1, 1, 1, 1, same, Variant("R1")},
        {Variant("A"), 1, 1, 1, 1, 1, 1, same, Variant("R2")},
        {Variant("A"), 1, 1, 1, 1, 1, 2, same, Variant("R3")}, // another observation, same words
        {Variant("A"), 1, 1, 1, 1, 1, 3, Variant("Otra"), Variant("R4")},
    };
    for (const char *name : {"RC04R14", "RC04R16"}) {
        SCOPED_TRACE(name);
        LayoutPtr layout = Layout::create(QLatin1String(name));
        layout->control(QStringLiteral("DQVT"))->setProperty(
            QStringLiteral("Recordset"), Variant(qv::ObjectPtr(std::make_shared<test::MemoryRecordset>(fields, rows))));
        layout->run();
        // The second row repeats observation 1, so its description prints blank and leaves the
        // empty place between the two bars. The third row has the same words under observation 2
        // and prints them again.
        EXPECT_EQ(textsOf(*layout, QStringLiteral("FObservacion")).join(QLatin1Char('|')),
                  QStringLiteral("Arqueo con diferencias||Arqueo con diferencias|Otra"));
        // Only the description is held back on a repeated observation; each row still prints its
        // own recommendation.
        EXPECT_EQ(textsOf(*layout, QStringLiteral("FRecomendacion")).join(QLatin1Char('|')),
                  QStringLiteral("R1|R2|R3|R4"));
    }
}

TEST(AuditLayouts, TheRuleStaysUnderAGrownRow)
{
    // The observation's key columns and every column the layout binds.
    const QStringList fields = {QStringLiteral("AuditoriaId"), QStringLiteral("PlanId"), QStringLiteral("CicloId"),
                                QStringLiteral("ProcesoId"), QStringLiteral("ObjetivoId"), QStringLiteral("TareaId"),
                                QStringLiteral("ObservacionId"), QStringLiteral("Auditoria"), QStringLiteral("Proceso"),
                                QStringLiteral("Descripcion"), QStringLiteral("Consecuencia"), QStringLiteral("Riesgo"),
                                QStringLiteral("Recomendacion"), QStringLiteral("ComentarioAuditado")};
    const QString longText = QStringLiteral("Una descripción larga que ocupa varias líneas en su columna. ").repeated(6);
    // Builds a row in the order of the fields above. The key columns before the observation stay
    // constant, so the rows differ only in observation, description and recommendation.
    const auto row = [](int observation, const QString &description, const QString &recommendation) {
        return qv::VariantList{Variant("A"), 1, 1, 1, 1, 1, observation, Variant("Auditoría"), Variant("Compras"),
                               Variant(description), Variant("Consecuencia"), Variant("Alto"), Variant(recommendation),
                               Variant("")};
    };
    // The long row stands between two short ones, so its growth has to move both its own rule and
    // the row after it.
    const QList<qv::VariantList> rows = {
        row(1, QStringLiteral("Corta"), QStringLiteral("R1")),
        row(2, longText, QStringLiteral("R2")),
        row(3, QStringLiteral("Corta"), QStringLiteral("R3")),
    };
    LayoutPtr layout = Layout::create(QStringLiteral("RC04R14"));
    layout->control(QStringLiteral("DQVT"))->setProperty(
        QStringLiteral("Recordset"), Variant(qv::ObjectPtr(std::make_shared<test::MemoryRecordset>(fields, rows))));
    layout->run();
    QList<QRect> cells;
    QList<int> rules;
    // Looks only at the first page, where the three rows have to fit. Cells and rules are gathered
    // in item order and paired by index below.
    for (const auto &item : layout->pages()->pages.first().items) {
        if (item.control == QLatin1String("FObservacion"))
            cells << item.rect;
        else if (item.control == QLatin1String("Line02"))
            rules << item.line.y1();
    }
    // Both sizes are asserted before the lists are indexed; a row that moved to the second page,
    // or a rule that did not print, stops the test here.
    ASSERT_EQ(cells.size(), 3);
    ASSERT_EQ(rules.size(), 3);
    EXPECT_GT(cells.at(1).height(), 283 * 3); // the long text grew its cell
    // Each rule has to lie between the bottom of its own row's cell and the top of the next row's
    // cell. The last row has no next cell, so only the first half applies to it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(rules.at(i), cells.at(i).bottom()) << "row " << i;
        if (i + 1 < 3) {
            EXPECT_LE(rules.at(i), cells.at(i + 1).top()) << "row " << i;
        }
    }
}

TEST(AuditLayouts, LongTextsPushDownWhatFollows)
{
    const QString longText = QStringLiteral("Un objetivo de control extenso que ocupa varias líneas del informe. ").repeated(8);
    for (const char *name : {"RC04R13", "RC04R15"}) {
        SCOPED_TRACE(name);
        LayoutPtr layout = Layout::create(QLatin1String(name));
        // The long text is put straight into the control, and no recordset is set, so the test
        // depends on the layout alone.
        layout->control(QStringLiteral("FObjetivoAuditoria"))->setProperty(QStringLiteral("TextRTF"), longText);
        const bool r15 = QLatin1String(name) == QLatin1String("RC04R15");
        // The three extra texts are filled for RC04R15 only, and the matching position checks
        // below run under the same condition.
        if (r15) {
            for (const char *text : {"FCosideracionAuditoria", "FObservacionAuditoria", "FComentarioAuditoria"})
                layout->control(QLatin1String(text))->setProperty(QStringLiteral("TextRTF"), longText);
        }
        layout->run();
        // Where each control first prints: its page, and its box there.
        QHash<QString, QPair<int, QRect>> at;
        int number = 0;
        // Only the first item of each control is kept. A control that prints again, on the same
        // page or a later one, does not replace its first place.
        for (const auto &page : layout->pages()->pages) {
            for (const auto &item : page.items)
                if (!at.contains(item.control))
                    at.insert(item.control, {number, item.rect});
            ++number;
        }
        // `below` starts under where `above` first ends: lower on its page,
        // or on a later one.
        auto under = [&](const char *below, const char *above) {
            // The page is compared before the height, because a top coordinate means something
            // only within its own page. A control near the top of page 1 is still under one that
            // ended low on page 0.
            const auto b = at.value(QLatin1String(below)), a = at.value(QLatin1String(above));
            return b.first > a.first || (b.first == a.first && b.second.top() >= a.second.bottom());
        };
        // Proves first that the text really grew its box. Without growth the order checks below
        // would hold for an unstretched layout as well.
        EXPECT_GT(at.value(QStringLiteral("FObjetivoAuditoria")).second.height(), 284 * 3);
        EXPECT_TRUE(under("lblAlcances", "FObjetivoAuditoria"));
        if (r15) {
            // Each pair is a grown text and a control that must give way to it, so a failure names
            // the text that did not push.
            EXPECT_TRUE(under("lblCosideracionAuditoria1", "FCosideracionAuditoria"));
            EXPECT_TRUE(under("lblObservacionAuditoria", "FObservacionAuditoria"));
            EXPECT_TRUE(under("lblAuditoresSupervisorNombre", "FComentarioAuditoria"));
        }
    }
}

} // namespace
