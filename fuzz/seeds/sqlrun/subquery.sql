Select * From ( Select O.*, E.Entidad From Observaciones O Left Join Entidades E On O.EntidadId = E.EntidadId ) A Where AuditoriaId = '2009001' And RiesgoId = '2' Order By Fecha Desc
