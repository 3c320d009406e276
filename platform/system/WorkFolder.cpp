// Working folders on POSIX calls. The lock file is created under another
// name, locked, then renamed to ".lock": a folder whose ".lock" can be
// locked is one whose holder is gone, never one still being set up.
#include "system/WorkFolder.h"

#include "system/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::sys {

namespace {

// PREFIX-XXXXXX as mkdtemp makes it.
bool namedAsOurs(const QByteArray &entry, const QByteArray &head)
{
    if (entry.size() != head.size() + 6 || !entry.startsWith(head))
        return false;
    for (qsizetype i = head.size(); i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i])))
            return false;
    return true;
}

} // namespace

WorkFolder::WorkFolder(const QString &prefix)
{
    QByteArray name = QFile::encodeName(tempFolder() + QLatin1Char('/') + prefix + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(name.data())) {
        m_errorCode = errno;
        m_error = QStringLiteral("cannot create a folder in %1: %2")
                      .arg(tempFolder(), QString::fromLocal8Bit(std::strerror(m_errorCode)));
        return;
    }
    m_path = QFile::decodeName(name);
    const QByteArray fresh = name + "/.lock.new", lock = name + "/.lock";
    const int fd = ::open(fresh.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // On a file system without locks no sweep ever takes the folder: its
    // lock cannot be taken.
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB);
    if (fd < 0 || ::rename(fresh.constData(), lock.constData()) != 0) {
        m_errorCode = errno;
        m_error = QStringLiteral("cannot lock the folder %1: %2").arg(m_path, QString::fromLocal8Bit(std::strerror(m_errorCode)));
        if (fd >= 0)
            ::close(fd);
        QDir(m_path).removeRecursively();
        m_path.clear();
        return;
    }
    m_lock = fd;
}

WorkFolder::~WorkFolder()
{
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

QString WorkFolder::filePath(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

void WorkFolder::sweep(const QString &prefix, int unlockedAge)
{
    const QString folder = tempFolder();
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const QByteArray head = QFile::encodeName(prefix) + '-';
    QList<QByteArray> names;
    while (const dirent *e = ::readdir(dir))
        if (namedAsOurs(QByteArray(e->d_name), head))
            names << QByteArray(e->d_name);
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    for (const QByteArray &name : names) {
        const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st{};
        if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        const int lock = ::openat(fd, ".lock", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const bool gone = lock >= 0 ? ::flock(lock, LOCK_EX | LOCK_NB) == 0
                                    : errno == ENOENT && now - st.st_mtime >= unlockedAge;
        // Removed while the lock is held, so no holder can come back to it.
        if (gone)
            QDir(folder + QLatin1Char('/') + QFile::decodeName(name)).removeRecursively();
        if (lock >= 0)
            ::close(lock);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace qv::sys
