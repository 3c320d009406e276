-- Findings the import screen offers: in the closed audit 2009003 one with
-- two recommendations, one without an auditee, one of low risk (its box
-- starts unchecked); and one in the open audit 2009004, never offered.
Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, CorreccionEstimada, CorreccionReal,
  RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, IsEnabled, IsActive, Usuario) Values
  ('2009003', 1, 3, 1, 1, 1, 3, 'Copias de resguardo sin prueba de recuperación',
   'No consta ninguna prueba de recuperación de las copias de los últimos doce meses.', '',
   'Pérdida de datos ante una contingencia.', 'Se programarán pruebas trimestrales.', '2009-09-30', '1900-01-01',
   1, 1, 0, 2, 'E400', 1, 1, 'rnunez'),
  ('2009003', 1, 3, 1, 1, 1, 4, 'Bitácora de cambios incompleta',
   'Once cambios a producción sin registro en la bitácora.', '', 'Cambios sin autorización ni rastro.', '',
   '1900-01-01', '1900-01-01', 2, 2, 0, 2, '', 1, 1, 'rnunez'),
  ('2009003', 1, 3, 1, 1, 1, 5, 'Inventario de equipos desactualizado',
   'El inventario no refleja tres equipos dados de baja.', '', 'Diferencias de inventario.', 'Se actualizará el inventario.',
   '2009-08-31', '1900-01-01', 3, 3, 0, 2, 'E400', 1, 1, 'rnunez'),
  ('2009004', 1, 3, 1, 1, 1, 9, 'Arqueos sin firma del tesorero',
   'Tres arqueos de caja sin la firma del tesorero.', '', 'Diferencias de caja sin responsable.', '',
   '2009-12-31', '1900-01-01', 2, 2, 0, 2, 'E300', 1, 1, 'rnunez');
Insert Into AuditoriasRecomendaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  RecomendacionId, Recomendacion, GerenciaId, IsEnabled) Values
  ('2009003', 1, 3, 1, 1, 1, 3, 1, 'Probar la recuperación de las copias cada trimestre.', 3, 1),
  ('2009003', 1, 3, 1, 1, 1, 3, 2, 'Guardar una copia fuera del edificio.', 4, 1);
