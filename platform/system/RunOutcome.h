// How the last request of the process ended, for a host that must tell a
// failed export or a failed query from an empty result: the modules show
// the same windows to a person either way.
#pragma once

namespace qv::sys {

enum class RunFailure { None, Query, Export };

// Keeps the first failure noted since the last take.
void noteRunFailure(RunFailure failure);
RunFailure takeRunFailure();

} // namespace qv::sys
