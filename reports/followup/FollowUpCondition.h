// The condition of the follow-up report of observations, taken from the
// request's filter by keyword: the known clauses become " Where 1 = 1 "
// and their conditions; a clause that names the observation id hands the
// whole filter over as it stands.
#pragma once
#include <QString>
#include <QStringList>

namespace QvInformes::followup {

QString keywordCondition(const QString &reportFilter);

// The filter read by position: the clauses split at " And ", numbered from 0.
// Clause n of them, "" when there is none.
QString clauseAt(const QStringList &clauses, int n);
// The value of a clause "<column> = '<value>'": the text after its first
// "=", trimmed, without quotes; "" when it has no "=".
QString clauseValue(const QString &clause);

// A from-date or to-date clause on FechaDH without its fixed texts; the
// compact form drops the dashes, so yyyy-mm-dd reads yyyymmdd.
enum class DateForm { Compact, AsWritten };
QString fromDate(const QString &clause, DateForm form);
QString toDate(const QString &clause, DateForm form);
// "PlanId = '<id>'" as the plan id.
QString planValue(const QString &clause);

// The follow-up date clause "DateDiff(dd, Convert(DateTime, '<date>'), FechaX) = 0" as the date written there.
QString followUpDateAsWritten(const QString &clause);

// The parameter line of the reports asked for an entity and a period.
QString periodParameters(const QString &entity, const QString &from, const QString &to);
// The parameter line of the reports that take the filter whole: the filter
// as it stands, or "Toda la Información" when there is none.
QString wholeParameters(const QString &filter);

} // namespace QvInformes::followup
