// For tests of the database's locks: the POSIX locks this process holds on a
// file, as the kernel lists them in /proc/locks. Locks of an open file
// description (OFDLCK) are not counted: closing a descriptor cannot drop them.
#pragma once
#include <QFile>
#include <QString>
#include <QStringList>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qv::ui::testing {

// "1: POSIX  ADVISORY  READ 4242 08:01:131077 1073741826 1073742335": the
// locks of that kind held by this process on `path`; -1 when the file or
// /proc/locks cannot be read.
inline int posixLocksHeldOn(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    const QString file = QStringLiteral("%1:%2:%3")
                             .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(quint64(st.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    int held = 0;
    const QString pid = QString::number(::getpid());
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() >= 6 && f.value(1) == QLatin1String("POSIX") && f.value(4) == pid && f.value(5) == file)
            ++held;
    }
    return held;
}

// Whether SQLite's locks of this process on the database at `path` are all
// there: a read lock on the file and on its -shm.
inline bool sqliteLocksHeldOn(const QString &path)
{
    return posixLocksHeldOn(path) > 0 && posixLocksHeldOn(path + QStringLiteral("-shm")) > 0;
}

} // namespace qv::ui::testing
