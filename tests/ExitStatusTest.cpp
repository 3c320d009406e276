// Exit statuses of `quovant report` for every report code the dispatch table
// serves, each run as the demo runs it (scripts/demo-reports.txt): into a
// folder that cannot be written it exits 4 and leaves no file; on a database
// whose tables are gone it exits 5; with a quote left open in a filter the
// report hands to the database it exits 5. Batch runs rely on these to tell
// a failure from a report written or found empty.
#include "DemoReportList.h"

#include "data/SqlCollation.h"
#include "runtime/DispatchTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

using qv::demo::DemoReport;

namespace {

const QString BinDir = QStringLiteral(QUOVANT_BINARY_DIR "/bin");

// The codes of the dispatch table that name no member: they end in error 438.
const QSet<QString> NoMember = {QStringLiteral("C06R02"), QStringLiteral("C07R51")};

// Reports that take values out of their filter (its quotes taken off, the
// values quoted again) and never hand it to the database as written: a
// stray quote changes nothing for them, and they write their file.
const QSet<QString> FilterReadForValues = {
    QStringLiteral("C06R01"), // its keywords; a filter on observations goes whole (C06R01 observation below)
    QStringLiteral("C06R28"), QStringLiteral("C06R29"), QStringLiteral("C06R30"), QStringLiteral("C06R31"),
    QStringLiteral("C06R32"), QStringLiteral("C06R62"), QStringLiteral("C06R63"), QStringLiteral("C06R64"),
};

// Every report of the demo's list; spreadsheet runs of a report that writes
// its workbook itself (C04R16) and of one the engine writes (C04R11); and
// C06R01 with the filter on observations, which it hands to the database.
QList<DemoReport> reportsRun()
{
    QString error;
    QList<DemoReport> run = qv::demo::demoReports(&error);
    for (const DemoReport &r : QList<DemoReport>(run)) {
        if ((r.code == QLatin1String("C04R16") || r.code == QLatin1String("C04R11")) && r.format == QLatin1String("pdf")) {
            DemoReport sheet = r;
            sheet.format = QStringLiteral("xls");
            run << sheet;
        }
        if (r.code == QLatin1String("C06R01") && r.format == QLatin1String("pdf")) {
            DemoReport whole = r;
            whole.layout = QStringLiteral("C06R01");
            whole.format = QStringLiteral("htm");
            whole.filterName = QStringLiteral("observation");
            whole.filter = QStringLiteral("ObservacionSeguimientoId In ( '3' , '4' )");
            run << whole;
        }
    }
    return run;
}

// A copy of the demo database whose tables but the settings and the users
// carry other names; views and procedures still name the old ones.
QString databaseWithoutTables(const QTemporaryDir &work)
{
    const QString path = work.filePath(QStringLiteral("gone.sqlite"));
    if (!QFile::copy(BinDir + QStringLiteral("/quovant-demo.sqlite"), path))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return QString();
    // Indexes on text columns name the suite's collation: renaming a table
    // reparses the schema, which needs it.
    qv::data::registerCollation(db);
    QStringList tables;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "Select name From sqlite_master Where type = 'table' And name Not Like 'sqlite%' "
                       "And name Not In ('AplicationParameters', 'Users')",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    bool ok = sqlite3_exec(db, "PRAGMA legacy_alter_table = ON", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const QString &t : std::as_const(tables))
        ok = ok && sqlite3_exec(db, QStringLiteral("Alter Table \"%1\" Rename To \"%1_gone\"").arg(t).toUtf8().constData(),
                                nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok && !tables.isEmpty() ? path : QString();
}

// The filter with a quote left open after its first "= ".
QString strayQuote(const QString &filter)
{
    QString text = filter;
    const qsizetype at = text.indexOf(QStringLiteral("= "));
    return at < 0 ? text + QLatin1Char('\'') : text.insert(at + 2, QLatin1Char('\''));
}

struct Outcome
{
    int exitCode = -1;
    QString err;
};

class ExitStatus : public ::testing::TestWithParam<DemoReport>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        database = work.filePath(QStringLiteral("demo.sqlite"));
        ASSERT_TRUE(QFile::copy(BinDir + QStringLiteral("/quovant-demo.sqlite"), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        out = work.filePath(QStringLiteral("out"));
        temp = work.filePath(QStringLiteral("temp"));
        ASSERT_TRUE(QDir().mkpath(out) && QDir().mkpath(temp));
    }

    // `quovant report` as the demo calls it; with `readOnly` the output
    // folder cannot be written, even by root: a read-only file system is
    // mounted on it in a namespace of the run's own (or, for another user,
    // its permissions say so). False when neither can be had here.
    bool quovant(const DemoReport &r, const QString &filter, const QString &db, bool readOnly, Outcome *result)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QUOVANT_NOW"), QStringLiteral("2010-09-08T10:00:00"));
        env.insert(QStringLiteral("QUOVANT_USER"), QStringLiteral("auditor"));
        env.insert(QStringLiteral("QUOVANT_CONFIG_DIR"), work.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TEMP"), temp);
        env.remove(QStringLiteral("QUOVANT_DB"));
        env.remove(QStringLiteral("QUOVANT_MODULE_PATH"));
        QStringList args{QStringLiteral("report"), r.code, QStringLiteral("--filter"), filter, QStringLiteral("--format"),
                         r.format, QStringLiteral("--out"), out, QStringLiteral("--db"), db};
        QString program = BinDir + QStringLiteral("/quovant");
        if (readOnly && ::geteuid() != 0) {
            QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner);
        } else if (readOnly) {
            env.insert(QStringLiteral("OUT"), out);
            args = QStringList{QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                               QStringLiteral("mount -t tmpfs -o ro none \"$OUT\" || exit 99; exec \"$0\" \"$@\""),
                               program} + args;
            program = QStringLiteral("unshare");
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(300000)) {
            p.kill();
            p.waitForFinished();
        }
        result->exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        result->err = QString::fromLocal8Bit(p.readAllStandardError());
        return !(readOnly && ::geteuid() == 0 && (result->exitCode == 99 || p.error() == QProcess::FailedToStart));
    }

    QStringList leftIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir work;
    QString database, out, temp;
};

TEST_P(ExitStatus, AFolderThatCannotBeWrittenExits4AndLeavesNoFile)
{
    const DemoReport r = GetParam();
    Outcome run;
    if (!quovant(r, r.filter, database, true, &run))
        GTEST_SKIP() << "no read-only folder can be had here: " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("La Exportación No se Pudo Realizar"))) << run.err.toStdString();
    QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(leftIn(out), QStringList());
    EXPECT_EQ(leftIn(temp), QStringList()) << "left in the temporary folder";
}

TEST_P(ExitStatus, ADatabaseWithoutItsTablesExits5)
{
    const DemoReport r = GetParam();
    const QString gone = databaseWithoutTables(work);
    ASSERT_FALSE(gone.isEmpty());
    Outcome run;
    quovant(r, r.filter, gone, false, &run);
    EXPECT_EQ(run.exitCode, 5) << run.err.toStdString();
    EXPECT_EQ(leftIn(out), QStringList());
}

TEST_P(ExitStatus, AQuoteLeftOpenInAFilterTheDatabaseReadsExits5)
{
    const DemoReport r = GetParam();
    if (r.filter.isEmpty())
        GTEST_SKIP() << "the report takes no filter here";
    const bool values = FilterReadForValues.contains(r.code) && r.filterName != QLatin1String("observation");
    Outcome run;
    quovant(r, strayQuote(r.filter), database, false, &run);
    const std::string what = strayQuote(r.filter).toStdString() + "\n" + run.err.toStdString();
    if (values) {
        EXPECT_EQ(run.exitCode, 0) << what;
        EXPECT_FALSE(leftIn(out).isEmpty()) << what;
    } else {
        EXPECT_EQ(run.exitCode, 5) << what;
        EXPECT_EQ(leftIn(out), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, ExitStatus, ::testing::ValuesIn(reportsRun()),
                         [](const ::testing::TestParamInfo<DemoReport> &info) {
                             return info.param.caseName().toStdString();
                         });

TEST(ExitStatusList, EveryReportCodeIsRun)
{
    QSet<QString> run;
    for (const DemoReport &r : reportsRun())
        run.insert(r.code);
    for (const QvInformes::DispatchRow &row : QvInformes::DispatchTable())
        if (!NoMember.contains(row.code)) {
            EXPECT_TRUE(run.contains(row.code)) << row.code.toStdString() << " is in no line of scripts/demo-reports.txt";
        }
}

} // namespace
