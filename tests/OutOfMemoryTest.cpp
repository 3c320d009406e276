// `quovant report` with its address space held under a ceiling (`ulimit -v`):
// C06R01 of the 3,000 observations as PDF, each ceiling stopping it at
// another step (the drawing, the PDF's end). A run that got to the report
// ends as a failed one, status 4, its box saying there is not memory
// enough, and the earlier file of its name as it was, nothing beside it;
// never a crash, nor "no data" with status 0. Below what the program needs
// to start at all, the host ends as it does.
#include "QuovantCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The 3,000 observations under follow-up, with long texts.
const QString LargeDatabase = QStringLiteral(QUOVANT_BINARY_DIR "/tests/rtf-check-large-long-texts.sqlite");

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(OutOfMemory, AReportStoppedForWantOfMemoryExits4AndKeepsTheEarlierFile)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's shadow memory alone is more address space than any ceiling here";
#endif
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    for (const char *folder : {"out", "temp", "config"})
        ASSERT_TRUE(QDir(work.path()).mkpath(QString::fromLatin1(folder)));
    const QString database = work.filePath(QStringLiteral("large.sqlite"));
    ASSERT_TRUE(QFile::copy(LargeDatabase, database)) << LargeDatabase.toStdString();
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    const QString out = work.filePath(QStringLiteral("out"));
    const QString earlierFile = QDir(out).filePath(QStringLiteral("RC06R01.pdf"));
    const QByteArray earlier("informe anterior");
    {
        QFile f(earlierFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(earlier) == earlier.size());
    }
    const QString box = QString::fromUtf8("[message] Quovant - Módulo de Informes y Reportes: La Exportación No se Pudo "
                                          "Realizar: no hay memoria suficiente");
    const QString buildError = QStringLiteral("no hay memoria suficiente");
    QProcessEnvironment env = qv::demo::unattendedEnvironment(work.filePath(QStringLiteral("config")),
                                                              work.filePath(QStringLiteral("temp")));
    int stopped = 0;
    // Megabytes of address space.
    for (const int ceiling : {100, 110, 130, 150}) {
        SCOPED_TRACE(ceiling);
        env.insert(QStringLiteral("CEILING"), QString::number(ceiling * 1024));
        const qv::demo::CommandOutcome run = qv::demo::runQuovant(
            {QStringLiteral("report"), QStringLiteral("C06R01"), QStringLiteral("--format"), QStringLiteral("pdf"),
             QStringLiteral("--db"), database, QStringLiteral("--out"), out},
            env, QStringLiteral("ulimit -v \"$CEILING\" && exec \"$0\" \"$@\""), {}, false);
        const std::string told = run.err.toStdString();
        ASSERT_TRUE(run.started);
        EXPECT_EQ(contents(earlierFile), earlier) << told;
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("RC06R01.pdf")}) << told;
        EXPECT_FALSE(run.err.contains(QStringLiteral("No Hay Información"))) << told;
        EXPECT_FALSE(run.err.contains(QStringLiteral("terminate called"))) << told;
        // The module was loaded and asked: from there on, a failure is told.
        if (!run.err.contains(QStringLiteral("[message]")) && !run.err.contains(QStringLiteral("[QvInformes.Build]")))
            continue;
        EXPECT_EQ(run.exitCode, 4) << told;
        EXPECT_TRUE(run.err.contains(box) || run.err.contains(buildError)) << told;
        stopped += run.exitCode == 4 ? 1 : 0;
    }
    // Ceilings that let the program start but not finish the report.
    EXPECT_GE(stopped, 2);
}

} // namespace
