// The kinds of value a statement's expressions hold, where the schema tells
// them: the tables and subqueries each Select reads (its scope), the kinds
// of their columns, and of expressions built from columns, literals and
// the dialect's functions. What cannot be told is Unknown, and the rewriter
// then keeps the server's semantics with its functions.
#pragma once
#include "data/SqlRewriter_p.h"
#include "data/SqlSchema.h"

#include <unordered_map>

namespace qv::data::rewrite {

struct TypedColumn
{
    QString name;
    ValueKind kind = ValueKind::Unknown;
    bool base = false; // a table's own column, passed through: SQLite's column affinity applies
};

// The output columns of a subquery; null kinds where unknown.
using ColumnList = QList<TypedColumn>;

class Typing;

// What one Select (or one branch of a compound) reads, by alias.
class Scope
{
public:
    Scope(const Typing *typing, const Scope *outer) : m_typing(typing), m_outer(outer) {}
    // Reads what the statement items[from, to) reads: the From list of a
    // Select or Delete, or the table an Update changes.
    void readFrom(const Nodes &items, int from, int to);
    // The kind of the column reference items[from, to) ("A.Col", "Col"),
    // and whether it is a table's own column.
    bool column(const Nodes &items, int from, int to, TypedColumn *found) const;
    // Every column of the relations read, or of one alias, for "*".
    bool allColumns(const QString &alias, ColumnList *out) const;
    const Scope *outer() const { return m_outer; }

private:
    struct Relation
    {
        QString alias;             // lower case
        QString table;             // a table or view, or empty
        const Nodes *subquery = nullptr;
    };
    const ColumnList *columnsOf(const Relation &r) const;

    const Typing *m_typing;
    const Scope *m_outer;
    QList<Relation> m_relations;
};

class Typing
{
public:
    explicit Typing(const SqlSchema *schema) : m_schema(schema) {}
    const SqlSchema *schema() const { return m_schema; }

    // The kind of the expression items[from, to) read in `scope`.
    ValueKind kindOf(const Nodes &items, int from, int to, const Scope &scope) const;
    // The output columns of the (possibly compound) Select `items`, whose
    // relations are read with `outer` around them.
    const ColumnList &outputColumns(const Nodes &items, const Scope *outer) const;
    // A table's columns; null when the schema does not have it.
    const ColumnList *tableColumns(const QString &table) const;

private:
    ValueKind functionKind(const QString &name, const SqlNode &group, const Scope &scope) const;
    ColumnList selectColumns(const Nodes &items, int from, int to, const Scope &scope) const;

    const SqlSchema *m_schema;
    // By the shared data of a subquery's items (stable while the tree
    // lives), and by lower-case table name; nodes stay where they are.
    mutable std::unordered_map<const SqlNode *, ColumnList> m_outputs;
    mutable std::unordered_map<std::string, ColumnList> m_tables;
};

// Kinds compared as SQLite compares them with the server's result: two
// numbers, two texts, two dates.
bool sameFamily(ValueKind a, ValueKind b);
bool isNumeric(ValueKind k);
// Whether a text literal ('2009-03-20', after the rewriter's normalising)
// is in the stored date form.
bool isStoredDate(const QString &literal);

} // namespace qv::data::rewrite
