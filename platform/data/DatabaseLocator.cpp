// Resolution of an application key to a database file.
#include "data/DatabaseLocator.h"

#include "system/SettingsStore.h"
#include "system/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qv::data {

QString databaseMapSection()
{
    return QStringLiteral("Software/Quovant/Databases");
}

QString demoDatabasePath()
{
    static const QString name = QStringLiteral("quovant-demo.sqlite");
    QStringList folders;
    // Qt knows the program's folder only once the application object exists; without one, only the
    // module's folder is searched.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    folders << sys::moduleFolder(reinterpret_cast<const void *>(&demoDatabasePath));
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    // Neither folder has the file, so the path returned did not exist when checked. The module's
    // folder is appended unconditionally, so last() never meets an empty list.
    return QDir(folders.last()).filePath(name);
}

QString databasePath(const QString &appKey)
{
    const QString env = qEnvironmentVariable("QUOVANT_DB");
    // Overrides the map for every key, and the file's existence is not checked.
    if (!env.isEmpty())
        return env;
    const QString section = databaseMapSection();
    QString mapped = sys::SettingsStore::value(section, appKey).toString();
    // An exact key with an empty value also gets here. With only "QVS" stored, "qvs" finds it in
    // this scan.
    if (mapped.isEmpty()) {
        // Keys compare without regard to case, as the suite's keys do.
        for (const QString &key : sys::SettingsStore::keys(section)) {
            if (key.compare(appKey, Qt::CaseInsensitive) == 0) {
                mapped = sys::SettingsStore::value(section, key).toString();
                break;
            }
        }
    }
    return mapped.isEmpty() ? demoDatabasePath() : mapped;
}

} // namespace qv::data
