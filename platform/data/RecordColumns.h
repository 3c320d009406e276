// Values of a record set stored by column: a kind byte and an 8-byte word a
// cell, texts as UTF-8 one after another in their column, dates in a list of
// their own. A result of many rows then takes about the size of its values,
// not a generic variant per cell. A text becomes a QString when read; a long
// one (kSharedTextBytes or more) is decoded once and its later reads share
// that copy, within kSharedTextBudget bytes of decoded text a set. The
// columns grow on pooled blocks (RecordMemory.h).
#pragma once
#include "automation/Variant.h"
#include "data/RecordMemory.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>

#include <deque>
#include <mutex>
#include <vector>

namespace qv::data {

using qv::Variant;

class RecordColumns
{
public:
    RecordColumns() = default;
    explicit RecordColumns(int columns) : m_columns(size_t(columns)) {}

    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return m_rows; }
    void addColumn();

    // A row is appended one cell a column, in column order, then ended.
    void appendNull(int column);
    void appendInt(int column, qint64 value);
    void appendDouble(int column, double value);
    void appendText(int column, const char *utf8, int bytes);
    void appendDate(int column, const QDateTime &value);
    void append(int column, const Variant &value);
    void endRow() { ++m_rows; }
    void appendRow(const QList<Variant> &row);

    Variant value(int row, int column) const;
    void setValue(int row, int column, const Variant &value);
    QList<Variant> row(int row) const;
    // A text cell's UTF-8 bytes as its column holds them, valid until the
    // set changes; false for any other cell.
    bool utf8(int row, int column, QByteArrayView *text) const;

    static constexpr int kSharedTextBytes = 1024;
    static constexpr qint64 kSharedTextBudget = qint64(32) << 20;

private:
    enum Kind : quint8 { Empty, Null, Bool, Int, Double, Date, Text, LongText, Other };
    struct Column
    {
        PooledArray<quint8> kind;
        PooledArray<qint64> word; // the number, or where the text, date or other value is
        PooledArray<char> text;
        PooledArray<QDateTime> dates;
        QList<QByteArray> longTexts; // texts longer than a chunk
        QList<Variant> others;       // objects, arrays
    };
    // Long texts once decoded, by cell; the oldest give way beyond the
    // budget. Reads may come from several threads. A copy starts empty.
    class SharedTexts
    {
    public:
        SharedTexts() = default;
        SharedTexts(const SharedTexts &) {}
        SharedTexts &operator=(const SharedTexts &);
        QString text(quint64 cell, const char *utf8, int bytes);
        void keep(quint64 cell, const QString &text);
        void forget(quint64 cell);

    private:
        void insert(quint64 cell, const QString &text); // with the lock held
        std::mutex m_lock;
        QHash<quint64, QString> m_texts;
        std::deque<quint64> m_order; // cells in the order kept
        qint64 m_bytes = 0;
    };
    static quint64 cellKey(int row, int column) { return (quint64(quint32(column)) << 32) | quint32(row); }
    void put(Column &c, size_t at, const Variant &value);
    static void placeText(Column &c, size_t at, const char *utf8, qsizetype bytes);

    std::vector<Column> m_columns;
    int m_rows = 0;
    mutable SharedTexts m_shared;
};

} // namespace qv::data
