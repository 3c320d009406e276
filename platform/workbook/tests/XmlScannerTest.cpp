// The XML scanner of workbook parts: a table of documents and the tokens
// they give (or the error), each read whole and again one byte at a time,
// which must give the same.
#include "workbook/XmlScanner_p.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

using qv::workbook::detail::ByteSource;
using qv::workbook::detail::XmlScanner;

namespace {

using namespace std::literals;

// Hands out its own copy of a document in reads of a chosen size, so that a test decides where
// tokens are cut.
class Bytes : public ByteSource
{
public:
    Bytes(QByteArray data, qint64 piece) : m_data(std::move(data)), m_piece(piece) {}
    // Gives the smallest of the caller's room, the piece and what is left. Ten bytes in pieces of
    // 4 come as 4, 4 and 2, and each read after that gives 0.
    qint64 read(char *out, qint64 max) override
    {
        // The cast is there because std::min over a list needs one type for all its values, and
        // qsizetype is not qint64 on every platform.
        const qint64 n = std::min({max, m_piece, qint64(m_data.size()) - m_at});
        std::memcpy(out, m_data.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }

private:
    QByteArray m_data;
    qint64 m_piece;
    // Bytes already handed out; stays between 0 and the size of the data.
    qint64 m_at = 0;
};

// Tokens as "<a x=1>", "</a>", "'text'"; an error as "! why".
QString Tokens(const QByteArray &xml, qint64 piece, const QStringList &attributes = {})
{
    Bytes source(xml, piece);
    XmlScanner scanner(source);
    QStringList out;
    // Only the end of the document or an error leaves this loop, each by its own return.
    for (;;) {
        switch (scanner.next()) {
        case XmlScanner::StartElement: {
            QString tag = QStringLiteral("<") + QString::fromUtf8(scanner.name());
            // Attributes are written in the order asked for, not in that of the document, and one
            // that is absent leaves nothing.
            for (const QString &a : attributes) {
                bool found = false;
                const QByteArrayView v = scanner.attribute(a.toUtf8(), &found);
                // An attribute present but empty still shows, as in "<a r=>", which testing the
                // value for emptiness would lose.
                if (found)
                    tag += QStringLiteral(" %1=%2").arg(a, QString::fromUtf8(v));
            }
            out << tag + QStringLiteral(">");
            break;
        }
        // An element closed in its own tag comes through here too: <b/> gives "<b> </b>".
        case XmlScanner::EndElement:
            out << QStringLiteral("</%1>").arg(QString::fromUtf8(scanner.name()));
            break;
        case XmlScanner::Text:
            out << QStringLiteral("'%1'").arg(QString::fromUtf8(scanner.text()));
            break;
        case XmlScanner::EndOfDocument:
            return out.join(QLatin1Char(' '));
        case XmlScanner::Invalid:
            // The tokens read before the error stay in front of it, so a case also checks how far
            // the scanner got.
            out << QStringLiteral("! line %1: %2").arg(scanner.line()).arg(scanner.error());
            return out.join(QLatin1Char(' '));
        }
    }
}

struct ScanCase
{
    // A view with its own length, because the UTF-16 case holds zero bytes. Its sv suffix keeps
    // all ten bytes, where a plain pointer would end at the first zero.
    std::string_view xml;
    const char *tokens;
};

// Expected tokens show the text after decoding: &#241; and &#xF1; are the same "ñ", a lone \r and
// a \r\n both become \n, and the prefix in x:c is dropped. White space outside the document's
// element gives no token, but inside it does, as the '\n' before <b> shows.
const ScanCase kCases[] = {
    // 1-6: what workbooks hold
    {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<a><b/></a>", "<a> <b> </b> </a>"},
    {"\xEF\xBB\xBF<x:c r=\"A1\" t='s'><x:v>3</x:v></x:c>", "<c r=A1 t=s> <v> '3' </v> </c>"},
    {"<t>a &amp; b &lt;&gt; &quot;&apos; &#241;&#xF1;</t>", "<t> 'a & b <> \"' ññ' </t>"},
    {"<t>uno\r\ndos\rtres</t>", "<t> 'uno\ndos\ntres' </t>"},
    {"<t><![CDATA[<b> & ]]></t>", "<t> '<b> & ' </t>"},
    {"<!-- antes --><a><!-- <c> --><?pi x?><b r = \"&lt;1&gt;\" /></a>  <!-- después -->\n", "<a> <b r=<1>> </b> </a>"},
    // 7-: what damaged or hostile parts hold
    {"<a><b></a>", "<a> <b> ! line 1: an end tag </a> where </b> belongs"},
    {"<a>\n<b>", "<a> '\n' <b> ! line 2: the document ends inside element b"},
    {"<a></a><b/>", "<a> </a> ! line 1: a second element after the document's element"},
    {"<a></a>text", "<a> </a> ! line 1: text outside the document's element"},
    {"", "! line 1: no element in the document"},
    {"<a>&unknown;</a>", "<a> ! line 1: an unknown entity &unknown;"},
    {"<a>&#xD800;</a>", "<a> ! line 1: a character reference &#xD800; that names no character"},
    {"<a>& b</a>", "<a> ! line 1: an '&' that starts no entity"},
    {"<a b=\"1></a>", "! line 1: the document ends inside a tag"},
    {"<a b=1></a>", "! line 1: an attribute value without quotes in <a>"},
    {"<a b></a>", "! line 1: an attribute without a value in <a>"},
    {"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", "! line 1: a document type declaration, which a workbook never has"},
    {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", "! line 1: encoding iso-8859-1, where only UTF-8 is read"},
    {"\xFF\xFE<\0a\0/\0>\0"sv, "! line 1: UTF-16 text, where only UTF-8 is read"},
    {"<a><!-- never closed", "<a> ! line 1: the document ends inside a comment"},
};

TEST(XmlScanner, TokensWholeAndByteByByte)
{
    int number = 0;
    for (const ScanCase &c : kCases) {
        ++number;
        const QByteArray xml(c.xml.data(), qsizetype(c.xml.size()));
        const QStringList attributes{QStringLiteral("r"), QStringLiteral("t")};
        // A piece of 1 << 20 bytes is longer than any document of the table, so the source never
        // cuts one short by itself.
        const QString whole = Tokens(xml, 1 << 20, attributes);
        EXPECT_EQ(whole.toStdString(), c.tokens) << "case " << number;
        // Compared with the whole reading and not with the table, so a failure of this line alone
        // points to a token cut between reads.
        EXPECT_EQ(Tokens(xml, 1, attributes).toStdString(), whole.toStdString()) << "case " << number << " byte by byte";
    }
}

TEST(XmlScanner, LongTokensAndDeepNestingAreRefused)
{
    // The text is 10 bytes over the limit and arrives in pieces of 4096, so the limit is passed
    // only after many reads. <a> has already been given by then.
    const QByteArray longText = "<a>" + QByteArray(XmlScanner::kMaxToken + 10, 'x') + "</a>";
    EXPECT_EQ(Tokens(longText, 4096), QStringLiteral("<a> ! line 1: a text longer than 1048576 bytes"));
    // The attribute's value counts towards the length of its tag, so here the error comes before
    // any token.
    const QByteArray longTag = "<a b=\"" + QByteArray(XmlScanner::kMaxToken + 10, 'x') + "\"/>";
    EXPECT_EQ(Tokens(longTag, 4096), QStringLiteral("! line 1: a tag longer than 1048576 bytes"));
    QByteArray deep;
    // The <= makes one start tag more than the limit: 257 for a depth of 256.
    for (int i = 0; i <= XmlScanner::kMaxDepth; ++i)
        deep += "<a>";
    EXPECT_TRUE(Tokens(deep, 4096).endsWith(QStringLiteral("! line 1: elements nested more than 256 deep")));
    // A text just under the limit reads.
    const QByteArray fits = "<a>" + QByteArray(XmlScanner::kMaxToken - 64, 'x') + "</a>";
    // Only the end is compared: a closing quote and </a> with no error after them show that the
    // text was read to its end.
    EXPECT_TRUE(Tokens(fits, 4096).endsWith(QStringLiteral("' </a>")));
}

} // namespace
