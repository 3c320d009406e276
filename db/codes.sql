-- Code tables, organisation, methodology plan, people and parameters of the
-- demo entity; the generator of large databases builds on these too.

Insert Into AplicationParameters (ParameterId, ParameterValue, Descripcion) Values
  ('HKEY_REPORTES_CABECERA_IMPRIME_ENTIDAD', 'SI', 'Imprime la entidad en la cabecera de los informes'),
  ('HKEY_REPORTES_PIE_IMPRIME_NOMBRE', 'SI', 'Imprime el nombre del informe en el pie'),
  ('HKEY_REPORTES_PIE_IMPRIME_PAGINA', 'SI', 'Imprime el número de página'),
  ('HKEY_REPORTES_PIE_IMPRIME_USUARIO', 'SI', 'Imprime usuario, fecha y hora de emisión'),
  ('HKEY_REPORTES_LOGO_ALINEACION', 'L', 'Alineación del logo: L, C o R'),
  ('HKEY_REPORTES_RIESGO_ANALITICO', '1|2|3', 'Riesgos del informe analítico'),
  ('HKEY_REPORTES_RIESGO_MEMO', '1|2', 'Riesgos del memorándum'),
  ('HKEY_REPORTES_RIESGO_SINTETICO', '1|2', 'Riesgos del informe sintético y final'),
  ('HKEY_REPORTES_TEXTO_ANALITICO_VACIO', 'No se detectaron observaciones en el alcance de esta auditoría', 'Texto del informe analítico sin observaciones'),
  ('HKEY_ENTIDAD_LOCATION', 'Córdoba', 'Lugar de emisión del informe final'),
  ('HKEY_ESTADO_SEGUIMIENTO_NIVEL_GER', '1|2|3|4|5|6|7|8', 'Estados visibles para gerencia'),
  ('HKEY_ESTADO_SEGUIMIENTO_NIVEL_SUP', '1|2|3|4|5|6', 'Estados visibles para supervisores'),
  ('HKEY_ESTADO_SEGUIMIENTO_NIVEL_AUD', '1|2|3|4', 'Estados visibles para auditores'),
  ('HKEY_ESTADO_SEGUIMIENTO_ESTADOS_NIVEL_GER', '1|2|3|4|5|6|7|8', 'Estados que asigna gerencia'),
  ('HKEY_ESTADO_SEGUIMIENTO_ESTADOS_NIVEL_SUP', '2|3|4|5|6', 'Estados que asigna un supervisor'),
  ('HKEY_ESTADO_SEGUIMIENTO_ESTADOS_NIVEL_AUD', '2|3|4', 'Estados que asigna un auditor'),
  ('HKEY_SEGUIMIENTO_TEXTO_01', 'Solicitamos informar las acciones adoptadas para regularizar la observación de referencia.', 'Texto inicial de un pedido'),
  ('MAIL_SERVER', 'localhost', 'Servidor SMTP'),
  ('HKEY_SEGUIMIENTO_DIAS_IMPORTACION', '90', 'Días para la corrección estimada al importar'),
  ('HKEY_SEGUIMIENTO_RIESGO_INCORPORACION', '1|2|3', 'Riesgos que se incorporan al seguimiento'),
  ('HKEY_SEGUIMIENTO_PRORROGA_MAX', '180', 'Días máximos de una prórroga'),
  ('HKEY_SEGUIMIENTO_INFORME_ADJUNTO', 'C06R01', 'Informe que acompaña un pedido por correo'),
  ('HKEY_SEGUIMIENTO_INFORME_ADJUNTO_FORMATO', 'PDF', 'Formato del informe adjunto');

Insert Into Planes (PlanId, Plan, Descripcion) Values
  (1, 'Plan Anual de Auditoría de Sucursales', 'Metodología de revisión de sucursales bancarias');

Insert Into Entidades (EntidadId, Entidad, Logo, PlanId) Values
  (1, 'Banco Regional del Centro S.A.', 'Logo.jpg', 1);

Insert Into EntidadesRegiones (EntidadId, RegionId, Region) Values
  (1, 1, 'Región Centro'), (1, 2, 'Región Norte'), (1, 3, 'Región Cuyo');

Insert Into EntidadesSucursales (EntidadId, SucursalId, Sucursal, RegionId) Values
  (1, 1, 'Casa Central', 1), (1, 2, 'Sucursal Río Cuarto', 1),
  (1, 3, 'Sucursal San Miguel de Tucumán', 2), (1, 4, 'Sucursal Mendoza', 3);

Insert Into EntidadesEjercicios (EntidadId, EjercicioId, Ejercicio) Values
  (1, 2008, 'Ejercicio 2008'), (1, 2009, 'Ejercicio 2009');

Insert Into Gerencias (GerenciaId, Gerencia) Values
  (1, 'Gerencia de Operaciones'), (2, 'Gerencia de Créditos'), (3, 'Gerencia de Sistemas'),
  (4, 'Gerencia de Administración y Finanzas'), (5, 'Gerencia Comercial');

Insert Into Funciones (FuncionId, Funcion, NivelId) Values
  (1, 'Gerente de Auditoría Interna', 1), (2, 'Supervisor de Auditoría', 2), (3, 'Auditor Senior', 3),
  (4, 'Auditor', 3), (5, 'Gerente de Sucursal', 1), (6, 'Jefe de Operaciones', 2), (7, 'Oficial de Créditos', 3);

Insert Into Empleados (EmpleadoId, Empleado, FuncionId, GerenciaId, SucursalId, EMail, UserName, IsAuditor) Values
  ('A001', 'María Inés Fernández', 1, 4, 1, 'mfernandez@bancoregional.com.ar', 'mfernandez', 1),
  ('A002', 'Ricardo Núñez', 2, 4, 1, 'rnunez@bancoregional.com.ar', 'rnunez', 1),
  ('A003', 'Laura Giménez', 3, 4, 1, 'lgimenez@bancoregional.com.ar', 'lgimenez', 1),
  ('A004', 'Tomás Ibáñez', 4, 4, 1, 'tibanez@bancoregional.com.ar', 'tibanez', 1),
  ('E100', 'Jorge Peña', 5, 1, 2, 'jpena@bancoregional.com.ar', 'jpena', 0),
  ('E101', 'Silvia Muñoz', 6, 1, 2, 'smunoz@bancoregional.com.ar', 'smunoz', 0),
  ('E102', 'Andrés Castaño', 7, 2, 2, 'acastano@bancoregional.com.ar', 'acastano', 0),
  ('E200', 'Claudia Ríos', 5, 1, 3, 'crios@bancoregional.com.ar', 'crios', 0),
  ('E201', 'Héctor Zúñiga', 6, 1, 3, 'hzuniga@bancoregional.com.ar', 'hzuniga', 0),
  ('E300', 'Verónica Sáenz', 5, 1, 4, 'vsaenz@bancoregional.com.ar', 'vsaenz', 0),
  ('E400', 'Gustavo Orellana', 3, 3, 1, 'gorellana@bancoregional.com.ar', 'gorellana', 0);

Insert Into Users (UserName, UserFullName, UserLevel, EmpleadoId) Values
  ('admin', 'Administrador del sistema', 0, Null),
  ('mfernandez', 'María Inés Fernández', 1, 'A001'),
  ('rnunez', 'Ricardo Núñez', 2, 'A002'),
  ('lgimenez', 'Laura Giménez', 3, 'A003'),
  ('tibanez', 'Tomás Ibáñez', 3, 'A004');

Insert Into Components (AplicationId, ComponentId, MenuName, Component) Values
  ('QvSeguimiento', 1, 'SEGM01|M01NEW', 'Alta de observaciones'),
  ('QvSeguimiento', 2, 'SEGM01|M01CON', 'Consulta de observaciones'),
  ('QvSeguimiento', 3, 'SEGM01|M01IMP', 'Importación de observaciones'),
  ('QvSeguimiento', 4, 'SEGM01|M01SOG', 'Seguimiento por gerencia');

Insert Into UsersPermissions (AplicationId, ComponentId, UserName) Values
  ('QvSeguimiento', 1, 'rnunez'), ('QvSeguimiento', 2, 'rnunez'), ('QvSeguimiento', 4, 'rnunez'),
  ('QvSeguimiento', 1, 'lgimenez'), ('QvSeguimiento', 2, 'lgimenez'), ('QvSeguimiento', 2, 'tibanez');

Insert Into TipoAuditorias (TipoAuditoriaId, TipoAuditoria) Values
  (1, 'Auditoría Integral de Sucursal'), (2, 'Auditoría de Procesos'), (3, 'Auditoría de Sistemas');

Insert Into TipoEstadosAuditorias (EstadoId, Estado) Values
  (1, 'Planificada'), (2, 'En Ejecución'), (3, 'Informe Emitido'), (4, 'Informe Aprobado'), (5, 'Cerrada');

Insert Into Riesgos (RiesgoId, Riesgo) Values
  (1, 'Alto'), (2, 'Medio'), (3, 'Bajo'), (4, 'Informativo');

Insert Into TipoRiesgos (TipoRiesgoId, TipoRiesgo) Values
  (1, 'Riesgo Operativo'), (2, 'Riesgo de Crédito'), (3, 'Riesgo Legal'), (4, 'Riesgo Tecnológico');

Insert Into TipoObservaciones (TipoObservacionId, TipoObservacion) Values
  (1, 'Control Interno'), (2, 'Cumplimiento Normativo'), (3, 'Sistemas');

Insert Into TipoSoluciones (TipoSolucionId, TipoSolucion) Values
  (1, 'Corrección Inmediata'), (2, 'Plan de Acción'), (3, 'Asunción del Riesgo');

-- Regulariza: reaching the state means the observation is corrected.
Insert Into TipoEstadosSeguimiento (EstadoId, Estado, Color, Regulariza) Values
  (1, 'Pendiente', 255, 0), (2, 'En Proceso', 33023, 0), (3, 'Con Prórroga', 65535, 0),
  (4, 'Respondida', 16776960, 0), (5, 'En Revisión', 16711935, 0), (6, 'Regularizada', 65280, 1),
  (7, 'Asumida por la Gerencia', 8421504, 0), (8, 'Anulada', 12632256, Null);

-- Methodology plan: cycles, processes, objectives, tasks and working papers.
Insert Into Ciclos (PlanId, CicloId, Ciclo, Descripcion) Values
  (1, 1, 'Ciclo de Tesorería', 'Manejo de efectivo y valores'),
  (1, 2, 'Ciclo de Créditos', 'Otorgamiento y seguimiento de préstamos'),
  (1, 3, 'Ciclo de Tecnología', 'Seguridad lógica y continuidad');

Insert Into Procesos (PlanId, CicloId, ProcesoId, Proceso, Descripcion) Values
  (1, 1, 1, 'Caja y Tesoro', 'Custodia, arqueo y movimiento de fondos en caja y tesoro de la sucursal'),
  (1, 1, 2, 'Conciliaciones Bancarias', 'Conciliación de cuentas corresponsales y partidas pendientes'),
  (1, 2, 1, 'Otorgamiento de Préstamos', 'Análisis, aprobación y liquidación de préstamos a clientes'),
  (1, 2, 2, 'Legajos de Clientes', 'Integridad y actualización de la documentación de los legajos'),
  (1, 3, 1, 'Seguridad Lógica', 'Administración de usuarios, perfiles y contraseñas');

Insert Into Objetivos (PlanId, CicloId, ProcesoId, ObjetivoId, Objetivo, Descripcion, Alcance) Values
  (1, 1, 1, 1, 'Verificar la existencia del efectivo', 'Arqueo sorpresivo de caja y tesoro', 'Totalidad de las cajas'),
  (1, 1, 2, 1, 'Evaluar la conciliación de cuentas', 'Revisión de conciliaciones mensuales', 'Últimos tres meses'),
  (1, 2, 1, 1, 'Verificar la aprobación de préstamos', 'Control de facultades crediticias', 'Muestra de préstamos del semestre'),
  (1, 2, 2, 1, 'Evaluar la integridad de los legajos', 'Revisión de documentación obligatoria', 'Muestra de legajos'),
  (1, 3, 1, 1, 'Evaluar la gestión de accesos', 'Revisión de altas, bajas y perfiles', 'Usuarios activos de la sucursal');

Insert Into Tareas (PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, Tarea, Descripcion, Alcance, Soporte) Values
  (1, 1, 1, 1, 1, 'Arqueo de caja', 'Contar el efectivo y compararlo con el registro', 'Cajas de atención al público', 'Acta de arqueo'),
  (1, 1, 1, 1, 2, 'Arqueo de tesoro', 'Contar el tesoro y verificar la doble custodia', 'Tesoro de la sucursal', 'Acta de arqueo'),
  (1, 1, 2, 1, 1, 'Revisión de partidas pendientes', 'Analizar la antigüedad de las partidas', 'Partidas mayores a 30 días', 'Planilla de conciliación'),
  (1, 2, 1, 1, 1, 'Control de facultades', 'Verificar firmas y niveles de aprobación', 'Préstamos superiores a $ 50.000', 'Legajo de crédito'),
  (1, 2, 2, 1, 1, 'Revisión de legajos', 'Verificar la documentación de identidad e ingresos', 'Treinta legajos al azar', 'Check-list de legajo'),
  (1, 3, 1, 1, 1, 'Revisión de usuarios', 'Comparar usuarios activos con el personal en funciones', 'Todos los usuarios', 'Listado de usuarios');

Insert Into PapelesTrabajo (PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, PapelId, Papel, Documento) Values
  (1, 1, 1, 1, 1, 1, 'Acta de arqueo de caja', 'PT-CAJA-01.doc'),
  (1, 1, 1, 1, 2, 1, 'Acta de arqueo de tesoro', 'PT-CAJA-02.doc'),
  (1, 2, 1, 1, 1, 1, 'Check-list de facultades crediticias', 'PT-CRED-01.xls'),
  (1, 2, 2, 1, 1, 1, 'Check-list de legajos', 'PT-CRED-02.xls');
