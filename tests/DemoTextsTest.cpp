// The demo's reports (scripts/demo-reports.txt, as scripts/demo.sh runs
// them) rendered by the built `quovant` on a fresh copy of the demo database
// with the clock fixed, each written file's text compared with the one kept
// in tests/demo-texts/ (named after the file: RC04R11.pdf.txt). A layout or
// data change updates those texts in the same commit:
//   scripts/demo-texts.sh --update [BUILD]
// Word files (.doc) are left out: LibreOffice makes them, slowly, from the
// RTF that is checked already.
#include "DemoReportList.h"
#include "OutputText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::demo::DemoReport;

namespace {

const QString TextsDir = QStringLiteral(QUOVANT_SOURCE_DIR "/tests/demo-texts");
const QString BinDir = QStringLiteral(QUOVANT_BINARY_DIR "/bin");
// The report date of the demo audit, so "Emitido ... el día" and every
// "today" read the same on any day.
const QString FixedNow = QStringLiteral("2010-09-08T10:00:00");

// The variable counts as set whatever its value, an empty one included. In this mode the tests
// below write and delete stored texts in the source tree where they would otherwise report a
// difference.
bool updating() { return qEnvironmentVariableIsSet("QUOVANT_UPDATE_GOLDEN"); }

// The error is dropped here: a list that cannot be read only leaves DemoText without cases. The
// first DemoReportList test reads the list again and fails with the message.
QList<DemoReport> checkedReports()
{
    QString error;
    QList<DemoReport> checked;
    for (const DemoReport &r : qv::demo::demoReports(&error))
        if (r.format != QLatin1String("doc"))
            checked << r;
    return checked;
}

// The stored texts that belong to a report: its layout's file, or its
// numbered parts (RC04R17_01.pdf), in the report's format.
QRegularExpression storedName(const DemoReport &r)
{
    // For layout C04R17 in pdf this matches RC04R17.pdf.txt and RC04R17_01.pdf.txt, but not
    // RC04R17.rtf.txt. The extension is that of the written file, so an xls report owns names
    // ending in .xlsx.txt. The anchors keep a longer name from matching in part.
    return QRegularExpression(QStringLiteral("^R%1(_\\d+)?\\.%2\\.txt$")
                                  .arg(QRegularExpression::escape(r.layout), QRegularExpression::escape(r.extension())));
}

// A file that cannot be opened reads as empty, the same as an empty file, so the caller checks
// that it exists first.
QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool writeText(const QString &path, const QString &text)
{
    QFile f(path);
    // An empty text writes 0 bytes and is still a success; only a negative result is a failed
    // write.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

// The head of `diff -u stored actual`, for the failure message.
QString diffHead(const QString &stored, const QString &actual, const QTemporaryDir &work)
{
    // diff needs both sides as files, so the rendered text goes into the test's temporary folder,
    // outside `out`, where it cannot be taken for a file the report wrote.
    const QString now = work.filePath(QStringLiteral("actual.txt"));
    writeText(now, actual);
    QProcess p;
    p.start(QStringLiteral("diff"), {QStringLiteral("-u"), QStringLiteral("--label"), QStringLiteral("stored"),
                                     QStringLiteral("--label"), QStringLiteral("rendered"), stored, now});
    // The result is not checked, as the caller has already found the texts different: without
    // diff's output the failure is still reported, only with no lines to show.
    p.waitForFinished(30000);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Of 100 lines the message shows the first 40 and then says that 60 more follow.
    const int shown = 40;
    QString head = lines.mid(0, shown).join(QLatin1Char('\n'));
    if (lines.size() > shown)
        head += QStringLiteral("\n... (%1 more diff lines)").arg(lines.size() - shown);
    return head;
}

// `finished` is kept apart from the exit code because the code is read from the process even after
// a kill, when it says nothing about the report.
struct ReportRun
{
    int exitCode = -1;
    bool finished = false;
    QString err;
};

// `quovant report` as scripts/demo.sh calls it, plus --db on the copy.
ReportRun runReport(const DemoReport &r, const QString &database, const QString &out, const QString &config)
{
    // The environment starts as the caller's own, then what could change the texts is fixed or
    // removed, so that a developer's settings for the program do not reach the run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUOVANT_NOW"), FixedNow);
    env.insert(QStringLiteral("QUOVANT_USER"), QStringLiteral("auditor"));
    env.insert(QStringLiteral("QUOVANT_CONFIG_DIR"), config);
    env.remove(QStringLiteral("QUOVANT_DB"));
    env.remove(QStringLiteral("QUOVANT_LOCALE"));
    env.remove(QStringLiteral("QUOVANT_MODULE_PATH"));
    // Not pinned: TZ (dates are the suite's local ones, the clock above is
    // local time too, so no text may move with the zone) and
    // QUOVANT_RESIDENT_PAGES (the texts are the same whether pages stay in
    // memory or go through the page file).
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(BinDir + QStringLiteral("/quovant"),
            {QStringLiteral("report"), r.code, QStringLiteral("--filter"), r.filter, QStringLiteral("--format"), r.format,
             QStringLiteral("--paper"), QStringLiteral("a4"), QStringLiteral("--orientation"), QStringLiteral("portrait"),
             QStringLiteral("--out"), out, QStringLiteral("--db"), database});
    ReportRun run;
    // Five minutes at most. The result is also false when the program could not be started, so a
    // missing binary shows up as a run that did not finish.
    run.finished = p.waitForFinished(300000);
    if (!run.finished) {
        // The second wait lets the killed process end before the caller's temporary folder, which
        // holds its database and output, is removed.
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitCode();
    run.err = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

class DemoText : public ::testing::TestWithParam<DemoReport>
{
};

// Each written file is compared with its stored text, and each stored text of the report must have
// a written file. `stored` begins with all the names that belong to the report and loses one for
// each file written; what is left at the end are parts that are no longer produced.
TEST_P(DemoText, MatchesStoredText)
{
    const DemoReport r = GetParam();
    const std::string what = QStringLiteral("%1 %2 (scripts/demo-reports.txt line %3)")
                                 .arg(r.code, r.format).arg(r.line).toStdString();
    // Each case has its own folder and database copy, so cases may run side by side and nothing
    // one run writes to its database reaches another.
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString database = work.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(QFile::copy(BinDir + QStringLiteral("/quovant-demo.sqlite"), database)) << "no demo database in " << BinDir.toStdString();
    const QString out = work.filePath(QStringLiteral("out"));
    const QString config = work.filePath(QStringLiteral("config"));
    QDir().mkpath(config);

    const ReportRun run = runReport(r, database, out, config);
    ASSERT_TRUE(run.finished) << what << ": did not finish";
    ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.err.toStdString();

    // Names are sorted so that failures come in the order of a report's numbered parts.
    const QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(written.isEmpty()) << what << ": wrote no file\n" << run.err.toStdString();
    const QRegularExpression mine = storedName(r);
    QSet<QString> stored;
    for (const QString &name : QDir(TextsDir).entryList({QStringLiteral("*.txt")}, QDir::Files))
        if (mine.match(name).hasMatch())
            stored.insert(name);

    for (const QString &file : written) {
        const QString name = file + QStringLiteral(".txt");
        // An expectation, not an assertion: a misnamed file is reported and its text is still
        // looked at, along with the files after it.
        EXPECT_TRUE(mine.match(name).hasMatch()) << what << ": wrote " << file.toStdString()
                                                 << ", not named after its layout R" << r.layout.toStdString();
        QString error;
        const QString text = qv::demo::outputText(QDir(out).filePath(file), &error);
        // This one ends the test, so a file whose text cannot be extracted also stops the removal
        // of left-over texts below when updating.
        ASSERT_TRUE(error.isEmpty()) << what << ": " << error.toStdString();
        const QString path = QDir(TextsDir).filePath(name);
        // Must come before the branch on updating(): otherwise the loop at the end would delete
        // the text that was just stored.
        stored.remove(name);
        if (updating()) {
            ASSERT_TRUE(writeText(path, text)) << "cannot write " << path.toStdString();
            continue;
        }
        // Checked before reading, since readText() gives an empty string for a missing file, and
        // the failure would then show as a changed text and not as a new one.
        if (!QFile::exists(path)) {
            ADD_FAILURE() << what << ": wrote " << file.toStdString() << ", which has no stored text "
                          << path.toStdString() << "; scripts/demo-texts.sh --update stores it";
            continue;
        }
        if (readText(path) != text)
            ADD_FAILURE() << what << ": the text of " << file.toStdString() << " differs from "
                          << "tests/demo-texts/" << name.toStdString()
                          << " (scripts/demo-texts.sh --update, after a deliberate change):\n"
                          << diffHead(path, text, work).toStdString();
    }
    // A part the report no longer writes.
    for (const QString &name : std::as_const(stored)) {
        // When updating, a report that went from three parts to two loses the stored text of its
        // third. Otherwise the failure names the part by cutting the four characters of ".txt".
        if (updating())
            QFile::remove(QDir(TextsDir).filePath(name));
        else
            ADD_FAILURE() << what << ": wrote no " << name.chopped(4).toStdString() << " but tests/demo-texts/"
                          << name.toStdString() << " is stored for it";
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoText, ::testing::ValuesIn(checkedReports()),
                         [](const ::testing::TestParamInfo<DemoReport> &info) {
                             // GoogleTest wants these names unique and made of letters, digits and
                             // underscores. The parser's code shape and list of formats ensure the
                             // characters, and the next test checks that no name comes twice.
                             return info.param.caseName().toStdString();
                         });

TEST(DemoReportList, ReadsAndEveryStoredTextHasItsReport)
{
    QString error;
    const QList<DemoReport> reports = qv::demo::demoReports(&error);
    ASSERT_TRUE(error.isEmpty()) << qv::demo::demoReportListPath().toStdString() << ": " << error.toStdString();
    ASSERT_FALSE(reports.isEmpty());
    QSet<QString> cases;
    for (const DemoReport &r : reports) {
        // The filter is not part of the name: the same code, layout and format listed with two
        // filters is a duplicate, as both would be compared with the same stored text.
        EXPECT_FALSE(cases.contains(r.caseName())) << "listed twice: " << r.caseName().toStdString();
        cases.insert(r.caseName());
    }
    // A stored text nobody renders any more would never fail: it must go.
    for (const QString &name : QDir(TextsDir).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
        bool owned = false;
        // A doc report owns nothing, because it is never rendered here. A stored text for its
        // layout needs a report in that text's own format.
        for (const DemoReport &r : reports)
            owned = owned || (r.format != QLatin1String("doc") && storedName(r).match(name).hasMatch());
        if (owned)
            continue;
        if (updating())
            QFile::remove(QDir(TextsDir).filePath(name));
        else
            ADD_FAILURE() << "tests/demo-texts/" << name.toStdString() << " belongs to no report of "
                          << "scripts/demo-reports.txt";
    }
}

TEST(DemoReportList, LineThatCannotBeReadIsNamed)
{
    struct Case
    {
        const char *text;
        const char *error;
    };
    const Case cases[] = {
        {"report C04R01 pdf audit", "line 1: no filter of that name above: \"report C04R01 pdf audit\""},
        {"filter audit X = 1\nreport C04R01 pdf", "line 2: no filter of that name above: \"report C04R01 pdf\""},
        {"filter all\nreport C04R01 odt all", "line 2: not one of the formats pdf rtf htm txt xls doc: \"report C04R01 odt all\""},
        {"filter all\nreport R01 pdf all", "line 2: not a report code: \"report R01 pdf all\""},
        {"filter all\nreport C04R01 pdf all extra", "line 2: more than code, format and filter: \"report C04R01 pdf all extra\""},
        {"filter all\nfilter all", "line 2: the filter is named twice: \"filter all\""},
        {"# note\n\nreprot C04R01 pdf all", "line 3: neither \"filter\" nor \"report\": \"reprot C04R01 pdf all\""},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_TRUE(qv::demo::parseDemoReports(QString::fromUtf8(c.text), &error).isEmpty()) << c.text;
        EXPECT_EQ(error.toStdString(), c.error);
    }

    QString error;
    const QList<DemoReport> read = qv::demo::parseDemoReports(
        QStringLiteral("filter audit AuditoriaId = '2009001'  And X = 1\nfilter all\n"
                       "report C04R40=C04R39 doc audit\nreport C06R61 pdf all\n"),
        &error);
    ASSERT_EQ(read.size(), 2) << error.toStdString();
    EXPECT_EQ(read[0].code, QStringLiteral("C04R40"));
    EXPECT_EQ(read[0].layout, QStringLiteral("C04R39"));
    EXPECT_EQ(read[0].filter, QStringLiteral("AuditoriaId = '2009001'  And X = 1")); // inner blanks kept, as bash's read keeps them
    EXPECT_EQ(read[1].filter, QString());
    EXPECT_EQ(read[1].line, 4);
}

TEST(DemoOutputText, PicturesShownByDigest)
{
    struct Case
    {
        const char *text;
        const char *expected;
    };
    // The count is of the characters that encode the picture. In the RTF case the line break and
    // the blank between the hex digits are left out, so 41, 42 and 43 make 6, and the digits of
    // \picw360 stay in the text. The last case has no picture and must come back unchanged.
    const Case cases[] = {
        {"<img src=\"data:image/png;base64,QUJD\"/>",
         "<img src=\"data:image/png;base64,[picture, 4 characters, sha1 b7eceac98410d063105b40aaeea98ae29db56953]\"/>"},
        {"{\\pict\\pngblip\\picw360 41\n42 43}\\par",
         "{\\pict\\pngblip\\picw360 [picture, 6 characters, sha1 dafee2354e273107581643e9e600a21a6a949277]}\\par"},
        {"no picture \\par", "no picture \\par"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(qv::demo::withPictureDigests(QString::fromUtf8(c.text)).toStdString(), c.expected);
}

} // namespace
