// The key of a new observation under follow-up, one rule for the register
// and both imports: above every key the follow-up tables hold, the history
// included, so a new observation never takes over the snapshots, log,
// requests or recommendations of one deleted before it.
#pragma once
#include "automation/Object.h"

#include <QString>

namespace QvSeguimiento::ObservationKeys {

// The highest observation key any follow-up table refers to, 0 when none,
// in the column `ObservacionSeguimientoId`. Each part reads a key or an
// index, so it costs the same on any amount of data.
QString HighestKeyQuery();

// The highest key plus one, through `procedure`. Read it inside the write's
// immediate transaction, so no other writer can take it meanwhile. Throws
// std::runtime_error, naming the data layer's failure, when it cannot be
// read: a guess could fall on a key with a history.
qint64 NextKey(const qv::ObjectPtr &procedure);

} // namespace QvSeguimiento::ObservationKeys
