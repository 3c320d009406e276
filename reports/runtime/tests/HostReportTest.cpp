// `quovant report` end to end on a small SQLite database: the host program
// creates the module by class name, the settings come from the real data
// layer, and the outcome is the exit status and what is printed.
#include "runtime/DispatchTable.h"
#include "runtime/ReportMembers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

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

} // namespace
