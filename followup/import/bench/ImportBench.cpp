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

std::vector<qv::workbook::testing::FixtureRow> Rows()
{
    std::vector<qv::workbook::testing::FixtureRow> rows;
    qv::workbook::testing::FixtureRow heading;
    for (int c = 1; c <= 31; ++c)
        heading.push_back(QStringLiteral("Columna %1").arg(c));
    rows.push_back(heading);
    for (int r = 0; r < kRows; ++r) {
        qv::workbook::testing::FixtureRow row(31);
        row[0] = QStringLiteral("W-%1").arg(r);
        row[1] = QStringLiteral("G%1").arg(r % 50, 6, 10, QLatin1Char('0'));
        row[2] = QStringLiteral("Auditoría externa %1").arg(r % 50);
        row[3] = QStringLiteral("20091231");
        const int numbers[] = {1, 9, 2009, 1, 3, 1, 1, 1, r + 1};
        for (int k = 0; k < 9; ++k)
            row[4 + k] = numbers[k];
        row[13] = QStringLiteral("Observación %1 con un título de largo corriente").arg(r);
        row[14] = QStringLiteral("Descripción de la observación %1, con el texto que un auditor suele escribir.").arg(r);
        row[17] = QStringLiteral("Consecuencia de la observación.");
        row[18] = 2;
        row[19] = 1 + r % 3;
        row[20] = 1;
        row[22] = 20100331;
        row[24] = QStringLiteral("A002");
        row[25] = QStringLiteral("E102");
        row[26] = 2;
        rows.push_back(row);
    }
    return rows;
}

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
    const auto rows = Rows();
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
