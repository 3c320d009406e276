// Scanner for the SQL-Server dialect: literals keep their line breaks and
// accented letters untouched; names may be bracketed.
#include "data/SqlTokenizer.h"

namespace qv::data {

namespace {

// A # may open a name, as in #tmp; digits and $ may only follow the first character.
bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#');
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#')
        || c == QLatin1Char('$');
}

// Length of a literal opened by `quote` at position `start`; a doubled
// quote stands for one. 0 when the literal never closes.
int quotedLength(QStringView text, int start, QChar quote)
{
    // For 'it''s' the quotes at 3 and 4 are a pair and are stepped over together; the one at 6
    // closes, giving length 7.
    for (int i = start + 1; i < text.size(); ++i) {
        if (text[i] == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                ++i;
                continue;
            }
            // Counted from the front of `text`, not from `start`: N'ab', scanned with start 1,
            // gives 5, so the prefix is included.
            return i + 1;
        }
    }
    return 0;
}

} // namespace

// `text` must not be empty, since its first character is read at once. The order of the tests
// matters: comments come before operators, and N'...' before words.
int scanToken(QStringView text, TokenKind *kind)
{
    const QChar c = text[0];
    const int n = text.size();
    // Past the end this gives a null character, which matches none of the tests below, so looking
    // ahead needs no bounds check.
    auto at = [&](int i) { return i < n ? text[i] : QChar(); };

    if (c.isSpace()) {
        int i = 1;
        while (i < n && text[i].isSpace())
            ++i;
        *kind = TokenKind::Space;
        return i;
    }
    if (c == QLatin1Char('-') && at(1) == QLatin1Char('-')) {
        int i = 2;
        // The line feed is left for the next token, a Space.
        while (i < n && text[i] != QLatin1Char('\n'))
            ++i;
        *kind = TokenKind::Comment;
        return i;
    }
    if (c == QLatin1Char('/') && at(1) == QLatin1Char('*')) {
        const int end = text.indexOf(QLatin1String("*/"), 2);
        *kind = end < 0 ? TokenKind::Illegal : TokenKind::Comment;
        return end < 0 ? n : end + 2;
    }
    if (c == QLatin1Char('\'')) {
        const int len = quotedLength(text, 0, c);
        *kind = len ? TokenKind::String : TokenKind::Illegal;
        return len ? len : n;
    }
    if ((c == QLatin1Char('N') || c == QLatin1Char('n')) && at(1) == QLatin1Char('\'')) {
        const int len = quotedLength(text, 1, QLatin1Char('\''));
        *kind = len ? TokenKind::String : TokenKind::Illegal;
        return len ? len : n;
    }
    if (c == QLatin1Char('[')) {
        const int end = text.indexOf(QLatin1Char(']'), 1);
        *kind = end < 0 ? TokenKind::Illegal : TokenKind::QuotedName;
        return end < 0 ? n : end + 1;
    }
    if (c == QLatin1Char('"')) {
        const int len = quotedLength(text, 0, c);
        *kind = len ? TokenKind::QuotedName : TokenKind::Illegal;
        return len ? len : n;
    }
    // A dot opens a number only before a digit; otherwise it is the Dot between the parts of a
    // name.
    if (c.isDigit() || (c == QLatin1Char('.') && at(1).isDigit())) {
        int i = 0;
        while (i < n && text[i].isDigit())
            ++i;
        if (at(i) == QLatin1Char('.')) {
            ++i;
            while (i < n && text[i].isDigit())
                ++i;
        }
        // The exponent is taken only when a digit really follows, so 3em scans as 3 and the word
        // em. In 1e+5 the step of 2 passes the e and the sign, and the loop reads the 5.
        if ((at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E'))
            && (at(i + 1).isDigit()
                || ((at(i + 1) == QLatin1Char('+') || at(i + 1) == QLatin1Char('-'))
                    && at(i + 2).isDigit()))) {
            i += 2;
            while (i < n && text[i].isDigit())
                ++i;
        }
        *kind = TokenKind::Number;
        return i;
    }
    if (isWordStart(c)) {
        int i = 1;
        while (i < n && isWordChar(text[i]))
            ++i;
        *kind = TokenKind::Word;
        return i;
    }
    if (c == QLatin1Char('@')) {
        int i = 1;
        while (i < n && isWordChar(text[i]))
            ++i;
        *kind = TokenKind::Parameter;
        return i;
    }
    switch (c.unicode()) {
    case '?': *kind = TokenKind::Parameter; return 1;
    case '(': *kind = TokenKind::LParen; return 1;
    case ')': *kind = TokenKind::RParen; return 1;
    case ',': *kind = TokenKind::Comma; return 1;
    case '.': *kind = TokenKind::Dot; return 1;
    case ';': *kind = TokenKind::Semicolon; return 1;
    case '<':
        *kind = TokenKind::Operator;
        return (at(1) == QLatin1Char('=') || at(1) == QLatin1Char('>')) ? 2 : 1;
    case '>':
    case '!':
        *kind = TokenKind::Operator;
        return at(1) == QLatin1Char('=') ? 2 : 1;
    case '+': case '-': case '*': case '/': case '%': case '=':
    case '~': case '&': case '|': case '^':
        *kind = TokenKind::Operator;
        return 1;
    default:
        *kind = TokenKind::Illegal;
        return 1;
    }
}

QList<Token> tokenize(const QString &text)
{
    QList<Token> tokens;
    QStringView rest(text);
    // Ends because each scan returns at least 1, even for an Illegal character. Illegal tokens
    // stay in the list for the caller to deal with.
    while (!rest.isEmpty()) {
        TokenKind kind;
        const int len = scanToken(rest, &kind);
        if (kind != TokenKind::Space && kind != TokenKind::Comment) {
            const QString text = rest.left(len).toString();
            // A bracketed [From] gets an empty `upper`, which sets it apart from the keyword.
            tokens.append({kind, text, kind == TokenKind::Word ? text.toUpper() : QString()});
        }
        rest = rest.mid(len);
    }
    return tokens;
}

} // namespace qv::data
