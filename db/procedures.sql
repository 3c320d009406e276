-- Stored procedures of the suite's database, as data: the data layer reads
-- this file (copied beside it as quovant-procedures.sql). Each procedure
-- begins with "-- @procedure Name(Param, ...)"; its body, SQLite text with
-- :Param for the values, runs to the next header and all of it or nothing
-- is written. Values arrive by position; a name may stand with two
-- parameter lists. Date values may come as dates or as 'dd/mm/yyyy' text.

-- @procedure ObservacionesSeguimiento_Add(ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, Fecha)
Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion)
Values (:ObservacionSeguimientoId, :ObservacionSeguimientoNumero, :AuditoriaId, :Auditoria, qv_datetime(:AuditoriaFecha, 103), :EntidadId, :SucursalId, :EjercicioId, :PlanId, :CicloId, :ProcesoId, :ObjetivoId, :TareaId, :ObservacionId, :Observacion, :Descripcion, :ComentarioAuditor, :ComentarioAuditado, :Consecuencia, :TipoObservacionId, :RiesgoId, :PrioridadId, :FResolucionId, qv_datetime(:CorreccionEstimada, 103), qv_datetime(:CorreccionReal, 103), :AuditorId, :AuditadoId, :GerenciaId, :ObservacionRelacionId, :PCTAvance, :TipoSolucionId, :EstadoId, :IsEnabled, :Usuario, qv_datetime(:Fecha), '1900-01-01');

-- @procedure ObservacionesSeguimiento_Update(ObservacionSeguimientoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, Fecha)
Update ObservacionesSeguimiento Set
  ObservacionSeguimientoNumero = :ObservacionSeguimientoNumero,
  AuditoriaId = :AuditoriaId,
  Auditoria = :Auditoria,
  AuditoriaFecha = qv_datetime(:AuditoriaFecha, 103),
  EntidadId = :EntidadId,
  SucursalId = :SucursalId,
  EjercicioId = :EjercicioId,
  PlanId = :PlanId,
  CicloId = :CicloId,
  ProcesoId = :ProcesoId,
  ObjetivoId = :ObjetivoId,
  TareaId = :TareaId,
  ObservacionId = :ObservacionId,
  Observacion = :Observacion,
  Descripcion = :Descripcion,
  ComentarioAuditor = :ComentarioAuditor,
  ComentarioAuditado = :ComentarioAuditado,
  Consecuencia = :Consecuencia,
  TipoObservacionId = :TipoObservacionId,
  RiesgoId = :RiesgoId,
  PrioridadId = :PrioridadId,
  FResolucionId = :FResolucionId,
  CorreccionEstimada = qv_datetime(:CorreccionEstimada, 103),
  CorreccionReal = qv_datetime(:CorreccionReal, 103),
  AuditorId = :AuditorId,
  AuditadoId = :AuditadoId,
  GerenciaId = :GerenciaId,
  ObservacionRelacionId = :ObservacionRelacionId,
  PCTAvance = :PCTAvance,
  TipoSolucionId = :TipoSolucionId,
  EstadoId = :EstadoId,
  IsEnabled = :IsEnabled,
  Usuario = :Usuario,
  FechaModificacion = qv_datetime(:Fecha)
Where ObservacionSeguimientoId = :ObservacionSeguimientoId;

-- @procedure ObservacionesSeguimientoHistorico_Add(ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion)
Insert Into ObservacionesSeguimientoHistorico (ObservacionSeguimientoId, HistoricoId, ObservacionSeguimientoNumero, AuditoriaId, Auditoria, AuditoriaFecha, EntidadId, SucursalId, EjercicioId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, ObservacionId, Observacion, Descripcion, ComentarioAuditor, ComentarioAuditado, Consecuencia, TipoObservacionId, RiesgoId, PrioridadId, FResolucionId, CorreccionEstimada, CorreccionReal, AuditorId, AuditadoId, GerenciaId, ObservacionRelacionId, PCTAvance, TipoSolucionId, EstadoId, IsEnabled, Usuario, FechaAlta, FechaModificacion)
Values (:ObservacionSeguimientoId, :HistoricoId, :ObservacionSeguimientoNumero, :AuditoriaId, :Auditoria, qv_datetime(:AuditoriaFecha, 103), :EntidadId, :SucursalId, :EjercicioId, :PlanId, :CicloId, :ProcesoId, :ObjetivoId, :TareaId, :ObservacionId, :Observacion, :Descripcion, :ComentarioAuditor, :ComentarioAuditado, :Consecuencia, :TipoObservacionId, :RiesgoId, :PrioridadId, :FResolucionId, qv_datetime(:CorreccionEstimada, 103), qv_datetime(:CorreccionReal, 103), :AuditorId, :AuditadoId, :GerenciaId, :ObservacionRelacionId, :PCTAvance, :TipoSolucionId, :EstadoId, :IsEnabled, :Usuario, qv_datetime(:FechaAlta, 103), qv_datetime(:FechaModificacion, 103));
-- The register writes six values; the public action class puts an action
-- code third, which is kept apart in AccionCode.
-- @procedure ObservacionesSeguimientoAcciones_Add(ObservacionSeguimientoId, AccionId, Accion, Comentario, Usuario, Fecha)
Insert Into ObservacionesSeguimientoAcciones (ObservacionSeguimientoId, AccionId, AccionCode, Accion, Comentario, Usuario, FechaAlta)
Values (:ObservacionSeguimientoId, :AccionId, Null, :Accion, :Comentario, :Usuario, qv_datetime(:Fecha));

-- @procedure ObservacionesSeguimientoAcciones_Add(ObservacionSeguimientoId, AccionId, AccionCode, Accion, Comentario, Usuario, Fecha)
Insert Into ObservacionesSeguimientoAcciones (ObservacionSeguimientoId, AccionId, AccionCode, Accion, Comentario, Usuario, FechaAlta)
Values (:ObservacionSeguimientoId, :AccionId, :AccionCode, :Accion, :Comentario, :Usuario, qv_datetime(:Fecha));

-- @procedure ObservacionesSeguimientoRecomendaciones_Add(ObservacionSeguimientoId, RecomendacionId, GerenciaId, Recomendacion, Usuario, Fecha)
Insert Into ObservacionesSeguimientoRecomendaciones (ObservacionSeguimientoId, RecomendacionId, GerenciaId, Recomendacion, RecomendacionRTF, Usuario, FechaAlta, FechaModificacion)
Values (:ObservacionSeguimientoId, :RecomendacionId, :GerenciaId, :Recomendacion, :Recomendacion, :Usuario, qv_datetime(:Fecha), '1900-01-01');

-- @procedure ObservacionesSeguimientoRecomendaciones_Update(ObservacionSeguimientoId, RecomendacionId, GerenciaId, Recomendacion, Usuario, Fecha)
Update ObservacionesSeguimientoRecomendaciones
Set GerenciaId = :GerenciaId, Recomendacion = :Recomendacion, RecomendacionRTF = :Recomendacion,
    Usuario = :Usuario, FechaModificacion = qv_datetime(:Fecha)
Where ObservacionSeguimientoId = :ObservacionSeguimientoId And RecomendacionId = :RecomendacionId;

-- @procedure ObservacionesSeguimientoRiesgos_Add(ObservacionSeguimientoId, TipoRiesgoId, RiesgoId, Comentario, Usuario, Fecha)
Insert Into ObservacionesSeguimientoRiesgos (ObservacionSeguimientoId, TipoRiesgoId, RiesgoId, Comentario, ComentarioRTF, Usuario, FechaAlta, FechaModificacion)
Values (:ObservacionSeguimientoId, :TipoRiesgoId, :RiesgoId, :Comentario, :Comentario, :Usuario, qv_datetime(:Fecha), '1900-01-01');

-- A risk has no number of its own: the row is found by observation and type.
-- @procedure ObservacionesSeguimientoRiesgos_Update(ObservacionSeguimientoId, TipoRiesgoId, RiesgoId, Comentario, Usuario, Fecha)
Update ObservacionesSeguimientoRiesgos
Set RiesgoId = :RiesgoId, Comentario = :Comentario, ComentarioRTF = :Comentario,
    Usuario = :Usuario, FechaModificacion = qv_datetime(:Fecha)
Where ObservacionSeguimientoId = :ObservacionSeguimientoId And TipoRiesgoId = :TipoRiesgoId;

-- The same, for a risk whose type may change: the row is found by its
-- earlier type.
-- @procedure ObservacionesSeguimientoRiesgos_Update(ObservacionSeguimientoId, TipoRiesgoId, RiesgoId, Comentario, Usuario, Fecha, TipoRiesgoIdAnterior)
Update ObservacionesSeguimientoRiesgos
Set TipoRiesgoId = :TipoRiesgoId, RiesgoId = :RiesgoId, Comentario = :Comentario, ComentarioRTF = :Comentario,
    Usuario = :Usuario, FechaModificacion = qv_datetime(:Fecha)
Where ObservacionSeguimientoId = :ObservacionSeguimientoId And TipoRiesgoId = :TipoRiesgoIdAnterior;

-- @procedure ObservacionesSeguimientoPedidos_Add(ObservacionSeguimientoId, PedidoId, AuditadoId, Pedido, Respuesta, FechaPedido, FechaRespuesta, Usuario, Fecha)
Insert Into ObservacionesSeguimientoPedidos (ObservacionSeguimientoId, PedidoId, AuditadoId, Pedido, PedidoRTF, Respuesta, RespuestaRTF, FechaPedido, FechaRespuesta, Usuario, FechaAlta, FechaModificacion)
Values (:ObservacionSeguimientoId, :PedidoId, :AuditadoId, :Pedido, :Pedido, :Respuesta, :Respuesta,
        qv_datetime(:FechaPedido, 103), qv_datetime(:FechaRespuesta, 103), :Usuario, qv_datetime(:Fecha), '1900-01-01');

-- @procedure ObservacionesSeguimientoPedidos_Update(ObservacionSeguimientoId, PedidoId, AuditadoId, Pedido, Respuesta, FechaPedido, FechaRespuesta, Usuario, Fecha)
Update ObservacionesSeguimientoPedidos
Set AuditadoId = :AuditadoId, Pedido = :Pedido, PedidoRTF = :Pedido, Respuesta = :Respuesta, RespuestaRTF = :Respuesta,
    FechaPedido = qv_datetime(:FechaPedido, 103), FechaRespuesta = qv_datetime(:FechaRespuesta, 103),
    Usuario = :Usuario, FechaModificacion = qv_datetime(:Fecha)
Where ObservacionSeguimientoId = :ObservacionSeguimientoId And PedidoId = :PedidoId;

-- @procedure ObservacionesSeguimientoAtributos_Add(ObservacionSeguimientoId, Atributo001, Atributo002, Atributo003, Atributo004, Atributo005, Atributo006, Atributo007, Atributo008, Atributo009, Atributo010, IsEnabled, Usuario, Fecha)
Insert Into ObservacionesSeguimientoAtributos (ObservacionSeguimientoId, Atributo001, Atributo002, Atributo003, Atributo004, Atributo005, Atributo006, Atributo007, Atributo008, Atributo009, Atributo010, IsEnabled, Usuario, FechaAlta, FechaModificacion)
Values (:ObservacionSeguimientoId, :Atributo001, :Atributo002, :Atributo003, :Atributo004, :Atributo005, :Atributo006, :Atributo007, :Atributo008, :Atributo009, :Atributo010, :IsEnabled, :Usuario, qv_datetime(:Fecha), '1900-01-01');

-- @procedure ObservacionesSeguimientoAtributos_Update(ObservacionSeguimientoId, Atributo001, Atributo002, Atributo003, Atributo004, Atributo005, Atributo006, Atributo007, Atributo008, Atributo009, Atributo010, IsEnabled, Usuario, Fecha)
Update ObservacionesSeguimientoAtributos
Set Atributo001 = :Atributo001, Atributo002 = :Atributo002, Atributo003 = :Atributo003, Atributo004 = :Atributo004,
    Atributo005 = :Atributo005, Atributo006 = :Atributo006, Atributo007 = :Atributo007, Atributo008 = :Atributo008,
    Atributo009 = :Atributo009, Atributo010 = :Atributo010, IsEnabled = :IsEnabled,
    Usuario = :Usuario, FechaModificacion = qv_datetime(:Fecha)
Where ObservacionSeguimientoId = :ObservacionSeguimientoId;

-- The observations grouped with the given one: its related observations
-- when it is a main one, else its main observation's other related ones
-- and the main observation itself; never the given observation.
-- @procedure ObservacionesSeguimiento_GetRelacionadas(ObservacionSeguimientoId)
Select * From ObservacionesSeguimiento
Where ObservacionSeguimientoId <> :ObservacionSeguimientoId
  And (ObservacionRelacionId = :ObservacionSeguimientoId
       Or ObservacionRelacionId In (Select ObservacionRelacionId From ObservacionesSeguimiento
                                    Where ObservacionSeguimientoId = :ObservacionSeguimientoId And ObservacionRelacionId <> 0)
       Or ObservacionSeguimientoId In (Select ObservacionRelacionId From ObservacionesSeguimiento
                                       Where ObservacionSeguimientoId = :ObservacionSeguimientoId And ObservacionRelacionId <> 0))
Order By ObservacionSeguimientoId;

-- Stock, new and closed observations of an entity between two days
-- (yyyymmdd), by feasibility of resolution (0 to 3) and risk group (0 to 3):
-- T01 the stock at the start (SI), T02 the observations added in the period
-- (A), T03 those regularised in it (B), T99 the stock at the end (SF).
-- Only risks 0 to 3 count, as in the other statistics; an empty entity
-- gives no row rather than every entity's figures.
-- @procedure V_Informe0662(EntidadId, FechaDesde, FechaHasta)
With Periodo As (
  Select qv_datetime(:FechaDesde) As Desde, qv_datetime(:FechaHasta) As Hasta
), Factibilidades(FResolucionId, FResolucion) As (
  Values (0, 'N/A'), (1, 'Difícil'), (2, 'Medio'), (3, 'Fácil')
), Obs As (
  Select Coalesce(O.FResolucionId, 0) As FResolucionId,
         O.RiesgoId As Grupo,
         O.FechaAlta, O.CorreccionReal
  From ObservacionesSeguimiento O
  Where O.IsEnabled = 1 And O.ObservacionRelacionId = 0
    And O.RiesgoId Between 0 And 3
    And O.EntidadId = :EntidadId
), Medidas As (
  Select O.FResolucionId, O.Grupo,
         (O.FechaAlta < P.Desde And (qv_year(O.CorreccionReal) < 2000 Or O.CorreccionReal >= P.Desde)) As SI,
         (O.FechaAlta >= P.Desde And O.FechaAlta <= P.Hasta) As A,
         (qv_year(O.CorreccionReal) >= 2000 And O.CorreccionReal >= P.Desde And O.CorreccionReal <= P.Hasta) As B,
         (O.FechaAlta <= P.Hasta And (qv_year(O.CorreccionReal) < 2000 Or O.CorreccionReal > P.Hasta)) As SF
  From Obs O, Periodo P
)
Select F.FResolucionId, F.FResolucion,
  Coalesce(Sum(M.SI * (M.Grupo = 0)), 0) As T01R00, Coalesce(Sum(M.SI * (M.Grupo = 1)), 0) As T01R01,
  Coalesce(Sum(M.SI * (M.Grupo = 2)), 0) As T01R02, Coalesce(Sum(M.SI * (M.Grupo = 3)), 0) As T01R03,
  Coalesce(Sum(M.A * (M.Grupo = 0)), 0) As T02R00, Coalesce(Sum(M.A * (M.Grupo = 1)), 0) As T02R01,
  Coalesce(Sum(M.A * (M.Grupo = 2)), 0) As T02R02, Coalesce(Sum(M.A * (M.Grupo = 3)), 0) As T02R03,
  Coalesce(Sum(M.B * (M.Grupo = 0)), 0) As T03R00, Coalesce(Sum(M.B * (M.Grupo = 1)), 0) As T03R01,
  Coalesce(Sum(M.B * (M.Grupo = 2)), 0) As T03R02, Coalesce(Sum(M.B * (M.Grupo = 3)), 0) As T03R03,
  Coalesce(Sum(M.SF * (M.Grupo = 0)), 0) As T99R00, Coalesce(Sum(M.SF * (M.Grupo = 1)), 0) As T99R01,
  Coalesce(Sum(M.SF * (M.Grupo = 2)), 0) As T99R02, Coalesce(Sum(M.SF * (M.Grupo = 3)), 0) As T99R03
From Factibilidades F Left Join Medidas M On M.FResolucionId = F.FResolucionId
Where Trim(:EntidadId) <> ''
Group By F.FResolucionId, F.FResolucion
Order By F.FResolucionId;
