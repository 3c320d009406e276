// The cells of a read sheet, kept sparsely: only cells holding a value, 16
// bytes each in row and column order, their texts as UTF-8 in an arena of
// fixed blocks (a text becomes a QString only when asked for). The limits of
// the reading are checked as cells are added.
#pragma once
#include "workbook/Workbook.h"
#include "workbook/WorkbookReading_p.h"

#include <QByteArrayView>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace qv::workbook::detail {

// The rows of a table (TableShape) counted as its cells are seen in row
// order: a row holding a key value (a value in a key column) adds one, a
// row without one, or a row missing, ends it.
class TableCount
{
public:
    explicit TableCount(int firstRow = 0) : m_first(firstRow), m_next(firstRow) {}
    // A cell of `row`, rows never going back.
    void see(int row, bool keyValue)
    {
        if (row != m_row) {
            close();
            m_row = row;
            m_keyed = false;
            m_ended = m_ended || (m_first > 0 && row > m_next);
        }
        m_keyed = m_keyed || keyValue;
    }
    // The row last seen is whole (at the end of the sheet).
    void close()
    {
        if (m_ended || m_first <= 0 || m_row != m_next)
            return;
        if (m_keyed)
            ++m_next;
        else
            m_ended = true;
    }
    int row() const { return m_row; }
    bool ended() const { return m_ended; }
    qint64 rows() const { return m_next - m_first; }

private:
    int m_first;
    int m_next;
    int m_row = 0;
    bool m_keyed = false;
    bool m_ended = false;
};

class CellStore
{
public:
    CellStore() = default;
    void setLimits(const ReadLimits &limits, const TableShape &table = {})
    {
        m_limits = limits;
        m_limits.textBytes = std::min<qint64>(limits.textBytes, qint64(1) << 30);  // what a text's offset can name
        m_tableShape = table;
        m_table = TableCount(table.firstRow);
    }

    // Each adds a cell (row and column from 1, within the sheet); a column
    // right of the limits' is passed over. A cell given twice keeps its last value.
    Failure addNumber(int row, int column, double number);
    Failure addDate(int row, int column, const QDateTime &date);
    Failure addText(int row, int column, QByteArrayView utf8);
    Failure addShared(int row, int column, quint32 index);
    // The shared texts, listed before the sheet; a cell names one by index.
    Failure addSharedText(QByteArrayView utf8);
    qsizetype sharedCount() const { return qsizetype(m_shared.size()); }
    // Puts cells given out of order in order and counts the table's rows;
    // called once the sheet is read. A table past its limit fails here when
    // the sheet ended before the table did.
    Failure finish();

    qint64 count() const { return m_count; }
    qint64 tableRows() const { return m_tableShape.firstRow > 0 ? m_table.rows() : 0; }
    // Past the table's limit: rows are counted, no cell kept.
    bool countingOnly() const { return m_tableOver; }
    // The refusal of a table past its limit; `whole` false when the reading
    // stopped counting before the table's end (it names the rows counted as
    // the least there are).
    Failure tableTooLong(bool whole = true) const;
    int lastRow() const;
    int lastColumn(int row) const;
    Cell cell(int row, int column) const;
    Cell::Kind kind(int row, int column) const;

private:
    struct TextRef
    {
        quint32 offset;
        quint32 length;
    };
    struct Slot
    {
        quint32 row;
        quint16 column;
        quint8 kind;
        quint8 spare;
        union {
            double number;
            qint64 when;  // Julian day * 86,400,000 + milliseconds of the day
            TextRef text;
            quint32 shared;
        };
    };
    static_assert(sizeof(Slot) == 16);
    enum SlotKind : quint8 { NumberSlot, DateSlot, TextSlot, SharedSlot };
    // Slots and texts live in blocks: a small first one, then blocks of 2 MB
    // given huge pages, since a fresh page costs a fault where most of the
    // time of a large sheet goes.
    static constexpr qint64 kFirstSlots = 4096;  // 64 KB
    static constexpr int kSlotBlockBits = 17;    // 2 MB a block
    static constexpr qint64 kFirstText = 64 * 1024;
    static constexpr qint64 kTextBlock = 2 * 1024 * 1024;
    static constexpr qint64 kMaxText = 1024 * 1024;  // one text, in bytes
    struct Free
    {
        void operator()(void *p) const;
    };
    template <class T>
    using Block = std::unique_ptr<T, Free>;
    template <class T>
    static Block<T> allocate(qint64 count);

    Failure add(Slot slot);
    void sortCells();
    // Counts a cell towards the table; *keep false past the table's limit,
    // where rows are only counted, and a failure once such a table ends.
    Failure track(int row, int column, bool value, bool *keep);
    bool isBlankText(TextRef ref) const;
    Failure keepText(QByteArrayView utf8, TextRef *ref);
    QString textOf(TextRef ref) const;
    Slot &slot(qint64 i) { return const_cast<Slot &>(std::as_const(*this).slot(i)); }
    const Slot &slot(qint64 i) const
    {
        if (i < kFirstSlots)
            return m_firstSlots.get()[i];
        i -= kFirstSlots;
        return m_slots[size_t(i >> kSlotBlockBits)].get()[i & ((qint64(1) << kSlotBlockBits) - 1)];
    }
    template <class Before>
    qint64 firstNotBefore(qint64 lo, qint64 hi, Before before) const;
    template <class Before>
    qint64 gallop(qint64 lo, Before before) const;
    // The slots of `row`: [first, end); empty when it has none.
    void rowRange(int row, qint64 *first, qint64 *end) const;
    // The slot of a cell; null where nothing is kept.
    const Slot *find(int row, int column) const;

    ReadLimits m_limits;
    TableShape m_tableShape;
    TableCount m_table;
    // Rows came in order so far, so the count as they came holds.
    bool m_tableInOrder = true;
    // Past the table's limit: its rows counted, no cell kept.
    bool m_tableOver = false;
    Block<Slot> m_firstSlots;
    std::vector<Block<Slot>> m_slots;
    qint64 m_count = 0;
    bool m_ordered = true;
    std::vector<Block<char>> m_text;  // a text's offset: its block << 21 | where in it
    qint64 m_textRoom = 0;             // of the last block
    qint64 m_textUsed = 0;             // of the last block
    qint64 m_textTotal = 0;
    std::vector<TextRef> m_shared;
    // The row last looked up: callers ask cell after cell of one row.
    mutable int m_hintRow = 0;
    mutable qint64 m_hintFirst = 0;
    mutable qint64 m_hintEnd = 0;
};

} // namespace qv::workbook::detail
