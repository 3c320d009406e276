// The follow-up console "M01SOG" on a database from `qvdb generate` with
// 50,000 observations under follow-up (or the file CONSOLE_BENCH_DB names),
// timed as its user waits:
//   Search/Screen  "Buscar" pressed on the toolbar until the grid has painted
//                  its first rows (events processed, the grid grabbed): the
//                  query, the question about the row count (answered "Si")
//                  and the fill. Counters: the part up to the question and
//                  the part after it;
//   Search/Bare    the same query text through KDProcedure alone, every row
//                  read into the client record set.
// Screen and bare rounds take turns in random order; the ratio of their
// medians is printed last: the screen against its fetch alone. `--print-query`
// prints the search text and ends;
// CONSOLE_BENCH_VIEW=1 or 2 searches grouped by report, or by cycle and
// process; CONSOLE_BENCH_GRAB=FILE.png keeps the grid as it was painted.
#include "automation/ClassRegistry.h"
#include "consoles/ConsoleQueries.h"
#include "consoles/ObservationConsole.h"
#include "data/KDProcedure.h"
#include "grid/Grid.h"
#include "system/SettingsStore.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"
#include "widgets/Toolbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

using namespace QvSeguimiento;

namespace {

constexpr int kObservations = 50000;
// Far fewer rows means the search or the file is not what the figures are about.
constexpr int kLeastRows = 40000;

FObservacionesSeguimiento *g_screen = nullptr;
QElapsedTimer g_clock;
double g_question = 0; // seconds from "Buscar" to the question
QString g_query;
std::map<std::string, double> g_times;

bool Generate(const QString &path)
{
    QProcess qvdb;
    qvdb.start(QStringLiteral(QUOVANT_BINARY_DIR "/bin/qvdb"),
               {QStringLiteral("generate"), path, QStringLiteral("--audits"), QStringLiteral("1000"),
                QStringLiteral("--observations"), QString::number(kObservations), QStringLiteral("--followup")});
    if (!qvdb.waitForFinished(600000) || qvdb.exitStatus() != QProcess::NormalExit || qvdb.exitCode() != 0) {
        std::fprintf(stderr, "qvdb generate: %s\n", qvdb.readAllStandardError().constData());
        return false;
    }
    return true;
}

void Search_Screen(benchmark::State &state)
{
    double question = 0;
    double rest = 0;
    for (auto _ : state) {
        g_question = -1;
        g_clock.start();
        g_screen->TBarMain->click(QStringLiteral("BTN_FIN"));
        QCoreApplication::processEvents();
        const QPixmap painted_grid = g_screen->GRDetail->grab();
        const double painted = double(g_clock.nsecsElapsed()) / 1e9;
        if (g_question < 0 || g_screen->GRDetail->rowCount() < kLeastRows) {
            state.SkipWithError("the search asked nothing or did not fill the grid");
            return;
        }
        state.SetIterationTime(painted);
        if (const QString file = qEnvironmentVariable("CONSOLE_BENCH_GRAB"); !file.isEmpty())
            painted_grid.save(file);
        question += g_question;
        rest += painted - g_question;
    }
    state.counters["to_question_s"] = question / double(state.iterations());
    state.counters["after_si_s"] = rest / double(state.iterations());
    state.counters["rows"] = g_screen->GRDetail->rowCount();
}

void Search_Bare(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        qv::data::KDProcedure procedure;
        auto result = procedure.getData(QStringLiteral("QvSeguimiento"), g_query, qv::Variant::null(), 1);
        rows = result ? result->recordCount() : 0;
        if (rows < kLeastRows) {
            state.SkipWithError("the bare query brought too few rows");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows"] = rows;
}

// One repetition is one search of each kind; seven of each unless told.
BENCHMARK(Search_Screen)->Name("Search/Screen")->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(Search_Bare)->Name("Search/Bare")->Unit(benchmark::kMillisecond)->Iterations(1);

class Collect : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            // The median when there are repetitions, else the one run.
            if (r.run_type == Run::RT_Aggregate ? r.aggregate_name == "median" : r.repetitions <= 1)
                g_times[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QString db = qEnvironmentVariable("CONSOLE_BENCH_DB");
    if (db.isEmpty()) {
        db = dir.filePath(QStringLiteral("bench.sqlite"));
        if (!Generate(db))
            return 1;
    }
    qputenv("QUOVANT_DB", QFile::encodeName(db));
    qputenv("QUOVANT_USER", "admin");
    qv::sys::SettingsStore::setFolder(dir.path());
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    ui->answerYes = true; // "Desea Ver la Información": Si
    ui->onDialog = [](QDialog *, const qv::ui::Shown &shown) {
        if (shown.buttons.contains(QStringLiteral("Yes")))
            g_question = double(g_clock.nsecsElapsed()) / 1e9;
    };

    QWidget container;
    container.resize(1024, 720);
    container.show();
    qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvSeguimiento.CObject"));
    entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QvSeguimiento"));
    entry->set(QStringLiteral("hwnd"), qv::ui::WindowObject::wrap(&container));
    entry->set(QStringLiteral("ObjectName"), QStringLiteral("M01SOG"));
    entry->call(QStringLiteral("Build"));
    g_screen = container.findChild<FObservacionesSeguimiento *>();
    if (!g_screen)
        return 1;
    // Every state: no state box checked adds no condition.
    for (auto *box : g_screen->chkEstadoId)
        box->setChecked(false);
    // CONSOLE_BENCH_VIEW=1 or 2: grouped by report, or by cycle and process.
    const int view = qEnvironmentVariableIntValue("CONSOLE_BENCH_VIEW");
    if (view >= 1 && view <= 2)
        g_screen->optViewAs[view]->setChecked(true);
    QCoreApplication::processEvents();
    g_query = ConsoleQueries::SearchQuery(g_screen->SearchState());
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--print-query") == 0) {
            std::printf("%s\n", g_query.toUtf8().constData());
            g_screen->KillForm();
            return 0;
        }
    }

    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=7";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    // Given first, so the command line can still change them.
    args.insert(args.begin() + 1, {interleave, repetitions, aggregates});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    Collect reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_screen->KillForm();
    const double screen = g_times["Search/Screen"];
    const double bare = g_times["Search/Bare"];
    if (screen > 0 && bare > 0)
        std::printf("\nM01SOG, \"Buscar\" to the painted grid: %.0f ms; the bare query %.0f ms; ratio %.2f\n", screen,
                    bare, screen / bare);
    return 0;
}
