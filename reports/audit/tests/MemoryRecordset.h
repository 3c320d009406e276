// A record set held in memory, for tests that need rows without a database.
#pragma once
#include "automation/AutomationError.h"
#include "data/Recordset.h"

#include <QStringList>

namespace QvInformes::audit::test {

// The position is a plain row index that the move methods change without limits: -1 is before the
// first row and the row count is past the last. Reading or writing there throws from checked(). A
// new set stands on row 0.
class MemoryRecordset : public qv::data::Recordset
{
public:
    // Each row needs one value per field, in field order, because checked() compares an index with
    // the field names and not with the length of the row.
    MemoryRecordset(QStringList fields, QList<qv::VariantList> rows)
        : m_fields(std::move(fields)), m_rows(std::move(rows))
    {
    }
    QString className() const override { return QStringLiteral("ADODB.Recordset"); }

    int recordCount() const override { return int(m_rows.size()); }
    // In an empty set this and isBOF() are both true, whatever the position.
    bool isEOF() const override { return m_pos >= m_rows.size(); }
    bool isBOF() const override { return m_pos < 0 || m_rows.isEmpty(); }
    void moveFirst() override { m_pos = 0; }
    void moveNext() override { ++m_pos; }
    void movePrevious() override { --m_pos; }
    void moveLast() override { m_pos = int(m_rows.size()) - 1; }
    int position() const override { return isEOF() || isBOF() ? -1 : m_pos; }
    void setPosition(int row) override { m_pos = row; }

    int fieldCount() const override { return int(m_fields.size()); }
    QString fieldName(int index) const override { return m_fields.at(index); }
    int fieldIndex(const QString &name) const override
    {
        // Case is ignored, and of two fields with the same name the first one wins.
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // Out of range fails as the data layer's record set does, rather than
    // reading past the rows.
    qv::Variant value(int index) const override { return m_rows.at(checked(index)).at(index); }
    qv::Variant value(const QString &name) const override { return value(known(name)); }
    void setValue(const QString &name, const qv::Variant &v) override
    {
        const int index = known(name);
        // Changes this set's own rows; lists are shared on write, so the list a test passed in
        // keeps its values.
        m_rows[checked(index)][index] = v;
    }

    QString filter() const override { return {}; }
    // Refuses whatever filter it gets and leaves the rows as they are.
    bool setFilter(const QString &) override { return false; }

private:
    // Turns the -1 of fieldIndex() into error 3265 with the known names listed.
    int known(const QString &name) const
    {
        const int index = fieldIndex(name);
        if (index < 0)
            throw qv::AutomationError(3265, QStringLiteral("ADODB.Recordset"),
                                      QStringLiteral("no field '%1' among %2").arg(name, m_fields.join(QLatin1Char(','))));
        return index;
    }
    // The current row, once `index` and the position are in range.
    int checked(int index) const
    {
        // The field is tested before the row, so a wrong index gives 3265 even in an empty set.
        if (index < 0 || index >= m_fields.size())
            throw qv::AutomationError(3265, QStringLiteral("ADODB.Recordset"),
                                      QStringLiteral("no field %1 among %2").arg(index).arg(m_fields.join(QLatin1Char(','))));
        if (m_pos < 0 || m_pos >= m_rows.size())
            throw qv::AutomationError(3021, QStringLiteral("ADODB.Recordset"),
                                      QStringLiteral("no current row (position %1 of %2)").arg(m_pos).arg(m_rows.size()));
        return m_pos;
    }
    QStringList m_fields;
    QList<qv::VariantList> m_rows;
    int m_pos = 0;
};

} // namespace QvInformes::audit::test
