// Kinds of value of a statement's columns and expressions, from the schema.
#include "data/SqlTyping_p.h"

#include <QRegularExpression>

namespace qv::data::rewrite {

namespace {

// The words that end a From list, or a branch of a compound.
bool endsFromList(const SqlNode &n)
{
    // selectColumns stops at these words too, for a select list without a From.
    return n.isWord("WHERE") || n.isWord("GROUP") || n.isWord("ORDER") || n.isWord("HAVING") || n.isWord("UNION")
        || n.isWord("EXCEPT") || n.isWord("INTERSECT") || n.isKind(TokenKind::Semicolon);
}

// outputColumns cuts a compound into its branches at these words.
bool isCompound(const SqlNode &n)
{
    return n.isWord("UNION") || n.isWord("EXCEPT") || n.isWord("INTERSECT");
}

bool joinWord(const Nodes &items, int i)
{
    const SqlNode &n = items[i];
    // Left( and Right( are functions.
    if ((n.isWord("LEFT") || n.isWord("RIGHT")) && i + 1 < items.size() && items[i + 1].kind == SqlNode::Kind::Group)
        return false;
    return n.isWord("JOIN") || n.isWord("INNER") || n.isWord("LEFT") || n.isWord("RIGHT") || n.isWord("FULL")
        || n.isWord("OUTER") || n.isWord("CROSS");
}

bool startsSelect(const Nodes &items)
{
    // Tells a subquery from a group that only puts an expression or a join in parentheses.
    return !items.isEmpty() && items[0].isWord("SELECT");
}

// A name as written: [Name] and "Name" without their quotes.
QString nameOf(const SqlNode &n)
{
    if (n.isKind(TokenKind::QuotedName))
        return n.token.text.mid(1, n.token.text.size() - 2);
    // An alias may be written as a text literal. The N prefix goes first, then the outer quotes,
    // then doubled quotes become one: N'it''s' gives it's.
    if (n.isKind(TokenKind::String)) {
        QString t = n.token.text;
        if (!t.startsWith(QLatin1Char('\'')))
            t = t.mid(1);
        return t.mid(1, t.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    }
    return n.token.text;
}

// The one kind that covers both values, for the branches of a Case, the arguments of Coalesce and
// the branches of a compound. Null changes nothing, so it is the value to start from. Integer with
// Real gives Real, Text with Date gives Unknown, and once Unknown the result stays so.
ValueKind merged(ValueKind a, ValueKind b)
{
    if (a == ValueKind::Null)
        return b;
    if (b == ValueKind::Null || a == b)
        return a;
    if (isNumeric(a) && isNumeric(b))
        return ValueKind::Real;
    return ValueKind::Unknown;
}

} // namespace

bool isNumeric(ValueKind k)
{
    return k == ValueKind::Integer || k == ValueKind::Real;
}

bool sameFamily(ValueKind a, ValueKind b)
{
    // Two Unknowns, or two Nulls, are not a family: equal kinds count only when they are Text or
    // Date.
    return (isNumeric(a) && isNumeric(b)) || (a == b && (a == ValueKind::Text || a == ValueKind::Date));
}

bool isStoredDate(const QString &literal)
{
    static const QRegularExpression date(
        QStringLiteral("^'\\d{4}-\\d{2}-\\d{2}(?:[ T]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?'$"));
    // The literal comes with its quotes, so the shortest date takes 10 + 2 = 12 characters. The
    // size test spares most other texts the pattern.
    return literal.size() >= 12 && literal.size() <= 32 && date.match(literal).hasMatch();
}

// Fills m_relations, which column() and allColumns() search, so it has to run before them. The
// relations keep pointers into the parsed tree, which must outlive the scope.
void Scope::readFrom(const Nodes &items, int from, int to)
{
    int i = from;
    // Update T, and Delete T without its From: the one table changed.
    if (i < to && (items[i].isWord("UPDATE") || (items[i].isWord("DELETE") && i + 1 < to && !items[i + 1].isWord("FROM")))) {
        Relation r;
        if (i + 1 < to && (items[i + 1].isKind(TokenKind::Word) || items[i + 1].isKind(TokenKind::QuotedName)))
            r.table = nameOf(items[i + 1]);
        // Without an alias the table's own name qualifies its columns. It is kept in lower case
        // because column() lowers the qualifier before comparing.
        r.alias = r.table.toLower();
        m_relations.append(r);
        return;
    }
    // A From inside a subquery is not met here, as it lies among the children of its group. With
    // no From at all, i runs past `to` and the scope stays empty.
    while (i < to && !items[i].isWord("FROM"))
        ++i;
    ++i;
    // Each pass reads one relation with its alias, skips its On condition or hints, and stops
    // after the comma or join words before the next one.
    while (i < to && !endsFromList(items[i])) {
        Relation r;
        const SqlNode &n = items[i];
        if (n.kind == SqlNode::Kind::Group) {
            // Any other group, such as a join in parentheses, is kept with neither table nor
            // subquery. columnsOf() then returns null for it, and names it might supply count as
            // unknown.
            if (startsSelect(n.children))
                r.subquery = &n.children;
            ++i;
        } else if (n.isKind(TokenKind::Word) || n.isKind(TokenKind::QuotedName)) {
            r.table = nameOf(n);
            ++i;
            while (i + 1 < to && items[i].isKind(TokenKind::Dot)) { // db.owner.Table
                // Each dot moves on to the next part, so only the last one, the table, remains.
                r.table = nameOf(items[i + 1]);
                i += 2;
            }
        } else {
            // Steps over an item that cannot start a relation, so that the loop still advances.
            ++i;
            continue;
        }
        if (i < to && items[i].isWord("AS"))
            ++i;
        // The isClauseWord test keeps the keyword after an unaliased table from being read as its
        // alias.
        if (i < to && (items[i].isKind(TokenKind::QuotedName) || (items[i].isKind(TokenKind::Word) && !isClauseWord(items[i])))) {
            r.alias = nameOf(items[i]).toLower();
            ++i;
        } else {
            r.alias = r.table.toLower();
        }
        m_relations.append(r);
        // On ... and table hints, to the next table.
        while (i < to && !endsFromList(items[i]) && !items[i].isKind(TokenKind::Comma) && !joinWord(items, i))
            ++i;
        // Passes a whole run of words, such as Left Outer Join, to land on the next table.
        while (i < to && (items[i].isKind(TokenKind::Comma) || joinWord(items, i)))
            ++i;
    }
}

const ColumnList *Scope::columnsOf(const Relation &r) const
{
    // The subquery gets m_outer, not this scope: a subquery in a From list does not see the tables
    // listed beside it, only what surrounds the whole statement.
    if (r.subquery)
        return &m_typing->outputColumns(*r.subquery, m_outer);
    // Null means the columns cannot be told, which callers keep apart from a list that lacks the
    // name.
    if (r.table.isEmpty() || !m_typing->schema())
        return nullptr;
    return m_typing->tableColumns(r.table);
}

// Looks in this scope's relations first and in the outer scopes only when the name cannot belong
// here. False means the kind cannot be told, and `found` is then not to be used.
bool Scope::column(const Nodes &items, int from, int to, TypedColumn *found) const
{
    if (!isColumnReference(items, from, to))
        return false;
    const QString name = nameOf(items[to - 1]);
    // In A.Col the name is the last item, the dot is before it and the qualifier is third from the
    // end. A longer db.T.Col is therefore looked up by T.
    const QString alias = to - from >= 3 ? nameOf(items[to - 3]).toLower() : QString();
    bool unknownRelation = false, matched = false;
    for (const Relation &r : m_relations) {
        if (!alias.isEmpty() && r.alias != alias)
            continue;
        const ColumnList *columns = columnsOf(r);
        if (!columns) {
            unknownRelation = true;
            continue;
        }
        bool here = false;
        for (const TypedColumn &c : *columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // A name found in two relations is accepted while kind and base agree, since the
            // answer is then the same whichever is meant.
            if (matched && (found->kind != c.kind || found->base != c.base))
                return false; // the same name in two relations, of two kinds
            *found = c;
            matched = here = true;
            break;
        }
        if (!here && !columns->isEmpty() && columns->last().name == QLatin1String("*"))
            unknownRelation = true; // a Select * of something unknown
        // The qualifier has picked its relation, so a column missing from it is not sought in the
        // outer scope. A qualifier that matches no relation here does go on to the outer one.
        if (!alias.isEmpty())
            return here;
    }
    if (matched)
        return true;
    // The name may belong to the relation that could not be read and would then hide an outer
    // column, so the outer scope is not asked.
    if (unknownRelation)
        return false;
    // Serves correlated subqueries, which name columns of the statement around them.
    return m_outer && m_outer->column(items, from, to, found);
}

// Appends the columns that are known even when it returns false; the caller then adds a "*" entry
// to show that others are missing.
bool Scope::allColumns(const QString &alias, ColumnList *out) const
{
    bool complete = true;
    for (const Relation &r : m_relations) {
        if (!alias.isEmpty() && r.alias != alias.toLower())
            continue;
        const ColumnList *columns = columnsOf(r);
        if (columns)
            *out += *columns;
        else
            complete = false;
    }
    return complete;
}

const ColumnList *Typing::tableColumns(const QString &table) const
{
    const std::string key = table.toLower().toStdString();
    auto it = m_tables.find(key);
    if (it == m_tables.end()) {
        const QList<SchemaColumn> *schema = m_schema ? m_schema->columns(table) : nullptr;
        // A table that is not found is not cached, so the schema is asked again next time.
        if (!schema)
            return nullptr;
        ColumnList columns;
        // The only place where base starts as true; later steps copy it for a column passed
        // through unchanged.
        for (const SchemaColumn &c : *schema)
            columns.append({c.name, c.kind, true});
        it = m_tables.emplace(key, columns).first;
    }
    // The pointer stays valid as other tables are added, since an unordered_map does not move its
    // elements.
    return &it->second;
}

const ColumnList &Typing::outputColumns(const Nodes &items, const Scope *outer) const
{
    // constData() does not detach the list, so the same node list gives the same key at each call.
    const SqlNode *key = items.constData();
    auto it = m_outputs.find(key);
    if (it != m_outputs.end())
        return it->second;
    ColumnList out;
    int start = 0;
    bool first = true;
    // Runs one past the last item so that the final branch, which no compound word follows, is
    // handled too.
    for (int i = 0; i <= items.size(); ++i) {
        if (i < items.size() && !isCompound(items[i]))
            continue;
        // Each branch reads its own From list, so it gets a scope of its own.
        Scope scope(this, outer);
        scope.readFrom(items, start, i);
        const ColumnList branch = selectColumns(items, start, i, scope);
        if (first) {
            out = branch;
        } else {
            // The first branch gives the names and the number of columns, and later ones only
            // widen the kinds by position: Integer over Real becomes Real. A position the later
            // branch lacks becomes Unknown. base is dropped, as the values no longer come from one
            // table column.
            for (int c = 0; c < out.size(); ++c) {
                out[c].kind = c < branch.size() ? merged(out[c].kind, branch[c].kind) : ValueKind::Unknown;
                out[c].base = false;
            }
        }
        first = false;
        start = i + 1;
        // Passes the All of Union All, so the next branch starts at its Select.
        while (start < items.size() && items[start].isWord("ALL"))
            ++start;
    }
    return m_outputs.emplace(key, out).first->second;
}

// Returns one entry per item of the select list, in order, with stars expanded. The order matters
// because outputColumns merges the branches by position.
ColumnList Typing::selectColumns(const Nodes &items, int from, int to, const Scope &scope) const
{
    ColumnList out;
    int i = from;
    if (i < to && items[i].isWord("SELECT"))
        ++i;
    if (i < to && (items[i].isWord("DISTINCT") || items[i].isWord("ALL")))
        ++i;
    // Top 10 takes two items and Top 10 Percent three. When nothing follows the count, the test
    // falls back to the word Top itself, which is not Percent, and so stays within the range.
    if (i + 1 < to && items[i].isWord("TOP"))
        i += items[i + 2 < to ? i + 2 : i].isWord("PERCENT") ? 3 : 2;
    int end = i;
    while (end < to && !items[end].isWord("FROM") && !items[end].isWord("INTO") && !endsFromList(items[end]))
        ++end;
    for (int start = i; start < end;) {
        int stop = start;
        // Commas inside a function call lie in its group's children, so only those between select
        // items are met.
        while (stop < end && !items[stop].isKind(TokenKind::Comma))
            ++stop;
        const int n = stop - start;
        TypedColumn c;
        if (n == 1 && items[start].isOperator("*")) {
            // The "*" entry tells column() that this list may hold further names.
            if (!scope.allColumns(QString(), &out))
                out.append({QStringLiteral("*"), ValueKind::Unknown, false});
        } else if (n == 3 && items[start + 1].isKind(TokenKind::Dot) && items[start + 2].isOperator("*")) {
            if (!scope.allColumns(nameOf(items[start]), &out))
                out.append({QStringLiteral("*"), ValueKind::Unknown, false});
        } else if (n >= 3 && items[start + 1].isOperator("=")
                   && (items[start].isKind(TokenKind::Word) || items[start].isKind(TokenKind::String)
                       || items[start].isKind(TokenKind::QuotedName))) {
            // The dialect's Name = expression form, where the left side is the alias and not an
            // operand of a comparison.
            c.name = nameOf(items[start]);
            c.kind = kindOf(items, start + 2, stop, scope);
            out.append(c);
        } else {
            // The expression ends where the alias begins. Without As, a last name counts as an
            // alias only if no dot or operator precedes it: in Price Total it is Total, while
            // A.Col and Qty * Price have none.
            int exprEnd = stop;
            if (n >= 3 && items[stop - 2].isWord("AS")) {
                c.name = nameOf(items[stop - 1]);
                exprEnd = stop - 2;
            } else if (n >= 2 && (items[stop - 1].isKind(TokenKind::Word) || items[stop - 1].isKind(TokenKind::QuotedName))
                       && !isClauseWord(items[stop - 1]) && !items[stop - 2].isKind(TokenKind::Dot)
                       && !(items[stop - 2].kind == SqlNode::Kind::Leaf && items[stop - 2].token.kind == TokenKind::Operator)) {
                c.name = nameOf(items[stop - 1]); // an alias without As
                exprEnd = stop - 1;
            }
            TypedColumn ref;
            // Tried before kindOf because only this lookup also tells whether the column is a
            // table's own.
            if (scope.column(items, start, exprEnd, &ref)) {
                c.kind = ref.kind;
                c.base = ref.base;
                if (c.name.isEmpty())
                    c.name = ref.name;
            } else {
                c.kind = kindOf(items, start, exprEnd, scope);
                // A column of unknown kind still gets its name, so a query around this one finds
                // it here as Unknown.
                if (c.name.isEmpty() && isColumnReference(items, start, exprEnd))
                    c.name = nameOf(items[exprEnd - 1]);
            }
            out.append(c);
        }
        start = stop + 1;
    }
    return out;
}

// Tries the simple forms first (column, literal, group, Case, function call) and then arithmetic,
// calling itself for each part. What fits none of them is Unknown.
ValueKind Typing::kindOf(const Nodes &items, int from, int to, const Scope &scope) const
{
    if (from >= to)
        return ValueKind::Unknown;
    // A signed number is settled here, because the arithmetic below does not take a leading sign
    // for an operator and would answer Unknown.
    if ((items[from].isOperator("-") || items[from].isOperator("+")) && to - from == 2 && items[from + 1].isKind(TokenKind::Number))
        return kindOf(items, from + 1, to, scope);
    TypedColumn column;
    if (isColumnReference(items, from, to)) {
        // Null is a plain word and would otherwise be looked up as a column.
        if (to - from == 1 && items[from].isWord("NULL"))
            return ValueKind::Null;
        return scope.column(items, from, to, &column) ? column.kind : ValueKind::Unknown;
    }
    if (to - from == 1) {
        const SqlNode &n = items[from];
        if (n.isKind(TokenKind::Number)) {
            const QString &t = n.token.text;
            return t.contains(QLatin1Char('.')) || t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E'))
                       ? ValueKind::Real
                       : ValueKind::Integer;
        }
        if (n.isKind(TokenKind::String)) {
            const QString t = n.token.text.startsWith(QLatin1Char('\'')) ? n.token.text : n.token.text.mid(1);
            // A literal in date form counts as Date, so '2009-03-20' is of one family with a date
            // column.
            return isStoredDate(t) ? ValueKind::Date : ValueKind::Text;
        }
        if (n.isWord("NULL"))
            return ValueKind::Null;
        if (n.kind == SqlNode::Kind::Group) {
            if (startsSelect(n.children)) {
                // This scope becomes the outer one, so the subquery can name its columns. Only a
                // subquery with a single column has a kind as a value.
                const ColumnList &c = outputColumns(n.children, &scope);
                return c.size() == 1 ? c[0].kind : ValueKind::Unknown;
            }
            return kindOf(n.children, 0, int(n.children.size()), scope);
        }
        if (n.kind == SqlNode::Kind::Case) {
            CaseParts parts;
            if (!splitCase(n.children, &parts))
                return ValueKind::Unknown;
            // Starting from Null lets the first branch set the kind. Values 1 and 2.5 give Real, 1
            // and 'x' give Unknown. Without an Else the result can also be null, which does not
            // change the kind.
            ValueKind k = ValueKind::Null;
            for (const auto &w : parts.whens)
                k = merged(k, kindOf(w.second, 0, int(w.second.size()), scope));
            if (parts.hasElse)
                k = merged(k, kindOf(parts.elseValue, 0, int(parts.elseValue.size()), scope));
            return k;
        }
        return ValueKind::Unknown;
    }
    if (to - from == 2 && items[from].isKind(TokenKind::Word) && items[from + 1].kind == SqlNode::Kind::Group)
        return functionKind(upperWord(items[from]), items[from + 1], scope);
    // Arithmetic: + - * / between operands of known kinds.
    ValueKind k = ValueKind::Null;
    bool onlyPlus = true;
    int start = from;
    // Goes one past the end to settle the last operand. For Qty * 1.5 with an Integer Qty, the
    // star closes the first operand, k becomes Integer, and the end brings in Real, so k becomes
    // Real. Precedence is ignored, as it does not alter the kind.
    for (int i = from; i <= to; ++i) {
        // i > start leaves a sign right after an operator to its operand: in 2 * -3 the minus
        // belongs to the 3.
        const bool binary = i < to && i > start && items[i].kind == SqlNode::Kind::Leaf
                         && items[i].token.kind == TokenKind::Operator
                         && (items[i].isOperator("+") || items[i].isOperator("-") || items[i].isOperator("*")
                             || items[i].isOperator("/"));
        if (i < to && !binary)
            continue;
        if (i == to && start == from)
            return ValueKind::Unknown; // no operator: not arithmetic this reads
        const ValueKind operand = kindOf(items, start, i, scope);
        if (operand == ValueKind::Unknown)
            return ValueKind::Unknown;
        k = k == ValueKind::Null ? operand : operand == ValueKind::Null ? k : k == operand ? k
            : isNumeric(k) && isNumeric(operand) ? ValueKind::Real : ValueKind::Unknown;
        if (i < to && !items[i].isOperator("+"))
            onlyPlus = false;
        start = i + 1;
    }
    // Text survives only where each operator is a plus, which joins texts. Dates in arithmetic,
    // and operands that are all Null, give Unknown.
    if (isNumeric(k) || (k == ValueKind::Text && onlyPlus))
        return k;
    return ValueKind::Unknown;
}

// `name` must be in capitals, as it is compared exactly. A function not listed here is Unknown.
ValueKind Typing::functionKind(const QString &name, const SqlNode &group, const Scope &scope) const
{
    const QList<Nodes> args = splitArguments(group.children);
    auto argKind = [&](int k) {
        return k < args.size() ? kindOf(args[k], 0, int(args[k].size()), scope) : ValueKind::Unknown;
    };
    auto typeKind = [](const Nodes &type) {
        if (type.isEmpty() || !type[0].isKind(TokenKind::Word))
            return ValueKind::Unknown;
        const QString t = upperWord(type[0]);
        if (t.contains(QLatin1String("CHAR")) || t.endsWith(QLatin1String("TEXT")))
            return ValueKind::Text;
        if (t.contains(QLatin1String("INT")) || t == QLatin1String("BIT"))
            return ValueKind::Integer;
        if (t == QLatin1String("DECIMAL") || t == QLatin1String("NUMERIC")) {
            // The second size is the scale: Decimal(10,2) gives Real, while Decimal(10,0),
            // Decimal(10) and a bare Decimal hold whole numbers and give Integer.
            const QList<Nodes> sizes = type.size() > 1 && type[1].kind == SqlNode::Kind::Group
                                           ? splitArguments(type[1].children)
                                           : QList<Nodes>();
            return sizes.size() > 1 && nodeText(sizes[1]) != QLatin1String("0") ? ValueKind::Real : ValueKind::Integer;
        }
        if (t == QLatin1String("FLOAT") || t == QLatin1String("REAL") || t == QLatin1String("MONEY"))
            return ValueKind::Real;
        if (t.contains(QLatin1String("DATE")))
            return ValueKind::Date;
        return ValueKind::Unknown;
    };
    if (name == QLatin1String("GETDATE") || name == QLatin1String("DATEADD"))
        return ValueKind::Date;
    if (name == QLatin1String("YEAR") || name == QLatin1String("MONTH") || name == QLatin1String("DAY")
        || name == QLatin1String("DATEDIFF") || name == QLatin1String("LEN") || name == QLatin1String("CHARINDEX")
        || name == QLatin1String("COUNT"))
        return ValueKind::Integer;
    if (name == QLatin1String("SUBSTRING") || name == QLatin1String("LEFT") || name == QLatin1String("RIGHT")
        || name == QLatin1String("UPPER") || name == QLatin1String("LOWER") || name == QLatin1String("REPLACE")
        || name == QLatin1String("LTRIM") || name == QLatin1String("RTRIM") || name == QLatin1String("SPACE"))
        return ValueKind::Text;
    if (name == QLatin1String("AVG"))
        return ValueKind::Real;
    // Convert names its type first, as in Convert(Int, X).
    if (name == QLatin1String("CONVERT"))
        return args.isEmpty() ? ValueKind::Unknown : typeKind(args[0]);
    if (name == QLatin1String("CAST")) {
        const Nodes &inner = group.children;
        // Searched from the end, since the type comes last. For Cast(X As Decimal(10,2)) typeKind
        // receives the word Decimal and the group with its sizes.
        for (int k = int(inner.size()) - 1; k > 0; --k)
            if (inner[k].isWord("AS"))
                return typeKind(inner.mid(k + 1));
        return ValueKind::Unknown;
    }
    if (name == QLatin1String("COALESCE") || name == QLatin1String("ISNULL")) {
        // Any argument may supply the result, so all are merged: a literal Null beside 5 gives
        // Integer, and one Unknown argument makes the whole Unknown.
        ValueKind k = ValueKind::Null;
        for (int a = 0; a < args.size(); ++a)
            k = merged(k, argKind(a));
        return k;
    }
    if (name == QLatin1String("NULLIF") || name == QLatin1String("MAX") || name == QLatin1String("MIN")
        || name == QLatin1String("ABS") || name == QLatin1String("ROUND") || name == QLatin1String("SUM")) {
        // These return a value of their first argument's kind, or null. Sum is held to numbers, so
        // a sum over any other kind is Unknown.
        const ValueKind k = argKind(0);
        return name == QLatin1String("SUM") && !isNumeric(k) ? ValueKind::Unknown : k;
    }
    return ValueKind::Unknown;
}

} // namespace qv::data::rewrite
