// Rewrites the parsed tree of a SQL-Server query into SQLite text: functions
// and conversions become their SQLite forms or the qv_* functions that
// SqlFunctions registers, '+' becomes qv_add (text joins, numbers add, Null
// propagates), '-', '*' and '/' qv_sub, qv_mul and qv_div, comparisons of
// computed values qv_cmp and qv_in (text meets number as the server converts
// it), Top becomes Limit. Whatever it cannot rewrite it refuses,
// naming the construct, rather than run something else.
#pragma once
#include "data/SqlParser.h"
#include "data/SqlSchema.h"

#include <memory>

namespace qv::data {

namespace rewrite {
class Scope;
class Typing;
}

class SqlRewriter
{
public:
    // With a schema, comparisons and date functions whose operands' kinds
    // it tells are written as SQLite's own, without a function per row.
    explicit SqlRewriter(const SqlSchema *schema = nullptr);
    ~SqlRewriter();
    bool rewrite(const QList<SqlNode> &nodes, QString *sql, QString *error);

private:
    using Nodes = QList<SqlNode>;
    QString sequence(const Nodes &items);
    QString expression(const Nodes &items, int from, int to);
    QString term(const Nodes &items, int from, int to);
    QString factor(const Nodes &items, int from, int to);
    QString caseBlock(const Nodes &children);
    QString primary(const Nodes &items, int i);
    QString function(const QString &name, const SqlNode &group);
    // `valueKind`: what the schema tells of the value, Unknown when nothing.
    QString convert(const Nodes &type, const QString &value, const QString &style,
                    ValueKind valueKind = ValueKind::Unknown);
    QString literal(const QString &tokenText);
    QString fail(const QString &message);

    // The kind of items[from, to) and whether it is a table's own column,
    // where the schema tells.
    struct Typed
    {
        ValueKind kind = ValueKind::Unknown;
        bool base = false;
    };
    Typed typed(const Nodes &items, int from, int to) const;
    // An operand that SQLite compares under the QV collation.
    static QString underQv(const QString &operand);

    QString m_error;
    std::unique_ptr<rewrite::Typing> m_typing;
    const rewrite::Scope *m_scope = nullptr; // of the Select being rewritten
};

} // namespace qv::data
