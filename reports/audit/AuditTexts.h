// Fixed texts of the work-order, analytic, internal-audit and detailed
// audit reports: titles, captions written at run time, separators and the
// placeholders the queries and layouts rely on.
#pragma once
#include <QString>

namespace QvInformes::audit::texts {

inline const QString TituloOrdenTrabajo = QStringLiteral("Orden de Trabajo Nro : ");
inline const QString TituloAnalitico = QStringLiteral("Informe Analítico Nro.: ");

inline const QString NoData = QStringLiteral("No Hay Información para el Reporte Seleccionado");
inline const QString FaltaRecomendacion = QStringLiteral("ATENCIÓN FALTA RECOMENDACIÓN");
inline const QString SinObservaciones = QStringLiteral("Sin Observaciones");
inline const QString SinComentarios = QStringLiteral("Sin Comentarios");

inline const QString DelDia = QStringLiteral("Del dia : ");
inline const QString AlDia = QStringLiteral(" Al dia :"); // no blank before the date

inline const QString SeparadorGuion = QStringLiteral(" - ");
inline const QString SeparadorBarras = QStringLiteral(" // ");

// Stands in the auditor field of the internal-audit reports when the audit
// has no auditor: 40 blanks, cut by the length of one separator.
inline const QString AuditoresVacio = QString(36, QLatin1Char(' '));

// The C04R16 message carries the failure's description between brackets.
QString noDataWithError(const QString &description);

} // namespace QvInformes::audit::texts
