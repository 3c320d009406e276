// Moving the geometry of a running layout through the fitting rules of
// AuditGeometry: the controls' boxes are read, fitted and written back,
// and only what a rule changed is written.
#pragma once
#include "audit/AuditGeometry.h"

namespace qv::report { class Layout; }

namespace QvInformes::audit {

Boxes boxesOf(const qv::report::Layout &layout);
void applyBoxes(qv::report::Layout &layout, const Boxes &before, const Boxes &after);

// Reads, fits with `rule` and writes back.
template<class Rule>
void fitLayout(qv::report::Layout &layout, Rule &&rule)
{
    const Boxes before = boxesOf(layout);
    Boxes after = before;
    rule(after);
    applyBoxes(layout, before, after);
}

} // namespace QvInformes::audit
