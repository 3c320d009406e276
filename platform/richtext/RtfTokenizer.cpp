// Tokenizer of the RTF reader: one token at a time, no state between calls.
#include "richtext/RtfTokenizer.h"

namespace qv::richtext {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// Control words are at most 32 letters; parameters are signed 16 or 32-bit
// numbers. Longer runs are consumed but do not grow the values further.
constexpr int kMaxWordLength = 32;
constexpr qint64 kParamLimit = 2147483647;

} // namespace

RtfToken nextRtfToken(const QString &text, qsizetype pos)
{
    RtfToken t;
    const qsizetype n = text.size();
    if (pos >= n)
        return t;
    const QChar c = text.at(pos);
    if (c == u'{') {
        t.kind = RtfToken::Kind::GroupOpen;
        t.length = 1;
        return t;
    }
    if (c == u'}') {
        t.kind = RtfToken::Kind::GroupClose;
        t.length = 1;
        return t;
    }
    if (c != u'\\') {
        qsizetype i = pos;
        QString run;
        while (i < n) {
            const QChar d = text.at(i);
            if (d == u'{' || d == u'}' || d == u'\\')
                break;
            if (d != u'\r' && d != u'\n')
                run.append(d);
            ++i;
        }
        t.kind = RtfToken::Kind::Text;
        t.word = run;
        t.length = i - pos;
        return t;
    }

    // A backslash at the very end is a truncated control: nothing to read.
    if (pos + 1 >= n) {
        t.kind = RtfToken::Kind::Text;
        t.length = 1;
        return t;
    }
    const QChar s = text.at(pos + 1);
    if (isAsciiLetter(s)) {
        qsizetype i = pos + 1;
        while (i < n && isAsciiLetter(text.at(i))) {
            if (i - pos - 1 < kMaxWordLength)
                t.word.append(text.at(i));
            ++i;
        }
        bool negative = false;
        if (i < n && text.at(i) == u'-' && i + 1 < n && isAsciiDigit(text.at(i + 1))) {
            negative = true;
            ++i;
        }
        if (i < n && isAsciiDigit(text.at(i))) {
            qint64 value = 0;
            while (i < n && isAsciiDigit(text.at(i))) {
                if (value <= kParamLimit)
                    value = value * 10 + (text.at(i).unicode() - '0');
                ++i;
            }
            if (value > kParamLimit)
                value = kParamLimit;
            t.hasParam = true;
            t.param = int(negative ? -value : value);
        }
        // One blank ends the control word and belongs to it.
        if (i < n && text.at(i) == u' ')
            ++i;
        t.kind = RtfToken::Kind::Word;
        t.length = i - pos;
        return t;
    }
    if (s == u'\'') {
        const int hi = pos + 2 < n ? hexValue(text.at(pos + 2)) : -1;
        const int lo = pos + 3 < n ? hexValue(text.at(pos + 3)) : -1;
        if (hi >= 0 && lo >= 0) {
            t.kind = RtfToken::Kind::HexByte;
            t.byte = hi * 16 + lo;
            t.length = 4;
            return t;
        }
        // A broken escape is dropped with the digits it has.
        t.kind = RtfToken::Kind::Text;
        t.length = 2 + (hi >= 0 ? 1 : 0);
        return t;
    }
    // "\<CR>" and "\<LF>" are paragraph marks, as \par.
    if (s == u'\r' || s == u'\n') {
        t.kind = RtfToken::Kind::Word;
        t.word = QStringLiteral("par");
        t.length = 2;
        return t;
    }
    t.kind = RtfToken::Kind::Symbol;
    t.symbol = s;
    t.length = 2;
    return t;
}

} // namespace qv::richtext
