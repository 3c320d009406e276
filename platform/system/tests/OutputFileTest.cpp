// Output files: whole or not at all, whatever happens during the write.
#include "system/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace qv::sys;

namespace {

QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Only the target is in the folder: no temporary file is left behind.
QStringList filesIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

// The disk holds `limit` bytes per file while the guard lives.
struct DiskLimit
{
    explicit DiskLimit(qint64 limit)
    {
        OutputFile::setWriteHookForTesting([limit](qint64 written, qint64 size) { return written + size <= limit; });
    }
    ~DiskLimit() { OutputFile::setWriteHookForTesting({}); }
};

const QByteArray kEarlier("the earlier report, whole");

} // namespace

TEST(OutputFile, ReplacesTheEarlierFileWhole)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.txt"));
    put(name, kEarlier);
    OutputFile f(name);
    ASSERT_TRUE(f.open());
    f.device()->write("first half, ");
    EXPECT_EQ(readAll(name), kEarlier) << "the target changes only at the commit";
    f.device()->write("second half");
    ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
    EXPECT_EQ(readAll(name), QByteArray("first half, second half"));
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("out.txt")});
}

TEST(OutputFile, AFailedWriteLeavesTheEarlierFileAndNoTemporary)
{
    struct Case
    {
        const char *what;
        bool earlier;
        bool byName; // written by a writer that opens the file by name
    };
    const Case cases[] = {
        {"device, earlier file kept", true, false},
        {"device, no file made", false, false},
        {"by name, earlier file kept", true, true},
        {"by name, no file made", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("out.pdf"));
        if (c.earlier)
            put(name, kEarlier);
        DiskLimit full(100);
        OutputFile f(name);
        ASSERT_TRUE(f.open());
        const QByteArray big(4096, 'x');
        if (c.byName) {
            QFile other(f.temporaryName());
            ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
            other.write(big);
        } else {
            EXPECT_EQ(f.device()->write(big), -1);
            EXPECT_EQ(f.device()->write("more"), -1) << "a failed write fails every later one";
        }
        EXPECT_FALSE(f.commit());
        EXPECT_TRUE(f.errorString().contains(QStringLiteral("No space left"))) << f.errorString().toStdString();
        EXPECT_EQ(filesIn(dir), c.earlier ? QStringList{QStringLiteral("out.pdf")} : QStringList());
        if (c.earlier) {
            EXPECT_EQ(readAll(name), kEarlier);
        }
    }
}

TEST(OutputFile, AnAbandonedWriteLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.rtf"));
    put(name, kEarlier);
    {
        OutputFile f(name);
        ASSERT_TRUE(f.open());
        f.device()->write("half a report");
    } // an exception or an early return
    EXPECT_EQ(readAll(name), kEarlier);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("out.rtf")});
}

TEST(OutputFileDeathTest, AProcessKilledMidWriteLeavesTheEarlierFile)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.pdf"));
    put(name, kEarlier);
    EXPECT_EXIT(
        {
            OutputFile::setWriteHookForTesting([](qint64 written, qint64) {
                if (written > 1000)
                    std::raise(SIGKILL);
                return true;
            });
            OutputFile f(name);
            if (f.open())
                for (int i = 0; i < 100; ++i)
                    f.device()->write(QByteArray(100, 'x'));
            f.commit();
            std::exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(readAll(name), kEarlier);
}

TEST(OutputFile, OfTwoWritersOfOneNameTheLastToFinishWinsWhole)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.txt"));
    OutputFile a(name), b(name);
    ASSERT_TRUE(a.open());
    ASSERT_TRUE(b.open());
    const QByteArray longText(5000, 'a'), shortText(10, 'b');
    a.device()->write(longText.left(2500));
    b.device()->write(shortText);
    ASSERT_TRUE(b.commit());
    a.device()->write(longText.mid(2500));
    ASSERT_TRUE(a.commit());
    EXPECT_EQ(readAll(name), longText);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("out.txt")});
}

TEST(OutputFile, AFolderThatCannotTakeTheFileIsNamed)
{
    QTemporaryDir dir;
    const struct
    {
        QString target;
        const char *said;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing/out.txt")), "missing"},
        {dir.path(), "is a folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        QString error;
        EXPECT_FALSE(OutputFile::write(c.target, "x", &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.said))) << error.toStdString();
    }
}
