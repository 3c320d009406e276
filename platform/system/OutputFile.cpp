// Temporary file, checked writes, fsync and rename, on POSIX calls: the
// Qt file classes buffer and can report a commit whose flush failed. A
// temporary file is named after its target and its writer's process id and
// is locked while written, so a later writer can tell a killed writer's
// leftover from a live one's file.
#include "system/OutputFile.h"
#include "system/DatabaseFiles.h"
#include "system/RunOutcome.h"
#include "system/UserNotice.h"
#include "system/WriteFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <cctype>
#include <climits>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::sys {

namespace {

QMutex &hookMutex()
{
    static QMutex m;
    return m;
}

OutputFile::WriteHook &hook()
{
    static OutputFile::WriteHook h;
    return h;
}

bool hookAllows(qint64 written, qint64 size)
{
    QMutexLocker lock(&hookMutex());
    return !hook() || hook()(written, size);
}

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The part of a target's name its temporary files carry: the whole name,
// or as much of its start as leaves room within the system's limit for a
// name (255 bytes) for "." and ".PID.XXXXXX.part" (at most 24 bytes), cut
// between characters. The user's file keeps its whole name.
QByteArray tempStem(const QByteArray &target)
{
    constexpr qsizetype limit = NAME_MAX - 24;
    if (target.size() <= limit)
        return target;
    qsizetype cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(target.at(cut)) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return target.left(cut);
}

// ".STEM.PID.XXXXXX.part": the process id of a leftover's writer, or 0 when
// `entry` is no temporary file of `target` (another target's, an older
// name without a process id, anything else).
pid_t writerOf(const QByteArray &entry, const QByteArray &target)
{
    const QByteArray prefix = '.' + tempStem(target) + '.';
    const QByteArray suffix(".part");
    if (!entry.startsWith(prefix) || !entry.endsWith(suffix))
        return 0;
    const QByteArray middle = entry.mid(prefix.size(), entry.size() - prefix.size() - suffix.size());
    const qsizetype dot = middle.indexOf('.');
    const QByteArray digits = middle.left(dot), random = middle.mid(dot + 1);
    if (dot <= 0 || dot > 10 || random.size() != 6)
        return 0;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return 0;
    for (const char c : random)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return 0;
    return pid_t(digits.toLong());
}

bool processRuns(pid_t pid)
{
    // EPERM: it runs under another user.
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Removes the temporary files of `target` (in `folder`) whose writer was
// killed: its process no longer runs and nobody holds the file's lock. A
// writer in another process namespace or on another machine sharing the
// folder still holds its lock; a process id taken again by a new process
// keeps its leftover until that process ends, which errs on the safe side.
void removeLeftovers(const QByteArray &folder, const QByteArray &target)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray entry(e->d_name);
        const pid_t pid = writerOf(entry, target);
        if (pid == 0 || processRuns(pid))
            continue;
        const int fd = ::openat(dirFd, entry.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held{}, named{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, entry.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == held.st_ino
            && named.st_dev == held.st_dev)
            ::unlinkat(dirFd, entry.constData(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

// Writes are gathered into pieces of 64 KB before they reach the file: a
// writer such as the PDF writer hands over a few bytes at a time, and a
// system call for each was a few per cent of a long export. A piece that
// fails fails every later write and the commit.
class OutputFile::Device : public QIODevice
{
public:
    explicit Device(int fd) : m_fd(fd) { m_buffer.reserve(kPiece); }
    ~Device() override { closeHandle(); }

    bool isSequential() const override { return true; }
    qint64 written() const { return m_written + m_buffer.size(); }
    QString failure() const { return m_failure; }
    int failureCode() const { return m_failureCode; }

    // Writes what is gathered and closes the file.
    bool closeHandle()
    {
        if (m_fd < 0)
            return true;
        flushPiece();
        const int rc = ::close(m_fd);
        m_fd = -1;
        if (rc != 0 && m_failure.isEmpty())
            failWith(errno);
        return rc == 0 && m_failure.isEmpty();
    }

    // Closes the file, leaving out what is gathered: it is being discarded.
    void drop()
    {
        m_buffer.clear();
        closeHandle();
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (!m_failure.isEmpty() || m_fd < 0)
            return -1;
        if (!hookAllows(written(), size))
            return failWith(ENOSPC);
        if (m_buffer.size() + size > kPiece && !flushPiece())
            return -1;
        if (size >= kPiece)
            return writeAll(data, size) ? size : -1;
        m_buffer.append(data, size);
        return size;
    }

private:
    static constexpr qsizetype kPiece = 64 * 1024;

    qint64 failWith(int code)
    {
        m_failureCode = code;
        m_failure = systemError(code);
        setErrorString(m_failure);
        return -1;
    }

    bool flushPiece()
    {
        if (m_buffer.isEmpty())
            return true;
        const bool ok = writeAll(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }

    bool writeAll(const char *data, qint64 size)
    {
        if (!m_failure.isEmpty())
            return false;
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                failWith(errno);
                return false;
            }
            done += n;
        }
        m_written += done;
        return true;
    }

    int m_fd;
    qint64 m_written = 0; // in the file
    QByteArray m_buffer;  // gathered, not yet in the file
    QString m_failure;
    int m_failureCode = 0;
};

OutputFile::OutputFile(const QString &fileName) : m_fileName(fileName) {}

OutputFile::~OutputFile()
{
    if (!m_committed)
        discard();
}

bool OutputFile::open()
{
    const QFileInfo target(m_fileName);
    if (target.fileName().isEmpty())
        return fail(QStringLiteral("no file name"), EISDIR);
    if (target.isDir())
        return fail(QStringLiteral("%1 is a folder").arg(m_fileName), EISDIR);
    // The rename would put the output in the database's place (or its
    // log's): told in words of its own.
    if (const QString refused = openDatabaseFileRefusal(m_fileName, true); !refused.isEmpty()) {
        tellUser(refused);
        m_told = true;
        m_toldText = refused;
        return fail(refused, 0);
    }
    const QDir folder = target.absoluteDir();
    removeLeftovers(QFile::encodeName(folder.path()), QFile::encodeName(target.fileName()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = folder.filePath(
            QStringLiteral(".%1.%2.%3.part")
                .arg(QFile::decodeName(tempStem(QFile::encodeName(target.fileName()))))
                .arg(qint64(::getpid()))
                .arg(QRandomGenerator::global()->generate() & 0xffffff, 6, 16, QLatin1Char('0')));
        const QByteArray path = QFile::encodeName(name);
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Held until the file is committed or discarded; the lock goes
            // with the process when it is killed. A file system without
            // locks still has the process id in the name.
            ::flock(fd, LOCK_EX | LOCK_NB);
            m_tempName = name;
            m_device = std::make_unique<Device>(fd);
            m_device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            return true;
        }
        if (errno != EEXIST) {
            const int code = errno;
            return fail(QStringLiteral("cannot create a file in %1: %2").arg(folder.path(), systemError(code)), code);
        }
    }
    return fail(QStringLiteral("cannot create a file in %1").arg(folder.path()), EEXIST);
}

QIODevice *OutputFile::device() { return m_device.get(); }

bool OutputFile::commit()
{
    if (!m_device)
        return fail(m_error.isEmpty() ? QStringLiteral("%1 was not opened").arg(m_fileName) : m_error, 0);
    if (!m_device->failure().isEmpty())
        return fail(m_device->failure(), m_device->failureCode());
    const qint64 written = m_device->written();
    if (!m_device->closeHandle())
        return fail(m_device->failure(), m_device->failureCode());

    // Reopened by name: a writer that worked by name may have made a new file.
    const QByteArray temp = QFile::encodeName(m_tempName);
    const int fd = ::open(temp.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return fail(systemError(code), code);
    }
    struct stat st{};
    bool ok = ::fstat(fd, &st) == 0;
    int code = ok ? 0 : errno;
    if (ok && written > 0 && st.st_size != written) {
        ::close(fd);
        return fail(QStringLiteral("%1 of %2 bytes reached the disk").arg(qint64(st.st_size)).arg(written), 0);
    }
    if (ok && !hookAllows(st.st_size, 0)) {
        ok = false;
        code = ENOSPC;
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        code = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (!ok)
        return fail(systemError(code), code);

    const QByteArray target = QFile::encodeName(m_fileName);
    if (::rename(temp.constData(), target.constData()) != 0) {
        const int renameCode = errno;
        return fail(QStringLiteral("cannot replace %1: %2").arg(m_fileName, systemError(renameCode)), renameCode);
    }
    m_committed = true;
    m_tempName.clear();
    noteFileWritten(m_fileName);
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(m_fileName).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

void OutputFile::discard()
{
    if (m_device)
        m_device->drop();
    if (!m_tempName.isEmpty())
        ::unlink(QFile::encodeName(m_tempName).constData());
    m_tempName.clear();
}

bool OutputFile::fail(const QString &why, int code)
{
    m_error = why;
    const bool created = m_device != nullptr;
    discard();
    if (!m_told) {
        m_told = true;
        const QString name = QDir::toNativeSeparators(m_fileName);
        const QString cause = writeFailureCause(code);
        m_toldText = (created ? QStringLiteral("El Archivo [ %1 ] no se Pudo Grabar Completo: %2")
                              : QStringLiteral("El Archivo [ %1 ] no se Pudo Crear: %2"))
                         .arg(name, cause);
        tellUser(m_toldText, cause);
    }
    return false;
}

bool OutputFile::write(const QString &fileName, const QByteArray &bytes, QString *error)
{
    OutputFile f(fileName);
    bool ok = f.open();
    if (ok) {
        f.device()->write(bytes); // a failed write fails the commit
        ok = f.commit();
    }
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

void OutputFile::setWriteHookForTesting(WriteHook h)
{
    QMutexLocker lock(&hookMutex());
    hook() = std::move(h);
}

} // namespace qv::sys
