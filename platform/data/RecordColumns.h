// Values of a record set stored by column: a kind byte and an 8-byte word a
// cell, texts as UTF-8 one after another in their column, dates in a list of
// their own. A result of many rows then takes about the size of its values,
// not a generic variant per cell.
#pragma once
#include "automation/Variant.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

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
    void reserve(int rows);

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

private:
    enum Kind : quint8 { Empty, Null, Bool, Int, Double, Date, Text, Other };
    struct Column
    {
        std::vector<quint8> kind;
        std::vector<qint64> word; // the number, or where the text, date or other value is
        QByteArray text;
        std::vector<QDateTime> dates;
        QList<Variant> others;    // objects, arrays, texts too long to place
    };
    void put(Column &c, size_t at, const Variant &value);

    std::vector<Column> m_columns;
    int m_rows = 0;
};

} // namespace qv::data
