// In-memory stand-ins for the data-access component in the runtime tests: a
// record set over rows held in memory and a "KDPoolConnection.KDProcedure"
// whose GetData answers from a table of queries and logs every call.
#pragma once
#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "data/Recordset.h"

#include <QMap>
#include <QStringList>

namespace fake {

using Row = QList<std::pair<QString, qv::Variant>>;

// A cursor over rows held by value. m_pos runs from -1, before the first row, to the row count,
// past the last, and an empty set starts at the end because 0 >= 0. Column names and their order
// are read from the first row, so rows reached by index must share its layout.
class MemoryRecordset : public qv::data::Recordset
{
public:
    explicit MemoryRecordset(QList<Row> rows) : m_rows(std::move(rows)) {}
    QString className() const override { return QStringLiteral("ADODB.Recordset"); }
    int recordCount() const override { return int(m_rows.size()); }
    bool isEOF() const override { return m_pos >= m_rows.size(); }
    bool isBOF() const override { return m_pos < 0; }
    void moveFirst() override { m_pos = 0; }
    void moveNext() override { ++m_pos; }
    void movePrevious() override { --m_pos; }
    void moveLast() override { m_pos = int(m_rows.size()) - 1; }
    // Off a row the answer is -1 on either side: with two rows, two moveNext calls leave m_pos at
    // 2 and position() at -1.
    int position() const override { return isEOF() || isBOF() ? -1 : m_pos; }
    void setPosition(int row) override { m_pos = row; }
    // Zero for an empty set, which keeps the loop in fieldIndex from reaching fieldName, where a
    // first row is needed.
    int fieldCount() const override { return m_rows.isEmpty() ? 0 : int(m_rows.first().size()); }
    QString fieldName(int i) const override { return m_rows.first().at(i).first; }
    int fieldIndex(const QString &name) const override
    {
        for (int i = 0; i < fieldCount(); ++i)
            if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    qv::Variant value(int i) const override
    {
        // 3021 is ADO's number for a missing current record, so code that checks the number meets
        // what it would meet with a real record set.
        if (isEOF() || isBOF())
            throw qv::AutomationError(3021, {}, QStringLiteral("no current record"));
        return m_rows.at(m_pos).at(i).second;
    }
    // Searches the current row itself rather than going through fieldIndex, ignoring case. An
    // unknown name raises 3265, ADO's number for an item not in the collection, with the name in
    // the text.
    qv::Variant value(const QString &name) const override
    {
        if (isEOF() || isBOF())
            throw qv::AutomationError(3021, {}, QStringLiteral("no current record"));
        for (const auto &[column, v] : m_rows.at(m_pos))
            if (column.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        throw qv::AutomationError(3265, {}, QStringLiteral("no column '%1'").arg(name));
    }
    // Writes are dropped and filters refused with false, so the rows stay as the test gave them.
    void setValue(const QString &, const qv::Variant &) override {}
    QString filter() const override { return {}; }
    bool setFilter(const QString &) override { return false; }

private:
    QList<Row> m_rows;
    int m_pos = 0;
};

// What the fake database answers and what it was asked.
struct Database
{
    // Query text -> rows; a query not in the table gives nothing.
    QMap<QString, QList<Row>> answers;
    // Query text -> the cause of its failure, a query the machine stopped.
    QMap<QString, QString> stopped;
    // Argument lists of the GetData calls in the order made; index 1 of each holds the query text.
    QList<qv::VariantList> calls;
    // Set to false, it makes the factory in install() throw instead of creating a Procedure.
    bool creatable = true;
    int created = 0;

    // One instance per process, so the Procedure objects made through the registry and the test
    // that inspects them see the same tables and log.
    static Database &instance()
    {
        static Database db;
        return db;
    }
    // Assigns a fresh value in place: references to the instance stay good, while answers, log and
    // counters return to their defaults.
    void reset() { *this = Database(); }
};

// Its method and properties capture this, so the object is made once behind a shared pointer and
// read in place.
class Procedure : public qv::Object
{
public:
    Procedure()
    {
        addMethod(QStringLiteral("GetData"), [this](qv::VariantList &args) -> qv::Variant {
            Database &db = Database::instance();
            // Logged before an answer is chosen, so stopped and unknown queries show up in calls
            // too.
            db.calls << args;
            // Overwritten at each call: a query that is not stopped clears the cause the one
            // before it left. A stopped entry also wins over an answer for the same text.
            m_cause = db.stopped.value(args.value(1).toText());
            if (!m_cause.isEmpty())
                return {};
            const auto it = db.answers.constFind(args.value(1).toText());
            // The text must match exactly. An unknown query and one with an empty row list both
            // give an empty value, not a record set without rows.
            if (it == db.answers.constEnd() || it->isEmpty())
                return {};
            // A new record set for each hit, so its cursor starts on the first row whatever an
            // earlier reader did.
            return qv::Variant(qv::ObjectPtr(std::make_shared<MemoryRecordset>(*it)));
        });
        addFailureProperties();
    }
    QString className() const override { return QStringLiteral("KDPoolConnection.KDProcedure"); }

private:
    void addFailureProperties()
    {
        addProperty(QStringLiteral("LastCallFailed"), [this] { return qv::Variant(!m_cause.isEmpty()); });
        addProperty(QStringLiteral("LastCallStopped"), [this] { return qv::Variant(!m_cause.isEmpty()); });
        addProperty(QStringLiteral("FailureCause"), [this] { return qv::Variant(m_cause); });
        // For a cause "X" this reads "X (database or disk is full)"; without a cause it is empty,
        // in step with the two flags above.
        addProperty(QStringLiteral("ErrDescription"), [this] {
            return qv::Variant(m_cause.isEmpty() ? QString() : m_cause + QStringLiteral(" (database or disk is full)"));
        });
    }

    QString m_cause; // of the last call, when the machine stopped it
};

inline void install()
{
    // The factory reads creatable at each creation, not at registration, so a test can change it
    // after install().
    qv::ClassRegistry::registerClass(QStringLiteral("KDPoolConnection.KDProcedure"), []() -> qv::ObjectPtr {
        Database &db = Database::instance();
        if (!db.creatable)
            throw qv::AutomationError::standard(qv::AutomationError::CannotCreateObject,
                                                QStringLiteral("KDPoolConnection.KDProcedure"));
        ++db.created;
        return std::make_shared<Procedure>();
    });
}

inline Row parameter(const QString &id, const qv::Variant &value)
{
    return Row{{QStringLiteral("ParameterId"), id}, {QStringLiteral("ParameterValue"), value}};
}

inline const QString kParameterQuery = QStringLiteral("Select * From AplicationParameters");

} // namespace fake
