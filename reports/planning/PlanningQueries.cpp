/*
 * Builds SQL texts and runs none of them. Each query wraps its joins in a derived table named A
 * and puts the caller's filter after it, so a filter can name only columns of the inner select
 * list, by their output names. The two methodology queries share their join and order fragments,
 * and the analytic query across audits reuses the inner part of the single-audit one. Except in
 * managementSummary, the filter must not be empty, since the text would then read "Where Order
 * By".
 */
#include "planning/PlanningQueries.h"

#include "audit/AuditQueries.h"

#include <stdexcept>

namespace QvInformes::planning::queries {
namespace {

const QString CRLF = QStringLiteral("\r\n");

// Fixes the aliases A for tasks, B for objectives and C for processes that the select lists rely
// on. The inner joins drop a task whose objective or process row is missing.
const char *const TaskTree =
    "From Tareas A Inner Join Objetivos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = "
    "B.ProcesoId And A.ObjetivoId = B.ObjetivoId Inner Join Procesos C On A.PlanId = C.PlanId And A.CicloId = "
    "C.CicloId And A.ProcesoId = C.ProcesoId ";

// Continues TaskTree with D and E and needs its alias A. It ends without a space, so whatever
// follows must begin with a space or a line break.
const char *const CyclesAndPlans =
    "Inner Join Ciclos D On A.PlanId = D.PlanId And A.CicloId = D.CicloId Inner Join Planes E On A.PlanId = E.PlanId";

// The leading space separates it from the filter. The columns carry no B to E alias because those
// are not visible outside the derived table.
const char *const TreeOrder = " Order By PlanId , CicloId , ProcesoId , ObjetivoId , TareaId";

// The select list of the single-audit analytic query, taken from its text:
// the rows are the same, only the audits they cover differ.
QString analyticRows(const QString &inList)
{
    // The audit id "0" is only a filler: it stands in the closing condition, which is cut off
    // below.
    const QString whole = audit::queries::analyticDetail(QStringLiteral("0"), inList);
    const QString start = QStringLiteral("Select * From ( ");
    // Searches from the end, so the outermost closing condition is found even if the same words
    // also occur deeper in the query.
    const int end = whole.lastIndexOf(QStringLiteral(" ) A Where AuditoriaId = "));
    // A change in the wording of analyticDetail stops the report here instead of sending a wrongly
    // cut query to the database.
    if (!whole.startsWith(start) || end < 0)
        throw std::runtime_error("the analytic detail query is not of the form \"Select * From ( ... ) A Where AuditoriaId = ...\"");
    // The opening is 16 characters long, so with the closing part found at 500 this takes 484
    // characters from position 16.
    return whole.mid(start.size(), end - start.size());
}

} // namespace

// The left join to PapelesTrabajo keeps tasks without a paper, and Coalesce gives them "Papel -
// Archivo : N/A". A task with several papers comes back once for each. Plan is bracketed because
// it is a reserved word in Transact-SQL.
QString workPlan(const QString &filter)
{
    return QStringLiteral(
               "Select * From ( Select A.PlanId , E.[Plan] , A.CicloId , D.Ciclo , A.ProcesoId , C.Proceso , "
               "A.ObjetivoId , B.Objetivo , A.TareaId , A.Tarea , A.Descripcion , A.Alcance , A.Soporte , "
               "Coalesce(F.Papel,'Papel')+' - Archivo : '+Coalesce(F.Documento,'N/A') As Papeles , A.IsEnabled , "
               "A.Usuario , A.FechaAlta , A.FechaModificacion ")
           + CRLF + QLatin1String(TaskTree) + CRLF + QLatin1String(CyclesAndPlans)
           + QStringLiteral(
               " Left Join PapelesTrabajo F On A.PlanId = F.PlanId And A.CicloId = F.CicloId And A.ProcesoId = "
               "F.ProcesoId And A.ObjetivoId = F.ObjetivoId And A.TareaId = F.TareaId")
           + CRLF + QStringLiteral(" ) A Where ") + filter + QLatin1String(TreeOrder);
}

// Same tree and order as workPlan but without the join to the papers, so papers cannot repeat a
// task.
QString manualContents(const QString &filter)
{
    return QStringLiteral(
               "Select * From ( Select A.PlanId , E.[Plan] , A.CicloId , D.Ciclo , A.ProcesoId , C.Proceso , "
               "A.ObjetivoId , B.Objetivo , A.TareaId , A.Tarea , A.IsEnabled , A.Usuario , A.FechaAlta , "
               "A.FechaModificacion ")
           + CRLF + QLatin1String(TaskTree) + CRLF + QLatin1String(CyclesAndPlans) + CRLF + QStringLiteral(" ) A Where ")
           + filter + QLatin1String(TreeOrder);
}

// Region, Auditoria, FechaReal and Cumplido come back as finished print texts, so a filter on
// Region must include the "Región : " prefix. Day and month are padded by taking the last two
// characters: 5 gives "005", then "05", so 5 March 2024 reads "05-03-2024", and "01-01-1900" is
// replaced by an empty text. The condition on B.IsEnabled also removes audits that have no event,
// although the join to the events is a left join.
QString auditEvents(const QString &filter)
{
    return QStringLiteral(
               "Select * From ( Select A.EntidadId , A.EjercicioId , D.RegionId , 'Región : '+D.Region As Region , "
               "D.SucursalId , D.Sucursal , A.AuditoriaId , A.AuditoriaNumero , ('Auditoría : '+A.AuditoriaNumero+' - '"
               "+A.Auditoria) As Auditoria , A.EstadoId , C.Estado , B.EventoId , B.Evento , B.Comentarios , "
               "Replace(Right('00'+Convert(Varchar,Day(B.FechaReal)),2)+'-'+Right('00'+Convert(Varchar,Month(B.FechaReal)),2)"
               "+'-'+Convert(Varchar,Year(B.FechaReal)),'01-01-1900','') As FechaReal , Case B.Cumplido When 0 Then 'No' "
               "When 1 Then 'Si' End As Cumplido , B.Usuario ")
           + CRLF
           + QStringLiteral(
               "From ( Select * From AuditoriasHeader Where IsEnabled = 1 ) A Left Join AuditoriasEventos B On "
               "A.AuditoriaId = B.AuditoriaId Left Join TipoEstadosAuditorias C On A.EstadoId = C.EstadoId Left Join "
               "( Select A.EntidadId , B.SucursalId , B.Sucursal , C.RegionId , C.Region From Entidades A Left Join "
               "EntidadesSucursales B On A.EntidadId = B.EntidadId Left Join EntidadesRegiones C On B.EntidadId = "
               "C.EntidadId And B.RegionId = C.RegionId ) D On A.EntidadId = D.EntidadId And A.SucursalId = "
               "D.SucursalId Where B.IsEnabled = 1")
           + QStringLiteral(" ) A Where ") + filter + QStringLiteral(" Order By AuditoriaNumero , EventoId");
}

// Every join repeats AuditoriaId beside the plan keys, because these tables hold rows per audit
// and the plan keys alone would mix audits that share a plan. An audit without tasks gives no row.
QString auditsWithTaskScope(const QString &filter)
{
    return QStringLiteral(
               "Select * From ( Select A.EntidadId , A.EjercicioId , A.AuditoriaId , A.AuditoriaNumero , A.Auditoria , "
               "B.CicloId , B.Ciclo , C.ProcesoId , C.Proceso , D.ObjetivoId , D.TareaId , D.Tarea , D.Alcance From "
               "AuditoriasHeader A Inner Join AuditoriasCiclos B On A.AuditoriaId = B.AuditoriaId Inner Join "
               "AuditoriasProcesos C On B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId And B.CicloId = C.CicloId "
               "Inner Join AuditoriasTareas D On C.AuditoriaId = D.AuditoriaId And C.PlanId = D.PlanId And C.CicloId = "
               "D.CicloId And C.ProcesoId = D.ProcesoId")
           + CRLF + QStringLiteral(" ) A Where ") + filter
           + QStringLiteral(" Order By EntidadId , AuditoriaId , CicloId , ProcesoId , ObjetivoId , TareaId");
}

QString analyticAcrossAudits(const QString &filter, const QString &inList)
{
    // J's AuditoriaId is not selected because X.* already brings it, and a derived table cannot
    // hold two columns of one name. The event conditions sit inside L so that the left join still
    // keeps audits without such an event; they get 1900-01-01 as FechaEntrega, which replyDates
    // later turns into empty boxes.
    const QString inner =
        QStringLiteral("Select J.EntidadId , J.Entidad , J.EjercicioId , J.AuditoriaNumero , J.Auditoria , X.* , "
                       "K.Auditores , Coalesce(L.FechaReal,Convert(DateTime,'1900-01-01')) As FechaEntrega ")
        + CRLF + QStringLiteral("From ( ") + analyticRows(inList) + QStringLiteral(" ) X ") + CRLF
        + QStringLiteral(
            "Inner Join ( Select A.* , B.Entidad , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado From "
            "AuditoriasHeader A Inner Join Entidades B On A.EntidadId = B.EntidadId Left Join EntidadesSucursales C "
            "On A.EntidadId = C.EntidadId And A.SucursalId = C.SucursalId Inner Join TipoAuditorias D On "
            "A.TipoAuditoriaId = D.TipoAuditoriaId Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId ) J "
            "On X.AuditoriaId = J.AuditoriaId ")
        + CRLF + QStringLiteral("Left Join V_AuditoriasAuditores K On X.AuditoriaId = K.AuditoriaId ") + CRLF
        + QStringLiteral("Left Join ( Select * From AuditoriasEventos Where EventoId = 4 And Cumplido = 1 ) L On "
                         "X.AuditoriaId = L.AuditoriaId");
    return QStringLiteral("Select * From ( ") + inner + QStringLiteral(" ) A Where ") + filter
           + QStringLiteral(" Order By AuditoriaNumero , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , "
                            "AuditadoId , GerenciaId , RiesgoId , PrioridadId , ObservacionId , RecomendacionId");
}

QString managementSummary(const QString &filter)
{
    // The state condition sits in the innermost select, so no filter on the outer table can bring
    // in audits of other states. Left joins keep an audit whose entity, branch or type is not
    // found.
    const QString fixed = QStringLiteral(
        "Select * From ( Select A.* , B.Entidad , C.RegionId , C.Region , C.Sucursal , B.Logo , D.TipoAuditoria , "
        "E.Estado From ( Select * From AuditoriasHeader Where EstadoId = 5 ) A Left Join Entidades B On A.EntidadId = "
        "B.EntidadId Left Join ( Select A.* , B.Region From EntidadesSucursales A Left Join EntidadesRegiones B On "
        "A.EntidadId = B.EntidadId And A.RegionId = B.RegionId ) C On A.EntidadId = C.EntidadId And A.SucursalId = "
        "C.SucursalId Left Join TipoAuditorias D On A.TipoAuditoriaId = D.TipoAuditoriaId Left Join "
        "TipoEstadosAuditorias E On A.EstadoId = E.EstadoId ) A");
    // Without a filter the word Where has to go too, or the statement would be invalid.
    if (filter.isEmpty())
        return fixed + QStringLiteral(" Order By AuditoriaNumero");
    return fixed + QStringLiteral(" Where ") + filter + QStringLiteral(" Order By AuditoriaNumero");
}

} // namespace QvInformes::planning::queries
