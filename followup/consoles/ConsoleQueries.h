// The follow-up consoles' query texts, pure functions of the search state:
// the console's search, the audit view's load of one audit, and the rights
// query of the register items.
#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace QvSeguimiento::ConsoleQueries {

// The combo filters of the console, in the order their conditions are added.
enum Combo {
    Entidad,
    Sucursal,
    Ciclo,
    Proceso,
    Riesgo,
    FResolucion,
    Gerencia,
    TipoObservacion,
    TipoSolucion,
    Auditor,
    Auditado,
    ComboCount
};

struct SearchState
{
    // Checked state boxes; box k stands for state k + 1.
    std::array<bool, 12> estados{};
    // The combos' texts ("7 - Casa Central"); empty adds no condition.
    std::array<QString, ComboCount> combos{};
    int diasAtraso = 0;
    // The ordering option: -1 none, 0 none, 1 by report, 2 by cycle/process.
    int viewAs = -1;
};

// The query up to the last filter condition (the list report's source).
QString InnerQuery(const SearchState &state);
// The whole search: threshold and ordering around the inner query.
QString SearchQuery(const SearchState &state);
// The id part of a combo's text as it reaches SQL: a whole number as is,
// employee ids and any other text quoted; empty for an empty text.
QString ComboId(Combo combo, const QString &text);

// Every main observation of one audit, most overdue first.
QString AuditQuery(const QString &auditoriaId);
// Audits with observations under follow-up (the audit search base).
QString AuditSearchBase();

// Permission rows of `user` for the register item `menu` ("SEGM01|M01CON").
QString RightsQuery(const QString &application, const QString &menu, const QString &user);

} // namespace QvSeguimiento::ConsoleQueries
