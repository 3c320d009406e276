// For tests: a grid's rows worked as a person works them, with clicks (and
// Ctrl or Shift held) on the rows where the grid draws them, never through
// the grid's setters.
#pragma once
#include "grid/Grid.h"

#include <QAbstractItemView>
#include <QTableView>
#include <QTest>

namespace qv::grid::testing {

// Scrolls row `row` into view, as a person would with the scroll bar, and
// clicks `button` on it with `modifiers` held. False when the row is not
// drawn anywhere.
inline bool clickRow(Grid &grid, int row, Qt::MouseButton button = Qt::LeftButton,
                     Qt::KeyboardModifiers modifiers = {})
{
    if (row < 0 || row >= grid.rowCount())
        return false;
    QTableView *view = grid.view();
    view->scrollTo(view->model()->index(row, 0));
    const QRect where = grid.rowRect(row);
    if (where.isEmpty())
        return false;
    // Clear of the left edge, where a cell may begin with a check box.
    const QPoint at = view->viewport()->mapFrom(&grid, QPoint(where.left() + where.width() / 3, where.center().y()));
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), button, modifiers, at);
    return true;
}

} // namespace qv::grid::testing
