// The grid's model: its columns, its rows of cells, what each cell shows
// (value items, dates, check boxes, row styles), sorting and grouping; and
// the delegate that edits the cells.
#include "grid/GridModel_p.h"
#include "system/RegionalSettings.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>

#include <algorithm>

namespace qv::grid {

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
        return dataKind == DateData || valueType == DateValue ? at.date().toString(regional.shortDatePattern)
                                                                : regional.dateText(at);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return regional.numberText(value.toDouble());
    default:
        break;
    }
    if ((dataKind == DateData || valueType == DateValue) && value.isValid()) {
        const QDate date = value.toDate();
        if (date.isValid())
            return date.toString(regional.shortDatePattern);
    }
    return text;
}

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
    if (rows[index.row()].groupHeading)
        return groupHeadingData(index, role);
    const GridColumn &column = columns[index.column()];
    const QVariant value = rows[index.row()].cells.value(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return isCheckBox(column) ? QVariant() : QVariant(column.displayText(value));
    case Qt::EditRole:
        return value;
    case Qt::CheckStateRole:
        if (isCheckBox(column))
            return value.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(qtAlignment(column.style.textAlignment));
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
    if (role == Qt::CheckStateRole)
        stored = value.toInt() == Qt::Checked;
    else if (role != Qt::EditRole)
        return false;
    setCell(index.row(), index.column(), stored);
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
    if (m_grid->allowEdit() && !column.readOnly)
        flags |= isCheckBox(column) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
    QList<QVariant> &cells = rows[row].cells;
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = value;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
}

void GridModel::appendColumn(const GridColumn &column)
{
    const int at = int(columns.size());
    beginInsertColumns({}, at, at);
    columns.push_back(column);
    endInsertColumns();
}

void GridModel::replaceColumn(int index, const GridColumn &column)
{
    columns[index] = column;
    emit headerDataChanged(Qt::Horizontal, index, index);
    if (!rows.empty())
        emit dataChanged(this->index(0, index), this->index(int(rows.size()) - 1, index));
}

void GridModel::replaceColumns(const QList<GridColumn> &replacement)
{
    beginResetModel();
    columns.assign(replacement.begin(), replacement.end());
    for (GridRow &row : rows)
        row.cells.clear();
    endResetModel();
}

void GridModel::setRowCells(int row, const QList<QVariant> &values)
{
    QList<QVariant> &cells = rows[row].cells;
    if (cells.size() < values.size())
        cells.resize(values.size());
    std::copy(values.begin(), values.end(), cells.begin());
    emit dataChanged(index(row, 0), index(row, int(values.size()) - 1));
}

void GridModel::resetColumns()
{
    beginResetModel();
    columns.clear();
    for (GridRow &row : rows)
        row.cells.clear();
    endResetModel();
}

void GridModel::resizeRows(int count)
{
    const int now = int(rows.size());
    if (count > now) {
        beginInsertRows({}, now, count - 1);
        rows.resize(count);
        endInsertRows();
    } else if (count < now) {
        beginRemoveRows({}, count, now - 1);
        rows.resize(count);
        endRemoveRows();
    }
}

QVariant GridModel::groupHeadingData(const QModelIndex &index, int role) const
{
    const GridStyle style = m_grid->style(QStringLiteral("GroupHeader"));
    switch (role) {
    case Qt::DisplayRole:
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

void GridModel::regroup(const QList<int> &groupColumns)
{
    beginResetModel();
    std::vector<GridRow> data;
    for (GridRow &row : rows) {
        if (!row.groupHeading)
            data.push_back(std::move(row));
    }
    std::stable_sort(data.begin(), data.end(), [&](const GridRow &a, const GridRow &b) {
        for (int column : groupColumns) {
            const QVariant x = a.cells.value(column);
            const QVariant y = b.cells.value(column);
            if (lessThan(x, y))
                return true;
            if (lessThan(y, x))
                return false;
        }
        return false;
    });
    rows.clear();
    const GridRow *previous = nullptr;
    for (GridRow &row : data) {
        bool changed = previous == nullptr;
        for (int level = 0; level < int(groupColumns.size()); ++level) {
            const int column = groupColumns[level];
            changed = changed || previous->cells.value(column) != row.cells.value(column);
            if (!changed)
                continue;
            GridRow heading;
            heading.type = Grid::GroupHeadingRow;
            heading.heading = true;
            heading.groupHeading = true;
            heading.headingText = QString(level * 4, QLatin1Char(' ')) + columns[column].caption
                + QStringLiteral(": ") + columns[column].displayText(row.cells.value(column));
            rows.push_back(heading);
        }
        rows.push_back(std::move(row));
        previous = &rows.back();
    }
    endResetModel();
}

void GridModel::sortRows(int column, bool descending)
{
    emit layoutAboutToBeChanged();
    std::stable_sort(rows.begin(), rows.end(), [&](const GridRow &a, const GridRow &b) {
        const QVariant x = a.cells.value(column);
        const QVariant y = b.cells.value(column);
        return descending ? lessThan(y, x) : lessThan(x, y);
    });
    emit layoutChanged();
}

bool GridModel::lessThan(const QVariant &x, const QVariant &y)
{
    if (!x.isValid() || !y.isValid())
        return !x.isValid() && y.isValid();
    bool xNumber = false;
    bool yNumber = false;
    const double xValue = x.toDouble(&xNumber);
    const double yValue = y.toDouble(&yNumber);
    if (xNumber && yNumber && x.typeId() != QMetaType::QString && y.typeId() != QMetaType::QString)
        return xValue < yValue;
    if (x.typeId() == QMetaType::QDateTime || x.typeId() == QMetaType::QDate)
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    return x.toString().compare(y.toString(), Qt::CaseInsensitive) < 0;
}

void GridModel::refresh()
{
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
        for (const ValueItem &item : column.valueItems)
            combo->addItem(item.text, item.value);
        openEditor = combo;
        return combo;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && column.maxLength > 0)
        line->setMaxLength(column.maxLength);
    openEditor = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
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
        if (combo->currentIndex() >= 0)
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!(option->state & QStyle::State_Selected))
        return;
    const bool active = option->state & QStyle::State_Active;
    const GridStyle style = m_grid->style(active ? QStringLiteral("Selection") : QStringLiteral("InactiveSelection"));
    option->font = styledFont(option->font, style);
}

} // namespace qv::grid
