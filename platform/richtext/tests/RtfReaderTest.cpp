// The RTF reader over fixture files as editors of the era write them, and
// over malformed input: the plain text and the formatting read from each.
#include "richtext/RichText.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <cmath>

using namespace qv::richtext;

namespace {

// The message returned for a missing file holds no RTF marker, so the isRtf assertion in the
// fixture test stops on it.
QString fixture(const char *name)
{
    QFile f(QStringLiteral(QUOVANT_SOURCE_DIR "/platform/richtext/tests/data/%1")
                .arg(QLatin1String(name)));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing fixture %1)").arg(QLatin1String(name));
    // Stored texts arrive as Unicode; the fixtures are plain ASCII RTF.
    return QString::fromLatin1(f.readAll());
}

enum class Prop { Bold, Italic, Underline, Strike, Colour, Family, Points, Align, LeftTwips,
                  RightTwips, FirstTwips, BeforeTwips, AfterTwips };

// One expectation about one piece of text. Colour and family checks read text and ignore number;
// the other properties do the reverse.
struct FormatCheck
{
    const char *fragment; // UTF-8
    Prop prop;
    double number;        // booleans as 0/1, alignment as Qt::Alignment
    const char *text;     // colour name ("" = none) or font family
};

struct ReaderCase
{
    const char *file;
    const char *plain; // UTF-8
    // Counted apart from the newlines in plain, because a line break inside a paragraph also reads
    // as a newline: colours.rtf has two lines but one paragraph.
    int paragraphs;
    std::vector<FormatCheck> checks;
};

// Document units are 15 twips each, so a left margin of 48 becomes 720 and an indent of -24
// becomes -360. Rounding keeps fractional margins comparable as integers.
int twips(double units) { return int(std::lround(units * 15)); }

// The formatting of the last character of `fragment` in `doc`.
void expectFormat(const QTextDocument &doc, const FormatCheck &c, const char *file)
{
    const QString fragment = QString::fromUtf8(c.fragment);
    // find returns a cursor that selects the first match, with its position at the end. charFormat
    // describes the character before that position, so "plazo." tests the full stop while "plazo"
    // tests the letter o. A fragment that occurs twice is checked only at its first place.
    const QTextCursor at = doc.find(fragment);
    // A fatal assertion leaves only this helper; the caller goes on with the next check.
    ASSERT_FALSE(at.isNull()) << file << ": no \"" << c.fragment << "\" in the document";
    const QTextCharFormat f = at.charFormat();
    const QTextBlockFormat b = at.blockFormat();
    SCOPED_TRACE(std::string(file) + " / " + c.fragment);
    switch (c.prop) {
    // DemiBold is the threshold, so the check does not depend on one exact weight.
    case Prop::Bold: EXPECT_EQ(f.fontWeight() >= QFont::DemiBold, c.number != 0); break;
    case Prop::Italic: EXPECT_EQ(f.fontItalic(), c.number != 0); break;
    case Prop::Underline: EXPECT_EQ(f.fontUnderline(), c.number != 0); break;
    case Prop::Strike: EXPECT_EQ(f.fontStrikeOut(), c.number != 0); break;
    case Prop::Colour:
        // Without a colour name the foreground property must be absent altogether, so text
        // explicitly painted black would not pass.
        if (*c.text)
            EXPECT_EQ(f.foreground().color().name(), QLatin1String(c.text));
        else
            EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
        break;
    case Prop::Family:
        // Calling first on an empty list is not allowed, so this has to stop the helper before the
        // next line.
        ASSERT_FALSE(f.fontFamilies().toStringList().isEmpty());
        EXPECT_EQ(f.fontFamilies().toStringList().first(), QLatin1String(c.text));
        break;
    case Prop::Points: EXPECT_DOUBLE_EQ(f.fontPointSize(), c.number); break;
    case Prop::Align:
        // The flag travels through a double in the table. Values this small convert exactly, so
        // casting back to int is lossless.
        EXPECT_EQ(int(b.alignment() & Qt::AlignHorizontal_Mask), int(c.number));
        break;
    case Prop::LeftTwips: EXPECT_EQ(twips(b.leftMargin()), int(c.number)); break;
    case Prop::RightTwips: EXPECT_EQ(twips(b.rightMargin()), int(c.number)); break;
    case Prop::FirstTwips: EXPECT_EQ(twips(b.textIndent()), int(c.number)); break;
    case Prop::BeforeTwips: EXPECT_EQ(twips(b.topMargin()), int(c.number)); break;
    case Prop::AfterTwips: EXPECT_EQ(twips(b.bottomMargin()), int(c.number)); break;
    }
}

const std::vector<ReaderCase> &readerCases()
{
    // Alignment flags are held as doubles so that they fit the number field of a check.
    constexpr double L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight,
                     J = Qt::AlignJustify;
    // Static, so the reference handed out stays valid after the function returns.
    static const std::vector<ReaderCase> cases = {
        {"header-a.rtf", "Objetivo de la revisión\nSegunda línea", 2,
         {{"revisión", Prop::Family, 0, "Verdana"}, {"revisión", Prop::Points, 9, ""},
          {"Segunda", Prop::Bold, 0, ""}}},
        {"header-b.rtf", "Sin Recomendación", 1,
         {{"Recomendación", Prop::Family, 0, "Verdana"}, {"Recomendación", Prop::Points, 10, ""}}},
        {"bold-italic.rtf", "El auditado no presentó la documentación requerida en plazo.", 1,
         {{"auditado", Prop::Bold, 0, ""},
          {"no presentó", Prop::Bold, 1, ""},
          {"no presentó", Prop::Italic, 0, ""},
          {"documentación", Prop::Italic, 1, ""},
          {"documentación", Prop::Bold, 0, ""},
          {"en plazo", Prop::Bold, 1, ""},
          {"en plazo", Prop::Italic, 1, ""},
          {"plazo.", Prop::Bold, 0, ""},
          {"plazo", Prop::Family, 0, "Arial"},
          {"plazo", Prop::Points, 10, ""}}},
        {"accents-hex.rtf",
         "Auditoría de sucursal: señor Nuñez, área de créditos ¿pendiente? € 100", 1, {}},
        {"accents-unicode.rtf", "Auditoría, área, ño € “cita” ﬁn", 1, {}},
        {"centred.rtf",
         "INFORME DE AUDITORÍA\nTexto a la izquierda.\nFirmado\nPárrafo justificado con sangrías.",
         4,
         {{"INFORME", Prop::Align, C, ""},
          {"INFORME", Prop::Bold, 1, ""},
          {"INFORME", Prop::Points, 14, ""},
          {"Texto", Prop::Align, L, ""},
          {"Texto", Prop::Bold, 0, ""},
          {"Firmado", Prop::Align, R, ""},
          {"Párrafo", Prop::Align, J, ""},
          {"Párrafo", Prop::LeftTwips, 720, ""},
          {"Párrafo", Prop::RightTwips, 360, ""},
          {"Párrafo", Prop::FirstTwips, -360, ""},
          {"Párrafo", Prop::BeforeTwips, 120, ""},
          {"Párrafo", Prop::AfterTwips, 240, ""}}},
        {"bullets.rtf", "Hallazgos:\n•\tFalta de conciliaciones\n•\tArqueo sin firma\nFin.", 4,
         {{"Falta", Prop::LeftTwips, 720, ""},
          {"Falta", Prop::FirstTwips, -720, ""},
          {"Arqueo", Prop::LeftTwips, 720, ""},
          {"Fin.", Prop::LeftTwips, 0, ""},
          {"Hallazgos", Prop::LeftTwips, 0, ""}}},
        {"truncated.rtf", "Primer párrafo completo\nSegundo párrafo cor", 2,
         {{"cor", Prop::Points, 9, ""}}},
        {"colours.rtf", "Riesgo alto, medio\tbajo\nfin", 1,
         {{"Riesgo", Prop::Colour, 0, ""},
          {"alto", Prop::Colour, 0, "#ff0000"},
          {"alto", Prop::Underline, 1, ""},
          {"medio", Prop::Colour, 0, "#000080"},
          {"medio", Prop::Strike, 1, ""},
          {"bajo", Prop::Strike, 0, ""},
          {"bajo", Prop::Underline, 0, ""},
          {"bajo", Prop::Colour, 0, ""}}},
        {"word97.rtf", "Resumen: ver la intranet.\nRiesgo\tAlto\nFin del informe—ok", 3,
         {{"Resumen", Prop::Bold, 1, ""},
          {"Resumen", Prop::Family, 0, "Arial"},
          {"ver", Prop::Bold, 0, ""},
          {"intranet", Prop::Underline, 1, ""},
          {"intranet", Prop::Colour, 0, "#0000ff"}}},
    };
    return cases;
}

} // namespace

TEST(RtfReader, FixturesGivePlainTextAndFormatting)
{
    for (const ReaderCase &c : readerCases()) {
        SCOPED_TRACE(c.file);
        const QString rtf = fixture(c.file);
        // A failure here ends the whole test, not just this fixture, since the loop body belongs
        // to the test function.
        ASSERT_TRUE(isRtf(rtf));
        const QString expected = QString::fromUtf8(c.plain);
        // Plain text is obtained in two ways, directly and through a document, and both must give
        // the same result.
        EXPECT_EQ(rtfToPlainText(rtf), expected);

        QTextDocument doc;
        readRtf(rtf, &doc);
        EXPECT_EQ(doc.blockCount(), c.paragraphs);
        EXPECT_EQ(doc.toPlainText(), expected);
        for (const FormatCheck &check : c.checks)
            expectFormat(doc, check, c.file);
    }
}

TEST(RtfReader, ReadingReplacesTheDocument)
{
    QTextDocument doc;
    // Two paragraphs are put in first, so leftover text or a leftover block would show in the
    // checks below.
    doc.setPlainText(QStringLiteral("viejo\ntexto"));
    readRtf(fixture("header-b.rtf"), &doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Sin Recomendación"));
    EXPECT_EQ(doc.blockCount(), 1);
}

TEST(RtfReader, PlainTextComesBackUnchanged)
{
    // The last case contains the marker, so isRtf would accept it, yet conversion must leave it
    // alone because other text comes before it.
    const QString cases[] = {
        QString(),
        QStringLiteral("abc"),
        QStringLiteral("línea uno\r\nlínea dos"),
        QStringLiteral("C:\\temp\\{x}"),
        QStringLiteral("texto {\\rtf1 incrustado}"), // RTF only when it comes first
    };
    for (const QString &text : cases) {
        EXPECT_EQ(rtfToPlainText(text), text);
        QTextDocument doc;
        readRtf(text, &doc);
        // rtfToPlainText keeps CRLF exactly as it came, but a document stores a paragraph break
        // instead and toPlainText reports it as a single newline.
        QString lf = text;
        lf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        EXPECT_EQ(doc.toPlainText(), lf);
    }
}

TEST(RtfReader, OnlyTheWordAbc)
{
    EXPECT_EQ(rtfToPlainText(QStringLiteral("{\\rtf1 abc}")), QStringLiteral("abc"));
    // Blank characters and line breaks before the opening brace do not stop the text from counting
    // as RTF, and the closing \par adds no newline.
    EXPECT_EQ(rtfToPlainText(QStringLiteral("  \r\n{\\rtf1\\ansi abc\\par }")),
              QStringLiteral("abc"));
}

// Malformed input never crashes and yields the text it could read.
TEST(RtfReader, MalformedInputYieldsWhatCouldBeRead)
{
    // Each input is read both directly and into a document. Groups still open at the end count as
    // closed, while surplus closing braces end the reading: in the second case def comes after the
    // document and is dropped.
    struct Case
    {
        QString rtf;
        QString plain;
    };
    const Case cases[] = {
        {QStringLiteral("{\\rtf1 abc"), QStringLiteral("abc")},
        {QStringLiteral("{\\rtf1 abc}}}} def"), QStringLiteral("abc")},
        {QStringLiteral("{\\rtf1 a{\\b b{\\i c"), QStringLiteral("abc")},
        {QStringLiteral("{\\rtf1 a\\u99999999999999999999?b}"), QStringLiteral("ab")},
        {QStringLiteral("{\\rtf1 a\\u-99999999999?b}"), QStringLiteral("ab")},
        {QStringLiteral("{\\rtf1\\fs99999999999999 x\\li-999999999999 y\\fi2147483648 z}"),
         QStringLiteral("xyz")},
        {QStringLiteral("{\\rtf1 a\\bin99999999999 bcd}"), QStringLiteral("a")},
        {QStringLiteral("{\\rtf1 a\\bin3 {}}b}"), QStringLiteral("ab")},
        {QStringLiteral("{\\rtf1 a\\'4"), QStringLiteral("a")},
        {QStringLiteral("{\\rtf1 a\\'zzb}"), QStringLiteral("azzb")},
        {QStringLiteral("{\\rtf1 a\\"), QStringLiteral("a")},
        {QStringLiteral("{\\rtf1\\ansicpg99999 \\'e1}"), QString::fromUtf8("á")},
        {QStringLiteral("{\\rtf1{\\*\\unknown x{y}}z}"), QStringLiteral("z")},
        {QStringLiteral("{\\rtf1 \\unknownword123 z\\averyveryveryveryveryveryverylongcontrolword w}"),
         QStringLiteral("zw")},
        {QStringLiteral("{\\rtf1\\uc99999 \\u225 abc}"), QString::fromUtf8("á")},
        {QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Broken"), QString()},
        {QStringLiteral("{\\rtf1{\\colortbl;\\red999\\green-5;}\\cf1 x\\cf7 y\\cf-3 z}"),
         QStringLiteral("xyz")},
        {QStringLiteral("{\\rtf1\\f99 x\\f-1 y}"), QStringLiteral("xy")},
        {QStringLiteral("{\\rtf1 uno\\cell dos\\row tres}"), QStringLiteral("uno\tdos\ntres")},
        {QStringLiteral("{\\rtf1 \\{\\}\\\\\\~x\\-y\\_z}"), QString::fromUtf8("{}\\\u00A0xy\u2011z")},
        {QStringLiteral("{\\rtf1 a\\\r\nb}"), QStringLiteral("a\nb")},
        {QStringLiteral("{\\rtf1 a\\par\\par }"), QStringLiteral("a\n")},
        // Control characters and object marks are no text, raw or escaped.
        {QStringLiteral("{\\rtf1 a\x01\\'01\\u1?b\\u-4?\\u-560?c}"), QStringLiteral("abc")},
        {QStringLiteral("{\\rtf1 \\'c1\\'c9\\'cd\\'d3\\'da\\'d1}"), QString::fromUtf8("ÁÉÍÓÚÑ")},
        {QString::fromUtf8("{\\rtf1 ya Unicode: ñandú}"), QString::fromUtf8("ya Unicode: ñandú")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rtf.toStdString());
        EXPECT_EQ(rtfToPlainText(c.rtf), c.plain);
        QTextDocument doc;
        readRtf(c.rtf, &doc);
        // toPlainText turns a no-break space into an ordinary one, while rtfToPlainText keeps it,
        // so the expected text is adjusted for the document only.
        QString shown = c.plain;
        shown.replace(QChar(0x00A0), u' ');
        EXPECT_EQ(doc.toPlainText(), shown);
    }
}

// \'hh bytes are read in the code page of the font's charset, else the document's.
TEST(RtfReader, CodePages)
{
    struct Case
    {
        const char *rtf;
        const char *plain; // UTF-8
    };
    // The same byte changes with the font: \'e1 is á in the Western code page and б once \f1
    // selects charset 204. The choice belongs to the group, so \'b7 is a bullet inside the symbol
    // font's group and a middle dot after it. In charset 128 the byte 83 waits for a second one:
    // \'83e pairs it with 65, the letter e, and gives テ. A character after a finished pair stands
    // alone, like the x after あ.
    const Case cases[] = {
        {"{\\rtf1\\ansi \\'e1\\'80\\'93x\\'94}", "á€“x”"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", "Аб"},
        {"{\\rtf1\\ansi\\ansicpg1250 \\'9a\\'e8}", "šč"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial Cyr;}}\\f0\\'e1\\f1\\'e1}", "áб"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0\\'82\\'a0\\'82\\'a2}", "あい"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f1\\fnil\\fcharset2 Symbol;}}{\\f1\\'b7}\\'b7}", "•·"},
        // A trail byte that is a plain character is written as one.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0\\'83e\\'83X\\'83g}", "テスト"},
        {"{\\rtf1\\ansi\\ansicpg932 \\'82\\'a0x\\'83e\\'b1}", "あxテｱ"},
        {"{\\rtf1\\ansi\\ansicpg936 \\'d6\\'d0a}", "中a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rtf);
        // The RTF strings are pure ASCII, so Latin-1 decoding changes nothing; the expected text
        // needs UTF-8.
        EXPECT_EQ(rtfToPlainText(QString::fromLatin1(c.rtf)), QString::fromUtf8(c.plain));
    }
}

// Groups that repeat what is already shown, for readers that do not know
// the keywords before them, show once.
TEST(RtfReader, FallbackCopiesShowOnce)
{
    struct Case
    {
        const char *rtf;
        const char *plain; // UTF-8
    };
    // In the first case \pntext supplies the bullet and tab, and the \pn group describing the same
    // bullet must add nothing. In the second, \nonesttables repeats a paragraph end for readers
    // without nested tables and is skipped. The cell and row ends that close the row leave no
    // trailing tab or newline.
    const Case cases[] = {
        {"{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\pntext\\f1\\'b7\\tab}"
         "{\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'b7}}uno\\par}",
         "•\tuno"},
        {"{\\rtf1\\pard\\intbl A\\cell\\pard\\intbl\\itap2 B\\nestcell C\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx1000\\cellx2000\\nestrow}{\\nonesttables\\par }"
         "\\pard\\intbl\\itap1 \\cell\\row}",
         "A\tB\tC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(rtfToPlainText(QString::fromLatin1(c.rtf)), QString::fromUtf8(c.plain));
    }
}

TEST(RtfReader, FloodOfBracesIsCheap)
{
    // A reader that recursed once per brace could exhaust the stack at this depth, so nesting has
    // to be handled without deep call chains. Text after the braces must still be read, which
    // shows that the reader came back to the outer group.
    const int depth = 200000;
    const QString rtf = QStringLiteral("{\\rtf1 ") + QString(depth, u'{') + QStringLiteral("\\b hondo")
        + QString(depth, u'}') + QStringLiteral(" fin}");
    EXPECT_EQ(rtfToPlainText(rtf), QStringLiteral("hondo fin"));
    QTextDocument doc;
    readRtf(rtf, &doc);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("hondo fin"));
}

TEST(RtfReader, IsRtfLooksForTheMarkerAnywhere)
{
    EXPECT_TRUE(isRtf(QStringLiteral("{\\rtf1\\ansi x}")));
    // The answer is broader than what the conversion accepts: text with a prefix counts as RTF
    // here, although rtfToPlainText returns such text unchanged.
    EXPECT_TRUE(isRtf(QStringLiteral("prefijo {\\rtf1 x}")));
    // The marker is matched with exact case and needs the digit 1, so neither this nor the bare
    // \rtf on the next line qualifies.
    EXPECT_FALSE(isRtf(QStringLiteral("{\\RTF1 x}")));
    EXPECT_FALSE(isRtf(QStringLiteral("{\\rtf x}")));
    EXPECT_FALSE(isRtf(QString()));
}
