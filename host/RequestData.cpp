// What the request dialog offers, read once per dialog through the data layer.
#include "RequestData.h"

#include "Modules.h"

#include "data/KDProcedure.h"

namespace qv::host {
namespace {

// Rows of `query` with each row's columns as text; false on a failure.
bool readRows(data::KDProcedure &proc, const QString &query, int columns, QList<QStringList> *rows, QString *error)
{
    // A null recordset is the failure signal; the procedure's own description then goes to `error`
    // and `rows` is left as it was.
    auto rs = proc.fetch(ReportsApplication, query, Variant::null(), data::KDProcedure::CommandText);
    if (!rs) {
        *error = proc.errDescription();
        return false;
    }
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext()) {
        QStringList row;
        // Each row gets exactly `columns` entries, a null field included, so callers may index up
        // to `columns` - 1 without checking. The count passed must match the query's select list.
        for (int c = 0; c < columns; ++c) {
            const Variant v = rs->value(c);
            // Dates as yyyy-mm-dd, whatever the regional short date.
            row << (v.isNull()                     ? QString()
                    : v.type() == Variant::Type::Date ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"))
                                                      : v.toText());
        }
        rows->append(row);
    }
    return true;
}

// A stored date as the data layer returns it; years before 2000 are the
// suite's empty date.
QDate storedDate(const QString &text)
{
    // Only the first ten characters are parsed, so a time after the date does no harm.
    // "2024-03-15" gives that day; "1899-12-30" parses but fails the year test, and empty text
    // does not parse, so both give an invalid QDate.
    const QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() && d.year() >= 2000 ? d : QDate();
}

} // namespace

// Runs the queries one after another and stops at the first that fails: the result then has
// `error` set, the lists read before it filled and the later ones empty. Callers should therefore
// look at `error` before taking an empty list to mean an empty table.
RequestData loadRequestData()
{
    RequestData d;
    data::KDProcedure proc;
    QList<QStringList> rows;
    if (!readRows(proc, QStringLiteral("Select EntidadId , Entidad From Entidades Order By EntidadId"), 2, &rows,
                  &d.error))
        return d;
    for (const QStringList &r : rows)
        d.entities.append({r[0], r[1]});
    // readRows appends, so the shared buffer is emptied before each further query; otherwise the
    // entities would come back as audits with too few columns.
    rows.clear();
    if (!readRows(proc,
                  QStringLiteral("Select A.AuditoriaId , A.AuditoriaNumero , A.EjercicioId , A.Auditoria , "
                                 "A.EntidadId , E.Estado , A.FechaInforme From "
                                 "AuditoriasHeader A Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId "
                                 "Order By A.EjercicioId Desc , A.AuditoriaNumero"),
                  7, &rows, &d.error))
        return d;
    // The braces fill AuditRow by position, and six of its fields are strings, so a column moved
    // in the Select without moving it here would still compile.
    for (const QStringList &r : rows)
        d.audits.append({r[0], r[1], r[2], r[3], r[4], r[5], storedDate(r[6])});
    rows.clear();
    if (!readRows(proc, QStringLiteral("Select PlanId , [Plan] From Planes Order By PlanId"), 2, &rows, &d.error))
        return d;
    for (const QStringList &r : rows)
        d.plans.append({r[0], r[1]});
    // Lists of the same two-column shape share one loop. The years query selects its column twice
    // to fit: 2024 becomes id "2024" and name "2024".
    const struct
    {
        const char *query;
        QList<NamedRow> *into;
    } lists[] = {
        {"Select Distinct EjercicioId , EjercicioId From ObservacionesSeguimiento Where EjercicioId Is Not Null "
         "Order By EjercicioId Desc",
         &d.years},
        {"Select RiesgoId , Riesgo From Riesgos Order By RiesgoId", &d.risks},
        {"Select EstadoId , Estado From TipoEstadosSeguimiento Order By EstadoId", &d.followUpStates},
    };
    for (const auto &list : lists) {
        rows.clear();
        if (!readRows(proc, QString::fromLatin1(list.query), 2, &rows, &d.error))
            return d;
        for (const QStringList &r : rows)
            list.into->append({r[0], r[1]});
    }
    rows.clear();
    if (!readRows(proc,
                  QStringLiteral("Select ModeloId , Modelo , EntidadId From ModelosCalificacionHeader "
                                 "Order By ModeloId"),
                  3, &rows, &d.error))
        return d;
    for (const QStringList &r : rows)
        d.models.append({r[0], r[1], r[2]});
    return d;
}

} // namespace qv::host
