#include "import/ImportQueries.h"

#include "data/SqlQuote.h"
#include "runtime/MFunciones.h"

namespace QvSeguimiento::ImportQueries {
namespace {

// A combo's id: the text before its first "-", as a whole number.
QString NumericId(const QString &comboText)
{
    return QString::number(WholeNumber(GetToken(qv::Variant(comboText), QStringLiteral("-"), 0)));
}

// One audit observation by its origin: audit (quoted), plan, cycle,
// process, objective, task and observation.
QString OriginConditions(const QString &auditoriaId, qint32 planId, qint32 cicloId, qint32 procesoId,
                         qint32 objetivoId, qint32 tareaId, qint32 observacionId)
{
    // One pass of arg(): a "%2" inside the audit id stays as written.
    const auto n = [](qint32 v) { return QString::number(v); };
    return QStringLiteral("AuditoriaId = %1 And PlanId = %2 And CicloId = %3 And ProcesoId = %4 And ObjetivoId = %5 "
                          "And TareaId = %6 And ObservacionId = %7")
        .arg(qv::data::quoted(auditoriaId), n(planId), n(cicloId), n(procesoId), n(objetivoId), n(tareaId),
             n(observacionId));
}

} // namespace

QString SearchQuery(const SearchFilters &f)
{
    QString inner = QStringLiteral(
        "Select B.EntidadId , B.EjercicioId , A.AuditoriaId+'-'+B.Auditoria As AuditoriaId , A.PlanId , "
        "Convert(VarChar,A.CicloId)+'-'+C.Ciclo As CicloId , Convert(VarChar,A.ProcesoId)+'-'+D.Proceso As ProcesoId , "
        "A.ObjetivoId , A.TareaId , A.ObservacionId , A.Observacion , A.Descripcion , A.ComentarioAuditor , "
        "A.Consecuencia , A.CorreccionEstimada , A.CorreccionReal , A.RiesgoId , A.PrioridadId , A.Valor , "
        "A.ComentarioAuditado , A.AuditadoId , A.TipoObservacionId , A.IsActive , A.IsEnabled , A.Usuario , "
        "B.FechaEstado5 , B.SucursalId \r\n");
    inner += QStringLiteral(
        "From ( Select * From ( Select * From AuditoriasObservaciones Where IsEnabled = 1 And IsActive = 1 And "
        "Year(CorreccionReal) < 2000 ) A Where Not Exists ( Select * From ObservacionesSeguimiento B Where "
        "A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId "
        "And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId And A.ObservacionId = B.ObservacionId ) ) A "
        "Inner Join AuditoriasHeader B On A.AuditoriaId = B.AuditoriaId Inner Join AuditoriasCiclos C On "
        "A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId Inner Join AuditoriasProcesos D "
        "On A.AuditoriaId = D.AuditoriaId And A.PlanId = D.PlanId And A.CicloId = D.CicloId And A.ProcesoId = D.ProcesoId  \r\n");
    inner += QStringLiteral(" Where B.EstadoId = 5 ");
    QString risks;
    for (const QString &id : f.riskIds)
        risks += QString::number(WholeNumber(qv::Variant(id))) + QStringLiteral(" ,");
    if (!risks.isEmpty())
        inner += QStringLiteral(" And RiesgoId In ( ") + risks.chopped(1) + QStringLiteral(")");
    // Audit ids are texts: quoted, so 'G000001' and a quote in an id both hold.
    if (!f.auditoria.isEmpty())
        inner += QStringLiteral(" And B.AuditoriaId = ")
                 + qv::data::quoted(GetToken(qv::Variant(f.auditoria), QStringLiteral("-"), 0));
    if (!f.entidad.isEmpty())
        inner += QStringLiteral(" And B.EntidadId = ") + NumericId(f.entidad);
    if (!f.ejercicio.isEmpty())
        inner += QStringLiteral(" And B.EjercicioId = ") + NumericId(f.ejercicio);
    if (!f.ciclo.isEmpty())
        inner += QStringLiteral(" And A.CicloId = ") + NumericId(f.ciclo);
    if (!f.proceso.isEmpty())
        inner += QStringLiteral(" And A.ProcesoId = ") + NumericId(f.proceso);
    QString order = QStringLiteral(" ) A");
    if (f.viewAs == 1)
        order = QStringLiteral(" ) A Order By AuditoriaId Asc");
    else if (f.viewAs == 2)
        order = QStringLiteral(" ) A Order By CicloId Asc , ProcesoId Asc");
    return QStringLiteral("Select * From ( ") + inner + order;
}

QString UnderFollowUpQuery(const QString &auditoriaId, qint32 planId, qint32 cicloId, qint32 procesoId,
                           qint32 objetivoId, qint32 tareaId, qint32 observacionId)
{
    return QStringLiteral("Select ObservacionSeguimientoId From ObservacionesSeguimiento Where ")
           + OriginConditions(auditoriaId, planId, cicloId, procesoId, objetivoId, tareaId, observacionId)
           + QStringLiteral(" Order By ObservacionSeguimientoId");
}

QString AuditoresQuery(const QString &auditoriaId)
{
    return QStringLiteral("Select * From AuditoriasAuditores Where AuditoriaId = ") + qv::data::quoted(auditoriaId)
           + QStringLiteral(" Order By OrdenId Asc");
}

QString RecomendacionesQuery(const QString &auditoriaId, qint32 planId, qint32 cicloId, qint32 procesoId,
                             qint32 objetivoId, qint32 tareaId, qint32 observacionId)
{
    return QStringLiteral("Select * From AuditoriasRecomendaciones Where ")
           + OriginConditions(auditoriaId, planId, cicloId, procesoId, objetivoId, tareaId, observacionId);
}

QStringList DeleteAllStatements()
{
    return {QStringLiteral("Delete ObservacionesSeguimiento"), QStringLiteral("Delete ObservacionesSeguimientoAcciones"),
            QStringLiteral("Delete ObservacionesSeguimientoPedidos"),
            QStringLiteral("Delete ObservacionesSeguimientoRecomendaciones"),
            QStringLiteral("Delete ObservacionesSeguimientoRiesgos"),
            QStringLiteral("Delete ObservacionesSeguimientoAtributos")};
}

} // namespace QvSeguimiento::ImportQueries
