// Query texts: where values enter them, the risk list, and the orderings
// the layouts rely on.
#include "audit/AuditQueries.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit;

namespace {

const QString Tricky = QStringLiteral("00'1");

TEST(AuditQueries, AuditIdsAreQuoted)
{
    const QString quotedId = QStringLiteral("AuditoriaId = '00''1'");
    const QString texts[] = {
        queries::auditados(Tricky),          queries::auditadosPorFuncion(Tricky),
        queries::auditores(Tricky),          queries::supervisor(Tricky),
        queries::eventoEntrega(Tricky),      queries::workOrderDetail(QStringLiteral("C04R01"), Tricky),
        queries::workOrderDetail(QStringLiteral("C04R02"), Tricky),
        queries::workOrderDetail(QStringLiteral("C04R03"), Tricky),
        queries::analyticDetail(Tricky, QStringLiteral("(1,2)")),
        queries::internalAuditDetail(Tricky),
        queries::detailedDetail(QStringLiteral("C04R14"), Tricky),
        queries::detailedDetail(QStringLiteral("C04R16"), Tricky),
    };
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(quotedId));
        EXPECT_FALSE(t.contains(QStringLiteral("'00'1'")));
    }
}

TEST(AuditQueries, HeaderQueriesEndReadyForTheCondition)
{
    EXPECT_TRUE(queries::header().endsWith(QStringLiteral(" Where ")));
    EXPECT_TRUE(queries::header().contains(QStringLiteral("Left Join EntidadesSucursales C")));
    // The first work order leaves out an audit whose branch has no row.
    EXPECT_TRUE(queries::headerC04R01().contains(QStringLiteral("Inner Join EntidadesSucursales C")));
    EXPECT_EQ(QString(queries::headerC04R01()).replace(QStringLiteral("Inner Join EntidadesSucursales"),
                                                      QStringLiteral("Left Join EntidadesSucursales")),
              queries::header());
    EXPECT_TRUE(queries::headerC04R15().endsWith(QStringLiteral(") A Where ")));
}

TEST(AuditQueries, RiskList)
{
    struct Case
    {
        const char *id;
        QString setting;
        std::optional<QString> inList;
    } cases[] = {
        {"two", QStringLiteral("(1,2)"), QStringLiteral("(1,2)")},
        {"one", QStringLiteral("(3)"), QStringLiteral("(3)")},
        {"blanks", QStringLiteral("( 1 , 2 )"), QStringLiteral("(1,2)")},
        {"empty value", QStringLiteral("()"), std::nullopt},
        {"never loaded", QString(), std::nullopt},
        {"junk dropped", QStringLiteral("(1,2) Or 1=1 --"), QStringLiteral("(1)")},
        {"only junk", QStringLiteral("(x'y)"), std::nullopt},
        {"the settings' list of no risk", QStringLiteral("(Null)"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(queries::riskInList(c.setting), c.inList);
    }
}

TEST(AuditQueries, AnalyticDescriptionSurvivesANullPart)
{
    const QString q = queries::analyticDetail(QStringLiteral("1"), QStringLiteral("(1)"));
    EXPECT_TRUE(q.contains(QStringLiteral("Coalesce(Convert(VarChar(2000),E.Descripcion),'')+'\r\n\r\n'+"
                                          "Coalesce(Convert(VarChar(2000),E.ComentarioAuditor),'')")));
    EXPECT_TRUE(q.contains(QStringLiteral("And E.RiesgoId In (1) ) A Where")));
}

TEST(AuditQueries, SubstituteRowQuotesTheEmptyReportText)
{
    const QString q = queries::analyticSubstitute(QStringLiteral("No hay 'nada'"));
    EXPECT_TRUE(q.contains(QStringLiteral("'No hay ''nada''' As AlcanceTarea")));
    EXPECT_EQ(q.count(QStringLiteral(" As ")), 33);
}

TEST(AuditQueries, OrderingsKeepRowsOfOneTaskAndObservationTogether)
{
    EXPECT_TRUE(queries::workOrderDetail(QStringLiteral("C04R03"), QStringLiteral("1"))
                    .endsWith(QStringLiteral("Order By CicloId , ProcesoId , ObjetivoId , TareaId")));
    EXPECT_TRUE(queries::detailedDetail(QStringLiteral("C04R14"), QStringLiteral("1"))
                    .endsWith(QStringLiteral("Order By CicloId , ProcesoId , RiesgoId , PrioridadId , "
                                             "ObjetivoId , TareaId , ObservacionId\r\n")));
    EXPECT_TRUE(queries::detailedDetail(QStringLiteral("C04R16"), QStringLiteral("1"))
                    .endsWith(QStringLiteral("Order By CicloId , ProcesoId , ObjetivoId , TareaId , RiesgoId , "
                                             "PrioridadId , ObservacionId\r\n")));
}

} // namespace
