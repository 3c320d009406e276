// Fitting the executive summary (RC04R32) and the scope report (RC04R33) to
// the paper, given the layout width W in twips: the framed audit box runs
// from 500 to W - 1000, the date (and in the scope report the reference
// below it) closes the box 500 short of its right edge, and the head of
// internal audit signs 2000 short of the right edge.
#pragma once
#include "audit/AuditGeometry.h"

namespace QvInformes::audit {

void fitSummary(Boxes &b, double W, bool scope);

} // namespace QvInformes::audit
