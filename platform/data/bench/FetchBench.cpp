// Rows fetched through GetData against the sqlite3 command-line program on
// the same query and file: 100,000 observations under follow-up (every
// column of the follow-up table), interleaved, medians of five rounds.
// Prints both wall times and CPU times (user + system; the machine is
// shared, CPU is the steadier), their ratios (target at most 1.3) and the
// memory the record set takes against the size of its
// values (texts in UTF-8, 8 bytes a number or date; target at most 2).
// Built, never run by ctest: `data_fetch_bench [rows]`.
#include "Generator.h"

#include "data/ClientRecordset.h"
#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

using namespace qv::data;

namespace {

const QString kQuery = QStringLiteral("Select * From ObservacionesSeguimiento");

qint64 residentBytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// User + system seconds of this process or of its finished children.
double cpuSeconds(int who)
{
    rusage u{};
    getrusage(who, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fetch.sqlite"));
    {
        SqliteConnection db;
        if (!db.open(path, true))
            return 1;
        for (const char *script : {"/db/schema.sql", "/db/codes.sql"}) {
            QFile f(QStringLiteral(QUOVANT_SOURCE_DIR) + QLatin1String(script));
            f.open(QIODevice::ReadOnly);
            if (!db.exec(QString::fromUtf8(f.readAll()))) {
                std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
                return 1;
            }
        }
        GeneratorOptions options;
        options.audits = qMax(1, rows / 25);
        options.observations = rows;
        options.followup = true;
        QString error;
        if (!generateAudits(db, options, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        db.exec(QStringLiteral("ANALYZE"));
    }
    qputenv("QUOVANT_DB", path.toUtf8());

    // The values' own size, as the database holds them.
    qint64 valueBytes = 0;
    {
        SqliteConnection db;
        db.open(path);
        std::shared_ptr<ClientRecordset> columns;
        db.run(QStringLiteral("SELECT name FROM pragma_table_info('ObservacionesSeguimiento')"), {}, {}, &columns);
        QStringList terms;
        for (columns->moveFirst(); !columns->isEOF(); columns->moveNext()) {
            const QString c = columns->value(0).toText();
            terms << QStringLiteral("SUM(CASE typeof(%1) WHEN 'text' THEN length(CAST(%1 AS BLOB)) WHEN 'null' THEN 0 "
                                    "ELSE 8 END)")
                         .arg(c);
        }
        std::shared_ptr<ClientRecordset> size;
        db.run(QStringLiteral("SELECT ") + terms.join(QStringLiteral(" + ")) + QStringLiteral(" FROM ObservacionesSeguimiento"),
               {}, {}, &size);
        valueBytes = size ? size->value(0).toInt() : 0;
    }

    QList<double> program, ours, programCpu, oursCpu;
    qint64 grown = 0;
    int fetched = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer clock;
        clock.start();
        double cpu = cpuSeconds(RUSAGE_CHILDREN);
        QProcess sqlite;
        sqlite.setStandardOutputFile(QProcess::nullDevice());
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), path, QStringLiteral("SELECT * FROM ObservacionesSeguimiento")});
        sqlite.waitForFinished(-1);
        program << clock.nsecsElapsed() / 1e6;
        programCpu << (cpuSeconds(RUSAGE_CHILDREN) - cpu) * 1000;

        const qint64 before = residentBytes();
        clock.restart();
        cpu = cpuSeconds(RUSAGE_SELF);
        KDProcedure procedure;
        auto rs = procedure.getData(QStringLiteral("Bench"), kQuery, qv::Variant(), KDProcedure::CommandText);
        ours << clock.nsecsElapsed() / 1e6;
        oursCpu << (cpuSeconds(RUSAGE_SELF) - cpu) * 1000;
        fetched = rs ? rs->recordCount() : -1;
        grown = qMax(grown, residentBytes() - before);
    }
    const double p = median(program), o = median(ours), pc = median(programCpu), oc = median(oursCpu);
    std::printf("rows %d fetched %d\n", rows, fetched);
    std::printf("values %.1f MB   record set %.1f MB   ratio %.2f (target <= 2)\n", valueBytes / 1048576.0,
                grown / 1048576.0, valueBytes ? double(grown) / valueBytes : 0.0);
    std::printf("CPU: sqlite3 program %.0f ms   GetData %.0f ms   ratio %.2f (target <= 1.3)\n", pc, oc, oc / pc);
    std::printf("wall: sqlite3 program %.0f ms   GetData %.0f ms   ratio %.2f (target <= 1.3)\n", p, o, o / p);
    return 0;
}
