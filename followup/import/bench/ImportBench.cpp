// The workbook import on a copy of the demo database:
//   Read/xlsx, Read/xls  10,000 rows of 31 columns read into the grid
//                        (workbooks written by libxlsxwriter and xlwt);
//   Store                the 10,000 rows stored in one run (observation and
//                        snapshot each), removed again between runs;
//   Read/R1, Read/R2     hostile workbooks: one cell at column XFD on each of
//                        4,000 rows (read: no row in the 31 columns), and
//                        500 MB of sheet (refused); each to answer within 2 s.
// Each prints its rows per second; the hostile ones the peak memory.
#include "data/SqliteConnection.h"
#include "grid/Grid.h"
#include "import/FObservacionesImportacionExcel.h"
#include "runtime/ModuleSettings.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"
#include "workbook/testing/WorkbookFixtures.h"
#include "workbook/testing/ZipFixtures.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace QvSeguimiento;

namespace {

constexpr int kRows = 10000;
FObservacionesImportacionExcel *g_screen = nullptr;
QString g_xlsx;
QString g_xls;
QString g_db;
QString g_r1;
QString g_r2;

void Read(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        if (!g_screen->ReadWorkbookFile(path) || g_screen->GRDetail->rowCount() != kRows)
            state.SkipWithError("the workbook was not read whole");
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_ReadXlsx(benchmark::State &state) { Read(state, g_xlsx); }
void BM_ReadXls(benchmark::State &state) { Read(state, g_xls); }

void BM_Store(benchmark::State &state)
{
    if (!g_screen->ReadWorkbookFile(g_xlsx)) {
        state.SkipWithError("the workbook was not read");
        return;
    }
    qv::data::SqliteConnection db;
    db.open(g_db);
    for (auto _ : state) {
        if (!g_screen->IncorporateObservaciones())
            state.SkipWithError("the rows were not stored");
        state.PauseTiming();
        db.exec(QStringLiteral("Delete From ObservacionesSeguimientoHistorico Where ObservacionSeguimientoNumero Like 'W-%'; "
                               "Delete From ObservacionesSeguimiento Where ObservacionSeguimientoNumero Like 'W-%'"));
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
}

void Hostile(benchmark::State &state, const QString &path, bool read)
{
    for (auto _ : state) {
        if (g_screen->ReadWorkbookFile(path) != read || g_screen->GRDetail->rowCount() != 0)
            state.SkipWithError(read ? "R1 was not read" : "R2 was not refused");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_ReadR1(benchmark::State &state) { Hostile(state, g_r1, true); }
void BM_ReadR2(benchmark::State &state) { Hostile(state, g_r2, false); }

BENCHMARK(BM_ReadR1)->Name("Read/R1")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadR2)->Name("Read/R2")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXlsx)->Name("Read/xlsx")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXls)->Name("Read/xls")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Store)->Name("Store")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_db = dir.filePath(QStringLiteral("bench.sqlite"));
    if (!QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"), g_db))
        return 1;
    QFile::setPermissions(g_db, QFile::ReadOwner | QFile::WriteOwner);
    qputenv("QUOVANT_DB", QFile::encodeName(g_db));
    qputenv("QUOVANT_USER", "admin");
    g_xlsx = dir.filePath(QStringLiteral("filas.xlsx"));
    g_xls = dir.filePath(QStringLiteral("filas.xls"));
    g_r1 = dir.filePath(QStringLiteral("r1.xlsx"));
    g_r2 = dir.filePath(QStringLiteral("r2.xlsx"));
    if (!qv::workbook::testing::writeFarRightFixture(g_r1, 4000)
        || !qv::workbook::testing::writeZip(g_r2, qv::workbook::testing::workbookPieces(
                                                      qv::workbook::testing::denseSheet(500LL * 1024 * 1024)))) {
        std::fprintf(stderr, "cannot write the hostile workbooks\n");
        return 1;
    }
    const auto rows = qv::workbook::testing::importRows(kRows);
    QString why;
    if (!qv::workbook::testing::writeXlsxFixture(g_xlsx, rows) || !qv::workbook::testing::writeXlsFixture(g_xls, rows, &why)) {
        std::fprintf(stderr, "cannot write the workbooks: %s\n", qPrintable(why));
        return 1;
    }
    qv::ui::UnattendedUi::install();
    Settings().mApplicationName = QStringLiteral("QvSeguimiento");
    LoadRegionalSettings();
    LoadApplicationParameters();
    LoadCurrentUser();
    QWidget container;
    container.resize(1024, 720);
    container.show();
    g_screen = new FObservacionesImportacionExcel();
    g_screen->HWndContainer = qv::ui::WindowObject::wrap(&container);
    if (!g_screen->MakeForm())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
