-- The observation register: two extensions of observation 4's estimated
-- correction date, written as the register writes them, so its extension
-- menu lists them with their days.
Insert Into ObservacionesSeguimientoAcciones (ObservacionSeguimientoId, AccionId, AccionCode, Accion, Comentario, Usuario, FechaAlta) Values
  (4, 101, Null, 'Solicitud de Prorroga [ 30 ] Dias - Desde el : [01/07/2009] Hasta el [31/07/2009]',
   'La Gerencia de Créditos pidió un mes más para someter los préstamos al comité.', 'rnunez', '2009-05-02'),
  (4, 102, Null, 'Solicitud de Prorroga [ 7 ] Dias - Desde el : [31/07/2009] Hasta el [07/08/2009]',
   'Una semana para completar las actas.', 'rnunez', '2009-07-30');
