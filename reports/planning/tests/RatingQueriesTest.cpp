// The rating queries run against the demo database and fixtures built from
// it, through the program's own SQL, their results checked against
// queries of the tests' own.
#include "SqlRun.h"

#include "planning/PreliminaryTotal.h"
#include "planning/RatingFormula.h"
#include "planning/RatingQueries.h"

#include <gtest/gtest.h>

using namespace QvInformes::planning;
using namespace QvInformes::planning::test;

namespace {

const QString Audit = QStringLiteral("AuditoriaId = '2009001'");

SqlRows mustRun(const QString &db, const QString &sql)
{
    const auto rows = runSql(db, sql);
    if (!rows)
        ADD_FAILURE() << "query failed on " << db.toStdString() << ": " << sql.toStdString();
    return rows.value_or(SqlRows{});
}

double weightOf(const QString &formula) { return weightText(formula).toDouble(); }

// The audit's preliminary total worked out here: per process the best
// observation type's score out of 7, scaled by the share of objectives with
// findings, the process weight and the cycle's share of the cycle weights,
// all within rating model `model`.
double expectedTotal(const QString &db, const QString &auditoriaId, int model)
{
    const QString id = QLatin1Char('\'') + auditoriaId + QLatin1Char('\'');
    const QString m = QString::number(model);
    const SqlRows cycles = mustRun(db, QStringLiteral("Select (Select M.Formula From ModelosCalificacionCiclos M Where M.ModeloId = %1 "
                                                      "And M.PlanId = C.PlanId And M.CicloId = C.CicloId) As F From AuditoriasCiclos C "
                                                      "Where C.AuditoriaId = %2").arg(m, id));
    double cycleWeights = 0;
    for (const QString &f : cycles.column(QStringLiteral("F")))
        cycleWeights += weightOf(f);
    const SqlRows p = mustRun(db, QStringLiteral(
        "Select (Select Max(S.Pct) From (Select Sum(O.Valor) * 100.0 / (7 * Count(*)) As Pct From AuditoriasObservaciones O "
        "Inner Join TipoObservaciones T On O.TipoObservacionId = T.TipoObservacionId "
        "Where O.AuditoriaId = P.AuditoriaId And O.PlanId = P.PlanId And O.CicloId = P.CicloId And O.ProcesoId = P.ProcesoId "
        "And O.IsEnabled = 1 And O.RiesgoId In (1, 2) And O.Valor > 0 Group By O.TipoObservacionId) S) As Pct, "
        "(Select Count(*) From AuditoriasObjetivos J Where J.AuditoriaId = P.AuditoriaId And J.PlanId = P.PlanId "
        "And J.CicloId = P.CicloId And J.ProcesoId = P.ProcesoId) As Objetivos, "
        "(Select Count(Distinct O.ObjetivoId) From AuditoriasObservaciones O Where O.AuditoriaId = P.AuditoriaId "
        "And O.PlanId = P.PlanId And O.CicloId = P.CicloId And O.ProcesoId = P.ProcesoId And O.IsEnabled = 1 And O.RiesgoId In (1, 2)) As Elegidos, "
        "(Select M.Formula From ModelosCalificacionProcesos M Where M.ModeloId = %1 And M.PlanId = P.PlanId And M.CicloId = P.CicloId "
        "And M.ProcesoId = P.ProcesoId) As FP, (Select M.Formula From ModelosCalificacionCiclos M Where M.ModeloId = %1 "
        "And M.PlanId = P.PlanId And M.CicloId = P.CicloId) As FC From AuditoriasProcesos P Where P.AuditoriaId = %2").arg(m, id));
    double total = 0;
    for (const QStringList &r : p.rows) {
        if (r.at(0) == QLatin1String("NULL") || r.at(1).toInt() == 0)
            continue;
        const double pct = r.at(0).toDouble() / r.at(1).toDouble() * r.at(2).toDouble();
        total += pct * weightOf(r.at(3)) / 100 * weightOf(r.at(4)) / cycleWeights;
    }
    return total;
}

QList<PreliminaryRow> preliminaryRows(const SqlRows &rows)
{
    QList<PreliminaryRow> out;
    const QStringList c = rows.column(QStringLiteral("CalificacionProceso")), p = rows.column(QStringLiteral("PCTCiclo")),
                      t = rows.column(QStringLiteral("TPCTCiclo"));
    for (qsizetype i = 0; i < rows.rows.size(); ++i)
        out << PreliminaryRow{qv::Variant(c.at(i).toDouble()), qv::Variant(p.at(i).toDouble()), qv::Variant(t.at(i).toDouble())};
    return out;
}

int processCount(const QString &db, const QString &auditoriaId)
{
    return mustRun(db, QStringLiteral("Select Count(*) As N From AuditoriasProcesos Where AuditoriaId = '%1'").arg(auditoriaId))
        .column(QStringLiteral("N"))
        .value(0)
        .toInt();
}

struct PreliminaryCase
{
    const char *fixture;
    double total;
};

void PrintTo(const PreliminaryCase &c, std::ostream *os) { *os << c.fixture; }

class PreliminaryDetail : public ::testing::TestWithParam<PreliminaryCase>
{
};

// One row per process of the audit, the cycle weights of one model, and the
// total the report forms from them equal to the one worked out here: with a
// second model of the plan, with a withdrawn finding that carries a score,
// and with scored findings of a process without objectives or of a type that
// does not exist (Créditos' first process then scores 0: 50 − 0.4 × 300/7).
TEST_P(PreliminaryDetail, OneModelAndFindingsInForce)
{
    const QString db = GetParam().fixture == std::string("demo") ? demoDatabase() : fixtureDatabase(GetParam().fixture);
    const SqlRows rows = mustRun(db, queries::preliminaryDetail(Audit));
    EXPECT_EQ(rows.rows.size(), processCount(db, QStringLiteral("2009001")));
    for (const QString &t : rows.column(QStringLiteral("TPCTCiclo")))
        EXPECT_DOUBLE_EQ(t.toDouble(), 100);
    EXPECT_EQ(rows.column(QStringLiteral("Proceso")).value(0), QStringLiteral("Caja y Tesoro"));
    EXPECT_EQ(rows.column(QStringLiteral("PCTProceso")).value(0).toDouble(), 71.43);
    const double total = preliminaryTotal(preliminaryRows(rows));
    EXPECT_NEAR(total, expectedTotal(db, QStringLiteral("2009001"), 1), 1e-9);
    EXPECT_NEAR(total, GetParam().total, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PreliminaryDetail,
                         ::testing::Values(PreliminaryCase{"demo", 50}, PreliminaryCase{"second-model", 50},
                                           PreliminaryCase{"disabled-observation", 50},
                                           PreliminaryCase{"unscored-findings", 230.0 / 7}),
                         [](const auto &info) {
                             QString n = QLatin1String(info.param.fixture);
                             return n.replace(QLatin1Char('-'), QLatin1Char('_')).toStdString();
                         });

TEST(PreliminaryDetail, AuditWithoutRatingTakesTheLowestModelOfItsPlan)
{
    // 2008005 has no rating row: model 1 of its plan, not model 2.
    const QString db = fixtureDatabase("second-model");
    const SqlRows rows = mustRun(db, queries::preliminaryDetail(QStringLiteral("AuditoriaId = '2008005'")));
    ASSERT_EQ(rows.rows.size(), processCount(db, QStringLiteral("2008005")));
    for (const QString &f : rows.column(QStringLiteral("Formula")))
        EXPECT_EQ(f, QStringLiteral("50"));
    EXPECT_NEAR(preliminaryTotal(preliminaryRows(rows)), expectedTotal(db, QStringLiteral("2008005"), 1), 1e-9);
}

TEST(PreliminaryDetail, SeveralAuditsAddUp)
{
    const QString db = fixtureDatabase("second-model");
    const SqlRows rows = mustRun(db, queries::preliminaryDetail(QStringLiteral("AuditoriaId In ('2009001', '2008005')")));
    EXPECT_EQ(rows.rows.size(), processCount(db, QStringLiteral("2009001")) + processCount(db, QStringLiteral("2008005")));
    EXPECT_NEAR(preliminaryTotal(preliminaryRows(rows)),
                expectedTotal(db, QStringLiteral("2009001"), 1) + expectedTotal(db, QStringLiteral("2008005"), 1), 1e-9);
}

TEST(BandQuery, BoundsAndTheAuditsModel)
{
    const QString db = fixtureDatabase("second-model");
    const QString model = queries::auditModel(QStringLiteral("'2009001'"));
    struct Case
    {
        double total;
        QStringList bands;
    };
    // Desde inclusive, Hasta exclusive; model 2's "Bueno" and "Malo" never answer.
    for (const Case &c : {Case{50, {QStringLiteral("Necesita Mejoras")}}, Case{40, {QStringLiteral("Necesita Mejoras")}},
                          Case{39.999, {QStringLiteral("Satisfactorio")}}, Case{70, {QStringLiteral("Insatisfactorio")}},
                          Case{101, {}}, Case{-1, {}}})
        EXPECT_EQ(mustRun(db, queries::band(c.total, model)).column(QStringLiteral("Puntaje")), c.bands) << c.total;
}

TEST(ExecutiveRating, BandsOfTheRatingsOwnModel)
{
    // With a second model whose bands also cover 55.5, each process is
    // listed once with the band of model 1.
    for (const QString &db : {demoDatabase(), fixtureDatabase("second-model")}) {
        const SqlRows rows = mustRun(db, queries::executiveRating(Audit));
        EXPECT_EQ(rows.rows.size(), processCount(db, QStringLiteral("2009001")));
        for (const QString &band : rows.column(QStringLiteral("Puntaje")))
            EXPECT_EQ(band, QStringLiteral("Necesita Mejoras"));
        const SqlRows detailed = mustRun(db, queries::detailedRating(Audit));
        const int tasks = mustRun(db, QStringLiteral("Select Count(*) As N From AuditoriasTareas Where AuditoriaId = '2009001'"))
                              .column(QStringLiteral("N")).value(0).toInt();
        EXPECT_EQ(detailed.rows.size(), tasks);
    }
}

TEST(ModelFormulas, OnlyTasksWithAFormulaAtEveryLevel)
{
    const QString db = fixtureDatabase("second-model");
    const int tasks = mustRun(db, QStringLiteral("Select Count(*) As N From ModelosCalificacionTareas Where ModeloId = 1"))
                          .column(QStringLiteral("N")).value(0).toInt();
    EXPECT_EQ(mustRun(db, queries::modelFormulas(1)).rows.size(), tasks);
    EXPECT_TRUE(mustRun(db, queries::modelFormulas(2)).rows.isEmpty());
}

TEST(PreliminaryDetail, NonStandardFormulaFailsTheQuery)
{
    // The weight left by a non-standard form is text, and text times a
    // number is an error, not 0.
    EXPECT_FALSE(runSql(fixtureDatabase("nonstandard-formula"), queries::preliminaryDetail(Audit)).has_value());
}

} // namespace
