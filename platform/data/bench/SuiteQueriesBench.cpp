// Three of the suite's heaviest queries on the bench database, each as the
// modules write it (through GetData, translated) and as one would write it
// for SQLite by hand (through GetData's connection code on the same file):
// the follow-up console's search over every state, the observation list's
// main query for the whole entity, and the detailed workbook's subquery of
// one audit and of every audit. The ratios print with data_bench's others; target 1.2.
#include "audit/AuditQueries.h"
#include "consoles/ConsoleQueries.h"
#include "followup/FollowUpQueries.h"

#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "data/SqlTranslator.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <functional>

using namespace qv::data;

// The clock both forms read: the translated one through GetDate().
extern const char *const kBenchNow = "2010-06-15T00:00:00";
// Defined in QueryBench.cpp; gives the id of a generated audit and wraps around after the last
// one.
QString benchAuditId(int i);

namespace {

// A SQL literal, quotes included. It must name the same day as kBenchNow, or the two console
// searches would compute different delays.
const QString kToday = QStringLiteral("'2010-06-15'");

// Every state is ticked, which the hand-written form spells out as the list 1 to 12; the other
// fields of the search keep their defaults.
QString consoleSearch()
{
    QvSeguimiento::ConsoleQueries::SearchState state;
    state.estados.fill(true);
    return QvSeguimiento::ConsoleQueries::SearchQuery(state);
}

// The hand-written forms keep each query's shape (its derived tables and
// joins) and write SQLite's own functions where the dialect's were.
QString consoleSearchByHand()
{
    // DiasAtraso is 0 when the estimated date is today or later. Otherwise an observation whose
    // real date lies before 2000 counts the days since the estimate: 2010-06-01 gives 14 on
    // 2010-06-15. A real date after 2000 gives 0, and one in the year 2000 itself matches no
    // branch and gives null, which the outer filter drops.
    return QStringLiteral(
               "SELECT * FROM (SELECT A.*, B.Ciclo, C.Proceso, CASE WHEN A.CorreccionEstimada >= %1 THEN 0 "
               "WHEN CAST(substr(CorreccionReal, 1, 4) AS INTEGER) < 2000 "
               "THEN CAST(julianday(%1) - julianday(substr(A.CorreccionEstimada, 1, 10)) AS INTEGER) "
               "WHEN CAST(substr(CorreccionReal, 1, 4) AS INTEGER) > 2000 THEN 0 END AS DiasAtraso "
               "FROM (SELECT * FROM ObservacionesSeguimiento WHERE ObservacionRelacionId = 0) A "
               "LEFT JOIN Ciclos B ON A.PlanId = B.PlanId AND A.CicloId = B.CicloId "
               "LEFT JOIN Procesos C ON A.PlanId = C.PlanId AND A.CicloId = C.CicloId AND A.ProcesoId = C.ProcesoId "
               "WHERE 1 = 1 AND EstadoId IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)) A "
               "WHERE DiasAtraso >= 0 ORDER BY DiasAtraso DESC")
        .arg(kToday);
}

// The argument is a complete Where clause with its leading space. The hand-written form has to
// filter on the same entity.
QString observationList()
{
    return QvInformes::followup::queries::observations(QStringLiteral(" Where 1 = 1  And EntidadId = '1'"));
}

QString observationListByHand()
{
    // The answer date of the observation's last request, the one with the highest PedidoId. It
    // refers to the alias A of the query it is placed in, so it only works inside that text.
    const QString last = QStringLiteral(
        "(SELECT FechaRespuesta FROM ObservacionesSeguimientoPedidos WHERE ObservacionSeguimientoId = "
        "A.ObservacionSeguimientoId ORDER BY PedidoId DESC LIMIT 1)");
    // FechaX is the later of the last answer and the estimated correction: an answer on 2010-05-01
    // and an estimate of 2010-03-31 give 2010-05-01. Without an answer the comparison is null and
    // the ELSE branch takes the estimate, or 1900-01-01. An observation has one row per request,
    // or a single row when it has none. Comentario falls back to 'N/A' also when only one of its
    // two texts is null, since || with a null gives null.
    return QStringLiteral(
               "SELECT * FROM (SELECT A.EntidadId, A.EjercicioId, A.ObservacionSeguimientoId, "
               "A.ObservacionSeguimientoNumero, A.AuditoriaFecha, A.AuditoriaId, A.Auditoria, A.TipoObservacionId, "
               "A.RiesgoId, A.Riesgo, A.EstadoId, A.Estado, A.PrioridadId, "
               "COALESCE(A.CorreccionEstimada, '1900-01-01') AS CorreccionOriginal, A.CorreccionReal, A.GerenciaId, "
               "A.Gerencia, A.Observacion, A.Descripcion, (SELECT MAX(substr(Recomendacion, 1, 8000)) FROM "
               "ObservacionesSeguimientoRecomendaciones WHERE ObservacionSeguimientoId = A.ObservacionSeguimientoId) "
               "AS Recomendacion, A.ComentarioAuditor, A.ComentarioAuditado, A.Consecuencia, C.PedidoId, "
               "C.Responsable, C.FechaSeguimiento, C.FechaNueva, COALESCE(C.Comentario, 'N/A') AS Comentario, "
               "CASE WHEN %1 > COALESCE(A.CorreccionEstimada, '1900-01-01') THEN %1 "
               "ELSE COALESCE(A.CorreccionEstimada, '1900-01-01') END AS FechaX "
               "FROM (SELECT A.*, B.Estado, C.Riesgo, D.Gerencia FROM ObservacionesSeguimiento A "
               "LEFT JOIN TipoEstadosSeguimiento B ON A.EstadoId = B.EstadoId LEFT JOIN Riesgos C ON A.RiesgoId = "
               "C.RiesgoId LEFT JOIN Gerencias D ON A.GerenciaId = D.GerenciaId WHERE A.ObservacionRelacionId = 0) A "
               "LEFT JOIN (SELECT A.ObservacionSeguimientoId, A.PedidoId, A.FechaPedido AS FechaSeguimiento, "
               "A.FechaRespuesta AS FechaNueva, C.Gerencia AS Responsable, "
               "substr(A.Pedido, 1, 8000) || ' ' || substr(A.Respuesta, 1, 8000) AS Comentario "
               "FROM ObservacionesSeguimientoPedidos A LEFT JOIN Empleados B ON A.AuditadoId = B.EmpleadoId "
               "LEFT JOIN Gerencias C ON B.GerenciaId = C.GerenciaId) C "
               "ON A.ObservacionSeguimientoId = C.ObservacionSeguimientoId) A WHERE 1 = 1 AND EntidadId = 1 "
               "ORDER BY ObservacionSeguimientoId, PedidoId")
        .arg(last);
}

QString workbookDetail(const QString &id)
{
    return QvInformes::audit::queries::detailedDetail(QStringLiteral("C04R14"), id);
}

QString workbookDetailByHand(const QString &id)
{
    // An observation is repeated for each enabled recommendation and appears once, with the
    // fallback text, when it has none. The inner joins drop observations whose process, header or
    // risk is missing. Riesgo is the risk's first letter, a dash and the priority, for example
    // 'A-2'.
    return QStringLiteral(
               "SELECT Auditoria, Proceso, AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, "
               "ObservacionId, Observacion, Descripcion, ComentarioAuditor, Consecuencia, CorreccionEstimada, "
               "CorreccionReal, RiesgoId, Riesgo, PrioridadId, Valor, ComentarioAuditado, AuditadoId, "
               "TipoObservacionId, COALESCE(Recomendacion, 'ATENCIÓN FALTA RECOMENDACIÓN') AS Recomendacion "
               "FROM (SELECT D.Auditoria, C.Descripcion AS Proceso, A.*, substr(B.Recomendacion, 1, 1000) AS "
               "Recomendacion, substr(E.Riesgo, 1, 1) || '-' || A.PrioridadId AS Riesgo "
               "FROM AuditoriasObservaciones A LEFT JOIN (SELECT * FROM AuditoriasRecomendaciones WHERE IsEnabled = 1) B "
               "ON A.AuditoriaId = B.AuditoriaId AND A.PlanId = B.PlanId AND A.CicloId = B.CicloId "
               "AND A.ProcesoId = B.ProcesoId AND A.ObjetivoId = B.ObjetivoId AND A.TareaId = B.TareaId "
               "AND A.ObservacionId = B.ObservacionId "
               "INNER JOIN (SELECT A.*, B.Descripcion FROM AuditoriasProcesos A INNER JOIN Procesos B "
               "ON A.PlanId = B.PlanId AND A.CicloId = B.CicloId AND A.ProcesoId = B.ProcesoId) C "
               "ON A.AuditoriaId = C.AuditoriaId AND A.PlanId = C.PlanId AND A.CicloId = C.CicloId "
               "AND A.ProcesoId = C.ProcesoId INNER JOIN AuditoriasHeader D ON A.AuditoriaId = D.AuditoriaId "
               "AND A.PlanId = D.PlanId INNER JOIN Riesgos E ON A.RiesgoId = E.RiesgoId "
               "WHERE A.IsEnabled = 1 AND A.IsActive = 1) A WHERE AuditoriaId = '%1' "
               "ORDER BY CicloId, ProcesoId, RiesgoId, PrioridadId, ObjetivoId, TareaId, ObservacionId")
        .arg(id);
}

// Every audit's rows at once (50,000 observations): what the per-row work
// costs, apart from the fixed cost of one audit's short call.
QString workbookAll()
{
    // Depends on the exact wording that detailedDetail gives its last condition. If that changes,
    // the replacement finds nothing and the benchmark quietly measures one audit; the rows counter
    // then shows a few rows in place of the whole database.
    return workbookDetail(QStringLiteral("G000001")).replace(QStringLiteral("Where AuditoriaId = 'G000001'"),
                                                            QStringLiteral("Where AuditoriaId Like 'G%'"));
}

QString workbookAllByHand()
{
    // The same change on the hand-written text, whose WHERE is in capitals; the match is
    // case-sensitive.
    return workbookDetailByHand(QStringLiteral("G000001"))
        .replace(QStringLiteral("WHERE AuditoriaId = 'G000001'"), QStringLiteral("WHERE AuditoriaId LIKE 'G%'"));
}

// Runs one query text per iteration through GetData. `text` receives the iteration's number, which
// the single-audit benchmarks turn into an id and the others ignore. It is called inside the timed
// loop, as in runByHand, so both forms pay for building their text.
void runTranslated(benchmark::State &state, const std::function<QString(int)> &text)
{
    KDProcedure proc;
    int i = 0;
    for (auto _ : state) {
        auto rs = proc.getData(QStringLiteral("Bench"), text(i++), qv::Variant(), KDProcedure::CommandText);
        // A null record set alone is not taken as an error; the call must also report that it
        // failed. Without a failure it counts as 0 rows.
        if (!rs && proc.lastCallFailed())
            state.SkipWithError(qPrintable(proc.errDescription()));
        state.counters["rows"] = rs ? rs->recordCount() : 0;
        benchmark::DoNotOptimize(rs);
    }
}

void runByHand(benchmark::State &state, const std::function<QString(int)> &text)
{
    SqliteConnection db;
    // The file GetData uses, taken from the variable main sets before the benchmarks run, so both
    // forms read the same data.
    db.open(qEnvironmentVariable("QUOVANT_DB"));
    int i = 0;
    for (auto _ : state) {
        std::shared_ptr<ClientRecordset> rs;
        if (!db.run(text(i++), {}, {}, &rs))
            state.SkipWithError(qPrintable(db.lastError()));
        state.counters["rows"] = rs ? rs->recordCount() : 0;
        benchmark::DoNotOptimize(rs);
    }
}

void BM_ConsoleSearch_Translated(benchmark::State &s) { runTranslated(s, [](int) { return consoleSearch(); }); }
void BM_ConsoleSearch_HandWritten(benchmark::State &s) { runByHand(s, [](int) { return consoleSearchByHand(); }); }
void BM_ObservationList_Translated(benchmark::State &s) { runTranslated(s, [](int) { return observationList(); }); }
void BM_ObservationList_HandWritten(benchmark::State &s) { runByHand(s, [](int) { return observationListByHand(); }); }
// Moves to the next audit on each iteration, as its hand-written partner does, so both go through
// the ids in the same order.
void BM_WorkbookDetail_Translated(benchmark::State &s)
{
    runTranslated(s, [](int i) { return workbookDetail(benchAuditId(i)); });
}
void BM_WorkbookDetail_HandWritten(benchmark::State &s)
{
    runByHand(s, [](int i) { return workbookDetailByHand(benchAuditId(i)); });
}

void BM_WorkbookAll_Translated(benchmark::State &s) { runTranslated(s, [](int) { return workbookAll(); }); }
void BM_WorkbookAll_HandWritten(benchmark::State &s) { runByHand(s, [](int) { return workbookAllByHand(); }); }

// What the translation alone costs of the workbook's call, without (0) and
// with (1) the schema's kinds.
void BM_WorkbookDetail_TranslationOnly(benchmark::State &state)
{
    SqliteConnection db;
    db.open(qEnvironmentVariable("QUOVANT_DB"));
    // The pointer refers to the connection's own schema, so `db` has to outlive the loop. The
    // connection serves only for that; no query is run.
    const SqlSchema *schema = state.range(0) ? &db.schema() : nullptr;
    int i = 0;
    for (auto _ : state) {
        Translation t = translateSql(workbookDetail(benchAuditId(i++)), schema);
        benchmark::DoNotOptimize(t);
    }
}

// The functions of a pair share a name up to _Translated or _HandWritten and use the same unit,
// because QueryBench.cpp finds them by name and divides their reported times. It keeps the fastest
// of the five repetitions.
BENCHMARK(BM_ConsoleSearch_Translated)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_ConsoleSearch_HandWritten)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_ObservationList_Translated)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_ObservationList_HandWritten)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_WorkbookDetail_Translated)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_WorkbookDetail_HandWritten)->Unit(benchmark::kMicrosecond)->Repetitions(5);
// The two arguments are what state.range(0) reads: first without the schema, then with it.
BENCHMARK(BM_WorkbookDetail_TranslationOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorkbookAll_Translated)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_WorkbookAll_HandWritten)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

} // namespace

// For --print-queries: the pairs, as written and by hand.
QStringList suiteQueryPairs()
{
    // The order matters: each translated text is followed directly by its hand-written one,
    // because the caller takes them in twos. A text added without its partner would shift every
    // pair after it. The single-audit pair uses G000001.
    return {consoleSearch(), consoleSearchByHand(), observationList(), observationListByHand(),
            workbookDetail(benchAuditId(0)), workbookDetailByHand(benchAuditId(0)), workbookAll(), workbookAllByHand()};
}
