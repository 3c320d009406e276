// The shown widths of the columns: a date, a number, a code or a value of a
// short list never cut, a name never narrower than a reader needs, and the
// columns filling the view when that leaves room (Grid::setFillView).
#include "grid/GridHeader_p.h"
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

// One word of at most 24 characters holding a digit: an observation's
// number ("OS-2144"), an audit's code ("G000043", "2009001"). A reader
// needs it whole as much as a number.
bool IsCode(const QString &text)
{
    if (text.isEmpty() || text.size() > 24)
        return false;
    bool digit = false;
    for (const QChar c : text) {
        if (c.isSpace())
            return false;
        digit = digit || c.isDigit();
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

// Average characters a column of texts keeps: a name or the start of an
// observation a reader tells from the next.
constexpr int kReadableChars = 12;

bool IsWholeNumber(const QVariant &value)
{
    bool number = false;
    value.toString().toLongLong(&number);
    return number;
}

} // namespace

bool isShortList(const GridColumn &column)
{
    if (column.valueItems.isEmpty() || column.valueItems.size() > kShortListItems)
        return false;
    return std::all_of(column.valueItems.begin(), column.valueItems.end(), [](const ValueItem &item) {
        return item.text.size() <= kShortListChars && IsWholeNumber(item.value);
    });
}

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

QList<QFont> Grid::cellFonts() const
{
    QList<QFont> fonts{m_view->font()};
    for (const QString &name : {QStringLiteral("Selection"), QStringLiteral("InactiveSelection")})
        fonts << styledFont(m_view->font(), m_styles.value(name));
    for (const RowStyle &rs : m_rowStyles)
        fonts << styledFont(m_view->font(), m_styles.value(rs.name));
    QList<QFont> distinct;
    for (const QFont &font : fonts)
        if (!distinct.contains(font))
            distinct << font;
    return distinct;
}

// The style keeps a margin each side of a cell's text, and the grid line
// takes a pixel.
static int CellMargins(const QTableView *view)
{
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return 2 * margin + 1;
}

int Grid::textsWidth(const QSet<QString> &texts) const
{
    if (texts.isEmpty())
        return 0;
    int widest = 0;
    for (const QFont &font : cellFonts()) {
        const QFontMetricsF metrics(font, m_view);
        for (const QString &text : texts)
            widest = std::max(widest, int(std::ceil(metrics.horizontalAdvance(text))));
    }
    return widest + CellMargins(m_view);
}

int Grid::readableLimit() const
{
    // The characters read, and the ellipsis after them.
    double widest = 0;
    for (const QFont &font : cellFonts()) {
        const QFontMetricsF metrics(font, m_view);
        widest = std::max(widest, kReadableChars * metrics.averageCharWidth() + metrics.horizontalAdvance(QChar(0x2026)));
    }
    return int(std::ceil(widest)) + CellMargins(m_view);
}

int Grid::valueWidth(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    return measure(column).value;
}

int Grid::readableWidth(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    return measure(column).readable;
}

const Grid::ColumnMeasure &Grid::measure(int column) const
{
    if (m_measures.size() != m_model->columns.size())
        m_measures.assign(m_model->columns.size(), ColumnMeasure{});
    ColumnMeasure &known = m_measures[size_t(column)];
    if (known.value >= 0)
        return known;
    known = ColumnMeasure{};
    known.value = 0;
    const GridColumn &col = m_model->columns[size_t(column)];
    if (col.hidden || isCheckBox(col))
        return known;

    const qv::sys::RegionalSettings &regional = qv::sys::RegionalSettings::current();
    const bool dateColumn = col.dataKind == DateData || col.valueType == DateValue;
    const bool shortList = isShortList(col);
    // Columns that hold values whatever their rows: dates, numbers, bars
    // and short lists. A list of names is a column of texts, though its
    // keys be numbers.
    const bool holdsValues =
        dateColumn || col.progressBar || shortList || (col.valueItems.isEmpty() && col.dataKind == NumberData);
    // A date shows as the regional pattern: measured once, not per cell.
    const QString datePattern = PatternOf(QDate(2000, 12, 28).toString(regional.shortDatePattern));
    QSet<QString> itemValues;
    for (const ValueItem &item : col.valueItems)
        itemValues.insert(item.value.toString());
    // Patterns of the dates, numbers and codes, and the texts of list
    // items, each measured as it is drawn.
    QSet<QString> texts;
    const auto take = [&](const QString &pattern) {
        texts.insert(pattern);
        known.valueChars = std::max(known.valueChars, pattern.size());
    };
    // What the cells show otherwise; a single name makes the column one of
    // texts.
    QSet<QString> shownTexts;
    bool names = false;
    const auto see = [&](const QString &shown) {
        if (shown.isEmpty())
            return;
        shownTexts.insert(shown);
        if (IsNumberLike(shown) || IsCode(shown))
            take(PatternOf(shown));
        else
            names = true;
    };
    if (dateColumn)
        take(datePattern);
    // A large grid is measured on some of its rows: a short list then counts
    // every item it may show, so no state is cut in a row not measured.
    const std::vector<int> rows = measuredRows();
    const bool everyRow = rows.size() == m_model->rows.size();
    if (shortList && !everyRow)
        for (const ValueItem &item : col.valueItems)
            texts.insert(item.text);
    bool timeSeen = false;
    for (const int r : rows) {
        const GridRow &row = m_model->rows[size_t(r)];
        if (row.groupHeading)
            continue;
        const QVariant value = m_model->cell(row, column);
        if (!itemValues.isEmpty() && value.isValid() && itemValues.contains(value.toString())) {
            // Shown as its item's text.
            if (!shortList)
                see(col.displayText(value));
            else if (everyRow)
                texts.insert(col.displayText(value));
            continue;
        }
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
        case QMetaType::QString:
            see(col.displayText(value));
            continue;
        default:
            continue;
        }
    }
    if (holdsValues || (!names && !texts.isEmpty())) {
        known.value = textsWidth(texts);
        // A column of values shows its caption whole too, on two lines at
        // most: a value under a cut caption is a value of nobody knows what.
        known.value =
            std::max(known.value, static_cast<const GridHeader *>(m_view->horizontalHeader())->wholeSectionWidth(column));
        return known;
    }
    // A column of texts: its widest text up to the limit, which most columns
    // of names reach within their first rows, or up to the width it asks
    // where that is more: a list of names narrower than its share gives the
    // rest to the texts that are cut.
    const int limit = readableLimit();
    const int enough = std::max(limit, col.width / kTwipsPerPixel);
    int widest = 0;
    for (const QString &text : std::as_const(shownTexts)) {
        known.textChars = std::max(known.textChars, text.size());
        if (widest < enough)
            widest = std::max(widest, textsWidth({text}));
    }
    known.readable = std::min(widest, limit);
    known.readableCapped = widest >= limit;
    known.widest = widest;
    known.whole = !shownTexts.isEmpty() && widest < enough;
    return known;
}

void Grid::noteShownText(int column, const QString &text)
{
    if (!m_fillView || column < 0 || size_t(column) >= m_measures.size() || m_measures[size_t(column)].value < 0)
        return; // not measured yet: the next fit measures it
    ColumnMeasure &known = m_measures[size_t(column)];
    if (known.value > 0) {
        if (text.size() <= known.valueChars || !(IsNumberLike(text) || IsCode(text)))
            return;
        known.valueChars = text.size();
        const int width = textsWidth({PatternOf(text)});
        if (width > known.value) {
            known.value = width;
            scheduleFit();
        }
        return;
    }
    if ((known.readableCapped && !known.whole) || text.size() <= known.textChars
        || isCheckBox(m_model->columns[size_t(column)]))
        return;
    known.textChars = text.size();
    const int limit = readableLimit();
    const int wide = textsWidth({text});
    bool refit = false;
    if (std::min(limit, wide) > known.readable) {
        known.readable = std::min(limit, wide);
        known.readableCapped = known.readable >= limit;
        refit = true;
    }
    // A longer text than the column was narrowed to: it needs more room.
    if (known.whole && wide > known.widest) {
        known.widest = wide;
        known.whole = wide < std::max(limit, m_model->columns[size_t(column)].width / kTwipsPerPixel);
        refit = true;
    }
    if (refit)
        scheduleFit();
}

void Grid::setFillView(bool fill)
{
    if (m_fillView == fill)
        return;
    m_fillView = fill;
    for (int i = 0; i < columnCount(); ++i)
        applyColumnGeometry(i);
}

void Grid::forgetMeasures(int first, int last)
{
    for (int c = std::max(0, first); c <= last && c < int(m_measures.size()); ++c)
        m_measures[size_t(c)].value = -1;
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
        m_measures.clear();
        scheduleFit();
    };
    connect(m_model, &QAbstractItemModel::modelReset, this, forgetAll);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, forgetAll);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, forgetAll);
    // A new caption may need a wider value column.
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation, int first, int last) {
        forgetMeasures(first, last);
        scheduleFit();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                forgetMeasures(topLeft.column(), bottomRight.column());
                scheduleFit();
            });
}

void Grid::fitColumns()
{
    if (!m_fillView || m_fitting)
        return;
    m_fitting = true;
    const int count = columnCount();
    // Per column, in pixels: what it is shown at, and the least it keeps
    // (its values whole, or its texts readable).
    std::vector<int> shown(size_t(count), 0);
    std::vector<int> least(size_t(count), 0);
    std::vector<bool> ofValues(size_t(count), false);
    // Columns of texts: what one needs when its texts all fit in less than
    // it asks (0 otherwise), and those whose texts are cut at what they ask.
    std::vector<int> needs(size_t(count), 0);
    std::vector<bool> cut(size_t(count), false);
    std::vector<int> askedOf(size_t(count), 0);
    int last = -1;
    int askedTotal = 0;
    // The heading row draws no section narrower than this, whatever it is told.
    const int narrowest = m_view->horizontalHeader()->minimumSectionSize();
    int total = 0;
    for (int i = 0; i < count; ++i) {
        const GridColumn &column = m_model->columns[size_t(i)];
        m_view->setColumnHidden(i, column.hidden);
        if (column.hidden)
            continue;
        const int asked = std::max(0, column.width / kTwipsPerPixel);
        const ColumnMeasure &measured = measure(i);
        ofValues[size_t(i)] = measured.value > 0;
        // A check box keeps the width it asks for.
        least[size_t(i)] = isCheckBox(column) ? asked : std::max({measured.value, measured.readable, narrowest});
        shown[size_t(i)] = std::max(asked, least[size_t(i)]);
        askedOf[size_t(i)] = asked;
        if (measured.value == 0 && !isCheckBox(column)) {
            // A column of texts needs no more than its widest text and its
            // caption whole.
            const int whole = std::max({measured.widest, least[size_t(i)],
                                        static_cast<const GridHeader *>(m_view->horizontalHeader())->wholeSectionWidth(i)});
            if (measured.whole && whole < shown[size_t(i)])
                needs[size_t(i)] = whole;
            cut[size_t(i)] = measured.widest > 0 && !measured.whole;
        }
        askedTotal += asked;
        total += shown[size_t(i)];
        last = i;
    }
    const int available = m_view->viewport()->width();
    // What the widened columns took beyond the room there was (the view, or
    // the widths asked when they ask for more) comes first from the columns
    // of texts, in proportion to what each has beyond its readable width,
    // then from the columns of values wider than their values. What the
    // least widths alone exceed the room by, the grid scrolls.
    const auto give = [&](int excess, bool values) {
        std::vector<int> spare(size_t(count), 0);
        int spareTotal = 0;
        for (int i = 0; i < count; ++i) {
            if (shown[size_t(i)] == 0 || ofValues[size_t(i)] != values)
                continue;
            spare[size_t(i)] = shown[size_t(i)] - least[size_t(i)];
            spareTotal += spare[size_t(i)];
        }
        const int taken = std::min(excess, spareTotal);
        int given = 0;
        for (int i = 0; i < count && spareTotal > 0; ++i) {
            const int part = int(qint64(taken) * spare[size_t(i)] / spareTotal);
            shown[size_t(i)] -= part;
            given += part;
        }
        // What the rounding left, from the first that can still give.
        for (int i = 0; i < count && given < taken; ++i) {
            if (spare[size_t(i)] == 0 || shown[size_t(i)] <= least[size_t(i)])
                continue;
            shown[size_t(i)] -= 1;
            ++given;
        }
        return given;
    };
    // Where texts are cut, the columns of texts that need less than they ask
    // keep what they need: the rest goes to the cut ones, after the values.
    int freed = 0;
    int cutAsked = 0;
    for (int i = 0; i < count; ++i)
        cutAsked += cut[size_t(i)] ? askedOf[size_t(i)] : 0;
    for (int i = 0; i < count && cutAsked > 0; ++i) {
        if (needs[size_t(i)] == 0)
            continue;
        freed += shown[size_t(i)] - needs[size_t(i)];
        shown[size_t(i)] = needs[size_t(i)];
    }
    total -= freed;
    const int room = std::max(available, askedTotal);
    if (total > room)
        total -= give(total - room, false);
    if (total > room)
        total -= give(total - room, true);
    const int extra = std::min(freed, room - total);
    if (extra > 0) {
        int given = 0;
        int lastCut = -1;
        for (int i = 0; i < count; ++i) {
            if (!cut[size_t(i)])
                continue;
            const int part = cutAsked > 0 ? int(qint64(extra) * askedOf[size_t(i)] / cutAsked) : 0;
            shown[size_t(i)] += part;
            given += part;
            lastCut = i;
        }
        if (lastCut >= 0)
            shown[size_t(lastCut)] += extra - given;
        total += extra;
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
