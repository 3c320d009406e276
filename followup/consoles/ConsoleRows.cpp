// The consoles' search result read through by the grid: field positions
// found once, values converted to cells as they are read.
#include "consoles/ConsoleRows.h"
#include "runtime/GridDictionary.h"

#include <QDateTime>

#include <stdexcept>

namespace QvSeguimiento {

const char *const ConsoleRows::kColumns[kColumnCount] = {
    "ObservacionSeguimientoId", "ObservacionSeguimientoNumero", "AuditoriaId", "Auditoria", "AuditoriaFecha",
    "EntidadId", "SucursalId", "EjercicioId", "PlanId", "CicloId", "Ciclo", "ProcesoId", "Proceso",
    "ObservacionId", "Observacion", "Descripcion", "ComentarioAuditor", "ComentarioAuditado", "Consecuencia",
    "TipoObservacionId", "RiesgoId", "PrioridadId", "FResolucionId", "CorreccionEstimada", "CorreccionReal",
    "AuditorId", "AuditadoId", "GerenciaId", "ObservacionRelacionId", "PCTAvance", "EstadoId", "DiasAtraso"};

namespace {

bool IsDateColumn(int c) { return c == 4 || c == 23 || c == 24; }

// Dates show only when their year is after 2000; the grid shows a date as
// the regional settings write it (dd/mm/yyyy) and exports it as a date. No
// date is an empty cell.
QVariant ConsoleDate(const qv::Variant &value)
{
    if (value.isNull() || value.isEmpty())
        return {};
    const QDateTime when = value.toDateTime();
    if (!when.isValid() || when.date().year() <= 2000)
        return {};
    return when.date();
}

// A set of another kind is copied once into a client set of the 32 columns.
std::shared_ptr<qv::data::ClientRecordset> ClientCopy(qv::data::Recordset &set, const int (&fields)[ConsoleRows::kColumnCount])
{
    QList<qv::data::RecordsetColumn> columns;
    for (const char *name : ConsoleRows::kColumns)
        columns.append({QString::fromLatin1(name), qv::data::adVariant, 0});
    qv::data::RecordColumns data(ConsoleRows::kColumnCount);
    for (set.moveFirst(); !set.isEOF(); set.moveNext()) {
        for (int c = 0; c < ConsoleRows::kColumnCount; ++c)
            data.append(c, set.value(fields[c]));
        data.endRow();
    }
    set.moveFirst();
    return std::make_shared<qv::data::ClientRecordset>(columns, std::move(data));
}

} // namespace

std::shared_ptr<ConsoleRows> ConsoleRows::of(const qv::data::RecordsetPtr &set, const QSet<qint64> &left)
{
    auto rows = std::make_shared<ConsoleRows>();
    if (!set)
        return rows;
    for (int c = 0; c < kColumnCount; ++c) {
        rows->m_fields[c] = set->fieldIndex(QString::fromLatin1(kColumns[c]));
        if (rows->m_fields[c] < 0)
            throw std::runtime_error("no column " + std::string(kColumns[c]));
    }
    auto client = std::dynamic_pointer_cast<qv::data::ClientRecordset>(set);
    if (!client) {
        client = ClientCopy(*set, rows->m_fields);
        for (int c = 0; c < kColumnCount; ++c)
            rows->m_fields[c] = c;
    }
    rows->m_set = client;
    rows->m_rows = client->visibleRows();
    if (!left.isEmpty())
        rows->m_rows.removeIf([&](int stored) {
            return left.contains(qint64(client->storedValue(stored, rows->m_fields[0]).toDouble()));
        });
    return rows;
}

QVariant ConsoleRows::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= kColumnCount)
        return {};
    const qv::Variant v = m_set->storedValue(m_rows[row], m_fields[column]);
    return IsDateColumn(column) ? ConsoleDate(v) : CellValue(v);
}

} // namespace QvSeguimiento
