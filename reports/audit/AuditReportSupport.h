// Small services the audit report members share on top of the report frame:
// record-set columns as lists, texts into controls, the report date, the
// two signature look-ups and fitting the layout.
#pragma once
#include "audit/ObjectivePlaceholders.h"
#include "audit/ReportCondition.h"
#include "runtime/ReportFrame.h"

#include <QDate>
#include <QList>

namespace qv::report { class Layout; }

namespace QvInformes::audit {

// The values of `column` over all rows of a query, in order; none when the
// query finds nothing. A failed query throws (ReportFrame::rowsOrFailure).
QList<qv::Variant> columnValues(ReportFrame &frame, const QString &sql, const QString &column);

void setText(ReportFrame &frame, const QString &control, const QString &text);
void setCaption(ReportFrame &frame, const QString &control, const QString &text);

// The report date as a date: today when the filter gives none, nothing when
// its text is no date.
std::optional<QDate> frameReportDate(const ReportFrame &frame);

// Supervisor (auditor of level 2) and head of internal audit (audit employee
// of level 1) into the two name labels; no row leaves "...".
void signatures(ReportFrame &frame, const QString &auditoriaId);

// The running layout, as the engine's type.
qv::report::Layout &layoutOf(ReportFrame &frame);

// The audit id of the header row.
QString auditoriaId(const ReportFrame &frame);

// The objective's placeholder texts from the header row: the audit's dates,
// branch and entity, each missing one as an empty text. A header query that
// does not carry the branch's name has it looked up, when `withBranch`.
QList<Placeholder> headerPlaceholders(ReportFrame &frame, bool withBranch = true);
// The header row's objective text with its placeholders filled.
QString objectiveText(ReportFrame &frame);

// DataField of each named control or section.
void bindColumns(ReportFrame &frame, const QList<std::pair<const char *, const char *>> &bindings);

} // namespace QvInformes::audit
