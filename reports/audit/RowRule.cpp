// Measures the cells as the report engine does (word-wrapped in their width,
// in the layout's fonts sized in twips) to know where a grown row ends.
#include "audit/RowRule.h"

#include "report/Fonts.h"
#include "report/Layout.h"

#include <cmath>

namespace QvInformes::audit {
namespace {

int cellBottom(const qv::report::Control &c, bool grown)
{
    int height = c.height;
    if (grown && c.canGrow && !c.text().isEmpty()) {
        const double h = qv::report::grownTextHeight(c, c.text());
        height = std::max(height, int(std::ceil(h)));
    }
    return c.top + height;
}

} // namespace

RowRule::RowRule(const qv::report::Layout &layout, const QString &line, const QStringList &cells)
    : m_line(line), m_cells(cells)
{
    m_designedY = layout.control(line)->y1;
    int bottom = 0;
    // Cells the layout lacks (the answer column of some layouts) are left out.
    for (const QString &name : cells)
        if (const qv::report::ControlPtr c = layout.control(name))
            bottom = std::max(bottom, cellBottom(*c, false));
    m_gap = std::max(0, m_designedY - bottom);
}

void RowRule::place(qv::report::Layout &layout) const
{
    int bottom = 0;
    for (const QString &name : m_cells)
        if (const qv::report::ControlPtr c = layout.control(name); c && c->visible)
            bottom = std::max(bottom, cellBottom(*c, true));
    const qv::report::ControlPtr line = layout.control(m_line);
    line->y1 = line->y2 = std::max(m_designedY, bottom + m_gap);
}

} // namespace QvInformes::audit
