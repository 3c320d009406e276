// Query texts of the follow-up reports.
#pragma once
#include <QString>

namespace QvInformes::followup::queries {

// Main observations with their requests, one row per request (one with empty
// request columns when there is none), under `condition`.
QString observations(const QString &condition);

// The observations related to the main observation `id`.
QString relatedObservations(qint64 id);

} // namespace QvInformes::followup::queries
