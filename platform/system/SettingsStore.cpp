// INI-backed settings. Every call opens the file afresh, so two objects of
// the process (or two processes) never keep stale copies.
#include "system/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace qv::sys {
namespace {

// Empty means no override: folder() looks here on each call, so setting an empty folder brings
// back the lookup in the environment.
QString &overrideFolder()
{
    static QString folder;
    return folder;
}

// Turns a section path into a QSettings group: "\Software\Quovant\" becomes "Software/Quovant". A
// path of nothing but separators becomes empty, which is the top level of the file;
// removeSection() checks for that.
QString groupOf(const QString &section)
{
    QString s = section;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    while (s.startsWith(QLatin1Char('/')))
        s.remove(0, 1);
    return s;
}

} // namespace

QString SettingsStore::folder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    const QString env = qEnvironmentVariable("QUOVANT_CONFIG_DIR");
    if (!env.isEmpty())
        return env;
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty())
        return xdg + QStringLiteral("/quovant");
    return QDir::homePath() + QStringLiteral("/.config/quovant");
}

void SettingsStore::setFolder(const QString &folder) { overrideFolder() = folder; }

QString SettingsStore::filePath() { return folder() + QStringLiteral("/settings.ini"); }

bool SettingsStore::contains(const QString &section, const QString &key)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(groupOf(section));
    return s.contains(key);
}

QVariant SettingsStore::value(const QString &section, const QString &key, const QVariant &defaultValue)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(groupOf(section));
    return s.value(key, defaultValue);
}

bool SettingsStore::setValue(const QString &section, const QString &key, const QVariant &value)
{
    // QSettings drops a nameless value without a word; say so instead.
    if (key.isEmpty())
        return false;
    // The result is not looked at here; a file that cannot be written shows in the status after
    // sync().
    QDir().mkpath(folder());
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(groupOf(section));
    s.setValue(key, value);
    s.endGroup();
    // Writes now, so that status() covers the write. Left to the destructor, it would happen after
    // the result was already decided.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool SettingsStore::remove(const QString &section, const QString &key)
{
    // An empty key would make QSettings remove the whole group.
    if (key.isEmpty())
        return false;
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(groupOf(section));
    // Asked before the removal, since afterwards the key is gone either way. Removing a key that
    // was not there returns false.
    const bool had = s.contains(key);
    s.remove(key);
    s.endGroup();
    s.sync();
    return had && s.status() == QSettings::NoError;
}

bool SettingsStore::removeSection(const QString &section)
{
    // An empty group would make QSettings remove every setting of the user.
    if (groupOf(section).isEmpty())
        return false;
    QSettings s(filePath(), QSettings::IniFormat);
    // Must come before the removal too; it reads the file through a QSettings object of its own.
    const bool had = sectionExists(section);
    // Takes the nested sections along with the section's own keys.
    s.remove(groupOf(section));
    s.sync();
    return had && s.status() == QSettings::NoError;
}

QStringList SettingsStore::keys(const QString &section)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(groupOf(section));
    // Only the keys directly in the section; those of nested sections are reached through
    // sections().
    return s.childKeys();
}

QStringList SettingsStore::sections(const QString &section)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(groupOf(section));
    return s.childGroups();
}

bool SettingsStore::sectionExists(const QString &section)
{
    QSettings s(filePath(), QSettings::IniFormat);
    s.beginGroup(groupOf(section));
    // A section exists only through what it holds, so one whose last key is removed, with no
    // nested section left, no longer exists.
    return !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
}

} // namespace qv::sys
