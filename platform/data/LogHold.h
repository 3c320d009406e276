// The process's hold on a database file's write-ahead log. Closing any
// descriptor of a file drops every POSIX lock the process holds on it,
// SQLite's included; the next process that opens and closes the file then
// takes itself for the last user and deletes the -wal and -shm this process
// still writes into. The connections of the process to one file share one
// record of those two files as they were when the first of them opened its
// log; a write and a new connection first check that both are still there.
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

    // Whether the process may open another connection to `path`: false when
    // it already holds the file and has lost its log (the user is told).
    static bool mayOpen(const QString &path);

    // Joins `db`, whose log is open (WAL mode, after a first read), to the
    // process's hold on its file; the first connection records the -wal and
    // -shm. A connection without a log joins nothing and is never refused.
    void join(sqlite3 *db);
    // Leaves the hold before `db` closes. A connection of a lost hold is set
    // not to checkpoint on close: its log is stale, and copying it into the
    // file would overwrite what other processes wrote since.
    void leave(sqlite3 *db);

    // Whether the log is still the one the process opened: one stat of each
    // file, a flag once lost. Tells nobody, so SQLite's callbacks may ask.
    bool held() const;
    // Tells the user of the loss, the first time any connection of the
    // process to the file asks.
    void tellLost() const;

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
};

} // namespace qv::data
