// Query texts of the follow-up reports, in the suite's dialect.
#include "followup/FollowUpQueries.h"

namespace QvInformes::followup::queries {

QString observations(const QString &condition)
{
    static const QString inner = QStringLiteral(
        "Select A.EntidadId , A.EjercicioId , A.ObservacionSeguimientoId , A.ObservacionSeguimientoNumero , "
        "A.AuditoriaFecha , A.AuditoriaId , A.Auditoria , A.TipoObservacionId , A.RiesgoId , A.Riesgo , A.EstadoId , "
        "A.Estado , A.PrioridadId , Coalesce(A.CorreccionEstimada,Convert(DateTime,'1900-01-01')) As CorreccionOriginal , "
        "A.CorreccionReal , A.GerenciaId , A.Gerencia , A.Observacion , A.Descripcion , B.Recomendacion , "
        "A.ComentarioAuditor , A.ComentarioAuditado , A.Consecuencia , C.PedidoId , C.Responsable , C.FechaSeguimiento , "
        "C.FechaNueva , Coalesce(C.Comentario,'N/A') As Comentario , FechaSeguimientoActual As FechaX \r\n"
        "From \r\n"
        "( Select A.* , B.Estado , C.Riesgo , D.Gerencia From ObservacionesSeguimiento A Left Join TipoEstadosSeguimiento B "
        "On A.EstadoId = B.EstadoId Left Join Riesgos C On A.RiesgoId = C.RiesgoId Left Join Gerencias D On A.GerenciaId = "
        "D.GerenciaId Where A.ObservacionRelacionId = 0 ) A \r\n"
        "Left Join \r\n"
        "( Select ObservacionSeguimientoId , Max(Convert(VarChar(8000),Recomendacion)) As Recomendacion From "
        "ObservacionesSeguimientoRecomendaciones Group By ObservacionSeguimientoId ) B \r\n"
        "On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId \r\n"
        "Left Join \r\n"
        "( Select A.ObservacionSeguimientoId , A.PedidoId , A.FechaPedido As FechaSeguimiento , A.FechaRespuesta As "
        "FechaNueva , C.Gerencia As Responsable , Convert(VarChar(8000),A.Pedido)+' '+Convert(VarChar(8000),A.Respuesta) "
        "As Comentario From ObservacionesSeguimientoPedidos A Left Join Empleados B On A.AuditadoId = B.EmpleadoId Left "
        "Join Gerencias C On B.GerenciaId = C.GerenciaId ) C \r\n"
        "On A.ObservacionSeguimientoId = C.ObservacionSeguimientoId \r\n"
        "Inner Join \r\n"
        "( Select ObservacionSeguimientoId , Max(FechaSeguimientoActual) As FechaSeguimientoActual From ( Select "
        "A.ObservacionSeguimientoId , A.FechaRespuesta As FechaSeguimientoActual From ObservacionesSeguimientoPedidos A "
        "Inner Join ( Select ObservacionSeguimientoId , Max(PedidoId) As PedidoId From ObservacionesSeguimientoPedidos "
        "Group By ObservacionSeguimientoId ) B On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId And A.PedidoId "
        "= B.PedidoId Union All Select ObservacionSeguimientoId , Coalesce(CorreccionEstimada,Convert(DateTime,"
        "'1900-01-01')) From ObservacionesSeguimiento As FechaSeguimientoActual ) A Group By ObservacionSeguimientoId ) D "
        "\r\n"
        "On  A.ObservacionSeguimientoId = D.ObservacionSeguimientoId");
    return QStringLiteral("Select * From ( ") + inner + QStringLiteral(" ) A ") + condition +
           QStringLiteral(" Order By ObservacionSeguimientoId , PedidoId");
}

QString relatedObservations(qint64 id)
{
    return QStringLiteral("Select A.ObservacionSeguimientoId , A.Observacion , Coalesce(B.AuditoriaNumero,'') As "
                          "AuditoriaNumero , A.Auditoria From ObservacionesSeguimiento A Left Join AuditoriasHeader B "
                          "On A.AuditoriaId = B.AuditoriaId Where A.ObservacionRelacionId = ") +
           QString::number(id);
}

} // namespace QvInformes::followup::queries
