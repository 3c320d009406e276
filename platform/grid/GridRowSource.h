// Rows a grid reads from elsewhere instead of holding their cells: a large
// read-only result (a search's record set, say) is shown, sorted, grouped
// and exported without a second copy of its values.
#pragma once
#include <QVariant>

namespace qv::grid {

class GridRowSource
{
public:
    virtual ~GridRowSource() = default;
    virtual int rowCount() const = 0;
    // The cell of source row `row` (from 0) under the grid's column position
    // `column`; Null when the source has no such cell. Called while painting:
    // it must be cheap and must not move anything the caller relies on.
    virtual QVariant value(int row, int column) const = 0;
};

} // namespace qv::grid
