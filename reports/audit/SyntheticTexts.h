// What the synthetic and internal-audit layouts make of their texts while
// the report runs: header texts as rich text, the considerations block
// shown or hidden, the fixed texts for a missing answer or recommendation,
// the regularisation date line, the copy list and the study period.
#pragma once
#include "automation/Variant.h"

#include <QList>
#include <QString>

namespace QvInformes::audit::synthetic {

inline const QString TituloSintetico = QStringLiteral("Informe Sintético Nro.: ");
inline const QString TituloAuditoriaInterna = QStringLiteral("Informe de Auditoría Interna Nro.: ");
inline const QString SinRespuesta = QStringLiteral("Sin Respuesta por Parte del Auditado");
inline const QString SinRecomendacion = QStringLiteral("Sin Recomendación");
inline const QString FechaRegularizacion = QStringLiteral("Fecha de Regularización");
inline const QString FechaEstimada = QStringLiteral("Fecha Estimada de Regularización");
inline const QString NoAplica = QStringLiteral("N/A");

// A header text of the synthetic layouts as a document: a stored RTF
// document as it is, plain text under header A (Verdana 9), each line a
// paragraph, backslashes and braces kept as text.
QString headerRichText(const QString &text);

// An observation text of the internal-audit layout under header B (Verdana 10).
QString observationRichText(const QString &text);

// The considerations block: shown when the text it shows has more than 3
// characters (for a stored document, its words).
struct Considerations
{
    bool shown = false;
    QString richText; // what the rich-text control gets when shown
};
Considerations considerations(const QString &text);

// An answer or recommendation shorter than 5 characters, as stored (RTF
// markup counts), gives way to the fixed text.
QString orMissing(const QString &text, const QString &missing);

// The regularisation line of an observation: the real correction date when
// its year is after 2000, else the estimate (N/A before 2000). A real date
// that is null, empty or no date counts as none.
struct CorrectionLine
{
    QString caption;
    QString date;
};
CorrectionLine correctionLine(const qv::Variant &real, const qv::Variant &estimated);

// " - " unit and CR LF for each auditee, in the order given.
QString copyList(const QList<qv::Variant> &gerencias);

// "Fecha de Estudio : dd/mm/yyyy al dd/mm/yyyy"
QString studyPeriod(const qv::Variant &start, const qv::Variant &end);
// "Fecha de Informe : dd-mm-yyyy"
QString reportDateLine(const qv::Variant &end);

} // namespace QvInformes::audit::synthetic
