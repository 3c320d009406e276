#include "grid/Grid.h"
#include "workbook/WorkbookWriter.h"

#include <QFile>
#include <algorithm>

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace qv::grid {

QColor colourFromOle(quint32 value)
{
    if (value & 0x80000000u)
        return QApplication::palette().color(QPalette::WindowText);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

Qt::Alignment qtAlignment(int code)
{
    switch (code) {
    case AlignCentre: return Qt::AlignHCenter | Qt::AlignVCenter;
    case AlignRight: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QString GridColumn::displayText(const QVariant &value) const
{
    const QString text = value.toString();
    for (const ValueItem &item : valueItems) {
        if (item.value.toString() == text)
            return item.text;
    }
    if ((dataKind == DateData || valueType == DateValue) && value.isValid()) {
        const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
        if (date.isValid())
            return date.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return text;
}

namespace {

struct GridRow
{
    int type = 0;
    bool heading = false;
    QList<QVariant> cells;
    // A group's heading row: the text it shows across the row.
    bool groupHeading = false;
    QString headingText;
};

bool isCheckBox(const GridColumn &column) { return column.editorKind == CheckBoxEditor; }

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

QString cssColour(const QColor &colour) { return colour.name(QColor::HexRgb); }

QString cssBackground(const GridStyle &style)
{
    if (!style.background.isValid())
        return {};
    if (style.fillMode == VerticalGradient && style.background2.isValid()) {
        return QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);")
            .arg(cssColour(style.background), cssColour(style.background2));
    }
    return QStringLiteral("background: %1;").arg(cssColour(style.background));
}

QString cssFont(const QFont &base, const GridStyle &style)
{
    const QFont font = styledFont(base, style);
    return QStringLiteral("font-family: \"%1\"; font-size: %2pt; font-weight: %3;")
        .arg(font.family())
        .arg(font.pointSizeF())
        .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"));
}

} // namespace

class GridModel : public QAbstractTableModel
{
public:
    explicit GridModel(Grid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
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

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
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

    Qt::ItemFlags flags(const QModelIndex &index) const override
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

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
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

    void setCell(int row, int column, const QVariant &value)
    {
        QList<QVariant> &cells = rows[row].cells;
        if (cells.size() <= column)
            cells.resize(column + 1);
        cells[column] = value;
        const QModelIndex at = index(row, column);
        emit dataChanged(at, at);
    }

    void appendColumn(const GridColumn &column)
    {
        const int at = int(columns.size());
        beginInsertColumns({}, at, at);
        columns.push_back(column);
        endInsertColumns();
    }

    void replaceColumn(int index, const GridColumn &column)
    {
        columns[index] = column;
        emit headerDataChanged(Qt::Horizontal, index, index);
        if (!rows.empty())
            emit dataChanged(this->index(0, index), this->index(int(rows.size()) - 1, index));
    }

    void replaceColumns(const QList<GridColumn> &replacement)
    {
        beginResetModel();
        columns.assign(replacement.begin(), replacement.end());
        for (GridRow &row : rows)
            row.cells.clear();
        endResetModel();
    }

    void setRowCells(int row, const QList<QVariant> &values)
    {
        QList<QVariant> &cells = rows[row].cells;
        if (cells.size() < values.size())
            cells.resize(values.size());
        std::copy(values.begin(), values.end(), cells.begin());
        emit dataChanged(index(row, 0), index(row, int(values.size()) - 1));
    }

    void resetColumns()
    {
        beginResetModel();
        columns.clear();
        for (GridRow &row : rows)
            row.cells.clear();
        endResetModel();
    }

    void resizeRows(int count)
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

    QVariant groupHeadingData(const QModelIndex &index, int role) const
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

    int firstShownColumn() const
    {
        for (int i = 0; i < int(columns.size()); ++i) {
            if (!columns[i].hidden)
                return i;
        }
        return 0;
    }

    // Drops the heading rows, sorts the data rows by the group columns
    // (stable: the order inside a group stays) and puts a heading row before
    // each new value of each group level.
    void regroup(const QList<int> &groupColumns)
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

    void sortRows(int column, bool descending)
    {
        emit layoutAboutToBeChanged();
        std::stable_sort(rows.begin(), rows.end(), [&](const GridRow &a, const GridRow &b) {
            const QVariant x = a.cells.value(column);
            const QVariant y = b.cells.value(column);
            return descending ? lessThan(y, x) : lessThan(x, y);
        });
        emit layoutChanged();
    }

    // Empty cells first; numbers by value, everything else as text without regard to case.
    static bool lessThan(const QVariant &x, const QVariant &y)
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

    void refresh()
    {
        if (!rows.empty() && !columns.empty())
            emit dataChanged(index(0, 0), index(int(rows.size()) - 1, int(columns.size()) - 1));
    }

    std::vector<GridColumn> columns;
    std::vector<GridRow> rows;

private:
    Grid *m_grid;
};

namespace {

// Drop-down lists for columns with value items, a length limit for text,
// and the selection style's boldness.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(Grid *grid, GridModel *model) : QStyledItemDelegate(grid), m_grid(grid), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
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

    // The editor of the cell being edited; the view destroys it when the edit ends.
    mutable QPointer<QWidget> openEditor;

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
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

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentData(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->state & QStyle::State_Selected))
            return;
        const bool active = option->state & QStyle::State_Active;
        const GridStyle style = m_grid->style(active ? QStringLiteral("Selection") : QStringLiteral("InactiveSelection"));
        option->font = styledFont(option->font, style);
    }

private:
    Grid *m_grid;
    GridModel *m_model;
};

// The heading row. A section's size comes from laying its caption out, and
// the view asks again for every section whenever a width changes; every
// search dialog lays out the same captions again. Sizes are kept for the
// process, by caption and by everything else a size depends on: the font,
// the style and every style sheet in force, the state and the screen.
class GridHeader : public QHeaderView
{
public:
    explicit GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const QAbstractItemModel *source = model();
        if (!source || isSortIndicatorShown()
            || source->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid()
            || source->headerData(logicalIndex, orientation(), Qt::FontRole).isValid()
            || source->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        ensurePolished();
        const QVariant alignment = source->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        const QString key = source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() + QChar(0)
                            + QString::number(int(qvariant_cast<Qt::Alignment>(alignment))) + QChar(0)
                            + QString::number(logicalDpiY()) + QChar(0) + QString::number(devicePixelRatioF())
                            + context();
        static QHash<QString, QSize> sizes;
        const auto known = sizes.constFind(key);
        if (known != sizes.constEnd())
            return *known;
        const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        if (sizes.size() > 4096)
            sizes.clear();
        sizes.insert(key, size);
        return size;
    }

    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
        case QEvent::ParentChange:
            m_context.clear();
            break;
        default:
            break;
        }
        return QHeaderView::event(event);
    }

private:
    // Font, styles, every style sheet in force and the state, as text; made
    // again after any event that can change one of them.
    QString context() const
    {
        if (m_context.isEmpty()) {
            m_context = QChar(0) + font().key() + QChar(0) + QString::fromLatin1(style()->metaObject()->className())
                        + QChar(0) + QApplication::style()->name() + QChar(0) + qApp->styleSheet()
                        + QChar(isEnabled() ? '1' : '0') + QChar(isActiveWindow() ? '1' : '0');
            for (const QWidget *w = this; w; w = w->parentWidget())
                m_context += QChar(0) + w->styleSheet();
        }
        return m_context;
    }

    mutable QString m_context;
};

} // namespace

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
    m_view->verticalHeader()->setFixedWidth(16);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->viewport()->installEventFilter(this);
    for (const QString &name : styleNames())
        m_styles.insert(name, GridStyle{});
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        emit rowDoubleClicked(index.row());
    });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &Grid::headingClicked);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { emit currentRowChanged(current.isValid() ? current.row() : -1); });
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
    for (int i = 0; i < columnCount(); ++i)
        applyColumnGeometry(i);
}

QStringList Grid::styleNames()
{
    return {QStringLiteral("Frozen"),         QStringLiteral("Normal"),  QStringLiteral("GridBackground"),
            QStringLiteral("Heading"),        QStringLiteral("Selection"), QStringLiteral("InactiveSelection"),
            QStringLiteral("Tip"),            QStringLiteral("GroupHeader"), QStringLiteral("GroupFooter")};
}

bool Grid::hasStyle(const QString &name) const { return m_styles.contains(name); }

GridStyle Grid::style(const QString &name) const { return m_styles.value(name); }

bool Grid::setStyle(const QString &name, const GridStyle &style)
{
    if (!m_styles.contains(name))
        return false;
    m_styles[name] = style;
    applyLook();
    m_model->refresh();
    return true;
}

bool Grid::setStyles(const QList<QPair<QString, GridStyle>> &styles)
{
    for (const auto &named : styles) {
        if (!m_styles.contains(named.first))
            return false;
    }
    for (const auto &named : styles)
        m_styles[named.first] = named.second;
    applyLook();
    m_model->refresh();
    return true;
}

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

QVariant Grid::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_model->rows[row].cells.value(column);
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
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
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
    if (row >= 0 && row < rowCount() && columnCount() > 0)
        m_view->setCurrentIndex(m_model->index(row, qMax(0, m_view->currentIndex().column())));
}

void Grid::sortRows(int column, int order)
{
    if (column < 0 || column >= columnCount() || (order != 1 && order != 2))
        return;
    m_model->sortRows(column, order == 2);
    m_model->columns[column].sortOrder = order;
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

void Grid::regroup()
{
    m_model->regroup(m_groups);
    m_view->clearSpans();
    for (int row = 0; row < rowCount(); ++row) {
        if (m_model->rows[row].groupHeading && columnCount() > 1)
            m_view->setSpan(row, 0, 1, columnCount());
    }
}

void Grid::commitEdit()
{
    auto *delegate = static_cast<GridDelegate *>(m_view->itemDelegate());
    if (QWidget *editor = delegate->openEditor) {
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor);
    }
}

bool Grid::event(QEvent *event)
{
    // Polished before its view: the view is then styled once, as it is drawn.
    // Inside a panel put away (a tab not open), nothing of it is drawn until
    // the panel shows: the look waits for that, and is often given its own
    // style set meanwhile.
    if (m_lookPending) {
        if (event->type() == QEvent::Polish && !insideHiddenPanel())
            applyLook();
        else if (event->type() == QEvent::Show)
            applyLook();
    }
    return QWidget::event(event);
}

bool Grid::insideHiddenPanel() const
{
    for (const QWidget *w = parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden))
            return true;
    }
    return false;
}

bool Grid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex at = m_view->indexAt(mouse->position().toPoint());
        emit mouseButtonPressed(mouse->button(), at.isValid() ? at.row() : -1, at.isValid() ? at.column() : -1,
                                mouse->globalPosition().toPoint());
    }
    return QWidget::eventFilter(watched, event);
}

void Grid::applyColumnGeometry(int index)
{
    const GridColumn &column = m_model->columns[index];
    m_view->setColumnHidden(index, column.hidden);
    if (!column.hidden)
        m_view->setColumnWidth(index, qMax(0, column.width / kTwipsPerPixel));
}

void Grid::applyLook()
{
    m_lookPending = false;
    const GridStyle heading = m_styles.value(QStringLiteral("Heading"));
    const GridStyle normal = m_styles.value(QStringLiteral("Normal"));
    const GridStyle backdrop = m_styles.value(QStringLiteral("GridBackground"));
    QString css;
    QString header = cssBackground(heading);
    if (heading.foreground.isValid())
        header += QStringLiteral("color: %1;").arg(cssColour(heading.foreground));
    header += cssFont(font(), heading);
    if (heading.borderSides == 0)
        header += QStringLiteral("border: none;");
    css += QStringLiteral("QHeaderView::section { %1 }").arg(header);
    QString table;
    if (backdrop.background.isValid())
        table += QStringLiteral("background-color: %1;").arg(cssColour(backdrop.background));
    if (normal.borderSides != 0 && normal.borderColor.isValid())
        table += QStringLiteral("gridline-color: %1;").arg(cssColour(normal.borderColor));
    // Selection colours go in the style sheet too: once a view has one, it
    // no longer paints the selection from its palette.
    const GridStyle active = m_styles.value(QStringLiteral("Selection"));
    const GridStyle inactive = m_styles.value(QStringLiteral("InactiveSelection"));
    const auto selection = [](const GridStyle &style) {
        QString text;
        if (style.background.isValid())
            text += QStringLiteral("selection-background-color: %1;").arg(cssColour(style.background));
        if (style.foreground.isValid())
            text += QStringLiteral("selection-color: %1;").arg(cssColour(style.foreground));
        return text;
    };
    css += QStringLiteral("QTableView { %1 %2 }").arg(table, selection(active));
    css += QStringLiteral("QTableView:!active { %1 }").arg(selection(inactive));
    // A new style sheet re-polishes the view and measures every heading
    // again: only when the look really changed.
    if (css != m_view->styleSheet())
        m_view->setStyleSheet(css);
}

bool Grid::addRowStyle(const QString &name, const GridStyle &style)
{
    if (name.isEmpty() || m_styles.contains(name))
        return false;
    m_styles.insert(name, style);
    m_rowStyles.append(RowStyle{name, {}});
    return true;
}

bool Grid::addStyleCondition(const QString &styleName, const QString &columnKey, int op, const QVariant &value)
{
    const int column = columnIndex(columnKey);
    if (column < 0 || (op != OperatorEqual && op != OperatorNotEqual))
        return false;
    for (RowStyle &rs : m_rowStyles) {
        if (rs.name == styleName) {
            rs.conditions.append(StyleCondition{column, op, value});
            m_view->viewport()->update();
            return true;
        }
    }
    return false;
}

namespace {

// Numbers compare as numbers ("0" equals 0), anything else as text.
bool SameValue(const QVariant &a, const QVariant &b)
{
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

QString Grid::rowStyle(int row) const
{
    if (row < 0 || row >= rowCount() || m_model->rows[row].groupHeading)
        return {};
    for (const RowStyle &rs : m_rowStyles) {
        if (rs.conditions.isEmpty())
            continue;
        bool holds = true;
        for (const StyleCondition &c : rs.conditions) {
            const bool same = SameValue(m_model->rows[row].cells.value(c.column), c.value);
            holds = holds && (c.op == OperatorEqual ? same : !same);
        }
        if (holds)
            return rs.name;
    }
    return {};
}

bool Grid::exportToWorkbook(const QString &path) const
{
    qv::workbook::WorkbookWriter book(path);
    if (!book.isOpen())
        return false;
    qv::workbook::CellFormat headingFormat;
    headingFormat.bold = true;
    const int heading = book.addFormat(headingFormat);
    bool ok = book.addSheet();
    QList<int> shown;
    for (int c = 0; c < columnCount(); ++c)
        if (!m_model->columns[c].hidden)
            shown << c;
    for (int i = 0; i < shown.size(); ++i) {
        ok = book.writeText(0, i, m_model->columns[shown[i]].caption, heading) && ok;
        book.setColumnWidth(i, i, std::clamp(m_model->columns[shown[i]].width / 120.0, 4.0, 80.0));
    }
    int out = 1;
    for (int r = 0; r < rowCount(); ++r) {
        if (m_model->rows[r].groupHeading)
            continue;
        for (int i = 0; i < shown.size(); ++i) {
            const GridColumn &column = m_model->columns[shown[i]];
            const QVariant value = m_model->rows[r].cells.value(shown[i]);
            const int type = value.typeId();
            const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double;
            if (number && column.valueItems.isEmpty())
                ok = book.writeNumber(out, i, value.toDouble()) && ok;
            else if (!value.isNull())
                ok = book.writeText(out, i, column.displayText(value)) && ok;
        }
        ++out;
    }
    if (!book.close() || !ok) {
        QFile::remove(path);
        return false;
    }
    return true;
}

bool Grid::exportToDelimited(const QString &path, const QString &delimiter) const
{
    const QString sep = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
    auto field = [&sep](const QString &text) {
        if (!text.contains(sep) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
            && !text.contains(QLatin1Char('\r')))
            return text;
        QString quoted = text;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QList<int> shown;
    for (int c = 0; c < columnCount(); ++c)
        if (!m_model->columns[c].hidden)
            shown << c;
    QStringList lines;
    QStringList captions;
    for (int c : shown)
        captions << field(m_model->columns[c].caption);
    lines << captions.join(sep);
    for (int r = 0; r < rowCount(); ++r) {
        if (m_model->rows[r].groupHeading)
            continue;
        QStringList values;
        for (int c : shown) {
            const QVariant value = m_model->rows[r].cells.value(c);
            values << field(value.isNull() ? QString() : m_model->columns[c].displayText(value));
        }
        lines << values.join(sep);
    }
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    const bool ok = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!ok)
        QFile::remove(path);
    return ok;
}

} // namespace qv::grid
