// Query texts of the observation register, built from what the screen shows.
// Typed text enters only as a quoted literal; ids taken from the lists enter
// only as whole numbers, and a list id that is no whole number gives no
// query at all (nullopt).
#pragma once
#include "register/ObservacionRecord.h"

#include <QString>
#include <optional>

namespace QvSeguimiento::RegisterQueries {

inline const QString kTable = QStringLiteral("ObservacionesSeguimiento");

// The decimal text of a key ("5", not "5.0").
QString KeyText(double key);
// The id of a list's shown text ("3 - Banco" -> 3); nullopt when the text
// is empty or its id is no whole number.
std::optional<qint32> ListId(const QString &shownText);

// The four searches over `base` (the dictionary's search query); the entity
// condition is added when `entityText` (the entity list's text) is not empty.
std::optional<QString> SearchObservacionesRaiz(const QString &base, const QString &entityText);
std::optional<QString> SearchObservaciones(const QString &base, const QString &entityText);
std::optional<QString> SearchByNumero(const QString &base, const QString &typed, const QString &entityText);
std::optional<QString> SearchByNombre(const QString &base, const QString &typed, const QString &entityText);

// The dependent lists, from the shown texts of their parent lists.
std::optional<QString> SucursalesQuery(const QString &entidad);
std::optional<QString> EjerciciosQuery(const QString &entidad);
std::optional<QString> CiclosQuery(const QString &plan);
std::optional<QString> ProcesosQuery(const QString &plan, const QString &ciclo);
std::optional<QString> ObjetivosQuery(const QString &plan, const QString &ciclo, const QString &proceso);
std::optional<QString> TareasQuery(const QString &plan, const QString &ciclo, const QString &proceso,
                                   const QString &objetivo);

// One observation, and the detail rows of a table, by key.
QString ObservacionQuery(double key);
QString DetailQuery(const QString &table, double key);
// Related observations of `key`: those under it, or its main observation
// and its siblings; never itself; ascending keys.
QString RelatedQuery(double key);
// The audit observation the record was imported from (no row: registered here).
QString OriginQuery(const ObservacionRecord &record);
// The extension actions with their days.
QString ExtensionQuery(double key);
// The state row the state label shows: the main observation's state for a
// related observation.
QString StateLabelQuery(const ObservacionRecord &record);
// The label's caption for the state found (`found` false: no row).
QString StateLabelCaption(const ObservacionRecord &record, bool found, const QString &estado);

} // namespace QvSeguimiento::RegisterQueries
