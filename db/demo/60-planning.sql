-- Work plan, events and summary demo: a task with no creation record and an
-- inactive task without working papers, a second paper without its file, a
-- disabled event and one not yet held, an audit task without scope, a
-- pending observation without the auditor's comment and a closed audit
-- whose overall observation has two lines, a backslash and braces.

Update Tareas Set FechaAlta = '1900-01-01', FechaModificacion = Null
  Where PlanId = 1 And CicloId = 1 And ProcesoId = 1 And ObjetivoId = 1 And TareaId = 2;
Insert Into Tareas (PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, Alcance, Soporte, IsEnabled,
                    Usuario, FechaAlta, FechaModificacion)
  Values (1, 1, 1, 1, 3, 'Recuento de valores en tránsito', 'Contar los valores remitidos y no recibidos',
          'Remesas del último mes', 'Planilla de remesas', 0, 'lgimenez', '2009-01-12', '2009-06-30');
Insert Into PapelesTrabajo (PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, PapelId, Papel, Documento)
  Values (1, 1, 1, 1, 1, 2, 'Planilla de recuento de billetes', Null);

Insert Into AuditoriasEventos (AuditoriaId, EventoId, Evento, FechaEstimada, FechaReal, Cumplido, Comentarios, Usuario, IsEnabled)
  Values ('2009001', 5, 'Seguimiento anulado', '2009-04-01', '2009-04-02', 1, 'Cargado por error.', 'rnunez', 0);
Insert Into AuditoriasEventos (AuditoriaId, EventoId, Evento, FechaEstimada, FechaReal, Cumplido, Comentarios, Usuario, IsEnabled)
  Values ('2009001', 6, 'Presentación al Comité', '2009-04-15', Null, 0, 'A la espera de fecha.', 'lgimenez', 1);

Insert Into AuditoriasTareas (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, Alcance, Soporte, IsEnabled)
  Values ('2009002', 1, 1, 2, 1, 2, 'Conciliación de partidas transitorias', 'Conciliar las cuentas transitorias', '', '', 1);

Update AuditoriasObservaciones Set ComentarioAuditor = Null
  Where AuditoriaId = '2009003' And CicloId = 3 And ProcesoId = 1 And ObjetivoId = 1 And TareaId = 1 And ObservacionId = 2;

Update AuditoriasHeader Set ObservacionAuditoria = 'Usuarios genéricos en uso.' || char(13) || char(10) ||
    'Papeles en \\srv\auditoria\2009 {borrador}.'
  Where AuditoriaId = '2009003';
