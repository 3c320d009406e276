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
    return true;
}

} // namespace qv::data
