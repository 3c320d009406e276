// The follow-up report of observations C06R01 for the whole entity to PDF on
// 50,000 observations under follow-up (`qvdb generate --audits 2000
// --observations 50000 --followup`): every observation's group footer reads
// its related observations, so the run stays linear only while that read is
// a search. Prints the pages, the seconds, the milliseconds per page and
// the process's peak memory; with QUOVANT_FLOOR_MS_PER_PAGE set (the floor's
// figure from the report-throughput benchmark) it prints the ratio of the
// run to pages x the floor's milliseconds a page. Targets: that ratio
// within 1.3, peak memory under 400 MB.
// Built, not run by the tests: `followup_list_bench`.
#include "automation/ClassRegistry.h"
#include "ui/UnattendedUi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>

namespace {

int pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(60000))
        return -1;
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_ObservationsToPdf(benchmark::State &state)
{
    qputenv("QUOVANT_DB", QByteArrayLiteral(FOLLOWUP_BENCH_DB));
    QTemporaryDir out;
    qv::ui::UnattendedUi *ui = qv::ui::UnattendedUi::install();
    ui->folder = out.path();
    const QString pdf = out.filePath(QStringLiteral("RC06R01.pdf"));
    double seconds = 0;
    for (auto _ : state) {
        ui->clear();
        QFile::remove(pdf);
        QElapsedTimer clock;
        clock.start();
        qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
        entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QVI"));
        entry->set(QStringLiteral("ObjectName"), QStringLiteral("C06R01"));
        entry->set(QStringLiteral("ExportFormat"), 2);
        entry->set(QStringLiteral("PaperSize"), 9);
        entry->set(QStringLiteral("PaperOrientation"), 2);
        entry->set(QStringLiteral("ReportFilter"), QStringLiteral("EntidadId = '1'"));
        entry->call(QStringLiteral("Build"));
        seconds = clock.elapsed() / 1000.0;
    }
    const int pages = QFile::exists(pdf) ? pdfPages(pdf) : -1;
    const double peak = peakMegabytes();
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = peak;
    std::printf("C06R01 whole entity: %d pages, %.1f s, %.2f ms a page, peak %.0f MB\n", pages, seconds,
                pages > 0 ? seconds * 1000.0 / pages : 0.0, peak);
    const double floorMs = qEnvironmentVariable("QUOVANT_FLOOR_MS_PER_PAGE").toDouble();
    if (floorMs > 0 && pages > 0)
        std::printf("ratio to pages x floor's %.2f ms a page: %.2f (target 1.3); peak memory target 400 MB\n", floorMs,
                    seconds * 1000.0 / (pages * floorMs));
}
BENCHMARK(BM_ObservationsToPdf)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QUOVANT_NOW"))
        qputenv("QUOVANT_NOW", "2009-06-15T00:00:00");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
