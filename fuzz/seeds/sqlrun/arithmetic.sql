Select Importe + 1, Importe - '2', EntidadId / 0, GetDate() - 1, IsNull(Estado, 'N/A') + ' ' + AuditoriaId From Observaciones Where ObservacionId = '1'
