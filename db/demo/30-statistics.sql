-- Rows for the follow-up statistics: a central area and the systems cycle
-- 780 ("AC", "TI"), an unrated risk, a fiscal year in the attributes of 12
-- (assumed in 2009, registered in 2008), and open observations due about 1,
-- 3 and 6 months before 15 June 2009, so that every age band has one.
-- Their risks and feasibilities make none of them critical or
-- non-critical, and none is closed, so the detail reports of a period show
-- the same rows.
Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria,
  AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId,
  FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance,
  TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion) Values
  (901, '901', 'S0901', 'Auditoría de Casa Central 2009', '2009-02-10', 1, 820, 2009, 1, 2, 1, 1, 1, 1,
   'Legajos de crédito incompletos', 'Faltan garantías en tres legajos de Casa Central.', '', '', '', 1, 3, 2,
   1, '2009-03-12', '1900-01-01', 'A003', 'E100', 1, 0, 0, 2, 1, 1, 'lgimenez', '2009-02-10', '1900-01-01'),
  (902, '902', 'S0902', 'Auditoría de Sistemas 2009', '2009-01-05', 1, 820, 2009, 1, 780, 1, 1, 1, 1,
   'Respaldos sin prueba de recuperación', 'No se prueban las copias de resguardo.', '', '', '', 3, 1, 2,
   3, '2008-12-20', '1900-01-01', 'A003', 'E100', 1, 0, 0, 2, 2, 1, 'lgimenez', '2009-01-05', '1900-01-01'),
  (903, '903', 'S0903', 'Auditoría Sucursal Norte 2009', '2009-04-20', 1, 5, 2009, 1, 1, 1, 1, 1, 1,
   'Arqueo sin firma del tesorero', 'Un arqueo de abril sin firma.', '', '', '', 2, 0, 2,
   0, '2009-05-14', '1900-01-01', 'A003', 'E100', 1, 0, 0, 2, 1, 1, 'lgimenez', '2009-04-20', '1900-01-01');

Insert Into ObservacionesSeguimientoAtributos (ObservacionSeguimientoId, Atributo001, Atributo002, IsEnabled, Usuario,
  FechaAlta, FechaModificacion) Values
  (12, '2009', '', 1, 'lgimenez', '2009-02-15', '1900-01-01');
