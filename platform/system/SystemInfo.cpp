// Session facts read from the environment and the dynamic loader.
#include "system/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

namespace qv::sys {

// Tries the override, then the password entry of the effective user, and falls back on $USER when
// that user has no entry.
QString userName()
{
    const QString forced = qEnvironmentVariable("QUOVANT_USER");
    if (!forced.isEmpty())
        return forced;
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString tempFolder()
{
    const QString temp = qEnvironmentVariable("TEMP");
    // A TEMP that does not name an existing folder is passed over.
    if (!temp.isEmpty() && QFileInfo(temp).isDir())
        return QDir::cleanPath(temp);
    return QDir::cleanPath(QDir::tempPath());
}

QString moduleFolder(const void *addressInModule)
{
    Dl_info info{};
    // A null address, or one in no loaded module, falls through to the working folder.
    if (addressInModule && dladdr(addressInModule, &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QDir::currentPath();
}

QString nativePath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString resolvedPath(const QString &path, const QString &folder)
{
    const QString p = nativePath(path.trimmed());
    // An empty name stays empty rather than becoming the folder itself. "\RC04R11.pdf" is absolute
    // once converted and ignores the folder; "logo.png" against "/opt/m" gives "/opt/m/logo.png".
    if (p.isEmpty() || !QDir::isRelativePath(p))
        return p;
    return QDir(folder).filePath(p);
}

} // namespace qv::sys
