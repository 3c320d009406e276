// Wrapping plain text into an RTF document with header A or B: RTF passes
// unchanged, plain text reads back as it was, markup characters included.
#include "richtext/RichText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace qv::richtext;

// Checks wrapPlainText() from both sides. The two headers are pinned character by character, text
// that already holds RTF must come back as the same string, and other text is wrapped and then
// read by both rtfToPlainText() and readRtf(), which must agree with the input.
TEST(RtfWrap, HeadersAreStoredExactly)
{
    EXPECT_EQ(rtfHeader(RtfHeader::A),
              QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
                             "Verdana;}}\\viewkind4\\uc1\\pard\\lang11274\\f0\\fs18"));
    EXPECT_EQ(rtfHeader(RtfHeader::A).size(), 113);
    EXPECT_EQ(rtfHeader(RtfHeader::B),
              QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fnil"
                             "\\fcharset0 Verdana;}}\\viewkind4\\uc1\\pard\\f0\\fs20"));
    EXPECT_EQ(rtfHeader(RtfHeader::B).size(), 107);
}

TEST(RtfWrap, RtfPassesUnchanged)
{
    const QString rtf = QStringLiteral("{\\rtf1\\ansi {\\b ya} formateado\\par }");
    EXPECT_EQ(wrapPlainText(rtf, RtfHeader::A), rtf);
    EXPECT_EQ(wrapPlainText(rtf, RtfHeader::B), rtf);
    // The RTF mark need not come first: "{\rtf1" further on is enough for a pass-through, while
    // "{\rtf" without the 1, among the cases below, is wrapped as plain text.
    const QString later = QStringLiteral("nota: {\\rtf1 x}");
    EXPECT_EQ(wrapPlainText(later, RtfHeader::A), later);
}

// Wrapped raw, a "\" or "{" in the text turned into markup and ate text,
// and accents left the declared code page.
TEST(RtfWrap, BackslashesBracesAndAccentsNoLongerTurnIntoMarkup)
{
    // Both headers end in a control word with a number, so the first character matters: with no
    // separator "2 espacios" would turn \fs18 into \fs182, and a leading blank would be swallowed
    // as the delimiter.
    const QString cases[] = {
        QString(),
        QStringLiteral("abc"),
        QStringLiteral("C:\\temp\\par\\{x}"),
        QStringLiteral("{\\rtf sin uno} y \\b no es negrita"),
        QString::fromUtf8("año\nniño\n\ncañón"),
        QStringLiteral("termina en salto\n"),
        QStringLiteral("2 espacios  y\ttab"),
        QStringLiteral(" empieza con blanco"),
        QStringLiteral("25 % de 100"),
        QString::fromUtf8("€ “comillas” Ω ﬁn"),
        QString::fromUtf8("clave 𝄞 fuera del plano básico"),
    };
    for (const QString &text : cases) {
        for (RtfHeader h : {RtfHeader::A, RtfHeader::B}) {
            const QString rtf = wrapPlainText(text, h);
            SCOPED_TRACE(rtf.toStdString());
            EXPECT_TRUE(rtf.startsWith(rtfHeader(h)));
            EXPECT_TRUE(rtf.endsWith(QLatin1String("\\par }")));
            for (QChar c : rtf)
                ASSERT_LT(c.unicode(), 0x80);
            EXPECT_EQ(rtfToPlainText(rtf), text);
            QTextDocument doc;
            readRtf(rtf, &doc);
            EXPECT_EQ(doc.toPlainText(), text);
        }
    }
}

TEST(RtfWrap, EveryKindOfLineBreakBecomesAParagraph)
{
    // The \r\n must count as one break; taken as two it would give four and an empty paragraph
    // after "uno".
    const QString rtf = wrapPlainText(QStringLiteral("uno\r\ndos\rtres\ncuatro"), RtfHeader::A);
    EXPECT_EQ(rtf.count(QLatin1String("\\par\n")), 3); // the tail adds the fourth
    EXPECT_EQ(rtfToPlainText(rtf), QStringLiteral("uno\ndos\ntres\ncuatro"));
}

TEST(RtfWrap, HeadersGiveTheirFonts)
{
    struct Case
    {
        RtfHeader header;
        double points;
    };
    // \fs counts half points: \fs18 in header A is 9 pt, \fs20 in B is 10.
    for (const Case c : {Case{RtfHeader::A, 9}, Case{RtfHeader::B, 10}}) {
        QTextDocument doc;
        readRtf(wrapPlainText(QString::fromUtf8("Sin Recomendación"), c.header), &doc);
        // find() returns a null cursor when nothing matches, hence the assertion before its format
        // is read.
        const QTextCursor at = doc.find(QStringLiteral("Sin"));
        ASSERT_FALSE(at.isNull());
        EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Verdana"));
        EXPECT_DOUBLE_EQ(at.charFormat().fontPointSize(), c.points);
    }
}
