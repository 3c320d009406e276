// The RTF writer: what the editor saves reads back the same (text, bold,
// italic, underline, colour, alignment), in ASCII with escapes.
#include "richtext/RichText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace qv::richtext;

namespace {

// Builds styled documents, writes them with writeRtf(), reads the result into a second document
// with readRtf() and compares the two. A StyledRun is one stretch of text with its formatting;
// addParagraph() turns a list of them into a block, and describe() flattens a document into lines,
// so a difference shows up as readable text. The later tests skip these helpers and look at the
// RTF itself: its escapes, its paragraph count after reading, and its measures.
struct StyledRun
{
    StyledRun(const QString &t, bool b = false, bool i = false, bool u = false, QColor c = {})
        : text(t), bold(b), italic(i), underline(u), colour(c)
    {
    }
    QString text;
    bool bold;
    bool italic;
    bool underline;
    QColor colour; // invalid: automatic
};

// `first` must be true for the first paragraph of a new document and false afterwards: an empty
// QTextDocument already has one block, so inserting another would leave a blank paragraph on top.
// The cursor moves along with the text, so calls append in order.
void addParagraph(QTextCursor &cursor, Qt::Alignment align, const QList<StyledRun> &runs, bool first)
{
    QTextBlockFormat bf;
    bf.setAlignment(align);
    if (first)
        cursor.setBlockFormat(bf);
    else
        cursor.insertBlock(bf);
    for (const StyledRun &p : runs) {
        QTextCharFormat f;
        f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(p.italic);
        f.setFontUnderline(p.underline);
        // An invalid colour sets no brush at all, which describe() reports as "auto" rather than
        // as black.
        if (p.colour.isValid())
            f.setForeground(p.colour);
        cursor.insertText(p.text, f);
    }
}

// One line per run of equal formatting: paragraph, alignment and the run.
QStringList describe(const QTextDocument &doc)
{
    QStringList out;
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next(), ++n) {
        const int align = int(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        QString last;
        QString run;
        // Writes the gathered run under the properties in `last`, so it has to be called before
        // `last` changes. A centred bold "INFORME " in the first paragraph gives: 0 a4 B-- auto
        // "INFORME ".
        auto flush = [&] {
            if (!run.isEmpty())
                out << QStringLiteral("%1 a%2 %3 \"%4\"").arg(n).arg(align).arg(last, run);
            run.clear();
        };
        // A block's length includes its separator, so 1 means no text. The line keeps the
        // alignment of empty paragraphs in the comparison.
        if (b.length() == 1)
            out << QStringLiteral("%1 a%2 empty").arg(n).arg(align);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            // Only these four properties split a run. The test for the brush property is needed
            // because an unset foreground also reads as black.
            const QString props = QStringLiteral("%1%2%3 %4")
                                      .arg(f.fontWeight() >= QFont::DemiBold ? "B" : "-")
                                      .arg(f.fontItalic() ? "I" : "-")
                                      .arg(f.fontUnderline() ? "U" : "-")
                                      .arg(f.hasProperty(QTextFormat::ForegroundBrush)
                                               ? f.foreground().color().name()
                                               : QStringLiteral("auto"));
            // Neighbouring fragments with equal properties are joined, so fragments that differ in
            // something not listed here, such as the font, do not count as a difference.
            if (props != last)
                flush();
            last = props;
            run += frag.text();
        }
        flush();
    }
    return out;
}

} // namespace

TEST(RtfWriter, RoundTripKeepsTextAndFormatting)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    addParagraph(cursor, Qt::AlignHCenter, {{QStringLiteral("INFORME "), true},
                                            {QStringLiteral("Sintético"), true, true}}, true);
    // Markup characters, a tab, characters inside and outside code page 1252, and U+2028, a line
    // break that stays within its paragraph.
    addParagraph(cursor, Qt::AlignLeft,
                 {{QStringLiteral("Riesgo ")},
                  {QStringLiteral("alto"), false, false, true, QColor(255, 0, 0)},
                  {QStringLiteral(": año, €, Ω, \\ { } ;\t"), false, true},
                  {QStringLiteral("azul"), true, false, false, QColor(0, 0, 128)},
                  {QString(QChar(0x2028)) + QStringLiteral("tras salto")}},
                 false);
    addParagraph(cursor, Qt::AlignLeft, {}, false);
    addParagraph(cursor, Qt::AlignJustify, {{QStringLiteral("Párrafo justificado.")}}, false);
    addParagraph(cursor, Qt::AlignRight, {{QStringLiteral("Firma"), false, false, true}}, false);

    const QString rtf = writeRtf(doc);
    EXPECT_TRUE(isRtf(rtf));
    QTextDocument back;
    readRtf(rtf, &back);
    EXPECT_EQ(describe(back), describe(doc)) << rtf.toStdString();
    // toPlainText() gives "\n" for both U+2028 and a paragraph end; describe() above is what tells
    // them apart.
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    // And a second trip writes the same document again.
    EXPECT_EQ(writeRtf(back), rtf);
}

TEST(RtfWriter, EscapesMarkupAndWritesOnlyAscii)
{
    QTextDocument doc;
    doc.setPlainText(QString::fromUtf8("a\\b{c}ñ€Ω𝄞"));
    const QString rtf = writeRtf(doc);
    for (QChar c : rtf)
        ASSERT_LT(c.unicode(), 0x80) << rtf.toStdString();
    // ñ and € exist in code page 1252 and become the bytes f1 and 80; Ω does not, so it is written
    // as its decimal code (0x3A9 = 937) with "?" as the fallback character.
    EXPECT_TRUE(rtf.contains(QLatin1String("a\\\\b\\{c\\}\\'f1\\'80\\u937?"))) << rtf.toStdString();
    EXPECT_EQ(rtfToPlainText(rtf), QString::fromUtf8("a\\b{c}ñ€Ω𝄞"));
}

TEST(RtfWriter, EmptyDocumentsAndEmptyLastParagraphSurvive)
{
    // "uno\n" is two blocks with the last one empty, and an empty document still has one, so the
    // block counts are compared as well as the text.
    const QString cases[] = {QString(), QStringLiteral("uno\n"), QStringLiteral("\n\ndos"),
                             QStringLiteral("x")};
    for (const QString &text : cases) {
        QTextDocument doc;
        doc.setPlainText(text);
        QTextDocument back;
        readRtf(writeRtf(doc), &back);
        EXPECT_EQ(back.toPlainText(), text);
        EXPECT_EQ(back.blockCount(), doc.blockCount());
    }
}

TEST(RtfWriter, IndentsSpacingAndTabStopsInTwips)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextBlockFormat bf;
    // RTF measures in twips, 1440 to the inch; at 96 pixels to the inch that is 15 to a pixel, so
    // 720 twips are a margin of 48.
    bf.setLeftMargin(720 / 15.0);
    bf.setRightMargin(360 / 15.0);
    // Negative: the first line hangs 24 pixels to the left of the rest.
    bf.setTextIndent(-360 / 15.0);
    bf.setTopMargin(120 / 15.0);
    bf.setBottomMargin(240 / 15.0);
    bf.setTabPositions({QTextOption::Tab(720 / 15.0, QTextOption::LeftTab),
                        QTextOption::Tab(1440 / 15.0, QTextOption::LeftTab)});
    cursor.setBlockFormat(bf);
    cursor.insertText(QStringLiteral("a\tb\tc"));
    const QString rtf = writeRtf(doc);
    EXPECT_TRUE(rtf.contains(QLatin1String("\\li720\\ri360\\fi-360\\sb120\\sa240\\tx720\\tx1440")))
        << rtf.toStdString();
    QTextDocument back;
    readRtf(rtf, &back);
    const QTextBlockFormat got = back.begin().blockFormat();
    EXPECT_DOUBLE_EQ(got.leftMargin(), bf.leftMargin());
    EXPECT_DOUBLE_EQ(got.textIndent(), bf.textIndent());
    ASSERT_EQ(got.tabPositions().size(), 2);
    // The second stop: 1440 / 15 = 96.
    EXPECT_DOUBLE_EQ(got.tabPositions().at(1).position, 96.0);
}
