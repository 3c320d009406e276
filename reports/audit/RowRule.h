// The rule drawn under a detail row stays under it when the row's cells grow
// with long texts: before each row is laid out, the rule moves down to the
// tallest cell's bottom plus the gap the layout designed (twips).
#pragma once
#include <QStringList>

namespace qv::report { class Layout; }

namespace QvInformes::audit {

class RowRule
{
public:
    // Reads the designed positions of `line` and `cells` from a fresh layout.
    RowRule(const qv::report::Layout &layout, const QString &line, const QStringList &cells);

    // Places the rule for the row whose values are in the cells now.
    void place(qv::report::Layout &layout) const;

private:
    QString m_line;
    QStringList m_cells;
    int m_designedY = 0; // twips from the top of the section
    int m_gap = 0;       // twips between the designed cells' bottom and the rule
};

} // namespace QvInformes::audit
