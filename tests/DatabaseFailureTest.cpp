// `quovant report` on a database that fails in each of the ways a person may
// meet, one table: a file of random bytes, a truncated copy, a copy whose
// report settings or whose report table's pages are overwritten, an empty
// result, a filter the database refuses, and a disk that fails the reads of
// the database (at the report's query, or at once) or only those of SQLite's
// temporary files (FailingReads.c, loaded into the run). Each ends with the
// status the README gives it and says its cause: a read the disk failed is a
// failed run naming that disk, never a damaged database nor a report
// without data. And a database another process holds: `quovant report` and
// `quovant sql` wait once, as long as the box says, not once a step.
#include "QuovantCommand.h"

#include "data/SqlCollation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// 3,000 observations under follow-up with long texts: C06R01's sort of a
// whole entity spills to SQLite's temporary files.
const QString LargeDatabase = QStringLiteral(QUOVANT_BINARY_DIR "/tests/rtf-check-large-long-texts.sqlite");
const QString FailingReads = QStringLiteral(QUOVANT_BINARY_DIR "/tests/libquovant_failing_reads.so");

const char *const kNoData = "No Hay Información para el Reporte Seleccionado";
const char *const kExportFailed = "La Exportación No se Pudo Realizar";
const char *const kSettingsUnread = "no se pudo leer la configuración de los informes";

enum class Copy { Whole, RandomBytes, Truncated, SettingsPages, ReportTablePages };
enum class FailingReadsOf { Nothing, Database, TemporaryFiles };

struct DatabaseCase
{
    const char *what;
    Copy copy;
    const char *filter; // nullptr: the whole entity (--entity 1)
    FailingReadsOf failing;
    int exitCode;
    // What standard error says, the boxes included: %1 the database, %2 the
    // temporary folder.
    const char *said;
    const char *box = nullptr; // the report's own box, when it shows one
    int readsFirst = 0;        // reads of the failing files that succeed first
};

void PrintTo(const DatabaseCase &c, std::ostream *os) { *os << c.what; }

const char *const kDamaged = "la base de datos \"%1\" está dañada";
const char *const kDatabaseUnread = "el disco de la base de datos \"%1\" no se pudo leer: error de entrada/salida";

const DatabaseCase kCases[] = {
    {"random_bytes", Copy::RandomBytes, nullptr, FailingReadsOf::Nothing, 1, "el archivo \"%1\" no es una base de datos"},
    // The file is shorter than its header says: the first read finds it.
    {"truncated", Copy::Truncated, nullptr, FailingReadsOf::Nothing, 1, kDamaged},
    {"settings_pages_overwritten", Copy::SettingsPages, nullptr, FailingReadsOf::Nothing, 1, kDamaged},
    {"report_table_pages_overwritten", Copy::ReportTablePages, nullptr, FailingReadsOf::Nothing, 5, kDamaged, kNoData},
    {"empty_result", Copy::Whole, "ObservacionSeguimientoId In ( '0' )", FailingReadsOf::Nothing, 0, "", kNoData},
    {"refused_filter", Copy::Whole, "ObservacionSeguimientoId In ( ", FailingReadsOf::Nothing, 5,
     "falta \")\" al final del texto", kNoData},
    // The settings are read whole before the report's query meets the disk.
    {"database_reads_fail_at_the_query", Copy::Whole, nullptr, FailingReadsOf::Database, 4, kDatabaseUnread,
     kExportFailed, 400},
    {"database_reads_fail_at_once", Copy::Whole, nullptr, FailingReadsOf::Database, 4, kDatabaseUnread},
    {"temporary_file_reads_fail", Copy::Whole, nullptr, FailingReadsOf::TemporaryFiles, 4,
     "el disco de la carpeta temporal \"%2\" no se pudo leer: error de entrada/salida", kExportFailed},
};

// The pages of `table`'s b-tree in `path` (interior, leaf and overflow
// pages), and the file's page size.
QList<qint64> pagesOf(const QString &path, const char *table, int *pageSize)
{
    QList<qint64> pages;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return pages;
    }
    qv::data::registerCollation(db); // the indexes on text columns name it
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        *pageSize = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "Select pageno From dbstat Where name = ?", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, table, -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            pages << sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return pages;
}

bool overwritePages(const QString &path, const char *table)
{
    int pageSize = 0;
    const QList<qint64> pages = pagesOf(path, table, &pageSize);
    QFile file(path);
    if (pages.isEmpty() || pageSize <= 0 || !file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray junk(pageSize, char(0xA5));
    for (const qint64 page : pages)
        if (!file.seek((page - 1) * pageSize) || file.write(junk) != pageSize)
            return false;
    return true;
}

class DatabaseFailure : public ::testing::TestWithParam<DatabaseCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        ASSERT_TRUE(QFileInfo::exists(LargeDatabase)) << LargeDatabase.toStdString();
        ASSERT_TRUE(QFileInfo::exists(FailingReads)) << FailingReads.toStdString();
        for (const char *folder : {"out", "temp", "config"})
            ASSERT_TRUE(QDir(work.path()).mkpath(QString::fromLatin1(folder)));
    }

    // The database of the case, made from the large one.
    QString database(Copy copy)
    {
        const QString path = work.filePath(QStringLiteral("big.sqlite"));
        if (copy == Copy::RandomBytes) {
            QFile file(path);
            QByteArray bytes(256 * 1024, Qt::Uninitialized);
            QRandomGenerator random(71);
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
        }
        if (!QFile::copy(LargeDatabase, path))
            return QString();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        switch (copy) {
        case Copy::Truncated:
            return QFile::resize(path, QFileInfo(path).size() / 2) ? path : QString();
        case Copy::SettingsPages:
            return overwritePages(path, "AplicationParameters") ? path : QString();
        case Copy::ReportTablePages:
            return overwritePages(path, "ObservacionesSeguimiento") ? path : QString();
        default:
            return path;
        }
    }

    QTemporaryDir work;
};

TEST_P(DatabaseFailure, EndsWithItsStatusAndSaysWhy)
{
    const DatabaseCase &c = GetParam();
    const QString db = database(c.copy);
    ASSERT_FALSE(db.isEmpty());
    const QString out = work.filePath(QStringLiteral("out"));
    const QString temp = work.filePath(QStringLiteral("temp"));
    QStringList args{QStringLiteral("report"), QStringLiteral("C06R01"), QStringLiteral("--format"), QStringLiteral("pdf"),
                     QStringLiteral("--db"), db, QStringLiteral("--out"), out};
    if (c.filter)
        args << QStringLiteral("--filter") << QString::fromUtf8(c.filter);
    else
        args << QStringLiteral("--entity") << QStringLiteral("1");
    QProcessEnvironment env = qv::demo::unattendedEnvironment(work.filePath(QStringLiteral("config")), temp);
    // Pages stay in memory: the temporary folder holds SQLite's files alone.
    env.insert(QStringLiteral("QUOVANT_RESIDENT_PAGES"), QStringLiteral("100000"));
    if (c.failing != FailingReadsOf::Nothing) {
        env.insert(QStringLiteral("LD_PRELOAD"), FailingReads);
        // A sanitizer build wants its runtime first; the library comes before.
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        env.insert(QStringLiteral("QUOVANT_FAILING_READS"), c.failing == FailingReadsOf::Database ? db : temp + QLatin1Char('/'));
        env.insert(QStringLiteral("QUOVANT_FAILING_READS_AFTER"), QString::number(c.readsFirst));
    }
    const qv::demo::CommandOutcome run = qv::demo::runQuovant(args, env);
    const std::string told = run.err.toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << told;
    const QString said = QString::fromUtf8(c.said).replace(QLatin1String("%1"), db).replace(QLatin1String("%2"), temp);
    EXPECT_TRUE(run.err.contains(said)) << "wanted: " << said.toStdString() << "\n" << told;
    const QString moduleBox = QStringLiteral("[message] %1: ").arg(QString::fromUtf8("Quovant - Módulo de Informes y Reportes"));
    if (c.box) {
        // The report's box, the cause after it where the run failed.
        const QString box = moduleBox + QString::fromUtf8(c.box) + (c.exitCode == 4 ? QStringLiteral(": ") + said : QString());
        EXPECT_TRUE(run.err.contains(box)) << "wanted: " << box.toStdString() << "\n" << told;
    } else {
        EXPECT_FALSE(run.err.contains(moduleBox)) << told;
    }
    if (c.exitCode == 1) {
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(kSettingsUnread))) << told;
    }
    if (c.failing != FailingReadsOf::Nothing) {
        EXPECT_FALSE(run.err.contains(QStringLiteral("dañada"))) << told;
        EXPECT_FALSE(run.err.contains(QStringLiteral("No Hay Información"))) << told;
        // Where the report's query met it, the settings were read.
        EXPECT_EQ(run.err.contains(QString::fromUtf8(kSettingsUnread)), c.box == nullptr) << told;
    }
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList()) << told;
}

INSTANTIATE_TEST_SUITE_P(Databases, DatabaseFailure, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DatabaseCase> &info) { return std::string(info.param.what); });

// Another process holds the database (its exclusive lock kept after a
// write): the command waits once, the box says for how long, and the run
// takes about that long, not a wait for each step of the opening and the
// schema's read before the statement's own.
TEST(BusyDatabase, IsOneWaitOfTheLengthTheBoxGives)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString db = work.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"), db));
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &holder), SQLITE_OK);
    qv::data::registerCollation(holder);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; "
                           "Insert Into Gerencias (GerenciaId, Gerencia) Values (9071, 'Retenida')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(holder);
    const struct
    {
        const char *what;
        QStringList args;
        int exitCode;
    } commands[] = {
        {"sql", {QStringLiteral("sql"), QStringLiteral("--db"), db, QStringLiteral("Select Count(*) From Gerencias")}, 1},
        {"report",
         {QStringLiteral("report"), QStringLiteral("C04R11"), QStringLiteral("--filter"), QStringLiteral("AuditoriaId = '2009001'"),
          QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--db"), db, QStringLiteral("--out"),
          work.filePath(QStringLiteral("out"))},
         4},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        const QProcessEnvironment env = qv::demo::unattendedEnvironment(work.filePath(QStringLiteral("config")), work.path());
        QElapsedTimer clock;
        clock.start();
        const qv::demo::CommandOutcome run = qv::demo::runQuovant(c.args, env);
        const double seconds = clock.elapsed() / 1000.0;
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("la base de datos \"%1\" está ocupada por otro proceso desde hace más de 5 "
                                                    "segundos; vuelva a intentarlo")
                                         .arg(db)))
            << run.err.toStdString();
        // The program's own start and end take a little more (a second or
        // two in a sanitizer's build); each further wait adds five seconds.
        EXPECT_GE(seconds, 5.0);
        EXPECT_LT(seconds, 10.0) << "waited more than once";
        std::printf("[ waited   ] quovant %s: %.1f s\n", c.what, seconds);
    }
    sqlite3_close(holder);
}

} // namespace
