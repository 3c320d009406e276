// Boxes of a layout's controls, in twips; the engine keeps whole twips, so
// fitted values are rounded when written back.
#include "audit/LayoutBoxes.h"

#include "report/Layout.h"

#include <cmath>

namespace QvInformes::audit {

// Copies control geometry into boxes keyed by control name and writes fitted boxes back to the
// layout. Both edges and line ends are read, but just the horizontal values are written. Fitting
// works on doubles between the two steps.
Boxes boxesOf(const qv::report::Layout &layout)
{
    Boxes boxes;
    for (const auto &section : layout.sections()) {
        for (const auto &c : section->controls()) {
            Box b;
            b.left = c->left, b.top = c->top, b.width = c->width, b.height = c->height;
            b.x1 = c->x1, b.y1 = c->y1, b.x2 = c->x2, b.y2 = c->y2;
            boxes.insert(c->name(), b);
        }
    }
    return boxes;
}

void applyBoxes(qv::report::Layout &layout, const Boxes &before, const Boxes &after)
{
    // Rounds to the nearest twip, where a bare int cast would cut 1440.7 down to 1440.
    const auto twips = [](double v) { return int(std::lround(v)); };
    for (const QString &name : after.names()) {
        const Box &a = after[name];
        const Box &b = before[name];
        qv::report::ControlPtr c = layout.control(name);
        if (!c)
            throw MissingControl(name);
        // The fitted boxes start as a copy, so an untouched value compares exactly equal and is
        // not written.
        if (a.left != b.left)
            c->left = twips(a.left);
        if (a.width != b.width)
            c->width = twips(a.width);
        if (a.x1 != b.x1)
            c->x1 = twips(a.x1);
        if (a.x2 != b.x2)
            c->x2 = twips(a.x2);
    }
}

} // namespace QvInformes::audit
