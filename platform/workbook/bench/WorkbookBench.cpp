// The workbook reader's time and peak memory (whole process, ru_maxrss):
//   R1/open     one cell at column XFD on each of 4,000 rows: read, 4,000 cells kept;
//   R2/open     500 MB of sheet in a small archive: refused by the cell limit;
//   Import/read a 20,000-row, 31-column workbook opened and every shown text
//               of its 31 columns read, as the import screen reads it.
// Targets: R1 and R2 under 2 s and 200 MB each.
//   workbook_bench --write FILE  writes the 20,000-row workbook;
//   workbook_bench --read FILE   reads it once and prints the cells read
// (what run_bench.sh times against openpyxl's read-only mode).
#include "workbook/Workbook.h"
#include "workbook/testing/WorkbookFixtures.h"
#include "workbook/testing/ZipFixtures.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

using namespace qv::workbook;

namespace {

constexpr int kImportRows = 20000;
constexpr int kImportColumns = 31;
QString g_r1;
QString g_r2;
QString g_import;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

bool writeImportWorkbook(const QString &path)
{
    return testing::writeXlsxFixture(path, testing::importRows(kImportRows));
}

// Opens the workbook and reads the shown text of its 31 columns, row by row
// from the second; the cells holding a text, or -1 when it does not open.
qint64 readAsTheImportDoes(const QString &path)
{
    ReadOptions options;
    options.limits.columns = kImportColumns;
    ReadError error;
    const auto book = Workbook::open(path, options, &error);
    if (!book)
        return -1;
    qint64 shown = 0;
    for (int r = 2; r <= book->lastRow(); ++r)
        for (int c = 1; c <= kImportColumns; ++c)
            shown += book->shownText(r, c).trimmed().isEmpty() ? 0 : 1;
    return shown;
}

void BM_R1(benchmark::State &state)
{
    for (auto _ : state) {
        QString error;
        const auto book = Workbook::open(g_r1, &error);
        if (!book || book->cellCount() != 4000)
            state.SkipWithError("R1 was not read as 4,000 cells");
    }
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_R2(benchmark::State &state)
{
    for (auto _ : state) {
        ReadError error;
        if (Workbook::open(g_r2, ReadOptions{}, &error) || !error.message.contains(QStringLiteral("celdas con datos")))
            state.SkipWithError("R2 was not refused by the cell limit");
    }
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_Import(benchmark::State &state)
{
    for (auto _ : state) {
        if (readAsTheImportDoes(g_import) <= 0)
            state.SkipWithError("the import workbook was not read");
    }
    state.counters["cells/s"] = benchmark::Counter(double(kImportRows) * kImportColumns * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}

BENCHMARK(BM_R1)->Name("R1/open")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_R2)->Name("R2/open")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Import)->Name("Import/read")->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write") == 0)
        return writeImportWorkbook(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) {
        const qint64 shown = readAsTheImportDoes(QString::fromLocal8Bit(argv[2]));
        std::printf("cells=%lld\n", static_cast<long long>(shown));
        return shown < 0 ? 1 : 0;
    }
    QTemporaryDir dir;
    g_r1 = dir.filePath(QStringLiteral("r1.xlsx"));
    g_r2 = dir.filePath(QStringLiteral("r2.xlsx"));
    g_import = dir.filePath(QStringLiteral("importacion.xlsx"));
    // The import workbook is written by a process of its own, so that its
    // writing does not count in this one's peak memory.
    if (!testing::writeFarRightFixture(g_r1, 4000)
        || !testing::writeZip(g_r2, testing::workbookPieces(testing::denseSheet(500LL * 1024 * 1024)))
        || QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--write"), g_import}) != 0) {
        std::fprintf(stderr, "cannot write the workbooks\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
