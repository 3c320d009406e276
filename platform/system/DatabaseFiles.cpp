// The open database's files by device and inode: the names the data layer
// opened, their logs beside them, and the process's open descriptors, all
// through stat() (a link in /proc/self/fd reaches the open file itself).
// The logs' names count by name too, present or not: SQLite takes a file of
// such a name for its own (a -journal left there is a hot journal, rolled
// back into the database by the next opener).
#include "system/DatabaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

#include <climits>
#include <dirent.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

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

const char *const kCompanions[] = {"-wal", "-shm", "-journal"};

// `path` made absolute, and where it leads when it is a symbolic link (a
// dangling one too: opening it would make its target), link after link.
QList<QByteArray> namesReached(const QString &path)
{
    QList<QByteArray> names;
    QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; hops < 40 && !name.isEmpty(); ++hops) {
        names << name;
        struct stat st;
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(name.constData(), target.data(), size_t(target.size()));
        if (n <= 0)
            break;
        target.truncate(n);
        const QString folder = QFileInfo(QFile::decodeName(name)).absolutePath();
        name = QFile::encodeName(QDir::cleanPath(QDir(folder).absoluteFilePath(QFile::decodeName(target))));
    }
    return names;
}

// Whether the folder of `database` (an existing file) ignores the case of
// names: the name with its case turned reaches the same file.
bool foldsCase(const QByteArray &database, const FileKey &key)
{
    const QFileInfo info(QFile::decodeName(database));
    const QString name = info.fileName();
    QString turned = name;
    for (QChar &c : turned)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    if (turned == name)
        return false;
    return fileKey(QFile::encodeName(info.dir().filePath(turned))) == key;
}

// Whether one of `names` is a log's name of `database` (an open file with
// `key`): in its folder, whatever the file system takes for the same name.
bool namesACompanion(const QByteArray &database, const FileKey &key, const QList<QByteArray> &names)
{
    const QFileInfo info(QFile::decodeName(database));
    const std::optional<FileKey> folder = fileKey(QFile::encodeName(info.absolutePath()));
    if (!folder)
        return false;
    std::optional<bool> folds;
    for (const QByteArray &name : names) {
        const QFileInfo candidate(QFile::decodeName(name));
        if (fileKey(QFile::encodeName(candidate.absolutePath())) != folder)
            continue;
        for (const char *suffix : kCompanions) {
            const QString companion = info.fileName() + QLatin1String(suffix);
            if (candidate.fileName() == companion)
                return true;
            if (candidate.fileName().compare(companion, Qt::CaseInsensitive) != 0)
                continue;
            if (!folds)
                folds = foldsCase(database, key);
            if (*folds)
                return true;
        }
    }
    return false;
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
    QSet<QByteArray> names;
    {
        QMutexLocker lock(&namesMutex());
        names = namesOpened();
    }
    if (names.isEmpty())
        return false;
    const std::set<FileKey> open = openFiles();
    const QList<QByteArray> reached = namesReached(path);
    for (const QByteArray &name : std::as_const(names)) {
        const std::optional<FileKey> database = fileKey(name);
        if (!database || !open.contains(*database))
            continue;
        if (key && *key == *database)
            return true;
        for (const char *suffix : kCompanions)
            if (key && fileKey(name + suffix) == key)
                return true;
        if (namesACompanion(name, *database, reached))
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
