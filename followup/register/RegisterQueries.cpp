/*
 * Builds the SQL text for the register's searches, dependent lists, detail grids, state label and
 * extension menu, and runs none of it. Ids typed or shown in a list pass through ListId, which
 * turns them into whole numbers before they are joined to a query. Where such an id cannot be
 * read, the function returns no query at all, and the caller must test for that before using the
 * result. Queries built from a record or a numeric key always return a text.
 */
#include "register/RegisterQueries.h"

#include "data/SqlQuote.h"
#include "runtime/MFunciones.h"

namespace QvSeguimiento::RegisterQueries {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The ids of several lists, all or nothing.
std::optional<QStringList> Ids(std::initializer_list<QString> texts)
{
    // Each id is written back from its number, so nothing of the shown text but the number reaches
    // the SQL. One unreadable id drops them all, since a query missing one of its conditions would
    // list rows of other parents.
    QStringList ids;
    for (const QString &t : texts) {
        const auto id = ListId(t);
        if (!id)
            return std::nullopt;
        ids << QString::number(*id);
    }
    return ids;
}

// `query` with the entity condition when the entity list shows a text.
std::optional<QString> WithEntity(const QString &query, const QString &joiner, const QString &entityText)
{
    // An empty entity text means no filter and returns the query as it is, while a text without a
    // readable id returns no query. The joiner depends on the caller: " Where " for a query that
    // has no condition yet, " And " for one that has.
    if (entityText.isEmpty())
        return query;
    const auto e = ListId(entityText);
    if (!e)
        return std::nullopt;
    return query + joiner + QStringLiteral("EntidadId = ") + QString::number(*e);
}

// Matches the typed text anywhere in the field: 12 becomes the pattern %12%, which finds 0123 as
// well.
QString LikePattern(const QString &typed)
{
    return qv::data::quoted(QLatin1Char('%') + typed + QLatin1Char('%'));
}

} // namespace

// Writes the key in full with no decimals. The default format for a double would turn 1234567 into
// 1.23457e+06.
QString KeyText(double key) { return QString::number(key, 'f', 0); }

// Reads the id in front of the first dash, so "12 - Norte" gives 12. A text with no whole number
// there gives nothing instead of 0, because 0 is a value a query could match.
std::optional<qint32> ListId(const QString &shownText)
{
    const QString token = GetToken(shownText, QStringLiteral("-"), 0);
    bool ok = false;
    const qint32 id = token.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

// The base query must come without a condition, since the Where is added here. A relation id of 0
// marks an observation that hangs on no other.
std::optional<QString> SearchObservacionesRaiz(const QString &base, const QString &entityText)
{
    return WithEntity(base + QStringLiteral(" Where ObservacionRelacionId = 0"), QStringLiteral(" And "), entityText);
}

// With no condition of its own, this search is the one that passes " Where " as the joiner.
std::optional<QString> SearchObservaciones(const QString &base, const QString &entityText)
{
    return WithEntity(base, QStringLiteral(" Where "), entityText);
}

// The typed text is joined by concatenation and not through arg, so a percent sign followed by a
// digit in it is not taken for a placeholder. Typing 12 with entity 3 ends in a Like on %12% and
// EntidadId = 3.
std::optional<QString> SearchByNumero(const QString &base, const QString &typed, const QString &entityText)
{
    return WithEntity(base + QStringLiteral(" Where ObservacionSeguimientoNumero Like ") + LikePattern(typed),
                      QStringLiteral(" And "), entityText);
}

std::optional<QString> SearchByNombre(const QString &base, const QString &typed, const QString &entityText)
{
    return WithEntity(base + QStringLiteral(" Where ObservacionName Like ") + LikePattern(typed),
                      QStringLiteral(" And "), entityText);
}

// An entity text without a readable id gives no query, and the refill then empties the list.
std::optional<QString> SucursalesQuery(const QString &entidad)
{
    const auto ids = Ids({entidad});
    if (!ids)
        return std::nullopt;
    return QStringLiteral("Select SucursalId , Sucursal From EntidadesSucursales Where EntidadId = ") + ids->at(0);
}

std::optional<QString> EjerciciosQuery(const QString &entidad)
{
    const auto ids = Ids({entidad});
    if (!ids)
        return std::nullopt;
    return QStringLiteral("Select EjercicioId , Ejercicio From EntidadesEjercicios Where EntidadId = ") + ids->at(0);
}

std::optional<QString> CiclosQuery(const QString &plan)
{
    const auto ids = Ids({plan});
    if (!ids)
        return std::nullopt;
    return QStringLiteral("Select CicloId , Ciclo From Ciclos Where IsEnabled = 1 And PlanId = %1 Order By CicloId")
        .arg(ids->at(0));
}

// A process is known by plan and cycle together, so both must be readable. Each list further down
// adds one more id to the condition.
std::optional<QString> ProcesosQuery(const QString &plan, const QString &ciclo)
{
    const auto ids = Ids({plan, ciclo});
    if (!ids)
        return std::nullopt;
    return QStringLiteral("Select ProcesoId , Proceso From Procesos Where IsEnabled = 1 And PlanId = %1 And CicloId = %2 "
                          "Order By ProcesoId")
        .arg(ids->at(0), ids->at(1));
}

std::optional<QString> ObjetivosQuery(const QString &plan, const QString &ciclo, const QString &proceso)
{
    const auto ids = Ids({plan, ciclo, proceso});
    if (!ids)
        return std::nullopt;
    return QStringLiteral("Select ObjetivoId , Objetivo From Objetivos Where IsEnabled = 1 And PlanId = %1 And CicloId = %2 "
                          "And ProcesoId = %3 Order By ObjetivoId")
        .arg(ids->at(0), ids->at(1), ids->at(2));
}

// All four ids go into a single arg call, in the order plan, cycle, process, objective; the
// placeholders must keep that order.
std::optional<QString> TareasQuery(const QString &plan, const QString &ciclo, const QString &proceso,
                                   const QString &objetivo)
{
    const auto ids = Ids({plan, ciclo, proceso, objetivo});
    if (!ids)
        return std::nullopt;
    return QStringLiteral("Select TareaId , Tarea From Tareas Where IsEnabled = 1 And PlanId = %1 And CicloId = %2 "
                          "And ProcesoId = %3 And ObjetivoId = %4 Order By TareaId")
        .arg(ids->at(0), ids->at(1), ids->at(2), ids->at(3));
}

QString ObservacionQuery(double key)
{
    return QStringLiteral("Select * From ") + kTable + QStringLiteral(" Where ObservacionSeguimientoId = ") + KeyText(key);
}

// The table name goes into the SQL as given, so it must be a fixed name from the program, as
// GridTable supplies when an observation is loaded.
QString DetailQuery(const QString &table, double key)
{
    return QStringLiteral("Select * From ") + table + QStringLiteral(" Where ObservacionSeguimientoId = ") + KeyText(key);
}

// Joins three sets: the observations that hang on this one, those that hang on the same parent,
// and the parent itself. If 11 and 12 hang on 10, key 11 gives 10 and 12, and key 10 gives 11 and
// 12. The outer condition removes the key itself, which the second set contains. Without the tests
// for 0, an observation with no parent would bring in all the others that have none.
QString RelatedQuery(double key)
{
    const QString k = KeyText(key);
    return QStringLiteral("Select * From ( ") + kCrLf
         + QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionRelacionId = ") + k
         + QStringLiteral(" Union All ") + kCrLf
         + QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionRelacionId In ( Select "
                          "ObservacionRelacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId = ")
         + k + QStringLiteral(" And ObservacionRelacionId <> 0 ) Union All ") + kCrLf
         + QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId In ( Select "
                          "ObservacionRelacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId = ")
         + k + QStringLiteral(" And ObservacionRelacionId <> 0 ) ") + kCrLf
         + QStringLiteral(") A Where ObservacionSeguimientoId  <> ") + k
         + QStringLiteral(" Order By ObservacionSeguimientoId") + kCrLf;
}

// The quoted audit id is joined outside the arg chain, which works on the second literal alone, so
// a percent sign in the id cannot disturb the numbers.
QString OriginQuery(const ObservacionRecord &r)
{
    return QStringLiteral("Select * From AuditoriasObservaciones Where AuditoriaId = ") + qv::data::quoted(r.AuditoriaId)
         + QStringLiteral(" And CicloId = %1 And ProcesoId = %2 And ObjetivoId = %3 And TareaId = %4 And ObservacionId = %5")
               .arg(r.CicloId)
               .arg(r.ProcesoId)
               .arg(r.ObjetivoId)
               .arg(r.TareaId)
               .arg(r.ObservacionId);
}

// The days are not a field of their own: they are cut out of the action text, four characters from
// position 25, without the closing bracket and blanks. "15] " there gives 15, so the wording in
// front of the number must keep its length.
QString ExtensionQuery(double key)
{
    return QStringLiteral("Select * , Convert(Decimal,Ltrim(RTrim(Replace(Substring(Accion,25,4),']','')))) As Dias "
                          "From ObservacionesSeguimientoAcciones Where Accion Like '%Prorroga%' And "
                          "ObservacionSeguimientoId = ")
         + KeyText(key);
}

// A related observation shows the state of the one it hangs on, so its own EstadoId is used only
// when the relation id is 0.
QString StateLabelQuery(const ObservacionRecord &r)
{
    if (r.ObservacionRelacionId != 0)
        return QStringLiteral("Select * From TipoEstadosSeguimiento Where EstadoId In ( Select EstadoId From "
                              "ObservacionesSeguimiento Where ObservacionSeguimientoId = ")
             + KeyText(r.ObservacionRelacionId) + QStringLiteral(" )");
    return QStringLiteral("Select * From TipoEstadosSeguimiento Where EstadoId = ") + QString::number(r.EstadoId);
}

// Must branch on the relation id just as StateLabelQuery does, so that the caption fits the state
// that was read. A state Abierta gives "Obs.Relacionada [ Abierta ]" for a related observation and
// "[ Abierta ]" otherwise.
QString StateLabelCaption(const ObservacionRecord &r, bool found, const QString &estado)
{
    if (r.ObservacionRelacionId != 0)
        return found ? QStringLiteral("Obs.Relacionada [ ") + estado + QStringLiteral(" ]")
                     : QStringLiteral("Obs.Relacionada");
    return found ? QStringLiteral("[ ") + estado + QStringLiteral(" ]") : QStringLiteral("Estado");
}

} // namespace QvSeguimiento::RegisterQueries
