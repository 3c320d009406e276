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
-- (yyyymmdd), by feasibility of resolution (0 to 3) and risk group (0 to 3).
-- An observation's state at the end of day d is its first snapshot dated
-- after d (the earliest written of that day), else its current row. It is
-- in the stock at d when, in that state, it is a main observation of the
-- entity, of risk 0 to 3, in state 1 or 2, created on or before d; its cell
-- is that state's feasibility and risk. T01 (SI) is the stock the day
-- before the period, T99 (SF) the stock at its last day, T02 (A) counts the
-- entries into a cell on the period's days and T03 (B) the exits from one
-- (closed, assumed, cancelled, related, or moved to another cell), so
-- SF = SI + A - B in every cell; an observation that leaves and comes back
-- counts each time; one no longer under follow-up (deleted) counts nowhere.
-- The stock changes only on a day a snapshot was taken or an observation
-- created, so only those days are looked at, each state found by the
-- history's index. An empty entity, or a period that ends before it
-- starts, gives no row.
-- @procedure V_Informe0662(EntidadId, FechaDesde, FechaHasta)
With Periodo As (
  Select Cast(strftime('%Y%m%d', qv_datetime(:FechaDesde)) As Integer) As Desde,
         Cast(strftime('%Y%m%d', qv_datetime(:FechaHasta)) As Integer) As Hasta
  Where Trim(:EntidadId) <> ''
), Factibilidades(FResolucionId, FResolucion) As (
  Values (0, 'N/A'), (1, 'Difícil'), (2, 'Medio'), (3, 'Fácil')
), Dias As (
  -- The day before the period for every observation, and each day of it on
  -- which one was created or a snapshot of it taken. Integer days: Desde - 1
  -- may be no calendar day (20090100), but it orders and compares as the
  -- day before.
  Select O.ObservacionSeguimientoId As Id, P.Desde - 1 As Dia
  From ObservacionesSeguimiento O, Periodo P
  Union
  Select O.ObservacionSeguimientoId, Cast(strftime('%Y%m%d', O.FechaAlta) As Integer) As Alta
  From ObservacionesSeguimiento O, Periodo P
  Where Alta Between P.Desde And P.Hasta
  Union
  Select H.ObservacionSeguimientoId, H.HistoricoId
  From ObservacionesSeguimientoHistorico H, Periodo P
  Where H.HistoricoId Between P.Desde And P.Hasta
  Union
  Select H.ObservacionSeguimientoId, Cast(strftime('%Y%m%d', H.FechaAlta) As Integer) As Alta
  From ObservacionesSeguimientoHistorico H, Periodo P
  Where Alta Between P.Desde And P.Hasta
), Vigente As (
  -- The state at the end of each of those days: the first snapshot after it.
  Select D.Id, D.Dia,
         (Select S.SnapshotId From ObservacionesSeguimientoHistorico S
          Where S.ObservacionSeguimientoId = D.Id And S.HistoricoId > D.Dia
          Order By S.HistoricoId, S.SnapshotId Limit 1) As SnapshotId
  From Dias D
), Estados As (
  Select V.Id, V.Dia,
         Coalesce(H.ObservacionRelacionId = 0 And H.EntidadId = :EntidadId And H.RiesgoId Between 0 And 3
                  And H.EstadoId In (1, 2) And Cast(strftime('%Y%m%d', H.FechaAlta) As Integer) <= V.Dia, 0) As EnStock,
         Coalesce(H.FResolucionId, 0) As FResolucionId, H.RiesgoId As Grupo
  From Vigente V Inner Join ObservacionesSeguimientoHistorico H On H.SnapshotId = V.SnapshotId
  Where Exists (Select 1 From ObservacionesSeguimiento O Where O.ObservacionSeguimientoId = V.Id)
  Union All
  Select V.Id, V.Dia,
         Coalesce(O.ObservacionRelacionId = 0 And O.EntidadId = :EntidadId And O.RiesgoId Between 0 And 3
                  And O.EstadoId In (1, 2) And Cast(strftime('%Y%m%d', O.FechaAlta) As Integer) <= V.Dia, 0),
         Coalesce(O.FResolucionId, 0), O.RiesgoId
  From Vigente V Inner Join ObservacionesSeguimiento O On O.ObservacionSeguimientoId = V.Id
  Where V.SnapshotId Is Null
), Serie As (
  -- Each observation's days in order, with the stock and cell of the one before.
  Select E.Id, E.Dia, E.EnStock, E.FResolucionId, E.Grupo,
         Lag(E.EnStock, 1, 0) Over W As Antes, Lag(E.FResolucionId) Over W As FAntes,
         Lag(E.Grupo) Over W As GAntes, Lead(E.Dia) Over W Is Null As Ultimo
  From Estados E Window W As (Partition By E.Id Order By E.Dia)
), Movimientos As (
  Select S.FResolucionId, S.Grupo,
         S.EnStock And S.Dia < P.Desde As SI,
         S.EnStock And S.Dia >= P.Desde
           And Not (S.Antes And S.FAntes = S.FResolucionId And S.GAntes = S.Grupo) As A,
         0 As B,
         S.EnStock And S.Ultimo As SF
  From Serie S, Periodo P
  Where S.EnStock
  Union All
  Select S.FAntes, S.GAntes, 0, 0, 1, 0
  From Serie S, Periodo P
  Where S.Antes And S.Dia >= P.Desde
    And Not (S.EnStock And S.FAntes = S.FResolucionId And S.GAntes = S.Grupo)
),
Totales As (
  Select M.FResolucionId,
         Sum(M.SI * (M.Grupo = 0)) As T01R00, Sum(M.SI * (M.Grupo = 1)) As T01R01,
         Sum(M.SI * (M.Grupo = 2)) As T01R02, Sum(M.SI * (M.Grupo = 3)) As T01R03,
         Sum(M.A * (M.Grupo = 0)) As T02R00, Sum(M.A * (M.Grupo = 1)) As T02R01,
         Sum(M.A * (M.Grupo = 2)) As T02R02, Sum(M.A * (M.Grupo = 3)) As T02R03,
         Sum(M.B * (M.Grupo = 0)) As T03R00, Sum(M.B * (M.Grupo = 1)) As T03R01,
         Sum(M.B * (M.Grupo = 2)) As T03R02, Sum(M.B * (M.Grupo = 3)) As T03R03,
         Sum(M.SF * (M.Grupo = 0)) As T99R00, Sum(M.SF * (M.Grupo = 1)) As T99R01,
         Sum(M.SF * (M.Grupo = 2)) As T99R02, Sum(M.SF * (M.Grupo = 3)) As T99R03
  From Movimientos M
  Group By M.FResolucionId
)
Select F.FResolucionId, F.FResolucion,
  Coalesce(T.T01R00, 0) As T01R00, Coalesce(T.T01R01, 0) As T01R01,
  Coalesce(T.T01R02, 0) As T01R02, Coalesce(T.T01R03, 0) As T01R03,
  Coalesce(T.T02R00, 0) As T02R00, Coalesce(T.T02R01, 0) As T02R01,
  Coalesce(T.T02R02, 0) As T02R02, Coalesce(T.T02R03, 0) As T02R03,
  Coalesce(T.T03R00, 0) As T03R00, Coalesce(T.T03R01, 0) As T03R01,
  Coalesce(T.T03R02, 0) As T03R02, Coalesce(T.T03R03, 0) As T03R03,
  Coalesce(T.T99R00, 0) As T99R00, Coalesce(T.T99R01, 0) As T99R01,
  Coalesce(T.T99R02, 0) As T99R02, Coalesce(T.T99R03, 0) As T99R03
From Factibilidades F Left Join Totales T On T.FResolucionId = F.FResolucionId
Where Trim(:EntidadId) <> '' And Not Exists (Select 1 From Periodo P Where P.Desde > P.Hasta)
Order By F.FResolucionId;
