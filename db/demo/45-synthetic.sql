-- Synthetic and internal-audit reports: an observation of audit 2009001
-- that qualifies (enabled, active, risk 2) but has no enabled
-- recommendation, so the recommendations list shows "ATENCIÓN FALTA
-- RECOMENDACIÓN" and the internal-audit report "Sin Recomendación".
Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, CorreccionEstimada, CorreccionReal,
  RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, IsEnabled, IsActive) Values
  ('2009001', 1, 3, 1, 1, 1, 3, 'Perfiles con permisos de administrador',
   'Cuatro usuarios operativos tienen el perfil de administrador del sistema central.',
   'Los perfiles no se revisan desde la implantación del sistema.',
   'Riesgo de modificaciones no autorizadas en parámetros del sistema.',
   'Se revisarán los perfiles con Seguridad Informática.', '2009-06-30', '2009-06-22', 2, 2, 0, 2, 'E100', 1, 1);
