-- Follow-up demo: observations under follow-up in every state, imported
-- from an audit and entered by hand, with recommendations, risks, requests
-- and answers, extensions, related observations, attributes, history
-- snapshots and action-log entries; and one audit with long names, ten
-- auditees and ten auditors, wrapped titles and stored rich text, whose
-- findings are followed up too. The first 13 observations of the demo stay
-- as demo-data.sql leaves them.

Insert Into Gerencias (GerenciaId, Gerencia) Values
  (6, 'Gerencia de Riesgos Integrales, Cumplimiento Normativo y Prevención del Lavado de Activos'),
  (7, 'Gerencia de Banca Minorista y Sucursales del Interior');

Insert Into Empleados (EmpleadoId, Empleado, FuncionId, GerenciaId, SucursalId, EMail, UserName, IsAuditor) Values
  ('E500', 'María de los Ángeles Etchegaray Villanueva', 5, 7, 3, 'mvillanueva@bancoregional.com.ar', 'mvillanueva', 0),
  ('E501', 'Juan Bautista Fernández de la Cruz', 6, 7, 3, 'jcruz@bancoregional.com.ar', 'jcruz', 0),
  ('E502', 'Ana Lucía Rodríguez Peña y Lillo', 7, 7, 3, 'alillo@bancoregional.com.ar', 'alillo', 0),
  ('E503', 'Carlos Alberto Martínez Zavaleta', 6, 7, 3, 'czavaleta@bancoregional.com.ar', 'czavaleta', 0),
  ('E504', 'Florencia Belén Gutiérrez Achával', 7, 7, 3, 'fachaval@bancoregional.com.ar', 'fachaval', 0),
  ('E505', 'José Ignacio Pérez Cuesta de Urquiza', 7, 6, 3, 'jurquiza@bancoregional.com.ar', 'jurquiza', 0),
  ('E506', 'Mariana Soledad Quiroga Echeverría', 6, 6, 3, 'mecheverria@bancoregional.com.ar', 'mecheverria', 0),
  ('E507', 'Luis Fernando Olmedo Bustamante', 7, 6, 4, 'lbustamante@bancoregional.com.ar', 'lbustamante', 0),
  ('E508', 'Patricia Noemí Sánchez de Bustamante', 5, 6, 4, 'pbustamante@bancoregional.com.ar', 'pbustamante', 0),
  ('E509', 'Ezequiel Agustín Domínguez Larrañaga', 7, 6, 4, 'elarranaga@bancoregional.com.ar', 'elarranaga', 0),
  ('A101', 'Guillermo Sebastián Irigoyen Basavilbaso', 3, 4, 1, 'gbasavilbaso@bancoregional.com.ar', 'gbasavilbaso', 1),
  ('A102', 'Natalia Verónica Alvear Lezica', 4, 4, 1, 'nlezica@bancoregional.com.ar', 'nlezica', 1),
  ('A103', 'Hernán Darío Saavedra Lamas', 4, 4, 1, 'hlamas@bancoregional.com.ar', 'hlamas', 1),
  ('A104', 'Cecilia Mercedes Anchorena Ocampo', 4, 4, 1, 'cocampo@bancoregional.com.ar', 'cocampo', 1),
  ('A105', 'Rodrigo Maximiliano Pueyrredón Alzaga', 4, 4, 1, 'ralzaga@bancoregional.com.ar', 'ralzaga', 1),
  ('A106', 'Valeria Alejandra Escalada Sarmiento', 4, 4, 1, 'vsarmiento@bancoregional.com.ar', 'vsarmiento', 1);

-- The audit with long names: closed, so its findings can be imported.
Insert Into AuditoriasHeader (AuditoriaId, PlanId, AuditoriaNumero, Auditoria, EntidadId, SucursalId, EjercicioId,
  TipoAuditoriaId, EstadoId, FechaInforme, FechaEstimadaIni, FechaEstimadaFin, FechaRealIni, FechaRealFin, FechaEstado5,
  ObjetivoAuditoria, AlcanceAuditoria, CosideracionAuditoria, PlanAccionAuditoria, ObservacionAuditoria, ComentarioAuditoria,
  Usuario, FechaAlta, FechaModificacion) Values

  ('2009007', 1, '007/2009', 'Auditoría Integral de Procesos Operativos, Crediticios y de Tecnología de la Información de la Sucursal San Miguel de Tucumán y sus Agencias Dependientes', 1, 3, 2009, 1, 5, '2009-09-25', '2009-08-31', '2009-09-18', '2009-08-31', '2009-09-22', '2009-10-02',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Evaluar de manera integral el dise\''f1o y la eficacia operativa del sistema de control interno de la sucursal, sus agencias dependientes y los procesos centralizados que les prestan servicio, con \b especial atenci\''f3n\b0  al cumplimiento de las normas del Banco Central de la Rep\''fablica Argentina, las pol\''edticas internas de cr\''e9dito y la seguridad de la informaci\''f3n.\par }',
   'Tesorería, conciliaciones, otorgamiento y legajos de préstamos, administración de usuarios y resguardo de la información, por el período comprendido entre el 1 de enero y el 31 de julio de 2009, sobre bases selectivas y con pruebas sustantivas sobre las partidas de mayor significatividad.',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La revisi\''f3n se realiz\''f3 de acuerdo con las normas de auditor\''eda interna generalmente aceptadas; las limitaciones al alcance se detallan en cada observaci\''f3n.\par }',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La Gerencia de la sucursal y las gerencias centrales involucradas se comprometieron a presentar un \b plan de acci\''f3n\b0  detallado dentro de los treinta d\''edas de recibido este informe.\par }',
   'Se detectaron debilidades significativas en la segregación de funciones del tesoro, en la integridad de los legajos de crédito y en la depuración de usuarios genéricos de los sistemas centrales.',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 El ambiente de control de la sucursal es \b razonable\b0 , con excepci\''f3n de los aspectos se\''f1alados, cuya regularizaci\''f3n se seguir\''e1 en el m\''f3dulo de seguimiento.\par }',
   'rnunez', '2009-08-20', '2009-10-02');

Insert Into AuditoriasAuditados (AuditoriaId, AuditadoId, Auditado, FuncionId, Funcion, OrdenId) Values
  ('2009007', 'E500', 'María de los Ángeles Etchegaray Villanueva', 5, (Select Funcion From Funciones Where FuncionId = 5), 1),
  ('2009007', 'E501', 'Juan Bautista Fernández de la Cruz', 6, (Select Funcion From Funciones Where FuncionId = 6), 2),
  ('2009007', 'E502', 'Ana Lucía Rodríguez Peña y Lillo', 7, (Select Funcion From Funciones Where FuncionId = 7), 3),
  ('2009007', 'E503', 'Carlos Alberto Martínez Zavaleta', 6, (Select Funcion From Funciones Where FuncionId = 6), 4),
  ('2009007', 'E504', 'Florencia Belén Gutiérrez Achával', 7, (Select Funcion From Funciones Where FuncionId = 7), 5),
  ('2009007', 'E505', 'José Ignacio Pérez Cuesta de Urquiza', 7, (Select Funcion From Funciones Where FuncionId = 7), 6),
  ('2009007', 'E506', 'Mariana Soledad Quiroga Echeverría', 6, (Select Funcion From Funciones Where FuncionId = 6), 7),
  ('2009007', 'E507', 'Luis Fernando Olmedo Bustamante', 7, (Select Funcion From Funciones Where FuncionId = 7), 8),
  ('2009007', 'E508', 'Patricia Noemí Sánchez de Bustamante', 5, (Select Funcion From Funciones Where FuncionId = 5), 9),
  ('2009007', 'E509', 'Ezequiel Agustín Domínguez Larrañaga', 7, (Select Funcion From Funciones Where FuncionId = 7), 10);

Insert Into AuditoriasAuditores (AuditoriaId, AuditorId, Auditor, FuncionId, OrdenId) Values
  ('2009007', 'A001', 'María Inés Fernández', 1, 1),
  ('2009007', 'A002', 'Ricardo Núñez', 2, 2),
  ('2009007', 'A003', 'Laura Giménez', 3, 3),
  ('2009007', 'A004', 'Tomás Ibáñez', 4, 4),
  ('2009007', 'A101', 'Guillermo Sebastián Irigoyen Basavilbaso', 3, 5),
  ('2009007', 'A102', 'Natalia Verónica Alvear Lezica', 4, 6),
  ('2009007', 'A103', 'Hernán Darío Saavedra Lamas', 4, 7),
  ('2009007', 'A104', 'Cecilia Mercedes Anchorena Ocampo', 4, 8),
  ('2009007', 'A105', 'Rodrigo Maximiliano Pueyrredón Alzaga', 4, 9),
  ('2009007', 'A106', 'Valeria Alejandra Escalada Sarmiento', 4, 10);

Insert Into AuditoriasEventos (AuditoriaId, EventoId, Evento, FechaEstimada, FechaReal, Cumplido, Comentarios, Usuario) Values
  ('2009007', 1, 'Inicio de la auditoría', '2009-08-31', '2009-08-31', 1, 'Reunión de apertura con la Gerencia de la sucursal.', 'rnunez'),
  ('2009007', 2, 'Fin del trabajo de campo', '2009-09-11', '2009-09-18', 1, 'Se extendió una semana por la visita a las agencias.', 'rnunez'),
  ('2009007', 3, 'Reunión de cierre', '2009-09-18', '2009-09-22', 1, 'Cumplido en término.', 'rnunez'),
  ('2009007', 4, 'Entrega del informe', '2009-09-25', '2009-09-28', 1, 'Entregado a la Gerencia General y al Comité de Auditoría.', 'rnunez');
Insert Into AuditoriasInformes (AuditoriaId, PrincipalesObservaciones) Values

  ('2009007', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Segregaci\''f3n de funciones en el tesoro; legajos de cr\''e9dito incompletos; usuarios gen\''e9ricos activos en los sistemas centrales; conciliaciones con partidas antiguas.\par }');

Insert Into AuditoriasCiclos (AuditoriaId, PlanId, CicloId, Ciclo)
  Select '2009007', PlanId, CicloId, Ciclo || ' y Operaciones Relacionadas de la Sucursal y sus Agencias' From Ciclos;
Insert Into AuditoriasProcesos (AuditoriaId, PlanId, CicloId, ProcesoId, Proceso)
  Select '2009007', PlanId, CicloId, ProcesoId, Proceso || ': Revisión Integral del Circuito, sus Controles Clave y la Documentación de Respaldo' From Procesos;
Insert Into AuditoriasObjetivos (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance)
  Select '2009007', PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance From Objetivos;
Insert Into AuditoriasTareas (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, TareasAdicionales, TareasNoRealizadas, Alcance, Soporte)

  Select '2009007', PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se ampli\''f3 la muestra a \b todas\b0  las agencias dependientes de la sucursal.\par }', '', Alcance, Soporte From Tareas;

Insert Into AuditoriasObservaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, Consecuencia, ComentarioAuditado, CorreccionEstimada, CorreccionReal,
  RiesgoId, PrioridadId, Valor, TipoObservacionId, AuditadoId, IsEnabled, IsActive, Usuario) Values
  ('2009007', 1, 1, 1, 1, 1, 1, 'Falta de segregación de funciones en la custodia del tesoro de la sucursal: el mismo funcionario guarda ambas llaves y registra los movimientos del día',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 El \b Tesorero\b0  custodia las dos llaves del tesoro y registra adem\''e1s los movimientos en el sistema, sin intervenci\''f3n de un segundo funcionario; se verificaron \b 23\b0  d\''edas h\''e1biles en esa situaci\''f3n durante el per\''edodo revisado.\par }',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se recomienda a la Gerencia adoptar las medidas correctivas antes de la fecha comprometida.\par }', 'Riesgo de pérdidas económicas y de sanciones del organismo de control.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La Gerencia \b toma conocimiento\b0  y se compromete a regularizar la situaci\''f3n.\par }', '2009-11-30', '1900-01-01', 1, 1, 12500, 1, 'E500', 1, 1, 'rnunez'),
  ('2009007', 1, 1, 2, 1, 1, 1, 'Conciliaciones bancarias con partidas pendientes de más de ciento ochenta días sin análisis ni depuración documentada por parte del sector responsable',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se identificaron 41 partidas con antig\''fcedad superior a 180 d\''edas por un total de $ 312.450,00.\par }',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se recomienda a la Gerencia adoptar las medidas correctivas antes de la fecha comprometida.\par }', 'Riesgo de pérdidas económicas y de sanciones del organismo de control.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La Gerencia \b toma conocimiento\b0  y se compromete a regularizar la situaci\''f3n.\par }', '2009-12-15', '1900-01-01', 2, 2, 12500, 1, 'E503', 1, 1, 'rnunez'),
  ('2009007', 1, 2, 2, 1, 1, 1, 'Legajos de crédito de clientes con garantías hipotecarias sin tasación actualizada, sin constancia de inscripción registral y sin la declaración jurada de ingresos',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 De una muestra de 60 legajos, \b 14\b0  no ten\''edan tasaci\''f3n vigente y 9 carec\''edan de la declaraci\''f3n jurada.\par }',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se recomienda a la Gerencia adoptar las medidas correctivas antes de la fecha comprometida.\par }', 'Riesgo de pérdidas económicas y de sanciones del organismo de control.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La Gerencia \b toma conocimiento\b0  y se compromete a regularizar la situaci\''f3n.\par }', '2009-10-31', '1900-01-01', 1, 1, 25000, 1, 'E502', 1, 1, 'rnunez'),
  ('2009007', 1, 3, 1, 1, 1, 1, 'Usuarios genéricos activos en los sistemas centrales con perfiles de administración y contraseñas que no vencen, utilizados por personal de distintas agencias',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se detectaron 6 usuarios gen\''e9ricos con perfil de administrador; el \''faltimo uso registrado es del 14/09/2009.\par }',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se recomienda a la Gerencia adoptar las medidas correctivas antes de la fecha comprometida.\par }', 'Riesgo de pérdidas económicas y de sanciones del organismo de control.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La Gerencia \b toma conocimiento\b0  y se compromete a regularizar la situaci\''f3n.\par }', '2009-11-15', '1900-01-01', 2, 1, 37500, 1, 'E507', 1, 1, 'rnunez');

Insert Into AuditoriasRecomendaciones (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  RecomendacionId, Recomendacion, GerenciaId, IsEnabled) Values
  ('2009007', 1, 1, 1, 1, 1, 1, 1, 'Implementar los controles compensatorios descriptos y documentar su ejecución diaria, con revisión mensual del Jefe de Operaciones de la sucursal.', 7, 1),
  ('2009007', 1, 1, 2, 1, 1, 1, 1, 'Implementar los controles compensatorios descriptos y documentar su ejecución diaria, con revisión mensual del Jefe de Operaciones de la sucursal.', 7, 1),
  ('2009007', 1, 2, 2, 1, 1, 1, 1, 'Implementar los controles compensatorios descriptos y documentar su ejecución diaria, con revisión mensual del Jefe de Operaciones de la sucursal.', 6, 1),
  ('2009007', 1, 3, 1, 1, 1, 1, 1, 'Implementar los controles compensatorios descriptos y documentar su ejecución diaria, con revisión mensual del Jefe de Operaciones de la sucursal.', 7, 1);

-- Imported: the long audit's findings under follow-up as 20 to 23, in the
-- states Pendiente, En Proceso, Con Prórroga and En Revisión.
Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha,
  EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
  ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada,
  CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled,
  Usuario, FechaAlta, FechaModificacion)
  Select K.Id, 'OS-' || K.Id, O.AuditoriaId, H.Auditoria,
         H.FechaInforme, H.EntidadId, H.SucursalId, H.EjercicioId, O.PlanId, O.CicloId, O.ProcesoId, O.ObjetivoId, O.TareaId,
         O.ObservacionId, O.Observacion, O.Descripcion, O.ComentarioAuditor, O.ComentarioAuditado, O.Consecuencia,
         O.TipoObservacionId, O.RiesgoId, O.PrioridadId, O.CicloId, O.CorreccionEstimada, O.CorreccionReal, 'A101',
         O.AuditadoId, 7, 0, 0, 2, 1, 1, 'rnunez', '2009-10-05', '1900-01-01'
  From AuditoriasObservaciones O Inner Join AuditoriasHeader H On O.AuditoriaId = H.AuditoriaId
  Inner Join (Select 1 As C, 1 As P, 20 As Id Union All Select 1, 2, 21 Union All Select 2, 2, 22 Union All Select 3, 1, 23) K
    On K.C = O.CicloId And K.P = O.ProcesoId
  Where O.AuditoriaId = '2009007';

Update ObservacionesSeguimiento Set EstadoId = 2, PCTAvance = 25, GerenciaId = 6, FechaModificacion = '2009-11-02', Usuario = 'lgimenez' Where ObservacionSeguimientoId = 21;
Update ObservacionesSeguimiento Set EstadoId = 3, PCTAvance = 50, CorreccionEstimada = '2010-01-14', FechaModificacion = '2009-11-16' Where ObservacionSeguimientoId = 22;
Update ObservacionesSeguimiento Set EstadoId = 5, PCTAvance = 75, TipoSolucionId = 1, FechaModificacion = '2009-11-20' Where ObservacionSeguimientoId = 23;

-- Entered by hand (not found among the audits' findings): 24 to 30, in the
-- states Respondida, Regularizada, Asumida, Anulada, Pendiente and En
-- Proceso; 25 is related to 24, 29 to 20.
Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha,
  EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
  ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada,
  CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled,
  Usuario, FechaAlta, FechaModificacion) Values
  (24, 'OS-24', '2009901', 'Inspección del Banco Central de la República Argentina 2009', '2009-08-07', 1, 1, 2009, 1, 1, 2, 1, 1, 0, 'Partidas de la cuenta de corresponsalía sin conciliar informadas por la inspección del Banco Central',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Observaci\''f3n cargada en forma manual a partir de la nota recibida; \b partidas de la cuenta de corresponsal\''eda sin conciliar informadas por la inspecci\''f3n del banco central\b0 .\par }', 'Seguimiento a cargo del auditor designado.', 'El área responsable informó las acciones en curso.', 'Exposición a observaciones del organismo de control.', 1, 1, 1, 2, '2009-10-30', '1900-01-01', 'A002', 'E101', 1, 0, 75, 2, 4, 1, 'lgimenez', '2009-08-10', '2009-10-20'),
  (25, 'OS-25', '2009901', 'Inspección del Banco Central de la República Argentina 2009', '2009-08-07', 1, 1, 2009, 1, 1, 2, 1, 1, 0, 'Diferencias de cambio no registradas en la conciliación de moneda extranjera',
   'Diferencias de cambio no registradas en la conciliación de moneda extranjera.', 'Seguimiento a cargo del auditor designado.', 'El área responsable informó las acciones en curso.', 'Exposición a observaciones del organismo de control.', 1, 2, 2, 2, '2009-10-30', '1900-01-01', 'A002', 'E101', 1, 24, 50, 2, 4, 1, 'rnunez', '2009-08-10', '2009-10-20'),
  (26, 'OS-26', '2009902', 'Relevamiento de Control Interno de Agencias', '2009-07-01', 1, 3, 2009, 1, 2, 1, 1, 1, 0, 'Límites de crédito aprobados por encima de las facultades del comité de la sucursal',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Observaci\''f3n cargada en forma manual a partir de la nota recibida; \b l\''edmites de cr\''e9dito aprobados por encima de las facultades del comit\''e9 de la sucursal\b0 .\par }', 'Seguimiento a cargo del auditor designado.', 'El área responsable informó las acciones en curso.', 'Exposición a observaciones del organismo de control.', 2, 1, 1, 1, '2009-07-31', '2009-09-15', 'A003', 'E508', 7, 0, 100, 1, 6, 1, 'lgimenez', '2009-07-01', '2009-09-15'),
  (27, 'OS-27', '2009901', 'Inspección del Banco Central de la República Argentina 2009', '2009-08-07', 1, 4, 2009, 1, 2, 2, 1, 1, 0, 'Cartera en mora sin gestión de cobranza documentada',
   'Cartera en mora sin gestión de cobranza documentada.', 'Seguimiento a cargo del auditor designado.', 'El área responsable informó las acciones en curso.', 'Exposición a observaciones del organismo de control.', 1, 2, 3, 3, '2009-12-31', '1900-01-01', 'A004', 'E300', 5, 0, 0, 3, 7, 1, 'rnunez', '2009-07-15', '2009-10-01'),
  (28, 'OS-28', '2009901', 'Inspección del Banco Central de la República Argentina 2009', '2009-08-07', 1, 1, 2009, 1, 3, 1, 1, 1, 0, 'Copia de resguardo semanal no probada en el sitio alternativo',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Observaci\''f3n cargada en forma manual a partir de la nota recibida; \b copia de resguardo semanal no probada en el sitio alternativo\b0 .\par }', 'Seguimiento a cargo del auditor designado.', 'El área responsable informó las acciones en curso.', 'Exposición a observaciones del organismo de control.', 3, 3, 2, 3, '2009-09-30', '1900-01-01', 'A003', 'E400', 3, 0, 0, 2, 8, 1, 'lgimenez', '2009-07-20', '2009-08-31'),
  (29, 'OS-29', '2009902', 'Relevamiento de Control Interno de Agencias', '2009-07-01', 1, 3, 2009, 1, 1, 1, 1, 1, 0, 'Arqueos de las agencias sin firma del segundo responsable',
   'Arqueos de las agencias sin firma del segundo responsable.', 'Seguimiento a cargo del auditor designado.', '', 'Exposición a observaciones del organismo de control.', 1, 2, 2, 1, '2009-12-31', '1900-01-01', 'A101', 'E504', 7, 20, 0, 2, 1, 1, 'rnunez', '2009-10-06', '1900-01-01'),
  (30, 'OS-30', '2009901', 'Inspección del Banco Central de la República Argentina 2009', '2009-08-07', 1, 2, 2009, 1, 3, 1, 1, 1, 0, 'Usuarios de ex empleados sin dar de baja en el sistema de préstamos',
   '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Observaci\''f3n cargada en forma manual a partir de la nota recibida; \b usuarios de ex empleados sin dar de baja en el sistema de pr\''e9stamos\b0 .\par }', 'Seguimiento a cargo del auditor designado.', 'El área responsable informó las acciones en curso.', 'Exposición a observaciones del organismo de control.', 3, 1, 1, 2, '2009-08-31', '1900-01-01', 'A004', 'E102', 3, 0, 25, 2, 2, 1, 'lgimenez', '2009-07-15', '2009-09-01');

Insert Into ObservacionesSeguimientoRecomendaciones (ObservacionSeguimientoId, RecomendacionId, GerenciaId, Recomendacion, RecomendacionRTF, Usuario, FechaAlta, FechaModificacion) Values
  (20, 1, 7, 'Separar la custodia de las llaves del tesoro entre el Tesorero y el Jefe de Operaciones.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Separar la custodia de las llaves del tesoro entre el Tesorero y el Jefe de Operaciones.\par }', 'rnunez', '2009-10-05', '1900-01-01'),
  (20, 2, 6, 'Registrar en el sistema la apertura y el cierre diario del tesoro con doble validación.', Null, 'rnunez', '2009-10-05', '1900-01-01'),
  (21, 1, 4, 'Analizar y depurar las partidas con antigüedad superior a 180 días.', Null, 'rnunez', '2009-10-05', '2009-11-02'),
  (22, 1, 2, 'Completar los legajos con tasación vigente, inscripción registral y declaración jurada de ingresos.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Completar los legajos con tasaci\''f3n vigente, inscripci\''f3n registral y declaraci\''f3n jurada de ingresos.\par }', 'rnunez', '2009-10-05', '1900-01-01'),
  (23, 1, 3, 'Dar de baja los usuarios genéricos y asignar usuarios nominados con perfiles mínimos.', Null, 'rnunez', '2009-10-05', '1900-01-01'),
  (24, 1, 1, 'Conciliar diariamente la cuenta de corresponsalía y documentar el análisis de cada partida.', Null, 'rnunez', '2009-10-05', '1900-01-01'),
  (26, 1, 2, 'Someter al comité de créditos de casa central toda operación que exceda las facultades de la sucursal.', Null, 'rnunez', '2009-10-05', '1900-01-01'),
  (27, 1, 5, 'Documentar la gestión de cobranza de cada cliente en mora.', Null, 'rnunez', '2009-10-05', '1900-01-01'),
  (30, 1, 3, 'Vincular las bajas de personal con la baja automática de usuarios.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Vincular las bajas de personal con la baja autom\''e1tica de usuarios.\par }', 'rnunez', '2009-10-05', '1900-01-01');

Insert Into ObservacionesSeguimientoRiesgos (ObservacionSeguimientoId, TipoRiesgoId, RiesgoId, Comentario, ComentarioRTF, Usuario, FechaAlta, FechaModificacion) Values
  (20, 1, 1, 'Pérdida de fondos por falta de control por oposición.', Null, 'lgimenez', '2009-10-05', '1900-01-01'),
  (20, 3, 2, 'Responsabilidad del funcionario ante faltantes.', Null, 'lgimenez', '2009-10-05', '1900-01-01'),
  (21, 1, 2, 'Partidas no recuperables.', Null, 'lgimenez', '2009-10-05', '2009-11-02'),
  (22, 2, 1, 'Garantías no ejecutables ante el incumplimiento.', Null, 'lgimenez', '2009-10-05', '1900-01-01'),
  (22, 3, 2, 'Reclamos por documentación incompleta.', Null, 'lgimenez', '2009-10-05', '1900-01-01'),
  (23, 4, 1, 'Accesos no autorizados a información de clientes.', Null, 'lgimenez', '2009-10-05', '1900-01-01'),
  (24, 1, 1, 'Sanción del organismo de control.', Null, 'lgimenez', '2009-10-05', '1900-01-01'),
  (26, 2, 1, 'Pérdidas por créditos incobrables.', Null, 'lgimenez', '2009-10-05', '1900-01-01'),
  (27, 2, 2, 'Aumento de la cartera irregular.', Null, 'lgimenez', '2009-10-05', '1900-01-01'),
  (28, 4, 2, 'Pérdida de información ante un siniestro.', Null, 'lgimenez', '2009-10-05', '1900-01-01'),
  (30, 4, 1, 'Operaciones realizadas con usuarios de ex empleados.', Null, 'lgimenez', '2009-10-05', '1900-01-01');

Insert Into ObservacionesSeguimientoPedidos (ObservacionSeguimientoId, PedidoId, AuditadoId, Pedido, PedidoRTF, Respuesta, RespuestaRTF,
  FechaPedido, FechaRespuesta, Usuario, FechaAlta, FechaModificacion) Values
  (20, 1, 'E500', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', Null, '', Null, '2009-10-06', '1900-01-01', 'rnunez', '2009-10-06', '1900-01-01'),
  (21, 1, 'E503', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', Null, 'Se inició el análisis de las 41 partidas; se informará el avance quincenalmente.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se inici\''f3 el an\''e1lisis de las 41 partidas; se informar\''e1 el avance quincenalmente.\par }', '2009-10-06', '2009-10-27', 'rnunez', '2009-10-06', '2009-10-27'),
  (21, 2, 'E503', 'Solicitamos el detalle de las partidas ya depuradas.', Null, 'Se depuraron 12 partidas por $ 98.300,00.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se depuraron 12 partidas por $ 98.300,00.\par }', '2009-10-28', '2009-11-02', 'rnunez', '2009-10-28', '2009-11-02'),
  (22, 1, 'E502', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', Null, 'Se solicitaron las tasaciones; se pide prórroga hasta enero.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se solicitaron las tasaciones; se pide pr\''f3rroga hasta enero.\par }', '2009-10-06', '2009-11-13', 'rnunez', '2009-10-06', '2009-11-13'),
  (23, 1, 'E507', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', Null, 'Se dieron de baja 4 de los 6 usuarios genéricos.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 Se dieron de baja 4 de los 6 usuarios gen\''e9ricos.\par }', '2009-10-06', '2009-11-18', 'rnunez', '2009-10-06', '2009-11-18'),
  (24, 1, 'E101', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', Null, 'La cuenta se concilia diariamente desde septiembre.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La cuenta se concilia diariamente desde septiembre.\par }', '2009-08-12', '2009-10-20', 'rnunez', '2009-08-12', '2009-10-20'),
  (27, 1, 'E300', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', Null, 'La Gerencia asume el riesgo hasta la reestructuración del área.', '{\rtf1\ansi\ansicpg1252\deff0\deflang3082{\fonttbl{\f0\fnil\fcharset0 Verdana;}}\viewkind4\uc1\pard\f0\fs20 La Gerencia asume el riesgo hasta la reestructuraci\''f3n del \''e1rea.\par }', '2009-07-20', '2009-09-30', 'rnunez', '2009-07-20', '2009-09-30'),
  (30, 1, 'E102', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', Null, '', Null, '2009-07-20', '1900-01-01', 'rnunez', '2009-07-20', '1900-01-01'),
  (30, 2, '0', 'Se Ha Realizado un Pedido Especial Por E.Mail', Null, '', Null, '2009-08-01', '1900-01-01', 'rnunez', '2009-08-01', '1900-01-01');

Insert Into ObservacionesSeguimientoAtributos (ObservacionSeguimientoId, Atributo001, Atributo002, Atributo003, Atributo004, Atributo005, Atributo006, Atributo007, Atributo008, Atributo009, Atributo010, IsEnabled, Usuario, FechaAlta, FechaModificacion) Values
  (20, 'Caja', '20090903', '1', 'Com. A 4609', '', '', '', '', '', '', 1, 'rnunez', '2009-10-05', '1900-01-01'),
  (21, 'Administración', '20090910', '0', 'Com. A 3498', '', '', '', '', '', '', 1, 'rnunez', '2009-10-05', '1900-01-01'),
  (22, 'Créditos', '20090915', '1', 'Com. A 2729', '', '', '', '', '', '', 1, 'rnunez', '2009-10-05', '1900-01-01'),
  (23, 'Sistemas', '20090914', '0', 'Com. A 4609', '', '', '', '', '', '', 1, 'rnunez', '2009-10-05', '1900-01-01'),
  (24, 'Administración', '20090807', '1', 'Com. A 3498', '', '', '', '', '', '', 1, 'rnunez', '2009-10-05', '1900-01-01'),
  (26, 'Créditos', '20090701', '0', '', '', '', '', '', '', '', 1, 'rnunez', '2009-10-05', '1900-01-01'),
  (30, 'Sistemas', '20090715', '1', 'Com. A 4609', '', '', '', '', '', '', 1, 'rnunez', '2009-10-05', '1900-01-01');

Insert Into ObservacionesSeguimientoAcciones (ObservacionSeguimientoId, AccionId, AccionCode, Accion, Comentario, Usuario, FechaAlta) Values
  (20, 1, Null, 'Pendiente', 'Observación incorporada desde la auditoría 007/2009.', 'rnunez', '2009-10-05'),
  (21, 1, Null, 'En Proceso', 'El área informó el inicio del análisis de partidas.', 'lgimenez', '2009-10-27'),
  (22, 1, Null, 'En Proceso', 'Comentario', 'rnunez', '2009-10-20'),
  (22, 2, 'PRORROGA', 'Solicitud de Prorroga [ 75 ] Dias - Desde el : [31/10/2009] Hasta el [14/01/2010]', 'Prórroga solicitada por la Gerencia de Créditos para completar las tasaciones.', 'rnunez', '2009-11-16'),
  (23, 1, Null, 'En Revisión', 'La Acción no Tiene Comentarios Asociados', 'rnunez', '2009-11-20'),
  (24, 1, Null, 'Respondida', 'Se recibió la respuesta de la Gerencia de Operaciones.', 'lgimenez', '2009-10-20'),
  (24, 2, 'PRORROGA', 'Solicitud de Prorroga [ 30 ] Dias - Desde el : [30/09/2009] Hasta el [30/10/2009]', 'Prórroga otorgada a pedido de la inspección.', 'lgimenez', '2009-09-28'),
  (26, 1, Null, 'Regularizada', 'Se verificó la aprobación de casa central en las operaciones posteriores.', 'rnunez', '2009-09-15'),
  (27, 1, Null, 'Asumida por la Gerencia', 'La Gerencia de Banca Minorista asume el riesgo.', 'mfernandez', '2009-10-01'),
  (28, 1, Null, 'Anulada', 'La observación se reemplaza por la de la auditoría de sistemas.', 'mfernandez', '2009-08-31'),
  (30, 1, Null, 'En Proceso', 'Comentario', 'tibanez', '2009-09-01');

-- History: each new observation as it was written first (pending), and the
-- ones changed since as they were just before their last change.
Insert Into ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, AuditoriaId,
  Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId,
  FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance,
  TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion)
  Select ObservacionSeguimientoId, Cast(Replace(FechaAlta, '-', '') As Integer), ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId,
         SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
         ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId,
         CorreccionEstimada, '1900-01-01', AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, 0, TipoSolucionId, 1, IsEnabled,
         Usuario, FechaAlta, '1900-01-01'
  From ObservacionesSeguimiento Where ObservacionSeguimientoId >= 20;
Insert Into ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, AuditoriaId,
  Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId,
  Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId,
  FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance,
  TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion)
  Select ObservacionSeguimientoId, Cast(Replace(FechaModificacion, '-', '') As Integer), ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId,
         SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
         ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId,
         Case When ObservacionSeguimientoId = 22 Then '2009-10-31' Else CorreccionEstimada End, CorreccionReal, AuditorId, AuditadoId,
         GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion
  From ObservacionesSeguimiento Where ObservacionSeguimientoId >= 20 And FechaModificacion > '1900-01-01';
