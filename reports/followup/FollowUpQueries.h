// Query texts of the follow-up reports.
#pragma once
#include <QString>

namespace QvInformes::followup::queries {

// Main observations with their requests, one row per request (one with empty
// request columns when there is none), under `condition`.
QString observations(const QString &condition);

// The observations related to the main observation `id`.
QString relatedObservations(qint64 id);

// The observations open on the day `stockDate` (yyyymmdd) of entity `entity`,
// as their first snapshot after that day shows them, with the names of their
// cycle, process, objective and task; `plan` restricts them when not empty.
QString stockAtDate(const QString &entity, const QString &stockDate, const QString &plan);

// The observations of `entity` that entered follow-up or its open stock from
// `from` to `to` (yyyymmdd, both included): created then, made related then,
// or closed and open then without being in the stock at `from`; each as its
// snapshots of that day hold it.
QString newObservations(const QString &entity, const QString &from, const QString &to, const QString &plan);

// The main observations of `entity` that left the open stock from `from` to
// `to`: open then closed, or main then related, by their first snapshot day
// after each date; each as its day row after `to`.
QString closedObservations(const QString &entity, const QString &from, const QString &to, const QString &plan);

// The critical main observations of `entity` open on the day `date` (a date
// text for the database): registered by then and open now, or closed with a
// correction after that day; read from the current rows, not the history.
QString criticalObservations(const QString &entity, const QString &date);

// The non-critical main observations of `entity` open on the day `date`,
// counted by origin ("Areas Centrales", "Sucursales") and cycle.
QString nonCriticalByOrigin(const QString &entity, const QString &date);

} // namespace QvInformes::followup::queries
