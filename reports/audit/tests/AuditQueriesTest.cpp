// Query texts: where values enter them, the risk list, and the orderings
// the layouts rely on.
#include "audit/AuditQueries.h"

#include <gtest/gtest.h>

using namespace QvInformes::audit;

namespace {

// An id with an apostrophe inside. Put into a query without doubling, it would end the SQL literal
// early.
const QString Tricky = QStringLiteral("00'1");

TEST(AuditQueries, AuditIdsAreQuoted)
{
    // The doubled form does not contain the bare one, since a second apostrophe stands where the
    // bare form has its 1. The two checks in the loop can therefore both hold.
    const QString quotedId = QStringLiteral("AuditoriaId = '00''1'");
    // Each entry is a finished query from a builder that takes an audit id. A new builder is
    // covered only once it is added here.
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
        // The entries have no names, so the query text itself identifies the failing one.
        SCOPED_TRACE(t.toStdString());
        EXPECT_TRUE(t.contains(quotedId));
        EXPECT_FALSE(t.contains(QStringLiteral("'00'1'")));
    }
}

TEST(AuditQueries, HeaderQueriesEndReadyForTheCondition)
{
    // The trailing blank matters: the filter is appended directly after "Where ", so without it
    // the two would run together.
    EXPECT_TRUE(queries::header().endsWith(QStringLiteral(" Where ")));
    EXPECT_TRUE(queries::header().contains(QStringLiteral("Left Join EntidadesSucursales C")));
    // The first work order leaves out an audit whose branch has no row.
    EXPECT_TRUE(queries::headerC04R01().contains(QStringLiteral("Inner Join EntidadesSucursales C")));
    // Turning the inner join back into a left join must give the general header exactly, so the
    // two texts cannot drift apart elsewhere. QString::replace changes its object, hence the copy.
    EXPECT_EQ(QString(queries::headerC04R01()).replace(QStringLiteral("Inner Join EntidadesSucursales"),
                                                      QStringLiteral("Left Join EntidadesSucursales")),
              queries::header());
    // This header wraps its select as A, so the appended condition sees the columns of the wrapped
    // result and not the tables inside it.
    EXPECT_TRUE(queries::headerC04R15().endsWith(QStringLiteral(") A Where ")));
}

TEST(AuditQueries, RiskList)
{
    struct Case
    {
        const char *id;
        QString setting;
        // No value means that no usable risk is left. That differs from an empty list text, since
        // "In ()" is not valid SQL.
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
    // Elements are kept or dropped one by one. In "(1,2) Or 1=1 --" the part after the comma is
    // more than a number, so only 1 remains, while "( 1 , 2 )" merely loses its blanks.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(queries::riskInList(c.setting), c.inList);
    }
}

TEST(AuditQueries, AnalyticDescriptionSurvivesANullPart)
{
    const QString q = queries::analyticDetail(QStringLiteral("1"), QStringLiteral("(1)"));
    // In SQL a null joined to a text gives null. Each part has its own Coalesce, so a missing
    // auditor comment leaves the description standing.
    EXPECT_TRUE(q.contains(QStringLiteral("Coalesce(Convert(VarChar(2000),E.Descripcion),'')+'\r\n\r\n'+"
                                          "Coalesce(Convert(VarChar(2000),E.ComentarioAuditor),'')")));
    // The risk condition closes the inner select, so rows of other risks are gone before the outer
    // Where is applied.
    EXPECT_TRUE(q.contains(QStringLiteral("And E.RiesgoId In (1) ) A Where")));
}

TEST(AuditQueries, SubstituteRowQuotesTheEmptyReportText)
{
    const QString q = queries::analyticSubstitute(QStringLiteral("No hay 'nada'"));
    EXPECT_TRUE(q.contains(QStringLiteral("'No hay ''nada''' As AlcanceTarea")));
    // Counts the column aliases of the substitute row, so a column added or lost shows here. The
    // sample text holds no " As " that would upset the count.
    EXPECT_EQ(q.count(QStringLiteral(" As ")), 33);
}

// The layouts react to a change of key from one row to the next, so rows of one task or
// observation have to arrive side by side. C04R14 sorts by risk and priority before the task,
// C04R16 after it; both end on the observation.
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

// What each analytic selection takes, and how a split pass narrows the
// wrapped query; a text element is quoted by the caller, so no bare
// employee id reaches the database.
TEST(AuditQueries, AnalyticSelectionsAndWrappers)
{
    using queries::AnalyticSelection;
    // Open and Memo take a risk list and Regularised does not. Open wants a correction year below
    // 2000, which the stored empty date of 1900 satisfies; Regularised wants one above 2000, and
    // Memo ignores the correction date.
    const QString open = queries::analyticInner(AnalyticSelection::Open, QStringLiteral("(1,2,3)"));
    const QString memo = queries::analyticInner(AnalyticSelection::Memo, QStringLiteral("(1,2)"));
    const QString regularised = queries::analyticInner(AnalyticSelection::Regularised);
    EXPECT_TRUE(open.endsWith(QStringLiteral("And E.IsActive = 1 And Year(E.CorreccionReal) < 2000 And E.RiesgoId In (1,2,3)")));
    EXPECT_TRUE(memo.endsWith(QStringLiteral("And E.IsActive = 1 And E.RiesgoId In (1,2)")));
    EXPECT_FALSE(memo.contains(QStringLiteral("CorreccionReal")));
    EXPECT_TRUE(regularised.endsWith(QStringLiteral("And E.IsActive = 1 And Year(E.CorreccionReal) > 2000 ")));
    EXPECT_FALSE(regularised.contains(QStringLiteral("RiesgoId In")));
    EXPECT_TRUE(regularised.contains(QStringLiteral("As Descripcion , \r\nE.Consecuencia")));
    EXPECT_FALSE(regularised.contains(QStringLiteral("ObservacionDescripcion")));

    struct Case
    {
        const char *id;
        QString wrapped;
        // This is the text the wrapped query must begin with. Two of the three stop partway
        // through the Order By, so what follows there is not checked.
        QString tail;
    } cases[] = {
        {"whole audit in the report's order", queries::analyticWrapped(QStringLiteral("Q"), QStringLiteral("1"), QStringLiteral("AuditoriaId")),
         QStringLiteral("Select * From ( Q ) A Where AuditoriaId = '1' Order By AuditoriaId , PlanId , CicloId , ProcesoId , "
                        "ObjetivoId , TareaId , RiesgoId , PrioridadId , ObservacionId , RecomendacionId")},
        {"one unit", queries::analyticWrapped(QStringLiteral("Q"), QStringLiteral("1"), QStringLiteral("GerenciaId"), QStringLiteral("GerenciaId"), QStringLiteral("4")),
         QStringLiteral("Select * From ( Q ) A Where AuditoriaId = '1' And GerenciaId = 4 Order By GerenciaId , AuditoriaId , PlanId ,")},
        {"one employee", queries::analyticWrapped(QStringLiteral("Q"), QStringLiteral("1"), QStringLiteral("AuditadoId"), QStringLiteral("AuditadoId"), QStringLiteral("'E100'")),
         QStringLiteral("Select * From ( Q ) A Where AuditoriaId = '1' And AuditadoId = 'E100' Order By AuditadoId , AuditoriaId ,")},
    };
    // The split column leads the Order By, and a value for it adds one more condition after the
    // audit id. The whole-audit case sorts by AuditoriaId itself and names it only once.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(c.wrapped.startsWith(c.tail)) << c.wrapped.toStdString();
    }
}

} // namespace
