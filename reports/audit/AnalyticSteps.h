// Steps the analytic reports share: the delivery box under every unit's
// block, the binding of the detail rows to the layout and the fitting of
// the analytic layouts to the paper.
#pragma once
#include "runtime/ReportFrame.h"

#include <QStringList>

namespace qv::report { class Layout; }

namespace QvInformes::audit {

// Delivery date, answer deadline and auditors of the audit. The dates pass
// over their own failures; an empty report date becomes today's and stays
// so for the later passes of a split report.
void deliveryBox(ReportFrame &frame, const QString &auditoriaId);

struct AnalyticBinding
{
    QStringList groups;                                            // keys whose groups break
    QString descriptionColumn = QStringLiteral("ObservacionDescripcion"); // into FObservacionDescripcion
    bool answer = false;                                           // FComentarioAuditado shows ComentarioAuditado
};
inline const QStringList AllAnalyticGroups{QStringLiteral("CicloId"),   QStringLiteral("ProcesoId"),
                                           QStringLiteral("ObjetivoId"), QStringLiteral("TareaId"),
                                           QStringLiteral("AuditadoId"), QStringLiteral("GerenciaId")};

// The rows into mRecordset2 and the data control, then the group and field
// bindings.
void bindAnalytic(ReportFrame &frame, const qv::data::RecordsetPtr &rows, const AnalyticBinding &binding);

// The layout of report `code` fitted to the paper width, its column
// headings as tall as the longest needs.
void fitAnalytic(ReportFrame &frame, const QString &code);

// The column headings of a narrow page (portrait) may not hold their words
// on one line ("Consecuencias / Riesgos"): the heading row then takes as
// many lines as its longest heading needs, and its section grows with it.
void headingsShowTheirWords(qv::report::Layout &layout);

} // namespace QvInformes::audit
