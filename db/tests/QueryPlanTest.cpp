// The reports and screens must grow with their data, not faster: a query
// run once per row (a group footer's related observations, the register's
// details of one observation) searches its tables by an index, and no query
// reads a table that grows with the data, or a subquery or view over one,
// whole once per row of an outer loop. Each query text is built by the code
// that runs it, translated as it is at run time, and its SQLite plan read
// back on a generated database of 50,000 observations under follow-up.
#include "PlanReading.h"
#include "SuiteQueries.h"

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
using qv::plans::QueryPlan;

// Checks on a generated database that queries reach growing tables through an index. The fixture
// opens a connection for each test; plan() translates a server query with that database's schema
// and hands it to QueryPlan::read, while the stored procedures are planned as they stand. Queries
// that are run once per row must scan no growing table, whereas reports, screens and procedures
// may scan one, but not once per row of another loop. Other tests check the plan reading itself
// and the translation of comparisons, on queries whose outcome is known.
class QueryPlanTest : public ::testing::Test
{
protected:
    // The path is a macro that the build must define as a string literal. A failed open is fatal,
    // so the body of the test does not run.
    void SetUp() override { ASSERT_TRUE(db.open(QStringLiteral(QUOVANT_PLAN_DB))) << db.lastError().toStdString(); }

    qv::Variant scalar(const QString &sql)
    {
        std::shared_ptr<qv::data::ClientRecordset> rows;
        EXPECT_TRUE(db.run(sql, {}, {}, &rows)) << db.lastError().toStdString();
        // A query that fails or finds no row gives a default Variant, so a caller that depends on
        // the value has to check it.
        if (!rows || rows->recordCount() == 0)
            return {};
        return rows->value(0);
    }

    // The plan of `serverText` as the data layer runs it: translated with
    // the file's schema, as GetData translates.
    QueryPlan plan(const QString &serverText)
    {
        // The column types in the schema matter: a text column compared with a number is
        // converted, a number column is not, and that decides whether an index applies.
        const qv::data::Translation t = qv::data::translateSql(serverText, &db.schema());
        EXPECT_TRUE(t.ok) << t.error.toStdString() << "\n" << serverText.toStdString();
        QueryPlan p;
        QString error;
        // The short circuit keeps a text that failed to translate from being planned, so one fault
        // gives one failure. No values are bound, so the text must carry its own.
        EXPECT_TRUE(!t.ok || p.read(db, t.sql, {}, &error)) << error.toStdString() << "\n" << t.sql.toStdString();
        // After a failure p is empty or partial and may show no scan at all, but the test has
        // already been marked as failed above.
        return p;
    }

    // A main observation that has related ones, and one of those.
    void relatedPair(qint64 *main, qint64 *related)
    {
        *main = scalar(QStringLiteral("Select Min(ObservacionRelacionId) From ObservacionesSeguimiento "
                                      "Where ObservacionRelacionId <> 0")).toInt();
        *related = scalar(QStringLiteral("Select Min(ObservacionSeguimientoId) From ObservacionesSeguimiento "
                                         "Where ObservacionRelacionId = %1").arg(*main)).toInt();
    }

    SqliteConnection db;
};

struct PerRowCase
{
    const char *name;
    // A function and not a fixed text, because the two ids are read from the database when the
    // test runs.
    std::function<QString(qint64 main, qint64 related)> text;
};

namespace Q = QvSeguimiento::RegisterQueries;

// Where a builder calls a function of the program, a query changed there is planned here in its
// new form. The builders take both ids so that one loop can call them all, and leave unnamed those
// they do not use.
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
         // The view's name begins with V_Observaciones, so a scan of the view itself counts as
         // growing, as does a scan of a table whose name begins with ObservacionesSeguimiento.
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
         // This record is not read from the database: one field is set and the others keep their
         // defaults.
         QvSeguimiento::ObservacionRecord r;
         r.ObservacionRelacionId = related;
         return Q::StateLabelQuery(r);
     }},
};

// Uses the stricter of the two readings. These queries are repeated per row by the program, so a
// scan in the outermost loop, run once per query, is repeated as well. perRowScans would not
// report it, as no loop stands before it in the plan.
TEST_F(QueryPlanTest, PerRowQueriesSearchByIndex)
{
    qint64 main = 0, related = 0;
    relatedPair(&main, &related);
    // Without related observations in the database there are no usable ids, and the test stops
    // before it plans queries for observations that do not exist.
    ASSERT_GT(main, 0);
    ASSERT_GT(related, 0);
    for (const PerRowCase &c : kPerRow) {
        SCOPED_TRACE(c.name);
        const QString text = c.text(main, related);
        const QueryPlan p = plan(text);
        const QStringList scans = p.scansOfGrowingTables();
        // A failed expectation lets the loop go on, so one run names all the queries that scan.
        EXPECT_TRUE(scans.isEmpty()) << "scans " << scans.join(QLatin1String(", ")).toStdString() << "\n"
                                     << text.toStdString() << "\n" << p.text().toStdString();
    }
}

// OriginQuery takes a whole record, so a row of a main observation, one with ObservacionRelacionId
// = 0, is read first. That read is SQLite text given straight to db.run, hence its Limit, while
// the query under test goes through plan() and its translation.
TEST_F(QueryPlanTest, OriginOfAnObservationSearchesTheAuditByKey)
{
    std::shared_ptr<qv::data::ClientRecordset> rows;
    ASSERT_TRUE(db.run(QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionRelacionId = 0 Limit 1"), {},
                       {}, &rows));
    ASSERT_TRUE(rows && rows->recordCount() == 1);
    QvSeguimiento::ObservacionRecord r;
    QString error;
    ASSERT_TRUE(QvSeguimiento::ReadObservacion(*rows, &r, &error)) << error.toStdString();
    const QueryPlan p = plan(Q::OriginQuery(r));
    EXPECT_TRUE(p.scansOfGrowingTables().isEmpty()) << p.text().toStdString();
}

// A number column against a number keeps SQLite's typed comparison, so the
// key or index applies, the number on the left included. A text column
// against a number converts every text as the server does, which no index
// on the text can serve; nor has a derived table's computed column one.
TEST_F(QueryPlanTest, ColumnAgainstNumberUsesTheIndex)
{
    // AuditoriaId = 2009001 compares text with a number and scans; the same id in quotes compares
    // text with text and is searched. In the last case K is ObservacionSeguimientoId + 0, an
    // expression that the key of the column cannot serve.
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
        {"Select * From AuditoriasObservaciones Where AuditoriaId = 2009001", false},
        {"Select * From AuditoriasObservaciones Where AuditoriaId = '2009001'", true},
        {"Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId In ( Select ObservacionRelacionId From "
         "ObservacionesSeguimiento Where ObservacionSeguimientoId = 7 )", true},
        {"Select * From ( Select ObservacionSeguimientoId + 0 As K From ObservacionesSeguimiento ) A Where K = 7", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        const QueryPlan p = plan(QString::fromUtf8(c.query));
        // The comparison works both ways. A case marked true fails on a scan, and a case marked
        // false fails when no scan is found, which would mean that the comparison is no longer
        // translated as the server makes it.
        EXPECT_EQ(p.scansOfGrowingTables().isEmpty(), c.searched) << p.text().toStdString();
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
    // The prefix explains one statement, so the body must be a single one; QueryPlan::read is what
    // splits a text of several.
    ASSERT_TRUE(db.run(QStringLiteral("EXPLAIN QUERY PLAN ") + found.first().body, {}, named, &rows))
        << db.lastError().toStdString();
    ASSERT_TRUE(rows);
    // An id that is not in the map gives parent 0, which ends a climb just as the root does.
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
        // The climb starts at the parent, so a CORRELATED line is not below itself, and it goes on
        // up to the root because the scan may lie several levels down.
        for (qint64 up = parentOf.value(it.key()); up != 0 && !perRow; up = parentOf.value(up))
            perRow = detailOf.value(up).startsWith(QLatin1String("CORRELATED"));
        correlated += it.value().startsWith(QLatin1String("CORRELATED")) ? 1 : 0;
        EXPECT_FALSE(perRow && it.value().startsWith(QLatin1String("SCAN"))) << it.value().toStdString() << "\n"
                                                                              << text.toStdString();
    }
    // Without a correlated subquery in the plan, the loop above would pass with nothing checked.
    EXPECT_GT(correlated, 0) << text.toStdString();
}

// C06R01's main query when each observation's recommendation came from a
// grouped result of every recommendation, joined by the observation's id.
const char *const kGroupedRecommendationJoin =
    "Select * From ( Select A.EntidadId , A.EjercicioId , A.ObservacionSeguimientoId , "
    "A.ObservacionSeguimientoNumero , A.AuditoriaFecha , A.AuditoriaId , A.Auditoria , A.TipoObservacionId , "
    "A.RiesgoId , A.Riesgo , A.EstadoId , A.Estado , A.PrioridadId , "
    "Coalesce(A.CorreccionEstimada,Convert(DateTime,'1900-01-01')) As CorreccionOriginal , A.CorreccionReal , "
    "A.GerenciaId , A.Gerencia , A.Observacion , A.Descripcion , B.Recomendacion , A.ComentarioAuditor , "
    "A.ComentarioAuditado , A.Consecuencia , C.PedidoId , C.Responsable , C.FechaSeguimiento , C.FechaNueva , "
    "Coalesce(C.Comentario,'N/A') As Comentario , FechaSeguimientoActual As FechaX  From  ( Select A.* , "
    "B.Estado , C.Riesgo , D.Gerencia From ObservacionesSeguimiento A Left Join TipoEstadosSeguimiento B On "
    "A.EstadoId = B.EstadoId Left Join Riesgos C On A.RiesgoId = C.RiesgoId Left Join Gerencias D On "
    "A.GerenciaId = D.GerenciaId Where A.ObservacionRelacionId = 0 ) A  Left Join  ( Select "
    "ObservacionSeguimientoId , Max(Convert(VarChar(8000),Recomendacion)) As Recomendacion From "
    "ObservacionesSeguimientoRecomendaciones Group By ObservacionSeguimientoId ) B  On "
    "A.ObservacionSeguimientoId = B.ObservacionSeguimientoId  Left Join  ( Select A.ObservacionSeguimientoId , "
    "A.PedidoId , A.FechaPedido As FechaSeguimiento , A.FechaRespuesta As FechaNueva , C.Gerencia As Responsable "
    ", Convert(VarChar(8000),A.Pedido)+' '+Convert(VarChar(8000),A.Respuesta) As Comentario From "
    "ObservacionesSeguimientoPedidos A Left Join Empleados B On A.AuditadoId = B.EmpleadoId Left Join Gerencias "
    "C On B.GerenciaId = C.GerenciaId ) C  On A.ObservacionSeguimientoId = C.ObservacionSeguimientoId  Inner "
    "Join  ( Select ObservacionSeguimientoId , Max(FechaSeguimientoActual) As FechaSeguimientoActual From ( "
    "Select A.ObservacionSeguimientoId , A.FechaRespuesta As FechaSeguimientoActual From "
    "ObservacionesSeguimientoPedidos A Inner Join ( Select ObservacionSeguimientoId , Max(PedidoId) As PedidoId "
    "From ObservacionesSeguimientoPedidos Group By ObservacionSeguimientoId ) B On A.ObservacionSeguimientoId = "
    "B.ObservacionSeguimientoId And A.PedidoId = B.PedidoId Union All Select ObservacionSeguimientoId , "
    "Coalesce(CorreccionEstimada,Convert(DateTime,'1900-01-01')) From ObservacionesSeguimiento As "
    "FechaSeguimientoActual ) A Group By ObservacionSeguimientoId ) D  On  A.ObservacionSeguimientoId = "
    "D.ObservacionSeguimientoId ) A  Where 1 = 1  And EntidadId = '1' Order By ObservacionSeguimientoId , "
    "PedidoId";

// The reading itself: a grouped result joined to every row is found, in
// an inner loop or under a correlated subquery; the same read through a
// key, and small code tables read whole, are not.
TEST_F(QueryPlanTest, PerRowScansAreFound)
{
    // Adding 0 to a column makes an expression that an index on the column cannot serve, which
    // forces the whole read these cases need. In the first case the loop over A gives many rows,
    // and B behind it is grouped from ObservacionesSeguimientoRecomendaciones, so the scan of B is
    // found. The code table case has the same shape, but TipoEstadosSeguimiento has none of the
    // growing prefixes, so its scan is accepted.
    const struct
    {
        const char *name;
        const char *query;
        bool perRow;
    } cases[] = {
        {"grouped result joined to each row",
         "Select A.ObservacionSeguimientoId , B.Recomendacion From ObservacionesSeguimiento A Left Join ( Select "
         "ObservacionSeguimientoId , Max(Convert(VarChar(8000),Recomendacion)) As Recomendacion From "
         "ObservacionesSeguimientoRecomendaciones Group By ObservacionSeguimientoId ) B On A.ObservacionSeguimientoId = "
         "B.ObservacionSeguimientoId + 0",
         true},
        {"the same read per row through the key",
         "Select A.ObservacionSeguimientoId , ( Select Max(Convert(VarChar(8000),Recomendacion)) From "
         "ObservacionesSeguimientoRecomendaciones Where ObservacionSeguimientoId = A.ObservacionSeguimientoId ) As "
         "Recomendacion From ObservacionesSeguimiento A",
         false},
        {"a table scanned under a correlated subquery",
         "Select A.ObservacionSeguimientoId , ( Select Count(*) From ObservacionesSeguimientoAcciones B Where "
         "B.ObservacionSeguimientoId + 0 = A.ObservacionSeguimientoId ) From ObservacionesSeguimiento A",
         true},
        {"a code table read whole per row",
         "Select A.ObservacionSeguimientoId , B.Estado From ObservacionesSeguimiento A Left Join ( Select EstadoId , "
         "Max(Estado) As Estado From TipoEstadosSeguimiento Group By EstadoId ) B On A.EstadoId = B.EstadoId + 0",
         false},
        {"a grouped result read once behind one row found by its key",
         "Select A.AuditoriaId , B.N From AuditoriasHeader A Left Join ( Select AuditoriaId , Count(*) As N From "
         "AuditoriasObservaciones Group By AuditoriaId ) B On A.AuditoriaId = B.AuditoriaId + '' Where A.AuditoriaId = "
         "'G000001'",
         false},
        {"an alias of a code table, the same alias of a growing table elsewhere",
         "Select A.AuditoriaId , B.Entidad , C.N From AuditoriasHeader A Inner Join Entidades B On A.EntidadId = "
         "B.EntidadId + 0 Left Join ( Select B.AuditoriaId , Count(*) As N From AuditoriasObservaciones B Group By "
         "B.AuditoriaId ) C On A.AuditoriaId = C.AuditoriaId",
         false},
    };
    // The case with 'G000001' rests on singleRow: AuditoriasHeader grows, but a search by its
    // whole key gives one row, so the scan of B behind it runs once. The last case rests on
    // scopeText: B is Entidades outside and AuditoriasObservaciones inside C, and the text of a
    // materialised C is taken out before the outer B is resolved.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QueryPlan p = plan(QString::fromUtf8(c.query));
        // Equality makes a bounded read that is reported fail just as a per-row scan that is
        // missed does.
        EXPECT_EQ(!p.perRowScans().isEmpty(), c.perRow) << p.text().toStdString();
    }
    // C06R01's main query as it was when it took 87 s on 50,000 observations.
    const QueryPlan p = plan(QString::fromUtf8(kGroupedRecommendationJoin));
    // The whole list is compared, so a second scan reported beside B would fail too. B is the
    // grouped recommendation, and LEFT-JOIN is the mark SQLite puts on the loop for the right side
    // of a left join.
    EXPECT_EQ(p.perRowScans(), QStringList{QStringLiteral("SCAN B LEFT-JOIN")}) << p.text().toStdString();
}

// perRowScans is the measure here, since a report may read its main table whole as long as it does
// so once. The sample values are taken from the database so that the texts are built for rows that
// exist.
TEST_F(QueryPlanTest, ReportAndScreenQueriesReadNothingWholePerRow)
{
    qv::plans::Sample sample;
    relatedPair(&sample.mainObservation, &sample.relatedObservation);
    sample.auditoriaId = scalar(QStringLiteral("Select Min(AuditoriaId) From AuditoriasObservaciones")).toText();
    sample.searchBase = scalar(QStringLiteral("Select SearchString From DictionaryTables Where TableName = "
                                              "'ObservacionesSeguimiento'")).toText();
    // Checked before the loop, because texts built from empty values could have other plans than
    // those built from real ones.
    ASSERT_GT(sample.mainObservation, 0);
    ASSERT_FALSE(sample.auditoriaId.isEmpty());
    ASSERT_FALSE(sample.searchBase.isEmpty());
    for (const qv::plans::SuiteQuery &q : qv::plans::reportQueries(sample) + qv::plans::screenQueries(sample)) {
        SCOPED_TRACE(q.name.toStdString());
        // An empty text holds no statement, so its plan would show no scans and pass unread.
        ASSERT_FALSE(q.text.isEmpty());
        const QueryPlan p = plan(q.text);
        const QStringList scans = p.perRowScans();
        EXPECT_TRUE(scans.isEmpty()) << scans.join(QLatin1String("; ")).toStdString() << "\n"
                                     << q.text.toStdString() << "\n" << p.text().toStdString();
    }
}

// The stored procedures, with every value bound: the statistics' walk as
// much as the writes of one row.
TEST_F(QueryPlanTest, StoredProceduresReadNothingWholePerRow)
{
    QString error;
    const qv::data::StoredProcedures &all = qv::data::StoredProcedures::installed(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    int planned = 0;
    for (const qv::data::StoredProcedure &proc : all.all()) {
        SCOPED_TRACE(proc.name.toStdString());
        QHash<QString, qv::Variant> named;
        // One value serves for all parameters, as the statements are planned and not run. The
        // names are put in lower case, like the keys bound for V_Informe0662 above.
        for (const QString &parameter : proc.parameters)
            named.insert(parameter.toLower(), QStringLiteral("1"));
        QueryPlan p;
        // Fatal, unlike the check that follows: a body that cannot be planned ends the test, while
        // a scan is reported and the next procedure is still read.
        ASSERT_TRUE(p.read(db, proc.body, named, &error)) << error.toStdString();
        EXPECT_TRUE(p.perRowScans().isEmpty()) << p.perRowScans().join(QLatin1String("; ")).toStdString() << "\n"
                                               << p.text().toStdString();
        ++planned;
    }
    // Guards against an empty or short list, which the loop would pass unnoticed: at least 11
    // procedures must have been planned.
    EXPECT_GT(planned, 10);
}

} // namespace
