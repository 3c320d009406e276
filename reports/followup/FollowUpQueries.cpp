// Query texts of the follow-up reports, in the suite's dialect.
#include "followup/FollowUpQueries.h"

#include <QStringList>

namespace QvInformes::followup::queries {

// The condition is placed after the closing bracket of the inner query, so it has to bring its own
// " Where" and name the output columns (FechaX, Responsable, Estado), not the tables. Empty text
// simply adds no restriction. An observation gives one row per request, or a single row with empty
// request columns when it has none. FechaX example: estimated 2024-04-01 and last answer
// 2024-05-10 give 2024-05-10; without an answer the comparison is unknown and the Else branch
// gives the estimate, or 1900-01-01 when that is null too.
QString observations(const QString &condition)
{
    // The recommendation and the follow-up date (the later of the last
    // request's answer and the estimated correction) are read per observation
    // through the keys of their tables: joined as grouped results of every
    // observation, the first was scanned whole for every row, and a console's
    // few observations cost a pass over all of them.
    static const QString inner = QStringLiteral(
        "Select A.EntidadId , A.EjercicioId , A.ObservacionSeguimientoId , A.ObservacionSeguimientoNumero , "
        "A.AuditoriaFecha , A.AuditoriaId , A.Auditoria , A.TipoObservacionId , A.RiesgoId , A.Riesgo , A.EstadoId , "
        "A.Estado , A.PrioridadId , Coalesce(A.CorreccionEstimada,Convert(DateTime,'1900-01-01')) As CorreccionOriginal , "
        "A.CorreccionReal , A.GerenciaId , A.Gerencia , A.Observacion , A.Descripcion , ( Select "
        "Max(Convert(VarChar(8000),Recomendacion)) From ObservacionesSeguimientoRecomendaciones Where "
        "ObservacionSeguimientoId = A.ObservacionSeguimientoId ) As Recomendacion , A.ComentarioAuditor , "
        "A.ComentarioAuditado , A.Consecuencia , C.PedidoId , C.Responsable , C.FechaSeguimiento , C.FechaNueva , "
        "Coalesce(C.Comentario,'N/A') As Comentario , Case When ( Select Top 1 FechaRespuesta From "
        "ObservacionesSeguimientoPedidos Where ObservacionSeguimientoId = A.ObservacionSeguimientoId Order By PedidoId "
        "Desc ) > Coalesce(A.CorreccionEstimada,Convert(DateTime,'1900-01-01')) Then ( Select Top 1 FechaRespuesta From "
        "ObservacionesSeguimientoPedidos Where ObservacionSeguimientoId = A.ObservacionSeguimientoId Order By PedidoId "
        "Desc ) Else Coalesce(A.CorreccionEstimada,Convert(DateTime,'1900-01-01')) End As FechaX \r\n"
        "From \r\n"
        "( Select A.* , B.Estado , C.Riesgo , D.Gerencia From ObservacionesSeguimiento A Left Join TipoEstadosSeguimiento B "
        "On A.EstadoId = B.EstadoId Left Join Riesgos C On A.RiesgoId = C.RiesgoId Left Join Gerencias D On A.GerenciaId = "
        "D.GerenciaId Where A.ObservacionRelacionId = 0 ) A \r\n"
        "Left Join \r\n"
        "( Select A.ObservacionSeguimientoId , A.PedidoId , A.FechaPedido As FechaSeguimiento , A.FechaRespuesta As "
        "FechaNueva , C.Gerencia As Responsable , Convert(VarChar(8000),A.Pedido)+' '+Convert(VarChar(8000),A.Respuesta) "
        "As Comentario From ObservacionesSeguimientoPedidos A Left Join Empleados B On A.AuditadoId = B.EmpleadoId Left "
        "Join Gerencias C On B.GerenciaId = C.GerenciaId ) C \r\n"
        "On A.ObservacionSeguimientoId = C.ObservacionSeguimientoId");
    // The order keeps the requests of one observation on consecutive rows, in request order, so
    // that a reader can group them by a change of ObservacionSeguimientoId.
    return QStringLiteral("Select * From ( ") + inner + QStringLiteral(" ) A ") + condition +
           QStringLiteral(" Order By ObservacionSeguimientoId , PedidoId");
}

// Finds the observations whose ObservacionRelacionId points at the given one. The main
// observations hold 0 in that column, so an id of 0 would select those instead of related ones.
QString relatedObservations(qint64 id)
{
    // The left join keeps a related observation whose audit has no header; its AuditoriaNumero
    // then reads as empty text instead of null.
    return QStringLiteral("Select A.ObservacionSeguimientoId , A.Observacion , Coalesce(B.AuditoriaNumero,'') As "
                          "AuditoriaNumero , A.Auditoria From ObservacionesSeguimiento A Left Join AuditoriasHeader B "
                          "On A.AuditoriaId = B.AuditoriaId Where A.ObservacionRelacionId = ") +
           QString::number(id);
}

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The observation's FechaAlta as the integer yyyymmdd.
const QString CreationDay = QStringLiteral(
    "Convert(Int,Convert(VarChar,Year(FechaAlta))+Right('00'+Convert(VarChar,Month(FechaAlta)),2)+Right('00'+Convert("
    "VarChar,Day(FechaAlta)),2))");

// The names of cycle, process, objective and task, then the entity and the
// plan when there is one.
QString namesAndEntity(const QString &entity, const QString &plan)
{
    // Cycles, processes, objectives and tasks are numbered within their parent, so each join
    // repeats the whole key from the plan down; a shorter key could match rows of another plan and
    // multiply the observations. Left joins keep an observation whose names are not found. The
    // text relies on the caller having just closed a derived table with the alias A.
    QString sql = QStringLiteral(
                      "Left Join Ciclos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId  \r\n"
                      "Left Join Procesos C On A.PlanId = C.PlanId And A.CicloId = C.CicloId And A.ProcesoId = "
                      "C.ProcesoId  \r\n"
                      "Left Join Objetivos D On A.PlanId = D.PlanId And A.CicloId = D.CicloId And A.ProcesoId = "
                      "D.ProcesoId And A.ObjetivoId = D.ObjetivoId  \r\n"
                      "Left Join Tareas E On A.PlanId = E.PlanId And A.CicloId = E.CicloId And A.ProcesoId = E.ProcesoId "
                      "And A.ObjetivoId = E.ObjetivoId And A.TareaId = E.TareaId \r\n"
                      "Where A.EntidadId = ") +
                  entity;
    // Entity and plan enter the SQL as they are given, without quotes, so they must already be
    // valid literals. An empty plan means all plans of the entity; an empty entity would leave the
    // comparison without its right side.
    if (!plan.isEmpty())
        sql += QStringLiteral(" And A.PlanId = ") + plan;
    return sql;
}

// One row per observation and snapshot day, each column the greatest of
// that day's snapshots; the long texts cut to 30 characters.
QString dayRows()
{
    // The text starts inside a bracket that the caller opens and ends by closing it with the alias
    // A, ready for an Inner Join. Each Max is taken on its own, so a row can mix values of several
    // snapshots of the day: with EstadoId 1 in the morning and 3 in the afternoon, the day's row
    // shows 3.
    return QStringLiteral("Select ObservacionSeguimientoId , HistoricoId , Max(ObservacionSeguimientoNumero) As "
                          "ObservacionSeguimientoNumero , Max(AuditoriaId) As AuditoriaId , Max(Auditoria) As Auditoria , "
                          "Max(AuditoriaFecha) As AuditoriaFecha , Max(EntidadId) As EntidadId , Max(SucursalId) As "
                          "SucursalId , Max(EjercicioId) As EjercicioId , Max(PlanId) As PlanId , Max(CicloId) As CicloId "
                          ", Max(ProcesoId) As ProcesoId , Max(ObjetivoId) As ObjetivoId , Max(TareaId) As TareaId , "
                          "Max(ObservacionId) As ObservacionId , Max(Convert(VarChar,Observacion)) As Observacion ,  \r\n"
                          " Max(Convert(VarChar,Descripcion)) As Descripcion , Max(Convert(VarChar,ComentarioAuditor)) "
                          "As ComentarioAuditor , Max(Convert(VarChar,ComentarioAuditado)) As ComentarioAuditado , "
                          "Max(Convert(VarChar,Consecuencia)) As Consecuencia , Max(TipoObservacionId) As "
                          "TipoObservacionId , Max(RiesgoId) As RiesgoId , Max(PrioridadId) As PrioridadId , "
                          "Max(FResolucionId) As FResolucionId , Max(CorreccionEstimada) As CorreccionEstimada , "
                          "Max(CorreccionReal) As CorreccionReal , Max(AuditorId) As AuditorId , Max(AuditadoId) As "
                          "AuditadoId , Max(GerenciaId) As GerenciaId ,  \r\n"
                          " Max(ObservacionRelacionId) As ObservacionRelacionId , Max(PCTAvance) As PCTAvance , "
                          "Max(TipoSolucionId) As TipoSolucionId , Max(EstadoId) As EstadoId , Max(Usuario) As Usuario , "
                          "Max(FechaAlta) As FechaAlta , Max(FechaModificacion) As FechaModificacion From "
                          "V_ObservacionesSeguimiento A Group By ObservacionSeguimientoId , HistoricoId ) A");
}

} // namespace

// Rebuilds the open main observations at a date from the snapshots. The state at stockDate is read
// from the first snapshot day after it: for 20240331, with snapshots on 20240315 and 20240405, the
// one of 20240405 decides. An observation without a later snapshot gives no row. The dates are
// integers of the form yyyymmdd, since they are compared with both HistoricoId and CreationDay.
QString stockAtDate(const QString &entity, const QString &stockDate, const QString &plan)
{
    // The earliest later day is chosen first and the state tested afterwards. With the state test
    // inside the grouped query, an observation already closed on that day could come back through
    // a later snapshot that shows it open. The creation test drops observations entered after the
    // date, which also have later snapshots. CreationDay can name FechaAlta without an alias
    // because the joined B has no such column.
    return QStringLiteral("Select A.* , B.Ciclo , C.Proceso , D.Objetivo , E.Tarea  \r\n"
                          "From ( Select A.* From V_ObservacionesSeguimiento A Inner Join ( Select "
                          "ObservacionSeguimientoId , Min(HistoricoId) As HistoricoId From V_ObservacionesSeguimiento "
                          "Where HistoricoId > ") +
           stockDate +
           QStringLiteral(" Group By ObservacionSeguimientoId ) B On A.ObservacionSeguimientoId = "
                          "B.ObservacionSeguimientoId And A.HistoricoId = B.HistoricoId Where A.EstadoId In ( 1 , 2 ) "
                          "And A.ObservacionRelacionId = 0 And ") +
           CreationDay + QStringLiteral(" <= ") + stockDate + QStringLiteral(" ) A ") + CrLf +
           namesAndEntity(entity, plan);
}

// Collects pairs of observation and day from three sources, removes duplicates, and joins them to
// the day rows to get the full columns. The join is on both observation and day, so a pair without
// a snapshot on that very day gives no row. One observation can appear on several days, for
// instance on its creation day and again on the day it was closed. The period includes both ends,
// as yyyymmdd integers.
QString newObservations(const QString &entity, const QString &from, const QString &to, const QString &plan)
{
    // Snapshots of the period, filtered by a condition of their own.
    auto inPeriod = [&](const char *condition) {
        // Returns a bracketed subquery without an alias; the caller adds A or B after it. Joining
        // two of them keeps the observations that met both conditions at some time in the period,
        // and the repeated pairs this produces are removed by the outer Select Distinct.
        return QStringLiteral("( Select A.* From V_ObservacionesSeguimiento A Where HistoricoId >= ") + from +
               QStringLiteral(" And HistoricoId <= ") + to + QStringLiteral(" And ") + QLatin1String(condition) +
               QStringLiteral(" )");
    };
    // In the third source, the stock at the start is taken from the first snapshot on or after
    // `from`, with that day included, whereas stockAtDate looks strictly after its date. An
    // observation open in that snapshot and created by `from` is left out through Not In, since it
    // was not new in the period.
    return QStringLiteral("Select A.* , B.Ciclo , C.Proceso , D.Objetivo , E.Tarea  \r\n"
                          "From ( \r\n"
                          " Select A.* From ( ") +
           dayRows() + QStringLiteral(" Inner Join ( Select Distinct * From ( \r\n") +
           // New observations, on their creation day.
           QStringLiteral(" Select A.ObservacionSeguimientoId , ") + CreationDay +
           QStringLiteral(" As HistoricoId From ObservacionesSeguimiento A Where ") + CreationDay + QStringLiteral(" >= ") +
           from + QStringLiteral(" And ") + CreationDay + QStringLiteral(" <= ") + to + QStringLiteral("  \r\n") +
           QStringLiteral(" Union All \r\n") +
           // Related and main in the period, on the days it was related.
           QStringLiteral(" Select A.ObservacionSeguimientoId , A.HistoricoId From ") + inPeriod("ObservacionRelacionId <> 0") +
           QStringLiteral(" A Inner Join ") + inPeriod("ObservacionRelacionId = 0") +
           QStringLiteral(" B On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId \r\n") +
           QStringLiteral(" Union All \r\n") +
           // Closed and open in the period but not in the stock at its start,
           // on the days it was closed.
           QStringLiteral(" Select A.ObservacionSeguimientoId , A.HistoricoId From ") + inPeriod("EstadoId In ( 3 , 4 , 5 )") +
           QStringLiteral(" A Inner Join ") + inPeriod("EstadoId In ( 1 , 2 )") +
           QStringLiteral(" B On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId Where A.ObservacionSeguimientoId "
                          "Not In ( Select A.ObservacionSeguimientoId From V_ObservacionesSeguimiento A Inner Join  \r\n"
                          " ( Select ObservacionSeguimientoId , Min(HistoricoId) As HistoricoId From "
                          "V_ObservacionesSeguimiento Where HistoricoId >= ") +
           from +
           QStringLiteral(" Group By ObservacionSeguimientoId ) B On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId "
                          "And A.HistoricoId = B.HistoricoId Where A.EstadoId In ( 1 , 2 ) And A.ObservacionRelacionId = 0 "
                          "And ") +
           CreationDay + QStringLiteral(" <= ") + from +
           QStringLiteral("  ) ) A ) B On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId And A.HistoricoId = "
                          "B.HistoricoId \r\n"
                          " ) A \r\n") +
           namesAndEntity(entity, plan);
}

// Compares two moments through the snapshots: the first day after `from` and the first day after
// `to`. With 20231231 and 20240331, an observation open in its first snapshot of 2024 and closed
// in its first snapshot after March is returned, with the columns of that second day. An
// observation without a snapshot after `to` gives no row.
QString closedObservations(const QString &entity, const QString &from, const QString &to, const QString &plan)
{
    // The snapshots of each observation's first day after `date` that meet `condition`.
    auto firstDayAfter = [](const QString &date, const char *condition) {
        // The day is fixed by the Min before the condition is applied, so an observation that
        // fails it on that day drops out and is not looked up on a later one. The text comes
        // without brackets or a final alias; the caller supplies both.
        return QStringLiteral("Select A.* From V_ObservacionesSeguimiento A Inner Join ( Select ObservacionSeguimientoId "
                              ", Min(HistoricoId) As HistoricoId From V_ObservacionesSeguimiento Where HistoricoId > ") +
               date +
               QStringLiteral(" Group By ObservacionSeguimientoId ) B On A.ObservacionSeguimientoId = "
                              "B.ObservacionSeguimientoId And A.HistoricoId = B.HistoricoId Where ") +
               QLatin1String(condition);
    };
    // Both branches take HistoricoId from the `to` side, so the join to the day rows brings the
    // values the observation had once closed or related, not those it had while open.
    return QStringLiteral("Select A.* , B.Ciclo , C.Proceso , D.Objetivo , E.Tarea\r\nFrom (\r\nSelect A.* From (") +
           dayRows() + CrLf +
           // Open after `from` and closed after `to`; main after `from` and related after `to`.
           QStringLiteral("Inner Join ( Select Distinct A.ObservacionSeguimientoId , A.HistoricoId From (") +
           firstDayAfter(to, "A.EstadoId In ( 3 , 4 , 5 ) And A.ObservacionRelacionId = 0") +
           QStringLiteral(" ) A Inner Join (") + firstDayAfter(from, "A.EstadoId In ( 1 , 2 ) And A.ObservacionRelacionId = 0") +
           QStringLiteral(" ) B On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId Union All Select "
                          "A.ObservacionSeguimientoId , A.HistoricoId From (") +
           firstDayAfter(to, "A.ObservacionRelacionId <> 0") + QStringLiteral(" ) A Inner Join (") +
           firstDayAfter(from, "A.ObservacionRelacionId = 0") +
           QStringLiteral(" ) B On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId ) B On "
                          "A.ObservacionSeguimientoId = B.ObservacionSeguimientoId And A.HistoricoId = B.HistoricoId ) A ") +
           CrLf + namesAndEntity(entity, plan);
}

namespace {

// The second branch of the observations open at a day from the current rows:
// every column, a closed observation's correction being its first
// regularising entry, else its own date; the entity's condition follows.
QString correctedRows()
{
    // This list is the second half of a Union All whose first half is Select * from
    // ObservacionesSeguimiento, and SQL matches the two by position. It must therefore hold the
    // table's columns in the table's own order; a column added to the table needs its entry here
    // at the same place.
    static const char *const columns[] = {
        "ObservacionSeguimientoId", "ObservacionSeguimientoNumero", "AuditoriaId", "Auditoria", "AuditoriaFecha",
        "EntidadId", "SucursalId", "EjercicioId", "PlanId", "CicloId", "ProcesoId", "ObjetivoId", "TareaId",
        "ObservacionId", "Observacion", "Descripcion", "ComentarioAuditor", "ComentarioAuditado", "Consecuencia",
        "TipoObservacionId", "RiesgoId", "PrioridadId", "FResolucionId", "CorreccionEstimada", "CorreccionReal",
        "AuditorId", "AuditadoId", "GerenciaId", "ObservacionRelacionId", "PCTAvance", "TipoSolucionId", "EstadoId",
        "IsEnabled", "Usuario", "FechaAlta", "FechaModificacion"};
    QStringList corrected;
    // Only CorreccionReal is replaced, and it keeps its name and position so that the union still
    // lines up and later conditions can use it like the table's column.
    for (const char *column : columns)
        corrected << (qstrcmp(column, "CorreccionReal") == 0
                          ? QStringLiteral("Coalesce(B.FechaCorreccion,A.CorreccionReal) As CorreccionReal")
                          : QStringLiteral("A.") + QLatin1String(column));
    // The outer Select * From ( ... ) A is what lets the conditions that follow see the corrected
    // CorreccionReal; in the inner Where that name would mean the table's own column. Min takes
    // the earliest matching entry, so regularising again later does not move the date. The text
    // stops right after "EntidadId = ", and the caller must append the entity next.
    return QStringLiteral("Select * From ( Select ") + corrected.join(QStringLiteral(" , ")) + QStringLiteral(" \r\n") +
           QStringLiteral("From ObservacionesSeguimiento A Left Join ( Select ObservacionSeguimientoId , Min(FechaAlta) As "
                          "FechaCorreccion From ObservacionesSeguimientoAcciones Where Accion In ( 'Cambiar a Estado ( "
                          "Levantada )' , 'LEVANTADA' , 'Regularizada Sin Verificar' , 'REGULARIZADA SIN VERIFICACION' , "
                          "'Cambiar a Estado ( Regularizada Sin Verificar )' , 'Cambiar a Estado ( Reg. Verificada )' , "
                          "'REGULARIZADA CON VERIFICACION' , 'Regularizada verificada' ) Group By "
                          "ObservacionSeguimientoId  ) B \r\n") +
           QStringLiteral("On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId ) A Where EntidadId = ");
}

// " And ObservacionRelacionId = 0 And DateDiff(Day, '<date>', FechaAlta) <= 0 And EstadoId In ( "
QString mainBy(const QString &date)
{
    // DateDiff counts day boundaries, so the hour does not matter: for 2024-03-31 an observation
    // created that day at 18:00 gives 0 and is kept, and one of 2024-04-01 gives 1 and is left
    // out. The quotes are added here, so the date comes without them. The state list is left open
    // for the caller to fill and close.
    return QStringLiteral(" And ObservacionRelacionId = 0 And DateDiff(Day, '") + date +
           QStringLiteral("', FechaAlta) <= 0 And EstadoId In ( ");
}

} // namespace

// Works out what was open at the date from the current rows, without snapshots. The first branch
// takes observations still open; the second takes those closed now but corrected after the date.
// For 2024-03-31, a correction on 2024-04-02 gives 2 and the observation counts as open, while one
// on 2024-03-31 gives 0 and it does not. A closed observation with no correction date at all fails
// the comparison and is left out.
QString criticalObservations(const QString &entity, const QString &date)
{
    // The risk and feasibility test stands outside the union, so it applies equally to both
    // branches: risk 1 with feasibility 1 or 2, or risk 2 with feasibility 1.
    return QStringLiteral("Select A.* , B.Ciclo , C.Proceso , D.Objetivo , E.Tarea From ( Select * From "
                          "ObservacionesSeguimiento Where EntidadId = ") +
           entity + mainBy(date) + QStringLiteral("1 , 2 ) Union All \r\n") + correctedRows() + entity + mainBy(date) +
           QStringLiteral("3 , 4 , 5 ) And DateDiff(Day, '") + date + QStringLiteral("', CorreccionReal) > 0 ) A \r\n") +
           QStringLiteral("Left Join Ciclos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId Left Join Procesos C On "
                          "A.PlanId = C.PlanId And A.CicloId = C.CicloId And A.ProcesoId = C.ProcesoId Left Join "
                          "Objetivos D On A.PlanId = D.PlanId And A.CicloId = D.CicloId And A.ProcesoId = D.ProcesoId And "
                          "A.ObjetivoId = D.ObjetivoId Left Join Tareas E On A.PlanId = E.PlanId And A.CicloId = "
                          "E.CicloId And A.ProcesoId = E.ProcesoId And A.ObjetivoId = E.ObjetivoId And A.TareaId = "
                          "E.TareaId \r\n") +
           QStringLiteral("Where A.EntidadId = ") + entity +
           QStringLiteral(" And ( ( A.RiesgoId In ( 1 ) And A.FResolucionId In ( 1 , 2 ) ) Or ( A.RiesgoId In ( 2 ) And "
                          "A.FResolucionId In ( 1 ) ) )");
}

// Uses the same two branches as criticalObservations to find what was open at the date, but counts
// per origin and cycle instead of listing. Here each branch carries its own risk and feasibility
// conditions, so a change to the selection has to be considered in both.
QString nonCriticalByOrigin(const QString &entity, const QString &date)
{
    // Origen is computed in a derived table of its own so that the Group By outside can use it by
    // name. SucursalId 810 still falls under 'Sucursales' and 811 under 'Areas Centrales'. The
    // cycle names come from the plan recorded for the entity, which prevents a cycle number used
    // in several plans from repeating a count; a cycle missing from that plan keeps its count with
    // an empty name.
    return QStringLiteral("Select A.Origen , A.CicloId , B.Ciclo , A.Cantidad From ( Select Origen , CicloId , Count(*) "
                          "As Cantidad From ( Select Case When SucursalId > 810 Then 'Areas Centrales' When SucursalId <= "
                          "810 Then 'Sucursales' End As Origen , CicloId From ( ") +
           QStringLiteral("Select * From ( Select * From ObservacionesSeguimiento Where EntidadId = ") + entity +
           mainBy(date) +
           QStringLiteral("1 , 2 ) And RiesgoId In ( 2 , 3 ) And FResolucionId In ( 2 , 3 ) Union All \r\n") +
           correctedRows() + entity + mainBy(date) +
           QStringLiteral("3 , 4 , 5 ) And ( ( RiesgoId = 3 And FResolucionId In ( 2 , 3 ) ) Or ( RiesgoId = 2 And "
                          "FResolucionId In ( 2 , 3 ) ) Or ( RiesgoId = 1 And FResolucionId = 3 ) ) And DateDiff(Day, '") +
           date + QStringLiteral("', CorreccionReal) > 0 ) A Where EntidadId = ") + entity +
           QStringLiteral(" ) A Where EntidadId = ") + entity +
           QStringLiteral(" ) A Group By Origen , CicloId ) A Left Join ( Select B.* From Entidades A Inner Join Ciclos B "
                          "On A.PlanId = B.PlanId Where A.EntidadId = ") +
           entity + QStringLiteral(" ) B On A.CicloId = B.CicloId Order By A.Origen , A.CicloId");
}

} // namespace QvInformes::followup::queries

namespace QvInformes::followup::queries {

// Gives one row per state in TipoEstadosSeguimiento, including states without observations, with
// twelve counts named T0<type>R0<risk>. Each count is a grouped subquery of its own over the same
// filtered source. The filter is a bare condition without "Where", on the table's column names; an
// empty one counts all main observations.
QString byState(const QString &filter)
{
    // The filter stands in brackets of its own: an "Or" in it must not let
    // related observations in.
    const QString source = filter.isEmpty()
                               ? QStringLiteral("( Select * From ObservacionesSeguimiento Where ObservacionRelacionId = 0 ) A")
                               : QStringLiteral("( Select * From ObservacionesSeguimiento Where ObservacionRelacionId = 0 "
                                                "And ( ") + filter + QStringLiteral(" ) ) A");
    // The aliases B to M are tied here to fixed count names, and the loops below must produce the
    // same pairs. Coalesce turns the null of a state without matches into 0.
    QString sql = QStringLiteral(
        "Select * From ( Select A.EstadoId , A.Estado , Coalesce(B.T01R00,0) As T01R00 , Coalesce(C.T02R00,0) As T02R00 "
        ", Coalesce(D.T03R00,0) As T03R00 , Coalesce(E.T01R01,0) As T01R01 , Coalesce(F.T02R01,0) As T02R01 , "
        "Coalesce(G.T03R01,0) As T03R01 , Coalesce(H.T01R02,0) As T01R02 , Coalesce(I.T02R02,0) As T02R02 , "
        "Coalesce(J.T03R02,0) As T03R02 , Coalesce(K.T01R03,0) As T01R03 , Coalesce(L.T02R03,0) As T02R03 , "
        "Coalesce(M.T03R03,0) As T03R03 From  TipoEstadosSeguimiento A \r\n");
    static const char *const aliases = "BCDEFGHIJKLM";
    for (int risk = 0; risk < 4; ++risk) {
        for (int type = 1; type <= 3; ++type) {
            const QString count = QStringLiteral("T0%1R0%2").arg(type).arg(risk);
            // Three types per risk give the index: risk 2 and type 1 make 2 * 3 + 1 - 1 = 6, the
            // letter H, which the select list reads as H.T01R02.
            const QChar alias = QLatin1Char(aliases[risk * 3 + type - 1]);
            // The numbers are filled in on their own literal before it is joined to the rest.
            // Calling arg on the whole text would also replace a "%1" that the filter might
            // contain in a Like pattern.
            sql += QStringLiteral("Left Join ( Select EstadoId , Count(*) As ") + count + QStringLiteral(" From ") + source +
                   QStringLiteral(" Where TipoObservacionId = %1 And RiesgoId = %2 Group By EstadoId ) ").arg(type).arg(risk) +
                   alias + QStringLiteral(" On A.EstadoId = ") + alias + QStringLiteral(".EstadoId ");
        }
        if (risk < 3)
            sql += QStringLiteral("\r\n");
    }
    return sql + QStringLiteral(" ) A");
}

// Counts by state for one year (columns T0..) and for all earlier years together (columns T1..).
// States 6, 7 and 8 take the year from Atributo001 when it is 1 to 9 digits, a length that always
// fits an Int; a missing attribute falls to the Else branch and the observation's own year. So
// '2023' counts under 2023, and a ten-digit text is not converted.
QString byFiscalYear(qint64 year, bool closingStates)
{
    // The attribute's year counts only when it reads as a whole number: a
    // text there (a note such as 'Caja') leaves the observation's own year
    // instead of failing the whole count.
    static const QString counted = QStringLiteral(
        "Select EjercicioId , EstadoId , RiesgoId , TipoObservacionId From ObservacionesSeguimiento Where EstadoId In ( "
        "1 , 2 , 3 , 4 , 5 , 9 ) Union All Select Case When B.Atributo001 Not Like '%[^0-9]%' And Len(B.Atributo001) "
        "Between 1 And 9 Then Convert(Int,B.Atributo001) Else A.EjercicioId End As EjercicioId , A.EstadoId , "
        "A.RiesgoId , A.TipoObservacionId From ObservacionesSeguimiento A Left Join ObservacionesSeguimientoAtributos B "
        "On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId Where EstadoId In ( 6 , 7 , 8 )");
    QString sql = QStringLiteral(
        "Select * From ( Select A.EstadoId , A.Estado , Coalesce(B.T01R00,0) As T01R00 , Coalesce(C.T01R01,0) As T01R01 "
        ", Coalesce(D.T01R02,0) As T01R02 , Coalesce(E.T02R00,0) As T02R00 , Coalesce(F.T02R01,0) As T02R01 , "
        "Coalesce(G.T02R02,0) As T02R02 , Coalesce(H.T11R00,0) As T11R00 , Coalesce(I.T11R01,0) As T11R01 , "
        "Coalesce(J.T11R02,0) As T11R02 , Coalesce(K.T12R00,0) As T12R00 , Coalesce(L.T12R01,0) As T12R01 , "
        "Coalesce(M.T12R02,0) As T12R02 \r\n");
    // closingStates limits which states appear as rows; the count subqueries stay the same, and
    // their results for other states find no row to join.
    sql += closingStates ? QStringLiteral("From ( Select * From TipoEstadosSeguimiento Where EstadoId In ( 2 , 6 , 7 , 8 ) ) A ")
                         : QStringLiteral("From TipoEstadosSeguimiento A ");
    sql += QStringLiteral("\r\n");
    static const char *const aliases = "BCDEFGHIJKLM";
    int n = 0;
    // The digits of a count name are period, origin and column. Period 0 is the year itself and 1
    // the years before it; origin 1 joins observation types 1 and 2, and origin 2 is type 3. The
    // counter n runs on through all three loops to pick the alias: period 1, origin 1, r 2 give n
    // = 8, the letter J, matching J.T11R02 in the select list.
    for (const char *period : {"0", "1"})
        for (int origin = 1; origin <= 2; ++origin)
            for (int r = 0; r < 3; ++r, ++n) {
                const QString count = QStringLiteral("T%1%2R0%3").arg(QLatin1String(period)).arg(origin).arg(r);
                const QChar alias = QLatin1Char(aliases[n]);
                // The risk runs against the column number: 3 - r makes R00 count RiesgoId 3 and
                // R02 count RiesgoId 1. In byState the column number is the risk itself, so the
                // two results cannot be read with the same mapping.
                sql += QStringLiteral("Left Join ( Select EstadoId , Count(*) As ") + count + QStringLiteral(" From ( ") +
                       counted + (qstrcmp(period, "0") == 0 ? QStringLiteral(" ) A Where EjercicioId = ")
                                                          : QStringLiteral(" ) A Where EjercicioId < ")) +
                       QString::number(year) +
                       (origin == 1 ? QStringLiteral(" And TipoObservacionId In ( 1 , 2 )")
                                    : QStringLiteral(" And TipoObservacionId = 3")) +
                       QStringLiteral(" And RiesgoId = %1 Group By EstadoId ) ").arg(3 - r) + alias +
                       QStringLiteral(" On A.EstadoId = ") + alias + QStringLiteral(".EstadoId ");
                if (n < 11)
                    sql += QStringLiteral("\r\n");
            }
    return sql + QStringLiteral(" ) A");
}

// Builds a fixed grid of four feasibilities by three age bands, twelve rows even when nothing is
// overdue, and joins three blocks of counts to it. Only open main observations of the entity
// enter, and only when their estimated correction lies at least 30 days back; a null estimate
// fails that test.
QString ageOfOverdue(const QString &entity)
{
    QStringList groups;
    // One arg call fills every "%1" of the piece with the same risk. T99 adds the three origins,
    // each through Coalesce first, because a single null would make the whole sum null.
    for (int r = 0; r < 4; ++r)
        groups << QStringLiteral("Coalesce(B.T01R0%1,0) As T01R0%1 , Coalesce(C.T02R0%1,0) As T02R0%1 , "
                                 "Coalesce(D.T03R0%1,0) As T03R0%1 , (Coalesce(B.T01R0%1,0)+Coalesce(C.T02R0%1,0)+"
                                 "Coalesce(D.T03R0%1,0)) As T99R0%1")
                      .arg(r);
    // The join On 1 = 1 pairs every feasibility with every band. The label joins both names, as in
    // "Medio - De 30 a 120 Dias".
    QString sql = QStringLiteral("Select A.FResolucionId , (A.FResolucion+' - '+A.Periodo) As FResolucion , ") +
                  groups.join(QStringLiteral(" , ")) + QStringLiteral(" \r\n") +
                  QStringLiteral("From ( Select * From ( Select 0 As FResolucionId , 'N/A' As FResolucion Union All Select 1 "
                                 "As FResolucionId , 'Difícil' As FResolucion Union All Select 2 As FResolucionId , "
                                 "'Medio' As FResolucion Union All Select 3 As FResolucionId , 'Fácil' As FResolucion ) A "
                                 "Left Join ( Select 1 As PeriodoId , 'Menos de 30 Dias' As Periodo Union All Select 2 As "
                                 "PeriodoId , 'De 30 a 120 Dias' As Periodo Union All Select 3 As PeriodoId , 'Mas de 120 "
                                 "Dias' As Periodo ) B On 1 = 1  ) A \r\n");
    // One group of origins: the alias of its joined subquery, the prefix of its count columns and
    // the SQL condition that selects its rows.
    struct Block
    {
        char alias;
        const char *kind;
        const char *origin;
    };
    // Alias and prefix must agree with the select list built above (B with T01, C with T02, D with
    // T03). The conditions exclude one another, so T99 does not count an observation twice: cycle
    // 780 goes to D whatever its branch, and the other cycles are split at branch 810.
    static const Block blocks[] = {{'B', "T01", "SucursalId > 810 And CicloId <> 780"},
                                   {'C', "T02", "SucursalId <= 810 And CicloId <> 780"},
                                   {'D', "T03", "CicloId = 780"}};
    for (const Block &b : blocks) {
        const QString k = QLatin1String(b.kind);
        // The inner union yields up to one row per risk for the same feasibility and band; the
        // sums fold them into one, so the join to the grid does not multiply its rows.
        sql += QStringLiteral("Left Join ( Select FResolucionId , PeriodoId , Sum(%1R00) As %1R00 , Sum(%1R01) As %1R01 , "
                              "Sum(%1R02) As %1R02 , Sum(%1R03) As %1R03 From ( \r\n")
                   .arg(k);
        // Each member's cheap conditions stand before the date arithmetic,
        // which then runs on the rows they leave only: the same rows, in a
        // fraction of the time on a large register.
        for (int r = 0; r < 4; ++r) {
            QStringList columns;
            // Each member counts its own risk and puts 0 in the other columns, so that all four
            // line up in the union: for r = 1 the columns are 0, Count(*), 0, 0.
            for (int c = 0; c < 4; ++c)
                columns << (c == r ? QStringLiteral("Count(*) As %1R0%2") : QStringLiteral("0 As %1R0%2")).arg(k).arg(c);
            // The band depends on month boundaries crossed, not on days: an estimate of 2024-01-31
            // read on 2024-03-01 is 30 days old but 2 months apart, so it falls in band 2.
            // PeriodoId is computed in the derived table so that the Group By can name it.
            sql += QStringLiteral("Select FResolucionId , PeriodoId , ") + columns.join(QStringLiteral(" , ")) +
                   QStringLiteral(" From ( Select * , Case When DateDiff(Month, CorreccionEstimada, GetDate()) <= 1 Then 1 "
                                  "When DateDiff(Month, CorreccionEstimada, GetDate()) > 1 And DateDiff(Month, "
                                  "CorreccionEstimada, GetDate()) <= 4 Then 2 When DateDiff(Month, CorreccionEstimada, "
                                  "GetDate()) > 4 Then 3 End As PeriodoId From ObservacionesSeguimiento Where EntidadId = ") +
                   entity +
                   QStringLiteral(" And ObservacionRelacionId = 0 And EstadoId In ( 1 , 2 ) And ") + QLatin1String(b.origin) +
                   QStringLiteral(" And RiesgoId = %1 And DateAdd(Day, 30, CorreccionEstimada) <= GetDate() ) A Group By "
                                  "FResolucionId , PeriodoId ")
                       .arg(r) +
                   (r < 3 ? QStringLiteral("Union All ") : QString()) + QStringLiteral("\r\n");
        }
        // Both keys are needed in the join, since the grid repeats each feasibility once per band.
        // Block D must stay last in the array: its turn ends the statement with the Order By, and
        // a further Left Join after that would not be valid SQL.
        sql += QStringLiteral(") A Group By FResolucionId , PeriodoId ) ") + QLatin1Char(b.alias) +
               QStringLiteral(" On A.FResolucionId = ") + QLatin1Char(b.alias) + QStringLiteral(".FResolucionId And A.PeriodoId = ") +
               QLatin1Char(b.alias) + QStringLiteral(".PeriodoId ");
        // The age bands of one feasibility in their own order, not the database's.
        sql += b.alias == 'D' ? QStringLiteral("Order By A.FResolucionId , A.PeriodoId ") : QStringLiteral("\r\n");
    }
    return sql;
}

} // namespace QvInformes::followup::queries
