// The one clock of the suite: GetDate() in queries and every "today" of the
// modules read it. QUOVANT_NOW (yyyy-mm-ddThh:mm:ss, or yyyy-mm-dd for
// midnight) fixes it, so dated output can be compared exactly.
#pragma once
#include <QDate>
#include <QDateTime>

namespace qv::sys {

// The current local date and time, or the fixed one of QUOVANT_NOW.
QDateTime now();

// The date part of now().
QDate today();

} // namespace qv::sys
