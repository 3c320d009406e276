// Module-wide report settings of QvInformes, loaded from the parameter table
// AplicationParameters by every Build and read by every report member: entity
// in the header, footer parts, logo alignment, risk lists, texts, application key.
#pragma once
#include "automation/Variant.h"

#include <QString>

namespace QvInformes {

// Text the analytic report shows when the audit has no observation.
inline constexpr const char *kTextoAnaliticoVacioDefault = "No Existen Observaciones Para Este Informe";
// Risk list that selects no risk: "RiesgoId In (Null)" matches no row, so a
// report whose list is missing or malformed finds no data instead of failing.
inline constexpr const char *kNoRiskList = "(Null)";

struct ReportSettings
{
    QString mApplicationName;
    bool mCabeceraImprimeEntidad = false;
    bool mPieImprimeNombre = false;
    bool mPieImprimePagina = false;
    bool mPieImprimeUsuario = false;
    QString mLogoAlineacion;
    QString mRiesgoAnalitico = QString::fromLatin1(kNoRiskList);
    QString mRiesgoMemo = QString::fromLatin1(kNoRiskList);
    QString mRiesgoSintetico = QString::fromLatin1(kNoRiskList);
    QString mTextoAnaliticoVacio;
    QString mEntidadLocation;
};

// The one set of the loaded module, shared by every object of it.
ReportSettings &Settings();
// Back to the start values (tests).
void ResetSettings();

// "SI", exactly, gives True; anything else, Null included, False.
bool FlagFromParameter(const qv::Variant &value);
// "1|2|3" gives "(1,2,3)"; only whole numbers separated by "|" are taken,
// anything else (empty, Null, letters, SQL) gives the list of no risk.
QString RiskListFromParameter(const qv::Variant &value);

// Reads AplicationParameters through "KDPoolConnection.KDProcedure" under
// Settings().mApplicationName. True when the table was read to its end; never
// throws. Rows read before a failure keep their effect. On failure `reason`
// gets the data layer's own description when it gave one ("file is not a
// database", "database is locked"), and `stopped` whether the machine
// stopped the read (a full disk, an I/O error, no memory, a busy file).
bool LoadApplicationParameters(QString *reason = nullptr, bool *stopped = nullptr);

} // namespace QvInformes
