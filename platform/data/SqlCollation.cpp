// The QV collation and LIKE under the same rule.
#include "data/SqlCollation.h"

#include <QString>
#include <sqlite3.h>

namespace qv::data {

namespace {

// Orders and matches UTF-8 text for SQLite through one pair of weights per character. Comparison
// strips trailing blanks, walks both texts one code point at a time and lets the first primary
// difference decide, keeping accents as a tie-break. LIKE works on QString code units and takes
// two characters as the same when their secondary weights agree, so case is ignored and accents
// count. Registration binds both to one connection.
QString textArg(sqlite3_value *v)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

// Next code point of UTF-8 text; advances *i.
unsigned nextCodePoint(const unsigned char *s, int n, int *i)
{
    // The lead byte tells how many continuation bytes follow and then loses its marker bits. C3 B1
    // has one: C3 & 1F is 3, and 3 << 6 | 31 gives F1, the ñ. The bound on n keeps a sequence cut
    // short from reading past the text.
    unsigned c = s[(*i)++];
    if (c < 0x80)
        return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    c &= 0x3F >> extra;
    while (extra-- > 0 && *i < n)
        c = (c << 6) | (s[(*i)++] & 0x3F);
    return c;
}

// Primary weight: the letter without case or accent (ñ apart, after n);
// secondary: the letter without case, so that accents still differ.
void weights(unsigned c, unsigned *primary, unsigned *secondary)
{
    if (c < 0x80) {
        const unsigned lower = (c >= 'A' && c <= 'Z') ? c + 32 : c;
        *primary = lower * 2;
        *secondary = lower;
        return;
    }
    unsigned lower = c;
    // Adding 32 lowers the capitals from C0 to DE; D7, the multiplication sign, sits among them
    // and has no case.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        lower = c + 32;
    else if (c > 0xFF)
        lower = QChar::toCaseFolded(char32_t(c));
    // Primary weights are doubled to leave the odd numbers free: n is 220, o is 222, and ñ takes
    // 221 between them.
    unsigned base = lower;
    switch (lower) {
    case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE4: case 0xE5: base = 'a'; break;
    case 0xE7: base = 'c'; break;
    case 0xE8: case 0xE9: case 0xEA: case 0xEB: base = 'e'; break;
    case 0xEC: case 0xED: case 0xEE: case 0xEF: base = 'i'; break;
    case 0xF2: case 0xF3: case 0xF4: case 0xF5: case 0xF6: base = 'o'; break;
    case 0xF9: case 0xFA: case 0xFB: case 0xFC: base = 'u'; break;
    case 0xFD: case 0xFF: base = 'y'; break;
    default: break;
    }
    *primary = lower == 0xF1 ? 'n' * 2 + 1 : base * 2;
    *secondary = lower;
}

int trimmedLength(const char *s, int n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

int collate(void *, int na, const void *a, int nb, const void *b)
{
    return compareText(static_cast<const char *>(a), na, static_cast<const char *>(b), nb);
}

// LIKE with SQL Server's wildcards (%, _, [set], [^set]) under the QV rule.
bool likeMatch(const QString &pattern, int pi, const QString &text, int ti, QChar escape)
{
    auto same = [](QChar a, QChar b) {
        unsigned pa, sa, pb, sb;
        weights(a.unicode(), &pa, &sa);
        weights(b.unicode(), &pb, &sb);
        return sa == sb;
    };
    while (pi < pattern.size()) {
        const QChar p = pattern[pi];
        // An escape that ends the pattern has nothing to escape and is matched as an ordinary
        // character.
        if (!escape.isNull() && p == escape && pi + 1 < pattern.size()) {
            if (ti >= text.size() || !same(pattern[pi + 1], text[ti]))
                return false;
            pi += 2;
            ++ti;
            continue;
        }
        if (p == QLatin1Char('%')) {
            while (pi < pattern.size() && pattern[pi] == QLatin1Char('%'))
                ++pi;
            if (pi == pattern.size())
                return true;
            // Tries the rest of the pattern from each position left in the text: with %b on abab
            // the try at 1 fails on the leftover text and the one at 3 succeeds.
            for (int k = ti; k <= text.size(); ++k)
                if (likeMatch(pattern, pi, text, k, escape))
                    return true;
            return false;
        }
        if (ti >= text.size())
            return false;
        if (p == QLatin1Char('_')) {
            ++pi;
            ++ti;
            continue;
        }
        if (p == QLatin1Char('[')) {
            const int close = pattern.indexOf(QLatin1Char(']'), pi + 1);
            // A bracket that is never closed, or an empty [], is no set: it falls through to the
            // plain comparison below.
            if (close > pi + 1) {
                bool negate = pattern[pi + 1] == QLatin1Char('^');
                bool found = false;
                for (int k = pi + 1 + (negate ? 1 : 0); k < close; ++k) {
                    // A range needs a character on both sides of the dash within the brackets, so
                    // the dash in [a-] is literal. Bounds compare by lower-case code, not by
                    // weight.
                    if (k + 2 < close && pattern[k + 1] == QLatin1Char('-')) {
                        const QChar lo = pattern[k].toLower(), hi = pattern[k + 2].toLower();
                        const QChar t = text[ti].toLower();
                        if (t >= lo && t <= hi)
                            found = true;
                        k += 2;
                    } else if (same(pattern[k], text[ti])) {
                        found = true;
                    }
                }
                if (found == negate)
                    return false;
                pi = close + 1;
                ++ti;
                continue;
            }
        }
        if (!same(p, text[ti]))
            return false;
        ++pi;
        ++ti;
    }
    return ti == text.size();
}

void likeFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString e = textArg(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e[0];
    }
    // SQLite passes like(pattern, text).
    sqlite3_result_int(ctx, likeMatch(textArg(argv[0]), 0, textArg(argv[1]), 0, escape));
}

} // namespace

int compareText(const char *a, int na, const char *b, int nb)
{
    na = trimmedLength(a, na);
    nb = trimmedLength(b, nb);
    const auto *sa = reinterpret_cast<const unsigned char *>(a);
    const auto *sb = reinterpret_cast<const unsigned char *>(b);
    int i = 0, j = 0, secondary = 0;
    while (i < na && j < nb) {
        unsigned ca = sa[i], cb = sb[j];
        // Equal ASCII bytes need no weights. As soon as one side is not ASCII both are decoded,
        // since the two characters may take a different number of bytes.
        if (ca < 0x80 && cb < 0x80) {
            ++i;
            ++j;
            if (ca == cb)
                continue;
        } else {
            ca = nextCodePoint(sa, na, &i);
            cb = nextCodePoint(sb, nb, &j);
        }
        unsigned pa, xa, pb, xb;
        weights(ca, &pa, &xa);
        weights(cb, &pb, &xb);
        if (pa != pb)
            return pa < pb ? -1 : 1;
        // Only the first accent difference is remembered, and it counts only if all else ties:
        // papa sorts before papá, yet papá sorts before papaz because the length decides first.
        if (!secondary && xa != xb)
            secondary = xa < xb ? -1 : 1;
    }
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return secondary;
}

bool registerCollation(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Both argument counts of like are replaced, so that LIKE with and without ESCAPE follows the
    // same rule.
    return sqlite3_create_collation(db, "QV", SQLITE_UTF8, nullptr, collate) == SQLITE_OK
        && sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK
        && sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr) == SQLITE_OK;
}

} // namespace qv::data
