// The shown widths of the columns: a date or a number never cut, and the
// columns filling the view (Grid::setFillView).
#include "grid/GridModel_p.h"
#include "system/RegionalSettings.h"

#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace qv::grid {

namespace {

// A text a reader takes as a date or a number: digits with their signs and
// separators, no letters.
bool IsNumberLike(const QString &text)
{
    if (text.isEmpty() || text.size() > 40)
        return false;
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (!QStringLiteral(".,-+/:% ").contains(c))
            return false;
    }
    return digit;
}

// The text with every digit written as 0: texts of one pattern take one
// width in fonts whose digits are equally wide, as the screens' fonts are.
QString PatternOf(QString text)
{
    for (QChar &c : text)
        if (c.isDigit())
            c = QLatin1Char('0');
    return text;
}

} // namespace

// Rows a column's values are measured on: every row of a small grid; of a
// large one, rows spread evenly through it and the first screenful, which
// the reader sees first. A row painted later with a longer number widens
// its column then (noteShownText).
std::vector<int> Grid::measuredRows() const
{
    const int count = int(m_model->rows.size());
    std::vector<int> rows;
    if (count <= kMeasuredRows) {
        rows.resize(size_t(count));
        for (int r = 0; r < count; ++r)
            rows[size_t(r)] = r;
        return rows;
    }
    const int first = std::min(count, 100);
    for (int r = 0; r < first; ++r)
        rows.push_back(r);
    const double step = double(count - first) / kMeasuredRows;
    for (int k = 0; k < kMeasuredRows; ++k)
        rows.push_back(first + int(k * step));
    rows.push_back(count - 1);
    return rows;
}

int Grid::patternWidth(const QSet<QString> &patterns) const
{
    if (patterns.isEmpty())
        return 0;
    // Every font a cell of the column is drawn in.
    QList<QFont> fonts{m_view->font()};
    for (const QString &name : {QStringLiteral("Selection"), QStringLiteral("InactiveSelection")})
        fonts << styledFont(m_view->font(), m_styles.value(name));
    for (const RowStyle &rs : m_rowStyles)
        fonts << styledFont(m_view->font(), m_styles.value(rs.name));
    int widest = 0;
    for (const QFont &font : fonts) {
        const QFontMetricsF metrics(font, m_view);
        for (const QString &pattern : patterns)
            widest = std::max(widest, int(std::ceil(metrics.horizontalAdvance(pattern))));
    }
    // The style keeps a margin each side of a cell's text, and the grid
    // line takes a pixel.
    const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
    return widest + 2 * margin + 1;
}

int Grid::valueWidth(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    if (m_valueWidths.size() != m_model->columns.size()) {
        m_valueWidths.assign(m_model->columns.size(), -1);
        m_valueChars.assign(m_model->columns.size(), 0);
    }
    int &known = m_valueWidths[size_t(column)];
    if (known >= 0)
        return known;
    known = 0;
    qsizetype &longest = m_valueChars[size_t(column)];
    longest = 0;
    const GridColumn &col = m_model->columns[size_t(column)];
    if (col.hidden || isCheckBox(col))
        return known;

    const qv::sys::RegionalSettings &regional = qv::sys::RegionalSettings::current();
    const bool dateColumn = col.dataKind == DateData || col.valueType == DateValue;
    // A date shows as the regional pattern: measured once, not per cell.
    const QString datePattern = PatternOf(QDate(2000, 12, 28).toString(regional.shortDatePattern));
    QSet<QString> itemValues;
    for (const ValueItem &item : col.valueItems)
        itemValues.insert(item.value.toString());
    QSet<QString> patterns;
    const auto take = [&](const QString &pattern) {
        patterns.insert(pattern);
        longest = std::max(longest, pattern.size());
    };
    if (dateColumn)
        take(datePattern);
    bool timeSeen = false;
    for (const int r : measuredRows()) {
        const GridRow &row = m_model->rows[size_t(r)];
        if (row.groupHeading)
            continue;
        const QVariant value = m_model->cell(row, column);
        switch (value.typeId()) {
        case QMetaType::UnknownType:
            continue;
        case QMetaType::QDate:
            take(datePattern);
            continue;
        case QMetaType::QDateTime:
            // Shown as the date alone in a date column, else with its time.
            if (dateColumn) {
                take(datePattern);
            } else if (!timeSeen && value.toDateTime().isValid()) {
                timeSeen = true;
                take(PatternOf(col.displayText(value)));
            }
            continue;
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            break;
        case QMetaType::QString: {
            // Most texts are names: their first letter tells at once.
            const QString text = value.toString();
            if (text.isEmpty() || !(text.at(0).isDigit() || text.at(0) == QLatin1Char('-')))
                continue;
            break;
        }
        default:
            continue;
        }
        if (!itemValues.isEmpty() && itemValues.contains(value.toString()))
            continue; // shown as its item's text
        const QString shown = col.displayText(value);
        if (IsNumberLike(shown))
            take(PatternOf(shown));
    }
    known = patternWidth(patterns);
    return known;
}

void Grid::noteShownText(int column, const QString &text)
{
    if (!m_fillView || column < 0 || size_t(column) >= m_valueWidths.size() || m_valueWidths[size_t(column)] < 0)
        return; // not measured yet: the next fit measures it
    if (text.size() <= m_valueChars[size_t(column)] || !IsNumberLike(text))
        return;
    m_valueChars[size_t(column)] = text.size();
    const int width = patternWidth({PatternOf(text)});
    if (width > m_valueWidths[size_t(column)]) {
        m_valueWidths[size_t(column)] = width;
        scheduleFit();
    }
}

void Grid::setFillView(bool fill)
{
    if (m_fillView == fill)
        return;
    m_fillView = fill;
    for (int i = 0; i < columnCount(); ++i)
        applyColumnGeometry(i);
}

void Grid::forgetValueWidths(int first, int last)
{
    for (int c = std::max(0, first); c <= last && c < int(m_valueWidths.size()); ++c)
        m_valueWidths[size_t(c)] = -1;
}

void Grid::scheduleFit()
{
    if (!m_fillView || m_fitPending)
        return;
    m_fitPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_fitPending = false;
            fitColumns();
        },
        Qt::QueuedConnection);
}

void Grid::watchModelForFit()
{
    const auto forgetAll = [this] {
        m_valueWidths.clear();
        scheduleFit();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, forgetAll);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, forgetAll);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, forgetAll);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                forgetValueWidths(topLeft.column(), bottomRight.column());
                scheduleFit();
            });
}

void Grid::fitColumns()
{
    if (!m_fillView || m_fitting)
        return;
    m_fitting = true;
    const int count = columnCount();
    std::vector<int> asked(size_t(count), 0);
    std::vector<int> shown(size_t(count), 0);
    int last = -1;
    int askedTotal = 0;
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const GridColumn &column = m_model->columns[size_t(i)];
        m_view->setColumnHidden(i, column.hidden);
        if (column.hidden)
            continue;
        asked[size_t(i)] = std::max(0, column.width / kTwipsPerPixel);
        shown[size_t(i)] = std::max(asked[size_t(i)], valueWidth(i));
        askedTotal += asked[size_t(i)];
        total += shown[size_t(i)];
        last = i;
    }
    const int available = m_view->viewport()->width();
    // What the widened columns took beyond the room there was comes from
    // the wide ones that show texts.
    int excess = total - std::max(available, askedTotal);
    if (excess > 0) {
        std::vector<int> spare(size_t(count), 0);
        int spareTotal = 0;
        for (int i = 0; i < count; ++i) {
            if (shown[size_t(i)] == 0 || valueWidth(i) > 0)
                continue;
            spare[size_t(i)] = std::max(0, (shown[size_t(i)] - 40) / 2);
            spareTotal += spare[size_t(i)];
        }
        const int taken = std::min(excess, spareTotal);
        int given = 0;
        for (int i = 0; i < count && spareTotal > 0; ++i) {
            if (spare[size_t(i)] == 0)
                continue;
            const int part = int(qint64(taken) * spare[size_t(i)] / spareTotal);
            shown[size_t(i)] -= part;
            given += part;
        }
        // What the rounding left, from the first that can still give.
        for (int i = 0; i < count && given < taken; ++i) {
            if (spare[size_t(i)] == 0)
                continue;
            shown[size_t(i)] -= 1;
            ++given;
        }
        total -= given;
    }
    if (last >= 0 && total < available)
        shown[size_t(last)] += available - total;
    for (int i = 0; i < count; ++i)
        if (!m_model->columns[size_t(i)].hidden)
            m_view->setColumnWidth(i, shown[size_t(i)]);
    m_fittedWidth = available;
    m_fitting = false;
}

} // namespace qv::grid
