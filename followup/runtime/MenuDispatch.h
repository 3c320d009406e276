// The menu codes the entry object understands and the screen of each.
#pragma once
#include <QList>
#include <QString>

namespace QvSeguimiento {

struct MenuEntry
{
    QString menuCode;  // "M01SOG"
    QString formName;  // "FObservacionesSeguimiento"
    QString mode;      // "G"; empty when the screen is given none
};

// In the order Build compares them.
const QList<MenuEntry> &MenuTable();
// The entry of a menu code, compared exactly (letter case included);
// nullptr for any other text.
const MenuEntry *FindMenuCode(const QString &menuCode);

} // namespace QvSeguimiento
