// SQL-Server to SQLite rewriting of the parsed query tree.
#include "data/SqlRewriter.h"
#include "data/SqlRewriter_p.h"
#include "data/SqlTyping_p.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace qv::data {

namespace rewrite {

// Turns the parsed SQL-Server tree into one line of SQLite text. rewrite() resets the state and
// calls sequence(), which cuts a node list at clause words, commas and comparisons and sends the
// runs between them through expression(), term(), factor() and primary(); parentheses, calls and
// Case blocks come back to sequence(). A comparison waits for its right side, then stays as
// written if SQLite compares the pair as the server does, or becomes a qv_cmp call. m_scope points
// to the relations of the statement being rewritten, and m_error keeps the first failure, which
// only rewrite() turns into a false result.
const QString &upperWord(const SqlNode &n)
{
    return n.token.upper;
}

// Only commas of this level split, since those of nested calls lie inside their own groups. An
// empty list gives no arguments, which is how GetDate() passes its count of zero, while "a," gives
// two, the second one empty.
QList<Nodes> splitArguments(const Nodes &items)
{
    QList<Nodes> args;
    Nodes current;
    for (const SqlNode &n : items) {
        if (n.isKind(TokenKind::Comma)) {
            args.append(current);
            current.clear();
        } else {
            current.append(n);
        }
    }
    if (!current.isEmpty() || !args.isEmpty())
        args.append(current);
    return args;
}

// Gives the source text back, not SQLite text, with single spaces between nodes: decimal(10,2)
// comes out as "decimal (10 , 2)". It serves the error messages and the sizes of types.
QString nodeText(const Nodes &items)
{
    QStringList parts;
    for (const SqlNode &n : items) {
        if (n.kind == SqlNode::Kind::Leaf)
            parts << n.token.text;
        else if (n.kind == SqlNode::Kind::Group)
            parts << QLatin1Char('(') + nodeText(n.children) + QLatin1Char(')');
        else
            parts << QStringLiteral("Case ") + nodeText(n.children) + QStringLiteral(" End");
    }
    return parts.join(QLatin1Char(' '));
}

// Sorts the nodes into the tested value, the When and Then pairs and the Else. A nested Case is a
// single node here, so its own When and Then do not interfere. The answer is false for a Then that
// does not follow a When and for a block without any When; `parts` may be partly filled by then.
bool splitCase(const Nodes &items, CaseParts *parts)
{
    enum { Base, When, Then, Else } at = Base;
    for (const SqlNode &n : items) {
        if (n.isWord("WHEN")) {
            parts->whens.append(QPair<Nodes, Nodes>());
            at = When;
        } else if (n.isWord("THEN")) {
            if (at != When)
                return false;
            at = Then;
        } else if (n.isWord("ELSE")) {
            at = Else;
            parts->hasElse = true;
        } else {
            switch (at) {
            case Base: parts->base.append(n); break;
            case When: parts->whens.last().first.append(n); break;
            case Then: parts->whens.last().second.append(n); break;
            case Else: parts->elseValue.append(n); break;
            }
        }
    }
    return !parts->whens.isEmpty();
}

} // namespace rewrite

using namespace rewrite;

namespace {

// Words that end an expression; everything between two of them (or commas,
// comparisons) is one expression, where '+' and '-' are looked at.
const QSet<QString> &clauseWords()
{
    // Left and Right are listed as join words, so sequence() has to except the calls Left( and
    // Right( before it asks this set. Adding a word here makes it end expressions and stops
    // isColumnReference() from taking it, unbracketed, for a name.
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
        QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("ON"),
        QStringLiteral("AS"), QStringLiteral("JOIN"), QStringLiteral("INNER"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("FULL"),
        QStringLiteral("OUTER"), QStringLiteral("CROSS"), QStringLiteral("ORDER"),
        QStringLiteral("GROUP"), QStringLiteral("BY"), QStringLiteral("HAVING"),
        QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("IN"),
        QStringLiteral("LIKE"), QStringLiteral("BETWEEN"), QStringLiteral("IS"),
        QStringLiteral("EXISTS"), QStringLiteral("DISTINCT"), QStringLiteral("TOP"),
        QStringLiteral("INTO"), QStringLiteral("VALUES"), QStringLiteral("SET"),
        QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("INSERT"),
        QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("ESCAPE"),
        QStringLiteral("WITH"), QStringLiteral("PERCENT"), QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"),
    };
    return words;
}

// T-SQL statements and clauses that have no faithful SQLite form here.
const QSet<QString> &refusedWords()
{
    // sequence() looks for these among bare words at each level, even after a dot. A column with
    // such a name passes only as a quoted name, which is another kind of token.
    static const QSet<QString> words = {
        QStringLiteral("DECLARE"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"),
        QStringLiteral("IF"), QStringLiteral("BEGIN"), QStringLiteral("WHILE"),
        QStringLiteral("PRINT"), QStringLiteral("GOTO"), QStringLiteral("OVER"),
        QStringLiteral("PIVOT"), QStringLiteral("UNPIVOT"), QStringLiteral("MERGE"),
        QStringLiteral("OUTPUT"), QStringLiteral("APPLY"), QStringLiteral("COMPUTE"),
        QStringLiteral("RAISERROR"), QStringLiteral("TRUNCATE"),
    };
    return words;
}


} // namespace

namespace rewrite {

bool isClauseWord(const SqlNode &n)
{
    return n.kind == SqlNode::Kind::Leaf && n.token.kind == TokenKind::Word
        && clauseWords().contains(upperWord(n));
}

} // namespace rewrite

namespace {

bool isComparison(const SqlNode &n)
{
    if (n.kind != SqlNode::Kind::Leaf || n.token.kind != TokenKind::Operator)
        return false;
    const QString &t = n.token.text;
    return t == QLatin1String("=") || t == QLatin1String("<>") || t == QLatin1String("!=")
        || t == QLatin1String("<") || t == QLatin1String(">") || t == QLatin1String("<=")
        || t == QLatin1String(">=");
}

// These nodes close the run that sequence() has open. Arithmetic and bit operators are not among
// them, so they stay inside the run for expression() and the methods below it.
bool isDelimiter(const SqlNode &n)
{
    return isClauseWord(n) || n.isKind(TokenKind::Comma) || n.isKind(TokenKind::Semicolon)
        || isComparison(n);
}

bool isAdditive(const SqlNode &n)
{
    return n.isOperator("+") || n.isOperator("-");
}

// Counts any operator that is not a comparison, "%", "&" and "~" included. Its main use is to look
// at the node before a sign: after another operator, as in a * -b, the sign belongs to the
// operand.
bool isArithmetic(const SqlNode &n)
{
    return n.kind == SqlNode::Kind::Leaf && n.token.kind == TokenKind::Operator
        && !isComparison(n);
}

bool isMultiplicative(const SqlNode &n)
{
    return n.isOperator("*") || n.isOperator("/");
}

} // namespace

namespace rewrite {

// A column reference (Name, A.Name, [Name], db.A.Name): SQLite gives it the
// column's type, so comparing it with another column, a bound value or a
// text keeps the table's indexes.
bool isColumnReference(const Nodes &items, int from, int to)
{
    // Names and dots alternate, so a reference has an odd number of nodes: Name is 1, A.Name is 3,
    // db.A.Name is 5. Null and bare clause words are not names, and A.* fails on its star.
    const int n = to - from;
    if (n < 1 || n % 2 == 0)
        return false;
    for (int k = from; k < to; ++k) {
        const SqlNode &x = items[k];
        if ((k - from) % 2 == 1) {
            if (!x.isKind(TokenKind::Dot))
                return false;
        } else if (!(x.isKind(TokenKind::QuotedName)
                     || (x.isKind(TokenKind::Word) && !x.isWord("NULL") && !clauseWords().contains(upperWord(x))))) {
            return false;
        }
    }
    return true;
}

} // namespace rewrite

namespace {

// Operands that SQLite already compares as the server does when they meet a
// column or each other: columns, bound values and text literals.
bool comparesNatively(const Nodes &items, int from, int to)
{
    if (to - from == 1 && (items[from].isKind(TokenKind::Parameter) || items[from].isKind(TokenKind::String)))
        return true;
    return isColumnReference(items, from, to);
}

// A negative number is two nodes, the sign and the digits, so both 5 and -5 count as literals
// here.
bool isNumberLiteral(const Nodes &items, int from, int to)
{
    if (to - from == 1)
        return items[from].isKind(TokenKind::Number);
    return to - from == 2 && items[from].isOperator("-") && items[from + 1].isKind(TokenKind::Number);
}

} // namespace

// The first message wins, because later ones may only follow from the empty text returned here.
// Rewriting can go on after a failure, so a caller must not take an empty result as proof of an
// error, nor a filled one as proof of success.
QString SqlRewriter::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = message;
    return QString();
}

// Without a schema, or with an empty one, m_typing stays null. Kinds are then not looked up, and
// more operations go through the qv_ functions.
SqlRewriter::SqlRewriter(const SqlSchema *schema)
    : m_typing(schema && !schema->isEmpty() ? std::make_unique<Typing>(schema) : nullptr)
{
}

// The destructor stands here because the unique_ptr needs the whole Typing type to delete it, and
// this file includes SqlTyping_p.h.
SqlRewriter::~SqlRewriter() = default;

SqlRewriter::Typed SqlRewriter::typed(const Nodes &items, int from, int to) const
{
    Typed t;
    // Outside a statement, without a schema or for an empty range, the default Typed comes back
    // and callers use their general form. A plain column is tried first, as that is the only way
    // `base` gets set; other expressions get a kind alone.
    if (!m_typing || !m_scope || from < 0 || from >= to)
        return t;
    TypedColumn column;
    if (m_scope->column(items, from, to, &column)) {
        t.kind = column.kind;
        t.base = column.base;
    } else {
        t.kind = m_typing->kindOf(items, from, to, *m_scope);
    }
    return t;
}

// The ending is tested because literal() has already put the collation on text literals, and it
// should not be written twice.
QString SqlRewriter::underQv(const QString &operand)
{
    return operand.endsWith(QLatin1String(" COLLATE QV")) ? operand : operand + QStringLiteral(" COLLATE QV");
}

// Both members are reset, so one rewriter can serve several queries in turn. `sql` is written only
// on success and `error` only on failure.
bool SqlRewriter::rewrite(const QList<SqlNode> &nodes, QString *sql, QString *error)
{
    m_error.clear();
    m_scope = nullptr;
    const QString out = sequence(nodes);
    if (!m_error.isEmpty()) {
        *error = m_error;
        return false;
    }
    *sql = out;
    return true;
}

// Walks one level of the tree once and collects pieces of text in `out`. Places in `out` tell what
// was written last, so adding a piece between an operand and its operator changes how the
// comparison is handled. Nested levels get their own call, with their own limit and flags.
QString SqlRewriter::sequence(const Nodes &items)
{
    QStringList out;
    QString pendingLimit;
    int runStart = -1;
    // The expression just written (its place in `out` and whether SQLite
    // compares it natively), and a comparison waiting for its right side.
    int lastOperand = -1;
    bool lastNative = false, lastNumber = false;
    // Where the last operand and a comparison's left side lie: their kinds
    // are read only when a comparison needs them.
    int lastFrom = -1, lastTo = -1;
    // Place of the comparison operator in `out`. flush() pairs it with the next operand only while
    // it is still the last piece; if a word such as All was written after it, the comparison stays
    // as it stands.
    int pendingComparison = -1;
    bool pendingLeftNative = false, pendingLeftNumber = false;
    int pendingLeftFrom = -1, pendingLeftTo = -1;
    // A parenthesised condition, a Case block or a function's arguments
    // belong to the statement around them; a subquery starts its own.
    struct Restore
    {
        // Holds m_scope by reference and puts the old value back on each way out, the early
        // failures included. Without it m_scope would still point to the scope this call owns
        // after that scope is gone.
        const Scope *&scopeAt;
        const Scope *scope;
        ~Restore() { scopeAt = scope; }
    } restore{m_scope, m_scope};
    // The relations of the Select being rewritten, for the kinds of its
    // columns; a subquery's scope has this one around it.
    const Scope *const outerScope = m_scope;
    std::unique_ptr<Scope> scope;
    auto enterStatement = [&](int at) {
        if (!m_typing)
            return;
        // A statement's relations reach up to the next set operator of this level, so the Selects
        // joined by a Union each read their own From.
        int end = at + 1;
        while (end < items.size() && !items[end].isWord("UNION") && !items[end].isWord("EXCEPT")
               && !items[end].isWord("INTERSECT"))
            ++end;
        // The parent is the scope this call began with, not the one of the previous Select, so two
        // sides of a Union do not see each other's columns. The From is read ahead because the
        // select list, which needs the kinds, stands before it.
        scope = std::make_unique<Scope>(m_typing.get(), outerScope);
        scope->readFrom(items, at, end);
        m_scope = scope.get();
    };
    // Update ... Set x = value: assignments, not comparisons.
    bool inSetList = false;
    // Writes the open run, which ends just before `end`, and settles a comparison that waits for
    // it. With no run open it does nothing, so it may be called at each delimiter.
    auto flush = [&](int end) {
        if (runStart < 0)
            return;
        const bool native = comparesNatively(items, runStart, end);
        const bool number = isNumberLiteral(items, runStart, end);
        const int from = runStart;
        const QString operand = expression(items, runStart, end);
        runStart = -1;
        if (pendingComparison >= 0 && pendingComparison == out.size() - 1) {
            // A comparison between a number and a text converts the text, as
            // the server does; operands SQLite types itself stay as written,
            // and so do two of one kind the schema tells. A column against a
            // number needs the schema, in a table as through a subquery: a
            // text column would turn the number into text.
            const QString op = out.takeLast();
            // The operator was the last piece and its left side the one before it. Both come off,
            // so that the whole comparison can be written again in the form chosen below.
            const QString left = out.takeLast();
            pendingComparison = -1;
            // A number column of a table, passed through subqueries, keeps
            // its numeric affinity: a number literal compares as the server
            // compares it.
            const auto numericColumn = [](const Typed &c) { return c.base && isNumeric(c.kind); };
            const bool plain = pendingLeftNative && native;
            const Typed leftKind = plain ? Typed() : typed(items, pendingLeftFrom, pendingLeftTo);
            const Typed kind = plain ? Typed() : typed(items, from, end);
            const bool ofColumn = (numericColumn(leftKind) && number) || (pendingLeftNumber && numericColumn(kind));
            // With Price a numeric column of a known table, Price > 5 stays as it is. Without a
            // schema the number 5 is neither native nor of a known kind, and the result is
            // qv_cmp(Price, 5) > 0: the operator moves to the sign that qv_cmp returns.
            if (plain || ofColumn)
                out << left << op << operand;
            else if (sameFamily(leftKind.kind, kind.kind))
                out << left << op << (kind.kind == ValueKind::Text ? underQv(operand) : operand);
            else
                out << QStringLiteral("qv_cmp(%1, %2) %3 0").arg(left, operand, op);
            // The result of a comparison is not offered as the left side of another one.
            lastOperand = -1;
            return;
        }
        pendingComparison = -1;
        out << operand;
        lastOperand = int(out.size()) - 1;
        lastNative = native;
        lastNumber = number;
        lastFrom = from;
        lastTo = end;
    };

    // In a select list, "Name = expression" (or 'Name' = ...) names a column.
    bool inSelectList = false;
    bool atItemStart = false;

    for (int i = 0; i < items.size(); ++i) {
        const SqlNode &n = items[i];
        if (n.kind == SqlNode::Kind::Leaf && n.token.kind == TokenKind::Word
            && refusedWords().contains(upperWord(n)))
            return fail(QStringLiteral("construcción no soportada: \"%1\"").arg(n.token.text));
        // Select Total = Price * 2 becomes qv_mul(Price, 2) AS "Total". The test holds only at the
        // start of a select item, since the same "=" after From or Where is a comparison.
        if (inSelectList && atItemStart && runStart < 0 && i + 2 < items.size() && items[i + 1].isOperator("=")
            && (n.isKind(TokenKind::String) || n.isKind(TokenKind::QuotedName)
                || (n.isKind(TokenKind::Word) && !clauseWords().contains(upperWord(n))))) {
            int end = i + 2;
            while (end < items.size() && !items[end].isKind(TokenKind::Comma)
                   && !(isClauseWord(items[end]) && (items[end].isWord("FROM") || items[end].isWord("INTO")
                                                     || items[end].isWord("UNION") || items[end].isWord("WHERE"))))
                ++end;
            QString name = n.token.text;
            if (!n.isKind(TokenKind::Word)) {
                // Of the quoted forms only N'...' starts with that letter, as the others start
                // with their own delimiter. Once the prefix and the delimiters are gone,
                // 'O''Brien' also loses its doubled quote, because the name is written between
                // double quotes.
                if (name.startsWith(QLatin1Char('N')) || name.startsWith(QLatin1Char('n')))
                    name = name.mid(1);
                name = name.mid(1, name.size() - 2);
                if (n.isKind(TokenKind::String))
                    name.replace(QLatin1String("''"), QLatin1String("'"));
            }
            name.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out << sequence(items.mid(i + 2, end - i - 2)) << QStringLiteral("AS") << QLatin1Char('"') + name + QLatin1Char('"');
            atItemStart = false;
            // The loop steps on to the comma or clause word that ended the item, which must still
            // be handled: it starts the next item or closes the select list.
            i = end - 1;
            continue;
        }
        if (inSelectList) {
            if (n.isKind(TokenKind::Comma))
                atItemStart = true;
            else if (n.isWord("FROM") || n.isWord("INTO") || n.isWord("WHERE") || n.isWord("UNION")
                     || n.isWord("ORDER") || n.isWord("GROUP") || n.isWord("HAVING"))
                inSelectList = false;
            else
                atItemStart = false;
        }
        // Left( and Right( are functions, not the joins.
        const bool functionWord = (n.isWord("LEFT") || n.isWord("RIGHT")) && i + 1 < items.size()
            && items[i + 1].kind == SqlNode::Kind::Group;
        // A node that is no delimiter only opens or lengthens the run. Its text is written later,
        // when flush() knows where the expression ends.
        if (functionWord || !isDelimiter(n)) {
            if (runStart < 0)
                runStart = i;
            continue;
        }
        // The run goes out before the delimiter is written and before a new statement replaces the
        // scope, since its columns belong to the statement it stands in.
        flush(i);
        if (n.isWord("SELECT") || n.isWord("UPDATE") || n.isWord("DELETE"))
            enterStatement(i);
        if (n.isWord("SET"))
            inSetList = true;
        else if (isClauseWord(n))
            inSetList = false;
        if (isComparison(n)) {
            // An "=" of a Set list has to stay an assignment, which a qv_cmp call could not be.
            // Commas do not end the list, so this also holds for the second assignment in Set a =
            // 1, b = 2; the next clause word, such as Where, ends it.
            const bool afterOperand = !(inSetList && n.isOperator("="))
                && lastOperand >= 0 && lastOperand == out.size() - 1;
            out << n.token.text;
            if (afterOperand) {
                pendingComparison = int(out.size()) - 1;
                pendingLeftNative = lastNative;
                pendingLeftNumber = lastNumber;
                pendingLeftFrom = lastFrom;
                pendingLeftTo = lastTo;
            }
            lastOperand = -1;
            continue;
        }
        // A subquery after In does not come here: the word is written below and the group becomes
        // the next run. The operand must be the last piece, or the last but one with the Not of
        // "Not In" after it.
        if (n.isWord("IN") && i + 1 < items.size() && items[i + 1].kind == SqlNode::Kind::Group
            && !items[i + 1].children.isEmpty() && !items[i + 1].children[0].isWord("SELECT")
            && lastOperand >= 0
            && (lastOperand == out.size() - 1 || (lastOperand == out.size() - 2 && out.last() == QLatin1String("NOT")))) {
            // A list of values: compared as the comparison above compares.
            const QList<Nodes> values = splitArguments(items[i + 1].children);
            bool native = lastNative;
            // Values all of the operand's kind, told by the schema.
            const Typed lastTyped = typed(items, lastFrom, lastTo);
            bool ofKind = lastTyped.kind != ValueKind::Unknown;
            QStringList args{out[lastOperand]};
            for (const Nodes &v : values) {
                // To stay a plain In, a native operand needs text literals alone in its list. A
                // single number or bound value sends the list to the test by kind.
                native = native && v.size() == 1 && v[0].isKind(TokenKind::String);
                const bool number = isNumberLiteral(v, 0, int(v.size()));
                const ValueKind k = v.size() == 1 && v[0].kind == SqlNode::Kind::Leaf && m_scope && m_typing
                                        ? m_typing->kindOf(v, 0, 1, *m_scope)
                                        : ValueKind::Unknown;
                // Text is excluded here because SQLite compares an In list under the collation of
                // its left side, so the QV on the values would have no effect. Left(Name, 2) In
                // ('ab') therefore becomes a qv_in call.
                ofKind = ofKind && ((number && lastTyped.base && isNumeric(lastTyped.kind))
                                    || (k != ValueKind::Text && sameFamily(lastTyped.kind, k)));
                args << sequence(v);
            }
            native = native || ofKind;
            if (!native) {
                // The operand, and the Not if there is one, are taken back because they become
                // part of the call. Without a schema, Price Not In (1, 2) leaves as NOT
                // qv_in(Price, 1, 2). The group is skipped, being already in the arguments.
                const bool negated = lastOperand == out.size() - 2;
                while (out.size() > lastOperand)
                    out.removeLast();
                out << QStringLiteral("%1qv_in(%2)").arg(negated ? QStringLiteral("NOT ") : QString(),
                                                         args.join(QStringLiteral(", ")));
                lastOperand = -1;
                ++i;
                continue;
            }
        }
        if (!n.isWord("NOT")) // x Not In (...)
            lastOperand = -1;
        if (n.kind == SqlNode::Kind::Leaf && n.token.kind == TokenKind::Word) {
            const QString word = upperWord(n);
            if (word == QLatin1String("SELECT")) {
                out << word;
                int j = i + 1;
                if (j < items.size() && (items[j].isWord("DISTINCT") || items[j].isWord("ALL")))
                    out << upperWord(items[j++]);
                if (j < items.size() && items[j].isWord("TOP")) {
                    // Only a bare number is taken, so Top (5) and Top @n are refused. The number
                    // waits until the end of this level, because SQLite wants its LIMIT after the
                    // Order By: Select Top 5 Name From T Order By Name ends in ORDER BY Name LIMIT
                    // 5.
                    if (j + 1 >= items.size() || !items[j + 1].isKind(TokenKind::Number))
                        return fail(QStringLiteral("construcción no soportada: \"Top\" sin número"));
                    if (j + 2 < items.size() && items[j + 2].isWord("PERCENT"))
                        return fail(QStringLiteral("construcción no soportada: \"Top ... Percent\""));
                    if (!pendingLimit.isEmpty())
                        return fail(QStringLiteral("construcción no soportada: \"Top\" en una consulta con Union"));
                    pendingLimit = items[j + 1].token.text;
                    j += 2;
                }
                inSelectList = true;
                atItemStart = true;
                i = j - 1;
                continue;
            }
            if (word == QLatin1String("TOP"))
                return fail(QStringLiteral("construcción no soportada: \"Top\" fuera de Select"));
            // The server accepts Delete T, but SQLite requires the From, so it is added when the
            // next node is something else.
            if (word == QLatin1String("DELETE")) {
                out << word;
                if (i + 1 < items.size() && !items[i + 1].isWord("FROM"))
                    out << QStringLiteral("FROM");
                continue;
            }
            // The alias is handled here because primary() would turn the text into a literal with
            // a collation, which cannot name a column.
            if (word == QLatin1String("AS") && i + 1 < items.size()
                && (items[i + 1].isKind(TokenKind::String) || items[i + 1].isKind(TokenKind::QuotedName))) {
                QString name = items[i + 1].token.text;
                if (name.startsWith(QLatin1Char('N')) || name.startsWith(QLatin1Char('n')))
                    name = name.mid(1);
                name = name.mid(1, name.size() - 2);
                if (items[i + 1].isKind(TokenKind::String))
                    name.replace(QLatin1String("''"), QLatin1String("'"));
                name.replace(QLatin1Char('"'), QLatin1String("\"\""));
                out << word << QLatin1Char('"') + name + QLatin1Char('"');
                ++i;
                continue;
            }
            // Only a single name needs this. In dbo.T (a, b) the name follows a dot, and factor()
            // does not take a name after a dot for a call.
            if (word == QLatin1String("INTO") && i + 2 < items.size()
                && (items[i + 1].isKind(TokenKind::Word) || items[i + 1].isKind(TokenKind::QuotedName))
                && items[i + 2].kind == SqlNode::Kind::Group) {
                // Into Table (columns): a column list, not a call of "Table(".
                out << word << primary(items, i + 1)
                    << QLatin1Char('(') + sequence(items[i + 2].children) + QLatin1Char(')');
                i += 2;
                continue;
            }
            if (word == QLatin1String("WITH") && i + 1 < items.size()
                && items[i + 1].kind == SqlNode::Kind::Group) {
                // Table hints (NoLock, ...) mean nothing to an embedded database.
                ++i;
                continue;
            }
            // SQLite would accept an empty list, while SQL Server reports an error, so the query
            // is refused here.
            if (word == QLatin1String("IN") && i + 1 < items.size()
                && items[i + 1].kind == SqlNode::Kind::Group && items[i + 1].children.isEmpty())
                return fail(QStringLiteral("sintaxis incorrecta cerca de \"In ()\": lista vacía"));
            // In SQLite a LIMIT closes the whole compound query, so the Top of a Select before
            // this word could not be kept to that Select alone.
            if ((word == QLatin1String("UNION") || word == QLatin1String("EXCEPT")
                 || word == QLatin1String("INTERSECT")) && !pendingLimit.isEmpty())
                return fail(QStringLiteral("construcción no soportada: \"Top\" en una consulta con Union"));
            out << word;
            continue;
        }
        out << n.token.text;
    }
    flush(items.size());
    if (!pendingLimit.isEmpty())
        out << QStringLiteral("LIMIT") << pendingLimit;
    return out.join(QLatin1Char(' '));
}

QString SqlRewriter::expression(const Nodes &items, int from, int to)
{
    // Left-associative chain of terms joined by binary '+' and '-'.
    QString left;
    int start = from;
    QString pendingOp;
    // Whether the chain so far is a text the schema tells (known once a '+'
    // needs it): texts join with SQLite's own ||, Null winning as in qv_add.
    int firstEnd = -1;
    bool leftText = false;
    // The loop runs one step past the last node, so that the last term is closed by the same code
    // as the others. The chain a + b - c gives qv_sub(qv_add(a, b), c).
    for (int i = from; i <= to; ++i) {
        const bool atEnd = i == to;
        // A sign at the start of a term, or right after another operator, is part of the operand:
        // in -a + b only the "+" splits.
        const bool binary = !atEnd && isAdditive(items[i]) && i > start
            && !isArithmetic(items[i - 1]);
        if (!atEnd && !binary)
            continue;
        const QString operand = term(items, start, i);
        if (pendingOp.isEmpty()) {
            left = operand;
            firstEnd = i;
        } else if (pendingOp == QLatin1String("+")) {
            if (firstEnd >= 0) {
                // The kind of the first term is looked up at the first "+", and only once. From
                // then on a single term that is not known to be text turns the rest of the chain
                // to qv_add, since the server may have to add numbers there.
                leftText = typed(items, from, firstEnd).kind == ValueKind::Text;
                firstEnd = -1;
            }
            leftText = leftText && typed(items, start, i).kind == ValueKind::Text;
            left = leftText ? QStringLiteral("(%1 || %2)").arg(left, operand)
                            : QStringLiteral("qv_add(%1, %2)").arg(left, operand);
        } else {
            // A difference is not a text, so a later "+" in the same chain goes to qv_add.
            firstEnd = -1;
            leftText = false;
            left = QStringLiteral("qv_sub(%1, %2)").arg(left, operand);
        }
        if (!atEnd)
            pendingOp = items[i].token.text;
        start = i + 1;
    }
    if (start <= to && start == to && !pendingOp.isEmpty() && left.isEmpty())
        return fail(QStringLiteral("expresión incompleta cerca de \"%1\"").arg(pendingOp));
    return left;
}

QString SqlRewriter::term(const Nodes &items, int from, int to)
{
    // Left-associative chain of factors joined by binary '*' and '/': both
    // convert a text operand or fail naming it, and '/' fails on zero.
    if (to - from > 1 && isMultiplicative(items[to - 1]) && !items[to - 2].isKind(TokenKind::Dot))
        return fail(QStringLiteral("falta un operando cerca de \"%1\"").arg(items[to - 1].token.text));
    // The search for the last operator goes from right to left, and what stands before it is split
    // again by the same method. So a / b * c becomes qv_mul(qv_div(a, b), c), in the order the
    // server computes it. A star after a dot, as in A.*, is a column list and does not split.
    for (int i = to - 2; i > from; --i) {
        if (isMultiplicative(items[i]) && !isArithmetic(items[i - 1]) && !items[i - 1].isKind(TokenKind::Dot)
            && i + 1 < to) {
            const QString left = term(items, from, i);
            const QString right = factor(items, i + 1, to);
            return QStringLiteral("%1(%2, %3)")
                .arg(items[i].isOperator("*") ? QStringLiteral("qv_mul") : QStringLiteral("qv_div"), left, right);
        }
    }
    return factor(items, from, to);
}

QString SqlRewriter::factor(const Nodes &items, int from, int to)
{
    if (from >= to) {
        // At the end of the text, the operator left without its operand.
        const qsizetype near = from < items.size() ? from : items.size() - 1;
        return fail(QStringLiteral("falta un operando cerca de \"%1\"")
                        .arg(near >= 0 ? nodeText({items[near]}) : QStringLiteral("()")));
    }
    QString out;
    for (int i = from; i < to; ++i) {
        const SqlNode &n = items[i];
        const bool glue = n.isKind(TokenKind::Dot) || (i > from && items[i - 1].isKind(TokenKind::Dot));
        if (!out.isEmpty() && !glue)
            out += QLatin1Char(' ');
        // A word followed by a group is a call, and function() takes both nodes. After a dot it is
        // not: the name and its parentheses are written as they come, with only the inside
        // rewritten.
        if (n.kind == SqlNode::Kind::Leaf && n.token.kind == TokenKind::Word && i + 1 < to
            && items[i + 1].kind == SqlNode::Kind::Group
            && !(i > from && items[i - 1].isKind(TokenKind::Dot))) {
            out += function(n.token.text, items[i + 1]);
            ++i;
            continue;
        }
        out += primary(items, i);
    }
    return out;
}

// Writes one node. Parentheses go back through sequence(), where a Select inside opens its own
// scope; numbers, words, bound values and operators keep their text.
QString SqlRewriter::primary(const Nodes &items, int i)
{
    const SqlNode &n = items[i];
    switch (n.kind) {
    case SqlNode::Kind::Group:
        return QLatin1Char('(') + sequence(n.children) + QLatin1Char(')');
    case SqlNode::Kind::Case:
        return caseBlock(n.children);
    case SqlNode::Kind::Leaf:
        break;
    }
    switch (n.token.kind) {
    case TokenKind::String:
        return literal(n.token.text);
    case TokenKind::QuotedName: {
        QString name = n.token.text.mid(1, n.token.text.size() - 2);
        // A double quote inside brackets must be doubled in its new delimiters: [a"b] becomes
        // "a""b". A name that came in double quotes has its inner ones doubled already.
        if (n.token.text.startsWith(QLatin1Char('[')))
            name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + name + QLatin1Char('"');
    }
    default:
        return n.token.text;
    }
}

QString SqlRewriter::caseBlock(const Nodes &children)
{
    CaseParts parts;
    // The searched form, and a block splitCase() cannot sort, are written by sequence(), which
    // treats When, Then and Else as clause words. The comparisons inside the conditions are
    // handled there.
    if (children.isEmpty() || children[0].isWord("WHEN") || !splitCase(children, &parts))
        return QStringLiteral("CASE ") + sequence(children) + QStringLiteral(" END");
    // Case x When v: each test compared as '=' compares, the searched form.
    bool native = comparesNatively(parts.base, 0, int(parts.base.size()));
    const ValueKind tested = typed(parts.base, 0, int(parts.base.size())).kind;
    // Text is left out of the test by kind. Apart from a native value tested against literals, it
    // takes the searched form: Case Left(Name, 1) When 'A' Then 1 End becomes CASE WHEN
    // qv_cmp(qv_left(Name, 1), 'A' COLLATE QV) = 0 THEN 1 END.
    bool ofKind = tested != ValueKind::Unknown && tested != ValueKind::Text;
    for (const auto &w : parts.whens) {
        native = native && w.first.size() == 1 && w.first[0].isKind(TokenKind::String);
        ofKind = ofKind && sameFamily(tested, typed(w.first, 0, int(w.first.size())).kind);
    }
    if (native || ofKind)
        return QStringLiteral("CASE ") + sequence(children) + QStringLiteral(" END");
    // The tested value is rewritten once, but its text is repeated in each When, so SQLite may
    // compute it again for each test it reaches.
    const QString base = sequence(parts.base);
    QString out = QStringLiteral("CASE");
    for (const auto &w : parts.whens)
        out += QStringLiteral(" WHEN qv_cmp(%1, %2) = 0 THEN %3").arg(base, sequence(w.first), sequence(w.second));
    if (parts.hasElse)
        out += QStringLiteral(" ELSE ") + sequence(parts.elseValue);
    return out + QStringLiteral(" END");
}

QString SqlRewriter::literal(const QString &tokenText)
{
    QString body = tokenText;
    if (!body.startsWith(QLatin1Char('\'')))
        body = body.mid(1); // N'...'
    // Date literals take the stored form, so that they compare as dates do.
    static const QRegularExpression date(QStringLiteral(
        "^'(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?'$"));
    // A cheap look before the regular expression. A bare date such as '2024-03-05' has 12
    // characters with its quotes and needs no change, so only longer texts are tried. The length
    // is checked first, which keeps the two index reads inside the text.
    const bool maybeDate = body.size() >= 14 && body[1].isDigit() && body[5] == QLatin1Char('-');
    const auto m = maybeDate ? date.match(body) : QRegularExpressionMatch();
    if (m.hasMatch() && m.capturedLength(4) > 0) {
        const QString hh = m.captured(4), mi = m.captured(5);
        const QString ss = m.capturedLength(6) ? m.captured(6) : QStringLiteral("00");
        const QString day = QStringLiteral("%1-%2-%3").arg(m.captured(1), m.captured(2), m.captured(3));
        // Midnight is dropped, so '2024-03-05T00:00:00.000' becomes '2024-03-05'. Other times get
        // their seconds and a space: '2024-03-05T10:30' becomes '2024-03-05 10:30:00'. Fractions
        // of a second are lost. The stored form is compared as text, so both sides need the same
        // layout.
        if (hh == QLatin1String("00") && mi == QLatin1String("00") && ss == QLatin1String("00"))
            body = QLatin1Char('\'') + day + QLatin1Char('\'');
        else
            body = QStringLiteral("'%1 %2:%3:%4'").arg(day, hh, mi, ss);
    }
    // Text compares without regard to case, as in the suite's database.
    return body + QStringLiteral(" COLLATE QV");
}

} // namespace qv::data
