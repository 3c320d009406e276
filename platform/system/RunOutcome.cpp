// The outcome of the last request, process-wide.
#include "system/RunOutcome.h"

#include <atomic>

namespace qv::sys {

namespace {
std::atomic<RunFailure> g_failure{RunFailure::None};
}

void noteRunFailure(RunFailure failure)
{
    RunFailure none = RunFailure::None;
    g_failure.compare_exchange_strong(none, failure);
}

RunFailure takeRunFailure() { return g_failure.exchange(RunFailure::None); }

} // namespace qv::sys
