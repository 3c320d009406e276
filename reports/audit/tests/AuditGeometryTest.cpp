// Fitting the audit layouts to the paper, on the stored positions of their
// controls (twips).
#include "audit/AuditGeometry.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit;

namespace {

// Checks the stretch functions that adapt report layouts to a paper width W. Builder functions
// fill a Boxes map, keyed by control name, with the stored positions of one layout; each test
// passes a fresh map to a stretch function, which changes it in place, and then reads the results
// back by name. Most expectations derive from two positions: a left margin at 500 and a reference
// line at W - 1000. The report code or flag given to the stretch function must match the one the
// map was built with, and the last test breaks that match on purpose.
Box rect(double left, double width) { return Box{left, 0, width, 283}; }
Box line(double x1, double y1, double x2, double y2)
{
    Box b;
    b.x1 = x1, b.y1 = y1, b.x2 = x2, b.y2 = y2;
    return b;
}

// The four position arguments are left edges; the widths are fixed here. For three of the builders
// the boxes touch: 8433 + 709 = 9142, 9142 + 354 = 9496, 9496 + 354 = 9850, and the last ends at
// 9850 + 355 = 10205. The work order test relies on that packing when it adds up widths.
void addPageGroup(Boxes &b, double hoja, double pagina, double de, double paginas)
{
    b.insert(QStringLiteral("lblHoja"), rect(hoja, 709));
    b.insert(QStringLiteral("FPagina"), rect(pagina, 354));
    b.insert(QStringLiteral("lblDe"), rect(de, 354));
    b.insert(QStringLiteral("FPaginas"), rect(paginas, 355));
}

// Builds the map for one of three report codes, which differ only in the FProceso, FObjetivo and
// FTarea fields. Each of those fields ends at 10205 whatever its left edge, for example 2835 +
// 7370 or 1134 + 9071, so a wider left indent means a narrower field.
Boxes workOrder(const QString &code)
{
    Boxes b;
    b.insert(QStringLiteral("Line01"), line(567, 1134, 10772, 1134));
    b.insert(QStringLiteral("Line02"), line(567, 6236, 10772, 6236));
    b.insert(QStringLiteral("Line03"), line(567, 0, 10772, 0));
    b.insert(QStringLiteral("Line04"), line(600, 0, 10772, 0));
    // Evenly spaced rules 285 twips apart: Line05 at y 420, Line06 at 705, Line07 at 990 and
    // Line08 at 1275.
    for (int n = 5; n <= 8; ++n)
        b.insert(QStringLiteral("Line0%1").arg(n), line(600, 135 + 285 * (n - 4), 10772, 135 + 285 * (n - 4)));
    b.insert(QStringLiteral("Line09"), line(600, 1845, 10772, 1845));
    b.insert(QStringLiteral("Line10"), line(600, 2130, 7350, 2130));
    // Line11 and Line12 are vertical, so x1 equals x2; a stretch that moved only one end would
    // tilt them.
    b.insert(QStringLiteral("Line11"), line(7352, 1544, 7352, 2536));
    b.insert(QStringLiteral("Line12"), line(9071, 1843, 9071, 2551));
    b.insert(QStringLiteral("lblAuditoresFirma"), rect(7512, 3260));
    b.insert(QStringLiteral("ILogo"), rect(567, 9638));
    b.insert(QStringLiteral("lblTitulo"), rect(567, 9638));
    b.insert(QStringLiteral("SMarcoH"), rect(567, 10205));
    b.insert(QStringLiteral("SMarcoF"), rect(567, 10205));
    if (code == QLatin1String("C04R01")) {
        b.insert(QStringLiteral("FProceso"), rect(1701, 8504));
        b.insert(QStringLiteral("FObjetivo"), rect(2835, 7370));
    } else if (code == QLatin1String("C04R02")) {
        b.insert(QStringLiteral("FProceso"), rect(1134, 9071));
        b.insert(QStringLiteral("FObjetivo"), rect(1701, 8504));
        b.insert(QStringLiteral("FTarea"), rect(2268, 7937));
    } else {
        // This branch takes every code other than the first two, and its map has no FObjetivo.
        b.insert(QStringLiteral("FProceso"), rect(1134, 9071));
        b.insert(QStringLiteral("FTarea"), rect(1701, 8504));
    }
    addPageGroup(b, 8433, 9142, 9496, 9850);
    return b;
}

TEST(AuditGeometry, WorkOrderOnA3Portrait)
{
    const double W = 16838;
    for (const QString &code : {QStringLiteral("C04R01"), QStringLiteral("C04R02"), QStringLiteral("C04R03")}) {
        SCOPED_TRACE(code.toStdString());
        Boxes b = workOrder(code);
        stretchWorkOrder(b, W, code);
        // Both stored starting points, 567 and 600, must end up at the 500 margin, and the right
        // end moves from 10772 to 16838 - 1000 = 15838.
        EXPECT_EQ(b[QStringLiteral("Line01")].x1, 500);
        EXPECT_EQ(b[QStringLiteral("Line01")].x2, 15838);
        for (const char *n : {"Line02", "Line03", "Line04", "Line08", "Line09"}) {
            EXPECT_EQ(b[QLatin1String(n)].x1, 500) << n;
            EXPECT_EQ(b[QLatin1String(n)].x2, 15838) << n;
        }
        EXPECT_EQ(b[QStringLiteral("Line10")].x1, 500);
        // Line10 starts at the margin like the others but keeps its right end at 7350, just short
        // of the vertical Line11, which does not move either. Stretching it to 15838 would run it
        // through the signature area.
        EXPECT_EQ(b[QStringLiteral("Line10")].x2, 7350);
        EXPECT_EQ(b[QStringLiteral("Line11")].x2, 7352);
        // The signature divider midway between Line11 and the block's end.
        EXPECT_EQ(b[QStringLiteral("Line12")].x1, 11595);
        EXPECT_EQ(b[QStringLiteral("Line12")].x2, 11595);
        // 1630 is half the label's width of 3260, so the label stays centred on the divider.
        EXPECT_EQ(b[QStringLiteral("lblAuditoresFirma")].left, 11595 - 1630);
        // The left edge is read back from the map because it differs by code: 1701 gives a width
        // of 14137, 1134 gives 14704. In both cases the field ends on the reference line.
        EXPECT_EQ(b[QStringLiteral("FProceso")].width, W - 1000 - b[QStringLiteral("FProceso")].left);
        EXPECT_EQ(b[QStringLiteral("SMarcoH")].left, 500);
        EXPECT_EQ(b[QStringLiteral("SMarcoF")].width, W - 1500);
        EXPECT_EQ(b[QStringLiteral("FPaginas")].left, 15838 - 355);
        // The three widths before FPaginas are added to lblHoja's left, so this holds only if the
        // page group moved as one block: 14066 + 1417 = 15483.
        EXPECT_EQ(b[QStringLiteral("lblHoja")].left + 709 + 354 + 354, 15838 - 355);
    }
    Boxes r02 = workOrder(QStringLiteral("C04R02"));
    stretchWorkOrder(r02, W, QStringLiteral("C04R02"));
    // In C04R02 only FObjetivo widens, to 14137. In C04R03, checked below, FTarea is the field
    // that widens, so the code passed in decides which control grows.
    EXPECT_EQ(r02[QStringLiteral("FTarea")].width, 7937); // keeps its laid-out width
    EXPECT_EQ(r02[QStringLiteral("FObjetivo")].width, W - 1000 - 1701);
    Boxes r03 = workOrder(QStringLiteral("C04R03"));
    stretchWorkOrder(r03, W, QStringLiteral("C04R03"));
    EXPECT_EQ(r03[QStringLiteral("FTarea")].width, W - 1000 - 1701);
}

// Layout B has a sixth column pair, the audited party's comment; without it those two controls are
// not in the map.
Boxes analytic(bool layoutB)
{
    Boxes b;
    for (int n = 1; n <= 7; ++n)
        b.insert(QStringLiteral("Line0%1").arg(n), line(567, 71, 14740, 71));
    b.insert(QStringLiteral("ILogo"), rect(567, 14173));
    b.insert(QStringLiteral("FEntidad"), rect(567, 14173));
    b.insert(QStringLiteral("lblTitulo"), rect(567, 14173));
    b.insert(QStringLiteral("FAuditoria"), rect(567, 14173));
    b.insert(QStringLiteral("FProceso"), rect(6661, 8079));
    b.insert(QStringLiteral("FTarea"), rect(6661, 8079));
    b.insert(QStringLiteral("FAlcanceTarea"), rect(567, 14173));
    b.insert(QStringLiteral("lblAuditado"), rect(709, 1559));
    b.insert(QStringLiteral("FAuditado"), rect(2268, 5102));
    b.insert(QStringLiteral("lblGerencia"), rect(8504, 1134));
    b.insert(QStringLiteral("FGerencia"), rect(9638, 4890));
    const char *pairs[][2] = {{"lblObservacionNumero", "FObservacionNumero"},
                              {"lblObservacionDescripcion", "FObservacionDescripcion"},
                              {"lblRiesgo", "FRiesgo"},
                              {"lblConsecuencia", "FConsecuencia"},
                              {"lblRecomendacion", "FRecomendacion"},
                              {"lblComentarioAuditado", "FComentarioAuditado"}};
    for (int i = 0; i < (layoutB ? 6 : 5); ++i) {
        // The expected column positions use neither these lefts nor these widths, since the grid
        // is laid out afresh from the paper width.
        b.insert(QLatin1String(pairs[i][0]), rect(567 * (i + 1), 1000));
        b.insert(QLatin1String(pairs[i][1]), rect(567 * (i + 1), 1000));
    }
    b.insert(QStringLiteral("SMarcoF"), rect(567, 14173));
    b.insert(QStringLiteral("lblAuditores"), rect(4890, 9779));
    b.insert(QStringLiteral("FAuditores"), rect(4890, 9779));
    addPageGroup(b, 12969, 13677, 14031, 14386);
    return b;
}

TEST(AuditGeometry, AnalyticColumnsAreCutFromTheReferenceLine)
{
    struct Case
    {
        bool layoutB;
        double W;
        // Widths are shares of the span from 500 to W - 1000. For W = 15840 that span is 14340, so
        // five columns at 5, 30, 10, 30 and 25 percent give 717, 4302, 1434, 4302 and 3585. Six
        // columns use 5, 25, 10, 20, 20 and 20 percent. Each row has to add up to the full span.
        QList<double> widths;
    } cases[] = {
        {false, 15840, {717, 4302, 1434, 4302, 3585}},
        {true, 15840, {717, 3585, 1434, 2868, 2868, 2868}},
        {false, 11906, {520.3, 3121.8, 1040.6, 3121.8, 2601.5}},
    };
    // Same order as the widths, because both are read with one index. A case with five widths
    // stops before FComentarioAuditado, which its map does not hold.
    const QStringList fields = {QStringLiteral("FObservacionNumero"), QStringLiteral("FObservacionDescripcion"),
                                QStringLiteral("FRiesgo"), QStringLiteral("FConsecuencia"),
                                QStringLiteral("FRecomendacion"), QStringLiteral("FComentarioAuditado")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.W);
        Boxes b = analytic(c.layoutB);
        stretchAnalytic(b, c.W, c.layoutB);
        // Each column its share, less 60 twips before the next column.
        double left = 500;
        for (int i = 0; i < c.widths.size(); ++i) {
            const Box &f = b[fields.at(i)];
            const bool last = i + 1 == c.widths.size();
            // The 60 twip gap comes out of the column's own width, so the next column still starts
            // at the full share: for W = 15840 the first is 657 wide and the second starts at
            // 1217. The last column has no neighbour and keeps its whole share.
            EXPECT_NEAR(f.width, c.widths.at(i) - (last ? 0 : 60), 1e-9) << i;
            EXPECT_NEAR(f.left, left, 1e-9) << i;
            left += c.widths.at(i);
        }
        EXPECT_NEAR(left, c.W - 1000, 1e-9); // the grid ends on the reference line
        // The entity ends there too, however wide the layout was drawn.
        EXPECT_EQ(b[QStringLiteral("FEntidad")].left + b[QStringLiteral("FEntidad")].width, c.W - 1000);
        EXPECT_EQ(b[QStringLiteral("FProceso")].width, c.W - 1000 - 6661 - 200);
        EXPECT_EQ(b[QStringLiteral("FAlcanceTarea")].width, c.W - 1500);
        // The two name fields share what remains after both labels (1559 and 1134) and 700 of
        // spacing. For W = 15840 that is 11447 / 2 = 5723.5, which puts lblGerencia at 8141.5.
        // Halves are exact in a double, so plain equality works here, while the percentage shares
        // need a tolerance.
        const double nameWidth = (c.W - 1000 - 1559 - 1134 - 700) / 2;
        EXPECT_EQ(b[QStringLiteral("FAuditado")].width, nameWidth);
        EXPECT_EQ(b[QStringLiteral("lblGerencia")].left, 2268 + nameWidth + 150);
        EXPECT_EQ(b[QStringLiteral("FGerencia")].left, 2268 + nameWidth + 150 + 1134);
        EXPECT_EQ(b[QStringLiteral("SMarcoF")].left, 500);
        EXPECT_EQ(b[QStringLiteral("FAuditores")].width, c.W - 1500 - 4890 - 200);
    }
}

// The flag selects where the date and reference number sit. Without it both share the right-hand
// column at 8787, with labels at 7937; with it the reference number is in a left column and only
// the date is on the right.
Boxes internalAudit(bool considerations)
{
    Boxes b;
    b.insert(QStringLiteral("Line01"), line(567, 1134, 10772, 1134));
    b.insert(QStringLiteral("Line03"), line(567, 0, 10772, 0));
    b.insert(QStringLiteral("ILogo"), rect(567, 9638));
    b.insert(QStringLiteral("lblTitulo"), rect(567, 9638));
    b.insert(QStringLiteral("SMarcoH"), rect(567, 10205));
    b.insert(QStringLiteral("FFecha"), rect(considerations ? 8433 : 8787, considerations ? 1772 : 1418));
    b.insert(QStringLiteral("lblFecha"), rect(considerations ? 7654 : 7937, considerations ? 779 : 850));
    b.insert(QStringLiteral("FAuditoriaNumero"), rect(considerations ? 3189 : 8787, 1418));
    b.insert(QStringLiteral("lblAuditoriaNumero"), rect(considerations ? 1134 : 7937, 850));
    b.insert(QStringLiteral("FProceso"), rect(1134, 9638));
    b.insert(QStringLiteral("FAlcance"), rect(1701, 9071));
    b.insert(QStringLiteral("lblAuditoresGerenteNombre"), rect(6803, 3969));
    b.insert(QStringLiteral("lblAuditoresGerentePuesto"), rect(6803, 3969));
    addPageGroup(b, 8433, 9142, 9496, 9850);
    return b;
}

TEST(AuditGeometry, InternalAuditReportsOnLetter)
{
    Boxes r13 = internalAudit(false);
    stretchInternalAudit(r13, 12240, false);
    EXPECT_EQ(r13[QStringLiteral("SMarcoH")].width, 10740);
    // The date ends 500 short of the reference line: 11240 - 500 - 1418 = 9322. Its label sits
    // directly before it, at 9322 - 850 = 8472.
    EXPECT_EQ(r13[QStringLiteral("FFecha")].left, 9322);
    EXPECT_EQ(r13[QStringLiteral("lblFecha")].left, 8472);
    EXPECT_EQ(r13[QStringLiteral("FAuditoriaNumero")].left, 9322); // the reference stays under the date
    EXPECT_EQ(r13[QStringLiteral("lblAuditoriaNumero")].left, 8472);
    // The manager's block ends 1000 short of the reference line: 11240 - 1000 - 3969 = 6271.
    EXPECT_EQ(r13[QStringLiteral("lblAuditoresGerenteNombre")].left, 6271);
    EXPECT_EQ(r13[QStringLiteral("lblAuditoresGerentePuesto")].left, 6271);
    EXPECT_EQ(r13[QStringLiteral("FAlcance")].width, 12240 - 1000 - 1701);

    Boxes r15 = internalAudit(true);
    stretchInternalAudit(r15, 12240, true);
    // Same rule with the wider date field: 11240 - 500 - 1772 = 8968, and the label at 8968 - 779
    // = 8189.
    EXPECT_EQ(r15[QStringLiteral("FFecha")].left, 8968);
    EXPECT_EQ(r15[QStringLiteral("lblFecha")].left, 8189);
    EXPECT_EQ(r15[QStringLiteral("FAuditoriaNumero")].left, 3189); // left column, not moved
    EXPECT_EQ(r15[QStringLiteral("lblAuditoriaNumero")].left, 1134);
}

Boxes detailed(const QString &code)
{
    Boxes b;
    b.insert(QStringLiteral("Line01"), line(567, 1134, 10772, 1134));
    b.insert(QStringLiteral("Line02"), line(567, 283, 10772, 283));
    b.insert(QStringLiteral("Line03"), line(567, 0, 10772, 0));
    b.insert(QStringLiteral("ILogo"), rect(567, 9638));
    b.insert(QStringLiteral("lblTitulo"), rect(567, 10205));
    b.insert(QStringLiteral("lblInformeDetallado"), rect(567, 10205));
    b.insert(QStringLiteral("SMarcoH"), rect(567, 10205));
    b.insert(QStringLiteral("FFecha"), rect(8433, 1772));
    b.insert(QStringLiteral("lblFecha"), rect(7654, 779));
    // The column names come from the same detailedColumns list the test reads, so the map holds
    // exactly the columns of the given code.
    for (const GridColumn &c : detailedColumns(code)) {
        b.insert(c.field, rect(567, 1000));
        b.insert(c.heading, rect(567, 1000));
    }
    b.insert(QStringLiteral("lblAuditoresGerenteNombre"), rect(6803, 3969));
    b.insert(QStringLiteral("lblAuditoresGerentePuesto"), rect(6803, 3969));
    addPageGroup(b, 8433, 9142, 9496, 9850);
    return b;
}

TEST(AuditGeometry, DetailedGridFitsInsideTheReferenceLine)
{
    for (const QString &code : {QStringLiteral("C04R14"), QStringLiteral("C04R16")}) {
        for (double W : {11906.0, 12240.0, 15840.0, 16838.0}) {
            SCOPED_TRACE((code + QStringLiteral(" W=%1").arg(W)).toStdString());
            Boxes b = detailed(code);
            stretchDetailed(b, W, code);
            const QList<GridColumn> columns = detailedColumns(code);
            // The grid starts at 567, not at the 500 margin, and the 50 twip gaps between columns
            // are taken off before the shares are applied.
            const double room = W - 1000 - 567 - 50 * (columns.size() - 1);
            double left = 567;
            for (const GridColumn &c : columns) {
                // Shares are parts of 89. The grid can end on the reference line, as checked after
                // the loop, only if the shares of each report add up to 89.
                EXPECT_NEAR(b[c.field].width, room * c.share / 89, 1e-9) << c.field.toStdString();
                EXPECT_NEAR(b[c.field].left, left, 1e-9);
                EXPECT_EQ(b[c.heading].left, b[c.field].left);
                EXPECT_EQ(b[c.heading].width, b[c.field].width);
                // Advances by the width actually produced, so the next check tests the gap between
                // neighbours as well as the share.
                left += b[c.field].width + 50;
            }
            const Box &last = b[columns.last().field];
            EXPECT_NEAR(last.left + last.width, W - 1000, 1e-9);
        }
    }
    Boxes b = detailed(QStringLiteral("C04R14"));
    stretchDetailed(b, 12240, QStringLiteral("C04R14"));
    EXPECT_EQ(b[QStringLiteral("Line01")].x2, 11240);
    EXPECT_EQ(b[QStringLiteral("Line02")].x2, 11240);
    EXPECT_EQ(b[QStringLiteral("FFecha")].left, 8968);
    EXPECT_EQ(b[QStringLiteral("lblFecha")].left, 8189);
    EXPECT_EQ(b[QStringLiteral("lblAuditoresGerenteNombre")].left, 6271);
    EXPECT_EQ(b[QStringLiteral("lblInformeDetallado")].width, 12240 - 1000 - 567);
}

TEST(AuditGeometry, AMissingControlIsNamed)
{
    Boxes b = detailed(QStringLiteral("C04R16"));
    try {
        // The map was built for one code and is stretched as another, so a column the second one
        // needs is absent. The exception must carry that control's name, not just signal a
        // failure.
        stretchDetailed(b, 12240, QStringLiteral("C04R14")); // C04R16 has no answer column
        FAIL() << "no exception";
    } catch (const MissingControl &e) {
        EXPECT_EQ(e.name, QStringLiteral("FComentarioAuditado"));
    }
}

} // namespace
