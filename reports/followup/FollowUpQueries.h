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

// Twelve counts per follow-up state (every row of TipoEstadosSeguimiento):
// main observations by type 1 to 3 (T01 to T03) and risk 0 to 3 (R00 to
// R03), restricted by `filter` when it is not empty.
QString byState(const QString &filter);

// The current fiscal year: the largest one of any entity.
inline constexpr const char *kCurrentFiscalYear = "Select Max(EjercicioId) As EjercicioId From EntidadesEjercicios";

// Every follow-up row by state, split between the fiscal year `year` and
// the earlier ones (T01/T02 and T11/T12), operative types 1 and 2 or systems
// type 3, risks 3, 2 and 1 (R00 to R02). A closed, assumed or cancelled
// observation counts in the year its attributes name, when they name one.
// `closingStates` keeps the rows of the states 2, 6, 7 and 8 only.
QString byFiscalYear(qint64 year, bool closingStates);

// The open main observations of `entity` overdue by 30 days or more, as of
// the database's current date: twelve rows, feasibility 0 to 3 by age band
// 1 to 3, counted by origin (T01 central areas, T02 branches, T03 the
// systems cycle 780, T99 their sum) and risk 0 to 3.
QString ageOfOverdue(const QString &entity);

} // namespace QvInformes::followup::queries
