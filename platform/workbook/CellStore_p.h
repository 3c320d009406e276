// The cells of a read sheet, kept sparsely: only cells holding a value, 16
// bytes each in row and column order, their texts as UTF-8 in an arena of
// fixed blocks (a text becomes a QString only when asked for). The limits of
// the reading are checked as cells are added.
#pragma once
#include "workbook/Workbook.h"
#include "workbook/WorkbookReading_p.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

namespace qv::workbook::detail {

class CellStore
{
public:
    CellStore() = default;
    void setLimits(const ReadLimits &limits) { m_limits = limits; }

    // Each adds a cell (row and column from 1, within the sheet); a column
    // right of the limits' is passed over. A cell given twice keeps its last value.
    Failure addNumber(int row, int column, double number);
    Failure addDate(int row, int column, const QDateTime &date);
    Failure addText(int row, int column, QByteArrayView utf8);
    Failure addShared(int row, int column, quint32 index);
    // The shared texts, listed before the sheet; a cell names one by index.
    Failure addSharedText(QByteArrayView utf8);
    qsizetype sharedCount() const { return qsizetype(m_shared.size()); }
    // Puts cells given out of order in order; called once the sheet is read.
    void finish();

    qint64 count() const { return m_count; }
    int lastRow() const;
    int lastColumn(int row) const;
    Cell cell(int row, int column) const;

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
    static constexpr int kSlotBlockBits = 16;
    static constexpr qint64 kTextBlock = 1 << 20;

    Failure add(Slot slot);
    Failure keepText(QByteArrayView utf8, TextRef *ref);
    QString textOf(TextRef ref) const;
    Slot &slot(qint64 i) { return m_slots[size_t(i >> kSlotBlockBits)][size_t(i & ((1 << kSlotBlockBits) - 1))]; }
    const Slot &slot(qint64 i) const { return m_slots[size_t(i >> kSlotBlockBits)][size_t(i & ((1 << kSlotBlockBits) - 1))]; }
    // The slots of `row`: [first, end); empty when it has none.
    void rowRange(int row, qint64 *first, qint64 *end) const;

    ReadLimits m_limits;
    std::vector<std::unique_ptr<Slot[]>> m_slots;
    qint64 m_count = 0;
    bool m_ordered = true;
    std::vector<std::unique_ptr<char[]>> m_text;  // blocks of kTextBlock bytes, or one text if longer
    qint64 m_textUsed = 0;                         // in the last block
    qint64 m_textTotal = 0;
    std::vector<TextRef> m_shared;
    // The row last looked up: callers ask cell after cell of one row.
    mutable int m_hintRow = 0;
    mutable qint64 m_hintFirst = 0;
    mutable qint64 m_hintEnd = 0;
};

} // namespace qv::workbook::detail
