/*
 * Maps each menu code to a screen name and an optional mode through one constant table, which
 * FindMenuCode searches from top to bottom.
 */
#include "runtime/MenuDispatch.h"

namespace QvSeguimiento {

const QList<MenuEntry> &MenuTable()
{
    // Built on the first call and kept until the program ends, so the pointers FindMenuCode
    // returns stay valid and need no freeing.
    static const QList<MenuEntry> table{
        {QStringLiteral("M01IMP"), QStringLiteral("FObservacionesImportacion"), QString()},
        {QStringLiteral("M02IMP"), QStringLiteral("FObservacionesImportacionExcel"), QString()},
        {QStringLiteral("M01NEW"), QStringLiteral("FObservacionesABM"), QStringLiteral("ADM")},
        {QStringLiteral("M01CON"), QStringLiteral("FObservacionesABM"), QStringLiteral("CON")},
        {QStringLiteral("M01INF"), QStringLiteral("FAuditoriasSeguimiento"), QString()},
        {QStringLiteral("M01SOG"), QStringLiteral("FObservacionesSeguimiento"), QStringLiteral("G")},
        {QStringLiteral("M02SOG"), QStringLiteral("FObservacionesSeguimiento"), QStringLiteral("S")},
        {QStringLiteral("M03SOG"), QStringLiteral("FObservacionesSeguimiento"), QStringLiteral("A")},
    };
    return table;
}

// The first match wins, so a code entered twice would reach only its earlier row.
const MenuEntry *FindMenuCode(const QString &menuCode)
{
    for (const MenuEntry &entry : MenuTable())
        if (entry.menuCode == menuCode)
            return &entry;
    return nullptr;
}

} // namespace QvSeguimiento
