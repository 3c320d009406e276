// Output files: whole or not at all, whatever happens during the write.
#include "system/OutputFile.h"
#include "system/UserNotice.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/file.h>
#include <unistd.h>

using namespace qv::sys;

// QStringLists told as their texts when a check fails.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace {

// A file that cannot be opened reads as "<missing>", so a check against expected bytes fails
// visibly and is not mistaken for an empty file.
QByteArray readAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE returns from the function it stands in, so this has to be void, and a failed open
// ends put() but not the test that called it. The QFile closes on return, which flushes the bytes
// before the caller looks at the file.
void put(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Only the target is in the folder: no temporary file is left behind.
QStringList filesIn(const QTemporaryDir &dir)
{
    // Hidden is needed because the temporary files start with a dot (".RC04R11.pdf." and so on);
    // without it a leftover would not be listed and the checks on the folder would pass.
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

// The disk holds `limit` bytes per file while the guard lives.
struct DiskLimit
{
    explicit DiskLimit(qint64 limit)
    {
        // The hook gets the bytes written so far and the size of the next write, and answers
        // whether that write may go on. With a limit of 100, a first write of 4096 gives 0 + 4096
        // > 100 and is refused. The limit is captured by value because the hook outlives this
        // constructor.
        OutputFile::setWriteHookForTesting([limit](qint64 written, qint64 size) { return written + size <= limit; });
    }
    // The hook is static, shared by the output files of the whole process: left in place, it would
    // fill the disk for the tests that run afterwards.
    ~DiskLimit() { OutputFile::setWriteHookForTesting({}); }
};

const QByteArray kEarlier("the earlier report, whole");

// What the person is told while the guard lives.
struct Told
{
    // The sink keeps a pointer to this object, so it must be taken away before `texts` is
    // destroyed, which the destructor does. No earlier sink is put back, so two of these cannot be
    // nested.
    Told() { setUserNoticeSink([this](const QString &text) { texts << text; }); }
    ~Told() { setUserNoticeSink({}); }
    QStringList texts;
};

// A writer in a process of its own (OutputFileWriter.cpp), stopped halfway
// through its file until told to go on, or killed there.
class Writer
{
public:
    Writer(const QString &target, char fill, qint64 size)
    {
        // The arguments follow the order the writer program reads: TARGET, CHAR, SIZE. start()
        // does not wait, so a program that could not be started shows up first as a false
        // halfway().
        m_process.start(QStringLiteral(OUTPUT_FILE_WRITER),
                        {target, QString(QLatin1Char(fill)), QString::number(size)});
    }
    ~Writer()
    {
        // A test that leaves early through a failed ASSERT gets here with the writer still waiting
        // for its line; it is killed and waited for, so that no process outlives the test or its
        // folder.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    // True once half the file is written and the writer waits.
    bool halfway()
    {
        // Output can arrive in pieces, so the wait is repeated until a whole line is there; the 30
        // seconds count for each wait, not for the loop. A writer that could not open its file
        // prints only to standard error and exits, which ends the wait with false.
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(30000))
                return false;
        return m_process.readLine() == "half\n";
    }
    void kill()
    {
        // SIGKILL cannot be caught: no destructor runs in the writer, so its half file stays in
        // the folder. The wait after it also collects the ended child, whose process id would
        // otherwise still exist when the next writer looks for it.
        m_process.kill(); // SIGKILL
        m_process.waitForFinished();
    }
    // Lets it write the rest and commit; true when it committed.
    bool finish()
    {
        // The newline ends the writer's getline(). Closing the channel lets it see the end of its
        // input, and the wait below also sends what is still buffered here. exitCode() means
        // something only after a normal exit, so that is asked first.
        m_process.write("\n");
        m_process.closeWriteChannel();
        return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit
               && m_process.exitCode() == 0;
    }
    QString errors() { return QString::fromLocal8Bit(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};

// The id of a process that has ended.
qint64 endedProcessId()
{
    QProcess p;
    p.start(QStringLiteral("true"), QStringList());
    p.waitForStarted();
    // The id has to be read between start and finish, since QProcess gives 0 once the process is
    // over. After the wait the child is collected and the number names no process, unless the
    // system hands it out again.
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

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
    // Two ways of writing, each with and without an earlier file. All four must end alike: the
    // commit fails, the cause is told once and the folder is as it was before.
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
        Told told;
        OutputFile f(name);
        ASSERT_TRUE(f.open());
        const QByteArray big(4096, 'x');
        if (c.byName) {
            // This writer goes around device(), so none of its writes can report a failure to the
            // output file; the commit has to find it. The QFile closes at the end of this block,
            // which puts the 4096 bytes on disk before commit() looks.
            QFile other(f.temporaryName());
            ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
            other.write(big);
        } else {
            EXPECT_EQ(f.device()->write(big), -1);
            // These four bytes would fit under the limit by themselves (0 + 4 <= 100), so the
            // refusal comes from the failure before them and not from their own size.
            EXPECT_EQ(f.device()->write("more"), -1) << "a failed write fails every later one";
        }
        EXPECT_FALSE(f.commit());
        // errorString() carries the system's own words for a full disk, while the person gets the
        // Spanish clause checked below.
        EXPECT_TRUE(f.errorString().contains(QStringLiteral("No space left"))) << f.errorString().toStdString();
        // A second commit must fail as well, and without another notice: the list compared next
        // holds one text after both calls.
        EXPECT_FALSE(f.commit());
        // The cause, in Spanish, once.
        EXPECT_EQ(told.texts,
                  QStringList{QStringLiteral("El Archivo [ %1 ] no se Pudo Grabar Completo: el disco está lleno").arg(name)});
        EXPECT_EQ(filesIn(dir), c.earlier ? QStringList{QStringLiteral("out.pdf")} : QStringList());
        if (c.earlier) {
            EXPECT_EQ(readAll(name), kEarlier);
        }
    }
}

// A caller that tells a failure in its own box holds what the file tells
// (its text and the cause apart); what it does not take is told when the
// hold goes, so nothing told is lost, and a hold inside another keeps its
// own.
TEST(OutputFile, AHeldFailureGivesItsCauseAndWhatIsNotTakenIsToldLater)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.pdf"));
    const QString full = QStringLiteral("El Archivo [ %1 ] no se Pudo Grabar Completo: el disco está lleno").arg(name);
    // kEarlier is 25 bytes long, so a limit of 10 refuses it, and both writes in this test fail.
    DiskLimit disk(10);
    Told told;
    QList<HeldNotice> taken;
    {
        // The first failure is held by `inner` and taken there. "otro aviso" stays in `inner` and
        // passes to `outer` when the inner block ends, not to the sink. takeText() removes it from
        // `outer`, so only the second failure is left to reach the sink when `outer` goes, which
        // is why one text is expected at the end.
        HeldNotices outer;
        {
            HeldNotices inner;
            QString error;
            EXPECT_FALSE(OutputFile::write(name, kEarlier, &error));
            taken = inner.take();
            tellUser(QStringLiteral("otro aviso"));
        }
        EXPECT_TRUE(told.texts.isEmpty()) << told.texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(outer.takeText(), QStringLiteral("otro aviso"));
        // A caller that passes no place for the error text still has the failure told through the
        // notices.
        EXPECT_FALSE(OutputFile::write(name, kEarlier, nullptr));
    }
    // An ASSERT, because the lines below index the list and would read past its end if nothing had
    // been taken.
    ASSERT_EQ(taken.size(), 1);
    EXPECT_EQ(taken[0].text, full);
    EXPECT_EQ(taken[0].cause, QStringLiteral("el disco está lleno"));
    EXPECT_EQ(told.texts, QStringList{full});
}

TEST(OutputFile, AnAbandonedWriteLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("out.rtf"));
    put(name, kEarlier);
    {
        // commit() is not called, so the end of this block has to drop the temporary file and
        // leave the target alone.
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
    // KilledBySignal accepts only a child that died of SIGKILL. If the hook never raises it, the
    // child reaches std::exit(0) and the check fails.
    EXPECT_EXIT(
        {
            OutputFile::setWriteHookForTesting([](qint64 written, qint64) {
                // The count is of bytes before the current write. If the hook is asked once per
                // 100-byte write, the eleventh sees 1000, which is not above the limit, and the
                // twelfth sees 1100 and dies with most of the file still to come.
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
    // Both are open before either writes, so each needs a temporary file of its own. b commits its
    // 10 bytes first; a then replaces them with its 5000, written half before and half after b's
    // commit, and no byte of b may remain.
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
        const char *told; // to the person
    } cases[] = {
        {dir.filePath(QStringLiteral("missing/out.txt")), "missing", "su carpeta no existe"},
        {dir.path(), "is a folder", "ese nombre es el de una carpeta"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        QString error;
        Told told;
        // Both targets fail before a byte is written, so the notice says "no se Pudo Crear" and
        // not "no se Pudo Grabar Completo". `error` gets the words for the program, the sink those
        // for the person.
        EXPECT_FALSE(OutputFile::write(c.target, "x", &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.said))) << error.toStdString();
        // One arg() call with both values fills the places in a single pass, so a percent sign in
        // the path cannot be taken for a place to fill.
        EXPECT_EQ(told.texts, QStringList{QStringLiteral("El Archivo [ %1 ] no se Pudo Crear: %2")
                                              .arg(c.target, QString::fromUtf8(c.told))});
    }
}

TEST(OutputFile, KilledExportsLeaveNothingOnceTheNextOneRuns)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("RC04R11.pdf"));
    // 4 << 20 is 4194304 bytes, so 2097152 are written when the writer says "half".
    const qint64 size = 4 << 20;
    // Each round must end with exactly one file. If opening did not clear the leftovers of killed
    // writers, the second round would already find two.
    for (int kill = 0; kill < 3; ++kill) {
        Writer killed(name, 'k', size);
        ASSERT_TRUE(killed.halfway()) << killed.errors().toStdString();
        killed.kill();
        // Its own half file is left; the earlier ones went when it opened.
        const QStringList left = filesIn(dir);
        ASSERT_EQ(left.size(), 1) << left.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(left.first().startsWith(QStringLiteral(".RC04R11.pdf."))) << left.first().toStdString();
    }
    Writer good(name, 'g', size);
    ASSERT_TRUE(good.halfway());
    ASSERT_TRUE(good.finish()) << good.errors().toStdString();
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("RC04R11.pdf")});
    EXPECT_EQ(readAll(name), QByteArray(size, 'g'));
}

TEST(OutputFile, TwoExportsAtOnceBothSucceedAndLeaveOneWholeFile)
{
    // Each writer opens while the other is halfway: neither takes the other's
    // temporary file for a leftover. The one to finish last wins.
    for (const bool firstFinishesFirst : {true, false}) {
        SCOPED_TRACE(firstFinishesFirst ? "first opened finishes first" : "first opened finishes last");
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("RC04R11.pdf"));
        const qint64 size = 2 << 20;
        Writer a(name, 'a', size);
        ASSERT_TRUE(a.halfway()) << a.errors().toStdString();
        // One byte more than a's file, so the length as well as the letter shows whose content was
        // kept.
        Writer b(name, 'b', size + 1);
        ASSERT_TRUE(b.halfway()) << b.errors().toStdString();
        // Two temporary files and no target yet. A count of one would mean that b, on opening, had
        // removed the file a is still writing.
        EXPECT_EQ(filesIn(dir).size(), 2);
        Writer &early = firstFinishesFirst ? a : b, &late = firstFinishesFirst ? b : a;
        EXPECT_TRUE(early.finish()) << early.errors().toStdString();
        EXPECT_TRUE(late.finish()) << late.errors().toStdString();
        EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("RC04R11.pdf")});
        EXPECT_EQ(readAll(name), firstFinishesFirst ? QByteArray(size + 1, 'b') : QByteArray(size, 'a'));
    }
}

TEST(OutputFile, RemovesOnlyTheLeftoversOfItsTargetWhoseWriterIsGone)
{
    const qint64 gone = endedProcessId();
    // 0 would mean that the helper process did not start, and the names built from it would prove
    // nothing.
    ASSERT_GT(gone, 0);
    const QString dead = QString::number(gone), mine = QString::number(qint64(::getpid()));
    // Only the first row is removed: it names this target and an ended process, ends in ".part"
    // and is not locked. Each other row changes one of these things, by a lock, a living process
    // (this one, or process 1), no process id, another target, a longer ending or an id that is
    // not a number, and that one difference must be enough to keep the file.
    const struct
    {
        QString name;
        bool removed;
        bool locked; // a writer elsewhere (another machine sharing the folder) holds its lock
    } cases[] = {
        {QStringLiteral(".out.pdf.%1.0a1b2c.part").arg(dead), true, false},
        {QStringLiteral(".out.pdf.%1.0a1b2c.part").arg(dead), false, true},
        {QStringLiteral(".out.pdf.%1.0a1b2c.part").arg(mine), false, false},
        {QStringLiteral(".out.pdf.1.0a1b2c.part"), false, false},
        {QStringLiteral(".out.pdf.0a1b2c.part"), false, false}, // no writer named
        {QStringLiteral(".other.pdf.%1.0a1b2c.part").arg(dead), false, false},
        {QStringLiteral(".out.pdf.%1.0a1b2c.part.bak").arg(dead), false, false},
        {QStringLiteral(".out.pdf.x%1.0a1b2c.part").arg(dead), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (c.locked ? " (locked)" : ""));
        QTemporaryDir dir;
        const QString leftover = dir.filePath(c.name);
        put(leftover, "half a file");
        // Declared outside the `if` so that the file stays open, and its lock held, until the
        // write below is over.
        QFile lock(leftover);
        if (c.locked) {
            ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
            // An flock belongs to the open file and not to the process, so this one also stands
            // against another open made by the same process. LOCK_NB makes a refused lock fail the
            // test at once, where it would otherwise hang.
            ASSERT_EQ(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
        }
        QString error;
        ASSERT_TRUE(OutputFile::write(dir.filePath(QStringLiteral("out.pdf")), "whole", &error)) << error.toStdString();
        EXPECT_EQ(QFile::exists(leftover), !c.removed);
    }
}
