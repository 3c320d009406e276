// Module-wide state of QvSeguimiento, reloaded by every Build of the entry
// object and read by every screen, dialog and class of the module: the
// application key, the regional list separator, the follow-up parameters of
// AplicationParameters and the current user with his level and employee data.
#pragma once
#include "automation/Variant.h"

#include <QString>

namespace QvSeguimiento {

// Levels of `mUserLevel`; -1 when the user could not be loaded.
enum UserLevel : int { LevelUnknown = -1, LevelAdministrator = 0, LevelManagement = 1, LevelSupervisor = 2, LevelAuditor = 3 };

inline constexpr int kProrrogaMaxDefault = 365;

struct ModuleSettings
{
    QString mApplicationName;
    qv::Variant mListSeparator;
    // State lists: texts of state numbers (see StateGranted).
    QString mEstadoNivelGer;
    QString mEstadoNivelSup;
    QString mEstadoNivelAud;
    QString mEstadosNivelGer;
    QString mEstadosNivelSup;
    QString mEstadosNivelAud;
    QString mTexto01;
    QString mMailServer;
    qint32 mDiasImportacion = 0;
    // " ( 1 , 2 ) ", ready to follow "RiesgoId In".
    QString mRiesgoIncorporacion;
    qint32 mProrrogaMax = 0;
    QString mInformeAdjunto;
    QString mInformeAdjuntoFormato;

    qint32 mUserLevel = 0;
    bool mIsAdministrator = false;
    QString mEMail;
    QString mEmpleado;
};

// The one set of the calling thread; values last from one Build to the next.
ModuleSettings &Settings();
// Back to the start values (tests).
void ResetSettings();

// A state list grants state n when the decimal text of n occurs anywhere in
// it: "12" grants 1, 2 and 12.
bool StateGranted(const QString &stateList, int state);

// The regional list separator into mListSeparator; false on failure.
bool LoadRegionalSettings();
// The follow-up parameters from AplicationParameters under mApplicationName;
// false when the table gives no rows, the data access fails or a value does
// not convert. Values stored before a failure keep their new values. On
// failure `reason` gets the data layer's own description when it gave one.
bool LoadApplicationParameters(QString *reason = nullptr);
// Level, administrator flag, e-mail and name of the logon user; false when
// the user has no row in Users (read under "QVS") or reading fails, in which
// case the user values are left as they were.
bool LoadCurrentUser();

} // namespace QvSeguimiento
