// The follow-up report's filter taken apart by keyword, and its query texts,
// as tables of cases; the query texts also run against the demo database.
#include "followup/FollowUpCondition.h"
#include "followup/FollowUpQueries.h"

#include "data/KDProcedure.h"

#include <gtest/gtest.h>

using namespace QvInformes::followup;

namespace {

struct ConditionCase
{
    const char *filter;
    const char *condition;
};

void PrintTo(const ConditionCase &c, std::ostream *os) { *os << '"' << c.filter << '"'; }

class KeywordFilter : public ::testing::TestWithParam<ConditionCase>
{
};

TEST_P(KeywordFilter, GivesTheCondition)
{
    EXPECT_EQ(keywordCondition(QString::fromUtf8(GetParam().filter)).toStdString(), GetParam().condition);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordFilter,
    ::testing::Values(
        ConditionCase{"", " Where 1 = 1 "},
        // Values go in bare, in the keywords' order whatever the filter's.
        ConditionCase{"EntidadId = '1' And EjercicioId = '2009'", " Where 1 = 1  And EntidadId = 1 And EjercicioId = 2009"},
        ConditionCase{"AuditoriaId = 'S0001' And EstadoId = '2' And RiesgoId = '3' And EntidadId = '1'",
                      " Where 1 = 1  And EntidadId = 1 And RiesgoId = 3 And EstadoId = 2 And AuditoriaId = S0001"},
        // A later clause of the same keyword wins.
        ConditionCase{"EntidadId = '1' And EntidadId = '2'", " Where 1 = 1  And EntidadId = 2"},
        // The follow-up date, written yyyy-mm-dd, compared as dd-mm-yyyy.
        ConditionCase{"EntidadId = '1' And DateDiff(dd, Convert(DateTime, '2010-03-31'), FechaX) = 0",
                      " Where 1 = 1  And EntidadId = 1 And DateDiff(dd, Convert(DateTime, '31-03-2010'), FechaX) <= 0"},
        // Without "=" a clause gives no value; keywords are case-sensitive.
        ConditionCase{"RiesgoId In (1,2)", " Where 1 = 1 "},
        ConditionCase{"entidadid = '1'", " Where 1 = 1 "},
        // The consoles' list of observations: the whole filter, the other clauses dropped.
        ConditionCase{"ObservacionSeguimientoId In ( '3' , '4' )", "Where ObservacionSeguimientoId In ( '3' , '4' )"},
        ConditionCase{"EntidadId = '1' And ObservacionSeguimientoId In ( '3' )",
                      "Where EntidadId = '1' And ObservacionSeguimientoId In ( '3' )"}));

struct QueryCase
{
    const char *name;
    QString text;
    QStringList lines; // the text split at CR LF: first words of each line
    const char *ending;
};

TEST(FollowUpQueries, Texts)
{
    const QList<QueryCase> cases = {
        {"observations", queries::observations(QStringLiteral(" Where 1 = 1  And EntidadId = 1")),
         {"Select * From ( Select A.EntidadId , A.EjercicioId , A.ObservacionSeguimientoId ,", "From ",
          "( Select A.* , B.Estado , C.Riesgo , D.Gerencia From ObservacionesSeguimiento A", "Left Join ",
          "( Select ObservacionSeguimientoId , Max(Convert(VarChar(8000),Recomendacion)) As Recomendacion",
          "On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId ", "Left Join ",
          "( Select A.ObservacionSeguimientoId , A.PedidoId , A.FechaPedido As FechaSeguimiento ,",
          "On A.ObservacionSeguimientoId = C.ObservacionSeguimientoId ", "Inner Join ",
          "( Select ObservacionSeguimientoId , Max(FechaSeguimientoActual) As FechaSeguimientoActual From",
          "On  A.ObservacionSeguimientoId = D.ObservacionSeguimientoId ) A  Where 1 = 1  And EntidadId = 1"},
         " Order By ObservacionSeguimientoId , PedidoId"},
        {"related", queries::relatedObservations(103),
         {"Select A.ObservacionSeguimientoId , A.Observacion , Coalesce(B.AuditoriaNumero,'') As AuditoriaNumero , "
          "A.Auditoria From ObservacionesSeguimiento A Left Join AuditoriasHeader B On A.AuditoriaId = B.AuditoriaId "
          "Where A.ObservacionRelacionId = 103"},
         ""},
    };
    for (const QueryCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = c.text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), c.lines.size()) << c.text.toStdString();
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(lines.at(i).startsWith(c.lines.at(i))) << i << ": " << lines.at(i).toStdString();
        EXPECT_TRUE(c.text.endsWith(QLatin1String(c.ending)));
    }
}

// The texts run as written against the demo database: one row per request
// of each main observation (one for an observation without requests), and
// the related observations of a main one.
TEST(FollowUpQueries, RunOnTheDemoDatabase)
{
    qputenv("QUOVANT_DB", QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite");
    qv::data::KDProcedure db;
    struct Case
    {
        const char *name;
        QString sql;
        QList<qint64> ids; // ObservacionSeguimientoId of each row, in order
    };
    const QList<Case> cases = {
        {"main observations", queries::observations(keywordCondition(QString())), {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13}},
        {"chosen ones", queries::observations(keywordCondition(QStringLiteral("ObservacionSeguimientoId In ( '3' , '5' )"))), {3}},
        {"a related one only", queries::observations(keywordCondition(QStringLiteral("ObservacionSeguimientoId In ( '5' )"))), {}},
        {"related of 1", queries::relatedObservations(1), {5, 6}},
        {"related of 3", queries::relatedObservations(3), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto rs = db.fetch(QStringLiteral("QVI"), c.sql, {}, 1);
        ASSERT_TRUE(rs) << db.errDescription().toStdString();
        QList<qint64> ids;
        for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
            ids << rs->value(QStringLiteral("ObservacionSeguimientoId")).toInt();
        EXPECT_EQ(ids, c.ids);
    }
}

} // namespace
