// The workbook import on a copy of the demo database:
//   Read/xlsx, Read/xls  10,000 rows of 31 columns read into the grid
//                        (workbooks written by libxlsxwriter and xlwt);
//   Store                the 10,000 rows stored in one run (observation and
//                        snapshot each), removed again between runs;
//   Read/R1, Read/R2     hostile workbooks: one cell at column XFD on each of
//                        4,000 rows (read: no row in the 31 columns), and
//                        500 MB of sheet (refused); each to answer within 2 s;
//   Read/Huge            1,048,575 rows of one number each: refused for its
//                        rows within 2 s;
//   Read/Large           90,000 rows with all 31 columns texts of 10-200
//                        characters (written once, with libxlsxwriter's
//                        constant-memory mode): the screen's read, from the
//                        file chosen to the grid filled, against the reader's
//                        opening of the same cells with the same options in
//                        this process (target: at most 1.5 x it + 0.5 s), and
//                        the peak memory of each in a process of its own
//                        (VmHWM; target: the screen's at most 2 x the sheet's
//                        cell text + 20 MB above the reader's).
// Each prints its rows per second; the hostile ones the peak memory.
//   QvSeguimientoImportBench --peak screen|workbook FILE
// reads FILE once, in a fresh screen's process, and prints its peak memory.
#include "data/SqliteConnection.h"
#include "grid/Grid.h"
#include "import/FObservacionesImportacionExcel.h"
#include "import/ImportSheet.h"
#include "runtime/ModuleSettings.h"
#include "ui/UnattendedUi.h"
#include "ui/WindowObject.h"
#include "workbook/testing/WorkbookFixtures.h"
#include "workbook/testing/ZipFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <xlsxwriter.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstring>

using namespace QvSeguimiento;

namespace {

constexpr int kRows = 10000;
FObservacionesImportacionExcel *g_screen = nullptr;
QString g_xlsx;
QString g_xls;
QString g_db;
QString g_r1;
QString g_r2;
QString g_huge;
QString g_large;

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

void BM_ReadHuge(benchmark::State &state)
{
    for (auto _ : state) {
        if (g_screen->ReadWorkbookFile(g_huge) || g_screen->GRDetail->rowCount() != 0)
            state.SkipWithError("the huge workbook was not refused");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
}

constexpr int kLargeRows = 90000;

// Texts of 10 to 200 characters made of words, each cell its own.
QString LargeText(QRandomGenerator &random)
{
    static const char *const words[] = {"auditoría", "observación", "control", "riesgo", "proceso", "crédito",
                                        "garantía", "tasación", "sucursal", "gerencia", "informe", "acción",
                                        "recomendación", "usuario", "clave", "acceso", "registro", "año", "cuenta",
                                        "conciliación", "de", "la", "en", "con", "sin", "los", "por", "según"};
    const int length = 10 + int(random.bounded(191));
    QString text;
    while (text.size() < length) {
        text += QString::fromUtf8(words[random.bounded(int(std::size(words)))]);
        text += random.bounded(7) == 0 ? QStringLiteral(" %1 ").arg(random.bounded(100000)) : QStringLiteral(" ");
    }
    text.truncate(length);
    if (text.endsWith(u' '))
        text[length - 1] = u'.';
    return text;
}

// The large workbook, written row by row to keep the writer's memory small;
// the UTF-8 bytes of its cells' texts.
qint64 WriteLargeWorkbook(const QString &path)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook *book = workbook_new_opt(file.constData(), &options);
    if (!book)
        return -1;
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    QRandomGenerator random(40);
    qint64 bytes = 0;
    for (int r = 0; r <= kLargeRows; ++r) {
        for (int c = 0; c < ImportSheet::kColumns; ++c) {
            const QByteArray text = (r == 0 ? QStringLiteral("Columna %1").arg(c + 1) : LargeText(random)).toUtf8();
            bytes += text.size();
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), text.constData(), nullptr);
        }
    }
    return workbook_close(book) == LXW_NO_ERROR ? bytes : -1;
}

// Runs this program in `mode` on `path` and reads the peak it prints; -1 on failure.
double PeakMegabytesOf(const char *mode, const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), QString::fromLatin1(mode), path});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return -1;
    const QByteArray out = child.readAllStandardOutput();
    const qsizetype at = out.indexOf("peak_kB=");
    return at < 0 ? -1 : out.mid(at + 8).trimmed().toDouble() / 1024.0;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void BM_ReadLarge(benchmark::State &state)
{
    static qint64 textBytes = -1;
    if (textBytes < 0)
        textBytes = WriteLargeWorkbook(g_large);
    if (textBytes < 0) {
        state.SkipWithError("the large workbook was not written");
        return;
    }
    std::vector<double> screen, reader;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!g_screen->ReadWorkbookFile(g_large) || g_screen->GRDetail->rowCount() != kLargeRows)
            state.SkipWithError("the large workbook was not read whole");
        screen.push_back(clock.nsecsElapsed() / 1e9);
        state.PauseTiming();
        g_screen->ClearScreen();
        clock.restart();
        qv::workbook::ReadError error;
        if (!qv::workbook::Workbook::open(g_large, ImportSheet::readOptions(), &error))
            state.SkipWithError("the reader refused the large workbook");
        reader.push_back(clock.nsecsElapsed() / 1e9);
        state.ResumeTiming();
    }
    g_screen->ClearScreen();
    const double screenS = Median(screen), readerS = Median(reader);
    const double screenPeak = PeakMegabytesOf("screen", g_large);
    const double readerPeak = PeakMegabytesOf("workbook", g_large);
    const double textMB = double(textBytes) / (1024.0 * 1024.0);
    state.counters["screen_s"] = screenS;
    state.counters["reader_s"] = readerS;
    state.counters["time_limit_s"] = 1.5 * readerS + 0.5;
    state.counters["screen_peak_MB"] = screenPeak;
    state.counters["reader_peak_MB"] = readerPeak;
    state.counters["text_MB"] = textMB;
    state.counters["memory_limit_MB"] = 2 * textMB + 20;
    std::printf("Read/Large: the screen %.2f s, the reader %.2f s (limit %.2f s: %s); peak memory: the screen %.0f MB, "
                "the reader %.0f MB, the difference %.0f MB (limit 2 x %.0f MB of text + 20 MB = %.0f MB: %s)\n",
                screenS, readerS, 1.5 * readerS + 0.5, screenS <= 1.5 * readerS + 0.5 ? "met" : "NOT MET", screenPeak,
                readerPeak, screenPeak - readerPeak, textMB, 2 * textMB + 20,
                screenPeak > 0 && readerPeak > 0 && screenPeak - readerPeak <= 2 * textMB + 20 ? "met" : "NOT MET");
}

BENCHMARK(BM_ReadR1)->Name("Read/R1")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadR2)->Name("Read/R2")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXlsx)->Name("Read/xlsx")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXls)->Name("Read/xls")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Store)->Name("Store")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadHuge)->Name("Read/Huge")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadLarge)->Name("Read/Large")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool peak = argc == 4 && std::strcmp(argv[1], "--peak") == 0;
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
    g_huge = dir.filePath(QStringLiteral("enorme.xlsx"));
    g_large = dir.filePath(QStringLiteral("grande.xlsx"));
    using namespace qv::workbook::testing;
    if (!peak) {
        if (!writeFarRightFixture(g_r1, 4000) || !writeZip(g_r2, workbookPieces(denseSheet(500LL * 1024 * 1024)))
            || !writeZip(g_huge, workbookPieces(repeatedRowSheet({}, "<row><c><v>1</v></c></row>", 1048575)))) {
            std::fprintf(stderr, "cannot write the hostile workbooks\n");
            return 1;
        }
        const auto rows = importRows(kRows);
        QString why;
        if (!writeXlsxFixture(g_xlsx, rows) || !writeXlsFixture(g_xls, rows, &why)) {
            std::fprintf(stderr, "cannot write the workbooks: %s\n", qPrintable(why));
            return 1;
        }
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
    if (peak) {
        // The same process up to here either way: the difference of the peaks
        // is what the screen keeps beyond the reader's cells.
        const QString path = QString::fromLocal8Bit(argv[3]);
        std::unique_ptr<qv::workbook::Workbook> book;
        qv::workbook::ReadError error;
        const bool read = std::strcmp(argv[2], "screen") == 0
                              ? g_screen->ReadWorkbookFile(path)
                              : bool(book = qv::workbook::Workbook::open(path, ImportSheet::readOptions(), &error));
        // The peak of this program's own memory (VmHWM): ru_maxrss would
        // count the parent's size at the fork before the exec.
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray text = status.readAll();
        const qsizetype at = text.indexOf("VmHWM:");
        std::printf("peak_kB=%lld\n", at < 0 ? -1LL : text.mid(at + 6, text.indexOf('\n', at) - at - 6).replace("kB", "").trimmed().toLongLong());
        return read ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
