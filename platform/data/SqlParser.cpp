// Tree of groups over the token list.
#include "data/SqlParser.h"

namespace qv::data {

namespace {

struct Parser
{
    const QList<Token> &tokens;
    int pos = 0;
    QString error;

    // Reads nodes until `closer` (a ')' or the word End) or the end of text.
    bool readSequence(QList<SqlNode> *out, bool untilParen, bool untilEnd)
    {
        while (pos < tokens.size()) {
            const Token &t = tokens[pos];
            if (t.kind == TokenKind::Illegal) {
                error = QStringLiteral("texto no reconocido cerca de \"%1\"").arg(t.text.left(40));
                return false;
            }
            if (t.kind == TokenKind::RParen) {
                if (!untilParen) {
                    error = QStringLiteral("\")\" sin \"(\" que la abra");
                    return false;
                }
                ++pos;
                return true;
            }
            if (t.kind == TokenKind::Word && t.text.compare(QLatin1String("End"), Qt::CaseInsensitive) == 0) {
                if (!untilEnd) {
                    error = QStringLiteral("\"End\" sin \"Case\"");
                    return false;
                }
                ++pos;
                return true;
            }
            SqlNode node;
            if (t.kind == TokenKind::LParen) {
                ++pos;
                node.kind = SqlNode::Kind::Group;
                if (!readSequence(&node.children, true, false))
                    return false;
            } else if (t.kind == TokenKind::Word
                       && t.text.compare(QLatin1String("Case"), Qt::CaseInsensitive) == 0) {
                ++pos;
                node.kind = SqlNode::Kind::Case;
                if (!readSequence(&node.children, false, true))
                    return false;
            } else {
                node.token = t;
                ++pos;
            }
            out->append(std::move(node));
        }
        if (untilParen) {
            error = QStringLiteral("falta \")\" al final del texto");
            return false;
        }
        if (untilEnd) {
            error = QStringLiteral("\"Case\" sin \"End\"");
            return false;
        }
        return true;
    }
};

// Operators between two operands, and those with one on their right alone
// (+ and - are either).
bool isBinary(const SqlNode &n)
{
    if (n.kind != SqlNode::Kind::Leaf)
        return false;
    if (n.token.kind == TokenKind::Word)
        return n.isWord("AND") || n.isWord("OR") || n.isWord("LIKE");
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
                                 QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("%"),
                                 QStringLiteral("&"), QStringLiteral("|"), QStringLiteral("^")};
    return n.token.kind == TokenKind::Operator && ops.contains(n.token.text);
}

// "In" and "Is" stand between their operands too; "In" takes a list or a
// subquery, "Is" a Null, and "Exists" its subquery on the right alone.
bool takesLeftOperand(const SqlNode &n) { return isBinary(n) || n.isWord("IN") || n.isWord("IS"); }

bool takesRightOperand(const SqlNode &n)
{
    return isBinary(n) || n.isWord("NOT") || n.isWord("IN") || n.isWord("IS") || n.isWord("EXISTS")
        || n.isOperator("~") || n.isOperator("+") || n.isOperator("-");
}

// What can stand next to an operator only where its operand is missing: a
// comma, a semicolon, or a word that starts or ends a clause ("Not In",
// "= All (", "Not Exists", "Left(" take an operand after them and are not
// here; '*' and '/' are told by the rewriter, '*' being also a column list).
bool endsOperand(const SqlNode &n)
{
    if (n.isKind(TokenKind::Comma) || n.isKind(TokenKind::Semicolon))
        return true;
    if (!n.isKind(TokenKind::Word))
        return false;
    static const QStringList words{
        QStringLiteral("SELECT"), QStringLiteral("FROM"),   QStringLiteral("WHERE"),     QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),  QStringLiteral("BY"),     QStringLiteral("HAVING"),    QStringLiteral("UNION"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("WHEN"),   QStringLiteral("THEN"),
        QStringLiteral("ELSE"),   QStringLiteral("AND"),    QStringLiteral("OR"),        QStringLiteral("ON"),
        QStringLiteral("AS"),     QStringLiteral("ASC"),    QStringLiteral("DESC"),      QStringLiteral("INTO"),
        QStringLiteral("JOIN"),   QStringLiteral("INNER"),  QStringLiteral("CROSS"),     QStringLiteral("OUTER"),
        QStringLiteral("FULL"),   QStringLiteral("SET"),    QStringLiteral("VALUES")};
    return words.contains(n.token.upper);
}

// An operator left without an operand, named as SQLite would not in
// Spanish: near what stands where the operand should be, or near the
// operator itself at the end of the text or of its parentheses.
bool checkOperands(const QList<SqlNode> &nodes, QString *error)
{
    const auto missing = [error](const SqlNode &near) {
        *error = QStringLiteral("falta un operando cerca de \"%1\"").arg(near.token.text);
        return false;
    };
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const SqlNode &n = nodes[i];
        if (n.kind != SqlNode::Kind::Leaf) {
            if (!checkOperands(n.children, error))
                return false;
            continue;
        }
        if (takesLeftOperand(n) && !n.isWord("LIKE")) {
            // "Not In" is one operator: its left operand stands before the "Not".
            const qsizetype first = n.isWord("IN") && i > 0 && nodes[i - 1].isWord("NOT") ? i - 1 : i;
            if (first == 0 || endsOperand(nodes[first - 1]))
                return missing(nodes[first]);
        }
        if (takesRightOperand(n)) {
            if (i + 1 == nodes.size())
                return missing(n);
            if (endsOperand(nodes[i + 1]))
                return missing(nodes[i + 1]);
        }
    }
    return true;
}

} // namespace

bool parseSql(const QString &text, QList<SqlNode> *nodes, QString *error)
{
    const QList<Token> tokens = tokenize(text);
    Parser p{tokens, 0, {}};
    nodes->clear();
    if (!p.readSequence(nodes, false, false)) {
        *error = p.error;
        return false;
    }
    return checkOperands(*nodes, error);
}

} // namespace qv::data
