#include "import/ImportCommon.h"

#include "automation/AutomationError.h"

#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"

#include <QDate>

namespace QvSeguimiento::Import {

using qv::Variant;
using qv::VariantList;

qv::data::RecordsetPtr GetData(const qv::ObjectPtr &procedure, const QString &query)
{
    if (!procedure)
        throw qv::AutomationError::standard(qv::AutomationError::ObjectNotSet, QStringLiteral("mProcedure"));
    VariantList args{Settings().mApplicationName, query, Variant::null(), true, 0, 1, 0};
    const Variant result = procedure->callRef(QStringLiteral("GetData"), args);
    return result.isObject() ? std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject()) : nullptr;
}

bool Execute(const qv::ObjectPtr &procedure, const QString &command)
{
    if (!procedure)
        return false;
    VariantList args{Settings().mApplicationName, command, Variant::null(), 0, 1, 0};
    return procedure->callRef(QStringLiteral("Execute"), args).toBool();
}

bool ExecuteProcedure(const qv::ObjectPtr &procedure, const QString &name, const VariantList &values)
{
    if (!procedure)
        return false;
    VariantList args{Settings().mApplicationName, name, Variant(values), 0, 4, 0};
    return procedure->callRef(QStringLiteral("Execute"), args).toBool();
}

bool LastCallFailed(const qv::ObjectPtr &procedure)
{
    return procedure && procedure->get(QStringLiteral("LastCallFailed")).toBool();
}

QString ErrDescription(const qv::ObjectPtr &procedure)
{
    return procedure ? procedure->get(QStringLiteral("ErrDescription")).toText() : QString();
}

bool BeginTrans(const qv::ObjectPtr &procedure)
{
    return procedure && procedure->call(QStringLiteral("BeginTrans"), {Settings().mApplicationName}).toBool();
}

bool CommitTrans(const qv::ObjectPtr &procedure)
{
    return procedure && procedure->call(QStringLiteral("CommitTrans")).toBool();
}

void RollbackTrans(const qv::ObjectPtr &procedure)
{
    if (procedure)
        procedure->call(QStringLiteral("RollbackTrans"));
}

void ShowInfo(const QString &text)
{
    QvInformes::ShowMessage(text, 64, kTitle, QvInformes::ModuleBuild::Seguimiento);
}

bool Ask(const QString &text, bool icon)
{
    return QvInformes::ShowMessage(text, icon ? 36 : 4, kTitle, QvInformes::ModuleBuild::Seguimiento) == 6;
}

QString UserName()
{
    return QvInformes::GetWindowsUserName();
}

QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

bool WriteSnapshot(const qv::ObjectPtr &procedure, double key, qv::data::RecordsetPtr &holder)
{
    try {
        holder = GetData(procedure, QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = ")
                                        + QString::number(qint64(key)));
        if (!holder)
            return false;
        holder->moveFirst();
        auto v = [&](const char *name) { return holder->value(QString::fromLatin1(name)); };
        auto text = [&](const char *name) { return Variant(v(name).toText()); };
        auto integer = [&](const char *name) { return Variant(qint64(v(name).toInt())); };
        auto date = [&](const char *name) { return Variant(v(name).toDateTime()); };
        const Variant modified = v("FechaModificacion");
        VariantList values{key,
                           qint64(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toInt()),
                           text("ObservacionSeguimientoNumero"), text("AuditoriaId"), text("Auditoria"),
                           date("AuditoriaFecha"), integer("EntidadId"), integer("SucursalId"), integer("EjercicioId"),
                           integer("PlanId"), integer("CicloId"), integer("ProcesoId"), integer("ObjetivoId"),
                           integer("TareaId"), integer("ObservacionId"), text("Observacion"), text("Descripcion"),
                           text("ComentarioAuditor"), text("ComentarioAuditado"), text("Consecuencia"),
                           integer("TipoObservacionId"), integer("RiesgoId"), integer("PrioridadId"),
                           integer("FResolucionId"), date("CorreccionEstimada"), date("CorreccionReal"),
                           text("AuditorId"), text("AuditadoId"), integer("GerenciaId"),
                           Variant(v("ObservacionRelacionId").toDouble()), integer("PCTAvance"),
                           integer("TipoSolucionId"), integer("EstadoId"), Variant(v("IsEnabled").toBool()),
                           text("Usuario"), date("FechaAlta"),
                           modified.isNull() || modified.isBlank() ? Variant(QDate(1900, 1, 1)) : Variant(modified.toDateTime())};
        return ExecuteProcedure(procedure, QStringLiteral("ObservacionesSeguimientoHistorico_Add"), values);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace QvSeguimiento::Import
