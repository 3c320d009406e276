// For a screen's save on a full disk: the test program runs one of its own
// cases again in a mount namespace of its own (`unshare -rm`), a small tmpfs
// mounted as its temporary folder (unless told otherwise), so the scratch
// copy of the database made there lives on that disk; the case fills the
// disk once its screen is up.
#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace QvSeguimiento::test {

// The folder of the small disk while a case runs on it; empty otherwise
// (the case is then skipped).
inline QString smallDisk() { return qEnvironmentVariable("QUOVANT_TEST_SMALL_DISK"); }

struct SmallDiskRun
{
    bool mounted = false; // false: no file system could be mounted here
    bool passed = false;  // the case ran (not skipped) and passed
    QString output;
};

// Where the run's temporary folder is: on the small disk (a screen's
// scratch files, the report's page file), or left where it was, so that the
// disk holds only what the case itself writes there (a page file would
// otherwise share its room, and more of it when every page is spilled).
enum class TempFolder { OnTheDisk, Elsewhere };

// Runs `cases` ("Suite.Case") of this program on a disk of its own, of
// `size` as tmpfs reads it ("8m", "16k").
inline SmallDiskRun runOnASmallDisk(const QStringList &cases, const QString &size = QStringLiteral("8m"),
                                    TempFolder temp = TempFolder::OnTheDisk)
{
    constexpr int kNoMount = 99;
    SmallDiskRun result;
    QTemporaryDir mountPoint;
    if (!mountPoint.isValid())
        return result;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUOVANT_TEST_SMALL_DISK"), mountPoint.path());
    if (temp == TempFolder::OnTheDisk)
        env.insert(QStringLiteral("TMPDIR"), mountPoint.path());
    env.insert(QStringLiteral("QUOVANT_TEST_SMALL_DISK_SIZE"), size);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("unshare"),
              {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
               QStringLiteral("mount -t tmpfs -o size=\"$QUOVANT_TEST_SMALL_DISK_SIZE\" none \"$QUOVANT_TEST_SMALL_DISK\" || exit %1; "
                              "exec \"$0\" \"$@\"")
                   .arg(kNoMount),
               QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + cases.join(QLatin1Char(':'))});
    if (!run.waitForFinished(240000)) {
        run.kill();
        run.waitForFinished();
    }
    result.output = QString::fromLocal8Bit(run.readAll());
    result.mounted = run.error() != QProcess::FailedToStart && run.exitCode() != kNoMount;
    result.passed = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0
                 && result.output.contains(QStringLiteral("[  PASSED  ] %1 test").arg(cases.size()))
                 && !result.output.contains(QStringLiteral("SKIPPED"));
    return result;
}

// Takes the rest of a disk with `filler`, a file of another program; its
// size in bytes, 0 when nothing could be written.
inline qint64 fillDisk(const QString &filler)
{
    QFile file(filler);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 0;
    const QByteArray block(64 * 1024, 'x');
    qint64 filled = 0;
    for (qint64 n; (n = file.write(block)) > 0;)
        filled += n;
    return filled;
}

} // namespace QvSeguimiento::test
