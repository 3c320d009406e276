// The codes behind the host's menus.
#include "Modules.h"

#include "ReportCatalog.h"

namespace qv::host {
// Derives the report codes from the report catalogue and keeps the follow-up menu table, from
// which the follow-up codes and the lookup by code are read. Each list is a function-local static,
// built on the first call and shared for the rest of the run, so returned references and pointers
// stay valid. The code lists keep the order of their source table, so a new entry is added in that
// table alone.
const QStringList &reportCodes()
{
    static const QStringList codes = [] {
        QStringList c;
        for (const ReportEntry &e : reportCatalog())
            c << e.code;
        return c;
    }();
    return codes;
}

// Takes the first three characters without checking them: "C06R28" gives "C06", and a shorter or
// empty code comes back whole.
QString reportCategory(const QString &code) { return code.left(3); }

const QList<FollowUpEntry> &followUpMenu()
{
    // Titles from the screens' own captions: the register's two modes as the
    // consoles' menu names them, the panels of the imports and the views, and
    // the user group of each console mode.
    static const QList<FollowUpEntry> menu{
        {QStringLiteral("M01NEW"), QStringLiteral("Registro de Observaciones - Administrar la Observacion"),
         QStringLiteral("ObservacionesSeguimiento")},
        {QStringLiteral("M01CON"), QStringLiteral("Registro de Observaciones - Ver Detalle de la Observacion"),
         QStringLiteral("ObservacionesSeguimiento")},
        {QStringLiteral("M01IMP"), QStringLiteral("Importación - Observaciones Pendientes de Ingresar a Seguimiento"),
         QStringLiteral("AuditoriasObservacionesProcesos")},
        {QStringLiteral("M02IMP"), QStringLiteral("Importación desde Excel - Observaciones a Incorporar"),
         QStringLiteral("ObservacionesSeguimiento")},
        {QStringLiteral("M01INF"), QStringLiteral("Seguimiento de una Auditoría - Datos Principales de la Auditoría"),
         QStringLiteral("ObservacionesSeguimientoDetail")},
        {QStringLiteral("M01SOG"), QStringLiteral("Consola de Seguimiento - Gerencia"),
         QStringLiteral("ObservacionesSeguimientoDetail")},
        {QStringLiteral("M02SOG"), QStringLiteral("Consola de Seguimiento - Supervisores"),
         QStringLiteral("ObservacionesSeguimientoDetail")},
        {QStringLiteral("M03SOG"), QStringLiteral("Consola de Seguimiento - Auditores"),
         QStringLiteral("ObservacionesSeguimientoDetail")},
    };
    return menu;
}

// Scans the menu with a case-sensitive match, so "M01SOG" is found and "m01sog" gives nullptr. The
// pointer leads into the static menu: callers must not delete it.
const FollowUpEntry *findFollowUp(const QString &code)
{
    for (const FollowUpEntry &e : followUpMenu())
        if (e.code == code)
            return &e;
    return nullptr;
}

const QStringList &followUpCodes()
{
    static const QStringList codes = [] {
        QStringList c;
        for (const FollowUpEntry &e : followUpMenu())
            c << e.code;
        return c;
    }();
    return codes;
}

} // namespace qv::host
