// A data grid for the follow-up screens: keyed columns built by the caller,
// rows of cells addressed by position or column key, named styles for the
// look, a row-header column, editing that the caller switches on, and the
// events the screens react to. Positions count from 0 and cover the data
// columns only; the row-header column has no position.
#pragma once
#include "grid/GridColumn.h"
#include "grid/GridRowSource.h"
#include "grid/GridStyle.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QTableView;

namespace qv::grid {

class GridModel;

class Grid : public QWidget
{
    Q_OBJECT
public:
    // Twips to a screen pixel.
    static constexpr int kTwipsPerPixel = 15;

    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Columns
    int columnCount() const;
    // Appends a column with the key and the defaults of GridColumn; returns its position.
    int addColumn(const QString &key);
    // -1 when no column has the key (compared exactly).
    int columnIndex(const QString &key) const;
    // Out of range: a default column, and setColumn does nothing.
    GridColumn column(int index) const;
    void setColumn(int index, const GridColumn &column);
    void removeAllColumns();
    // Every column at once, as removeAllColumns then addColumn and setColumn
    // for each, in one pass of the view: rows stay, emptied.
    void setColumns(const QList<GridColumn> &columns);

    // Named styles: "Frozen", "Normal", "GridBackground", "Heading",
    // "Selection", "InactiveSelection", "Tip", "GroupHeader", "GroupFooter".
    static QStringList styleNames();
    bool hasStyle(const QString &name) const;
    GridStyle style(const QString &name) const;
    // False, changing nothing, for a name the grid does not know.
    bool setStyle(const QString &name, const GridStyle &style);
    // Several named styles in one pass of the view; false, changing
    // nothing, when one name is unknown.
    bool setStyles(const QList<QPair<QString, GridStyle>> &styles);

    // Row styles: named styles beyond the grid's own, each given to the data
    // rows that meet every one of its conditions (column value compared
    // with a value); the first style added whose conditions hold wins.
    enum ConditionOperator { OperatorNotEqual = 4, OperatorEqual = 6 };
    // False for a name the grid already knows.
    bool addRowStyle(const QString &name, const GridStyle &style);
    // False for an unknown style, column key or operator.
    bool addStyleCondition(const QString &styleName, const QString &columnKey, int op, const QVariant &value);
    // The row style a row shows; "" for none.
    QString rowStyle(int row) const;

    // The rows as shown (captions on the first line, hidden columns left
    // out, no group heading rows) to a workbook, or to delimited text with
    // `delimiter` between values (fields holding it, quotes or line breaks
    // are quoted). In the workbook numbers are numbers and dates are dates
    // shown dd/mm/yyyy (with the time when they have one); value items and
    // everything else are the text the cell shows. Written whole or not at
    // all: false when the file cannot be written, any earlier file of that
    // name left as it was.
    bool exportToWorkbook(const QString &path) const;
    bool exportToDelimited(const QString &path, const QString &delimiter) const;

    // Width of the grid in twips, the unit of the column widths.
    int widthTwips() const;

    // The columns fill the view: each shown column takes its width, widened
    // where a value it shows, or its caption, would be cut (valueWidth), and
    // a column of texts to its readable width (readableWidth). When that
    // makes the columns wider than the room there is (the view, or the
    // widths asked when they ask for more), the columns of texts give up
    // the difference in proportion to what each has beyond its readable
    // width, then the columns of values what they have beyond their values;
    // what is still wider than the room scrolls sideways. The last shown
    // column takes what the others leave. The fit follows the view's width,
    // the columns, the cells and the look. Off in a new grid: each column is
    // as wide as its width says.
    void setFillView(bool fill);
    bool fillsView() const { return m_fillView; }
    // Pixels a column of values needs to show them whole in the fonts its
    // cells are drawn in (plain, selected, row styles), and its caption
    // whole on at most two lines in the heading's font. Its values: dates,
    // measured as their pattern ("00/00/0000"), numbers by their digits,
    // codes ("OS-2144", "G000043": one word of at most 24 characters with a
    // digit) by their pattern, the texts of a short list (isShortList) as
    // they are drawn. A column is one of values by its kind (a date, a
    // number without a list, a bar, a short list) or when every cell shows
    // a date, a number or a code. 0 for a column of texts (names,
    // observations, a list of names) and a check box.
    int valueWidth(int column) const;
    // Pixels a column of texts keeps however narrow the view: about twelve
    // average characters in the widest font its cells are drawn in, or its
    // widest text where that is narrower; the rest reads in the tool-tip.
    // 0 for a column of values, a check box and a hidden column.
    int readableWidth(int column) const;
    // A cell of `column` was drawn showing `text`: a number or code longer
    // than any its column was measured with widens the column, and so does
    // a text of a column of texts narrower than readable (a large grid is
    // measured on some of its rows).
    void noteShownText(int column, const QString &text);

    // Editing permissions; all off in a new grid.
    bool allowEdit() const { return m_allowEdit; }
    void setAllowEdit(bool allow);
    bool allowAddRows() const { return m_allowAddRows; }
    void setAllowAddRows(bool allow) { m_allowAddRows = allow; }
    bool allowDeleteRows() const { return m_allowDeleteRows; }
    void setAllowDeleteRows(bool allow) { m_allowDeleteRows = allow; }

    // Rows
    int rowCount() const;
    // Adds empty rows at the end or drops rows from the end.
    void setRowCount(int count);
    void removeAllRows();
    // Drops data row `row`, the rest kept as they are (their own cells,
    // the selection); a group left without rows loses its heading. False
    // for a heading row or a row outside the grid.
    bool removeRow(int row);
    // The rows replaced by the source's, read through as they are drawn,
    // sorted, grouped or exported: the grid keeps no copy of their cells.
    // A cell written later makes that row's cells the grid's own. The
    // grid's groups apply to the new rows; a null source leaves no rows.
    void setRows(std::shared_ptr<const GridRowSource> source);
    // Null outside the grid.
    QVariant cell(int row, int column) const;
    QVariant cell(int row, const QString &key) const;
    // False outside the grid.
    bool setCell(int row, int column, const QVariant &value);
    bool setCell(int row, const QString &key, const QVariant &value);
    // A whole row's cells, by position from column 0 (fewer values leave
    // the later cells as they were); one change signal for the row. False
    // outside the grid or for more values than columns, changing nothing.
    bool setRowCells(int row, const QList<QVariant> &values);
    // Row kind: 0 a data row; a heading row (a group's heading) is no data row.
    int rowType(int row) const;
    void setRowType(int row, int type);
    bool isHeading(int row) const;
    void setHeading(int row, bool heading);

    // Sorts the rows by the column's values (order 1 ascending, 2 descending;
    // equal values keep their order) and records the order in the column.
    void sortRows(int column, int order);

    // Groups: the rows ordered by each group column in turn, with a heading
    // row (kind GroupHeadingRow, heading flag set, styled "GroupHeader")
    // before each new value; no footer rows. addGroup is false for an
    // unknown key; removeAllGroups drops the heading rows, keeping the data.
    static constexpr int GroupHeadingRow = 1;
    bool addGroup(const QString &key);
    void removeAllGroups();
    QStringList groupKeys() const;

    // Selection and current row (-1 when none). setCurrentRow selects the
    // row alone. The mouse selects as in a list: a click selects one row,
    // Ctrl+click adds or takes one, Shift+click a range; a right click on a
    // selected row makes it current and keeps the selection, on any other
    // row it selects that row alone (so a pop-up acts on what was chosen).
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    QList<int> selectedRows() const;
    int currentRow() const;
    void setCurrentRow(int row);
    // Where row `row` is drawn, across its shown columns, in the grid's own
    // coordinates; empty when it is out of the grid or scrolled out of view.
    QRect rowRect(int row) const;

    // Ends the cell edit in progress, keeping what was typed.
    void commitEdit();

    QTableView *view() const { return m_view; }

signals:
    // A mouse button pressed on a cell (row and column -1 outside the rows).
    void mouseButtonPressed(Qt::MouseButton button, int row, int column, const QPoint &globalPos);
    void rowDoubleClicked(int row);
    // A click on a column's heading.
    void headingClicked(int column);
    void cellChanged(int row, int column);
    void currentRowChanged(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void applyColumnGeometry(int index);
    // The shown widths of every column, as setFillView says.
    void fitColumns();
    // A fit after the events queued now: the cells changed.
    void scheduleFit();
    // Columns [first, last] to be measured again.
    void forgetMeasures(int first, int last);
    // The rows a column is measured on.
    static constexpr int kMeasuredRows = 2048;
    std::vector<int> measuredRows() const;
    // Pixels the widest of `texts` needs in a cell, in every cell font.
    int textsWidth(const QSet<QString> &texts) const;
    void watchModelForFit();
    void applyLook();
    bool insideHiddenPanel() const;
    void regroup();

    // Before the view: making it sends the grid events that read them.
    // The look of a new grid waits for the first style set or the first
    // polish: a style sheet set twice restyles the view twice.
    bool m_lookPending = true;
    bool m_allowEdit = false;
    bool m_allowAddRows = false;
    bool m_allowDeleteRows = false;
    // A right press sent on to the view ahead of the grid's own signal.
    bool m_pressForwarded = false;
    bool m_fillView = false;
    bool m_fitPending = false;
    bool m_fitting = false;
    int m_fittedWidth = -1;
    // What a column's cells need, measured once after they change.
    struct ColumnMeasure
    {
        int value = -1;              // pixels its values need; -1 until measured, 0 for texts
        int readable = 0;            // pixels a column of texts keeps
        bool readableCapped = false; // its texts reach the readable width's limit
        qsizetype valueChars = 0;    // characters of its longest value
        qsizetype textChars = 0;     // characters of its longest text
        // A column of texts: pixels its widest text needs, measured as far
        // as its width asked and the readable width; `whole` when every text
        // is narrower, so the column needs no more.
        int widest = 0;
        bool whole = false;
    };
    const ColumnMeasure &measure(int column) const;
    // Pixels twelve average characters and the ellipsis take in a cell, in
    // the widest cell font.
    int readableLimit() const;
    QList<QFont> cellFonts() const;
    mutable std::vector<ColumnMeasure> m_measures;
    GridModel *m_model;
    QTableView *m_view;
    QMap<QString, GridStyle> m_styles;
    struct StyleCondition
    {
        int column;
        int op;
        QVariant value;
    };
    struct RowStyle
    {
        QString name;
        QList<StyleCondition> conditions;
    };
    QList<RowStyle> m_rowStyles;
    QList<int> m_groups; // column positions, outer group first
};

} // namespace qv::grid
