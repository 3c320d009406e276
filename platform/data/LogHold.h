// The process's hold on a database file's write-ahead log. While any
// connection of the process has the file open, an open-file-description lock
// of its own read-locks SQLite's shared range of the file and the -shm's
// dead-man byte, so no other process takes itself for the file's last user:
// none checkpoints and deletes the -wal and -shm, none truncates the -shm we
// have mapped. Unlike SQLite's POSIX locks, that lock survives a descriptor
// of the file closed elsewhere in the process. Behind it, the connections of
// the process to one file share a record of the -wal and -shm as they were
// when the first of them opened its log; a write and a new connection first
// check that both are still there.
#pragma once
#include <QString>
#include <memory>

struct sqlite3;

namespace qv::data {

class LogHold
{
public:
    // What the user is told, once, when the process has lost its hold.
    static QString lostMessage();

    LogHold() = default;
    ~LogHold();
    LogHold(const LogHold &) = delete;
    LogHold &operator=(const LogHold &) = delete;

    // Counts `db`, just opened and not read yet, among the process's
    // connections to its file (the lock's descriptors are closed only after
    // the last of them). False when the process already holds the file and
    // has lost its log: the connection must not read (the user is told).
    bool enter(sqlite3 *db);
    // Joins `db` to the process's hold once it has read the file (and again
    // after a statement that may have changed its journal or locking mode):
    // the first connection with a log records the -wal and -shm and takes
    // the lock. A connection without a log joins nothing and is never
    // refused.
    void join(sqlite3 *db);
    // Leaves the hold and closes `db`. The last connection of the process to
    // the file releases the lock just before SQLite's close (held, it would
    // keep that close from checkpointing and removing the log) and closes
    // the lock's descriptors just after it (closing one earlier would drop
    // SQLite's own locks). A connection of a lost hold closes without a
    // checkpoint: its log is stale, and copying it into the file would
    // overwrite what other processes wrote since.
    void close(sqlite3 *db);

    // Before a statement that may need SQLite's exclusive lock on the file
    // (a journal mode other than WAL, exclusive locking mode), which the
    // process's own lock would refuse: the lock gives way, and join() takes
    // it again once the connection is back in WAL mode with normal locking.
    void yieldLock();

    // Whether the log is still the one the process opened: one stat of each
    // file, a flag once lost. Tells nobody, so SQLite's callbacks may ask.
    bool held() const;
    // Tells the user that the file cannot be written, the first time any
    // connection of the process to the file asks.
    void tellLost() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    bool m_yielding = false; // counted in the record's connections that yield
};

} // namespace qv::data
