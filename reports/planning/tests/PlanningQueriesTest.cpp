// The work-plan, event and across-audit queries run against the demo
// database through the program's own SQL, their results checked against
// queries of the tests' own.
#include "SqlRun.h"

#include "audit/AuditQueries.h"
#include "planning/PlanningQueries.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace QvInformes::planning;
using namespace QvInformes::planning::test;

namespace {

const QString Entity1 = QStringLiteral("EntidadId = 1");
const QString Risks = QStringLiteral("(1,2,3,4)");

// Gives the rows of a query that is expected to work. A failed one is recorded with its SQL and
// comes back as zero rows, so the test goes on to its own checks. ASSERT macros cannot be used
// here because the function returns a value.
SqlRows mustRun(const QString &sql)
{
    const auto rows = runSql(demoDatabase(), sql);
    if (!rows)
        ADD_FAILURE() << "query failed: " << sql.toStdString();
    return rows.value_or(SqlRows{});
}

// First column of the first row, for queries that yield one value. With no row at all the two
// value(0) calls fall back to an empty string instead of reading out of range.
QString only(const QString &sql) { return mustRun(sql).rows.value(0).value(0); }

// The value of `column` in the rows whose `key` column holds `value`.
QStringList where(const SqlRows &rows, const QString &key, const QString &value, const QString &column)
{
    // A column that is not there gives -1, and value(-1) reads as an empty string, so a misspelled
    // key finds nothing unless the wanted value is itself empty.
    const int k = rows.columns.indexOf(key), c = rows.columns.indexOf(column);
    QStringList out;
    for (const QStringList &r : rows.rows)
        if (r.value(k) == value)
            out << r.value(c);
    return out;
}

// Column names are parted by single blanks. The result is compared with the whole column list, so
// a renamed, added or moved column fails the test.
QStringList split(const char *columns) { return QString::fromLatin1(columns).split(QLatin1Char(' ')); }

// Uses runSql directly, since mustRun would report the very failure wanted here. The management
// summary is not in the list because it accepts an empty filter, as its own test shows.
TEST(PlanningQueries, EmptyFilterLeavesTheQueryIncompleteSoItFails)
{
    for (const QString &sql : {queries::workPlan(QString()), queries::manualContents(QString()), queries::auditEvents(QString()),
                               queries::auditsWithTaskScope(QString()), queries::analyticAcrossAudits(QString(), Risks)})
        EXPECT_FALSE(runSql(demoDatabase(), sql)) << sql.toStdString();
}

TEST(PlanningQueries, WorkPlanHasOneRowPerPaperAndAPlaceholderWithoutOne)
{
    const SqlRows rows = mustRun(queries::workPlan(QStringLiteral("PlanId = 1")));
    EXPECT_EQ(rows.columns, split("PlanId Plan CicloId Ciclo ProcesoId Proceso ObjetivoId Objetivo TareaId Tarea Descripcion "
                                  "Alcance Soporte Papeles IsEnabled Usuario FechaAlta FechaModificacion"));
    // The expected size is the number of papers plus the number of tasks that have none. A task
    // with two papers takes two rows and a task without papers takes one.
    const QString papers = only(QStringLiteral("Select Count(*) From PapelesTrabajo Where PlanId = 1"));
    // A task is identified by five ids together. Comparing fewer of them could match a paper of
    // another task and count too few bare ones.
    const QString bare = only(QStringLiteral("Select Count(*) From Tareas T Where PlanId = 1 And Not Exists (Select * From "
                                             "PapelesTrabajo P Where P.PlanId = T.PlanId And P.CicloId = T.CicloId And P.ProcesoId = "
                                             "T.ProcesoId And P.ObjetivoId = T.ObjetivoId And P.TareaId = T.TareaId)"));
    EXPECT_EQ(rows.rows.size(), papers.toInt() + bare.toInt());
    // Two papers, two rows, in this order; the one without a file name shows N/A in its place.
    EXPECT_EQ(where(rows, QStringLiteral("Tarea"), QStringLiteral("Arqueo de caja"), QStringLiteral("Papeles")),
              (QStringList{QStringLiteral("Acta de arqueo de caja - Archivo : PT-CAJA-01.doc"),
                           QStringLiteral("Planilla de recuento de billetes - Archivo : N/A")}));
    EXPECT_EQ(where(rows, QStringLiteral("Tarea"), QStringLiteral("Recuento de valores en tránsito"), QStringLiteral("Papeles")),
              QStringList{QStringLiteral("Papel - Archivo : N/A")});
    // Ordered by the tree.
    EXPECT_EQ(rows.column(QStringLiteral("CicloId")).first(), QStringLiteral("1"));
    EXPECT_EQ(rows.column(QStringLiteral("CicloId")).last(),
              only(QStringLiteral("Select Max(CicloId) From Tareas Where PlanId = 1")));
}

TEST(PlanningQueries, ManualContentsHasOneRowPerTaskActiveOrNot)
{
    const SqlRows rows = mustRun(queries::manualContents(QStringLiteral("PlanId = 1")));
    EXPECT_EQ(rows.columns, split("PlanId Plan CicloId Ciclo ProcesoId Proceso ObjetivoId Objetivo TareaId Tarea IsEnabled "
                                  "Usuario FechaAlta FechaModificacion"));
    // The count on the right has no condition on IsEnabled, so leaving out inactive tasks would
    // show as a difference. The next check makes sure that the plan does have an inactive one.
    EXPECT_EQ(QString::number(rows.rows.size()), only(QStringLiteral("Select Count(*) From Tareas Where PlanId = 1")));
    EXPECT_TRUE(rows.column(QStringLiteral("IsEnabled")).contains(QStringLiteral("0")));
    // An unknown plan is a valid query with zero rows, unlike the empty filter, which does not run
    // at all.
    EXPECT_TRUE(mustRun(queries::manualContents(QStringLiteral("PlanId = 99"))).rows.isEmpty());
}

TEST(PlanningQueries, EventsOfEnabledAuditsOnlyTheirEnabledOnes)
{
    const SqlRows rows = mustRun(queries::auditEvents(Entity1));
    EXPECT_EQ(rows.columns, split("EntidadId EjercicioId RegionId Region SucursalId Sucursal AuditoriaId AuditoriaNumero Auditoria "
                                  "EstadoId Estado EventoId Evento Comentarios FechaReal Cumplido Usuario"));
    // Both flags are needed: an enabled event of a disabled audit must stay out, and so must a
    // disabled event of an enabled audit.
    const SqlRows expected = mustRun(QStringLiteral(
        "Select B.AuditoriaId , B.EventoId From AuditoriasEventos B Inner Join AuditoriasHeader A On A.AuditoriaId = B.AuditoriaId "
        "Where A.IsEnabled = 1 And B.IsEnabled = 1 And A.EntidadId = 1 Order By A.AuditoriaNumero , B.EventoId"));
    ASSERT_EQ(rows.rows.size(), expected.rows.size());
    // The two columns are compared as lists, so this checks the order by audit number and then by
    // event as well as the content.
    EXPECT_EQ(rows.column(QStringLiteral("AuditoriaId")), expected.column(QStringLiteral("AuditoriaId")));
    EXPECT_EQ(rows.column(QStringLiteral("EventoId")), expected.column(QStringLiteral("EventoId")));
    EXPECT_FALSE(rows.column(QStringLiteral("Evento")).contains(QStringLiteral("Seguimiento anulado")));
    // The date as day-month-year; the suite's empty date and a missing one show nothing.
    EXPECT_EQ(where(rows, QStringLiteral("Evento"), QStringLiteral("Inicio de la auditoría"), QStringLiteral("FechaReal")).first(),
              QStringLiteral("02-03-2009"));
    // An empty list would pass the check for 01-01-1900 without proving anything, so each event
    // must first be found.
    for (const char *evento : {"Presentación al Comité", "Entrega del informe"}) {
        const QStringList dates = where(rows, QStringLiteral("Evento"), QString::fromUtf8(evento), QStringLiteral("FechaReal"));
        ASSERT_FALSE(dates.isEmpty()) << evento;
        EXPECT_FALSE(dates.contains(QStringLiteral("01-01-1900"))) << evento;
    }
    const QStringList cumplido = rows.column(QStringLiteral("Cumplido"));
    // As sets, so how often and in what order the words come does not matter, but both must occur
    // and no third value may.
    EXPECT_EQ(QSet<QString>(cumplido.begin(), cumplido.end()), (QSet<QString>{QStringLiteral("Si"), QStringLiteral("No")}));
    // The label is already part of the query's value, so the cell reads "Región : Región Centro"
    // and not just the name.
    EXPECT_TRUE(where(rows, QStringLiteral("AuditoriaId"), QStringLiteral("2009001"), QStringLiteral("Region"))
                    .contains(QStringLiteral("Región : Región Centro")));
}

TEST(PlanningQueries, TaskScopeRowsAreTheAuditTasks)
{
    const SqlRows rows = mustRun(queries::auditsWithTaskScope(QStringLiteral("AuditoriaId = '2009002'")));
    EXPECT_EQ(rows.columns, split("EntidadId EjercicioId AuditoriaId AuditoriaNumero Auditoria CicloId Ciclo ProcesoId Proceso "
                                  "ObjetivoId TareaId Tarea Alcance"));
    // Tasks without a scope count too. The condensing still needs them, as a process whose tasks
    // all lack one keeps its line with nothing after the colon.
    EXPECT_EQ(QString::number(rows.rows.size()),
              only(QStringLiteral("Select Count(*) From AuditoriasTareas Where AuditoriaId = '2009002'")));
}

TEST(PlanningQueries, AnalyticAcrossAuditsIsTheSingleAuditRowsOfEachAudit)
{
    const SqlRows rows = mustRun(queries::analyticAcrossAudits(Entity1, Risks));
    // With no rows the loop over the audits below would check nothing and pass.
    ASSERT_FALSE(rows.rows.isEmpty());
    for (const char *column : {"EntidadId", "Entidad", "EjercicioId", "AuditoriaId", "AuditoriaNumero", "Auditoria", "TareaId",
                               "ObservacionDescripcion", "Recomendacion", "Auditores", "FechaEntrega"})
        EXPECT_TRUE(rows.columns.contains(QLatin1String(column))) << column;
    // The ids come once per observation row. Removing the duplicates keeps the first of each, so
    // every audit is queried once.
    QStringList audits = rows.column(QStringLiteral("AuditoriaId"));
    audits.removeDuplicates();
    for (const QString &id : audits) {
        const SqlRows single = mustRun(QvInformes::audit::queries::analyticDetail(id, Risks));
        // The rows of one audit, picked out of the joint result, must carry the same texts in the
        // same order as the single-audit query gives.
        EXPECT_EQ(where(rows, QStringLiteral("AuditoriaId"), id, QStringLiteral("ObservacionDescripcion")),
                  single.column(QStringLiteral("ObservacionDescripcion")))
            << id.toStdString();
    }
    // Audits in number order; the auditors and the delivery of each.
    const QStringList numbers = rows.column(QStringLiteral("AuditoriaNumero"));
    // The numbers are compared as text and begin with the sequence, not the year, so "005/2008"
    // rightly comes after "004/2009".
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    // Ten characters are the yyyy-MM-dd part, which leaves any time of day out of the comparison.
    EXPECT_EQ(where(rows, QStringLiteral("AuditoriaId"), QStringLiteral("2009001"), QStringLiteral("FechaEntrega")).first().left(10),
              QStringLiteral("2009-03-23"));
    EXPECT_EQ(where(rows, QStringLiteral("AuditoriaId"), QStringLiteral("2009001"), QStringLiteral("Auditores")).first(),
              only(QStringLiteral("Select Auditores From V_AuditoriasAuditores Where AuditoriaId = '2009001'")));
    // A missing auditor's comment leaves the observation's own text.
    const QStringList descriptions = rows.column(QStringLiteral("ObservacionDescripcion"));
    EXPECT_FALSE(descriptions.contains(QStringLiteral("NULL")));
    EXPECT_TRUE(std::any_of(descriptions.begin(), descriptions.end(),
                            [](const QString &d) { return d.startsWith(QStringLiteral("Cuatro usuarios")); }));
}

// State 5 is required whatever the filter says: the filter on 2009001 alone gives no rows, for
// which the expected query uses the condition 1 = 0. The region is looked up through the branch,
// joined by entity and branch together.
TEST(PlanningQueries, ManagementSummaryTakesClosedAuditsAndTheBranchRegion)
{
    const struct { QString filter; QString expected; } cases[] = {
        {QString(), QStringLiteral("Select AuditoriaId From AuditoriasHeader Where EstadoId = 5 Order By AuditoriaNumero")},
        {QStringLiteral("RegionId = 1"),
         QStringLiteral("Select A.AuditoriaId From AuditoriasHeader A Inner Join EntidadesSucursales S On A.EntidadId = S.EntidadId "
                        "And A.SucursalId = S.SucursalId Where A.EstadoId = 5 And S.RegionId = 1 Order By A.AuditoriaNumero")},
        {QStringLiteral("AuditoriaId = '2009001'"), QStringLiteral("Select AuditoriaId From AuditoriasHeader Where 1 = 0")},
    };
    for (const auto &c : cases) {
        const QString sql = queries::managementSummary(c.filter);
        // A filter is applied outside, on the finished query wrapped as A. Without one there must
        // be no wrapper, as a Where with nothing after it would not run.
        EXPECT_EQ(sql.contains(QStringLiteral(" ) A Where ")), !c.filter.isEmpty());
        // Order counts here too, so both sides must sort by audit number.
        EXPECT_EQ(mustRun(sql).column(QStringLiteral("AuditoriaId")), mustRun(c.expected).column(QStringLiteral("AuditoriaId")))
            << c.filter.toStdString();
    }
}

} // namespace
