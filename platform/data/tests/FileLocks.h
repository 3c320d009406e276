// The locks the kernel lists on a file (/proc/locks), and the descriptors
// of this process that hold open-file-description locks on it.
#pragma once
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qv::data::test {

struct FileLock
{
    QString kind;   // POSIX, OFDLCK, FLOCK
    QString access; // READ, WRITE
    qint64 pid = 0; // -1 for an open-file-description lock
    QString start;
    QString end;
};

// "00:2a:1234": how /proc/locks names the file under `path`; empty when it
// is not there.
inline QString lockedFileName(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return QString::asprintf("%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev), static_cast<unsigned long long>(st.st_ino));
}

// "1: OFDLCK  ADVISORY  READ  -1 00:2a:1234 1073741826 1073742335"
inline QList<FileLock> locksOn(const QString &path)
{
    QList<FileLock> found;
    const QString file = lockedFileName(path);
    QFile locks(QStringLiteral("/proc/locks"));
    if (file.isEmpty() || !locks.open(QIODevice::ReadOnly))
        return found;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A waiting lock's line carries "->" after the number.
        const int o = f.value(1) == QLatin1String("->") ? 1 : 0;
        if (f.size() >= 8 + o && f.value(5 + o) == file)
            found << FileLock{f[1 + o], f[3 + o], f[4 + o].toLongLong(), f[6 + o], f[7 + o]};
    }
    return found;
}

inline QList<FileLock> ofdLocksOn(const QString &path)
{
    QList<FileLock> all = locksOn(path), ofd;
    for (const FileLock &l : all)
        if (l.kind == QLatin1String("OFDLCK"))
            ofd << l;
    return ofd;
}

// This process's descriptors of the file under `path` that hold an
// open-file-description lock, with their open flags.
struct LockingDescriptor
{
    int fd = -1;
    int flags = 0;
};

inline QList<LockingDescriptor> lockingDescriptorsOf(const QString &path)
{
    QList<LockingDescriptor> found;
    const QString file = lockedFileName(path);
    const QDir fdinfo(QStringLiteral("/proc/self/fdinfo"));
    for (const QString &name : fdinfo.entryList(QDir::Files)) {
        QFile info(fdinfo.filePath(name));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(info.readAll());
        if (file.isEmpty() || !text.contains(QStringLiteral("OFDLCK")) || !text.contains(QLatin1Char(' ') + file + QLatin1Char(' ')))
            continue;
        const qsizetype at = text.indexOf(QStringLiteral("flags:"));
        const int flags = text.mid(at + 6).section(QLatin1Char('\n'), 0, 0).trimmed().toInt(nullptr, 8);
        found << LockingDescriptor{name.toInt(), flags};
    }
    return found;
}

// Takes away the process's own lock on the file, as a file system that
// keeps no such lock would: unlocks every descriptor of the file holding
// one, leaving the descriptors open.
inline void dropOwnLocks(const QString &path)
{
    for (const LockingDescriptor &d : lockingDescriptorsOf(path)) {
        struct flock lock;
        std::memset(&lock, 0, sizeof lock);
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        ::fcntl(d.fd, F_OFD_SETLK, &lock);
    }
}

} // namespace qv::data::test
