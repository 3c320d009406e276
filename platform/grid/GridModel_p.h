// Inside the grid: the table model that holds its columns and rows of
// cells, and the item delegate that edits them. Private to the grid layer.
#pragma once
#include "grid/Grid.h"
#include "grid/GridRowSource.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

namespace qv::grid {

struct GridRow
{
    // The row of the grid's source it reads its cells from; -1 when the
    // cells are the row's own.
    int source = -1;
    int type = 0;
    bool heading = false;
    QList<QVariant> cells;
    // A group's heading row: the text it shows across the row.
    bool groupHeading = false;
    QString headingText;
    int level = 0; // a heading's grouping level, from 0
};

inline bool isCheckBox(const GridColumn &column) { return column.editorKind == CheckBoxEditor; }

// The font with the style's family, size and boldness where the style sets them.
QFont styledFont(QFont font, const GridStyle &style);

class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(Grid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A cell as the row holds it or reads it from the source.
    QVariant cell(int row, int column) const { return cell(rows[row], column); }
    QVariant cell(const GridRow &row, int column) const
    {
        return row.source >= 0 ? source->value(row.source, column) : row.cells.value(column);
    }
    void setCell(int row, int column, const QVariant &value);
    // The rows replaced by the source's, read through.
    void setSource(std::shared_ptr<const GridRowSource> rowSource);
    void appendColumn(const GridColumn &column);
    void replaceColumn(int index, const GridColumn &column);
    void replaceColumns(const QList<GridColumn> &replacement);
    void setRowCells(int row, const QList<QVariant> &values);
    void resetColumns();
    void resizeRows(int count);
    // Drops data row `row` and the headings it leaves without rows.
    void removeRowAt(int row);
    // Drops the heading rows, sorts the data rows by the group columns
    // (stable: the order inside a group stays) and puts a heading row before
    // each new value of each group level.
    void regroup(const QList<int> &groupColumns);
    void sortRows(int column, bool descending);
    // Every cell changed: after a change of look.
    void refresh();

    std::vector<GridColumn> columns;
    std::vector<GridRow> rows;
    std::shared_ptr<const GridRowSource> source;

private:
    // A row about to be written takes its cells from the source first.
    void ownCells(GridRow &row);
    // Every row emptied and none reading from the source.
    void emptyRows();

    QVariant groupHeadingData(const QModelIndex &index, int role) const;
    int firstShownColumn() const;

    Grid *m_grid;
};

// Drop-down lists for columns with value items, a length limit for text,
// and the selection style's boldness.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(Grid *grid, GridModel *model) : QStyledItemDelegate(grid), m_grid(grid), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    // A progress-bar column's cells: the bar, then the value over it.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A cell whose text is cut shows the whole text as its tool-tip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The editor of the cell being edited; the view destroys it when the edit ends.
    mutable QPointer<QWidget> openEditor;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    Grid *m_grid;
    GridModel *m_model;
};

} // namespace qv::grid
