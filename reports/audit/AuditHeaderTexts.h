// Texts the audit reports compose from header values: code and name pairs,
// dates in the two printed patterns, the planned duration, the delivery
// block of the analytic report and the name lists.
#pragma once
#include "automation/Variant.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace QvInformes::audit {

// ValueOrEmpty: a null or empty value reads as the empty text.
QString textOf(const qv::Variant &value);

// "code - name"; a null part contributes nothing, the separator stays.
QString codeAndName(const qv::Variant &code, const qv::Variant &name);

// A date column's value as a date; nothing for null or a text that is no date.
std::optional<QDate> dateOf(const qv::Variant &value);
// A date as it prints: nothing also for the suite's empty date 1900-01-01,
// so a missing date prints as an empty place.
std::optional<QDate> shownDateOf(const qv::Variant &value);

// "dd/mm/yyyy" with the system's date separator.
QString formatDate(const QDate &date);
// "dd-mm-yyyy", hyphens as they stand; empty for a null, empty or non-date value.
QString formatDateHyphen(const qv::Variant &value);

// "Del dia : dd-mm-yyyy Al dia :dd-mm-yyyy"; a missing date leaves its place empty.
QString plannedDuration(const qv::Variant &start, const qv::Variant &end);

// The analytic report's delivery block: the completed delivery event's date
// when there is one, else the report date; the answer is due a week later.
// Nothing when the date that applies does not read as a date.
struct DeliveryDates
{
    QDate entrega;
    QDate contestacion;
};
std::optional<DeliveryDates> deliveryDates(const std::optional<qv::Variant> &fechaRealEvento,
                                           const std::optional<QDate> &reportDate);

// Names joined by `separator`, none after the last; a null name leaves an
// empty place between two separators.
QString joinNames(const QList<qv::Variant> &names, const QString &separator);

// The internal-audit report heads its auditees with the first in function
// order as manager and joins the others as operations chiefs.
struct ManagerAndChiefs
{
    bool hasManager = false;
    QString gerente;
    QString jefes;
};
ManagerAndChiefs managerAndChiefs(const QList<qv::Variant> &auditadosInFunctionOrder);

// The internal-audit reports' auditor text: names joined by " // ", or
// blanks when the audit has none.
QString internalAuditAuditors(const QList<qv::Variant> &auditores);

} // namespace QvInformes::audit
