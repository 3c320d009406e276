// Throughput of the analytic reports C04R11 and C04R17 on an audit with 2,000
// observations (a generated database, every observation left pending so that
// all of them print): the detail query, the layout run and the PDF export
// measured apart, one pass of the three with its time split among them, and
// the whole request through the entry object. Built, not run by the tests:
// `audit_bench [--benchmark_filter=...]`.
#include "BenchRequest.h"

#include "audit/AuditGeometry.h"
#include "audit/AuditQueries.h"
#include "audit/LayoutBoxes.h"

#include "automation/ClassRegistry.h"
#include "data/Recordset.h"
#include "data/SqliteConnection.h"
#include "report/Exporter.h"
#include "report/Layout.h"
#include "ui/UnattendedUi.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

using namespace QvInformes::audit;

namespace {

const QString AuditId = QStringLiteral("G000001");

qv::data::RecordsetPtr detailRows()
{
    static qv::ObjectPtr procedure = qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
    qv::VariantList args{QStringLiteral("QVI"), queries::analyticDetail(AuditId, QStringLiteral("(1,2,3)")),
                         qv::Variant::null(), true, 0, 1, 0};
    const qv::Variant rs = procedure->callRef(QStringLiteral("GetData"), args);
    return std::dynamic_pointer_cast<qv::data::Recordset>(rs.toObject());
}

qv::report::LayoutPtr runLayout(const qv::data::RecordsetPtr &rows)
{
    qv::report::LayoutPtr layout = qv::report::Layout::create(QStringLiteral("RC04R11"));
    layout->control(QStringLiteral("DQVT"))->setProperty(QStringLiteral("Recordset"), qv::Variant(qv::ObjectPtr(rows)));
    layout->printer().paperSize = 9;
    layout->printer().orientation = 2;
    layout->width = layout->printer().paperWidth();
    fitLayout(*layout, [&](Boxes &b) { stretchAnalytic(b, layout->width, false); });
    layout->run();
    return layout;
}

void BM_Query(benchmark::State &state)
{
    for (auto _ : state) {
        qv::data::RecordsetPtr rows = detailRows();
        state.counters["rows"] = rows ? rows->recordCount() : 0;
    }
}
BENCHMARK(BM_Query)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State &state)
{
    const qv::data::RecordsetPtr rows = detailRows();
    for (auto _ : state) {
        qv::report::LayoutPtr layout = runLayout(rows);
        state.counters["pages"] = layout->pages()->count();
    }
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_Export(benchmark::State &state)
{
    QTemporaryDir out;
    const qv::report::LayoutPtr layout = runLayout(detailRows());
    qv::report::ExporterPtr pdf = qv::report::Exporter::create(QStringLiteral("pdf"));
    pdf->fileName = out.filePath(QStringLiteral("RC04R11.pdf"));
    for (auto _ : state)
        pdf->exportPages(*layout->pages());
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond)->MinTime(3);

// One pass of query, layout and export, each part's share as a counter.
void BM_QueryLayoutExport(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    QTemporaryDir out;
    double query = 0, layoutMs = 0, exportMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const qv::data::RecordsetPtr rows = detailRows();
        const auto t1 = Clock::now();
        const qv::report::LayoutPtr layout = runLayout(rows);
        const auto t2 = Clock::now();
        qv::report::ExporterPtr pdf = qv::report::Exporter::create(QStringLiteral("pdf"));
        pdf->fileName = out.filePath(QStringLiteral("RC04R11.pdf"));
        pdf->exportPages(*layout->pages());
        const auto t3 = Clock::now();
        query += ms(t1 - t0);
        layoutMs += ms(t2 - t1);
        exportMs += ms(t3 - t2);
        state.counters["rows"] = rows ? rows->recordCount() : 0;
        state.counters["pages"] = layout->pages()->count();
    }
    const double n = double(state.iterations());
    state.counters["query_ms"] = query / n;
    state.counters["layout_ms"] = layoutMs / n;
    state.counters["export_ms"] = exportMs / n;
}
BENCHMARK(BM_QueryLayoutExport)->Unit(benchmark::kMillisecond)->MinTime(3);

// The whole request through the entry object: C04R11 in one report, and
// C04R17 split into one report and file per management unit.
void BM_WholeRequest(benchmark::State &state, const char *code)
{
    QTemporaryDir out;
    qv::ui::UnattendedUi::install()->folder = out.path();
    for (auto _ : state)
        bench::requestReport(QString::fromLatin1(code), 2, 2, bench::auditFilter(AuditId));
}
BENCHMARK_CAPTURE(BM_WholeRequest, C04R11, "C04R11")->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_CAPTURE(BM_WholeRequest, C04R17, "C04R17")->Unit(benchmark::kMillisecond)->MinTime(3);

// A copy of the generated audit with every observation pending: the
// generator corrects about a quarter of them, which the report leaves out.
bool preparePendingCopy(const QString &source, const QString &copy)
{
    QFile::remove(copy);
    if (!QFile::copy(source, copy))
        return false;
    qv::data::SqliteConnection db;
    return db.open(copy)
           && db.exec(QStringLiteral("Update AuditoriasObservaciones Set CorreccionReal = '1900-01-01'"));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir work;
    return bench::runBenchmarks(argc, argv, [&] {
        if (!qEnvironmentVariableIsEmpty("QUOVANT_DB"))
            return true;
        const QString db = work.filePath(QStringLiteral("audit-2000-pending.sqlite"));
        if (!preparePendingCopy(QStringLiteral(AUDIT_BENCH_DB), db)) {
            std::fprintf(stderr, "cannot prepare the benchmark database from %s\n", AUDIT_BENCH_DB);
            return false;
        }
        qputenv("QUOVANT_DB", QFile::encodeName(db));
        return true;
    });
}
