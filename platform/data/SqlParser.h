// Groups the tokens of a query into a tree: parenthesised groups and
// Case ... End blocks become nodes with children, everything else stays a
// leaf. The rewriter walks this tree; the parser knows nothing of SQLite.
#pragma once
#include "data/SqlTokenizer.h"

namespace qv::data {

struct SqlNode
{
    enum class Kind { Leaf, Group, Case };
    Kind kind = Kind::Leaf;
    Token token;              // the leaf's token
    QList<SqlNode> children;  // a group's or Case block's inside

    // A leaf word, compared without case. Inline with the literal's length
    // known: the rewriter asks it of every node many times.
    template<qsizetype N>
    bool isWord(const char (&upper)[N]) const
    {
        return kind == Kind::Leaf && token.kind == TokenKind::Word && token.upper.size() == N - 1
            && token.upper == QLatin1StringView(upper, N - 1);
    }
    bool isKind(TokenKind k) const { return kind == Kind::Leaf && token.kind == k; }
    template<qsizetype N>
    bool isOperator(const char (&op)[N]) const
    {
        return kind == Kind::Leaf && token.kind == TokenKind::Operator && token.text.size() == N - 1
            && token.text == QLatin1StringView(op, N - 1);
    }
};

// False with `error` naming the offending token when the text is not well
// formed (unbalanced parentheses, an open literal, Case without End, an
// operator without its operand).
bool parseSql(const QString &text, QList<SqlNode> *nodes, QString *error);

} // namespace qv::data
