-- A non-critical observation still being worked on, so the count by origin
-- and cycle has a row from mid-2009 on.
UPDATE ObservacionesSeguimiento SET EstadoId = 2 WHERE ObservacionSeguimientoId = 27;
