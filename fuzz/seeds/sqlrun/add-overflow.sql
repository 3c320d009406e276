Select~ Importe + ~+ AuditoriaId From Observaciones Whe
