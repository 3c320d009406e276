// What the audit reports' benchmarks share: a report requested through the
// module's entry object as the menu asks for it, the process's CPU time,
// and a benchmark program's start on the offscreen platform.
#pragma once
#include "automation/ClassRegistry.h"

#include <QApplication>
#include <QString>
#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>

namespace QvInformes::audit::bench {

// "AuditoriaId = '<id>' And DateDiff(dd, Convert(DateTime, '<date>'), FechaInforme) = 0"
inline QString auditFilter(const QString &auditoriaId, const QString &date = QStringLiteral("2010-09-08"))
{
    return QStringLiteral("AuditoriaId = '%1' And DateDiff(dd, Convert(DateTime, '%2'), FechaInforme) = 0")
        .arg(auditoriaId, date);
}

// One request of `code` on A4 (`format` 1: the report shown, 2: PDF, ...).
inline void requestReport(const QString &code, int format, int orientation, const QString &filter)
{
    qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
    entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QVI"));
    entry->set(QStringLiteral("ObjectName"), code);
    entry->set(QStringLiteral("Preview"), format == 1);
    entry->set(QStringLiteral("ExportFormat"), format);
    entry->set(QStringLiteral("PaperSize"), 9);
    entry->set(QStringLiteral("PaperOrientation"), orientation);
    entry->set(QStringLiteral("ReportFilter"), filter);
    entry->call(QStringLiteral("Build"));
}

// CPU seconds the process has used, every thread's.
inline double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs the benchmarks asked for on the command line once `prepare` (the
// database and what else they read) succeeds, and `finish` while the
// application still stands; the program's exit status.
inline int runBenchmarks(int argc, char **argv, const std::function<bool()> &prepare,
                         const std::function<void()> &finish = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!prepare())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (finish)
        finish();
    return 0;
}

} // namespace QvInformes::audit::bench
