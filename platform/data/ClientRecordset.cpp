// Client-side record set and its Fields / Field automation objects.
#include "data/ClientRecordset.h"
#include "data/RecordsetFilter.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"

namespace qv::data {

namespace {

// ADO's own error numbers, which callers can test for, so they must not be renumbered.
constexpr int NoCurrentRecord = 3021;
constexpr int WrongArguments = 3001;
constexpr int ItemNotFound = 3265;
constexpr int NotAllowedWhileOpen = 3705;

using RecordsetRef = std::shared_ptr<ClientRecordset>;

// One column of the current row: reads and writes follow the cursor.
class Field : public Object
{
public:
    // Holding the record set by shared pointer keeps it alive as long as the Field. Only the
    // column number is stored, and it stays valid because columns are only ever appended.
    Field(RecordsetRef rs, int column) : m_rs(std::move(rs)), m_column(column)
    {
        addProperty(QStringLiteral("Name"), [this] { return Variant(m_rs->fieldName(m_column)); });
        addProperty(QStringLiteral("Value"), [this] { return m_rs->value(m_column); },
                    [this](const Variant &v) { m_rs->setValue(m_column, v); });
        addProperty(QStringLiteral("Type"), [this] { return Variant(m_rs->column(m_column).type); });
        addProperty(QStringLiteral("DefinedSize"),
                    [this] { return Variant(m_rs->column(m_column).definedSize); });
    }
    QString className() const override { return QStringLiteral("ADODB.Field"); }

private:
    RecordsetRef m_rs;
    int m_column;
};

// A light wrapper made anew on each access; it keeps no state besides the record set. The lookup
// is static so that the record set's own Fields(key) can use it without building a wrapper.
class Fields : public Object
{
public:
    explicit Fields(RecordsetRef rs) : m_rs(std::move(rs))
    {
        addProperty(QStringLiteral("Count"), [this] { return Variant(m_rs->fieldCount()); });
        addMethod(QStringLiteral("Item"), [this](VariantList &args) {
            if (args.isEmpty())
                throw AutomationError::standard(AutomationError::InvalidProcedureCall, QStringLiteral("Fields.Item"));
            return item(m_rs, args[0]);
        });
        addMethod(QStringLiteral("Append"), [this](VariantList &args) {
            if (args.isEmpty())
                throw AutomationError::standard(AutomationError::InvalidProcedureCall, QStringLiteral("Fields.Append"));
            // A missing type means adVariant and a missing or blank size means 0, so Append("Id")
            // makes a variant column of size 0.
            m_rs->appendField(args[0].toString(), args.size() > 1 ? int(args[1].toInt()) : adVariant,
                              args.size() > 2 && !args[2].isBlank() ? int(args[2].toInt()) : 0);
            return Variant();
        });
    }
    QString className() const override { return QStringLiteral("ADODB.Fields"); }

    // Text is always taken as a name, so "2" looks for a column called 2, while the number 2 picks
    // the third column. An unknown name gives -1, which the range check below rejects together
    // with bad numbers.
    static Variant item(const RecordsetRef &rs, const Variant &key)
    {
        int index;
        if (key.type() == Variant::Type::String)
            index = rs->fieldIndex(key.toString());
        else
            index = int(key.toInt());
        if (index < 0 || index >= rs->fieldCount())
            throw AutomationError(ItemNotFound, QStringLiteral("ADODB.Fields"),
                                  QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: '%1'.")
                                      .arg(key.toText()));
        return Variant(ObjectPtr(std::make_shared<Field>(rs, index)));
    }

private:
    RecordsetRef m_rs;
};

} // namespace

// Starts closed and without columns, the state appendField() requires. There is nothing to index
// yet, so only the members are declared.
ClientRecordset::ClientRecordset()
{
    m_open = false;
    declareMembers();
}

// The row store is sized from the member m_columns, since the parameter has already been moved
// from. This needs m_columns to be declared before m_rows in the class.
ClientRecordset::ClientRecordset(QList<RecordsetColumn> columns, QList<QList<Variant>> rows)
    : m_columns(std::move(columns)), m_rows(int(m_columns.size()))
{
    for (const QList<Variant> &row : rows)
        m_rows.appendRow(row);
    indexColumns();
}

ClientRecordset::ClientRecordset(QList<RecordsetColumn> columns, RecordColumns data)
    : m_columns(std::move(columns)), m_rows(std::move(data))
{
    // Data may arrive with fewer columns than are described; adding the missing ones lets every
    // described column be read.
    while (m_rows.columnCount() < m_columns.size())
        m_rows.addColumn();
    indexColumns();
}

void ClientRecordset::indexColumns()
{
    // With two columns of one name (Select A.* , B.* ...) the first answers.
    for (int i = 0; i < m_columns.size(); ++i) {
        // Keys are lower case, and fieldIndex() and appendField() lower their names the same way;
        // all three must agree or names stop being found.
        const QString key = m_columns[i].name.toLower();
        if (!m_index.contains(key))
            m_index.insert(key, i);
    }
    rebuildVisible();
    declareMembers();
}

void ClientRecordset::declareMembers()
{
    // The shared pointer is asked for at call time, because shared_from_this() cannot work while
    // the constructor runs. Capturing a shared pointer here instead would make the object own
    // itself and never be freed.
    auto self = [this] { return std::static_pointer_cast<ClientRecordset>(shared_from_this()); };
    addProperty(QStringLiteral("RecordCount"), [this] { return Variant(recordCount()); });
    addProperty(QStringLiteral("EOF"), [this] { return Variant(isEOF()); });
    addProperty(QStringLiteral("BOF"), [this] { return Variant(isBOF()); });
    // Automation counts rows from 1 and m_pos from 0. Setting 1 goes to m_pos 0, and reading off
    // either end gives -1.
    addProperty(QStringLiteral("AbsolutePosition"), [this] { return Variant(position() < 0 ? -1 : position() + 1); },
                [this](const Variant &v) { setPosition(int(v.toInt()) - 1); });
    addMethod(QStringLiteral("MoveFirst"), [this](VariantList &) { moveFirst(); return Variant(); });
    addMethod(QStringLiteral("MoveNext"), [this](VariantList &) { moveNext(); return Variant(); });
    addMethod(QStringLiteral("MovePrevious"), [this](VariantList &) { movePrevious(); return Variant(); });
    addMethod(QStringLiteral("MoveLast"), [this](VariantList &) { moveLast(); return Variant(); });
    addProperty(QStringLiteral("Fields"), [self] { return Variant(ObjectPtr(std::make_shared<Fields>(self()))); });
    // The same name is declared as property and as method, so that both Fields and Fields("Name")
    // work; with a key the answer is the Field itself.
    addMethod(QStringLiteral("Fields"), [self](VariantList &args) {
        if (args.isEmpty())
            return Variant(ObjectPtr(std::make_shared<Fields>(self())));
        return Fields::item(self(), args[0]);
    });
    addMethod(QStringLiteral("Collect"), [this](VariantList &args) {
        if (args.isEmpty())
            throw AutomationError::standard(AutomationError::InvalidProcedureCall, QStringLiteral("Collect"));
        return args[0].type() == Variant::Type::String ? value(args[0].toString()) : value(int(args[0].toInt()));
    });
    addProperty(QStringLiteral("Filter"), [this] { return Variant(filter()); }, [this](const Variant &v) {
        // 0 (adFilterNone) removes the filter as "" does.
        const QString text = v.isNumeric() && v.type() != Variant::Type::String && v.toInt() == 0 ? QString() : v.toText();
        // When the text does not parse, setFilter() has changed nothing but the error text, so the
        // earlier filter, rows and cursor remain in force.
        if (!setFilter(text))
            throw AutomationError(WrongArguments, QStringLiteral("ADODB.Recordset"),
                                  QStringLiteral("Filter cannot be applied: %1 (\"%2\")").arg(m_filterError, text));
    });
    // A missing or blank count becomes -1, which getRows() takes as "all the rows that remain".
    addMethod(QStringLiteral("GetRows"), [this](VariantList &args) {
        return getRows(args.isEmpty() || args[0].isBlank() ? -1 : int(args[0].toInt()));
    });
    addMethod(QStringLiteral("Open"), [this](VariantList &) { open(); return Variant(); });
    addMethod(QStringLiteral("AddNew"), [this](VariantList &args) {
        addNew();
        // AddNew(fieldList, values) fills the new row at once.
        if (args.size() >= 2) {
            // With two lists, names and values are paired by position and the longer list's
            // surplus is ignored. Otherwise the arguments are one name and one value.
            if (args[0].isArray()) {
                const VariantList names = args[0].toArray(), values = args[1].toArray();
                for (int i = 0; i < names.size() && i < values.size(); ++i)
                    setValue(names[i].toString(), values[i]);
            } else {
                setValue(args[0].toString(), args[1]);
            }
        }
        return Variant();
    });
    // setValue() writes straight into the stored rows, so a call without arguments has nothing
    // left to save.
    addMethod(QStringLiteral("Update"), [this](VariantList &args) {
        if (args.size() >= 2)
            setValue(args[0].toString(), args[1]);
        return Variant();
    });
    addProperty(QStringLiteral("State"), [this] { return Variant(m_open ? 1 : 0); });
}

int ClientRecordset::recordCount() const
{
    return int(m_visible.size());
}

// The cursor m_pos counts visible rows and may run from -1 (before the first) to the number of
// rows (after the last). With no rows both EOF and BOF are true, whatever m_pos holds.
bool ClientRecordset::isEOF() const
{
    return m_visible.isEmpty() || m_pos >= m_visible.size();
}

bool ClientRecordset::isBOF() const
{
    return m_visible.isEmpty() || m_pos < 0;
}

void ClientRecordset::moveFirst()
{
    m_pos = 0;
}

void ClientRecordset::moveNext()
{
    // Stepping off the last row is allowed once. With 3 rows, m_pos goes from 2 to 3 and EOF turns
    // true; the next call raises 3021.
    if (isEOF())
        noCurrentRecord();
    ++m_pos;
}

void ClientRecordset::movePrevious()
{
    // The mirror of moveNext(): from row 0 the cursor goes to -1, where BOF is true, and a further
    // step raises 3021.
    if (isBOF())
        noCurrentRecord();
    --m_pos;
}

void ClientRecordset::moveLast()
{
    m_pos = m_visible.isEmpty() ? 0 : int(m_visible.size()) - 1;
}

int ClientRecordset::position() const
{
    return (isBOF() || isEOF()) ? -1 : m_pos;
}

void ClientRecordset::setPosition(int row)
{
    // Out-of-range rows are clamped, not refused: with 3 rows, 10 becomes 3 (EOF) and -5 becomes
    // -1 (BOF).
    m_pos = qBound(-1, row, int(m_visible.size()));
}

int ClientRecordset::fieldCount() const
{
    return int(m_columns.size());
}

QString ClientRecordset::fieldName(int index) const
{
    return index >= 0 && index < m_columns.size() ? m_columns[index].name : QString();
}

// Gives -1 for an unknown name; callers turn that into error 3265.
int ClientRecordset::fieldIndex(const QString &name) const
{
    return m_index.value(name.toLower(), -1);
}

// Translates the cursor into a stored row. If the filter leaves stored rows 1 and 4, m_pos 1
// answers 4. Callers can use the result unchecked, because off a row it throws.
int ClientRecordset::rowIndex() const
{
    if (isBOF() || isEOF())
        noCurrentRecord();
    return m_visible[m_pos];
}

void ClientRecordset::noCurrentRecord() const
{
    throw AutomationError(NoCurrentRecord, QStringLiteral("ADODB.Recordset"),
                          QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."));
}

// The column is checked before the cursor, so a bad index gives 3265 even at EOF, where a good one
// gives 3021.
Variant ClientRecordset::value(int index) const
{
    if (index < 0 || index >= m_columns.size())
        throw AutomationError(ItemNotFound, QStringLiteral("ADODB.Recordset"),
                              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: %1.").arg(index));
    return m_rows.value(rowIndex(), index);
}

// Takes the row number as stored, regardless of filter and cursor, and answers Null outside the
// data where value() would throw.
Variant ClientRecordset::storedValue(int storedRow, int column) const
{
    if (storedRow < 0 || storedRow >= m_rows.rowCount() || column < 0 || column >= m_columns.size())
        return Variant::null();
    return m_rows.value(storedRow, column);
}

// Returns false instead of throwing when there is no current row or no such column. The view does
// not own its bytes, so use it before the rows change.
bool ClientRecordset::utf8Value(int index, QByteArrayView *text) const
{
    if (index < 0 || index >= m_columns.size() || isBOF() || isEOF())
        return false;
    return m_rows.utf8(m_visible[m_pos], index, text);
}

Variant ClientRecordset::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw AutomationError(ItemNotFound, QStringLiteral("ADODB.Recordset"),
                              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: '%1'.").arg(name));
    return value(index);
}

void ClientRecordset::setValue(const QString &name, const Variant &v)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw AutomationError(ItemNotFound, QStringLiteral("ADODB.Recordset"),
                              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: '%1'.").arg(name));
    setValue(index, v);
}

void ClientRecordset::setValue(int index, const Variant &v)
{
    if (index < 0 || index >= m_columns.size())
        throw AutomationError(ItemNotFound, QStringLiteral("ADODB.Recordset"),
                              QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: %1.").arg(index));
    // rowIndex() and converted() can both throw, and both run before the store is touched, so a
    // failed write leaves the old value in place.
    m_rows.setValue(rowIndex(), index, converted(index, v));
}

// Brings a value to its column's type, so that later reads find one kind of value per typed
// column. Empty is stored as Null. In es_AR settings "2,5" put into an adInteger column is stored
// as 2, since halves round to even.
Variant ClientRecordset::converted(int column, const Variant &v) const
{
    if (v.isNull() || v.isEmpty())
        return v.isEmpty() ? Variant::null() : v;
    switch (m_columns[column].type) {
    case adSmallInt: case adInteger: case adTinyInt: case adBigInt:
        return Variant(v.toInt());
    case adBoolean:
        return Variant(v.toBool());
    case adSingle: case adDouble: case adCurrency: case adDecimal: case adNumeric:
        return Variant(v.toDouble());
    case adDate: case adDBDate: case adDBTimeStamp:
        return Variant(v.toDateTime());
    // Variant columns keep the value as it came; types not listed here are stored as text.
    case adVariant:
        return v;
    default:
        return Variant(v.toString());
    }
}

bool ClientRecordset::setFilter(const QString &text)
{
    m_filterError.clear();
    if (text.trimmed().isEmpty()) {
        m_filter.reset();
        m_filterText.clear();
    } else {
        // The filter is parsed into a local first, and the members change only on success. Column
        // names are resolved through fieldIndex(), so they ignore case.
        auto parsed = RecordsetFilter::parse(text, [this](const QString &n) { return fieldIndex(n); },
                                             &m_filterError);
        if (!parsed)
            return false;
        m_filter = parsed;
        m_filterText = text;
    }
    rebuildVisible();
    return true;
}

// Lists the stored rows that pass the filter, in stored order, and puts the cursor on the first.
// setValue() does not run this, so a row edited until it no longer matches stays visible until the
// next setFilter() or open().
void ClientRecordset::rebuildVisible()
{
    m_visible.clear();
    for (int i = 0; i < m_rows.rowCount(); ++i)
        if (!m_filter || m_filter->matches(m_rows.row(i)))
            m_visible.append(i);
    m_pos = 0;
}

void ClientRecordset::appendField(const QString &name, int type, int definedSize)
{
    if (m_open)
        throw AutomationError(NotAllowedWhileOpen, QStringLiteral("ADODB.Fields"),
                              QStringLiteral("Operation is not allowed when the object is open: Append '%1'.").arg(name));
    // The index entry takes the column count before the append, which is the new column's number.
    // For a repeated name the first column keeps answering.
    if (!m_index.contains(name.toLower()))
        m_index.insert(name.toLower(), int(m_columns.size()));
    m_columns.append({name, type, definedSize});
    // The row store must gain a column with each described one, or reads by column number would go
    // past its end.
    m_rows.addColumn();
}

// Ends the phase in which fields can be appended; the rows are listed again and the cursor returns
// to the first.
void ClientRecordset::open()
{
    m_open = true;
    rebuildVisible();
}

void ClientRecordset::addNew()
{
    // Every column gets its Null before endRow() closes the row, and only then does the row count
    // include it, so the new row's number is the count less one.
    for (int c = 0; c < m_columns.size(); ++c)
        m_rows.appendNull(c);
    m_rows.endRow();
    // A new row shows whatever the filter says; the cursor stands on it.
    m_visible.append(m_rows.rowCount() - 1);
    m_pos = int(m_visible.size()) - 1;
}

// The result is indexed by field first and then by row: 2 columns and 3 rows give 2 lists of 3
// values. With no rows to take, each field still gets an empty list.
Variant ClientRecordset::getRows(int count)
{
    VariantList fields;
    for (int c = 0; c < m_columns.size(); ++c)
        fields.append(Variant(VariantList()));
    // From before the first row, reading starts at the first; without this, m_visible would be
    // indexed with -1.
    if (m_pos < 0)
        m_pos = 0;
    int taken = 0;
    // The cursor stays after the last row taken, so calls can be chained: with 5 rows, a count of
    // 2 leaves m_pos at 2 and the next call goes on from there. A negative count runs to EOF.
    while (!isEOF() && (count < 0 || taken < count)) {
        const int row = m_visible[m_pos];
        for (int c = 0; c < m_columns.size(); ++c)
            fields[c].array().append(m_rows.value(row, c));
        ++m_pos;
        ++taken;
    }
    return Variant(fields);
}

// Objects made by class name use the constructor without arguments, so a script appends its fields
// first, then calls Open, then adds rows.
QV_REGISTER_CLASS("ADODB.Recordset", ClientRecordset)

} // namespace qv::data
