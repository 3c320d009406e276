/*
 * Turns one row of the follow-up table into a typed record and settles how missing values and
 * dates read. ReadObservacion takes the columns by name through small local readers, one for each
 * kind of value, and sends the three date columns through RegisterDate. RegisterDate relies on
 * IsNoDate and EmptyDate, so an absent date has a single form in the record. The recordset is read
 * where it stands and is not moved.
 */
#include "register/ObservacionRecord.h"

#include "runtime/MFunciones.h"

namespace QvSeguimiento {

QDate EmptyDate() { return QDate(1900, 1, 1); }

// The stored empty date counts as no date itself, and so does the rest of its year: 1900-12-31 is
// no date, 1901-01-01 is one.
bool IsNoDate(const QDate &date) { return !date.isValid() || date.year() <= 1900; }

QDate RegisterDate(const qv::Variant &value)
{
    // Stays invalid for a value that is neither a date nor a string, such as a Null or a number,
    // which then ends as the empty date.
    QDateTime when;
    if (value.type() == qv::Variant::Type::Date)
        when = value.toDateTime();
    else if (value.type() == qv::Variant::Type::String)
        qv::Variant::parseDate(value.toString(), &when);
    if (!when.isValid() || IsNoDate(when.date()))
        return EmptyDate();
    return when.date();
}

bool ReadObservacion(const qv::data::Recordset &row, ObservacionRecord *out, QString *error)
{
    // Filled apart from `*out`, which is assigned only after the last column converts; on a
    // failure the caller's record keeps what it held.
    ObservacionRecord r;
    QString column;
    try {
        // Notes the column before reading it, so the handler below can name the one being read or
        // converted when the exception came.
        auto value = [&](const char *name) {
            column = QString::fromLatin1(name);
            return row.value(column);
        };
        auto text = [&](const char *name) {
            const qv::Variant v = value(name);
            return v.isNull() || v.isEmpty() ? QString() : v.toText();
        };
        auto whole = [&](const char *name) -> qint32 {
            const qv::Variant v = value(name);
            return v.isNull() || v.isEmpty() ? 0 : WholeNumber(v);
        };
        auto number = [&](const char *name) -> double {
            const qv::Variant v = value(name);
            return v.isNull() || v.isEmpty() ? 0 : v.toDouble();
        };
        r.ObservacionSeguimientoId = number("ObservacionSeguimientoId");
        r.ObservacionSeguimientoNumero = text("ObservacionSeguimientoNumero");
        r.AuditoriaId = text("AuditoriaId");
        r.Auditoria = text("Auditoria");
        r.AuditoriaFecha = RegisterDate(value("AuditoriaFecha"));
        r.EntidadId = whole("EntidadId");
        r.SucursalId = whole("SucursalId");
        r.EjercicioId = whole("EjercicioId");
        r.PlanId = whole("PlanId");
        r.CicloId = whole("CicloId");
        r.ProcesoId = whole("ProcesoId");
        r.ObjetivoId = whole("ObjetivoId");
        r.TareaId = whole("TareaId");
        r.ObservacionId = whole("ObservacionId");
        r.Observacion = text("Observacion");
        r.Descripcion = text("Descripcion");
        r.ComentarioAuditor = text("ComentarioAuditor");
        r.ComentarioAuditado = text("ComentarioAuditado");
        r.Consecuencia = text("Consecuencia");
        r.TipoObservacionId = whole("TipoObservacionId");
        r.RiesgoId = whole("RiesgoId");
        r.PrioridadId = whole("PrioridadId");
        r.FResolucionId = whole("FResolucionId");
        r.CorreccionEstimada = RegisterDate(value("CorreccionEstimada"));
        r.CorreccionReal = RegisterDate(value("CorreccionReal"));
        r.AuditorId = text("AuditorId");
        r.AuditadoId = text("AuditadoId");
        r.GerenciaId = whole("GerenciaId");
        r.ObservacionRelacionId = number("ObservacionRelacionId");
        r.PCTAvance = whole("PCTAvance");
        r.TipoSolucionId = whole("TipoSolucionId");
        r.EstadoId = whole("EstadoId");
        const qv::Variant enabled = value("IsEnabled");
        r.IsEnabled = !enabled.isNull() && !enabled.isEmpty() && enabled.toBool();
    } catch (const std::exception &e) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(column, QString::fromUtf8(e.what()));
        return false;
    }
    *out = r;
    return true;
}

} // namespace QvSeguimiento
