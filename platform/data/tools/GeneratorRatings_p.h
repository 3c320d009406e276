// Rating models and audit ratings of a generated database, written in SQL
// from the plan and the generated audits, so that the model sheets and the
// rating reports have something to print. Values come from the keys, never
// from random(): the same seed gives the same database. Header-only: the
// programs that generate databases compile the generator's one source file.
#pragma once
#include "data/SqliteConnection.h"

#include <QStringList>

namespace qv::data::generator {

// Rating models of the plan (one per audit type, with the formulas of every
// node and the score bands) and the rating of every closed generated audit,
// unless the scripts gave models of their own. False with `error` on a
// failed statement.
inline bool addRatings(SqliteConnection &connection, QString *error)
{
    // Formula texts in their six-item form: the weights Ka to Ke and Kp,
    // then the expression.
    const QStringList statements{
        // One model per audit type, for the plan of the entity.
        QStringLiteral(
            "Insert Into ModelosCalificacionHeader (ModeloId, Modelo, TipoMetodoId, PlanId, EjercicioId, EntidadId, "
            "TipoAuditoriaId, Formula, Descripcion) "
            "Select T.TipoAuditoriaId, 'Modelo de Calificación - ' || T.TipoAuditoria, 1 + (T.TipoAuditoriaId + 1) % 2, "
            "E.PlanId, 2009, E.EntidadId, T.TipoAuditoriaId, 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[100]:[mVALCiclos]', "
            "'Pondera cada ciclo según su criticidad para las auditorías de tipo ' || T.TipoAuditoria || '.' "
            "From TipoAuditorias T Inner Join Entidades E On E.EntidadId = (Select Min(EntidadId) From Entidades) "
            "Where E.PlanId Is Not Null And Not Exists (Select 1 From ModelosCalificacionHeader)"),
        QStringLiteral("Insert Into ModelosCalificacionPuntajes (ModeloId, PuntajeId, Puntaje, Desde, Hasta) "
                       "Select M.ModeloId, B.PuntajeId, B.Puntaje, B.Desde, B.Hasta From ModelosCalificacionHeader M, "
                       "(Select 1 As PuntajeId, 'Satisfactorio' As Puntaje, 0 As Desde, 40 As Hasta Union All "
                       "Select 2, 'Necesita Mejoras', 40, 70 Union All Select 3, 'Insatisfactorio', 70, 101) B "
                       "Where Not Exists (Select 1 From ModelosCalificacionPuntajes P Where P.ModeloId = M.ModeloId)"),
        QStringLiteral("Insert Into ModelosCalificacionCiclos (ModeloId, PlanId, CicloId, Formula) "
                       "Select M.ModeloId, C.PlanId, C.CicloId, 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[' || "
                       "Case When C.CicloId <= 2 Then 40 Else 20 End || ']:[mVALProcesos]*Kp[PP]/100' "
                       "From ModelosCalificacionHeader M Inner Join Ciclos C On C.PlanId = M.PlanId "
                       "Where Not Exists (Select 1 From ModelosCalificacionCiclos X Where X.ModeloId = M.ModeloId)"),
        QStringLiteral("Insert Into ModelosCalificacionProcesos (ModeloId, PlanId, CicloId, ProcesoId, Formula) "
                       "Select M.ModeloId, P.PlanId, P.CicloId, P.ProcesoId, 'Ka[AA]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[50]:"
                       "((([mVALObservaciones]*100)/(Ka[AA]*[mCNTObservaciones])/[mTOTObjetivos])*[mCNTObjetivos])"
                       "*Kp[PP]/100' From ModelosCalificacionHeader M Inner Join Procesos P On P.PlanId = M.PlanId "
                       "Where Not Exists (Select 1 From ModelosCalificacionProcesos X Where X.ModeloId = M.ModeloId)"),
        QStringLiteral("Insert Into ModelosCalificacionObjetivos (ModeloId, PlanId, CicloId, ProcesoId, ObjetivoId, Formula) "
                       "Select M.ModeloId, O.PlanId, O.CicloId, O.ProcesoId, O.ObjetivoId, "
                       "'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[100]:[mVALObservaciones]*Kp[PP]/100' "
                       "From ModelosCalificacionHeader M Inner Join Objetivos O On O.PlanId = M.PlanId "
                       "Where Not Exists (Select 1 From ModelosCalificacionObjetivos X Where X.ModeloId = M.ModeloId)"),
        QStringLiteral("Insert Into ModelosCalificacionTareas (ModeloId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, "
                       "Formula) Select M.ModeloId, T.PlanId, T.CicloId, T.ProcesoId, T.ObjetivoId, T.TareaId, "
                       "'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[100]:[mVALObservaciones]*Kp[PP]/100' "
                       "From ModelosCalificacionHeader M Inner Join Tareas T On T.PlanId = M.PlanId "
                       "Where Not Exists (Select 1 From ModelosCalificacionTareas X Where X.ModeloId = M.ModeloId)"),
        // The rating of every closed generated audit, with the model of its type.
        QStringLiteral(
            "Insert Into CalificacionesHeader (AuditoriaId, ModeloId, Formula, CalificacionAjustada, Observaciones, "
            "Calificacion, Conclusion) "
            "Select A.AuditoriaId, M.ModeloId, M.Formula, R.Valor, 'Calificación de la auditoría de la sucursal.', "
            "Case When R.Valor < 40 Then 'Satisfactorio' When R.Valor < 70 Then 'Necesita Mejoras' "
            "Else 'Insatisfactorio' End, 'El control interno de la sucursal fue evaluado con el modelo de su tipo.' "
            "From AuditoriasHeader A Inner Join ModelosCalificacionHeader M On M.TipoAuditoriaId = A.TipoAuditoriaId "
            "Inner Join (Select AuditoriaId, (Length(AuditoriaId) * 7 + Cast(Substr(AuditoriaId, 2) As Integer) * 13) % 90 "
            "+ 5 As Valor From AuditoriasHeader) R On R.AuditoriaId = A.AuditoriaId "
            "Where A.EstadoId = 5 And A.AuditoriaId Like 'G%' "
            "And Not Exists (Select 1 From CalificacionesHeader X Where X.AuditoriaId = A.AuditoriaId)"),
        QStringLiteral("Insert Into CalificacionesCiclos (AuditoriaId, PlanId, CicloId, Formula, CalificacionAjustada) "
                       "Select C.AuditoriaId, C.PlanId, C.CicloId, 'Kp[40]', (H.CalificacionAjustada + C.CicloId * 11) % 100 "
                       "From AuditoriasCiclos C Inner Join CalificacionesHeader H On H.AuditoriaId = C.AuditoriaId "
                       "Where C.AuditoriaId Like 'G%'"),
        QStringLiteral("Insert Into CalificacionesProcesos (AuditoriaId, PlanId, CicloId, ProcesoId, Formula, "
                       "CalificacionAjustada) Select P.AuditoriaId, P.PlanId, P.CicloId, P.ProcesoId, 'Kp[50]', "
                       "(H.CalificacionAjustada + P.CicloId * 11 + P.ProcesoId * 5) % 100 "
                       "From AuditoriasProcesos P Inner Join CalificacionesHeader H On H.AuditoriaId = P.AuditoriaId "
                       "Where P.AuditoriaId Like 'G%'"),
        QStringLiteral("Insert Into CalificacionesObjetivos (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, Formula, "
                       "CalificacionAjustada) Select O.AuditoriaId, O.PlanId, O.CicloId, O.ProcesoId, O.ObjetivoId, "
                       "'Kp[100]', 50 From AuditoriasObjetivos O Inner Join CalificacionesHeader H "
                       "On H.AuditoriaId = O.AuditoriaId Where O.AuditoriaId Like 'G%'"),
        QStringLiteral("Insert Into CalificacionesTareas (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, "
                       "Formula, CalificacionAjustada) Select T.AuditoriaId, T.PlanId, T.CicloId, T.ProcesoId, "
                       "T.ObjetivoId, T.TareaId, 'Kp[100]', 50 From AuditoriasTareas T Inner Join CalificacionesHeader H "
                       "On H.AuditoriaId = T.AuditoriaId Where T.AuditoriaId Like 'G%'"),
    };
    for (const QString &sql : statements) {
        if (!connection.exec(sql)) {
            *error = connection.lastError();
            return false;
        }
    }
    return true;
}

} // namespace qv::data::generator
