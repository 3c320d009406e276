// `quovant report` end to end on a small SQLite database: the host program
// creates the module by class name, the settings come from the real data
// layer, and the outcome is the exit status and what is printed.
#include "runtime/DispatchTable.h"
#include "runtime/ReportMembers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>

using namespace QvInformes;

namespace {

struct Outcome
{
    int exitCode = -1;
    QString err;
};

class HostReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        makeDatabase(good, {{"HKEY_REPORTES_PIE_IMPRIME_PAGINA", "SI"}, {"HKEY_REPORTES_RIESGO_ANALITICO", "1|2"}});
        makeDatabase(empty, {});
    }
    void makeDatabase(const QString &path, const QList<std::pair<const char *, const char *>> &rows)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        std::string sql = "Create Table AplicationParameters (ParameterId Text, ParameterValue Text);";
        for (const auto &[id, value] : rows)
            sql += std::string("Insert Into AplicationParameters Values ('") + id + "', '" + value + "');";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    Outcome quovant(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUOVANT_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("QUOVANT_MODULE_PATH"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"), QStringList{QStringLiteral("report")} + args);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
    }
    QTemporaryDir dir;
    QString good = dir.filePath(QStringLiteral("good.sqlite"));
    QString empty = dir.filePath(QStringLiteral("empty.sqlite"));
};

TEST_F(HostReportTest, UnknownCodeDoesNothingAndSucceeds)
{
    const Outcome o = quovant({QStringLiteral("XYZ"), QStringLiteral("--db"), good});
    EXPECT_EQ(o.exitCode, 0) << qPrintable(o.err);
    EXPECT_FALSE(o.err.contains(QStringLiteral("[QvInformes.Build]"))) << qPrintable(o.err);
}

TEST_F(HostReportTest, ReportsThatDoNotExistExitWith438FromBuild)
{
    QStringList codes{QStringLiteral("C06R02"), QStringLiteral("C07R51")};
    if (!FindReportMember(QStringLiteral("PrintReport_C04R17")))
        codes << QStringLiteral("C04R17");
    for (const QString &code : codes) {
        SCOPED_TRACE(qPrintable(code));
        const Outcome o = quovant({code, QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--out"),
                                   dir.filePath(QStringLiteral("out")), QStringLiteral("--db"), good});
        EXPECT_NE(o.exitCode, 0);
        EXPECT_TRUE(o.err.contains(QStringLiteral("438"))) << qPrintable(o.err);
        EXPECT_TRUE(o.err.contains(QStringLiteral("[QvInformes.Build]"))) << qPrintable(o.err);
    }
}

TEST_F(HostReportTest, EmptyParameterTableExitsWithError5)
{
    const Outcome o = quovant({QStringLiteral("C04R11"), QStringLiteral("--db"), empty});
    EXPECT_NE(o.exitCode, 0);
    EXPECT_TRUE(o.err.contains(QStringLiteral("Error 5 "))) << qPrintable(o.err);
    EXPECT_TRUE(o.err.contains(QStringLiteral("[QvInformes.Build]"))) << qPrintable(o.err);
}

qint64 countRows(const QString &database, const char *sql)
{
    sqlite3 *db = nullptr;
    qint64 n = -1;
    if (sqlite3_open(QFile::encodeName(database).constData(), &db) == SQLITE_OK) {
        // The schema names the data layer's collation; a count does not use it.
        sqlite3_create_collation(db, "QV", SQLITE_UTF8, nullptr, [](void *, int n1, const void *a, int n2, const void *b) {
            const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
            return c ? c : n1 - n2;
        });
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
}

// On a copy of the demo database: each way a report can end has its own exit
// status, so a batch run can tell a broken filter from an empty result.
class HostDemoReportTest : public HostReportTest
{
protected:
    void SetUp() override
    {
        HostReportTest::SetUp();
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"), demo));
    }
    Outcome pdf(const QString &out, const QString &filter)
    {
        return quovant({QStringLiteral("C04R01"), QStringLiteral("--format"), QStringLiteral("pdf"),
                        QStringLiteral("--out"), out, QStringLiteral("--db"), demo, QStringLiteral("--filter"), filter});
    }
    // Whether a tmpfs can be mounted on `folder` in a mount namespace of its
    // own.
    static bool canMountOn(const QString &folder)
    {
        QProcess probe;
        probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("mount"), QStringLiteral("-t"),
                                                QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=20k"),
                                                QStringLiteral("none"), folder});
        return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }
    struct ShellOutcome
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // `script` run by sh in a mount namespace of its own, with $QUOVANT the
    // program, $DEMO the demo's copy and `vars` in its environment.
    ShellOutcome inOwnNamespace(const QString &script, const QList<std::pair<QString, QString>> &vars)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUOVANT_CONFIG_DIR"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("DEMO"), demo);
        env.insert(QStringLiteral("QUOVANT"), QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant"));
        for (const auto &[name, value] : vars)
            env.insert(name, value);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"), script});
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }
    QString demo = dir.filePath(QStringLiteral("demo.sqlite"));
};

TEST_F(HostDemoReportTest, ExitStatusTellsAFailedQueryFromAnEmptyResult)
{
    const qint64 observations = countRows(demo, "Select Count(*) From AuditoriasObservaciones");
    ASSERT_GT(observations, 0);
    const struct
    {
        const char *filter;
        int exitCode;
        const char *said;
    } cases[] = {
        {"AuditoriaId = '2009001'", 0, "La Exportación Finalizó con Éxito"},
        {"AuditoriaId = 'no existe'", 0, "No Hay Información para el Reporte Seleccionado"},
        {"AuditoriaId = '2009001'; DELETE FROM AuditoriasObservaciones; --", 5, "más de una sentencia"},
        {"AuditoriaId = ", 5, "a query of the report failed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        const Outcome o = pdf(dir.filePath(QStringLiteral("out")), QString::fromUtf8(c.filter));
        EXPECT_EQ(o.exitCode, c.exitCode) << qPrintable(o.err);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.said))) << qPrintable(o.err);
        EXPECT_EQ(countRows(demo, "Select Count(*) From AuditoriasObservaciones"), observations);
    }
}

// The database's own reason reaches the person after the module's text.
TEST_F(HostDemoReportTest, ADatabaseThatCannotBeReadSaysWhy)
{
    const QString junk = dir.filePath(QStringLiteral("junk.sqlite"));
    const QString blank = dir.filePath(QStringLiteral("blank.sqlite"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'j'));
        QFile b(blank);
        ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    }
    // Another program holds the demo database locked to itself: in WAL mode a
    // write transaction alone leaves readers in, exclusive locking does not.
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(demo).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; Begin Exclusive; "
                                   "Create Table HeldByAnother (x Integer)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // A file still busy after the wait is the machine's reason, not the
    // request's: the run may well succeed later (status 4); a read says
    // nothing of storing.
    const struct
    {
        QString database;
        const char *reason;
        int exitCode;
    } cases[] = {
        {junk, "file is not a database", 1},
        {blank, "no such table: AplicationParameters", 1},
        {demo, "ocupada por otro proceso desde hace más de 5 segundos; vuelva a intentarlo (database is locked)", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const Outcome o = quovant({QStringLiteral("C04R01"), QStringLiteral("--db"), c.database});
        EXPECT_EQ(o.exitCode, c.exitCode);
        EXPECT_TRUE(o.err.contains(QStringLiteral("no se pudo leer la configuración de los informes"))) << qPrintable(o.err);
        EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.reason))) << qPrintable(o.err);
        EXPECT_FALSE(o.err.contains(QStringLiteral("no se grabó nada"))) << qPrintable(o.err);
    }
    sqlite3_exec(holder, "Rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
}

TEST_F(HostDemoReportTest, AnExportThatCannotBeWrittenExitsWithItsOwnStatus)
{
    // The report's file name is taken by a folder.
    const QString out = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(out + QStringLiteral("/RC04R01.pdf")));
    const Outcome o = pdf(out, QStringLiteral("AuditoriaId = '2009001'"));
    EXPECT_EQ(o.exitCode, 4) << qPrintable(o.err);
    EXPECT_TRUE(o.err.contains(QStringLiteral("La Exportación No se Pudo Realizar"))) << qPrintable(o.err);
}

// C06R01's .doc is written where --file says: the name given is kept, and
// ".doc" takes the place of ".rtf" or is added to a name without an
// extension of its own. The word processor is a stand-in that writes its
// input as the document.
TEST_F(HostDemoReportTest, C06R01KeepsTheDocumentNameItIsGiven)
{
    const QString converter = dir.filePath(QStringLiteral("soffice"));
    {
        QFile script(converter);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
                     "cp \"$prev\" \"$out/document.doc\"\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("QUOVANT_SOFFICE", QFile::encodeName(converter));
    const std::pair<const char *, const char *> names[] = {
        {"informe.final", "informe.final"},
        {"informe", "informe.doc"},
        {"informe.rtf", "informe.doc"},
        {"INFORME.RTF", "INFORME.doc"},
        {"informe.doc", "informe.doc"},
        {"v1.2/informe", "v1.2/informe.doc"}, // a dot in the folder's name is no extension
    };
    int run = 0;
    for (const auto &[given, written] : names) {
        SCOPED_TRACE(given);
        const QString out = dir.filePath(QStringLiteral("doc%1").arg(++run));
        const QString file = QDir(out).filePath(QString::fromUtf8(given));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        const Outcome o = quovant({QStringLiteral("C06R01"), QStringLiteral("--format"), QStringLiteral("doc"),
                                   QStringLiteral("--file"), file, QStringLiteral("--db"), demo,
                                   QStringLiteral("--filter"), QStringLiteral("AuditoriaId = '2009001'")});
        EXPECT_EQ(o.exitCode, 0) << qPrintable(o.err);
        QStringList files;
        QDirIterator all(out, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (all.hasNext())
            files << QDir(out).relativeFilePath(all.next());
        EXPECT_EQ(files, QStringList{QString::fromUtf8(written)});
    }
    qunsetenv("QUOVANT_SOFFICE");
}

// A disk that fills up during the export, on a 20 KB file system of its own
// (a private mount namespace; skipped where the system does not allow one).
TEST_F(HostDemoReportTest, AFullDiskKeepsTheEarlierFileAndSaysTheExportFailed)
{
    const QString out = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(out));
    if (!canMountOn(out))
        GTEST_SKIP() << "no private tmpfs here";
    const ShellOutcome o = inOwnNamespace(QStringLiteral("mount -t tmpfs -o size=20k none \"$OUT\" || exit 99\n"
                                                         "printf earlier > \"$OUT/RC04R01.pdf\"\n"
                                                         "\"$QUOVANT\" report C04R01 --format pdf --out \"$OUT\" --db \"$DEMO\" "
                                                         "--filter \"AuditoriaId = '2009001'\"\n"
                                                         "status=$?\n"
                                                         "ls -A \"$OUT\"\n"
                                                         "cat \"$OUT/RC04R01.pdf\"\n"
                                                         "exit $status"),
                                          {{QStringLiteral("OUT"), out}});
    EXPECT_EQ(o.exitCode, 4) << qPrintable(o.err);
    EXPECT_EQ(o.out, QStringLiteral("RC04R01.pdf\nearlier"));
    EXPECT_TRUE(o.err.contains(QStringLiteral("No space left on device"))) << qPrintable(o.err);
    EXPECT_TRUE(o.err.contains(QStringLiteral("La Exportación No se Pudo Realizar"))) << qPrintable(o.err);
}

// The temporary folder (TEMP) fills up while the report's pages go to it, on
// a small tmpfs in a mount namespace of its own (skipped where none can be
// mounted): full before the report starts, and with room for part of a page.
// The export fails and says, in Spanish, that the folder's disk is full.
TEST_F(HostDemoReportTest, AFullTemporaryFolderIsToldAsAFullDisk)
{
    const QString temp = dir.filePath(QStringLiteral("temp"));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(temp) && QDir().mkpath(out));
    if (!canMountOn(temp))
        GTEST_SKIP() << "no private tmpfs here";
    for (const char *room : {"0", "48k"}) {
        SCOPED_TRACE(room);
        const ShellOutcome o = inOwnNamespace(
            QStringLiteral("mount -t tmpfs -o size=512k none \"$TEMP\" || exit 99\n"
                           "dd if=/dev/zero of=\"$TEMP/filler\" bs=64k 2>/dev/null\n"
                           "truncate -s -$ROOM \"$TEMP/filler\"\n"
                           "\"$QUOVANT\" report C06R01 --entity 1 --format pdf --out \"$OUT\" --db \"$DEMO\"\n"
                           "status=$?\n"
                           "ls -A \"$OUT\"\n"
                           "exit $status"),
            {{QStringLiteral("TEMP"), temp},
             {QStringLiteral("ROOM"), QString::fromLatin1(room)},
             {QStringLiteral("OUT"), out},
             {QStringLiteral("QUOVANT_RESIDENT_PAGES"), QStringLiteral("0")}}); // every page to the page file
        EXPECT_EQ(o.exitCode, 4) << qPrintable(o.err);
        EXPECT_EQ(o.out, QString()) << "nothing written";
        EXPECT_TRUE(o.err.contains(QStringLiteral("el disco de la carpeta temporal \"%1\" está lleno").arg(temp)))
            << qPrintable(o.err);
        EXPECT_TRUE(o.err.contains(QStringLiteral("La Exportación No se Pudo Realizar"))) << qPrintable(o.err);
    }
}

} // namespace
