Update Observaciones Set Estado = 'Cerrada', Fecha = GetDate() Where ObservacionId = 1; Delete From Entidades Where EntidadId = 5
