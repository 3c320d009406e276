// What the checks before a write cost: the process's hold on a database's
// log (a stat of the -wal and of the -shm) and the file still under its name
// (a stat of the file), alone and beside one committed insert through a
// connection, on a file in WAL mode in the temp folder.
// Built, never run by ctest: `log_hold_bench`.
#include "data/LogHold.h"
#include "data/SqliteConnection.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace qv::data;

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

bool openTable(SqliteConnection &db)
{
    return db.open(folder().filePath(QStringLiteral("hold.sqlite")), true) && db.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
           && db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS t (id INTEGER PRIMARY KEY, v TEXT)"));
}

void BM_HoldCheck(benchmark::State &state)
{
    SqliteConnection db;
    if (!openTable(db) || !db.exec(QStringLiteral("SELECT COUNT(*) FROM t"))) {
        state.SkipWithError("no database");
        return;
    }
    LogHold hold;
    hold.enter(db.handle());
    hold.join(db.handle());
    for (auto _ : state)
        benchmark::DoNotOptimize(hold.held() && !db.fileMoved());
    hold.close(nullptr); // leaves; the connection closes its own handle
}
BENCHMARK(BM_HoldCheck);

// One insert committed on its own (synchronous off, so the disk's flush
// does not hide the rest), the check included.
void BM_InsertWithCheck(benchmark::State &state)
{
    SqliteConnection db;
    if (!openTable(db) || !db.exec(QStringLiteral("PRAGMA synchronous = OFF"))) {
        state.SkipWithError("no database");
        return;
    }
    // open() joined nothing (a created file has no log yet): a second
    // connection opens on the log and checks.
    SqliteConnection writer;
    if (!writer.open(folder().filePath(QStringLiteral("hold.sqlite"))) || !writer.exec(QStringLiteral("PRAGMA synchronous = OFF"))) {
        state.SkipWithError("no second connection");
        return;
    }
    for (auto _ : state)
        if (!writer.exec(QStringLiteral("INSERT INTO t (v) VALUES ('x')")))
            state.SkipWithError("insert failed");
}
BENCHMARK(BM_InsertWithCheck);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
