// Loading of the module-wide report settings from the parameter table.
#include "runtime/ReportSettings.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "data/Recordset.h"
#include "runtime/QvInformesLog.h"

#include <QRegularExpression>

#include <new>

namespace QvInformes {

// Holds the module's single set of settings and fills it from the parameter table. A load first
// puts back the defaults of some texts, then fetches the rows and passes each to applyParameter,
// which picks the field by key and converts the value. The application name has to be set
// beforehand, because the query runs under it.
ReportSettings &Settings()
{
    static ReportSettings settings;
    return settings;
}

// Assigns over the same object, so references already taken from Settings() stay valid. The
// application name is cleared too and must be set again before a load.
void ResetSettings() { Settings() = ReportSettings(); }

bool FlagFromParameter(const qv::Variant &value)
{
    // The type is tested first, so a Boolean True or a number gives False, as does "si" in lower
    // case.
    return value.type() == qv::Variant::Type::String && value.toString() == QLatin1String("SI");
}

QString RiskListFromParameter(const qv::Variant &value)
{
    // Whole numbers only: the list goes into the query text as it stands.
    static const QRegularExpression wholeNumbers(QStringLiteral("^\\s*\\d+\\s*(\\|\\s*\\d+\\s*)*$"));
    const QString text = value.toText();
    // Every bar needs digits on both sides: " 4 | 7" passes and ends as "(4,7)", while "4|" and
    // "4||7" give "(Null)".
    if (!wholeNumbers.match(text).hasMatch())
        return QString::fromLatin1(kNoRiskList);
    QStringList ids;
    for (const QString &id : text.split(QLatin1Char('|')))
        ids << id.trimmed();
    return QLatin1Char('(') + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

namespace {

// Stores one parameter row; false when its key is none of the module's.
bool applyParameter(ReportSettings &s, const QString &id, const qv::Variant &value)
{
    // A Null value reads as empty text: one empty row must not stop every report.
    if (id == QLatin1String("HKEY_REPORTES_CABECERA_IMPRIME_ENTIDAD"))
        s.mCabeceraImprimeEntidad = FlagFromParameter(value);
    else if (id == QLatin1String("HKEY_REPORTES_PIE_IMPRIME_NOMBRE"))
        s.mPieImprimeNombre = FlagFromParameter(value);
    else if (id == QLatin1String("HKEY_REPORTES_PIE_IMPRIME_PAGINA"))
        s.mPieImprimePagina = FlagFromParameter(value);
    else if (id == QLatin1String("HKEY_REPORTES_PIE_IMPRIME_USUARIO"))
        s.mPieImprimeUsuario = FlagFromParameter(value);
    else if (id == QLatin1String("HKEY_REPORTES_LOGO_ALINEACION"))
        s.mLogoAlineacion = value.toText();
    else if (id == QLatin1String("HKEY_REPORTES_RIESGO_ANALITICO"))
        s.mRiesgoAnalitico = RiskListFromParameter(value);
    else if (id == QLatin1String("HKEY_REPORTES_RIESGO_MEMO"))
        s.mRiesgoMemo = RiskListFromParameter(value);
    else if (id == QLatin1String("HKEY_REPORTES_RIESGO_SINTETICO"))
        s.mRiesgoSintetico = RiskListFromParameter(value);
    else if (id == QLatin1String("HKEY_REPORTES_TEXTO_ANALITICO_VACIO"))
        s.mTextoAnaliticoVacio = value.toText();
    else if (id == QLatin1String("HKEY_ENTIDAD_LOCATION"))
        s.mEntidadLocation = value.toText();
    else
        return false;
    return true;
}

} // namespace

bool LoadApplicationParameters(QString *reason, bool *stopped)
{
    ReportSettings &s = Settings();
    // Set before the query, so a failed load still leaves usable text. Flags, logo alignment and
    // location are not reset: a key without a row keeps its earlier value.
    s.mTextoAnaliticoVacio = QString::fromLatin1(kTextoAnaliticoVacioDefault);
    // A risk list the table no longer holds selects no risk rather than the
    // list of an earlier load.
    s.mRiesgoAnalitico = s.mRiesgoMemo = s.mRiesgoSintetico = QString::fromLatin1(kNoRiskList);
    try {
        qv::ObjectPtr procedure = qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
        qv::VariantList args{s.mApplicationName, QStringLiteral("Select * From AplicationParameters"),
                             qv::Variant::null(), true, 0, 1, 0};
        const qv::Variant result = procedure->callRef(QStringLiteral("GetData"), args);
        // No object comes back both for no rows and for a failed call; LastCallFailed tells them
        // apart, and only a failure fills `reason`.
        if (!result.isObject()) {
            qCInfo(lcQvInformes) << "AplicationParameters gave no rows under application key"
                                    << s.mApplicationName;
            if (reason && procedure->hasProperty(QStringLiteral("LastCallFailed"))
                && procedure->get(QStringLiteral("LastCallFailed")).toBool())
                *reason = procedure->get(QStringLiteral("ErrDescription")).toText();
            // Without this property the caller's value stays untouched, so it should be
            // initialised before the call.
            if (stopped && procedure->hasProperty(QStringLiteral("LastCallStopped")))
                *stopped = procedure->get(QStringLiteral("LastCallStopped")).toBool();
            return false;
        }
        auto rs = std::dynamic_pointer_cast<qv::data::Recordset>(result.toObject());
        // A table without rows also counts as not loaded, with `reason` left as it was.
        if (!rs || rs->recordCount() == 0)
            return false;
        // Unknown keys are passed over, and when a key appears twice the later row wins.
        for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
            applyParameter(s, rs->value(QStringLiteral("ParameterId")).toText(),
                           rs->value(QStringLiteral("ParameterValue")));
        return true;
    } catch (const qv::AutomationError &e) {
        qCInfo(lcQvInformes) << "loading AplicationParameters failed:" << e.toString();
        if (reason)
            *reason = e.description();
    } catch (const std::bad_alloc &) {
        // Caught ahead of std::exception, its base class, whose handler would turn it into a plain
        // False.
        throw; // the machine's reason: Build tells it as such
    } catch (const std::exception &e) {
        qCInfo(lcQvInformes) << "loading AplicationParameters failed:" << e.what();
        if (reason)
            *reason = QString::fromLocal8Bit(e.what());
    }
    // Reached only after a caught exception; `stopped` is not set on this path.
    return false;
}

} // namespace QvInformes
