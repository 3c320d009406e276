-- Demo audits of the entity: one delivered with findings of every risk, one
-- without observations, one whose branch (9) has no row in
-- EntidadesSucursales, one planned with rich-text findings; and the
-- follow-up of the first audit's findings with history, log and requests.

Insert Into AuditoriasHeader (AuditoriaId, PlanId, AuditoriaNumero, Auditoria, EntidadId, SucursalId, EjercicioId,
  TipoAuditoriaId, EstadoId, FechaInforme, FechaEstimadaIni, FechaEstimadaFin, FechaRealIni, FechaRealFin,
  ObjetivoAuditoria, AlcanceAuditoria, CosideracionAuditoria, PlanAccionAuditoria, ObservacionAuditoria, ComentarioAuditoria,
  Usuario, FechaAlta, FechaModificacion) Values
  ('2009001', 1, '001/2009', 'Auditoría Integral Sucursal Río Cuarto', 1, 2, 2009, 1, 3, '2009-03-20',
   '2009-03-02', '2009-03-06', '2009-03-02', '2009-03-09',
   'Evaluar el sistema de control interno de la sucursal y el cumplimiento de las normas del Banco Central.',
   'Tesorería, créditos y seguridad lógica, por el período enero-febrero de 2009.',
   'La revisión se realizó sobre bases selectivas según normas de auditoría interna.',
   'La gerencia de la sucursal se comprometió a regularizar las observaciones antes del 30/06/2009.',
   'Se detectaron debilidades en el arqueo de caja y en la integridad de los legajos de crédito.',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 El ambiente de control de la sucursal es \b razonable\b0 , con excepci\''f3n de los aspectos se\''f1alados.\par }',
   'lgimenez', '2009-02-20', '2009-03-20'),
  ('2009002', 1, '002/2009', 'Auditoría de Procesos Sucursal Tucumán', 1, 3, 2009, 2, 2, '2009-04-17',
   '2009-04-13', '2009-04-17', '2009-04-13', '1900-01-01',
   'Verificar el proceso de conciliaciones bancarias.', 'Conciliaciones de marzo de 2009.', '', '', '', '',
   'rnunez', '2009-04-01', '1900-01-01'),
  ('2009003', 1, '003/2009', 'Auditoría de Sistemas Agencia Villa María', 1, 9, 2009, 3, 5, '2009-05-22',
   '2009-05-18', '2009-05-22', '2009-05-18', '2009-05-22',
   'Evaluar la administración de usuarios de la agencia.', 'Usuarios activos al 30/04/2009.', '',
   'Depurar los usuarios sin actividad.', 'Usuarios genéricos en uso.', 'Sin comentarios adicionales.',
   'tibanez', '2009-05-10', '2009-05-25'),
  ('2009004', 1, '004/2009', 'Auditoría Integral Sucursal Mendoza', 1, 4, 2009, 1, 1, '2009-06-12',
   '2009-06-08', '2009-06-12', '1900-01-01', '1900-01-01',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Revisi\''f3n integral de la sucursal.\par }',
   'Tesorería.', '', '', '', '', 'lgimenez', '2009-06-01', '1900-01-01');

Insert Into AuditoriasInformes (AuditoriaId, PrincipalesObservaciones) Values
  ('2009001', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Principales observaciones: diferencias de arqueo y legajos incompletos.\par }');

Insert Into AuditoriasAuditados (AuditoriaId, AuditadoId, Auditado, FuncionId, OrdenId) Values
  ('2009001', 'E100', 'Jorge Peña', 5, 1), ('2009001', 'E101', 'Silvia Muñoz', 6, 2), ('2009001', 'E102', 'Andrés Castaño', 7, 3),
  ('2009002', 'E200', 'Claudia Ríos', 5, 1), ('2009002', 'E201', 'Héctor Zúñiga', 6, 2),
  ('2009003', 'E400', 'Gustavo Orellana', 3, 1),
  ('2009004', 'E300', 'Verónica Sáenz', 5, 1);

Insert Into AuditoriasAuditores (AuditoriaId, AuditorId, Auditor, FuncionId, OrdenId) Values
  ('2009001', 'A002', 'Ricardo Núñez', 2, 1), ('2009001', 'A003', 'Laura Giménez', 3, 2), ('2009001', 'A004', 'Tomás Ibáñez', 4, 3),
  ('2009002', 'A002', 'Ricardo Núñez', 2, 1), ('2009002', 'A004', 'Tomás Ibáñez', 4, 2),
  ('2009003', 'A004', 'Tomás Ibáñez', 4, 1),
  ('2009004', 'A003', 'Laura Giménez', 3, 1);

Insert Into AuditoriasEventos (AuditoriaId, EventoId, Evento, FechaEstimada, FechaReal, Cumplido) Values
  ('2009001', 1, 'Inicio de la auditoría', '2009-03-02', '2009-03-02', 1),
  ('2009001', 2, 'Fin del trabajo de campo', '2009-03-06', '2009-03-09', 1),
  ('2009001', 3, 'Reunión de cierre', '2009-03-13', '2009-03-16', 1),
  ('2009001', 4, 'Entrega del informe', '2009-03-20', '2009-03-23', 1),
  ('2009002', 1, 'Inicio de la auditoría', '2009-04-13', '2009-04-13', 1),
  ('2009002', 4, 'Entrega del informe', '2009-04-24', '1900-01-01', 0),
  ('2009003', 4, 'Entrega del informe', '2009-05-29', '2009-05-29', 1);

-- Plan tree of each audit.
Insert Into AuditoriasCiclos (AuditoriaId, PlanId, CicloId, Ciclo)
  Select A.AuditoriaId, C.PlanId, C.CicloId, C.Ciclo From AuditoriasHeader A, Ciclos C
  Where A.AuditoriaId In ('2009001', '2009004') Or (A.AuditoriaId = '2009002' And C.CicloId = 1) Or (A.AuditoriaId = '2009003' And C.CicloId = 3);
Insert Into AuditoriasProcesos (AuditoriaId, PlanId, CicloId, ProcesoId, Proceso)
  Select A.AuditoriaId, P.PlanId, P.CicloId, P.ProcesoId, P.Proceso From AuditoriasCiclos A
  Inner Join Procesos P On A.PlanId = P.PlanId And A.CicloId = P.CicloId
  Where Not (A.AuditoriaId = '2009002' And P.ProcesoId = 1);
Insert Into AuditoriasObjetivos (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance)
  Select A.AuditoriaId, O.PlanId, O.CicloId, O.ProcesoId, O.ObjetivoId, O.Objetivo, O.Descripcion, O.Alcance From AuditoriasProcesos A
  Inner Join Objetivos O On A.PlanId = O.PlanId And A.CicloId = O.CicloId And A.ProcesoId = O.ProcesoId;
Insert Into AuditoriasTareas (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, TareasAdicionales, TareasNoRealizadas, Alcance, Soporte)
  Select A.AuditoriaId, T.PlanId, T.CicloId, T.ProcesoId, T.ObjetivoId, T.TareaId, T.Tarea, T.Descripcion,
         '', Case When T.TareaId = 2 Then 'No se realizó por falta de tiempo.' Else '' End, T.Alcance, T.Soporte
  From AuditoriasObjetivos A
  Inner Join Tareas T On A.PlanId = T.PlanId And A.CicloId = T.CicloId And A.ProcesoId = T.ProcesoId And A.ObjetivoId = T.ObjetivoId;

-- Findings. CorreccionReal 1900-01-01 means still pending.
Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, CorreccionEstimada, CorreccionReal,
  RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, IsEnabled, IsActive) Values
  ('2009001', 1, 1, 1, 1, 1, 1, 'Diferencia en arqueo de caja',
   'En el arqueo sorpresivo del 03/03/2009 se detectó un faltante de $ 1.250 en la caja Nº 2.',
   'El faltante no fue registrado en la cuenta de diferencias de caja.',
   'Riesgo de pérdida de fondos y de exposición a fraudes.',
   'El cajero repuso el faltante el mismo día; se reforzará el control diario.',
   '2009-04-30', '1900-01-01', 1, 1, 1250, 1, 'E101', 1, 1),
  ('2009001', 1, 1, 1, 1, 2, 1, 'Tesoro sin doble custodia',
   'El tesoro se abre con una sola llave; la segunda permanece en poder del mismo funcionario.',
   'Incumple la norma interna de doble custodia.',
   'Riesgo de sustracción sin control por oposición.',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se asign\''f3 la segunda llave al \b Jefe de Operaciones\b0 .\par }',
   '2009-04-15', '2009-04-10', 1, 2, 0, 2, 'E100', 1, 1),
  ('2009001', 1, 1, 2, 1, 1, 1, 'Partidas pendientes de conciliación con antigüedad mayor a 90 días',
   'Existen 14 partidas sin conciliar por un total de $ 38.400.',
   'Las partidas no cuentan con seguimiento documentado.',
   'Posibles errores contables no detectados a tiempo.',
   '', '2009-05-31', '1900-01-01', 2, 1, 38400, 1, 'E101', 1, 1),
  ('2009001', 1, 2, 1, 1, 1, 1, 'Préstamos aprobados excediendo facultades',
   'Dos préstamos por $ 120.000 fueron aprobados por el gerente sin la firma del comité de créditos.',
   'Se excedieron las facultades crediticias delegadas.',
   'Riesgo de crédito no evaluado por la instancia correspondiente.',
   'Se presentarán los préstamos al comité para su ratificación.',
   '2009-04-30', '1900-01-01', 1, 1, 120000, 2, 'E100', 1, 1),
  ('2009001', 1, 2, 2, 1, 1, 1, 'Legajos de clientes incompletos',
   'De 30 legajos revisados, 7 no contienen la constancia de ingresos actualizada.',
   'Incumplimiento de la política "conozca a su cliente".',
   'Riesgo legal y de lavado de activos.',
   'Se solicitó la documentación faltante a los clientes.',
   '2009-06-30', '1900-01-01', 2, 2, 0, 2, 'E102', 1, 1),
  ('2009001', 1, 2, 2, 1, 1, 2, 'Falta de firma en solicitudes de crédito',
   'Tres solicitudes carecen de la firma del cliente en la hoja de condiciones.',
   'Documentación incompleta.',
   'Dificultad para exigir el cumplimiento de las condiciones pactadas.',
   '', '2009-06-30', '1900-01-01', 3, 3, 0, 2, 'E102', 1, 1),
  ('2009001', 1, 3, 1, 1, 1, 1, 'Usuarios activos de personal desvinculado',
   'Se detectaron 2 usuarios activos de empleados que dejaron la entidad en 2008.',
   'Las bajas no se comunicaron a Seguridad Informática.',
   'Riesgo de accesos no autorizados.',
   'Los usuarios fueron dados de baja.',
   '2009-03-31', '2009-03-25', 2, 1, 0, 3, 'E100', 1, 1),
  ('2009001', 1, 3, 1, 1, 1, 2, 'Observación informativa sobre contraseñas',
   'Las contraseñas vencen cada 90 días; se sugiere reducir el plazo a 60 días.',
   '', 'Ninguna significativa.', '', '2009-12-31', '1900-01-01', 4, 3, 0, 3, 'E100', 1, 1),
  ('2009001', 1, 1, 1, 1, 1, 2, 'Observación dada de baja',
   'Registrada por error.', '', '', '', '2009-04-30', '1900-01-01', 1, 1, 0, 1, 'E101', 0, 1),
  ('2009003', 1, 3, 1, 1, 1, 1, 'Usuarios genéricos en uso',
   'El usuario "CAJA01" es utilizado por tres cajeros.',
   'Impide identificar al responsable de cada operación.',
   'Pérdida de trazabilidad de las transacciones.',
   'Se crearán usuarios nominativos.', '2009-06-30', '1900-01-01', 1, 1, 0, 3, 'E400', 1, 1),
  ('2009003', 1, 3, 1, 1, 1, 2, 'Perfiles con privilegios excesivos',
   'Cuatro usuarios tienen perfil de administrador sin justificación.',
   '', 'Riesgo de modificaciones no autorizadas.', '', '2009-07-31', '1900-01-01', 2, 2, 0, 3, 'E400', 1, 1),
  ('2009004', 1, 1, 1, 1, 1, 1, 'Caja fuerte sin sistema de apertura retardada',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La caja fuerte \i no posee\i0  apertura retardada.\par }',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Incumple la comunicaci\''f3n \''abA\''bb 3390.\par }',
   'Riesgo de asalto.', '', '2009-09-30', '1900-01-01', 1, 1, 0, 1, 'E300', 1, 1);

Insert Into AuditoriasRecomendaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  RecomendacionId, Recomendacion, GerenciaId, IsEnabled) Values
  ('2009001', 1, 1, 1, 1, 1, 1, 1, 'Registrar toda diferencia de caja en la cuenta correspondiente el mismo día.', 1, 1),
  ('2009001', 1, 1, 1, 1, 1, 1, 2, 'Realizar arqueos sorpresivos semanales por parte del Jefe de Operaciones.', 1, 1),
  ('2009001', 1, 1, 1, 1, 2, 1, 1, 'Asignar la segunda llave del tesoro a un funcionario distinto.', 1, 1),
  ('2009001', 1, 1, 2, 1, 1, 1, 1, 'Depurar las partidas pendientes y documentar su seguimiento mensual.', 4, 1),
  ('2009001', 1, 2, 1, 1, 1, 1, 1, 'Someter los préstamos al comité de créditos y respetar las facultades delegadas.', 2, 1),
  ('2009001', 1, 2, 1, 1, 1, 1, 2, 'Recomendación reemplazada.', 2, 0),
  ('2009001', 1, 2, 2, 1, 1, 1, 1, '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Completar los legajos y \b actualizar\b0  la constancia de ingresos anualmente.\par }', 2, 1),
  ('2009001', 1, 3, 1, 1, 1, 1, 1, 'Comunicar las bajas de personal a Seguridad Informática dentro de las 24 horas.', 3, 1),
  ('2009003', 1, 3, 1, 1, 1, 1, 1, 'Eliminar los usuarios genéricos y asignar usuarios nominativos.', 3, 1),
  ('2009004', 1, 1, 1, 1, 1, 1, 1, 'Instalar un sistema de apertura retardada.', 1, 1);

-- Follow-up of the findings of audit 2009001 and 2009003. Observation 1 is
-- the main one of 5 and 6.
Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha,
  EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
  ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada,
  CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled,
  Usuario, FechaAlta, FechaModificacion)
  Select Row_Number() Over (Order By O.AuditoriaId, O.CicloId, O.ProcesoId, O.ObjetivoId, O.TareaId, O.ObservacionId),
         '', O.AuditoriaId, H.Auditoria, H.FechaInforme, H.EntidadId, H.SucursalId, H.EjercicioId, O.PlanId, O.CicloId,
         O.ProcesoId, O.ObjetivoId, O.TareaId, O.ObservacionId, O.Observacion, O.Descripcion, O.ComentarioAuditor,
         O.ComentarioAuditado, O.Consecuencia, O.TipoObservacionId, O.RiesgoId, O.PrioridadId, (O.ObservacionId + O.CicloId) % 4,
         O.CorreccionEstimada, O.CorreccionReal, 'A003', O.AuditadoId, 1, 0, 0, 2,
         Case When qv_year(O.CorreccionReal) >= 2000 Then 6 Else 1 End, 1, 'lgimenez', '2009-03-25', '1900-01-01'
  From AuditoriasObservaciones O Inner Join AuditoriasHeader H On O.AuditoriaId = H.AuditoriaId
  Where O.IsEnabled = 1 And O.AuditoriaId In ('2009001', '2009003');
Update ObservacionesSeguimiento Set ObservacionSeguimientoNumero = 'OS-' || ObservacionSeguimientoId;
Update ObservacionesSeguimiento Set ObservacionRelacionId = 1 Where ObservacionSeguimientoId In (5, 6);
Update ObservacionesSeguimiento Set EstadoId = 3, PCTAvance = 50, CorreccionEstimada = '2009-07-31',
  FechaModificacion = '2009-05-02', Usuario = 'rnunez' Where ObservacionSeguimientoId = 4;
Update ObservacionesSeguimiento Set EstadoId = 4, PCTAvance = 80, FechaModificacion = '2009-05-10' Where ObservacionSeguimientoId = 3;

Insert Into ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, AuditoriaId,
  Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId,
  FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance,
  TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion)
  Select ObservacionSeguimientoId, 20090325, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId,
         SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
         ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId,
         CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, 0, 0, TipoSolucionId, 1, IsEnabled,
         'lgimenez', FechaAlta, '1900-01-01'
  From ObservacionesSeguimiento;
Insert Into ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, AuditoriaId,
  Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId,
  FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance,
  TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion)
  Select ObservacionSeguimientoId, 20090502, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId,
         SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
         ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId,
         '2009-04-30', CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, 20, TipoSolucionId, 2, IsEnabled,
         'rnunez', FechaAlta, '2009-04-20'
  From ObservacionesSeguimiento Where ObservacionSeguimientoId In (3, 4);

-- 3's answer of 10 May (state 4) as its snapshot of that day.
Insert Into ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, AuditoriaId,
  Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId,
  FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance,
  TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion)
  Select ObservacionSeguimientoId, 20090510, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId,
         SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
         ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId,
         CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId,
         EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion
  From ObservacionesSeguimiento Where ObservacionSeguimientoId = 3;

Insert Into ObservacionesSeguimientoAcciones (ObservacionSeguimientoId, AccionId, AccionCode, Accion, Comentario, Usuario, FechaAlta) Values
  (3, 1, Null, 'En Proceso', 'La sucursal informó el inicio de la depuración.', 'rnunez', '2009-04-20'),
  (3, 2, Null, 'Respondida', 'Se recibió la respuesta con el detalle de partidas depuradas.', 'rnunez', '2009-05-10'),
  (4, 1, Null, 'En Proceso', 'Comentario', 'rnunez', '2009-04-20'),
  (4, 2, 'PRORROGA', 'Con Prórroga', 'Se otorgó prórroga de 92 días a pedido de la Gerencia de Créditos.', 'rnunez', '2009-05-02'),
  (2, 1, Null, 'Regularizada', 'La Acción no Tiene Comentarios Asociados', 'lgimenez', '2009-04-10');

Insert Into ObservacionesSeguimientoRecomendaciones (ObservacionSeguimientoId, RecomendacionId, GerenciaId, Recomendacion, RecomendacionRTF, Usuario, FechaAlta, FechaModificacion) Values
  (1, 1, 1, 'Registrar toda diferencia de caja en la cuenta correspondiente el mismo día.', Null, 'lgimenez', '2009-03-25', '1900-01-01'),
  (4, 1, 2, 'Someter los préstamos al comité de créditos.', Null, 'lgimenez', '2009-03-25', '1900-01-01');

Insert Into ObservacionesSeguimientoRiesgos (ObservacionSeguimientoId, TipoRiesgoId, RiesgoId, Comentario, ComentarioRTF, Usuario, FechaAlta, FechaModificacion) Values
  (1, 1, 1, 'Pérdida de fondos.', Null, 'lgimenez', '2009-03-25', '1900-01-01'),
  (4, 2, 1, 'Préstamos sin evaluación del comité.', Null, 'lgimenez', '2009-03-25', '1900-01-01');

Insert Into ObservacionesSeguimientoPedidos (ObservacionSeguimientoId, PedidoId, AuditadoId, Pedido, PedidoRTF, Respuesta, RespuestaRTF,
  FechaPedido, FechaRespuesta, Usuario, FechaAlta, FechaModificacion) Values
  (3, 1, 'E101', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', Null,
   'Se depuraron 10 de las 14 partidas; las restantes se regularizan en junio.', Null, '2009-04-20', '2009-05-10', 'rnunez', '2009-04-20', '2009-05-10'),
  (4, 1, 'E100', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', Null,
   '', Null, '2009-04-20', '1900-01-01', 'rnunez', '2009-04-20', '1900-01-01');

Insert Into ObservacionesSeguimientoAtributos (ObservacionSeguimientoId, Atributo001, Atributo002, IsEnabled, Usuario, FechaAlta, FechaModificacion) Values
  (1, 'Caja', '20090303', 1, 'lgimenez', '2009-03-25', '1900-01-01');

-- Rating model of the plan and the rating of audit 2009001.
Insert Into ModelosCalificacionHeader (ModeloId, Modelo, TipoMetodoId, PlanId, EjercicioId, EntidadId, TipoAuditoriaId, Formula, Descripcion) Values
  (1, 'Modelo de Calificación de Sucursales', 1, 1, 2009, 1, 1, 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[100]:[mVALCiclos]', 'Pondera cada ciclo según su criticidad');
Insert Into ModelosCalificacionPuntajes (ModeloId, PuntajeId, Puntaje, Desde, Hasta) Values
  (1, 1, 'Satisfactorio', 0, 40), (1, 2, 'Necesita Mejoras', 40, 70), (1, 3, 'Insatisfactorio', 70, 101);
Insert Into ModelosCalificacionCiclos (ModeloId, PlanId, CicloId, Formula) Values
  (1, 1, 1, 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[40]:[mVALProcesos]*Kp[PP]/100'),
  (1, 1, 2, 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[40]:[mVALProcesos]*Kp[PP]/100'),
  (1, 1, 3, 'Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[20]:[mVALProcesos]*Kp[PP]/100');
Insert Into ModelosCalificacionProcesos (ModeloId, PlanId, CicloId, ProcesoId, Formula)
  Select 1, PlanId, CicloId, ProcesoId, 'Ka[AA]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[50]:((([mVALObservaciones]*100)/(Ka[AA]*[mCNTObservaciones])/[mTOTObjetivos])*[mCNTObjetivos])*Kp[PP]/100' From Procesos;
Insert Into ModelosCalificacionObjetivos (ModeloId, PlanId, CicloId, ProcesoId, ObjetivoId, Formula)
  Select 1, PlanId, CicloId, ProcesoId, ObjetivoId, 'Kp[100]' From Objetivos;
Insert Into ModelosCalificacionTareas (ModeloId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Formula)
  Select 1, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, 'Kp[100]' From Tareas;

Insert Into CalificacionesHeader (AuditoriaId, ModeloId, Formula, CalificacionAjustada, Observaciones, Calificacion, Conclusion) Values
  ('2009001', 1, 'Kp[100]', 55.5, 'Debilidades en tesorería y créditos.', 'Necesita Mejoras',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La sucursal \b necesita mejoras\b0  en su control interno.\par }');
Insert Into CalificacionesCiclos (AuditoriaId, PlanId, CicloId, Formula, CalificacionAjustada)
  Select AuditoriaId, PlanId, CicloId, 'Kp[40]', Case CicloId When 1 Then 60 When 2 Then 65 Else 30 End From AuditoriasCiclos Where AuditoriaId = '2009001';
Insert Into CalificacionesProcesos (AuditoriaId, PlanId, CicloId, ProcesoId, Formula, CalificacionAjustada)
  Select AuditoriaId, PlanId, CicloId, ProcesoId, 'Kp[50]', 50 + ProcesoId * 5 From AuditoriasProcesos Where AuditoriaId = '2009001';
Insert Into CalificacionesObjetivos (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, Formula, CalificacionAjustada)
  Select AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, 'Kp[100]', 50 From AuditoriasObjetivos Where AuditoriaId = '2009001';
Insert Into CalificacionesTareas (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Formula, CalificacionAjustada)
  Select AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, 'Kp[100]', 50 From AuditoriasTareas Where AuditoriaId = '2009001';

-- Sample packs of the working papers.
Insert Into AuditoriasTareasPacks (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Pack01, Pack02, Pack03, Pack04)
  Select AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, 'Muestra', 'Treinta casos', 'Revisados', 'Sin excepciones'
  From AuditoriasTareas Where AuditoriaId = '2009001';
Insert Into AuditoriasObservacionesPacks (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Pack01, Pack02)
  Select AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, 'Casos observados', 'Ver papel de trabajo'
  From AuditoriasObservaciones Where AuditoriaId = '2009001' And IsEnabled = 1;

Update AuditoriasEventos Set Usuario = 'rnunez', Comentarios = 'Cumplido en término.' Where Cumplido = 1;
Update AuditoriasEventos Set Comentarios = 'Pendiente de entrega.' Where Cumplido = 0;

-- An audit of the previous year at Casa Central, closed, whose findings are
-- still followed up: earlier-year figures for the statistics.
Insert Into AuditoriasHeader (AuditoriaId, PlanId, AuditoriaNumero, Auditoria, EntidadId, SucursalId, EjercicioId,
  TipoAuditoriaId, EstadoId, FechaInforme, FechaEstimadaIni, FechaEstimadaFin, FechaRealIni, FechaRealFin,
  ObjetivoAuditoria, AlcanceAuditoria, CosideracionAuditoria, PlanAccionAuditoria, ObservacionAuditoria, ComentarioAuditoria,
  Usuario, FechaAlta, FechaModificacion) Values
  ('2008005', 1, '005/2008', 'Auditoría de Créditos Casa Central', 1, 1, 2008, 2, 5, '2008-10-24',
   '2008-10-13', '2008-10-24', '2008-10-13', '2008-10-24',
   'Evaluar el otorgamiento de préstamos de consumo.', 'Préstamos otorgados en el tercer trimestre de 2008.', '',
   'Revisar el circuito de aprobación.', 'Debilidades en la verificación de ingresos.', '', 'rnunez', '2008-10-01', '2008-10-27');
Insert Into AuditoriasAuditados (AuditoriaId, AuditadoId, Auditado, FuncionId, OrdenId) Values ('2008005', 'E102', 'Andrés Castaño', 7, 1);
Insert Into AuditoriasAuditores (AuditoriaId, AuditorId, Auditor, FuncionId, OrdenId) Values ('2008005', 'A003', 'Laura Giménez', 3, 1);
Insert Into AuditoriasEventos (AuditoriaId, EventoId, Evento, FechaEstimada, FechaReal, Cumplido, Comentarios, Usuario) Values
  ('2008005', 4, 'Entrega del informe', '2008-10-31', '2008-11-03', 1, 'Entregado con demora.', 'rnunez');
Insert Into AuditoriasCiclos (AuditoriaId, PlanId, CicloId, Ciclo) Values ('2008005', 1, 2, 'Ciclo de Créditos');
Insert Into AuditoriasProcesos (AuditoriaId, PlanId, CicloId, ProcesoId, Proceso) Values ('2008005', 1, 2, 1, 'Otorgamiento de Préstamos'), ('2008005', 1, 2, 2, 'Legajos de Clientes');
Insert Into AuditoriasObjetivos (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance)
  Select '2008005', PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance From Objetivos Where CicloId = 2;
Insert Into AuditoriasTareas (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, TareasAdicionales, TareasNoRealizadas, Alcance, Soporte)
  Select '2008005', PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, '', '', Alcance, Soporte From Tareas Where CicloId = 2;
Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, CorreccionEstimada, CorreccionReal,
  RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, IsEnabled, IsActive) Values
  ('2008005', 1, 2, 1, 1, 1, 1, 'Ingresos del solicitante sin verificar', 'En 5 de 25 préstamos no consta la verificación de ingresos.',
   '', 'Riesgo de incobrabilidad.', 'Se incorporó la verificación al circuito.', '2008-12-31', '2009-01-20', 1, 1, 0, 2, 'E102', 1, 1),
  ('2008005', 1, 2, 1, 1, 1, 2, 'Tasas aplicadas distintas de las vigentes', 'Dos préstamos con tasa inferior a la del tarifario.',
   '', 'Pérdida de ingresos financieros.', 'La gerencia asume el riesgo por tratarse de clientes preferenciales.', '2008-12-31', '1900-01-01', 2, 2, 3500, 2, 'E102', 1, 1),
  ('2008005', 1, 2, 2, 1, 1, 1, 'Legajos sin declaración jurada de licitud de fondos', 'Cuatro legajos sin la declaración jurada.',
   '', 'Riesgo de lavado de activos.', '', '2009-02-28', '1900-01-01', 1, 1, 0, 2, 'E102', 1, 1);
Insert Into AuditoriasRecomendaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  RecomendacionId, Recomendacion, GerenciaId, IsEnabled) Values
  ('2008005', 1, 2, 1, 1, 1, 1, 1, 'Verificar los ingresos antes de liquidar el préstamo.', 2, 1),
  ('2008005', 1, 2, 2, 1, 1, 1, 1, 'Completar la declaración jurada en todos los legajos.', 2, 1);

Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha,
  EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
  ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada,
  CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled,
  Usuario, FechaAlta, FechaModificacion)
  Select 10 + O.ObservacionId + (O.ProcesoId - 1) * 2, 'OS-' || (10 + O.ObservacionId + (O.ProcesoId - 1) * 2), O.AuditoriaId, H.Auditoria,
         H.FechaInforme, H.EntidadId, H.SucursalId, H.EjercicioId, O.PlanId, O.CicloId, O.ProcesoId, O.ObjetivoId, O.TareaId,
         O.ObservacionId, O.Observacion, O.Descripcion, O.ComentarioAuditor, O.ComentarioAuditado, O.Consecuencia,
         O.TipoObservacionId, O.RiesgoId, O.PrioridadId, 1 + O.ObservacionId, O.CorreccionEstimada, O.CorreccionReal, 'A003',
         O.AuditadoId, 2, 0, 100, 2, 1, 1, 'lgimenez', '2008-11-05', '1900-01-01'
  From AuditoriasObservaciones O Inner Join AuditoriasHeader H On O.AuditoriaId = H.AuditoriaId Where O.AuditoriaId = '2008005';
Update ObservacionesSeguimiento Set EstadoId = 6 Where ObservacionSeguimientoId = 11;
Update ObservacionesSeguimiento Set EstadoId = 7, PCTAvance = 0, TipoSolucionId = 3 Where ObservacionSeguimientoId = 12;
Update ObservacionesSeguimiento Set EstadoId = 2, PCTAvance = 25 Where ObservacionSeguimientoId = 13;
-- 3's answer of 10 May (state 4) as its snapshot of that day.
Insert Into ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, AuditoriaId,
  Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId,
  FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance,
  TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion)
  Select ObservacionSeguimientoId, 20090510, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId,
         SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
         ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId,
         CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId,
         EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion
  From ObservacionesSeguimiento Where ObservacionSeguimientoId = 3;

Insert Into ObservacionesSeguimientoAcciones (ObservacionSeguimientoId, AccionId, AccionCode, Accion, Comentario, Usuario, FechaAlta) Values
  (11, 1, Null, 'Regularizada', 'Verificación incorporada al circuito de créditos.', 'rnunez', '2009-01-20'),
  (12, 1, Null, 'Asumida por la Gerencia', 'La Gerencia de Créditos asume el riesgo.', 'mfernandez', '2008-12-15');

-- The closed audits (state 5) keep the day they were closed; each finding
-- keeps who last wrote it.
Update AuditoriasHeader Set FechaEstado5 = Case AuditoriaId When '2009003' Then '2009-06-01' When '2008005' Then '2008-11-03' End
  Where EstadoId = 5;
Update AuditoriasObservaciones Set Usuario = (Select H.Usuario From AuditoriasHeader H Where H.AuditoriaId = AuditoriasObservaciones.AuditoriaId);

-- A pending finding of a closed audit that is not yet under follow-up: what
-- the import screen offers.
Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, CorreccionEstimada, CorreccionReal,
  RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, IsEnabled, IsActive, Usuario) Values
  ('2008005', 1, 2, 1, 1, 1, 3, 'Garantías sin tasación actualizada',
   'Seis préstamos hipotecarios tienen tasaciones con más de tres años de antigüedad.',
   'La política de créditos exige actualizar la tasación cada dos años.', 'Cobertura insuficiente ante un incumplimiento.',
   'Se solicitarán nuevas tasaciones a los clientes.', '2009-03-31', '1900-01-01', 2, 2, 0, 2, 'E102', 1, 1, 'rnunez');
Insert Into AuditoriasRecomendaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  RecomendacionId, Recomendacion, GerenciaId, IsEnabled) Values
  ('2008005', 1, 2, 1, 1, 1, 3, 1, 'Actualizar las tasaciones de las garantías hipotecarias.', 2, 1);

-- Who keeps the plan's tasks, and the job title each auditee held in the audit.
Update Tareas Set Usuario = 'rnunez', FechaAlta = '2008-12-15', FechaModificacion = '1900-01-01';
Update AuditoriasAuditados Set Funcion = (Select F.Funcion From Funciones F Where F.FuncionId = AuditoriasAuditados.FuncionId);
