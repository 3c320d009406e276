-- Final audit report: the objective of 2009001 carries the six values the
-- report fills in (the audit's days, month and year, branch and entity).
UPDATE AuditoriasHeader
   SET ObjetivoAuditoria = 'Evaluar, entre el @pAuditoriaDiaD y el @pAuditoriaDiaH de @pAuditoriaMes de @pAuditoriaAnio, el sistema de control interno de la @pAuditoriaSucursal de @pEntidad y el cumplimiento de las normas del Banco Central.'
 WHERE AuditoriaId = '2009001';
