// The analytic reports' shared steps.
#include "audit/AnalyticSteps.h"
#include "audit/AuditGeometry.h"
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"
#include "audit/AuditTexts.h"
#include "audit/LayoutBoxes.h"

#include "report/Fonts.h"
#include "report/Layout.h"
#include "runtime/CReportCategory.h"

#include <cmath>

namespace QvInformes::audit {

// Carries an analytic report from query results to a fitted layout: delivery texts, then data
// bindings, then column widths and heading heights. Delivery and binding both store their rows in
// the report's mRecordset2, so delivery has to come first, or its event rows would take the place
// of the detail rows. Fitting touches only the layout's boxes and depends on the report code and
// the layout width.
void deliveryBox(ReportFrame &f, const QString &id)
{
    // Each statement of the dates passes over its own failure.
    std::optional<QDate> reportDate;
    f.tolerant([&] {
        if (f.reportDate.isEmpty())
            f.reportDate = f.reportDateOrToday();
        reportDate = frameReportDate(f);
    }, "report date");
    f.tolerant([&] {
        // Stays unset when there is no recordset, and deliveryDates then uses the report date. A
        // recordset whose FechaReal is null sets it to a null value instead: no dates come back
        // and both fields stay as they were.
        std::optional<qv::Variant> fechaReal;
        // Tolerant: a failed query reads as no delivery; the report date dates the box.
        f.report.mRecordset2 = f.tolerantQuery(queries::eventoEntrega(id));
        if (const qv::data::RecordsetPtr &events = f.report.mRecordset2) {
            events->moveFirst();
            fechaReal = events->value(QStringLiteral("FechaReal"));
        }
        if (const auto dates = deliveryDates(fechaReal, reportDate)) {
            f.tolerant([&] { setText(f, QStringLiteral("FFechaEntrega"), formatDate(dates->entrega)); }, "delivery date");
            f.tolerant([&] { setText(f, QStringLiteral("FFechaContestacion"), formatDate(dates->contestacion)); },
                       "answer deadline");
        }
    }, "delivery block");

    // Stands outside the tolerant blocks, so an exception thrown here leaves the method.
    setText(f, QStringLiteral("FAuditores"),
            joinNames(columnValues(f, queries::auditores(id), QStringLiteral("Auditor")), texts::SeparadorGuion));
}

void bindAnalytic(ReportFrame &f, const qv::data::RecordsetPtr &rows, const AnalyticBinding &binding)
{
    f.report.mRecordset2 = rows;
    f.setProperty(QStringLiteral("DQVT"), QStringLiteral("Recordset"), qv::ObjectPtr(rows));
    for (const QString &key : binding.groups) {
        // The key names both sections of its group: "CicloId" binds GRPCicloIdH and GRPCicloIdF.
        const QString group = QStringLiteral("GRP") + key;
        f.setProperty(group + QLatin1Char('H'), QStringLiteral("DataField"), key);
        f.setProperty(group + QLatin1Char('F'), QStringLiteral("DataField"), key);
    }
    bindColumns(f, {{"FCiclo", "Ciclo"},
                    {"FProceso", "Proceso"},
                    {"FObjetivo", "Objetivo"},
                    {"FTarea", "Tarea"},
                    {"FAlcanceTarea", "AlcanceTarea"},
                    {"FAuditado", "Auditado"},
                    {"FGerencia", "Gerencia"},
                    {"FObservacionNumero", "ObservacionId"}});
    f.setProperty(QStringLiteral("FObservacionDescripcion"), QStringLiteral("DataField"), binding.descriptionColumn);
    bindColumns(f, {{"FRiesgo", "Riesgo"}, {"FConsecuencia", "Consecuencia"}, {"FRecomendacion", "Recomendacion"}});
    // The five-column shapes place no FComentarioAuditado, so the answer is bound only on request.
    if (binding.answer)
        bindColumns(f, {{"FComentarioAuditado", "ComentarioAuditado"}});
}

void headingsShowTheirWords(qv::report::Layout &layout)
{
    static const char *const headings[] = {"lblObservacionNumero", "lblObservacionDescripcion", "lblRiesgo",
                                           "lblConsecuencia", "lblRecomendacion", "lblComentarioAuditado"};
    // The first pass finds the largest line count among the headings at their present widths; a
    // heading the layout lacks is skipped.
    qsizetype lines = 1;
    for (const char *name : headings)
        if (const qv::report::ControlPtr c = layout.control(QLatin1String(name)))
            lines = std::max(lines, qv::report::wrappedLines(c->font, qv::report::textWidth(*c), c->caption, true).size());
    if (lines == 1)
        return;
    // Every heading gets the same line count, so the row stays even. Rounding up keeps the last
    // line whole, and a heading already taller keeps its height.
    for (const char *name : headings)
        if (const qv::report::ControlPtr c = layout.control(QLatin1String(name)))
            c->height = std::max(c->height, int(std::ceil(qv::report::linesHeight(c->font, lines))));
}

void fitAnalytic(ReportFrame &f, const QString &code)
{
    const double W = f.layoutWidth();
    const AnalyticShape shape = analyticShape(code);
    // Widths come first, because the wrapping measured by headingsShowTheirWords depends on them.
    fitLayout(layoutOf(f), [&](Boxes &b) { stretchAnalytic(b, W, shape); });
    headingsShowTheirWords(layoutOf(f));
}

} // namespace QvInformes::audit
