// The condition of the follow-up report of observations, taken from the
// request's filter by keyword: the known clauses become " Where 1 = 1 "
// and their conditions; a clause that names the observation id hands the
// whole filter over as it stands.
#pragma once
#include <QString>

namespace QvInformes::followup {

QString keywordCondition(const QString &reportFilter);

} // namespace QvInformes::followup
