// A small in-memory record set for the engine's tests: column names and
// rows of values, forward and backward movement, no filter.
#pragma once
#include "automation/AutomationError.h"
#include "data/Recordset.h"

#include <QStringList>

// Serves rows from memory through a cursor that runs from -1, before the first row, to the row
// count, past the last. Moves stop at these two ends, and values can be read only while the cursor
// is on a row. With no rows, both ends are reported at once.
class FakeRecordset : public qv::data::Recordset
{
public:
    FakeRecordset(QStringList columns, QList<qv::VariantList> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)), m_pos(m_rows.isEmpty() ? 0 : 0) {}
    QString className() const override { return QStringLiteral("ADODB.Recordset"); }
    int recordCount() const override { return int(m_rows.size()); }
    bool isEOF() const override { return m_pos >= m_rows.size(); }
    bool isBOF() const override { return m_pos < 0 || m_rows.isEmpty(); }
    void moveFirst() override { m_pos = 0; }
    void moveNext() override { if (m_pos < m_rows.size()) ++m_pos; }
    void movePrevious() override { if (m_pos >= 0) --m_pos; }
    // Without rows this gives -1, before the first.
    void moveLast() override { m_pos = int(m_rows.size()) - 1; }
    int position() const override { return isEOF() || isBOF() ? -1 : m_pos; }
    void setPosition(int row) override { m_pos = row; }
    int fieldCount() const override { return int(m_columns.size()); }
    QString fieldName(int i) const override { return m_columns.value(i); }
    int fieldIndex(const QString &name) const override
    {
        // Column names match in any case: "importe" finds "Importe".
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    qv::Variant value(int index) const override
    {
        // Off the rows, reading throws 3021, ADO's number for no current record.
        if (isEOF() || isBOF())
            throw qv::AutomationError(3021, QStringLiteral("FakeRecordset"), QStringLiteral("No current record"));
        // An index out of range, such as -1 for an unknown name, yields a default Variant.
        return m_rows[m_pos].value(index);
    }
    qv::Variant value(const QString &name) const override { return value(fieldIndex(name)); }
    // Needs a current row and a known column.
    void setValue(const QString &name, const qv::Variant &v) override { m_rows[m_pos][fieldIndex(name)] = v; }
    QString filter() const override { return {}; }
    bool setFilter(const QString &) override { return false; }

private:
    QStringList m_columns;
    QList<qv::VariantList> m_rows;
    int m_pos;
};
