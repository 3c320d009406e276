// The CI's stage runner (scripts/ci-stages.sh), sourced as .ci/run sources
// it, on stand-in stages with a limit of 3 seconds: only a stage the limit
// stopped is cut, and a cut names what did not run and records at least the
// time it ran; a stage killed or crashed before the limit fails the run.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A run as .ci/run makes it, for one part: started only when it fits,
// then capped and recorded. The part is expected to take 1 s (2 core-seconds
// on 2 cores) within a budget of 2 s; the limit stops it 5 s after the start
// (the stage's own cap a second less when the clock ticks before it starts)
// and a stage stopped there has 1 s to end before it is killed.
const char *const kDriver = R"(set -euo pipefail
source "$STAGES"
start=$SECONDS budget=2 limit=5 grace=1 cores=2 times="$WORK/ci-times"
declare -A core_seconds=([stand-in]=2)
if fits stand-in; then
  capped "the stand-in" --left $LISTER -- bash "$WORK/stage.sh"
  record_stage stand-in "$stage_seconds"
else
  skip "the stand-in" stand-in
fi
)";

struct Ended
{
    int exitCode = -1;
    QString output;
    QString told; // the runner's own lines
};

class StageRun : public ::testing::Test
{
protected:
    QTemporaryDir work;

    // A small ctest project whose tests the stand-in stage runs, one at a
    // time in the order given.
    void ctestProject(const QString &tests)
    {
        QDir().mkpath(work.filePath(QStringLiteral("project")));
        QFile list(work.filePath(QStringLiteral("project/CMakeLists.txt")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(QStringLiteral("cmake_minimum_required(VERSION 3.20)\nproject(standin NONE)\nenable_testing()\n%1\n")
                       .arg(tests)
                       .toUtf8());
        list.close();
        QProcess cmake;
        cmake.setProcessChannelMode(QProcess::MergedChannels);
        cmake.start(QStringLiteral("cmake"), {QStringLiteral("-S"), work.filePath(QStringLiteral("project")),
                                              QStringLiteral("-B"), work.filePath(QStringLiteral("build"))});
        ASSERT_TRUE(cmake.waitForFinished(60000));
        ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAll().toStdString();
    }

    Ended run(const QString &stage, const QString &lister)
    {
        QFile script(work.filePath(QStringLiteral("stage.sh")));
        if (script.open(QIODevice::WriteOnly))
            script.write(stage.toUtf8());
        script.close();
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("STAGES"), QStringLiteral(QUOVANT_SOURCE_DIR "/scripts/ci-stages.sh"));
        env.insert(QStringLiteral("WORK"), work.path());
        env.insert(QStringLiteral("LISTER"), QString(lister).replace(QStringLiteral("$WORK"), work.path()));
        shell.setProcessEnvironment(env);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), QString::fromUtf8(kDriver)});
        Ended r;
        if (!shell.waitForFinished(60000)) {
            shell.kill();
            shell.waitForFinished();
            r.output = QStringLiteral("the driver did not end");
            return r;
        }
        r.exitCode = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
        r.output = QString::fromUtf8(shell.readAll());
        for (const QString &line : r.output.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("ci: ")))
                r.told += line + QLatin1Char('\n');
        return r;
    }

    // The part's recorded seconds, -1 when none.
    int recorded()
    {
        QFile times(work.filePath(QStringLiteral("ci-times")));
        if (!times.open(QIODevice::ReadOnly))
            return -1;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^stand-in 2 (\\d+)$"), QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(times.readAll()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

// Quick ones, then one still running at the limit, then two never started.
// A parameterized case's name carries its parameter after a space.
const char *const kCutTests = "add_test(NAME Quick.One COMMAND true)\n"
                              "add_test(NAME \"Quick.Two  # GetParam() = 2\" COMMAND true)\n"
                              "add_test(NAME Slow.Sleeps COMMAND sleep 60)\n"
                              "add_test(NAME Later.One COMMAND true)\n"
                              "add_test(NAME Later.Two COMMAND true)\n";
const char *const kRunTests = "ctest --test-dir \"$WORK/build\" -j1\n";
const char *const kCtestLeft = "ctest_left $WORK/build";

// What the runner keeps of the part's length.
enum class Record
{
    None,          // a failed run records nothing
    ItsLength,     // ended in time: what it took, 1 to 2 s here
    AtLeastItsRun, // cut: at least the time it ran, as its line tells it
};

struct StageCase
{
    const char *name;
    const char *tests; // a ctest project's tests the stage runs, or null
    const char *stage; // the stand-in stage
    const char *lister;
    bool passes;
    const char *told; // a pattern the runner's lines match (a cut's run time its first group); null, it says nothing
    Record record;
};

void PrintTo(const StageCase &c, std::ostream *os) { *os << c.name; }

const StageCase kCases[] = {
    {"EndsWithinTheLimit", nullptr, "sleep 1", "fuzz_left", true, nullptr, Record::ItsLength},
    // the out-of-memory killer, say
    {"KilledAtItsFirstSecond", nullptr, "sleep 0.2; kill -KILL $$", "fuzz_left", false,
     "^ci: the stand-in failed \\(status 137, signal KILL\\) after [01] s, before the 5 s limit$", Record::None},
    {"CrashedBeforeTheLimit", nullptr, "sleep 0.2; kill -SEGV $$", "fuzz_left", false,
     "^ci: the stand-in failed \\(status 139, signal SEGV\\) after [01] s, before the 5 s limit$", Record::None},
    {"EndedWith124OfItsOwn", nullptr, "exit 124", "fuzz_left", false,
     "^ci: the stand-in failed \\(status 124\\) after [01] s, before the 5 s limit$", Record::None},
    {"RunningAtTheLimit", kCutTests, kRunTests, kCtestLeft, true,
     "^ci: the stand-in cut at the 5 s limit, after (\\d) s of its own: what had run passed; "
     "3 of its 5 tests did not run: Slow\\.Sleeps, Later\\.\\*$",
     Record::AtLeastItsRun},
    // stopped at the limit, it does not end until it is killed a second later
    {"DeafToTheStopAtTheLimit", nullptr, "trap '' TERM; sleep 60", "fuzz_left", true,
     "^ci: the stand-in cut at the 5 s limit, after (\\d) s of its own: what had run passed; the rest did not run$",
     Record::AtLeastItsRun},
    {"AFailedTestBeforeTheCut",
     "add_test(NAME Fails.One COMMAND false)\nadd_test(NAME Slow.Sleeps COMMAND sleep 60)\n", kRunTests, kCtestLeft,
     false, "^ci: the stand-in failed before it was cut at the 5 s limit$", Record::None},
    {"FuzzTargetsAtTheCut", nullptr,
     "echo 'fuzz: a for 30s'; echo 'fuzz: a: stat::number_of_executed_units: 90'; echo 'fuzz: b for 30s'; sleep 60",
     "fuzz_left a b c", true,
     "^ci: the stand-in cut at the 5 s limit, after (\\d) s of its own: what had run passed; "
     "fuzz targets that did not run to their end: b, c$",
     Record::AtLeastItsRun},
};

class CappedStage : public StageRun, public ::testing::WithParamInterface<StageCase>
{
};

TEST_P(CappedStage, IsCutOnlyWhenTheLimitStoppedIt)
{
    const StageCase &c = GetParam();
    ASSERT_TRUE(work.isValid());
    if (c.tests) {
        ASSERT_NO_FATAL_FAILURE(ctestProject(QString::fromUtf8(c.tests)));
    }
    const Ended r = run(QString::fromUtf8(c.stage), QString::fromUtf8(c.lister));
    const std::string output = r.output.toStdString();
    EXPECT_EQ(r.exitCode == 0, c.passes) << "status " << r.exitCode << "\n" << output;
    QRegularExpressionMatch line;
    if (c.told) {
        line = QRegularExpression(QString::fromUtf8(c.told), QRegularExpression::MultilineOption).match(r.told);
        EXPECT_TRUE(line.hasMatch()) << output;
    } else {
        EXPECT_EQ(r.told, QString()) << output;
    }
    const int seconds = recorded();
    switch (c.record) {
    case Record::None:
        EXPECT_EQ(seconds, -1) << output;
        break;
    case Record::ItsLength:
        EXPECT_TRUE(seconds >= 1 && seconds <= 2) << seconds << "\n" << output;
        break;
    case Record::AtLeastItsRun: {
        // its cap is the limit less the second or two the run took to start it
        const int ran = line.captured(1).toInt();
        EXPECT_GE(ran, 3) << output;
        EXPECT_GE(seconds, ran) << output;
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(CiStages, CappedStage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StageCase> &info) { return std::string(info.param.name); });

using StagePlan = StageRun;

// Expected to take 1 s, the part runs until the limit cuts it: the next run
// on this machine expects at least the time it ran, so within the same
// budget it does not start it to be cut at the same place again.
TEST_F(StagePlan, APartCutOnceIsNotStartedAgainExpectingLess)
{
    ASSERT_TRUE(work.isValid());
    ASSERT_NO_FATAL_FAILURE(ctestProject(QString::fromUtf8(kCutTests)));
    const Ended first = run(QString::fromUtf8(kRunTests), QString::fromUtf8(kCtestLeft));
    ASSERT_EQ(first.exitCode, 0) << first.output.toStdString();
    ASSERT_TRUE(first.told.contains(QStringLiteral(" cut at the 5 s limit"))) << first.output.toStdString();

    const Ended second = run(QString::fromUtf8(kRunTests), QString::fromUtf8(kCtestLeft));
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
    EXPECT_TRUE(second.told.contains(QRegularExpression(QStringLiteral("^ci: the stand-in skipped: expected [3-9] s, "),
                                                        QRegularExpression::MultilineOption)))
        << second.output.toStdString();
    EXPECT_FALSE(second.output.contains(QStringLiteral("Start 1:"))) << second.output.toStdString();
}

} // namespace
