// The queries the reports and screens run once per row (a group footer's
// related observations, the register's details of one observation) must
// search their tables by an index: a scan of a table that grows with the
// data makes the report or screen quadratic in its rows. Each query text is
// built by the code that runs it, translated as it is at run time, and its
// SQLite plan read back.
#include "data/ClientRecordset.h"
#include "data/SqlTranslator.h"
#include "data/SqliteConnection.h"
#include "data/StoredProcedures.h"
#include "followup/FollowUpQueries.h"
#include "import/ImportQueries.h"
#include "register/ObservationKeys.h"
#include "register/RegisterQueries.h"

#include <gtest/gtest.h>

#include <QHash>

#include <functional>

namespace {

using qv::data::SqliteConnection;

// Tables that grow with audits and observations; the code tables (states,
// risks, managements) stay small and may be read whole.
bool growsWithData(const QString &table)
{
    return table.startsWith(QLatin1String("Auditorias")) || table.startsWith(QLatin1String("ObservacionesSeguimiento"))
        || table.startsWith(QLatin1String("Calificaciones"));
}

struct Plan
{
    QString text;   // the plan's lines, for the failure message
    QStringList scans; // growing tables read whole
};

class QueryPlanTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(db.open(QStringLiteral(QUOVANT_PLAN_DB))) << db.lastError().toStdString(); }

    qv::Variant scalar(const QString &sql)
    {
        std::shared_ptr<qv::data::ClientRecordset> rows;
        EXPECT_TRUE(db.run(sql, {}, {}, &rows)) << db.lastError().toStdString();
        if (!rows || rows->recordCount() == 0)
            return {};
        return rows->value(0);
    }

    // The plan of `serverText` as the data layer runs it. Table aliases are
    // resolved from the translated text, so "SCAN A" names its table.
    Plan plan(const QString &serverText)
    {
        const qv::data::Translation t = qv::data::translateSql(serverText);
        EXPECT_TRUE(t.ok) << t.error.toStdString() << "\n" << serverText.toStdString();
        std::shared_ptr<qv::data::ClientRecordset> rows;
        EXPECT_TRUE(db.run(QStringLiteral("EXPLAIN QUERY PLAN ") + t.sql, {}, {}, &rows))
            << db.lastError().toStdString() << "\n" << t.sql.toStdString();
        Plan p;
        if (!rows)
            return p;
        const QStringList words = t.sql.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto tableOf = [&](const QString &name) {
            // "FROM Table A" / "JOIN Table A": the word before the alias.
            for (int i = 1; i < words.size(); ++i)
                if (words[i] == name && !words[i - 1].startsWith(QLatin1Char('(')))
                    if (growsWithData(words[i - 1]))
                        return words[i - 1];
            return name;
        };
        for (rows->moveFirst(); !rows->isEOF(); rows->moveNext()) {
            const QString detail = rows->value(QStringLiteral("detail")).toText();
            p.text += detail + QLatin1Char('\n');
            if (!detail.startsWith(QLatin1String("SCAN ")))
                continue;
            const QString name = detail.section(QLatin1Char(' '), 1, 1);
            const QString table = tableOf(name);
            if (growsWithData(table))
                p.scans << table;
        }
        return p;
    }

    SqliteConnection db;
};

struct PerRowCase
{
    const char *name;
    std::function<QString(qint64 main, qint64 related)> text;
};

namespace Q = QvSeguimiento::RegisterQueries;

const PerRowCase kPerRow[] = {
    {"observation's related observations (report group footer)",
     [](qint64 main, qint64) { return QvInformes::followup::queries::relatedObservations(main); }},
    {"register: the observation", [](qint64 main, qint64) { return Q::ObservacionQuery(double(main)); }},
    {"register: risks", [](qint64 main, qint64) { return Q::DetailQuery(QStringLiteral("ObservacionesSeguimientoRiesgos"), double(main)); }},
    {"register: recommendations",
     [](qint64 main, qint64) { return Q::DetailQuery(QStringLiteral("ObservacionesSeguimientoRecomendaciones"), double(main)); }},
    {"register: requests", [](qint64 main, qint64) { return Q::DetailQuery(QStringLiteral("ObservacionesSeguimientoPedidos"), double(main)); }},
    {"register: attributes",
     [](qint64 main, qint64) { return Q::DetailQuery(QStringLiteral("ObservacionesSeguimientoAtributos"), double(main)); }},
    {"register: related observations of a main one", [](qint64 main, qint64) { return Q::RelatedQuery(double(main)); }},
    {"register: related observations of a related one", [](qint64, qint64 related) { return Q::RelatedQuery(double(related)); }},
    {"register: extensions", [](qint64 main, qint64) { return Q::ExtensionQuery(double(main)); }},
    {"register: action log",
     [](qint64 main, qint64) {
         return QStringLiteral("Select * From ObservacionesSeguimientoAcciones Where ObservacionSeguimientoId = ")
              + QString::number(main) + QStringLiteral(" Order By AccionId");
     }},
    {"history of one observation",
     [](qint64 main, qint64) {
         return QStringLiteral("Select * From V_ObservacionesSeguimiento Where ObservacionSeguimientoId = ")
              + QString::number(main) + QStringLiteral(" Order By HistoricoId");
     }},
    {"the key of a new observation", [](qint64, qint64) { return QvSeguimiento::ObservationKeys::HighestKeyQuery(); }},
    {"import: an audit's observation already under follow-up",
     [](qint64, qint64) {
         return QvSeguimiento::ImportQueries::UnderFollowUpQuery(QStringLiteral("2009003"), 1, 3, 1, 1, 1, 3);
     }},
    {"state label of a related observation",
     [](qint64, qint64 related) {
         QvSeguimiento::ObservacionRecord r;
         r.ObservacionRelacionId = related;
         return Q::StateLabelQuery(r);
     }},
};

TEST_F(QueryPlanTest, PerRowQueriesSearchByIndex)
{
    // A main observation that has related ones, and one of those.
    const qint64 main = scalar(QStringLiteral("Select Min(ObservacionRelacionId) From ObservacionesSeguimiento "
                                              "Where ObservacionRelacionId <> 0")).toInt();
    const qint64 related = scalar(QStringLiteral("Select Min(ObservacionSeguimientoId) From ObservacionesSeguimiento "
                                                 "Where ObservacionRelacionId = %1").arg(main)).toInt();
    ASSERT_GT(main, 0);
    ASSERT_GT(related, 0);
    for (const PerRowCase &c : kPerRow) {
        SCOPED_TRACE(c.name);
        const QString text = c.text(main, related);
        const Plan p = plan(text);
        EXPECT_TRUE(p.scans.isEmpty()) << "scans " << p.scans.join(QLatin1String(", ")).toStdString() << "\n"
                                       << text.toStdString() << "\n" << p.text.toStdString();
    }
}

TEST_F(QueryPlanTest, OriginOfAnObservationSearchesTheAuditByKey)
{
    std::shared_ptr<qv::data::ClientRecordset> rows;
    ASSERT_TRUE(db.run(QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionRelacionId = 0 Limit 1"), {},
                       {}, &rows));
    ASSERT_TRUE(rows && rows->recordCount() == 1);
    QvSeguimiento::ObservacionRecord r;
    QString error;
    ASSERT_TRUE(QvSeguimiento::ReadObservacion(*rows, &r, &error)) << error.toStdString();
    const Plan p = plan(Q::OriginQuery(r));
    EXPECT_TRUE(p.scans.isEmpty()) << p.text.toStdString();
}

// A base-table column against a number keeps SQLite's typed comparison, so
// the key or index applies; both sides as numbers, a text column and the
// number on the left included. A derived table's computed column has no
// index to lose and converts as the server does.
TEST_F(QueryPlanTest, ColumnAgainstNumberUsesTheIndex)
{
    const struct
    {
        const char *query;
        bool searched;
    } cases[] = {
        {"Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = 7", true},
        {"Select * From ObservacionesSeguimiento Where 7 = ObservacionSeguimientoId", true},
        {"Select * From ObservacionesSeguimiento A Where A.ObservacionRelacionId = 3", true},
        {"Select * From ObservacionesSeguimiento Where ( ObservacionRelacionId = 3 And IsEnabled = 1 )", true},
        {"Select * From ObservacionesSeguimientoPedidos Where ObservacionSeguimientoId = 7 And PedidoId >= 1", true},
        {"Select * From AuditoriasObservaciones Where AuditoriaId = 2009001", true},
        {"Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId In ( Select ObservacionRelacionId From "
         "ObservacionesSeguimiento Where ObservacionSeguimientoId = 7 )", true},
        {"Select * From ( Select ObservacionSeguimientoId + 0 As K From ObservacionesSeguimiento ) A Where K = 7", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const Plan p = plan(QString::fromUtf8(c.query));
        EXPECT_EQ(p.scans.isEmpty(), c.searched) << p.text.toStdString();
    }
}

// A statistic reads every observation once, but the state of an observation
// at a day is searched by the history's index: nothing a correlated subquery
// runs once per row may scan a table or a materialised result.
TEST_F(QueryPlanTest, StockMovementsSearchEachStateByIndex)
{
    QString error;
    const auto found = qv::data::StoredProcedures::installed(&error).find(QStringLiteral("V_Informe0662"));
    ASSERT_EQ(found.size(), 1) << error.toStdString();
    const QHash<QString, qv::Variant> named{{QStringLiteral("entidadid"), QStringLiteral("1")},
                                            {QStringLiteral("fechadesde"), QStringLiteral("20080101")},
                                            {QStringLiteral("fechahasta"), QStringLiteral("20091231")}};
    std::shared_ptr<qv::data::ClientRecordset> rows;
    ASSERT_TRUE(db.run(QStringLiteral("EXPLAIN QUERY PLAN ") + found.first().body, {}, named, &rows))
        << db.lastError().toStdString();
    ASSERT_TRUE(rows);
    QHash<qint64, qint64> parentOf;
    QHash<qint64, QString> detailOf;
    QString text;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext()) {
        const qint64 id = rows->value(QStringLiteral("id")).toInt();
        parentOf.insert(id, rows->value(QStringLiteral("parent")).toInt());
        detailOf.insert(id, rows->value(QStringLiteral("detail")).toText());
        text += detailOf.value(id) + QLatin1Char('\n');
    }
    int correlated = 0;
    for (auto it = detailOf.cbegin(); it != detailOf.cend(); ++it) {
        bool perRow = false;
        for (qint64 up = parentOf.value(it.key()); up != 0 && !perRow; up = parentOf.value(up))
            perRow = detailOf.value(up).startsWith(QLatin1String("CORRELATED"));
        correlated += it.value().startsWith(QLatin1String("CORRELATED")) ? 1 : 0;
        EXPECT_FALSE(perRow && it.value().startsWith(QLatin1String("SCAN"))) << it.value().toStdString() << "\n"
                                                                              << text.toStdString();
    }
    EXPECT_GT(correlated, 0) << text.toStdString();
}

} // namespace
