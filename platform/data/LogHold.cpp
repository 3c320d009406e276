// The registry of held logs: one record a database file (by device and
// inode, as SQLite shares its own state between connections), counted by
// the connections that joined it.
#include "data/LogHold.h"

#include "system/UserNotice.h"

#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <atomic>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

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

} // namespace

struct LogHold::Shared
{
    FileId database;
    FileId wal;
    FileId shm;
    QByteArray walPath;
    QByteArray shmPath;
    int connections = 0;
    std::atomic<bool> lost{false};
    bool told = false; // under the registry's mutex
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

// The log's two files still under their names, as first recorded. While the
// process keeps them open their inodes cannot be reused, so another file
// under the name always differs.
bool stillHeld(LogHold::Shared &s)
{
    if (s.lost.load(std::memory_order_acquire))
        return false;
    if (fileId(s.walPath.constData()) == s.wal && fileId(s.shmPath.constData()) == s.shm)
        return true;
    if (!s.lost.exchange(true))
        qCWarning(lcData).noquote() << "the log of" << QString::fromLocal8Bit(s.walPath.chopped(4))
                                    << "is no longer the one this process opened; no connection to it writes again";
    return false;
}

void tellOnce(LogHold::Shared &s)
{
    {
        QMutexLocker lock(&registryMutex());
        if (s.told)
            return;
        s.told = true;
    }
    sys::tellUser(LogHold::lostMessage());
}

} // namespace

QString LogHold::lostMessage()
{
    return QStringLiteral("Se Perdió el Acceso Compartido a la Base de Datos: no se Grabó Nada. "
                          "Cierre Quovant y Vuelva a Abrirlo");
}

LogHold::~LogHold()
{
    // A connection leaves before it closes; this only drops a forgotten count.
    if (m_shared)
        leave(nullptr);
}

bool LogHold::mayOpen(const QString &path)
{
    const std::optional<FileId> id = fileId(QFile::encodeName(path).constData());
    if (!id)
        return true; // the open itself says what is wrong
    std::shared_ptr<Shared> shared;
    {
        QMutexLocker lock(&registryMutex());
        const auto it = registry().find(*id);
        if (it == registry().end())
            return true;
        shared = it->second;
    }
    if (stillHeld(*shared))
        return true;
    tellOnce(*shared);
    return false;
}

void LogHold::join(sqlite3 *db)
{
    if (m_shared)
        return;
    const char *name = sqlite3_db_filename(db, "main");
    if (!name || !*name)
        return; // a memory database
    const std::optional<FileId> id = fileId(name);
    if (!id)
        return;
    QMutexLocker lock(&registryMutex());
    std::shared_ptr<Shared> &slot = registry()[*id];
    if (!slot) {
        auto made = std::make_shared<Shared>();
        made->database = *id;
        made->walPath = QByteArray(sqlite3_filename_wal(name));
        made->shmPath = QByteArray(name) + "-shm";
        const std::optional<FileId> wal = fileId(made->walPath.constData());
        const std::optional<FileId> shm = fileId(made->shmPath.constData());
        if (!wal || !shm) {
            registry().erase(*id); // no log open: nothing to lose
            return;
        }
        made->wal = *wal;
        made->shm = *shm;
        slot = std::move(made);
    }
    ++slot->connections;
    m_shared = slot;
}

void LogHold::leave(sqlite3 *db)
{
    if (!m_shared)
        return;
    if (db && !stillHeld(*m_shared))
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    QMutexLocker lock(&registryMutex());
    if (--m_shared->connections == 0) {
        const auto it = registry().find(m_shared->database);
        if (it != registry().end() && it->second == m_shared)
            registry().erase(it);
    }
    m_shared.reset();
}

bool LogHold::held() const { return !m_shared || stillHeld(*m_shared); }

void LogHold::tellLost() const
{
    if (m_shared && m_shared->lost.load(std::memory_order_acquire))
        tellOnce(*m_shared);
}

} // namespace qv::data
