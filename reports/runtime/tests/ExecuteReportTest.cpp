// ExecuteReport: every export format written to the named file, the
// temporary name when none is named, formats that write nothing, and the
// word-processor step of format 5.
#include "FakeData.h"
#include "FakeEngine.h"

#include "runtime/CReportC04.h"
#include "runtime/SaveAsWordDocument.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

using namespace QvInformes;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExecuteReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake::install();
        fakeengine::installExporters();
        fakeengine::Exporter::failing().clear();
        report = std::make_shared<CReportC04>();
        layout = std::make_shared<fakeengine::Layout>(QStringLiteral("RC04R99"), QStringList{});
        report->mReport = layout;
        qputenv("TEMP", temp.path().toLocal8Bit());
        qputenv("QUOVANT_USER", "ana");
    }
    void TearDown() override
    {
        qunsetenv("TEMP");
        qunsetenv("QUOVANT_USER");
        qunsetenv("QUOVANT_SOFFICE");
    }
    QTemporaryDir out, temp;
    std::shared_ptr<CReportC04> report;
    std::shared_ptr<fakeengine::Layout> layout;
};

// Format -> file name given and what the file holds.
TEST_F(ExecuteReportTest, EachFormatWritesTheNamedFile)
{
    const std::tuple<int, const char *, QByteArray> cases[] = {
        {0, "RC04R99.txt", "txt"},
        {1, "RC04R99.rdf", "page document"},
        {2, "RC04R99.pdf", "pdf"},
        {3, "RC04R99.rtf", "{\\rtf1\\ansi Informe de prueba\\par }"},
        {4, "RC04R99.xlsx", "xlsx"},
        {6, "RC04R99.htm", "html"},
        {2, "any.name", "pdf"}, // the given name is used whatever its extension
    };
    for (const auto &[format, name, content] : cases) {
        SCOPED_TRACE(name);
        layout->calls.clear();
        report->ExportFormat = format;
        report->FileSource = out.filePath(QString::fromLatin1(name));
        EXPECT_EQ(report->call(QStringLiteral("ExecuteReport")), qv::Variant(true));
        EXPECT_EQ(readAll(report->FileSource), content);
        EXPECT_EQ(layout->calls, QStringList{QStringLiteral("Run")});
        EXPECT_EQ(report->FileSource, out.filePath(QString::fromLatin1(name)));
    }
    EXPECT_EQ(fakeengine::Exporter::lastVersion(), qv::Variant(7)); // the spreadsheet filter got Version 7
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
}

TEST_F(ExecuteReportTest, WithoutAFileNameWritesAUniqueTemporaryFile)
{
    report->ExportFormat = 2;
    ASSERT_TRUE(report->ExecuteReport());
    const QString first = report->FileSource;
    EXPECT_EQ(QFileInfo(first).absolutePath(), QDir(temp.path()).absolutePath());
    EXPECT_TRUE(first.endsWith(QStringLiteral(".PDF")));
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QStringLiteral("RGana")));
    EXPECT_EQ(report->RetrievePDFInBytes(), QByteArray("pdf"));
    // A second export in the same minute gets a name of its own.
    report->FileSource.clear();
    ASSERT_TRUE(report->ExecuteReport());
    EXPECT_NE(report->FileSource, first);
    EXPECT_EQ(readAll(first), QByteArray("pdf"));
    report->KillReport();
    EXPECT_FALSE(QFile::exists(report->FileSource));
    EXPECT_TRUE(QFile::exists(first));
}

// Format -> extension of the temporary file written when no file is named.
TEST_F(ExecuteReportTest, TemporaryFileTakesTheExtensionOfItsFormat)
{
    const std::pair<int, const char *> cases[] = {
        {0, ".TXT"}, {1, ".RDF"}, {2, ".PDF"}, {3, ".RTF"}, {4, ".XLSX"}, {6, ".HTM"},
    };
    for (const auto &[format, extension] : cases) {
        SCOPED_TRACE(extension);
        report->ExportFormat = format;
        report->FileSource.clear();
        ASSERT_TRUE(report->ExecuteReport());
        EXPECT_TRUE(report->FileSource.endsWith(QString::fromLatin1(extension))) << qPrintable(report->FileSource);
        EXPECT_EQ(QFileInfo(report->FileSource).absolutePath(), QDir(temp.path()).absolutePath());
        EXPECT_FALSE(report->RetrievePDFInBytes().isEmpty());
    }
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 6);
}

TEST_F(ExecuteReportTest, FormatsOutsideTheTableRunTheLayoutAndWriteNothing)
{
    for (int format : {7, -1}) {
        layout->calls.clear();
        report->ExportFormat = format;
        report->FileSource.clear();
        EXPECT_TRUE(report->ExecuteReport());
        EXPECT_EQ(layout->calls, QStringList{QStringLiteral("Run")});
        EXPECT_TRUE(report->FileSource.isEmpty());
    }
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(ExecuteReportTest, NoLayoutOrAFailingFilterGivesFalse)
{
    report->mReport.reset();
    report->ExportFormat = 2;
    EXPECT_FALSE(report->ExecuteReport());
    report->mReport = layout;
    fakeengine::Exporter::failing() << QStringLiteral("pdf");
    report->FileSource = out.filePath(QStringLiteral("RC04R99.pdf"));
    EXPECT_FALSE(report->ExecuteReport());
}

// The empty file that reserved the temporary name does not outlive a failed
// export; a named file the export did not write is not the export's to remove.
TEST_F(ExecuteReportTest, AFailedExportLeavesNoEmptyTemporaryFile)
{
    fakeengine::Exporter::failing() << QStringLiteral("pdf");
    report->ExportFormat = 2;
    EXPECT_FALSE(report->ExecuteReport());
    EXPECT_FALSE(report->FileSource.isEmpty());
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    const QString named = out.filePath(QStringLiteral("RC04R99.pdf"));
    QFile earlier(named);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.close();
    report->FileSource = named;
    EXPECT_FALSE(report->ExecuteReport());
    EXPECT_TRUE(QFile::exists(named));
}

// A failed conversion gives false and leaves nothing in the person's
// folder: no .doc, and no intermediate RTF (an earlier file of that name
// stays as it was). Regression: it once deleted the RTF and told success,
// and later left the RTF behind.
TEST_F(ExecuteReportTest, FailedDocConversionLeavesNothingAndGivesFalse)
{
    report->ExportFormat = 5;
    const QString rtf = out.filePath(QStringLiteral("RC04R99.rtf"));
    for (const char *program : {"/bin/false", "/nonexistent/soffice"}) {
        SCOPED_TRACE(program);
        qputenv("QUOVANT_SOFFICE", program);
        report->FileSource = rtf;
        EXPECT_FALSE(report->ExecuteReport());
        EXPECT_EQ(report->FileSource, rtf);
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        report->FileSource.clear();
        EXPECT_FALSE(report->ExecuteReport());
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
    QFile earlier(rtf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    report->FileSource = rtf;
    EXPECT_FALSE(report->ExecuteReport());
    EXPECT_EQ(readAll(rtf), QByteArray("earlier"));
}

// A stand-in word processor that starts a converter of its own (as
// LibreOffice's launcher starts soffice.bin), notes its pid, then ends as
// `ending` says: "fail" exits 1 at once, "hang" never finishes.
QString fakeWordProcessor(const QString &folder, const char *ending)
{
    const QString script = folder + QStringLiteral("/soffice-") + QLatin1String(ending);
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\nsleep 600 &\necho $! > \"$QUOVANT_TEST_PIDS\"\n");
    f.write(qstrcmp(ending, "fail") == 0 ? "exit 1\n" : "wait\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// Alive and not a zombie waiting for a parent to reap it.
bool processRuns(qint64 pid)
{
    if (pid <= 0 || ::kill(pid_t(pid), 0) != 0)
        return false;
    const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close < 0 || stat.mid(close + 2, 1) != "Z";
}

// Regression: a conversion that failed or timed out ended only the
// launcher; its converter went on as an orphan. Each failure, and a word
// processor that cannot be started, is told in Spanish naming the .doc.
TEST(SaveAsWordDocumentTest, AFailedOrTimedOutConversionEndsTheWholeWordProcessor)
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("RC04R99.rtf"));
    QFile input(rtf);
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write("{\\rtf1\\ansi prueba\\par }");
    input.close();
    const QString pids = dir.filePath(QStringLiteral("converter.pid"));
    qputenv("QUOVANT_TEST_PIDS", pids.toLocal8Bit());
    const QString doc = WordDocumentName(rtf);
    const struct
    {
        const char *ending; // null: no such program
        const char *cause;
    } cases[] = {
        {"fail", "el procesador de textos terminó con error (código 1)"},
        {"hang", "el procesador de textos no terminó en 2 segundos"},
        {nullptr, "el procesador de textos \"%1\" (LibreOffice) no se pudo iniciar; no está instalado, no está en el "
                  "PATH o no se puede ejecutar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ending ? c.ending : "missing");
        QFile::remove(pids);
        const QString program = c.ending ? fakeWordProcessor(dir.path(), c.ending) : dir.filePath(QStringLiteral("no-soffice"));
        qputenv("QUOVANT_SOFFICE", program.toLocal8Bit());
        WordConversionFailure failure;
        EXPECT_FALSE(SaveAsWordDocument(rtf, doc, &failure, 2000));
        EXPECT_FALSE(failure.detail.isEmpty());
        EXPECT_EQ(failure.cause.toStdString(),
                  QStringLiteral("el documento \"%1\" no se pudo convertir: %2")
                      .arg(doc, QString::fromUtf8(c.cause).replace(QStringLiteral("%1"), program))
                      .toStdString());
        EXPECT_FALSE(QFile::exists(doc));
        if (!c.ending)
            continue;
        const qint64 converter = readAll(pids).trimmed().toLongLong();
        ASSERT_GT(converter, 0);
        // Killed, then reaped by its new parent: give that a moment.
        for (int i = 0; i < 50 && processRuns(converter); ++i)
            QThread::msleep(100);
        EXPECT_FALSE(processRuns(converter)) << converter;
    }
    qunsetenv("QUOVANT_SOFFICE");
    qunsetenv("QUOVANT_TEST_PIDS");
}

// A process of /proc as far as the test needs it.
struct ProcessEntry
{
    qint64 pid = 0;
    qint64 group = 0;
    QByteArray name;    // the program's short name
    QByteArray command; // the arguments joined by blanks
};

// The processes now running (zombies left out).
QList<ProcessEntry> runningProcesses()
{
    QList<ProcessEntry> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
        const qsizetype open = stat.indexOf('('), close = stat.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
        if (fields.size() < 3 || fields[0] == "Z")
            continue;
        ProcessEntry p;
        p.pid = pid;
        p.group = fields[2].toLongLong();
        p.name = stat.mid(open + 1, close - open - 1);
        p.command = readAll(QStringLiteral("/proc/%1/cmdline").arg(pid)).replace('\0', ' ');
        found << p;
    }
    return found;
}

// The process group of the converter whose command line names `marker`,
// once a process called `converter` runs in it; 0 when there is none.
qint64 converterGroup(const QByteArray &marker, const QByteArray &converter)
{
    const QList<ProcessEntry> all = runningProcesses();
    for (const ProcessEntry &launcher : all)
        if (launcher.command.contains(marker))
            for (const ProcessEntry &p : all)
                if (p.group == launcher.group && p.name == converter)
                    return launcher.group;
    return 0;
}

QList<ProcessEntry> groupMembers(qint64 group)
{
    QList<ProcessEntry> members;
    for (const ProcessEntry &p : runningProcesses())
        if (p.group == group)
            members << p;
    return members;
}

// The export the next test kills: converts QUOVANT_TEST_KILLED_EXPORT and
// waits there until it is killed (the stand-in word processor never ends).
TEST(SaveAsWordDocumentTest, KilledExportStandIn)
{
    const QString rtf = qEnvironmentVariable("QUOVANT_TEST_KILLED_EXPORT");
    if (rtf.isEmpty())
        GTEST_SKIP() << "started by AKilledExportLeavesNoConverter";
    WordConversionFailure failure;
    SaveAsWordDocument(rtf, WordDocumentName(rtf), &failure);
}

// Regression: a .doc export killed while converting left the word
// processor converting on, with no parent, for good. Now nothing of the
// converter's group outlives the export by more than a moment: with a
// stand-in that starts a converter of its own, and with LibreOffice, whose
// launcher starts soffice.bin.
TEST(SaveAsWordDocumentTest, AKilledExportLeavesNoConverter)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString rtf = dir.filePath(QStringLiteral("RC04R99.rtf"));
    QFile input(rtf);
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write("{\\rtf1\\ansi prueba\\par }");
    input.close();
    struct Case
    {
        const char *name;
        QString program;
        QByteArray converter;
    };
    QList<Case> cases{{"stand-in", fakeWordProcessor(dir.path(), "hang"), "sleep"}};
    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        cases.append({"LibreOffice", QString(), "soffice.bin"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The export's temporary folder names its converter's command line.
        const QString temp = dir.filePath(QLatin1String(c.name) + QStringLiteral("-tmp"));
        ASSERT_TRUE(QDir().mkpath(temp));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUOVANT_TEST_KILLED_EXPORT"), rtf);
        env.insert(QStringLiteral("QUOVANT_TEST_PIDS"), dir.filePath(QStringLiteral("converter.pid")));
        env.insert(QStringLiteral("TMPDIR"), temp);
        if (c.program.isEmpty())
            env.remove(QStringLiteral("QUOVANT_SOFFICE"));
        else
            env.insert(QStringLiteral("QUOVANT_SOFFICE"), c.program);
        QProcess exporter;
        exporter.setProcessEnvironment(env);
        exporter.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=SaveAsWordDocumentTest.KilledExportStandIn")});
        ASSERT_TRUE(exporter.waitForStarted());

        qint64 group = 0;
        QDeadlineTimer started(120000);
        while (!group && exporter.state() == QProcess::Running && !started.hasExpired()) {
            group = converterGroup(temp.toLocal8Bit(), c.converter);
            if (!group)
                QThread::msleep(20);
        }
        if (!group) {
            exporter.kill();
            exporter.waitForFinished();
            // LibreOffice may be done before its converter is seen; the
            // stand-in never is.
            ASSERT_NE(c.converter, QByteArray("sleep")) << "the stand-in converter never ran";
            continue;
        }
        ::kill(pid_t(exporter.processId()), SIGKILL);
        ASSERT_TRUE(exporter.waitForFinished());

        // Killed by the kernel and the watchdog at once; reaped by whoever
        // inherits them, which takes a moment.
        QDeadlineTimer gone(5000);
        QList<ProcessEntry> left = groupMembers(group);
        while (!left.isEmpty() && !gone.hasExpired()) {
            QThread::msleep(20);
            left = groupMembers(group);
        }
        for (const ProcessEntry &p : left)
            ADD_FAILURE() << "still running: " << p.pid << " " << p.command.toStdString();
    }
}

// A stand-in word processor that converts once QUOVANT_TEST_GATE names a
// file that exists: it notes its pid in QUOVANT_TEST_PIDS, waits for the
// file, then writes its input as the document LibreOffice would.
QString gatedWordProcessor(const QString &folder)
{
    const QString script = folder + QStringLiteral("/soffice-gated");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n"
            "for a; do [ \"$prev\" = --outdir ] && out=$a; prev=$a; done\n"
            "echo $$ > \"$QUOVANT_TEST_PIDS\"\n"
            "while [ ! -e \"$QUOVANT_TEST_GATE\" ]; do sleep 0.05; done\n"
            "cp \"$prev\" \"$out/document.doc\"\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// The .doc export the next tests run in a process of their own: format 5
// into QUOVANT_TEST_DOC_EXPORT, in the temporary folder QUOVANT_TEST_TEMP,
// with the word processor QUOVANT_SOFFICE names; exits 0 once it wrote the
// .doc.
TEST_F(ExecuteReportTest, DocExportStandIn)
{
    const QString rtf = qEnvironmentVariable("QUOVANT_TEST_DOC_EXPORT");
    if (rtf.isEmpty())
        GTEST_SKIP() << "started by the tests of killed and concurrent .doc exports";
    qputenv("TEMP", qgetenv("QUOVANT_TEST_TEMP"));
    report->ExportFormat = 5;
    report->FileSource = rtf;
    ASSERT_TRUE(report->ExecuteReport());
    ASSERT_TRUE(QFile::exists(WordDocumentName(rtf)));
}

class DocExportFoldersTest : public ExecuteReportTest
{
protected:
    void SetUp() override
    {
        ExecuteReportTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // The temporary folder of every export, and the one LibreOffice
        // would use of its own: both in `dir`, whose name then marks the
        // converters of these exports.
        ASSERT_TRUE(QDir().mkpath(tempFolder()) && QDir().mkpath(systemTemp()));
        qputenv("TEMP", tempFolder().toLocal8Bit());
        gated = gatedWordProcessor(dir.path());
        // The export in this process converts at once.
        QFile(dir.filePath(QStringLiteral("open"))).open(QIODevice::WriteOnly);
        qputenv("QUOVANT_TEST_GATE", dir.filePath(QStringLiteral("open")).toLocal8Bit());
        qputenv("QUOVANT_TEST_PIDS", dir.filePath(QStringLiteral("here.pid")).toLocal8Bit());
    }
    void TearDown() override
    {
        ExecuteReportTest::TearDown();
        qunsetenv("QUOVANT_TEST_GATE");
        qunsetenv("QUOVANT_TEST_PIDS");
    }

    // Starts DocExportStandIn into `rtf` with `program` as its word
    // processor (LibreOffice when empty), its converter's pid noted in
    // `pids` and its gate at `gate`.
    void startExport(QProcess &exporter, const QString &program, const QString &rtf, const QString &pids,
                     const QString &gate = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUOVANT_TEST_DOC_EXPORT"), rtf);
        env.insert(QStringLiteral("QUOVANT_TEST_TEMP"), tempFolder());
        env.insert(QStringLiteral("QUOVANT_TEST_PIDS"), pids);
        env.insert(QStringLiteral("QUOVANT_TEST_GATE"), gate);
        env.insert(QStringLiteral("TMPDIR"), systemTemp());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path()); // else Qt makes one in TMPDIR
        if (program.isEmpty())
            env.remove(QStringLiteral("QUOVANT_SOFFICE"));
        else
            env.insert(QStringLiteral("QUOVANT_SOFFICE"), program);
        exporter.setProcessEnvironment(env);
        exporter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        exporter.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=ExecuteReportTest.DocExportStandIn")});
    }

    QString tempFolder() const { return dir.filePath(QStringLiteral("temp")); }
    QString systemTemp() const { return dir.filePath(QStringLiteral("tmpdir")); }

    // Everything in both temporary folders but the stand-in export's own
    // folders (its test's).
    QStringList leftInTemp() const
    {
        QStringList all;
        const QString testFolders = QCoreApplication::applicationName() + QLatin1Char('-');
        for (const QString &folder : {tempFolder(), systemTemp()})
            for (const QString &entry : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                if (!entry.startsWith(testFolders))
                    all << QDir(folder).dirName() + QLatin1Char('/') + entry;
        all.sort();
        return all;
    }

    // Whether a conversion's folder holds a temporary file of the word
    // processor's.
    bool madeTemporaryFiles() const
    {
        QDir folder(tempFolder());
        for (const QString &work : folder.entryList({QStringLiteral("quovant-doc-*")}, QDir::Dirs | QDir::Hidden))
            if (!QDir(folder.filePath(work + QStringLiteral("/tmp"))).isEmpty())
                return true;
        return false;
    }

    // Exports a .doc in this process (the sweep runs first).
    void exportHere(const QString &name)
    {
        qputenv("QUOVANT_SOFFICE", gated.toLocal8Bit());
        report->ExportFormat = 5;
        report->FileSource = out.filePath(name + QStringLiteral(".rtf"));
        ASSERT_TRUE(report->ExecuteReport());
        EXPECT_TRUE(QFile::exists(out.filePath(name + QStringLiteral(".doc"))));
    }

    QTemporaryDir dir;
    QString gated;
};

// Regression: a .doc export killed while converting left its working
// folders (the RTF's, the converter's with its profile) and LibreOffice's
// luNNNN.tmp behind, for good. The next export removes what it left; with
// a stand-in converter, and with LibreOffice itself where installed.
TEST_F(DocExportFoldersTest, TheNextExportSweepsWhatAKilledOneLeft)
{
    struct Case
    {
        const char *name;
        QString program;
        QByteArray converter; // the process that shows the conversion runs
    };
    QList<Case> cases{{"stand-in", fakeWordProcessor(dir.path(), "hang"), "sleep"}};
    if (!QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        cases.append({"LibreOffice", QString(), "soffice.bin"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess killed;
        startExport(killed, c.program, out.filePath(QStringLiteral("killed.rtf")),
                    dir.filePath(QStringLiteral("killed.pid")));
        ASSERT_TRUE(killed.waitForStarted());
        const pid_t exporter = pid_t(killed.processId());
        ASSERT_GT(exporter, 0);
        qint64 group = 0;
        QDeadlineTimer started(120000);
        while (!group && killed.state() == QProcess::Running && !started.hasExpired()) {
            group = converterGroup(dir.path().toLocal8Bit(), c.converter);
            if (!group)
                QThread::msleep(20);
        }
        if (!group) {
            killed.kill();
            killed.waitForFinished();
            ASSERT_NE(c.converter, QByteArray("sleep")) << "the stand-in converter never ran";
            continue; // LibreOffice was done before it was seen converting
        }
        // LibreOffice is killed once it made files of its own (luNNNN.tmp).
        QDeadlineTimer working(60000);
        while (c.program.isEmpty() && !madeTemporaryFiles() && killed.state() == QProcess::Running
               && !working.hasExpired())
            QThread::msleep(20);
        if (killed.state() == QProcess::Running)
            ::kill(exporter, SIGKILL);
        ASSERT_TRUE(killed.waitForFinished() || killed.state() == QProcess::NotRunning);
        if (killed.exitStatus() == QProcess::NormalExit) {
            ASSERT_NE(c.converter, QByteArray("sleep")) << "the stand-in converter finished";
            continue; // LibreOffice was done before it was killed
        }
        QDeadlineTimer gone(5000);
        while (!groupMembers(group).isEmpty() && !gone.hasExpired())
            QThread::msleep(20);
        // The export's folder and the conversion's, in the temporary folder;
        // nothing of LibreOffice's outside them.
        const QStringList left = leftInTemp();
        EXPECT_EQ(left.size(), 2) << left.join(QLatin1Char(' ')).toStdString();
        for (const QString &entry : left)
            EXPECT_TRUE(entry.startsWith(QStringLiteral("temp/quovant-doc-")))
                << entry.toStdString();

        exportHere(QStringLiteral("next"));
        EXPECT_EQ(leftInTemp().join(QLatin1Char(' ')).toStdString(), "");
    }
}

// Another process's export, still converting, keeps its folders through
// this one's sweep and finishes with its .doc.
TEST_F(DocExportFoldersTest, AnExportStillRunningKeepsItsFoldersAndFinishes)
{
    QProcess running;
    const QString pids = dir.filePath(QStringLiteral("running.pid"));
    const QString gate = dir.filePath(QStringLiteral("gate"));
    startExport(running, gated, out.filePath(QStringLiteral("running.rtf")), pids, gate);
    ASSERT_TRUE(running.waitForStarted());
    QDeadlineTimer started(30000);
    while (readAll(pids).trimmed().isEmpty() && running.state() == QProcess::Running && !started.hasExpired())
        QThread::msleep(20);
    const QStringList held = leftInTemp();
    EXPECT_EQ(held.size(), 2) << held.join(QLatin1Char(' ')).toStdString();

    exportHere(QStringLiteral("here"));
    EXPECT_EQ(leftInTemp().join(QLatin1Char(' ')).toStdString(), held.join(QLatin1Char(' ')).toStdString());

    QFile(gate).open(QIODevice::WriteOnly);
    ASSERT_TRUE(running.waitForFinished(30000));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("running.doc"))));
    EXPECT_EQ(leftInTemp().join(QLatin1Char(' ')).toStdString(), "");
}

TEST_F(ExecuteReportTest, DocFormatLeavesOnlyTheDocBesideTheNamedRtf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    report->ExportFormat = 5;
    report->FileSource = out.filePath(QStringLiteral("RC04R99.rtf"));
    ASSERT_TRUE(report->ExecuteReport());
    const QString doc = out.filePath(QStringLiteral("RC04R99.doc"));
    ASSERT_TRUE(QFile::exists(doc));
    EXPECT_FALSE(QFile::exists(report->FileSource));
    EXPECT_EQ(report->FileSource, out.filePath(QStringLiteral("RC04R99.rtf")));
    // A Word 97 document is an OLE compound file.
    EXPECT_TRUE(readAll(doc).startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")));
    EXPECT_TRUE(report->RetrievePDFInBytes().isEmpty());

    // Without a named file the .doc stands beside the temporary RTF.
    report->FileSource.clear();
    ASSERT_TRUE(report->ExecuteReport());
    EXPECT_TRUE(report->FileSource.endsWith(QStringLiteral(".RTF")));
    EXPECT_FALSE(QFile::exists(report->FileSource));
    EXPECT_TRUE(QFile::exists(WordDocumentName(report->FileSource)));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 1);
}

TEST(WordDocumentNameTest, TheRtfExtensionBecomesDoc)
{
    EXPECT_EQ(WordDocumentName(QStringLiteral("/out/RC04R01.rtf")), QStringLiteral("/out/RC04R01.doc"));
    EXPECT_EQ(WordDocumentName(QStringLiteral("/tmp/RGana09150712_001.RTF")), QStringLiteral("/tmp/RGana09150712_001.doc"));
}

} // namespace
