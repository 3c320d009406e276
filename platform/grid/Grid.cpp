// The grid widget: its view over the model, columns, rows and cells by
// position or key, sorting, groups, selection and the mouse.
#include "grid/Grid.h"
#include "grid/GridHeader_p.h"
#include "grid/GridModel_p.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace qv::grid {

// Puts a table view over a GridModel and turns calls by position or column key into work on the
// two of them. Cells, row flags and column settings live in the model; selection, the current row,
// column widths and heading spans live in the view, so a change often has to touch both. Group
// columns are kept as positions in m_groups, and regroup rebuilds the heading rows and their spans
// from that list. Column changes end in applyColumnGeometry or, when the columns fill the view, in
// fitColumns. Mouse presses and viewport resizes come in through eventFilter, which is installed
// on the view's viewport.
Grid::Grid(QWidget *parent) : QWidget(parent), m_model(new GridModel(this)), m_view(new QTableView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    auto *header = new GridHeader(m_view);
    header->setSectionsClickable(true);
    // Given the model first, it is not connected to the view's empty one.
    header->setModel(m_model);
    m_view->setHorizontalHeader(header);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(this, m_model));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->setDefaultSectionSize(20);
    // Rows are one line high: a text wrapped at its words showed its first
    // line, a word or more short of the room, and the ellipsis; cut at the
    // character it shows all the room holds.
    m_view->setWordWrap(false);
    m_view->verticalHeader()->setFixedWidth(16);
    m_view->horizontalHeader()->setHighlightSections(false);
    // Mouse and resize events of the cell area go to the viewport, not to the view or the grid, so
    // the filter has to sit there.
    m_view->viewport()->installEventFilter(this);
    for (const QString &name : styleNames())
        m_styles.insert(name, GridStyle{});
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        emit rowDoubleClicked(index.row());
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &Grid::headingClicked);
    // Connected after setModel, because setModel gives the view a new selection model and a
    // connection to the earlier one would hear nothing.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
    watchModelForFit();
}

Grid::~Grid() = default;

int Grid::columnCount() const { return int(m_model->columns.size()); }

int Grid::addColumn(const QString &key)
{
    GridColumn column;
    column.key = key;
    m_model->appendColumn(column);
    const int index = columnCount() - 1;
    applyColumnGeometry(index);
    return index;
}

int Grid::columnIndex(const QString &key) const
{
    for (int i = 0; i < columnCount(); ++i) {
        if (m_model->columns[i].key == key)
            return i;
    }
    // The overloads that take a key pass this -1 on to the ones that take a position, whose range
    // check then turns an unknown key into a null cell or false.
    return -1;
}

GridColumn Grid::column(int index) const
{
    if (index < 0 || index >= columnCount())
        return {};
    return m_model->columns[index];
}

void Grid::setColumn(int index, const GridColumn &column)
{
    if (index < 0 || index >= columnCount())
        return;
    m_model->replaceColumn(index, column);
    applyColumnGeometry(index);
}

void Grid::removeAllColumns()
{
    // Groups name columns by position, so they go before the columns do; regrouping by nothing
    // takes out the heading rows while the old columns still exist.
    m_groups.clear();
    m_model->regroup({});
    m_view->clearSpans();
    m_model->resetColumns();
}

void Grid::setColumns(const QList<GridColumn> &columns)
{
    m_groups.clear();
    m_model->regroup({});
    m_view->clearSpans();
    m_model->replaceColumns(columns);
    // One fit sizes all the columns. The loop below would reach fitColumns once for each column
    // instead.
    if (m_fillView) {
        fitColumns();
        return;
    }
    for (int i = 0; i < columnCount(); ++i)
        applyColumnGeometry(i);
}

// The inverse of the division in applyColumnGeometry: 640 pixels give 9600 twips.
int Grid::widthTwips() const { return width() * kTwipsPerPixel; }

void Grid::setAllowEdit(bool allow)
{
    m_allowEdit = allow;
    m_view->setEditTriggers(allow ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                        | QAbstractItemView::SelectedClicked
                                  : QAbstractItemView::NoEditTriggers);
}

int Grid::rowCount() const { return int(m_model->rows.size()); }

void Grid::setRowCount(int count) { m_model->resizeRows(qMax(0, count)); }

void Grid::removeAllRows()
{
    m_model->resizeRows(0);
    m_view->clearSpans();
}

bool Grid::removeRow(int row)
{
    // Tests groupHeading, the mark of a row made by grouping, and not the heading flag that
    // setHeading writes; a data row flagged as a heading can still be removed.
    if (row < 0 || row >= rowCount() || m_model->rows[row].groupHeading)
        return false;
    m_model->removeRowAt(row);
    return true;
}

void Grid::setRows(std::shared_ptr<const GridRowSource> source)
{
    // Spans belong to row positions in the view, so those of the old headings would otherwise
    // stretch over whichever rows land there.
    m_view->clearSpans();
    m_model->setSource(std::move(source));
    if (!m_groups.isEmpty())
        regroup();
}

QVariant Grid::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_model->cell(row, column);
}

QVariant Grid::cell(int row, const QString &key) const { return cell(row, columnIndex(key)); }

bool Grid::setCell(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return false;
    m_model->setCell(row, column, value);
    return true;
}

bool Grid::setCell(int row, const QString &key, const QVariant &value) { return setCell(row, columnIndex(key), value); }

bool Grid::setRowCells(int row, const QList<QVariant> &values)
{
    if (row < 0 || row >= rowCount() || values.size() > columnCount())
        return false;
    // An empty list on a row inside the grid succeeds without reaching the model.
    if (!values.isEmpty())
        m_model->setRowCells(row, values);
    return true;
}

int Grid::rowType(int row) const { return row >= 0 && row < rowCount() ? m_model->rows[row].type : 0; }

void Grid::setRowType(int row, int type)
{
    if (row >= 0 && row < rowCount())
        m_model->rows[row].type = type;
}

bool Grid::isHeading(int row) const { return row >= 0 && row < rowCount() && m_model->rows[row].heading; }

void Grid::setHeading(int row, bool heading)
{
    if (row >= 0 && row < rowCount())
        m_model->rows[row].heading = heading;
}

bool Grid::isRowSelected(int row) const
{
    return row >= 0 && row < rowCount() && m_view->selectionModel()->isRowSelected(row, {});
}

void Grid::setRowSelected(int row, bool selected)
{
    // Without a column there is no index to select through, so the call does nothing.
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    // Column 0 stands for the row and the Rows flag widens it to every column. No Clear flag is
    // given, so the other selected rows stay selected.
    m_view->selectionModel()->select(m_model->index(row, 0), (selected ? QItemSelectionModel::Select
                                                                       : QItemSelectionModel::Deselect)
                                                                  | QItemSelectionModel::Rows);
}

QList<int> Grid::selectedRows() const
{
    QList<int> rows;
    for (int row = 0; row < rowCount(); ++row) {
        if (isRowSelected(row))
            rows << row;
    }
    return rows;
}

int Grid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void Grid::setCurrentRow(int row)
{
    // Keeps the column the user was in. With no current cell that column is -1, which qMax turns
    // into 0.
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        m_view->setCurrentIndex(m_model->index(row, qMax(0, m_view->currentIndex().column())));
}

QRect Grid::rowRect(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // The union of the cells' rectangles in viewport coordinates. Cells scrolled away lie outside
    // the viewport, so clipping leaves only the visible part, or nothing; the final shift adds the
    // offset of the headings around the viewport.
    QRect across;
    for (int c = 0; c < columnCount(); ++c)
        if (!m_view->isColumnHidden(c))
            across |= m_view->visualRect(m_model->index(row, c));
    across &= m_view->viewport()->rect();
    if (across.isEmpty())
        return {};
    return across.translated(m_view->viewport()->mapTo(this, QPoint(0, 0)));
}

void Grid::sortRows(int column, int order)
{
    if (column < 0 || column >= columnCount() || (order != 1 && order != 2))
        return;
    m_model->sortRows(column, order == 2);
    m_model->columns[column].sortOrder = order;
    // The sort comes first and the grouping is laid over it again, so the rows return under their
    // headings.
    if (!m_groups.isEmpty())
        regroup();
}

bool Grid::addGroup(const QString &key)
{
    const int column = columnIndex(key);
    if (column < 0)
        return false;
    m_groups << column;
    regroup();
    return true;
}

void Grid::removeAllGroups()
{
    m_groups.clear();
    regroup();
}

QStringList Grid::groupKeys() const
{
    QStringList keys;
    for (int column : m_groups)
        keys << m_model->columns[column].key;
    return keys;
}

// Brings the model's heading rows and the view's spans into line with m_groups; an empty list
// leaves neither. The model goes first, since the loop reads the row positions it produces.
void Grid::regroup()
{
    m_model->regroup(m_groups);
    m_view->clearSpans();
    for (int row = 0; row < rowCount(); ++row) {
        // A heading covers the full width of its row. With one column there is nothing to merge,
        // and Qt refuses a span of a single cell.
        if (m_model->rows[row].groupHeading && columnCount() > 1)
            m_view->setSpan(row, 0, 1, columnCount());
    }
}

void Grid::commitEdit()
{
    // The cast relies on the delegate installed in the constructor; another kind of delegate on
    // the view would break it.
    auto *delegate = static_cast<GridDelegate *>(m_view->itemDelegate());
    if (QWidget *editor = delegate->openEditor) {
        // Commit before close: the value is read from the editor, which closing gives up.
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor);
    }
}

bool Grid::eventFilter(QObject *watched, QEvent *event)
{
    // A change of height alone leaves the width equal to m_fittedWidth and needs no new fit.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize && m_fillView
        && m_view->viewport()->width() != m_fittedWidth)
        fitColumns();
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress && !m_pressForwarded) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex at = m_view->indexAt(mouse->position().toPoint());
        const bool right = mouse->button() == Qt::RightButton;
        // A right press reaches the view first: its own rule (a selected row
        // keeps the selection and becomes current, another row is chosen
        // alone) is done before the signal, so whoever opens a pop-up on it
        // finds the rows the pop-up is to act on.
        if (right) {
            const std::unique_ptr<QMouseEvent> copy(static_cast<QMouseEvent *>(mouse->clone()));
            // sendEvent brings the copy back through this same filter before it returns. The flag
            // lets it pass to the view, where it would otherwise be copied and sent again without
            // end.
            m_pressForwarded = true;
            QCoreApplication::sendEvent(m_view->viewport(), copy.get());
            m_pressForwarded = false;
        }
        emit mouseButtonPressed(mouse->button(), at.isValid() ? at.row() : -1, at.isValid() ? at.column() : -1,
                                mouse->globalPosition().toPoint());
        // The view has already handled the copy, so the original stops here and is not acted on
        // twice.
        if (right)
            return true;
    }
    // The right button's release starts no edit and no selection of its own.
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        return true;
    return QWidget::eventFilter(watched, event);
}

// Expects a valid index, which the callers ensure. In fill mode one column's width depends on the
// others, so all are fitted together.
void Grid::applyColumnGeometry(int index)
{
    if (m_fillView) {
        fitColumns();
        return;
    }
    const GridColumn &column = m_model->columns[index];
    m_view->setColumnHidden(index, column.hidden);
    // Whole pixels, the remainder dropped: 1500 twips give 100 pixels, and so do 1510.
    if (!column.hidden)
        m_view->setColumnWidth(index, qMax(0, column.width / kTwipsPerPixel));
}

} // namespace qv::grid
