// The follow-up report's filter taken apart by keyword, and its query texts,
// as tables of cases; the query texts also run against the demo database.
#include "followup/FollowUpCondition.h"
#include "followup/FollowUpQueries.h"

#include "data/KDProcedure.h"
#include "runtime/CReportC06.h"
#include "runtime/ReportFrame.h"
#include "runtime/ReportSettings.h"

#include <algorithm>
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
        // Values go in quoted, in the keywords' order whatever the filter's.
        ConditionCase{"EntidadId = '1' And EjercicioId = '2009'", " Where 1 = 1  And EntidadId = '1' And EjercicioId = '2009'"},
        ConditionCase{"AuditoriaId = 'S0001' And EstadoId = '2' And RiesgoId = '3' And EntidadId = '1'",
                      " Where 1 = 1  And EntidadId = '1' And RiesgoId = '3' And EstadoId = '2' And AuditoriaId = 'S0001'"},
        // A quote inside a value cannot end the text early.
        ConditionCase{"AuditoriaId = 'O'Brien'", " Where 1 = 1  And AuditoriaId = 'OBrien'"},
        // A later clause of the same keyword wins.
        ConditionCase{"EntidadId = '1' And EntidadId = '2'", " Where 1 = 1  And EntidadId = '2'"},
        // The follow-up date, written yyyy-mm-dd, compared as dd-mm-yyyy.
        ConditionCase{"EntidadId = '1' And DateDiff(dd, Convert(DateTime, '2010-03-31'), FechaX) = 0",
                      " Where 1 = 1  And EntidadId = '1' And DateDiff(dd, Convert(DateTime, '31-03-2010'), FechaX) <= 0"},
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
          "( Select A.ObservacionSeguimientoId , A.PedidoId , A.FechaPedido As FechaSeguimiento ,",
          "On A.ObservacionSeguimientoId = C.ObservacionSeguimientoId ) A  Where 1 = 1  And EntidadId = 1"},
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
        // The first audits' observations; the demo grows beyond them.
        {"main observations",
         queries::observations(keywordCondition(QStringLiteral(
             "ObservacionSeguimientoId In ( '1' , '2' , '3' , '4' , '5' , '6' , '7' , '8' , '9' , '10' , '11' , '12' , '13' )"))),
         {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13}},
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

// The reports that read through stored procedures pass their arguments in
// order and tell a failed call from one that found nothing.
TEST(FrameProcedures, RowsNothingOrTheDatabasesOwnFailure)
{
    qputenv("QUOVANT_DB", QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite");
    QvInformes::Settings().mApplicationName = QStringLiteral("QVI");
    QvInformes::CReportC06 report;
    report.mProcedure = std::make_shared<qv::data::KDProcedure>();
    QvInformes::ReportRow row;
    row.code = QStringLiteral("C06R01");
    QvInformes::ReportFrame frame(report, row);
    const QString related = QStringLiteral("ObservacionesSeguimiento_GetRelacionadas");
    // The same rows as the query text gives.
    qv::data::KDProcedure db;
    auto expected = db.fetch(QStringLiteral("QVI"), queries::relatedObservations(1), {}, 1);
    ASSERT_TRUE(expected);
    auto rows = frame.procedureRows(related, {qv::Variant(1)});
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->recordCount(), expected->recordCount());
    EXPECT_EQ(frame.procedureRows(related, {qv::Variant(3)}), nullptr);
    struct Failure
    {
        QString procedure;
        qv::VariantList arguments;
        const char *says;
    };
    for (const Failure &f : {Failure{QStringLiteral("NoExiste_Get"), {}, "NoExiste_Get"},
                             Failure{related, {qv::Variant(1), qv::Variant(2)}, "ObservacionesSeguimiento_GetRelacionadas"}}) {
        try {
            frame.procedureRows(f.procedure, f.arguments);
            ADD_FAILURE() << "no failure for " << f.procedure.toStdString();
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(f.says))) << e.what();
        }
    }
}

// The filter read by position: the value each clause gives, and the
// parameter line made of them.
TEST(PositionalFilter, ClauseValues)
{
    const QStringList clauses = QStringLiteral("EntidadId = '1' And DateDiff(dd, Convert(DateTime, '2010-01-01',101), "
                                               "FechaDH) >= 0 And DateDiff(dd, Convert(DateTime, '2010-06-30',101), "
                                               "FechaDH) <= 0 And PlanId = '3'")
                                    .split(QStringLiteral(" And "));
    struct Case
    {
        const char *what;
        QString value;
        const char *expected;
    };
    const QList<Case> cases = {
        {"entity", clauseValue(clauseAt(clauses, 0)), "1"},
        {"from, compact", fromDate(clauseAt(clauses, 1), DateForm::Compact), "20100101"},
        {"from, as written", fromDate(clauseAt(clauses, 1), DateForm::AsWritten), "2010-01-01"},
        {"to, compact", toDate(clauseAt(clauses, 2), DateForm::Compact), "20100630"},
        {"plan", planValue(clauseAt(clauses, 3)), "3"},
        {"empty plan", planValue(QStringLiteral("PlanId = ''")), ""},
        // A missing clause gives nothing; a clause without "=" no value.
        {"clause 4", clauseAt(clauses, 4), ""},
        {"entity without =", clauseValue(QStringLiteral("EntidadId In (1)")), ""},
        // The plan clause read as a date keeps the whole clause.
        {"plan as a date", fromDate(clauseAt(clauses, 3), DateForm::Compact), "PlanId = '3'"},
        {"parameters", periodParameters(QStringLiteral("1"), QStringLiteral("20100101"), QStringLiteral("20100630")),
         "Parámetros Utilizados en el Reporte [ Entidad = 1 | Fecha de Observaciones Desde = 20100101 - Hasta = "
         "20100630 ]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.value.toStdString(), c.expected) << c.what;
}

// The stock at a date runs as written on the fixture's snapshots: the first
// snapshot after the day tells whether an observation was open then; the
// critical observations open on a day, on its current rows.
TEST(FollowUpQueries, StockAtADate)
{
    const QString text = queries::stockAtDate(QStringLiteral("1"), QStringLiteral("20100630"), QString());
    EXPECT_EQ(text.count(QStringLiteral("20100630")), 2);
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), 7);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nWhere A.EntidadId = 1"))) << text.toStdString();

    qputenv("QUOVANT_DB", QUOVANT_BINARY_DIR "/reports/followup/tests/snapshots.sqlite");
    qv::data::KDProcedure db;
    struct Case
    {
        const char *name;
        QString sql;
        QList<qint64> ids; // sorted
    };
    const QList<Case> cases = {
        // 301 created that day (at 15:20), 304 open on its first snapshot
        // after, 307 twice for its two snapshots of that day, 309 of plan 2.
        {"entity 1", text, {301, 304, 307, 307, 309}},
        {"plan 1", queries::stockAtDate(QStringLiteral("1"), QStringLiteral("20100630"), QStringLiteral("1")),
         {301, 304, 307, 307}},
        {"entity 2", queries::stockAtDate(QStringLiteral("2"), QStringLiteral("20100630"), QString()), {308}},
        // On 10 June 304's first snapshot after is the closed one of 15 June.
        {"10 June", queries::stockAtDate(QStringLiteral("1"), QStringLiteral("20100610"), QString()), {307, 307, 309}},
        {"no snapshot after", queries::stockAtDate(QStringLiteral("1"), QStringLiteral("20100801"), QString()), {}},
        // The critical ones open on 30 June, from the current rows: 601
        // registered that day; 603 and 607 corrected after it (603 by its
        // first "LEVANTADA" entry, not its own earlier date).
        {"critical", queries::criticalObservations(QStringLiteral("5"), QStringLiteral("2010-06-30")), {601, 603, 607}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto rs = db.fetch(QStringLiteral("QVI"), c.sql, {}, 1);
        QList<qint64> ids;
        if (rs)
            for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
                ids << rs->value(QStringLiteral("ObservacionSeguimientoId")).toInt();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids) << db.errDescription().toStdString();
    }
    // A filter without a to date or an entity gives a text the database rejects.
    for (const QString &sql : {queries::stockAtDate(QStringLiteral("1"), QString(), QString()),
                               queries::stockAtDate(QString(), QStringLiteral("20100630"), QString())}) {
        EXPECT_FALSE(db.fetch(QStringLiteral("QVI"), sql, {}, 1)) << sql.toStdString();
    }
}

// The new observations of April 2010 and the closed ones of September on the
// fixture's snapshots: which (observation, day) rows the queries give.
TEST(FollowUpQueries, NewAndClosedObservations)
{
    const QString text = queries::newObservations(QStringLiteral("1"), QStringLiteral("20100401"),
                                                  QStringLiteral("20100430"), QString());
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), 17);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nWhere A.EntidadId = 1"))) << text.toStdString();

    qputenv("QUOVANT_DB", QUOVANT_BINARY_DIR "/reports/followup/tests/snapshots.sqlite");
    qv::data::KDProcedure db;
    using Row = std::pair<qint64, qint64>;
    struct Case
    {
        const char *name;
        QString sql;
        QList<Row> rows; // sorted
    };
    const QList<Case> cases = {
        // 401 and 402 on the period's first and last day; 403 has no snapshot
        // of its creation day; 405 on its creation day and the day it was
        // closed; 406 the day it became related; 407 was in the stock on the
        // first day; 408 related when created; 410 created and related the
        // same day, one row.
        {"entity 1", text,
         {{401, 20100401}, {402, 20100430}, {405, 20100405}, {405, 20100412}, {406, 20100420}, {408, 20100408},
          {409, 20100409}, {410, 20100420}}},
        {"entity 2", queries::newObservations(QStringLiteral("2"), QStringLiteral("20100401"), QStringLiteral("20100430"), QString()),
         {{411, 20100403}}},
        {"plan 2", queries::newObservations(QStringLiteral("1"), QStringLiteral("20100401"), QStringLiteral("20100430"), QStringLiteral("2")),
         {}},
        // September: 501 open then answered; 505 main then related, its two
        // snapshots of that day twice; 506 closed twice that day, once.
        {"closed", queries::closedObservations(QStringLiteral("3"), QStringLiteral("20100901"), QStringLiteral("20100930"), QString()),
         {{501, 20101005}, {505, 20101005}, {505, 20101005}, {506, 20101005}}},
        {"closed, entity 4", queries::closedObservations(QStringLiteral("4"), QStringLiteral("20100901"), QStringLiteral("20100930"), QString()),
         {{508, 20101005}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto rs = db.fetch(QStringLiteral("QVI"), c.sql, {}, 1);
        QList<Row> rows;
        if (rs)
            for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
                rows << Row{rs->value(QStringLiteral("ObservacionSeguimientoId")).toInt(),
                            rs->value(QStringLiteral("HistoricoId")).toInt()};
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, c.rows) << db.errDescription().toStdString();
    }
}

// The non-critical observations open on 30 June 2010 on the fixture's
// current rows, counted by origin and cycle in the report's order.
TEST(FollowUpQueries, NonCriticalByOrigin)
{
    qputenv("QUOVANT_DB", QUOVANT_BINARY_DIR "/reports/followup/tests/snapshots.sqlite");
    qv::data::KDProcedure db;
    auto rs = db.fetch(QStringLiteral("QVI"), queries::nonCriticalByOrigin(QStringLiteral("1"), QStringLiteral("2010-06-30")), {}, 1);
    ASSERT_TRUE(rs) << db.errDescription().toStdString();
    QStringList lines;
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        lines << QStringLiteral("%1|%2|%3|%4").arg(rs->value(QStringLiteral("Origen")).toText(),
                                                    rs->value(QStringLiteral("CicloId")).toText(),
                                                    rs->value(QStringLiteral("Ciclo")).toText(),
                                                    rs->value(QStringLiteral("Cantidad")).toText());
    // 711 has no branch; 810 is a branch; 705's cycle 9 is not in plan 1;
    // 707 (risk 1, resolution 3) counts because it was corrected later.
    EXPECT_EQ(lines, QStringList({"|3|Ciclo de Tecnología|1", "Areas Centrales|1|Ciclo de Tesorería|1",
                                  "Areas Centrales|2|Ciclo de Créditos|2", "Sucursales|1|Ciclo de Tesorería|2",
                                  "Sucursales|9||1"}));
}

} // namespace
