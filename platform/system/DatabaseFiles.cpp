// The open database's files by device and inode: the names the data layer
// opened, their logs beside them, and the process's open descriptors, all
// through stat() (a link in /proc/self/fd reaches the open file itself).
#include "system/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <dirent.h>
#include <optional>
#include <set>
#include <sys/stat.h>

namespace qv::sys {
namespace {

using FileKey = std::pair<quint64, quint64>; // device, inode

std::optional<FileKey> fileKey(const QByteArray &path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return FileKey{quint64(st.st_dev), quint64(st.st_ino)};
}

QMutex &namesMutex()
{
    static auto *mutex = new QMutex;
    return *mutex;
}

// With links resolved, as SQLite names the log after the file. Only ever
// grows: a name whose file is no longer open counts for nothing.
QSet<QByteArray> &namesOpened()
{
    static auto *names = new QSet<QByteArray>;
    return *names;
}

// The regular files behind the process's open descriptors.
std::set<FileKey> openFiles()
{
    std::set<FileKey> files;
    DIR *descriptors = ::opendir("/proc/self/fd");
    if (!descriptors)
        return files;
    while (const dirent *entry = ::readdir(descriptors)) {
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray link = QByteArrayLiteral("/proc/self/fd/") + entry->d_name;
        struct stat st;
        if (::stat(link.constData(), &st) == 0 && S_ISREG(st.st_mode))
            files.insert({quint64(st.st_dev), quint64(st.st_ino)});
    }
    ::closedir(descriptors);
    return files;
}

} // namespace

void noteDatabaseFile(const QString &path)
{
    QString name = QFileInfo(path).canonicalFilePath();
    if (name.isEmpty())
        name = QFileInfo(path).absoluteFilePath();
    QMutexLocker lock(&namesMutex());
    namesOpened().insert(QFile::encodeName(name));
}

bool isOpenDatabaseFile(const QString &path)
{
    const std::optional<FileKey> key = fileKey(QFile::encodeName(path));
    if (!key)
        return false;
    QSet<QByteArray> names;
    {
        QMutexLocker lock(&namesMutex());
        names = namesOpened();
    }
    if (names.isEmpty())
        return false;
    const std::set<FileKey> open = openFiles();
    for (const QByteArray &name : std::as_const(names)) {
        const std::optional<FileKey> database = fileKey(name);
        if (!database || !open.contains(*database))
            continue;
        if (*key == *database)
            return true;
        for (const char *suffix : {"-wal", "-shm", "-journal"})
            if (fileKey(name + suffix) == key)
                return true;
    }
    return false;
}

QString openDatabaseFileRefusal(const QString &path, bool save)
{
    if (!isOpenDatabaseFile(path))
        return {};
    const QString file = QDir::toNativeSeparators(path);
    return save ? QStringLiteral("El Archivo [ %1 ] es de la Base de Datos en Uso: no se Puede Reemplazar. "
                                 "Elija Otro Nombre").arg(file)
                : QStringLiteral("El Archivo [ %1 ] es de la Base de Datos en Uso: no se Puede Abrir. "
                                 "Elija Otro Archivo").arg(file);
}

} // namespace qv::sys
