// A record set read whole on the client, as the data-access component
// returns it: scrollable, with fields by name (any letter case) or position,
// an optional filter, and reachable by name as an automation object
// ("RecordCount", "EOF", "MoveNext", "Fields", ...). It stays valid after the
// connection that produced it is gone and may be shared by several readers.
#pragma once
#include "automation/Object.h"

#include <QByteArrayView>

#include <memory>

namespace qv::data {

class Recordset;
using RecordsetPtr = std::shared_ptr<Recordset>;

class Recordset : public qv::Object
{
public:
    // Rows visible through the filter.
    virtual int recordCount() const = 0;
    virtual bool isEOF() const = 0;
    virtual bool isBOF() const = 0;
    virtual void moveFirst() = 0;
    virtual void moveNext() = 0;
    virtual void movePrevious() = 0;
    virtual void moveLast() = 0;
    // 0-based position among the visible rows; -1 at BOF or EOF.
    virtual int position() const = 0;
    virtual void setPosition(int row) = 0;

    virtual int fieldCount() const = 0;
    virtual QString fieldName(int index) const = 0;
    // -1 when there is no such column; names compare without regard to case.
    virtual int fieldIndex(const QString &name) const = 0;
    // Value of the current row; Null for a database null. Throws
    // AutomationError 3021-like (no current record) at BOF/EOF.
    virtual Variant value(int index) const = 0;
    virtual Variant value(const QString &name) const = 0;
    virtual void setValue(const QString &name, const Variant &value) = 0;
    // The current row's text at `index` as UTF-8 bytes, for a set that keeps
    // its texts so: valid until the set changes or moves. False for any other
    // value, at BOF or EOF, and for a set without UTF-8 of its own; value()
    // then tells the value.
    virtual bool utf8Value(int index, QByteArrayView *text) const
    {
        Q_UNUSED(index);
        Q_UNUSED(text);
        return false;
    }

    // "" removes the filter; the count and position follow it.
    virtual QString filter() const = 0;
    virtual bool setFilter(const QString &filter) = 0;
};

} // namespace qv::data
