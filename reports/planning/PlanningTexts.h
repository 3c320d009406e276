// Texts the planning, event and summary layouts compose while they print.
#pragma once
#include "automation/Variant.h"

#include <QDate>
#include <QString>
#include <optional>

namespace QvInformes::planning {

// The task state word of the work plan: only "0" is inactive.
QString taskState(const QString &isEnabled);
// The task name of the procedures manual with its state after it.
QString taskWithState(const QString &tarea, const QString &isEnabled);

// A date value as a date: typed, or text the date reader takes; nothing for
// an empty or missing value or text that is no date.
std::optional<QDate> dateValue(const qv::Variant &value);
// A stored date as "dd/mm/yyyy"; empty for none and for 1900-01-01, the
// suite's empty date. Text that is no date stays as it is.
QString shownDate(const qv::Variant &value);

// The delivery box of the analytic report across audits: the delivery date
// and the reply deadline seven days later, or nothing when there was no
// delivery (a date before the year 2000).
struct ReplyDates
{
    QString entrega;
    QString contestacion;
};
std::optional<ReplyDates> replyDates(const qv::Variant &fechaEntrega);

// The management summary's title and reference.
QString summaryTitle(const QString &auditoriaNumero);
QString summaryReference(const QString &tipoAuditoria);

} // namespace QvInformes::planning
