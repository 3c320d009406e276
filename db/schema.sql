-- Schema of the suite's audit database as the modules read and write it.
-- Text columns compare without regard to case (collation QV, registered by
-- the data layer); dates are stored as 'yyyy-mm-dd' or 'yyyy-mm-dd hh:mm:ss'
-- in columns of type DateTimeText, whose text affinity keeps them text.

-- Settings ----------------------------------------------------------------
Create Table AplicationParameters (
  ParameterId     Text Collate QV Not Null Primary Key,
  ParameterValue  Text Collate QV,
  Descripcion     Text Collate QV
);

-- Organisation ------------------------------------------------------------
Create Table Entidades (
  EntidadId       Integer Not Null Primary Key,
  Entidad         Text Collate QV Not Null,
  Logo            Text Collate QV,
  PlanId          Integer,
  IsEnabled       Integer Not Null Default 1
);

Create Table EntidadesRegiones (
  EntidadId       Integer Not Null,
  RegionId        Integer Not Null,
  Region          Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (EntidadId, RegionId)
);

Create Table EntidadesSucursales (
  EntidadId       Integer Not Null,
  SucursalId      Integer Not Null,
  Sucursal        Text Collate QV Not Null,
  RegionId        Integer,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (EntidadId, SucursalId)
);

Create Table EntidadesEjercicios (
  EntidadId       Integer Not Null,
  EjercicioId     Integer Not Null,
  Ejercicio       Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (EntidadId, EjercicioId)
);

Create Table Gerencias (
  GerenciaId      Integer Not Null Primary Key,
  Gerencia        Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1
);

Create Table Funciones (
  FuncionId       Integer Not Null Primary Key,
  Funcion         Text Collate QV Not Null,
  NivelId         Integer Not Null
);

Create Table Empleados (
  EmpleadoId      Text Collate QV Not Null Primary Key,
  Empleado        Text Collate QV Not Null,
  FuncionId       Integer,
  GerenciaId      Integer,
  SucursalId      Integer,
  EMail           Text Collate QV,
  UserName        Text Collate QV,
  IsAuditor       Integer Not Null Default 0,
  IsEnabled       Integer Not Null Default 1
);

-- Security store (read under the application key "QVS") --------------------
Create Table Users (
  UserName        Text Collate QV Not Null Primary Key,
  UserFullName    Text Collate QV,
  UserLevel       Integer Not Null,
  EmpleadoId      Text Collate QV,
  IsEnabled       Integer Not Null Default 1
);

Create Table Components (
  AplicationId    Text Collate QV Not Null,
  ComponentId     Integer Not Null,
  MenuName        Text Collate QV Not Null,
  Component       Text Collate QV,
  Primary Key (AplicationId, ComponentId)
);

Create Table UsersPermissions (
  AplicationId    Text Collate QV Not Null,
  ComponentId     Integer Not Null,
  UserName        Text Collate QV Not Null,
  Primary Key (AplicationId, ComponentId, UserName)
);

-- Methodology plan ----------------------------------------------------------
Create Table Planes (
  PlanId          Integer Not Null Primary Key,
  Plan            Text Collate QV Not Null,
  Descripcion     Text Collate QV,
  IsEnabled       Integer Not Null Default 1
);

Create Table Ciclos (
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  Ciclo           Text Collate QV Not Null,
  Descripcion     Text Collate QV,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (PlanId, CicloId)
);

Create Table Procesos (
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  Proceso         Text Collate QV Not Null,
  Descripcion     Text Collate QV,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (PlanId, CicloId, ProcesoId)
);

Create Table Objetivos (
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  Objetivo        Text Collate QV Not Null,
  Descripcion     Text Collate QV,
  Alcance         Text Collate QV,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (PlanId, CicloId, ProcesoId, ObjetivoId)
);

Create Table Tareas (
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  TareaId         Integer Not Null,
  Tarea           Text Collate QV Not Null,
  Descripcion     Text Collate QV,
  Alcance         Text Collate QV,
  Soporte         Text Collate QV,
  IsEnabled       Integer Not Null Default 1,
  Usuario         Text Collate QV,
  FechaAlta       DateTimeText,
  FechaModificacion DateTimeText,
  Primary Key (PlanId, CicloId, ProcesoId, ObjetivoId, TareaId)
);

Create Table PapelesTrabajo (
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  TareaId         Integer Not Null,
  PapelId         Integer Not Null,
  Papel           Text Collate QV Not Null,
  Documento       Text Collate QV,
  Primary Key (PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, PapelId)
);

-- Code tables ---------------------------------------------------------------
Create Table TipoAuditorias (
  TipoAuditoriaId Integer Not Null Primary Key,
  TipoAuditoria   Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1
);

Create Table TipoEstadosAuditorias (
  EstadoId        Integer Not Null Primary Key,
  Estado          Text Collate QV Not Null
);

Create Table Riesgos (
  RiesgoId        Integer Not Null Primary Key,
  Riesgo          Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1
);

Create Table TipoRiesgos (
  TipoRiesgoId    Integer Not Null Primary Key,
  TipoRiesgo      Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1
);

Create Table TipoObservaciones (
  TipoObservacionId Integer Not Null Primary Key,
  TipoObservacion Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1
);

Create Table TipoSoluciones (
  TipoSolucionId  Integer Not Null Primary Key,
  TipoSolucion    Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1
);

Create Table TipoEstadosSeguimiento (
  EstadoId        Integer Not Null Primary Key,
  Estado          Text Collate QV Not Null,
  Color           Integer,
  Regulariza      Integer,
  IsEnabled       Integer Not Null Default 1
);

-- Audits --------------------------------------------------------------------
Create Table AuditoriasHeader (
  AuditoriaId           Text Collate QV Not Null Primary Key,
  PlanId                Integer Not Null,
  AuditoriaNumero       Text Collate QV Not Null,
  Auditoria             Text Collate QV Not Null,
  EntidadId             Integer Not Null,
  SucursalId            Integer Not Null,
  EjercicioId           Integer,
  TipoAuditoriaId       Integer Not Null,
  EstadoId              Integer Not Null,
  FechaInforme          DateTimeText,
  FechaEstimadaIni      DateTimeText,
  FechaEstimadaFin      DateTimeText,
  FechaRealIni          DateTimeText,
  FechaRealFin          DateTimeText,
  FechaEstado5          DateTimeText,
  ObjetivoAuditoria     Text Collate QV,
  AlcanceAuditoria      Text Collate QV,
  CosideracionAuditoria Text Collate QV,
  PlanAccionAuditoria   Text Collate QV,
  ObservacionAuditoria  Text Collate QV,
  ComentarioAuditoria   Text Collate QV,
  IsEnabled             Integer Not Null Default 1,
  Usuario               Text Collate QV,
  FechaAlta             DateTimeText,
  FechaModificacion     DateTimeText
);

Create Table AuditoriasAuditados (
  AuditoriaId     Text Collate QV Not Null,
  AuditadoId      Text Collate QV Not Null,
  Auditado        Text Collate QV Not Null,
  FuncionId       Integer,
  Funcion         Text Collate QV,
  OrdenId         Integer Not Null Default 0,
  Primary Key (AuditoriaId, AuditadoId)
);

Create Table AuditoriasAuditores (
  AuditoriaId     Text Collate QV Not Null,
  AuditorId       Text Collate QV Not Null,
  Auditor         Text Collate QV Not Null,
  FuncionId       Integer,
  OrdenId         Integer Not Null Default 0,
  Primary Key (AuditoriaId, AuditorId)
);

Create Table AuditoriasEventos (
  AuditoriaId     Text Collate QV Not Null,
  EventoId        Integer Not Null,
  Evento          Text Collate QV,
  FechaEstimada   DateTimeText,
  FechaReal       DateTimeText,
  Cumplido        Integer Not Null Default 0,
  Comentarios     Text Collate QV,
  Usuario         Text Collate QV,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (AuditoriaId, EventoId)
);

Create Table AuditoriasInformes (
  AuditoriaId     Text Collate QV Not Null Primary Key,
  PrincipalesObservaciones Text Collate QV
);

Create Table AuditoriasCiclos (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  Ciclo           Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (AuditoriaId, PlanId, CicloId)
);

Create Table AuditoriasProcesos (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  Proceso         Text Collate QV Not Null,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId)
);

Create Table AuditoriasObjetivos (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  Objetivo        Text Collate QV Not Null,
  Descripcion     Text Collate QV,
  Alcance         Text Collate QV,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId)
);

Create Table AuditoriasTareas (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  TareaId         Integer Not Null,
  Tarea           Text Collate QV Not Null,
  Descripcion     Text Collate QV,
  TareasAdicionales  Text Collate QV,
  TareasNoRealizadas Text Collate QV,
  Alcance         Text Collate QV,
  Soporte         Text Collate QV,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId)
);

Create Table AuditoriasTareasPacks (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  TareaId         Integer Not Null,
  Pack01          Text Collate QV,
  Pack02          Text Collate QV,
  Pack03          Text Collate QV,
  Pack04          Text Collate QV,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId)
);

Create Table AuditoriasObservaciones (
  AuditoriaId        Text Collate QV Not Null,
  PlanId             Integer Not Null,
  CicloId            Integer Not Null,
  ProcesoId          Integer Not Null,
  ObjetivoId         Integer Not Null,
  TareaId            Integer Not Null,
  ObservacionId      Integer Not Null,
  Observacion        Text Collate QV Not Null,
  Descripcion        Text Collate QV,
  ComentarioAuditor  Text Collate QV,
  Consecuencia       Text Collate QV,
  ComentarioAuditado Text Collate QV,
  CorreccionEstimada DateTimeText,
  CorreccionReal     DateTimeText,
  RiesgoId           Integer,
  PrioridadId        Integer,
  Valor              Real,
  TipoObservacionId  Integer,
  AuditadoId         Text Collate QV,
  IsEnabled          Integer Not Null Default 1,
  IsActive           Integer Not Null Default 1,
  Usuario            Text Collate QV,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId)
);

Create Table AuditoriasObservacionesPacks (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  TareaId         Integer Not Null,
  ObservacionId   Integer Not Null,
  Pack01          Text Collate QV,
  Pack02          Text Collate QV,
  Pack03          Text Collate QV,
  Pack04          Text Collate QV,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId)
);

Create Table AuditoriasRecomendaciones (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  TareaId         Integer Not Null,
  ObservacionId   Integer Not Null,
  RecomendacionId Integer Not Null,
  Recomendacion   Text Collate QV,
  GerenciaId      Integer,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, RecomendacionId)
);

-- Observation follow-up -------------------------------------------------------
Create Table ObservacionesSeguimiento (
  ObservacionSeguimientoId     Integer Not Null Primary Key,
  ObservacionSeguimientoNumero Text Collate QV,
  AuditoriaId         Text Collate QV,
  Auditoria           Text Collate QV,
  AuditoriaFecha      DateTimeText,
  EntidadId           Integer,
  SucursalId          Integer,
  EjercicioId         Integer,
  PlanId              Integer,
  CicloId             Integer,
  ProcesoId           Integer,
  ObjetivoId          Integer,
  TareaId             Integer,
  ObservacionId       Integer,
  Observacion         Text Collate QV,
  Descripcion         Text Collate QV,
  ComentarioAuditor   Text Collate QV,
  ComentarioAuditado  Text Collate QV,
  Consecuencia        Text Collate QV,
  TipoObservacionId   Integer,
  RiesgoId            Integer,
  PrioridadId         Integer,
  FResolucionId       Integer,
  CorreccionEstimada  DateTimeText,
  CorreccionReal      DateTimeText,
  AuditorId           Text Collate QV,
  AuditadoId          Text Collate QV,
  GerenciaId          Integer,
  ObservacionRelacionId Integer Not Null Default 0,
  PCTAvance           Integer,
  TipoSolucionId      Integer,
  EstadoId            Integer,
  IsEnabled           Integer Not Null Default 1,
  Usuario             Text Collate QV,
  FechaAlta           DateTimeText,
  FechaModificacion   DateTimeText
);

-- Related observations are read by their main one, once per observation in
-- the reports and the register: without this index each read is a scan.
Create Index ObservacionesSeguimientoRelacion On ObservacionesSeguimiento (ObservacionRelacionId);

-- An audit's observation is looked for under follow-up by its origin once per
-- row the import offers or incorporates.
Create Index ObservacionesSeguimientoOrigen On ObservacionesSeguimiento (AuditoriaId, ObservacionId);

Create Table ObservacionesSeguimientoHistorico (
  ObservacionSeguimientoId     Integer Not Null,
  HistoricoId                  Integer Not Null,
  SnapshotId                   Integer Primary Key,
  ObservacionSeguimientoNumero Text Collate QV,
  AuditoriaId         Text Collate QV,
  Auditoria           Text Collate QV,
  AuditoriaFecha      DateTimeText,
  EntidadId           Integer,
  SucursalId          Integer,
  EjercicioId         Integer,
  PlanId              Integer,
  CicloId             Integer,
  ProcesoId           Integer,
  ObjetivoId          Integer,
  TareaId             Integer,
  ObservacionId       Integer,
  Observacion         Text Collate QV,
  Descripcion         Text Collate QV,
  ComentarioAuditor   Text Collate QV,
  ComentarioAuditado  Text Collate QV,
  Consecuencia        Text Collate QV,
  TipoObservacionId   Integer,
  RiesgoId            Integer,
  PrioridadId         Integer,
  FResolucionId       Integer,
  CorreccionEstimada  DateTimeText,
  CorreccionReal      DateTimeText,
  AuditorId           Text Collate QV,
  AuditadoId          Text Collate QV,
  GerenciaId          Integer,
  ObservacionRelacionId Integer,
  PCTAvance           Integer,
  TipoSolucionId      Integer,
  EstadoId            Integer,
  IsEnabled           Integer,
  Usuario             Text Collate QV,
  FechaAlta           DateTimeText,
  FechaModificacion   DateTimeText
);
Create Index ObservacionesSeguimientoHistoricoObservacion
  On ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId);

-- The follow-up reports read the snapshots through this view.
Create View V_ObservacionesSeguimiento As
  Select ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, AuditoriaId,
         Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId,
         ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion,
         ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId,
         PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId,
         AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId,
         IsEnabled, Usuario, FechaAlta, FechaModificacion
  From ObservacionesSeguimientoHistorico;

Create Table ObservacionesSeguimientoAcciones (
  ObservacionSeguimientoId Integer Not Null,
  AccionId        Integer Not Null,
  AccionCode      Text Collate QV,
  Accion          Text Collate QV,
  Comentario      Text Collate QV,
  Usuario         Text Collate QV,
  FechaAlta       DateTimeText,
  Primary Key (ObservacionSeguimientoId, AccionId)
);

Create Table ObservacionesSeguimientoRecomendaciones (
  ObservacionSeguimientoId Integer Not Null,
  RecomendacionId Integer Not Null,
  GerenciaId      Integer,
  Recomendacion   Text Collate QV,
  RecomendacionRTF Text Collate QV,
  Usuario         Text Collate QV,
  FechaAlta       DateTimeText,
  FechaModificacion DateTimeText,
  Primary Key (ObservacionSeguimientoId, RecomendacionId)
);

Create Table ObservacionesSeguimientoRiesgos (
  ObservacionSeguimientoId Integer Not Null,
  TipoRiesgoId    Integer Not Null,
  RiesgoId        Integer Not Null,
  Comentario      Text Collate QV,
  ComentarioRTF   Text Collate QV,
  Usuario         Text Collate QV,
  FechaAlta       DateTimeText,
  FechaModificacion DateTimeText,
  Primary Key (ObservacionSeguimientoId, TipoRiesgoId)
);

Create Table ObservacionesSeguimientoPedidos (
  ObservacionSeguimientoId Integer Not Null,
  PedidoId        Integer Not Null,
  AuditadoId      Text Collate QV,
  Pedido          Text Collate QV,
  PedidoRTF       Text Collate QV,
  Respuesta       Text Collate QV,
  RespuestaRTF    Text Collate QV,
  FechaPedido     DateTimeText,
  FechaRespuesta  DateTimeText,
  Usuario         Text Collate QV,
  FechaAlta       DateTimeText,
  FechaModificacion DateTimeText,
  Primary Key (ObservacionSeguimientoId, PedidoId)
);

Create Table ObservacionesSeguimientoAtributos (
  ObservacionSeguimientoId Integer Not Null Primary Key,
  Atributo001 Text Collate QV, Atributo002 Text Collate QV, Atributo003 Text Collate QV,
  Atributo004 Text Collate QV, Atributo005 Text Collate QV, Atributo006 Text Collate QV,
  Atributo007 Text Collate QV, Atributo008 Text Collate QV, Atributo009 Text Collate QV,
  Atributo010 Text Collate QV,
  IsEnabled       Integer Not Null Default 1,
  Usuario         Text Collate QV,
  FechaAlta       DateTimeText,
  FechaModificacion DateTimeText
);

-- Data dictionary -------------------------------------------------------------
Create Table DictionaryTables (
  TableName       Text Collate QV Not Null Primary Key,
  SearchString    Text Collate QV,
  IsEnabled       Integer Not Null Default 1
);

Create Table DictionaryFields (
  TableName       Text Collate QV Not Null,
  FieldId         Integer Not Null,
  FieldName       Text Collate QV Not Null,
  FieldCaption    Text Collate QV,
  ToolTipText     Text Collate QV,
  DefaultValue    Text Collate QV,
  ScreenType      Text Collate QV,
  RelationSentence Text Collate QV,
  SQLDataType     Integer,
  Alignment       Integer,
  ColumnWidth     Integer,
  Length          Integer,
  IsPrimaryKey    Integer Not Null Default 0,
  IsNullable      Integer Not Null Default 0,
  IsEnabled       Integer Not Null Default 1,
  IsVisible       Integer Not Null Default 1,
  Primary Key (TableName, FieldId)
);

Create Table DictionaryAtributos (
  TableName       Text Collate QV Not Null,
  ColId           Integer Not Null,
  FieldName       Text Collate QV Not Null,
  FieldCaption    Text Collate QV,
  ScreenType      Text Collate QV,
  Length          Integer,
  ScreenWidth     Integer,
  AllowAutoFill   Integer,
  RelationSentence Text Collate QV,
  IsVisible       Integer Not Null Default 1,
  IsEnabled       Integer Not Null Default 1,
  Primary Key (TableName, ColId)
);

-- Rating models and audit ratings ------------------------------------------------
-- A model weighs each level of the plan by a formula text; an audit's rating
-- keeps the formula applied and the adjusted rating at each level.
Create Table ModelosCalificacionHeader (
  ModeloId        Integer Not Null Primary Key,
  Modelo          Text Collate QV Not Null,
  TipoMetodoId    Integer Not Null Default 1,
  PlanId          Integer,
  EjercicioId     Integer,
  EntidadId       Integer,
  TipoAuditoriaId Integer,
  Formula         Text Collate QV,
  Descripcion     Text Collate QV,
  IsEnabled       Integer Not Null Default 1
);

Create Table ModelosCalificacionPuntajes (
  ModeloId        Integer Not Null,
  PuntajeId       Integer Not Null,
  Puntaje         Text Collate QV,
  Desde           Real,
  Hasta           Real,
  Primary Key (ModeloId, PuntajeId)
);

Create Table ModelosCalificacionCiclos (
  ModeloId        Integer Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  Formula         Text Collate QV,
  Primary Key (ModeloId, PlanId, CicloId)
);

Create Table ModelosCalificacionProcesos (
  ModeloId        Integer Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  Formula         Text Collate QV,
  Primary Key (ModeloId, PlanId, CicloId, ProcesoId)
);

Create Table ModelosCalificacionObjetivos (
  ModeloId        Integer Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  Formula         Text Collate QV,
  Primary Key (ModeloId, PlanId, CicloId, ProcesoId, ObjetivoId)
);

Create Table ModelosCalificacionTareas (
  ModeloId        Integer Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  TareaId         Integer Not Null,
  Formula         Text Collate QV,
  Primary Key (ModeloId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId)
);

Create Table CalificacionesHeader (
  AuditoriaId     Text Collate QV Not Null Primary Key,
  ModeloId        Integer,
  Formula         Text Collate QV,
  CalificacionAjustada Real Not Null Default 0,
  Observaciones   Text Collate QV,
  Calificacion    Text Collate QV,
  Conclusion      Text Collate QV
);

Create Table CalificacionesCiclos (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  Formula         Text Collate QV,
  CalificacionAjustada Real Not Null Default 0,
  Primary Key (AuditoriaId, PlanId, CicloId)
);

Create Table CalificacionesProcesos (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  Formula         Text Collate QV,
  CalificacionAjustada Real Not Null Default 0,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId)
);

Create Table CalificacionesObjetivos (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  Formula         Text Collate QV,
  CalificacionAjustada Real Not Null Default 0,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId)
);

Create Table CalificacionesTareas (
  AuditoriaId     Text Collate QV Not Null,
  PlanId          Integer Not Null,
  CicloId         Integer Not Null,
  ProcesoId       Integer Not Null,
  ObjetivoId      Integer Not Null,
  TareaId         Integer Not Null,
  Formula         Text Collate QV,
  CalificacionAjustada Real Not Null Default 0,
  Primary Key (AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId)
);

-- One row per audit with its auditors' names in listing order.
Create View V_AuditoriasAuditores As
  Select AuditoriaId, Group_Concat(Auditor, ' - ') As Auditores
  From (Select AuditoriaId, Auditor From AuditoriasAuditores Order By AuditoriaId, OrdenId)
  Group By AuditoriaId;
