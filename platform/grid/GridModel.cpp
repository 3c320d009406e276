// The grid's model: its columns, its rows of cells, what each cell shows
// (value items, dates, check boxes, row styles), sorting and grouping; and
// the delegate that edits the cells and draws progress bars.
#include "grid/GridModel_p.h"
#include "system/RegionalSettings.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace qv::grid {

// Three sources are tried in turn: the column's value items, then the regional format for the
// value's own type, then date text in a date column. A value item therefore wins over any
// formatting. Both sides are compared as strings, so an item for 1 matches an integer 1 and the
// text "1" alike.
QString GridColumn::displayText(const QVariant &value) const
{
    const QString text = value.toString();
    for (const ValueItem &item : valueItems) {
        if (item.value.toString() == text)
            return item.text;
    }
    // Dates and decimals as the regional settings write them.
    const qv::sys::RegionalSettings &regional = qv::sys::RegionalSettings::current();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().isValid() ? value.toDate().toString(regional.shortDatePattern) : text;
    case QMetaType::QDateTime: {
        const QDateTime at = value.toDateTime();
        if (!at.isValid())
            return text;
        // In a date column the time of day is dropped; elsewhere the regional settings write the
        // whole date-time. The two tests joined by || are taken together before the ? chooses.
        return dataKind == DateData || valueType == DateValue ? at.date().toString(regional.shortDatePattern)
                                                                : regional.dateText(at);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return regional.numberText(value.toDouble());
    default:
        break;
    }
    // Reached by types the switch does not handle, such as a string in a date column. Text like
    // "2024-03-05" converts and is rewritten in the regional pattern; text that is no date is
    // shown as it stands.
    if ((dataKind == DateData || valueType == DateValue) && value.isValid()) {
        const QDate date = value.toDate();
        if (date.isValid())
            return date.toString(regional.shortDatePattern);
    }
    return text;
}

// The font arrives by value, so the caller's own is untouched. A style part that is unset differs
// from one set to false: an unset bold keeps the font's weight, while false takes boldness away.
QFont styledFont(QFont font, const GridStyle &style)
{
    if (style.fontFamily)
        font.setFamily(*style.fontFamily);
    if (style.fontPointSize)
        font.setPointSizeF(*style.fontPointSize);
    if (style.bold)
        font.setBold(*style.bold);
    return font;
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Must come before the cell is read: a heading row is built without cells and shows its
    // headingText instead.
    if (rows[index.row()].groupHeading)
        return groupHeadingData(index, role);
    const GridColumn &column = columns[index.column()];
    const QVariant value = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        // A check box column gives no text, so the box stands alone in the cell.
        return isCheckBox(column) ? QVariant() : QVariant(column.displayText(value));
    case Qt::EditRole:
        return value;
    case Qt::CheckStateRole:
        if (isCheckBox(column))
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(column.style.textAlignment));
    // The row's style comes before the column's. When neither has a valid colour the empty answer
    // leaves the view's palette in force.
    case Qt::ForegroundRole: {
        const QString rowStyle = m_grid->rowStyle(index.row());
        if (!rowStyle.isEmpty()) {
            const GridStyle style = m_grid->style(rowStyle);
            if (style.foreground.isValid())
                return style.foreground;
        }
        if (column.style.foreground.isValid())
            return column.style.foreground;
        return {};
    }
    case Qt::FontRole: {
        const QString rowStyle = m_grid->rowStyle(index.row());
        if (rowStyle.isEmpty())
            return {};
        return styledFont(m_grid->font(), m_grid->style(rowStyle));
    }
    // Data rows take their background from "Normal" alone; a row style contributes its text colour
    // and font here, not its background.
    case Qt::BackgroundRole: {
        const GridStyle normal = m_grid->style(QStringLiteral("Normal"));
        if (normal.background.isValid())
            return normal.background;
        return {};
    }
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    QVariant stored = value;
    // The check state arrives as a number and is stored as a bool, so that data() can read it back
    // with toBool(). Anything but Qt::Checked counts as false.
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    setCell(index.row(), index.column(), stored);
    // Sent after the value is stored, so a listener reads the new one. setCell itself emits just
    // dataChanged, so a caller that goes to it directly does not cause cellChanged.
    emit m_grid->cellChanged(index.row(), index.column());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (rows[index.row()].groupHeading)
        return flags;
    const GridColumn &column = columns[index.column()];
    // A check box is toggled in place through CheckStateRole and so is not marked editable, which
    // keeps an editor from opening over it.
    if (m_grid->allowEdit() && !column.readOnly)
        flags |= isCheckBox(column) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // An empty text replaces the row numbers that Qt's table model would give by default.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (section < 0 || section >= int(columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return columns[section].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(qtAlignment(columns[section].style.textAlignment));
    return {};
}

void GridModel::setCell(int row, int column, const QVariant &value)
{
    // Has to come before the write: cell() goes to the source as long as the row has a source
    // number, so a value put into `cells` would not be seen.
    ownCells(rows[row]);
    QList<QVariant> &cells = rows[row].cells;
    // A row may hold fewer cells than there are columns, and the missing ones read as empty.
    // Writing column 4 of a row with two cells makes it five long, with 2 and 3 left empty.
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = value;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}

void GridModel::appendColumn(const GridColumn &column)
{
    const int at = int(columns.size());
    // The view has to be told before the list grows. The rows need no change: for those with their
    // own cells, the new position lies past the end of the list and reads as empty.
    beginInsertColumns({}, at, at);
    columns.push_back(column);
    endInsertColumns();
}

void GridModel::replaceColumn(int index, const GridColumn &column)
{
    columns[index] = column;
    emit headerDataChanged(Qt::Horizontal, index, index);
    // Without rows there is no last row to build an index for. `this->` is needed because the
    // parameter hides the method index().
    if (!rows.empty())
        emit dataChanged(this->index(0, index), this->index(int(rows.size()) - 1, index));
}

void GridModel::replaceColumns(const QList<GridColumn> &replacement)
{
    beginResetModel();
    columns.assign(replacement.begin(), replacement.end());
    // Cells are held by position, so old values left in place would appear under whichever new
    // column took that position. The rows themselves stay, so their number does not change.
    emptyRows();
    endResetModel();
}

void GridModel::setRowCells(int row, const QList<QVariant> &values)
{
    ownCells(rows[row]);
    QList<QVariant> &cells = rows[row].cells;
    // The list grows but does not shrink: two values given to a row of five cells replace the
    // first two and leave the other three.
    if (cells.size() < values.size())
        cells.resize(values.size());
    std::copy(values.begin(), values.end(), cells.begin());
    emit dataChanged(index(row, 0), index(row, int(values.size()) - 1));
}

void GridModel::resetColumns()
{
    beginResetModel();
    columns.clear();
    emptyRows();
    endResetModel();
}

void GridModel::emptyRows()
{
    // Source numbers and the source must go together, since cell() uses `source` unchecked for a
    // row whose number is 0 or more. No signal is sent here; both callers wrap the call in a model
    // reset.
    for (GridRow &row : rows) {
        row.cells.clear();
        row.source = -1;
    }
    source.reset();
}

void GridModel::setSource(std::shared_ptr<const GridRowSource> rowSource)
{
    beginResetModel();
    source = std::move(rowSource);
    // Cleared before the resize so that no old row passes its type, heading flags or cells on to a
    // new one.
    rows.clear();
    const int count = source ? source->rowCount() : 0;
    rows.resize(size_t(qMax(0, count)));
    // Row i starts out reading source row i. The number travels with the row when sorting or
    // grouping moves it, so the order changes without touching the source.
    for (int i = 0; i < count; ++i)
        rows[size_t(i)].source = i;
    if (!source || count <= 0)
        source.reset();
    endResetModel();
}

void GridModel::ownCells(GridRow &row)
{
    if (row.source < 0)
        return;
    QList<QVariant> cells(qsizetype(columns.size()));
    // Copies the whole row, not just the cell about to be written, because after this the row no
    // longer looks at the source.
    for (int c = 0; c < int(columns.size()); ++c)
        cells[c] = source->value(row.source, c);
    row.cells = std::move(cells);
    // Cleared last, as the loop above still needs the number. The source itself is kept, since
    // other rows may be reading from it.
    row.source = -1;
}

void GridModel::resizeRows(int count)
{
    const int now = int(rows.size());
    if (count > now) {
        beginInsertRows({}, now, count - 1);
        // The added rows have source -1 and no cells, so they read as empty even when the rows
        // before them come from a source.
        rows.resize(count);
        endInsertRows();
    } else if (count < now) {
        beginRemoveRows({}, count, now - 1);
        rows.resize(count);
        if (count == 0)
            source.reset();
        endRemoveRows();
    }
}

void GridModel::removeRowAt(int row)
{
    // Each row goes in its own begin/end pair, so the view's row numbers are right again before
    // the next heading is looked at.
    const auto drop = [this](int at) {
        beginRemoveRows({}, at, at);
        rows.erase(rows.begin() + at);
        endRemoveRows();
    };
    drop(row);
    // A heading is empty when what follows it is no row of its group: the
    // end, or a heading of its level or above.
    for (int at = row - 1; at >= 0 && rows[size_t(at)].groupHeading; --at) {
        const bool last = at + 1 >= int(rows.size());
        // The index falls back to `at` when nothing follows, so the reference stays inside the
        // list; `last` keeps it from being used.
        const GridRow &next = rows[size_t(last ? at : at + 1)];
        if (!last && !(next.groupHeading && next.level <= rows[size_t(at)].level))
            break;
        drop(at);
    }
    if (rows.empty())
        source.reset();
}

QVariant GridModel::groupHeadingData(const QModelIndex &index, int role) const
{
    const GridStyle style = m_grid->style(QStringLiteral("GroupHeader"));
    switch (role) {
    case Qt::DisplayRole:
        // The text is given to one column so that it appears once in the row, and to a shown one
        // so that hiding the first column does not lose it.
        return index.column() == firstShownColumn() ? QVariant(rows[index.row()].headingText) : QVariant();
    case Qt::BackgroundRole:
        return style.background.isValid() ? QVariant(style.background) : QVariant();
    case Qt::ForegroundRole:
        return style.foreground.isValid() ? QVariant(style.foreground) : QVariant();
    case Qt::FontRole:
        return styledFont(m_grid->font(), style);
    default:
        return {};
    }
}

int GridModel::firstShownColumn() const
{
    for (int i = 0; i < int(columns.size()); ++i) {
        if (!columns[i].hidden)
            return i;
    }
    return 0;
}

namespace {

// A cell's value made ready once for the many comparisons of a sort: its
// number and its text, not derived again at every comparison.
struct SortKey
{
    explicit SortKey(QVariant v) : value(std::move(v))
    {
        valid = value.isValid();
        if (!valid)
            return;
        bool ok = false;
        number = value.toDouble(&ok);
        // Text that looks like a number still sorts as text: the strings "10" and "9" come in that
        // order, the numbers 9 and 10 the other way round.
        isNumber = ok && value.typeId() != QMetaType::QString;
        temporal = value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
        text = value.toString();
    }
    QVariant value;
    QString text;
    double number = 0;
    bool valid = false;
    bool isNumber = false;
    bool temporal = false;
};

// Empty cells first; numbers by value, dates as dates, everything else as
// text without regard to case.
bool keyLess(const SortKey &x, const SortKey &y)
{
    // Two empty cells count as equal, which a consistent sort order needs; one empty cell comes
    // before any filled one.
    if (!x.valid || !y.valid)
        return !x.valid && y.valid;
    if (x.isNumber && y.isNumber)
        return x.number < y.number;
    if (x.temporal)
        return QVariant::compare(x.value, y.value) == QPartialOrdering::Less;
    return x.text.compare(y.text, Qt::CaseInsensitive) < 0;
}

// Each row's keys for `byColumns`, row after row.
std::vector<SortKey> keysOf(const GridModel &model, const std::vector<GridRow> &of, const QList<int> &byColumns)
{
    std::vector<SortKey> keys;
    keys.reserve(of.size() * size_t(byColumns.size()));
    // The keys lie in one flat list: key k of row r is at r * width + k. With two columns, row 3
    // has its keys at 6 and 7.
    for (const GridRow &row : of)
        for (int column : byColumns)
            keys.emplace_back(model.cell(row, column));
    return keys;
}

// The positions of the rows in their order by `keys` (`width` keys a row,
// compared in turn); equal rows keep their order.
std::vector<int> sortedOrder(const std::vector<SortKey> &keys, int width, size_t count, bool descending)
{
    std::vector<int> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = int(i);
    // With no keys the order stays as it is, so regrouping by no columns just removes the
    // headings.
    if (width == 0)
        return order;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int k = 0; k < width; ++k) {
            const SortKey &x = keys[size_t(a) * width + k];
            const SortKey &y = keys[size_t(b) * width + k];
            // Descending swaps the operands instead of reversing the result, so equal rows keep
            // their order in both directions. Empty cells then come last.
            if (descending ? keyLess(y, x) : keyLess(x, y))
                return true;
            if (descending ? keyLess(x, y) : keyLess(y, x))
                return false;
        }
        return false;
    });
    return order;
}

} // namespace

void GridModel::regroup(const QList<int> &groupColumns)
{
    beginResetModel();
    std::vector<GridRow> data;
    data.reserve(rows.size());
    // Old headings are left behind and the data rows are moved, not copied, with their cells and
    // source numbers.
    for (GridRow &row : rows) {
        if (!row.groupHeading)
            data.push_back(std::move(row));
    }
    const int width = int(groupColumns.size());
    // Taken before the rows are moved on below. The loop compares these keys, not the rows, so a
    // row already moved out of `data` can still serve as the previous one.
    const std::vector<SortKey> values = keysOf(*this, data, groupColumns);
    const std::vector<int> order = sortedOrder(values, width, data.size(), false);
    rows.clear();
    rows.reserve(data.size());
    int previous = -1;
    for (int at : order) {
        bool changed = previous < 0;
        for (int level = 0; level < width; ++level) {
            const QVariant &value = values[size_t(at) * width + level].value;
            // Once a level has changed, each deeper level gets a heading too. Rows (x, 1), (x, 2),
            // (y, 2) give headings x, 1, then 2, then y, 2: the last 2 is repeated because it
            // belongs to a new x or y. For the first row `changed` is already true, so `previous`
            // is not used as an index while it is -1.
            changed = changed || values[size_t(previous) * width + level].value != value;
            if (!changed)
                continue;
            const int column = groupColumns[level];
            GridRow heading;
            heading.type = Grid::GroupHeadingRow;
            heading.heading = true;
            heading.groupHeading = true;
            heading.level = level;
            // Four spaces a level make the nesting visible: a level 2 heading starts with eight.
            // The value is written as the column's cells show it, value items and regional formats
            // included.
            heading.headingText = QString(level * 4, QLatin1Char(' ')) + columns[column].caption
                + QStringLiteral(": ") + columns[column].displayText(value);
            rows.push_back(heading);
        }
        rows.push_back(std::move(data[size_t(at)]));
        previous = at;
    }
    endResetModel();
}

void GridModel::sortRows(int column, bool descending)
{
    emit layoutAboutToBeChanged();
    // The order is worked out in full before a row moves, because the keys are read from `rows`
    // itself.
    const std::vector<int> order = sortedOrder(keysOf(*this, rows, {column}), 1, rows.size(), descending);
    std::vector<GridRow> sorted;
    sorted.reserve(rows.size());
    for (int at : order)
        sorted.push_back(std::move(rows[size_t(at)]));
    rows = std::move(sorted);
    emit layoutChanged();
}

void GridModel::refresh()
{
    // An empty grid has no corner cells to name. Since this is no reset, the view keeps its
    // selection and current cell.
    if (!rows.empty() && !columns.empty())
        emit dataChanged(index(0, 0), index(int(rows.size()) - 1, int(columns.size()) - 1));
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    const GridColumn &column = m_model->columns[index.column()];
    if (column.editorKind == DropDownListEditor) {
        auto *combo = new QComboBox(parent);
        combo->setMaxVisibleItems(qMax(1, column.dropDownRows));
        // The list shows the item's text and carries its value as data; setEditorData and
        // setModelData work with that value, so the text does not reach the cell.
        for (const ValueItem &item : column.valueItems)
            combo->addItem(item.text, item.value);
        openEditor = combo;
        return combo;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The limit applies where Qt's own editor is a line edit; a length of 0 or less means no
    // limit.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && column.maxLength > 0)
        line->setMaxLength(column.maxLength);
    openEditor = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Compared as text, as displayText does, so a stored number finds an item whose value is a
        // string.
        const QString value = index.data(Qt::EditRole).toString();
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemData(i).toString() == value)
                combo->setCurrentIndex(i);
        }
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // With nothing chosen the cell keeps its value. Otherwise the write passes through
        // GridModel::setData, which also emits cellChanged.
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridColumn &column = m_model->columns[size_t(index.column())];
    if (!column.progressBar || m_model->rows[size_t(index.row())].groupHeading) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's background and selection, as any cell has them.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The text is taken out before the style draws the cell; otherwise it would be drawn under the
    // bar and again over it.
    const QString text = cell.text;
    cell.text.clear();
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
    // The bar across the cell, a little inside its top and bottom.
    bool number = false;
    const double value = index.data(Qt::EditRole).toDouble(&number);
    const QRect track = option.rect.adjusted(0, 2, 0, -2);
    const QColor colour = column.style.foreground.isValid() ? column.style.foreground
                                                            : option.palette.color(QPalette::Highlight);
    if (number && track.width() > 0 && track.height() > 0) {
        QRect filled = track;
        // The value is read as a percentage and held within 0 to 100. On a track 200 pixels wide,
        // 35 fills 70, 130 fills all 200 and -5 fills nothing. A value that is not a number gets
        // no bar, but its text is still drawn.
        filled.setWidth(qRound(track.width() * std::clamp(value, 0.0, 100.0) / 100.0));
        painter->fillRect(filled, colour);
    }
    // The value over the bar in the grid's own text colour: the style's
    // colour is the bar's, too light to read on white. A selected row's
    // text colour unless it would vanish on the bar.
    QColor pen = option.palette.color(QPalette::Text);
    if (option.state & QStyle::State_Selected) {
        const QColor selected = option.palette.color(QPalette::HighlightedText);
        // Picks whichever colour differs more in lightness from the bar. On a bar of lightness
        // 200, white (255) differs by 55 and black (0) by 200, so black text stays even when the
        // row is selected.
        if (qAbs(selected.lightness() - colour.lightness()) >= qAbs(pen.lightness() - colour.lightness()))
            pen = selected;
    }
    // The view goes on to draw other cells with the same painter, so the font and pen must not
    // leak out.
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(pen);
    painter->drawText(option.rect, int(qtAlignment(column.style.textAlignment) | Qt::AlignVCenter), text);
    painter->restore();
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem shown = option;
    // The option handed in has no text or font of this cell yet; this fills them in as painting
    // would, so the width is measured with the font actually shown.
    initStyleOption(&shown, index);
    const QStyle *style = view->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &shown, view);
    // The style leaves a margin on both sides of the text. With an area of 100 and a margin of 3,
    // text wider than 94 counts as cut.
    const bool cut = !shown.text.isEmpty()
                     && QFontMetrics(shown.font).horizontalAdvance(shown.text) > textArea.width() - 2 * margin;
    if (cut)
        QToolTip::showText(event->globalPos(), shown.text, view->viewport(), option.rect);
    else
        QToolTip::hideText();
    return true;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Runs first because it fills in the text and the model's font, which the lines below report
    // and adjust.
    QStyledItemDelegate::initStyleOption(option, index);
    if (!m_model->rows[size_t(index.row())].groupHeading)
        m_grid->noteShownText(index.column(), option->text);
    if (!(option->state & QStyle::State_Selected))
        return;
    const bool active = option->state & QStyle::State_Active;
    const GridStyle style = m_grid->style(active ? QStringLiteral("Selection") : QStringLiteral("InactiveSelection"));
    // Laid over the font the model gave, so a row style's boldness survives selection unless the
    // selection style sets its own.
    option->font = styledFont(option->font, style);
    // A row style's own colour says what the row is (a main observation,
    // say): selecting the row does not take it away.
    const QString rowStyle = m_grid->rowStyle(index.row());
    if (!rowStyle.isEmpty()) {
        const GridStyle own = m_grid->style(rowStyle);
        // Selected text is drawn in the HighlightedText colour, so that is the palette entry to
        // change; the ordinary text colour would have no effect here.
        if (own.foreground.isValid())
            option->palette.setColor(QPalette::HighlightedText, own.foreground);
    }
}

} // namespace qv::grid
