// The query texts, in the database's dialect; the data layer translates them.
#include "audit/SyntheticQueries.h"

#include "runtime/ReportFrame.h"

namespace QvInformes::audit::queries {
namespace {

const QString CrLf = QStringLiteral("\r\n");

QString q(const QString &text) { return ReportFrame::quoted(text); }

// Ends in a comma, so each query must append its own last key. The keys are bare names of the
// outer select: an inner select that drops one of them breaks the ordering.
const QString ObservationOrder = QStringLiteral(
    " Order By AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , RiesgoId , PrioridadId , ");

// Sets the aliases A (cycle) and B (process) that the fragments below join on.
const QString CiclosProcesos = QStringLiteral(
    "From AuditoriasCiclos A Inner Join AuditoriasProcesos B On A.AuditoriaId = B.AuditoriaId "
    "And A.PlanId = B.PlanId And A.CicloId = B.CicloId ");

// Adds the observations as C; being an inner join, it drops processes that have none.
const QString JoinObservaciones = QStringLiteral(
    "Inner Join AuditoriasObservaciones C On B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId "
    "And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId ");

// Follows a derived table named D and matches the whole key of an observation. With fewer columns,
// recommendations of other observations would join in.
const QString RecommendationKeys = QStringLiteral(
    "On C.AuditoriaId = D.AuditoriaId And C.PlanId = D.PlanId And C.CicloId = D.CicloId "
    "And C.ProcesoId = D.ProcesoId And C.ObjetivoId = D.ObjetivoId And C.TareaId = D.TareaId "
    "And C.ObservacionId = D.ObservacionId ");

// The risk list goes right after this text and must bring its own parentheses, because the next
// one closes the derived table.
const QString Qualifying = QStringLiteral("Where C.IsEnabled = 1 And C.IsActive = 1 And C.RiesgoId In ");

// Closes the derived table opened by "Select * From ( " and names it A. This outer A is not the
// cycles' A inside, so AuditoriaId here is the column the inner select exposes.
QString ofAudit(const QString &id) { return QStringLiteral(" ) A Where AuditoriaId = ") + q(id); }

} // namespace

// Only the state is left-joined: an audit without one still gives a row, with a null Estado.
QString headerWithBranch()
{
    return QStringLiteral(
        "Select A.* , B.Entidad , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado From AuditoriasHeader A "
        "Inner Join Entidades B On A.EntidadId = B.EntidadId Inner Join EntidadesSucursales C "
        "On A.EntidadId = C.EntidadId And A.SucursalId = C.SucursalId Inner Join TipoAuditorias D "
        "On A.TipoAuditoriaId = D.TipoAuditoriaId Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId Where ");
}

// AuditoriaId exists in both the header and the cycles, so the joins are wrapped in a derived
// table that exposes it once and lets the appended condition name it bare. An audit with three
// cycles gives three rows, one without cycles none.
QString headerByCycle()
{
    return QStringLiteral(
        "Select * From ( Select A.* , B.Entidad , C.CicloId , C.Ciclo , B.Logo , D.TipoAuditoria "
        "From AuditoriasHeader A Inner Join Entidades B On A.EntidadId = B.EntidadId "
        "Inner Join AuditoriasCiclos C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId "
        "Inner Join TipoAuditorias D On A.TipoAuditoriaId = D.TipoAuditoriaId ) A Where ");
}

// An audit without a row in AuditoriasInformes still has its header, with Cuerpo as empty text
// instead of null. That table has an AuditoriaId too, which is why the text ends in the qualifier
// "A.".
QString headerWithBody()
{
    return QStringLiteral(
        "Select A.* , B.Entidad , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado , "
        "Coalesce(F.PrincipalesObservaciones,'') As Cuerpo From AuditoriasHeader A "
        "Left Join Entidades B On A.EntidadId = B.EntidadId Left Join EntidadesSucursales C "
        "On A.EntidadId = C.EntidadId And A.SucursalId = C.SucursalId Left Join TipoAuditorias D "
        "On A.TipoAuditoriaId = D.TipoAuditoriaId Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId "
        "Left Join AuditoriasInformes F On A.AuditoriaId = F.AuditoriaId Where A.");
}

// The same joins as headerWithBody without the report body, so the condition is appended in the
// same way.
QString headerLeftJoined()
{
    return QStringLiteral(
        "Select A.* , B.Entidad , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado From AuditoriasHeader A "
        "Left Join Entidades B On A.EntidadId = B.EntidadId Left Join EntidadesSucursales C "
        "On A.EntidadId = C.EntidadId And A.SucursalId = C.SucursalId Left Join TipoAuditorias D "
        "On A.TipoAuditoriaId = D.TipoAuditoriaId Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId Where A.");
}

// The inner select gathers the enabled, active observations of the listed risks for every audit;
// the outer one keeps a single audit and sorts. Descripcion is renamed, so consumers must read
// ObservacionDescripcion.
QString syntheticObservations(const QString &id, const QString &inList)
{
    return QStringLiteral("Select * From ( ")
           + QStringLiteral("Select A.AuditoriaId , A.PlanId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , "
                            "C.ObjetivoId , C.TareaId , C.ObservacionId , C.Observacion , "
                            "C.Descripcion As ObservacionDescripcion , C.ComentarioAuditor , C.Consecuencia , "
                            "C.ComentarioAuditado , C.RiesgoId , C.PrioridadId ")
           + CrLf + CiclosProcesos + CrLf + JoinObservaciones + Qualifying + inList + ofAudit(id)
           + ObservationOrder + QStringLiteral("ObservacionId");
}

// The enabled test sits inside the joined subquery: placed in the outer Where, it would drop the
// observations without a recommendation, which must stay to show the fixed text with
// RecomendacionId 0. An observation with three enabled recommendations gives three rows. Convert
// cuts each text to 1000 characters.
QString syntheticRecommendations(const QString &id, const QString &inList)
{
    return QStringLiteral("Select * From ( ")
           + QStringLiteral("Select A.AuditoriaId , A.PlanId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , "
                            "Coalesce(D.RecomendacionId,0) As RecomendacionId , "
                            "Coalesce(Convert(VarChar(1000),D.Recomendacion),'ATENCIÓN FALTA RECOMENDACIÓN') As Recomendacion , "
                            "C.ObjetivoId , C.TareaId , C.RiesgoId , C.PrioridadId ")
           + CiclosProcesos + JoinObservaciones + CrLf
           + QStringLiteral("Left Join ( Select * From AuditoriasRecomendaciones Where IsEnabled = 1 ) D ")
           + RecommendationKeys + Qualifying + inList + ofAudit(id) + ObservationOrder
           + QStringLiteral("RecomendacionId");
}

// The inner join leaves out observations whose task row is missing. RiesgoId is 1 in all rows, so
// within an objective it is PrioridadId that decides the order.
QString executiveDetail(const QString &id)
{
    return QStringLiteral(
               "Select * From ( Select B.Tarea , A.* From AuditoriasObservaciones A Inner Join AuditoriasTareas B "
               "On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId "
               "And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId "
               "Where A.IsEnabled = 1 And A.IsActive = 1 And A.RiesgoId = 1 ) A Where AuditoriaId = ")
           + q(id) + QStringLiteral(" Order By CicloId, ProcesoId, ObjetivoId, RiesgoId, PrioridadId");
}

// Riesgos is inner-joined, so an observation whose risk is not in that table drops out, while
// recommendation and management unit are left-joined and may be missing. An observation with two
// enabled recommendations gives two rows. The aliases A and B inside the F subquery are local to
// it and do not clash with the cycles and processes.
QString internalAuditObservations(const QString &id, const QString &inList)
{
    const QString inner =
        QStringLiteral("Select A.AuditoriaId , A.PlanId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , "
                       "C.ObjetivoId , C.TareaId , C.ObservacionId , C.Observacion , "
                       "C.Descripcion As ObservacionDescripcion , C.CorreccionEstimada , C.CorreccionReal , "
                       "C.Consecuencia , C.ComentarioAuditado , Coalesce(D.Recomendacion,'') As Recomendacion , "
                       "C.RiesgoId , ('Riesgo : '+E.Riesgo) As Riesgo , C.PrioridadId , F.Gerencia ")
        + CrLf + CiclosProcesos + CrLf + JoinObservaciones + CrLf
        // Only enabled recommendations: a deleted one would print and
        // repeat its observation.
        + QStringLiteral("Left Join ( Select * From AuditoriasRecomendaciones Where IsEnabled = 1 ) D ")
        + RecommendationKeys + CrLf + QStringLiteral("Inner Join Riesgos E On C.RiesgoId = E.RiesgoId ") + CrLf
        + QStringLiteral("Left Join ( Select A.EmpleadoId , B.Gerencia From Empleados A Left Join Gerencias B "
                         "On A.GerenciaId = B.GerenciaId ) F On C.AuditadoId = F.EmpleadoId ")
        + CrLf + Qualifying + inList;
    return QStringLiteral("Select * From ( ") + inner + ofAudit(id) + ObservationOrder + QStringLiteral("ObservacionId");
}

// Left joins keep an auditee who has no employee record or no management unit, with a null
// Gerencia. There is no Order By, so the row order is up to the database.
QString copyList(const QString &id)
{
    return QStringLiteral("Select A.* , C.Gerencia From AuditoriasAuditados A Left Join Empleados B "
                          "On A.AuditadoId = B.EmpleadoId Left Join Gerencias C On B.GerenciaId = C.GerenciaId "
                          "Where A.AuditoriaId = ")
           + q(id);
}

} // namespace QvInformes::audit::queries
