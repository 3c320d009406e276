// Text rules of the mail client: trimming, lists, syntax checks and the
// base64 codings used by the login exchange.
#include "mail/MailText.h"

#include "mail/HostLookup.h"

namespace MMail {
namespace {

// Country and generic codes accepted as the last label of a host name; a
// label is looked for as a substring, so "C" passes inside "COM".
const char kTopLevelDomains[] =
    "COM ORG NET EDU GOV MIL INT AF AL DZ AS AD AO AI AQ AG AR AM AW AC AU AT AZ BS BH BD BB BY "
    "BZ BT BJ BE BM BO BA BW BV BR IO BN BG BF BI KH CM CA CV KY CF TD CL CN CX CC CO KM CD CG CK "
    "CR CI HR CU CY CZ DK DJ DM DO TP EC EG SV GQ ER EE ET FK FO FJ FI FR GF PF TF GA GM GE DE GH "
    "GI GR GL GD GP GU GT GG GN GW GY HT HM VA HN HK HU IS IN ID IR IQ IE IM IL IT JM JP JE JO KZ "
    "KE KI KP KR KW KG LA LV LB LS LR LY LI LT LU MO MK MG MW MY MV ML MT MH MQ MR MU YT MX FM MD "
    "MC MN MS MA MZ MM NA NR NP NL AN NC NZ NI NE NG NU NF MP NO OM PK PW PA PG PY PE PH PN PL PT "
    "PR QA RE RO RU RW KN LC VC WS SM ST SA SN SC SL SG SK SI SB SO ZA GS ES LK SH PM SD SR SJ SZ "
    "SE CH SY TW TJ TZ TH TG TK TO TT TN TR TM TC TV UG UA AE GB US UM UY UZ VU VE VN VG VI WF EH "
    "YE YU ZR ZM ZW UK";

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

} // namespace

// A text of blanks alone moves `begin` up to `end`, so the second loop stops at once and the
// result is empty. Blanks between other characters stay.
QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString PrintableExcerpt(const QString &text)
{
    constexpr int kMax = 120;
    QString out;
    // The codes 0x7F to 0x9F are replaced as well as those below 0x20. A text of 121 characters
    // comes back as its first 120 and the three dots.
    for (QChar c : text.left(kMax))
        out += (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) ? QChar(QLatin1Char('?')) : c;
    if (text.size() > kMax)
        out += QStringLiteral("...");
    return out;
}

QString NormalizeList(const QString &text)
{
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char(';'));
    return out;
}

QStringList SplitList(const QString &text)
{
    // split() would turn an empty text into one empty element, so that case is answered here.
    // Empty elements between separators are kept, "a;;b" giving three, because RecipientHeader
    // pairs names and addresses by position.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char(';'));
}

bool HasControlCharacters(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return true;
    }
    return false;
}

bool IsValidHost(const QString &host)
{
    const QString h = TrimBlanks(host).toUpper();
    if (IsDottedIPv4(h))
        return true;
    const QStringList parts = h.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    return QString::fromLatin1(kTopLevelDomains).contains(parts.last(), Qt::CaseInsensitive);
}

bool IsValidEmailAddress(const QString &address)
{
    const QString a = TrimBlanks(address);
    if (a.isEmpty())
        return false;
    const qsizetype at = a.indexOf(QLatin1Char('@'));
    // An index of -1 means no "@" and 0 means nothing before it; the second search refuses another
    // "@" further on.
    if (at < 1 || a.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return false;
    // The whole address goes to the host check: what counts is its last label.
    return IsValidHost(a);
}

bool FitsLatin1(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

QByteArray AnsiBytes(const QString &text)
{
    // The choice holds for the whole text, so a single character above 0xFF also turns an "é" in
    // it from one byte into two. Testing first matters, as toLatin1 cannot represent such a
    // character.
    return FitsLatin1(text) ? text.toLatin1() : text.toUtf8();
}

QString EncodeBase64Text(const QString &text)
{
    return QString::fromLatin1(AnsiBytes(text).toBase64());
}

// Works in groups of four characters, each giving 6 bits of a 24-bit number that is then cut into
// bytes. "VXNl" has the indexes 21, 23, 13 and 37, which give the bytes 55 73 65 (hex), or "Use".
QString DecodeBase64Text(const QString &text)
{
    const QByteArray alphabet(kBase64Alphabet); // '=' at index 64 ends a group
    const QByteArray in = text.toLatin1();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); i += 4) {
        int v[4] = {0, 0, 0, 0};
        int count = 4; // characters before a '='
        for (int k = 0; k < 4; ++k) {
            if (i + k >= in.size())
                break; // missing characters read as 0
            const qsizetype idx = alphabet.indexOf(in.at(i + k));
            // One foreign character, blanks and line breaks included, makes the whole result empty
            // rather than a partial text. The code is checked in the original text because the
            // Latin-1 copy no longer shows a character above 0xFF.
            if (idx < 0 || (text.at(i + k).unicode() > 0xFF))
                return {};
            if (idx == 64) {
                count = k;
                break;
            }
            v[k] = int(idx);
        }
        const quint32 bits = (quint32(v[0]) << 18) | (quint32(v[1]) << 12) | (quint32(v[2]) << 6)
                             | quint32(v[3]);
        // A "=" shortens the group: "TWE=" stops at count 3 and gives the two bytes "Ma", "TQ=="
        // stops at count 2 and gives "M". With fewer than two characters there is no complete
        // byte.
        const int bytes = count >= 4 ? 3 : (count == 3 ? 2 : (count == 2 ? 1 : 0));
        if (bytes >= 1)
            out.append(char((bits >> 16) & 0xFF));
        if (bytes >= 2)
            out.append(char((bits >> 8) & 0xFF));
        if (bytes >= 3)
            out.append(char(bits & 0xFF));
    }
    return QString::fromLatin1(out);
}

} // namespace MMail
