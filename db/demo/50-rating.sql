-- Rating demo: observation values as scores out of 7 (what the preliminary
-- rating reads) and formula texts in their six-item form, with the model's
-- weights (cycles 40, 40 and 20, processes 50, objectives and tasks 100).

Update AuditoriasObservaciones Set Valor = Case
    When CicloId = 1 And ProcesoId = 1 And TareaId = 1 Then 5
    When CicloId = 1 And ProcesoId = 1 And TareaId = 2 Then 4
    When CicloId = 1 And ProcesoId = 2 Then 3
    When CicloId = 2 And ProcesoId = 1 Then 6
    When CicloId = 2 And ProcesoId = 2 Then 2
    When CicloId = 3 And ProcesoId = 1 Then 3
    Else Valor End
  Where AuditoriaId = '2009001' And IsEnabled = 1 And RiesgoId In (1, 2);
Update AuditoriasObservaciones Set Valor = 4 Where AuditoriaId = '2008005' And Valor = 3500;

Update ModelosCalificacionObjetivos Set Formula = 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[100]:[mVALObservaciones]*Kp[PP]/100';
Update ModelosCalificacionTareas Set Formula = 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[100]:[mVALObservaciones]*Kp[PP]/100';

Update CalificacionesCiclos Set Formula = 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[' ||
    (Select Replace(Replace(M.Formula, 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[', ''), ']:[mVALProcesos]*Kp[PP]/100', '')
       From ModelosCalificacionCiclos M Where M.ModeloId = 1 And M.PlanId = CalificacionesCiclos.PlanId And M.CicloId = CalificacionesCiclos.CicloId)
    || ']:[mVALProcesos]*Kp[PP]/100';
Update CalificacionesProcesos Set Formula =
    'Ka[AA]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[50]:((([mVALObservaciones]*100)/(Ka[AA]*[mCNTObservaciones])/[mTOTObjetivos])*[mCNTObjetivos])*Kp[PP]/100';
Update CalificacionesObjetivos Set Formula = 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[100]:[mVALObservaciones]*Kp[PP]/100';
Update CalificacionesTareas Set Formula = 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[100]:[mVALObservaciones]*Kp[PP]/100';
