// The registry of held logs: one record a database file (by device and
// inode, as SQLite shares its own state between connections), counted by
// the connections open on it, with the process's lock on the file.
#include "data/LogHold.h"

#include "system/UserNotice.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcData)

namespace qv::data {

namespace {

struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;
    auto operator<=>(const FileId &) const = default;
};

std::optional<FileId> fileId(const char *path)
{
    struct stat st;
    if (::stat(path, &st) != 0)
        return std::nullopt;
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

std::optional<FileId> fileIdOf(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return FileId{quint64(st.st_dev), quint64(st.st_ino)};
}

// SQLite's unix locking: on the database file a reader holds a read lock on
// the shared range, which starts past the pending and the reserved byte; a
// process that can write-lock the whole range is its last user. On the
// -shm, bytes 120-127 are the log's writer, checkpointer and readers; a read
// lock on byte 128, the dead-man byte, says a process has the -shm mapped,
// so a newcomer does not truncate it. Only those two spans are locked here,
// for reading: a write or a checkpoint of any process never waits on them.
constexpr off_t kSharedFirst = 0x40000000 + 2;
constexpr off_t kSharedSize = 510;
constexpr off_t kDeadManByte = 128;

bool setLock(int fd, short type, off_t start, off_t length)
{
    struct flock lock;
    std::memset(&lock, 0, sizeof lock);
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    int rc;
    do
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

void closeDescriptor(int &fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

} // namespace

struct LogHold::Shared
{
    FileId database;
    QByteArray databasePath;
    QByteArray walPath;
    QByteArray shmPath;
    // Written under the registry's mutex before `logRecorded` is set, read
    // by held() without it.
    FileId wal;
    FileId shm;
    std::atomic<bool> logRecorded{false};
    std::atomic<bool> lost{false};
    // Under the registry's mutex.
    int connections = 0;
    int yielding = 0; // connections that need SQLite's exclusive lock
    int databaseFd = -1;
    int shmFd = -1;
    bool locked = false;
    bool told = false;
};

namespace {

// Both outlive every connection, static ones closing at exit included.
QMutex &registryMutex()
{
    static auto *mutex = new QMutex;
    return *mutex;
}

std::map<FileId, std::shared_ptr<LogHold::Shared>> &registry()
{
    static auto *held = new std::map<FileId, std::shared_ptr<LogHold::Shared>>;
    return *held;
}

// A connection kept in a static closes at exit, after the application
// object and Qt's own statics (the logging categories' registry, the
// locale's data) are gone: a warning then would read freed memory, so such
// a late close says nothing.
bool mayLog() { return !QCoreApplication::closingDown(); }

// The log's two files still under their names, as first recorded. While the
// process keeps them open their inodes cannot be reused, so another file
// under the name always differs. Without a log there is nothing to lose.
bool stillHeld(LogHold::Shared &s)
{
    if (s.lost.load(std::memory_order_acquire))
        return false;
    if (!s.logRecorded.load(std::memory_order_acquire))
        return true;
    if (fileId(s.walPath.constData()) == s.wal && fileId(s.shmPath.constData()) == s.shm)
        return true;
    if (!s.lost.exchange(true) && mayLog())
        qCWarning(lcData).noquote() << "the log of" << QString::fromLocal8Bit(s.databasePath)
                                    << "is no longer the one this process opened; no connection to it writes again";
    return false;
}

void tellOnce(LogHold::Shared *s)
{
    if (s) {
        QMutexLocker lock(&registryMutex());
        if (s->told)
            return;
        s->told = true;
    }
    sys::tellUser(LogHold::lostMessage());
}

// Records the -wal and -shm now under their names, when both are there.
// Under the registry's mutex.
void recordLog(LogHold::Shared &s)
{
    s.logRecorded.store(false, std::memory_order_release);
    const std::optional<FileId> wal = fileId(s.walPath.constData());
    const std::optional<FileId> shm = fileId(s.shmPath.constData());
    if (!wal || !shm)
        return;
    s.wal = *wal;
    s.shm = *shm;
    s.logRecorded.store(true, std::memory_order_release);
}

void releaseLock(LogHold::Shared &s)
{
    if (!s.locked)
        return;
    setLock(s.databaseFd, F_UNLCK, kSharedFirst, kSharedSize);
    setLock(s.shmFd, F_UNLCK, kDeadManByte, 1);
    s.locked = false;
}

// Takes the process's lock once the file has a log and no connection of the
// process needs SQLite's exclusive lock. The descriptors are opened here,
// read-only and closed on exec (a child process would keep the lock alive),
// and stay open until the last connection has closed. Under the mutex.
void takeLock(LogHold::Shared &s)
{
    if (s.locked || s.yielding > 0 || !s.logRecorded.load(std::memory_order_acquire) || s.lost.load(std::memory_order_acquire))
        return;
    if (s.databaseFd < 0)
        s.databaseFd = ::open(s.databasePath.constData(), O_RDONLY | O_CLOEXEC);
    // A -shm made again (the file left WAL mode and came back) is another
    // file: the lock belongs on the one SQLite now maps.
    if (s.shmFd >= 0 && fileIdOf(s.shmFd) != s.shm)
        closeDescriptor(s.shmFd);
    if (s.shmFd < 0)
        s.shmFd = ::open(s.shmPath.constData(), O_RDONLY | O_CLOEXEC);
    const char *failed = nullptr;
    if (s.databaseFd < 0 || s.shmFd < 0)
        failed = std::strerror(errno);
    else if (fileIdOf(s.databaseFd) != s.database || fileIdOf(s.shmFd) != s.shm)
        failed = "the files changed under their names";
    else if (!setLock(s.databaseFd, F_RDLCK, kSharedFirst, kSharedSize))
        failed = std::strerror(errno);
    else if (!setLock(s.shmFd, F_RDLCK, kDeadManByte, 1)) {
        failed = std::strerror(errno);
        setLock(s.databaseFd, F_UNLCK, kSharedFirst, kSharedSize);
    }
    if (failed) {
        // The record of the log still stops a write into a log another
        // process removed.
        if (mayLog())
            qCWarning(lcData).noquote() << "no lock of this process on" << QString::fromLocal8Bit(s.databasePath)
                                        << "(" << QString::fromLocal8Bit(failed) << ")";
        return;
    }
    s.locked = true;
}

} // namespace

QString LogHold::lostMessage()
{
    return QStringLiteral("Se Perdió el Acceso Compartido a la Base de Datos: no se Grabó Nada. "
                          "Cierre Quovant y Vuelva a Abrirlo");
}

LogHold::~LogHold()
{
    // A connection leaves as it closes; this only drops a forgotten count.
    if (m_shared)
        close(nullptr);
}

bool LogHold::enter(sqlite3 *db)
{
    close(nullptr);
    const char *name = sqlite3_db_filename(db, "main");
    if (!name || !*name)
        return true; // a memory database
    const std::optional<FileId> id = fileId(name);
    if (!id)
        return true; // the first read says what is wrong
    std::shared_ptr<Shared> lost;
    {
        QMutexLocker lock(&registryMutex());
        std::shared_ptr<Shared> &slot = registry()[*id];
        if (!slot) {
            slot = std::make_shared<Shared>();
            slot->database = *id;
            slot->databasePath = QByteArray(name);
            slot->walPath = QByteArray(sqlite3_filename_wal(name));
            slot->shmPath = QByteArray(name) + "-shm";
        }
        // A second connection to a file whose log the process lost would
        // share SQLite's stale index of that log, and can corrupt the file.
        if (stillHeld(*slot)) {
            ++slot->connections;
            m_shared = slot;
            return true;
        }
        lost = slot;
    }
    tellOnce(lost.get());
    return false;
}

void LogHold::close(sqlite3 *db)
{
    if (!m_shared) {
        sqlite3_close_v2(db);
        return;
    }
    if (db && !stillHeld(*m_shared))
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const std::shared_ptr<Shared> shared = std::move(m_shared);
    m_shared.reset();
    QMutexLocker lock(&registryMutex());
    if (m_yielding) {
        m_yielding = false;
        --shared->yielding;
    }
    if (--shared->connections > 0) {
        takeLock(*shared);
        lock.unlock();
        sqlite3_close_v2(db);
        return;
    }
    // The last connection: a connection of the process opening meanwhile
    // waits for the mutex, so no descriptor closes under a live connection.
    releaseLock(*shared);
    sqlite3_close_v2(db);
    closeDescriptor(shared->databaseFd);
    closeDescriptor(shared->shmFd);
    const auto it = registry().find(shared->database);
    if (it != registry().end() && it->second == shared)
        registry().erase(it);
}

void LogHold::yieldLock()
{
    if (!m_shared)
        return;
    QMutexLocker lock(&registryMutex());
    if (!m_yielding) {
        m_yielding = true;
        ++m_shared->yielding;
    }
    releaseLock(*m_shared);
}

void LogHold::join(sqlite3 *db)
{
    if (!m_shared)
        return;
    auto pragma = [db](const char *sql) {
        QByteArray value;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            value = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))).toLower();
        sqlite3_finalize(st);
        return value;
    };
    const bool wal = pragma("PRAGMA main.journal_mode") == "wal";
    const bool normal = pragma("PRAGMA main.locking_mode") == "normal";
    // A file switched to WAL mode opens its log at its next read.
    if (wal && !m_shared->logRecorded.load(std::memory_order_acquire))
        pragma("PRAGMA main.schema_version");
    QMutexLocker lock(&registryMutex());
    if (wal && normal && m_yielding) {
        m_yielding = false;
        --m_shared->yielding;
    } else if (!(wal && normal) && !m_yielding) {
        m_yielding = true;
        ++m_shared->yielding;
    }
    // Only a connection alone on the file changes its journal mode; the log
    // it now has (or has not) is the one to watch.
    if (m_shared->connections == 1 || !m_shared->logRecorded.load(std::memory_order_acquire)) {
        if (wal)
            recordLog(*m_shared);
        else
            m_shared->logRecorded.store(false, std::memory_order_release);
    }
    if (m_shared->yielding == 0)
        takeLock(*m_shared);
    else
        releaseLock(*m_shared);
}

bool LogHold::held() const { return !m_shared || stillHeld(*m_shared); }

void LogHold::tellLost() const { tellOnce(m_shared.get()); }

} // namespace qv::data
