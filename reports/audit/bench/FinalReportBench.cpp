// The final audit report C04R39 of the generated audit (2,000
// observations) to PDF, whole request through the entry object, timed
// beside the analytic report C04R11 of the same audit: the counter
// "final/analytic ratio" is the final report's time over the analytic one's.
#include "BenchRequest.h"

#include "ui/UnattendedUi.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void request(const QString &code, int orientation)
{
    QvInformes::audit::bench::requestReport(code, 2, orientation,
                                            QvInformes::audit::bench::auditFilter(QStringLiteral("G000001")));
}

void BM_FinalReportWholeRequest(benchmark::State &state)
{
    QTemporaryDir out;
    qv::ui::UnattendedUi::install()->folder = out.path();
    for (auto _ : state)
        request(QStringLiteral("C04R39"), 1);
}
BENCHMARK(BM_FinalReportWholeRequest)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_FinalBesideAnalytic(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    QTemporaryDir out;
    qv::ui::UnattendedUi::install()->folder = out.path();
    double finalMs = 0, analyticMs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        request(QStringLiteral("C04R39"), 1);
        const auto t1 = Clock::now();
        request(QStringLiteral("C04R11"), 2);
        const auto t2 = Clock::now();
        finalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        analyticMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    const double n = double(state.iterations());
    state.counters["final_ms"] = finalMs / n;
    state.counters["analytic_ms"] = analyticMs / n;
    state.counters["final/analytic ratio"] = analyticMs > 0 ? finalMs / analyticMs : 0;
}
BENCHMARK(BM_FinalBesideAnalytic)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace
