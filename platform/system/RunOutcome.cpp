// The outcome of the last request, process-wide.
#include "system/RunOutcome.h"

#include <QMutex>
#include <atomic>
#include <utility>

namespace qv::sys {

namespace {
std::atomic<RunFailure> g_failure{RunFailure::None};

// Both outlive every writer, one writing at exit included.
QMutex &writtenMutex()
{
    static auto *mutex = new QMutex;
    return *mutex;
}

QStringList &written()
{
    static auto *files = new QStringList;
    return *files;
}
} // namespace

void noteRunFailure(RunFailure failure)
{
    RunFailure none = RunFailure::None;
    g_failure.compare_exchange_strong(none, failure);
}

RunFailure takeRunFailure() { return g_failure.exchange(RunFailure::None); }

void noteFileWritten(const QString &path)
{
    QMutexLocker lock(&writtenMutex());
    written() << path;
}

QStringList takeFilesWritten()
{
    QMutexLocker lock(&writtenMutex());
    return std::exchange(written(), {});
}

} // namespace qv::sys
