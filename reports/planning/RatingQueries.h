// Query texts of the rating-model sheets and the audit-rating reports. The
// filter is the host's condition on the derived table A of each query.
#pragma once
#include <QString>

namespace QvInformes::planning::queries {

// One row per model (C05R03, C05R04): ... " ) A Where " + filter.
QString modelHeader(const QString &filter);
// One row per task with a formula at every level of the model's plan path.
QString modelFormulas(qint64 modeloId);

// The rating of an audit by cycle and process (C05R05, C05R09) and down to
// the tasks (C05R08).
QString executiveRating(const QString &filter);
QString detailedRating(const QString &filter);

// The preliminary rating (C05R07): the audits of the filter, and one row per
// process with its weight, its cycle's weight and its provisional rating.
QString preliminaryHeader(const QString &filter);
QString preliminaryDetail(const QString &filter);
// The rating model an audit is rated with: its rating's model, else the
// lowest model of its plan. `auditoriaId` is an SQL expression.
QString auditModel(const QString &auditoriaId);
// The bands of `modelo` (an SQL expression) that hold `total`.
QString band(double total, const QString &modelo);

// A number as the database reads it: a period for the decimals, no digit
// grouping, up to 15 significant digits, never an exponent.
QString plainNumber(double value);

} // namespace QvInformes::planning::queries
