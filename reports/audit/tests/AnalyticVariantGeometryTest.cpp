// The analytic variants' layouts fitted to A4 portrait (11906 twips): each
// layout has every control its fitting names, and the columns, names and
// delivery box land where the paper width puts them, fractions kept. Each
// column starts at its share of the reference line and stops 60 twips
// before the next one; the last runs to the line's end.
#include "audit/AuditGeometry.h"
#include "audit/LayoutBoxes.h"

#include "report/Layout.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit;

namespace {

// Checks the fitting arithmetic of the analytic layouts without running a report, in two stages.
// The table-driven test takes a layout's boxes, lets stretchAnalytic rework them for the paper
// width and the shape of the report code, and compares the fractional results. The second test
// sends the same stretch through fitLayout and reads the layout's own controls, where the values
// are already whole twips. The expected numbers all hang on one line from 500 to 10906, so another
// paper width or margin changes nearly every literal here.
TEST(AnalyticVariantGeometry, LayoutsFitA4Portrait)
{
    // Shares of the 10406-twip line: 5, 30, 10, 30 and 25 percent, so 0.30 * 10406 = 3121.8. They
    // include the gap and must add up to 10406.
    const QList<double> five{520.3, 3121.8, 1040.6, 3121.8, 2601.5};
    // With the answer column the shares are 5, 25, 10, 20, 20 and 20 percent.
    const QList<double> six{520.3, 2601.5, 1040.6, 2081.2, 2081.2, 2081.2};
    struct Case
    {
        // The code picks the shape and the layout name picks the controls; they are separate
        // because C04R19 is fitted on RC04R11.
        const char *code;
        const char *layout;
        QList<double> widths;
        QStringList rules;
        bool deliveryBox;
    } cases[] = {
        {"C04R17", "RC04R17", five, {"Line02", "Line03", "Line04", "Line05", "Line06", "Line07"}, true},
        {"C04R18", "RC04R18", six, {"Line02", "Line03", "Line04", "Line05", "Line06", "Line07"}, true},
        {"C04R19", "RC04R11", five, {"Line02", "Line03", "Line04", "Line05", "Line06", "Line07"}, true},
        {"C04R20", "RC04R20", six, {"Line02", "Line03", "Line04", "Line05", "Line06", "Line07"}, true},
        // The preliminary layout has no Line05 and no delivery box.
        {"C04R21", "RC04R21", five, {"Line02", "Line03", "Line04", "Line06", "Line07"}, false},
        {"C04R22", "RC04R22", five,
         {"Line02", "Line03", "Line04", "Line05", "Line06", "Line07", "Line08", "Line09"}, false},
        {"C04R23", "RC04R23", five, {"Line02", "Line03", "Line04", "Line05", "Line06", "Line07"}, true},
        {"C04R24", "RC04R24", six, {"Line02", "Line03", "Line04", "Line05", "Line06", "Line07"}, true},
    };
    const QStringList headings{QStringLiteral("lblObservacionNumero"), QStringLiteral("lblObservacionDescripcion"),
                               QStringLiteral("lblRiesgo"), QStringLiteral("lblConsecuencia"),
                               QStringLiteral("lblRecomendacion"), QStringLiteral("lblComentarioAuditado")};
    // Same order as the headings: index i must name the field printed under heading i.
    const QStringList fields{QStringLiteral("FObservacionNumero"), QStringLiteral("FObservacionDescripcion"),
                             QStringLiteral("FRiesgo"), QStringLiteral("FConsecuencia"),
                             QStringLiteral("FRecomendacion"), QStringLiteral("FComentarioAuditado")};
    // Running sums of the full widths from 500: 500 + 520.3 = 1020.3, then + 3121.8 = 4142.1.
    const QList<double> lefts{500, 1020.3, 4142.1, 5182.7, 8304.5};
    const QList<double> leftsWithAnswer{500, 1020.3, 3621.8, 4662.4, 6743.6, 8824.8};

    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        qv::report::LayoutPtr layout = qv::report::Layout::create(QLatin1String(c.layout));
        // A failed ASSERT leaves the whole test, so the remaining cases are not tried.
        ASSERT_TRUE(layout);
        Boxes b = boxesOf(*layout);
        ASSERT_NO_THROW(stretchAnalytic(b, 11906, analyticShape(QLatin1String(c.code))));

        // 500 twips stay free on each side: 11906 - 500 = 10906.
        EXPECT_EQ(b[QStringLiteral("Line01")].x1, 500);
        EXPECT_EQ(b[QStringLiteral("Line01")].x2, 10906);
        for (const QString &rule : c.rules) {
            EXPECT_EQ(b[rule].x1, 500) << rule.toStdString();
            EXPECT_EQ(b[rule].x2, 10906) << rule.toStdString();
        }
        const QList<double> &expectedLefts = c.widths.size() == 6 ? leftsWithAnswer : lefts;
        for (int i = 0; i < c.widths.size(); ++i) {
            // The gap comes off the width only, never off the next left: the second of five
            // columns is 3121.8 - 60 = 3061.8 wide, yet the third still starts at 4142.1.
            const double gap = i + 1 < c.widths.size() ? 60 : 0;
            EXPECT_NEAR(b[headings.at(i)].width, c.widths.at(i) - gap, 1e-9) << i;
            EXPECT_NEAR(b[headings.at(i)].left, expectedLefts.at(i), 1e-9) << i;
            // Compared exactly, unlike the lines above: field and heading must get the identical
            // value, not merely a close one.
            EXPECT_EQ(b[fields.at(i)].width, b[headings.at(i)].width) << i;
            EXPECT_EQ(b[fields.at(i)].left, b[headings.at(i)].left) << i;
        }
        // The answer heading may exist only in six-column layouts; the loop above stops before its
        // name in the others.
        EXPECT_EQ(b.contains(QStringLiteral("lblComentarioAuditado")), c.widths.size() == 6);

        EXPECT_EQ(b[QStringLiteral("FAuditado")].width, 3756.5);
        EXPECT_EQ(b[QStringLiteral("FGerencia")].width, 3756.5);
        EXPECT_EQ(b[QStringLiteral("lblGerencia")].left, 6174.5);
        EXPECT_EQ(b[QStringLiteral("FGerencia")].left, 7308.5);
        EXPECT_EQ(b[QStringLiteral("FProceso")].width, 4045);
        EXPECT_EQ(b[QStringLiteral("FTarea")].width, 4045);
        EXPECT_EQ(b[QStringLiteral("FAlcanceTarea")].width, 10406);
        for (const char *name : {"ILogo", "lblTitulo", "FAuditoria"})
            EXPECT_EQ(b[QLatin1String(name)].width, 11906 - 1000 - 567) << name;

        EXPECT_EQ(b.contains(QStringLiteral("SMarcoF")), c.deliveryBox);
        if (c.deliveryBox) {
            const Box &marco = b[QStringLiteral("SMarcoF")];
            EXPECT_EQ(marco.left, 500);
            EXPECT_EQ(marco.width, 10406);
            EXPECT_EQ(b[QStringLiteral("lblAuditores")].width, 5316);
            EXPECT_EQ(b[QStringLiteral("FAuditores")].width, 5316);
        }
        // Only the right edge is fixed, so the page number's width may change as long as its left
        // moves with it.
        const Box &paginas = b[QStringLiteral("FPaginas")];
        EXPECT_EQ(paginas.left + paginas.width, 10906);
    }
}

// Whole twips reach the engine: the fitted layout keeps the rounded widths
// and its rules end on the reference line, as do the entity and the
// footer's notice.
TEST(AnalyticVariantGeometry, FittedLayoutHoldsWholeTwips)
{
    qv::report::LayoutPtr layout = qv::report::Layout::create(QStringLiteral("RC04R21"));
    ASSERT_TRUE(layout);
    fitLayout(*layout, [](Boxes &b) { stretchAnalytic(b, 11906, analyticShape(QStringLiteral("C04R21"))); });
    // 3061.8 rounds to 3062. Below, the halves go up: 2601.5 gives 2602 and 8304.5 gives 8305,
    // which rounding to even would make 8304.
    EXPECT_EQ(layout->control(QStringLiteral("lblObservacionDescripcion"))->width, 3062);
    EXPECT_EQ(layout->control(QStringLiteral("FRecomendacion"))->width, 2602);
    EXPECT_EQ(layout->control(QStringLiteral("FRecomendacion"))->left, 8305);
    EXPECT_EQ(layout->control(QStringLiteral("Line07"))->x2, 10906);
    for (const char *name : {"FEntidad", "Label18"}) {
        const qv::report::ControlPtr c = layout->control(QLatin1String(name));
        EXPECT_EQ(c->left + c->width, 10906) << name;
    }
}

} // namespace
