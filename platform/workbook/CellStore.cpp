// The sparse cell store of a read sheet, and the limits checked as it fills.
#include "workbook/CellStore_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace qv::workbook::detail {

// Fills a store cell by cell, then answers lookups from it. A cell goes through track(), which
// counts the table's rows, and then add(), which appends its slot; a cell's own text is first
// copied to the arena by keepText(). finish() belongs between filling and reading, since it sorts
// slots that came out of order and the lookups rely on that order. Lookups share the range of the
// row last asked for, which add() and sortCells() reset. Limits and damage come back as a Failure,
// while a failed allocation throws std::bad_alloc.
void CellStore::Free::operator()(void *p) const
{
    std::free(p);
}

template <class T>
CellStore::Block<T> CellStore::allocate(qint64 count)
{
    constexpr size_t kHugePage = 2 * 1024 * 1024;
    const size_t bytes = size_t(count) * sizeof(T);
    // aligned_alloc wants a size that is a multiple of the alignment. The large blocks are exactly
    // 2 MB (131072 slots of 16 bytes, or the text block), while the first ones of 64 KB go to
    // malloc; free() takes back either kind.
    void *p = bytes >= kHugePage ? std::aligned_alloc(kHugePage, bytes) : std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    if (bytes >= kHugePage)
        madvise(p, bytes, MADV_HUGEPAGE);
    return Block<T>(static_cast<T *>(p));  // left unfilled: each slot or byte is written before it is read
}

namespace {

// A text of blanks alone (as a person trims it) holds no value.
bool isBlankUtf8(QByteArrayView text)
{
    for (const char c : text) {
        const uchar u = uchar(c);
        // One byte past ASCII hands the whole text to QString, which knows the other Unicode
        // spaces, such as the no-break space. Plain texts are settled without a conversion.
        if (u >= 0x80)
            return QString::fromUtf8(text).trimmed().isEmpty();
        if (u != ' ' && (u < '\t' || u > '\r'))
            return false;
    }
    return true;
}

} // namespace

bool CellStore::isBlankText(TextRef ref) const
{
    // Must come first: an empty shared text has the reference {0, 0}, and the arena may not have a
    // block 0 yet.
    if (ref.length == 0)
        return true;
    return isBlankUtf8(QByteArrayView(m_text[ref.offset >> 21].get() + (ref.offset & 0x1FFFFF), qsizetype(ref.length)));
}

Failure CellStore::tableTooLong(bool whole) const
{
    const QString es = whole ? QStringLiteral("tiene %1 filas de datos, más de las %2 que se leen")
                             : QStringLiteral("tiene al menos %1 filas de datos, más de las %2 que se leen");
    const QString en = whole ? QStringLiteral("%1 rows of data, more than the %2 read")
                             : QStringLiteral("at least %1 rows of data (counting stopped), more than the %2 read");
    return {es.arg(spanishNumber(m_table.rows()), spanishNumber(m_limits.tableRows)),
            en.arg(m_table.rows()).arg(m_limits.tableRows)};
}

Failure CellStore::track(int row, int column, bool value, bool *keep)
{
    *keep = !m_tableOver;
    if (m_tableShape.firstRow <= 0 || !m_tableInOrder)
        return {};
    if (row < m_table.row()) {
        // Rows out of order: the table is counted again from the sorted
        // cells at the end (past the limit, the count so far stands).
        m_tableInOrder = false;
        return {};
    }
    // A row is counted only when a cell of a later row closes it. With a limit of 3 and a table
    // from row 2, rows 2 to 5 are stored, and the first cell of row 6 brings the count to 4 and
    // sets m_tableOver.
    m_table.see(row, value && column <= m_tableShape.keyColumns);
    if (!m_tableOver && m_table.rows() > m_limits.tableRows) {
        m_tableOver = true;
        *keep = false;
    }
    // Past the limit the reading goes on just to learn the table's full length for the message;
    // once the table ends, it can be refused.
    if (m_tableOver && m_table.ended())
        return tableTooLong();
    return {};
}

Failure CellStore::add(Slot s)
{
    // Success without a slot: a cell right of the limit is skipped, not an error.
    if (s.column > m_limits.columns)
        return {};
    if (m_count >= m_limits.cells)
        return overLimit(m_limits.cells, QStringLiteral("celdas con datos"), QStringLiteral("cells holding a value"));
    const qint64 blockSize = qint64(1) << kSlotBlockBits;
    if (!m_firstSlots)
        m_firstSlots = allocate<Slot>(kFirstSlots);
    else if (m_count == kFirstSlots + qint64(m_slots.size()) * blockSize)
        m_slots.push_back(allocate<Slot>(blockSize));
    // A strict comparison, so a cell given twice also clears m_ordered and reaches the sort, which
    // drops the earlier one.
    if (m_count > 0 && m_ordered) {
        const Slot &last = slot(m_count - 1);
        m_ordered = last.row < s.row || (last.row == s.row && last.column < s.column);
    }
    slot(m_count++) = s;
    // The remembered range may lack the cell just added, so it is forgotten.
    m_hintRow = 0;
    return {};
}

Failure CellStore::addNumber(int row, int column, double number)
{
    bool keep = true;
    // Returns on a failure and also, with success, when the cell is counted but not kept.
    if (Failure f = track(row, column, true, &keep); f.failed() || !keep)
        return f;
    Slot s{quint32(row), quint16(column), NumberSlot, 0, {}};
    s.number = number;
    return add(s);
}

Failure CellStore::addDate(int row, int column, const QDateTime &date)
{
    bool keep = true;
    if (Failure f = track(row, column, true, &keep); f.failed() || !keep)
        return f;
    Slot s{quint32(row), quint16(column), DateSlot, 0, {}};
    // Keeps the calendar date and time of day without their time zone; cell() builds them back as
    // local time. Noon adds 43200000 to the day's number.
    s.when = date.date().toJulianDay() * 86400000 + date.time().msecsSinceStartOfDay();
    return add(s);
}

Failure CellStore::keepText(QByteArrayView utf8, TextRef *ref)
{
    if (utf8.size() > kMaxText)
        return damaged(QStringLiteral("a text of %1 bytes, more than a cell holds").arg(utf8.size()),
                       QStringLiteral("un texto de más de 1 MB, más de lo que cabe en una celda"));
    if (m_textTotal + utf8.size() > m_limits.textBytes)
        return overLimit(m_limits.textBytes / (1024 * 1024), QStringLiteral("MB de texto"), QStringLiteral("MB of text"));
    // A text never spans two blocks; the rest of the old block stays unused. As a text has at most
    // 1 MB, a full 2 MB block holds over 1 MB, so the 1 GB cap from setLimits() stays within the
    // 2048 blocks an offset can name.
    if (m_textUsed + utf8.size() > m_textRoom) {
        m_textRoom = m_text.empty() && utf8.size() <= kFirstText ? kFirstText : kTextBlock;
        m_text.push_back(allocate<char>(m_textRoom));
        m_textUsed = 0;
    }
    std::memcpy(m_text.back().get() + m_textUsed, utf8.data(), size_t(utf8.size()));
    // Byte 10 of block 1 is 2097152 + 10 = 2097162; shifting right by 21 gives back 1, and the low
    // 21 bits give 10. Block 0 may be smaller than 2 MB, so this is a name and not a distance.
    ref->offset = quint32((qint64(m_text.size() - 1) << 21) + m_textUsed);
    ref->length = quint32(utf8.size());
    m_textUsed += utf8.size();
    m_textTotal += utf8.size();
    return {};
}

Failure CellStore::addText(int row, int column, QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return {};
    bool keep = true;
    const bool key = m_tableShape.firstRow > 0 && column <= m_tableShape.keyColumns && !isBlankUtf8(utf8);
    // The column is tested after the row is counted but before the text is copied, so a skipped
    // cell takes no room in the arena.
    if (Failure f = track(row, column, key, &keep); f.failed() || !keep || column > m_limits.columns)
        return f;
    Slot s{quint32(row), quint16(column), TextSlot, 0, {}};
    if (Failure f = keepText(utf8, &s.text); f.failed())
        return f;
    return add(s);
}

Failure CellStore::addShared(int row, int column, quint32 index)
{
    if (index >= m_shared.size())
        return damaged(QStringLiteral("shared string %1 of %2 does not exist").arg(index).arg(m_shared.size()),
                       QStringLiteral("la celda nombra el texto compartido %1 y hay %2").arg(index).arg(m_shared.size()));
    if (m_shared[index].length == 0)
        return {};
    bool keep = true;
    const bool key = m_tableShape.firstRow > 0 && column <= m_tableShape.keyColumns && !isBlankText(m_shared[index]);
    if (Failure f = track(row, column, key, &keep); f.failed() || !keep)
        return f;
    Slot s{quint32(row), quint16(column), SharedSlot, 0, {}};
    s.shared = index;
    return add(s);
}

Failure CellStore::addSharedText(QByteArrayView utf8)
{
    if (qint64(m_shared.size()) >= m_limits.cells)
        return overLimit(m_limits.cells, QStringLiteral("textos compartidos"), QStringLiteral("shared strings"));
    TextRef ref{0, 0};
    if (!utf8.isEmpty()) {
        if (Failure f = keepText(utf8, &ref); f.failed())
            return f;
    }
    // Empty texts get an entry too, since cells name shared texts by their place in the list.
    m_shared.push_back(ref);
    return {};
}

Failure CellStore::finish()
{
    // The last row has no later row to close it, so it is counted here.
    if (m_tableShape.firstRow > 0 && m_tableInOrder)
        m_table.close();
    if (m_tableOver)
        return tableTooLong();
    sortCells();
    if (m_tableShape.firstRow > 0 && !m_tableInOrder) {
        // Starts from zero over the sorted slots, where a cell given twice now has just its last
        // value. Numbers and dates count as values; texts only when not blank.
        m_table = TableCount(m_tableShape.firstRow);
        for (qint64 i = 0; i < m_count && !m_table.ended(); ++i) {
            const Slot &s = slot(i);
            const bool value = s.kind == TextSlot ? !isBlankText(s.text)
                : s.kind == SharedSlot           ? !isBlankText(m_shared[s.shared])
                                                 : true;
            m_table.see(int(s.row), value && s.column <= m_tableShape.keyColumns);
        }
        m_table.close();
        if (m_table.rows() > m_limits.tableRows)
            return tableTooLong();
    }
    return {};
}

void CellStore::sortCells()
{
    if (m_ordered)
        return;
    // Only a file written out of order comes here: sort, the last value of a
    // cell given twice winning.
    std::vector<Slot> all;
    all.reserve(size_t(m_count));
    for (qint64 i = 0; i < m_count; ++i)
        all.push_back(slot(i));
    // A stable sort keeps equal cells in the order given, so the last of a run is the latest. From
    // (2,1)=a, (1,1)=b, (2,1)=c come b, a, c, and the loop below keeps b and c.
    std::stable_sort(all.begin(), all.end(), [](const Slot &a, const Slot &b) {
        return a.row < b.row || (a.row == b.row && a.column < b.column);
    });
    qint64 kept = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i + 1 < all.size() && all[i + 1].row == all[i].row && all[i + 1].column == all[i].column)
            continue;
        slot(kept++) = all[i];
    }
    m_count = kept;
    m_ordered = true;
    m_hintRow = 0;
}

int CellStore::lastRow() const
{
    // The last slot has the highest row only while the slots are in order.
    return m_count > 0 ? int(slot(m_count - 1).row) : 0;
}

// The first slot in [lo, hi) for which `before` is false (slots are in order).
template <class Before>
qint64 CellStore::firstNotBefore(qint64 lo, qint64 hi, Before before) const
{
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (before(slot(mid)))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The first slot from `lo` on for which `before` is false, all slots before
// `lo` being before: steps of growing length, then halving the last.
template <class Before>
qint64 CellStore::gallop(qint64 lo, Before before) const
{
    // With lo = 100 and the answer at 106, slots 100, 102, 105 and 110 are tried, and then 106 to
    // 109 are halved. hi may pass the end, hence the min() below.
    qint64 hi = lo;
    for (qint64 step = 1; hi < m_count && before(slot(hi)); step *= 2) {
        lo = hi + 1;
        hi = lo + step;
    }
    return firstNotBefore(lo, std::min(hi, m_count), before);
}

void CellStore::rowRange(int row, qint64 *first, qint64 *end) const
{
    if (row == m_hintRow) {
        *first = m_hintFirst;
        *end = m_hintEnd;
        return;
    }
    const quint32 r = quint32(row);
    // Rows are mostly asked for in turn: past the last one asked, gallop from
    // its end, through memory just read, rather than halve the whole store.
    const auto below = [r](const Slot &s) { return s.row < r; };
    // Slots before m_hintEnd belong to the remembered row or an earlier one, so a later row can
    // start there; an earlier row needs the whole store. A row without cells is remembered too, as
    // an empty range.
    const qint64 from = m_hintRow > 0 && row > m_hintRow ? gallop(m_hintEnd, below) : firstNotBefore(0, m_count, below);
    const qint64 to = gallop(from, [r](const Slot &s) { return s.row <= r; });
    m_hintRow = row;
    m_hintFirst = *first = from;
    m_hintEnd = *end = to;
}

int CellStore::lastColumn(int row) const
{
    // Row 0 must not reach rowRange(), where m_hintRow == 0 means nothing is remembered and would
    // match it with an old range.
    if (row < 1)
        return 0;
    qint64 first = 0, end = 0;
    rowRange(row, &first, &end);
    return end > first ? slot(end - 1).column : 0;
}

QString CellStore::textOf(TextRef ref) const
{
    return QString::fromUtf8(m_text[ref.offset >> 21].get() + (ref.offset & 0x1FFFFF), qsizetype(ref.length));
}

const CellStore::Slot *CellStore::find(int row, int column) const
{
    if (row < 1 || column < 1 || column > Workbook::kMaxColumns)
        return nullptr;
    qint64 first = 0, end = 0;
    rowRange(row, &first, &end);
    const qint64 lo = firstNotBefore(first, end, [column](const Slot &s) { return s.column < column; });
    if (lo >= end || slot(lo).column != column)
        return nullptr;
    // Points into a block, and blocks do not move when more are added; sortCells() can still put
    // another cell in that place.
    return &slot(lo);
}

Cell::Kind CellStore::kind(int row, int column) const
{
    const Slot *s = find(row, column);
    if (!s)
        return Cell::Kind::Empty;
    // Tells the kind without building a QString. Own and shared texts both come out as Text, since
    // the caller need not know where a text is kept.
    switch (s->kind) {
    case NumberSlot: return Cell::Kind::Number;
    case DateSlot: return Cell::Kind::Date;
    default: return Cell::Kind::Text;
    }
}

Cell CellStore::cell(int row, int column) const
{
    const Slot *found = find(row, column);
    if (!found)
        return {};
    const Slot &s = *found;
    Cell cell;
    switch (s.kind) {
    case NumberSlot:
        cell.kind = Cell::Kind::Number;
        cell.number = s.number;
        break;
    case DateSlot:
        cell.kind = Cell::Kind::Date;
        // Undoes the sum made in addDate(): the quotient is the Julian day and the remainder the
        // milliseconds since midnight.
        cell.date = QDateTime(QDate::fromJulianDay(s.when / 86400000), QTime::fromMSecsSinceStartOfDay(int(s.when % 86400000)));
        break;
    case TextSlot:
        cell.kind = Cell::Kind::Text;
        cell.text = textOf(s.text);
        break;
    case SharedSlot:
        cell.kind = Cell::Kind::Text;
        cell.text = textOf(m_shared[s.shared]);
        break;
    }
    return cell;
}

} // namespace qv::workbook::detail
