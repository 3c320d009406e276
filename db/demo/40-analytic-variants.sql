-- Analytic report variants: an audit whose findings show what the split,
-- memo and regularised reports do at their edges. In the cash-count task the
-- units of three findings go 1, 2, 1 (the unit block prints again); one
-- finding has no auditor comment and one no description; the second auditee
-- has only corrected findings, one of them in 2000 (listed by the memo
-- alone), so the reports by auditee are numbered 01 and 03. The audit is
-- still in progress: no report date and no delivery yet.
Insert Into AuditoriasHeader (AuditoriaId, PlanId, AuditoriaNumero, Auditoria, EntidadId, SucursalId, EjercicioId,
  TipoAuditoriaId, EstadoId, FechaInforme, FechaEstimadaIni, FechaEstimadaFin, FechaRealIni, FechaRealFin,
  ObjetivoAuditoria, AlcanceAuditoria, CosideracionAuditoria, PlanAccionAuditoria, ObservacionAuditoria, ComentarioAuditoria,
  Usuario, FechaAlta, FechaModificacion) Values
  ('2010001', 1, '001/2010', 'Auditoría de Tesorería Sucursal Río Cuarto', 1, 2, 2010, 1, 2, Null,
   '2010-02-01', '2010-02-05', '2010-02-01', '2010-02-05',
   'Evaluar el manejo de efectivo de la sucursal.', 'Cajas y conciliaciones de enero de 2010.', '', '', '', '',
   'lgimenez', '2010-01-25', '2010-02-05');

Insert Into AuditoriasAuditados (AuditoriaId, AuditadoId, Auditado, FuncionId, OrdenId) Values
  ('2010001', 'E500', 'Mariana Quiroga', 5, 1), ('2010001', 'E501', 'Pablo Ledesma', 6, 2),
  ('2010001', 'E502', 'Lucía Benítez', 7, 3);
Insert Into AuditoriasAuditores (AuditoriaId, AuditorId, Auditor, FuncionId, OrdenId) Values
  ('2010001', 'A003', 'Laura Giménez', 3, 1);

Insert Into AuditoriasCiclos (AuditoriaId, PlanId, CicloId, Ciclo) Select '2010001', PlanId, CicloId, Ciclo From Ciclos Where CicloId = 1;
Insert Into AuditoriasProcesos (AuditoriaId, PlanId, CicloId, ProcesoId, Proceso)
  Select '2010001', PlanId, CicloId, ProcesoId, Proceso From Procesos Where CicloId = 1;
Insert Into AuditoriasObjetivos (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance)
  Select '2010001', PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance From Objetivos Where CicloId = 1;
Insert Into AuditoriasTareas (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, TareasAdicionales, TareasNoRealizadas, Alcance, Soporte)
  Select '2010001', PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, '', '', Alcance, Soporte From Tareas Where CicloId = 1;

Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, CorreccionEstimada, CorreccionReal,
  RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, IsEnabled, IsActive, Usuario) Values
  ('2010001', 1, 1, 1, 1, 1, 1, 'Fondo fijo de caja excedido',
   'La caja Nº 1 operó con un fondo fijo de $ 80.000, por encima del límite de $ 50.000.',
   Null, 'Mayor exposición a pérdidas ante un robo.', 'Se remesó el excedente al tesoro.',
   '2010-03-31', '1900-01-01', 1, 1, 30000, 1, 'E500', 1, 1, 'lgimenez'),
  ('2010001', 1, 1, 1, 1, 1, 2, 'Arqueos sin firma del supervisor',
   Null, 'Cinco actas de arqueo de enero carecen de la firma del supervisor.',
   'Falta de evidencia del control por oposición.', '',
   '2010-03-31', '1900-01-01', 1, 2, 0, 1, 'E500', 1, 1, 'lgimenez'),
  ('2010001', 1, 1, 1, 1, 1, 3, 'Billetes deteriorados sin separar',
   'Se encontraron billetes deteriorados mezclados con el efectivo apto para el público.',
   'No se aplica el procedimiento de separación diaria.', 'Reclamos de clientes y sanciones del regulador.', '',
   '2010-04-30', '1900-01-01', 2, 1, 0, 1, 'E500', 1, 1, 'lgimenez'),
  ('2010001', 1, 1, 1, 1, 2, 1, 'Llave del tesoro sin registro de entrega',
   'La entrega de la llave del tesoro entre turnos no queda registrada.',
   'Se corrigió durante la auditoría.', 'Imposibilidad de atribuir responsabilidades.', 'Se habilitó el libro de llaves.',
   '2010-02-15', '2010-02-04', 1, 1, 0, 1, 'E501', 1, 1, 'lgimenez'),
  ('2010001', 1, 1, 1, 1, 2, 2, 'Combinación del tesoro sin cambiar',
   'La combinación del tesoro no se cambió desde su instalación.',
   'Regularizada por el proveedor antes del cierre del ejercicio 2000.', 'Riesgo de apertura indebida.', '',
   '2000-12-31', '2000-06-30', 2, 2, 0, 1, 'E501', 1, 1, 'lgimenez'),
  ('2010001', 1, 1, 2, 1, 1, 1, 'Partidas de más de 60 días sin justificar',
   'Nueve partidas de la conciliación de enero superan los 60 días.',
   'No se documentó su análisis.', 'Posibles errores contables no detectados.', '',
   '2010-04-30', '1900-01-01', 2, 1, 0, 1, 'E502', 1, 1, 'lgimenez');

Insert Into AuditoriasRecomendaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  RecomendacionId, Recomendacion, GerenciaId, IsEnabled) Values
  ('2010001', 1, 1, 1, 1, 1, 1, 1, 'Respetar el límite del fondo fijo y remesar el excedente cada día.', 1, 1),
  ('2010001', 1, 1, 1, 1, 1, 2, 1, 'Exigir la firma del supervisor en toda acta de arqueo.', 2, 1),
  ('2010001', 1, 1, 1, 1, 1, 3, 1, 'Separar a diario los billetes deteriorados.', 1, 1),
  ('2010001', 1, 1, 1, 1, 2, 1, 1, 'Registrar cada entrega de la llave del tesoro.', 1, 1),
  ('2010001', 1, 1, 1, 1, 2, 2, 1, 'Cambiar la combinación del tesoro cada año.', 2, 1),
  ('2010001', 1, 1, 2, 1, 1, 1, 1, 'Analizar y documentar las partidas pendientes cada mes.', 2, 1);
