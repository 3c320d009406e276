// Loading of the follow-up module's settings and current user.
#include "runtime/ModuleSettings.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "data/Recordset.h"
#include "data/SqlQuote.h"
#include "runtime/CRegistry.h"
#include "runtime/MFunciones.h"
#include "runtime/MFunctions.h"
#include "runtime/QvSeguimientoLog.h"

namespace QvSeguimiento {
namespace {

const QString kDataAccessClass = QStringLiteral("KDPoolConnection.KDProcedure");
// The security tables are always read under this key.
const QString kSecurityApplication = QStringLiteral("QVS");

// The rows of a query as the data-access component gives them; null when
// it gives no record set or one without rows.
qv::data::RecordsetPtr rowsOf(const qv::ObjectPtr &procedure, const QString &application, const QString &query)
{
    qv::VariantList args{application, query, qv::Variant::null(), true, 0, 1, 0};
    const qv::Variant result = procedure->callRef(QStringLiteral("GetData"), args);
    // Checked before toObject, so a result that is no object counts as no rows instead of a failed
    // conversion.
    if (!result.isObject() || result.isBlank())
        return nullptr;
    auto rs = std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject());
    if (!rs || rs->recordCount() == 0)
        return nullptr;
    // Callers read straight from the first row, so the cursor is placed here, after the empty case
    // has been ruled out.
    rs->moveFirst();
    return rs;
}

// Stores one row in the field its id names; ids not listed are ignored, and a repeated id leaves
// the last row's value. The two whole-number parameters can raise a conversion error, which ends
// the load in LoadApplicationParameters. Risk ids arrive separated by bars: "1|2" is stored as " (
// 1 , 2 ) ".
void storeParameter(ModuleSettings &s, const QString &id, const qv::Variant &stored)
{
    // A Null value reads as empty text: one blank row must not stop every
    // screen of the module from opening.
    const qv::Variant value = stored.isNull() ? qv::Variant(QString()) : stored;
    if (id == QLatin1String("HKEY_ESTADO_SEGUIMIENTO_NIVEL_GER"))
        s.mEstadoNivelGer = value.toString();
    else if (id == QLatin1String("HKEY_ESTADO_SEGUIMIENTO_NIVEL_SUP"))
        s.mEstadoNivelSup = value.toString();
    else if (id == QLatin1String("HKEY_ESTADO_SEGUIMIENTO_NIVEL_AUD"))
        s.mEstadoNivelAud = value.toString();
    else if (id == QLatin1String("HKEY_ESTADO_SEGUIMIENTO_ESTADOS_NIVEL_GER"))
        s.mEstadosNivelGer = value.toString();
    else if (id == QLatin1String("HKEY_ESTADO_SEGUIMIENTO_ESTADOS_NIVEL_SUP"))
        s.mEstadosNivelSup = value.toString();
    else if (id == QLatin1String("HKEY_ESTADO_SEGUIMIENTO_ESTADOS_NIVEL_AUD"))
        s.mEstadosNivelAud = value.toString();
    else if (id == QLatin1String("HKEY_SEGUIMIENTO_TEXTO_01"))
        s.mTexto01 = value.toString();
    else if (id == QLatin1String("MAIL_SERVER"))
        s.mMailServer = value.toString();
    else if (id == QLatin1String("HKEY_SEGUIMIENTO_DIAS_IMPORTACION"))
        s.mDiasImportacion = WholeNumber(value);
    else if (id == QLatin1String("HKEY_SEGUIMIENTO_RIESGO_INCORPORACION"))
        s.mRiesgoIncorporacion = QStringLiteral(" ( ") + value.toString().replace(QLatin1Char('|'), QStringLiteral(" , ")) + QStringLiteral(" ) ");
    else if (id == QLatin1String("HKEY_SEGUIMIENTO_PRORROGA_MAX"))
        s.mProrrogaMax = WholeNumber(value);
    else if (id == QLatin1String("HKEY_SEGUIMIENTO_INFORME_ADJUNTO"))
        s.mInformeAdjunto = value.toString();
    else if (id == QLatin1String("HKEY_SEGUIMIENTO_INFORME_ADJUNTO_FORMATO"))
        s.mInformeAdjuntoFormato = value.toString();
}

} // namespace

ModuleSettings &Settings()
{
    // One set per thread, as the module's state always was.
    static thread_local ModuleSettings settings;
    return settings;
}

// Assigns over the existing object, so references already taken from Settings() stay valid and see
// the start values. mProrrogaMax returns to 0 here; kProrrogaMaxDefault is applied only by
// LoadApplicationParameters.
void ResetSettings() { Settings() = ModuleSettings(); }

// An empty list grants no state, since the text of a number is never empty.
bool StateGranted(const QString &stateList, int state)
{
    return stateList.contains(QString::number(state));
}

bool LoadRegionalSettings()
{
    try {
        QvInformes::CRegistry registry(QStringLiteral("QvSeguimiento"));
        registry.ClassKey = QvInformes::CRegistry::HKEY_CURRENT_USER;
        registry.SectionKey = QStringLiteral("Control Panel\\International");
        registry.ValueType = QvInformes::CRegistry::REG_SZ;
        registry.ValueKey = QStringLiteral("sList");
        // Assigned only once the value has been read; when the read throws, the separator from an
        // earlier load remains.
        Settings().mListSeparator = registry.Value();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "list separator not read:" << e.what();
    }
    return false;
}

// mApplicationName must be set first, as it selects where the table is read. Everything goes to
// the calling thread's settings only.
bool LoadApplicationParameters(QString *reason)
{
    ModuleSettings &s = Settings();
    try {
        const qv::ObjectPtr procedure = qv::ClassRegistry::createObject(kDataAccessClass);
        const auto rs = rowsOf(procedure, s.mApplicationName, QStringLiteral("Select * From AplicationParameters"));
        if (!rs) {
            qCInfo(lcQvSeguimiento) << "AplicationParameters gave no rows under application key" << s.mApplicationName;
            // `reason` is filled only when the component says its last call failed. A table that
            // is merely empty returns false with `reason` untouched, so callers should start with
            // an empty text.
            if (reason && procedure->hasProperty(QStringLiteral("LastCallFailed"))
                && procedure->get(QStringLiteral("LastCallFailed")).toBool())
                *reason = procedure->get(QStringLiteral("ErrDescription")).toText();
            return false;
        }
        // Reset only after rows were found, so a failed read keeps the old numbers. The text
        // parameters are not reset: one without a row keeps the value of the previous load.
        s.mDiasImportacion = 0;
        s.mProrrogaMax = kProrrogaMaxDefault;
        for (; !rs->isEOF(); rs->moveNext())
            storeParameter(s, rs->value(QStringLiteral("ParameterId")).toText(), rs->value(QStringLiteral("ParameterValue")));
        // These defaults must wait for the end of the loop, because the query sets no row order
        // and the specific list may come after the general one. If the first field holds "12" and
        // the second is empty, both end as "12".
        if (s.mEstadosNivelAud.isEmpty())
            s.mEstadosNivelAud = s.mEstadoNivelAud;
        if (s.mEstadosNivelSup.isEmpty())
            s.mEstadosNivelSup = s.mEstadoNivelSup;
        if (s.mEstadosNivelGer.isEmpty())
            s.mEstadosNivelGer = s.mEstadoNivelGer;
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "loading AplicationParameters failed:" << e.what();
        if (reason)
            *reason = QString::fromLocal8Bit(e.what());
    }
    return false;
}

// Reads twice with the same quoted name: Users under the security key for the level, then
// Empleados under mApplicationName for the personal data. The application name must therefore be
// set before this call.
bool LoadCurrentUser()
{
    ModuleSettings &s = Settings();
    try {
        const qv::ObjectPtr procedure = qv::ClassRegistry::createObject(kDataAccessClass);
        // Quoted: a quote in the logon name must not end the literal.
        const QString name = qv::data::quoted(QvInformes::GetWindowsUserName());
        const auto user = rowsOf(procedure, kSecurityApplication, QStringLiteral("Select * From Users Where UserName = ") + name);
        if (!user) {
            qCInfo(lcQvSeguimiento) << "no Users row for" << name;
            return false;
        }
        const qv::Variant level = user->value(QStringLiteral("UserLevel"));
        // Converted before any field is changed, so a level that is Null or not a number leaves
        // the earlier user's values in place.
        s.mUserLevel = WholeNumber(level);
        // Derived from the level here; code that changes mUserLevel elsewhere must keep the two in
        // step.
        s.mIsAdministrator = s.mUserLevel == LevelAdministrator;
        const auto employee = rowsOf(procedure, s.mApplicationName, QStringLiteral("Select * From Empleados Where UserName = ") + name);
        if (!employee) {
            // A user without an employee row is still loaded successfully. The fields are cleared
            // so that the data of a user loaded earlier does not remain.
            s.mEMail.clear();
            s.mEmpleado.clear();
        } else {
            s.mEMail = QvInformes::ValueOrEmpty(employee->value(QStringLiteral("EMail"))).toText();
            s.mEmpleado = QvInformes::ValueOrEmpty(employee->value(QStringLiteral("Empleado"))).toText();
        }
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "loading the current user failed:" << e.what();
    }
    return false;
}

} // namespace QvSeguimiento
