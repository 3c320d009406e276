// Per-user settings store standing in for the registry: one INI file under
// the user's configuration folder, keys grouped by section path.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qv::sys {

class SettingsStore
{
public:
    // $QUOVANT_CONFIG_DIR, else $XDG_CONFIG_HOME/quovant, else ~/.config/quovant.
    static QString folder();
    // Points every store of the process at another folder (tests).
    static void setFolder(const QString &folder);
    // Full path of the INI file that holds the settings.
    static QString filePath();

    // `section` is a path such as "Software/Quovant/Mail"; '\' is accepted.
    static bool contains(const QString &section, const QString &key);
    static QVariant value(const QString &section, const QString &key,
                          const QVariant &defaultValue = {});
    static bool setValue(const QString &section, const QString &key, const QVariant &value);
    static bool remove(const QString &section, const QString &key);
    static bool removeSection(const QString &section);
    static QStringList keys(const QString &section);
    static QStringList sections(const QString &section);
    static bool sectionExists(const QString &section);
};

} // namespace qv::sys
