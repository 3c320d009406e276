// Working folders: locked while used, gone with their object, and swept
// when their holder died, never while it lives.
#include "system/WorkFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using qv::sys::WorkFolder;

namespace {

class WorkFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        qputenv("TEMP", temp.path().toLocal8Bit());
    }
    void TearDown() override { qunsetenv("TEMP"); }

    // A folder as a holder that was killed leaves it: a file or two, and
    // its lock file when `lockFile`.
    QString leftover(const QString &name, bool lockFile)
    {
        const QString path = temp.filePath(name);
        QDir().mkpath(path + QStringLiteral("/profile/user"));
        QFile(path + QStringLiteral("/document.rtf")).open(QIODevice::WriteOnly);
        if (lockFile)
            QFile(path + QStringLiteral("/.lock")).open(QIODevice::WriteOnly);
        return path;
    }

    QTemporaryDir temp;
};

TEST_F(WorkFolderTest, LivesLockedWithItsObject)
{
    QString path;
    {
        WorkFolder work(QStringLiteral("quovant-test"));
        ASSERT_TRUE(work.isValid()) << work.errorString().toStdString();
        path = work.path();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("quovant-test-")));
        EXPECT_EQ(QFileInfo(path).absolutePath(), temp.path());
        QFile(work.filePath(QStringLiteral("a.rtf"))).open(QIODevice::WriteOnly);
        // Its lock is taken by another open of the file (an flock belongs
        // to the open file, not the process): the sweep leaves it.
        WorkFolder::sweep(QStringLiteral("quovant-test"), 0);
        EXPECT_TRUE(QFile::exists(work.filePath(QStringLiteral("a.rtf"))));
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Which folders a sweep removes: only ours (by name, a real folder) whose
// holder is gone, or that never got a lock and are a minute old.
TEST_F(WorkFolderTest, SweepRemovesOnlyFoldersNoOneHolds)
{
    const QString target = leftover(QStringLiteral("elsewhere"), true);
    ASSERT_TRUE(QFile::link(target, temp.filePath(QStringLiteral("quovant-test-Link01"))));
    struct Case
    {
        const char *name;
        bool lockFile;
        int ageSeconds;
        bool removed;
    };
    const Case cases[] = {
        {"quovant-test-Ab12Cd", true, 0, true},    // its holder was killed
        {"quovant-test-Old123", false, 120, true}, // never locked, long ago
        {"quovant-test-New123", false, 0, false},  // never locked: being made now
        {"quovant-test-abc", true, 0, false},      // not a name of ours
        {"quovant-testX-123456", true, 0, false},
        {"lu12345abcd.tmp", true, 0, false}, // LibreOffice's
    };
    for (const Case &c : cases) {
        const QString path = leftover(QLatin1String(c.name), c.lockFile);
        if (c.ageSeconds) {
            const time_t then = QDateTime::currentSecsSinceEpoch() - c.ageSeconds;
            const utimbuf times{then, then};
            ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
        }
    }
    WorkFolder::sweep(QStringLiteral("quovant-test"));
    for (const Case &c : cases)
        EXPECT_EQ(QFileInfo::exists(temp.filePath(QLatin1String(c.name))), !c.removed) << c.name;
    // A link named as ours is not followed.
    EXPECT_TRUE(QFileInfo(temp.filePath(QStringLiteral("quovant-test-Link01"))).isSymLink());
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/document.rtf")));
}

} // namespace
