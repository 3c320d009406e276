// The record set of this layer: every row read on the client, so that
// RecordCount is exact, with ADO's members by name (Fields, Filter, GetRows,
// the Move family, and Fields.Append / Open / AddNew for a set built in
// memory). Created by KDProcedure from a query, or by the class name
// "ADODB.Recordset" for an empty set to build in memory.
#pragma once
#include "data/RecordColumns.h"
#include "data/Recordset.h"

#include <QHash>
#include <QList>

namespace qv::data {

class RecordsetFilter;

// Column types as ADO numbers them (DataTypeEnum).
enum AdoType : int {
    adSmallInt = 2, adInteger = 3, adSingle = 4, adDouble = 5, adCurrency = 6, adDate = 7,
    adBSTR = 8, adBoolean = 11, adVariant = 12, adDecimal = 14, adTinyInt = 16, adBigInt = 20,
    adNumeric = 131, adDBDate = 133, adDBTimeStamp = 135, adChar = 129, adWChar = 130,
    adVarChar = 200, adLongVarChar = 201, adVarWChar = 202, adLongVarWChar = 203,
};

struct RecordsetColumn
{
    QString name;
    int type = adVarWChar; // AdoType
    int definedSize = 0;
};

class ClientRecordset : public Recordset
{
public:
    ClientRecordset();
    ClientRecordset(QList<RecordsetColumn> columns, QList<QList<Variant>> rows);
    ClientRecordset(QList<RecordsetColumn> columns, RecordColumns data);

    QString className() const override { return QStringLiteral("ADODB.Recordset"); }

    int recordCount() const override;
    bool isEOF() const override;
    bool isBOF() const override;
    void moveFirst() override;
    void moveNext() override;
    void movePrevious() override;
    void moveLast() override;
    int position() const override;
    void setPosition(int row) override;

    int fieldCount() const override;
    QString fieldName(int index) const override;
    int fieldIndex(const QString &name) const override;
    Variant value(int index) const override;
    Variant value(const QString &name) const override;
    void setValue(const QString &name, const Variant &value) override;
    void setValue(int index, const Variant &value);
    bool utf8Value(int index, QByteArrayView *text) const override;

    QString filter() const override { return m_filterText; }
    bool setFilter(const QString &filter) override;
    // Why the last setFilter failed.
    QString filterError() const { return m_filterError; }

    const RecordsetColumn &column(int index) const { return m_columns[index]; }

    // Reads that leave the position alone, for a reader that keeps the rows
    // of one moment (a grid drawing a result): the stored row behind each
    // visible row, in order, and a stored row's value (Null outside the set).
    QList<int> visibleRows() const { return m_visible; }
    Variant storedValue(int storedRow, int column) const;

    // Building in memory: columns first, then open, then rows.
    void appendField(const QString &name, int type, int definedSize);
    void open();
    bool isOpen() const { return m_open; }
    void addNew();

    // Remaining rows from the current one as an array of fields, each an
    // array of records: result[field][record] (ADO's GetRows(field, record)).
    // Moves to EOF, as ADO does. `count` < 0 takes every remaining row.
    Variant getRows(int count = -1);

private:
    void declareMembers();
    int rowIndex() const; // index into m_rows of the current visible row
    void indexColumns();
    void rebuildVisible();
    [[noreturn]] void noCurrentRecord() const;
    Variant converted(int column, const Variant &value) const;

    QList<RecordsetColumn> m_columns;
    QHash<QString, int> m_index; // lower-case name -> column
    RecordColumns m_rows;
    QList<int> m_visible;        // rows that pass the filter, in order
    int m_pos = 0;               // among m_visible; -1 BOF, size() EOF
    bool m_open = true;
    QString m_filterText;
    QString m_filterError;
    std::shared_ptr<RecordsetFilter> m_filter;
};

} // namespace qv::data
