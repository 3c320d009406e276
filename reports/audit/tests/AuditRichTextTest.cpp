// Bodies of the internal-audit reports' rich-edit controls.
#include "audit/AuditRichText.h"
#include "report/RichTextSeam.h"
#include "runtime/MFunctions.h"
#include "report/RichTextSeam.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace QvInformes::audit;
using qv::Variant;

namespace {

// The header stops right after \fs20, so whatever is appended must end that control word: the
// documents below start with a space, which RTF swallows, or with another backslash. \fs counts
// half-points, so 20 means 10-point text.
const QString HeaderB = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}}"
                                       "\\viewkind4\\uc1\\pard\\f0\\fs20");

// A plain value has to come back as one whole document, header in front and closing brace at the
// end, with the characters RTF reserves escaped in between.
TEST(AuditRichText, PlainTextIsEscapedUnderHeaderB)
{
    const QString rtf = richTextOf(Variant("Objetivo con {llaves} y \\ barra"));
    EXPECT_TRUE(rtf.startsWith(HeaderB));
    EXPECT_TRUE(rtf.endsWith(QStringLiteral("\\par }")));
    // An unescaped brace would open or close an RTF group and vanish from the text, so {llaves}
    // must become \{llaves\}.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\{llaves\\}"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("y \\\\ barra"))) << rtf.toStdString();
    // A null text is an empty document, not a failure.
    EXPECT_TRUE(richTextOf(Variant::null()).startsWith(HeaderB));
}

// Text that is already RTF must pass through unchanged. Wrapping it again would escape its markup
// and print the control words as text.
TEST(AuditRichText, AStoredDocumentIsNotWrappedAgain)
{
    const QString stored = HeaderB + QStringLiteral(" Revisi\\'f3n integral.\\par }");
    EXPECT_EQ(richTextOf(Variant(stored)), stored);
}

// Null and empty plans both fall back to the fixed phrase, while a plain plan keeps its own words.
// All three come out under the same header.
TEST(AuditRichText, ActionPlan)
{
    struct Case
    {
        const char *id;
        Variant plan;
        QString contains;
    } cases[] = {
        {"missing", Variant::null(), QStringLiteral("Sin Comentarios")},
        {"empty", Variant(""), QStringLiteral("Sin Comentarios")},
        {"plain", Variant("Regularizar antes de junio"), QStringLiteral("Regularizar antes de junio")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const QString rtf = actionPlanRichText(c.plan);
        EXPECT_TRUE(rtf.startsWith(HeaderB));
        EXPECT_TRUE(rtf.contains(c.contains)) << rtf.toStdString();
        // Exactly one \rtf1 group means the text was wrapped once, with no document nested inside
        // another.
        EXPECT_EQ(rtf.count(QStringLiteral("{\\rtf1")), 1);
    }
}

// Unlike richTextOf, which returns a stored document as it is, actionPlanRichText reduces it to
// words and wraps those again, so the bold is lost.
TEST(AuditRichText, AStoredActionPlanPrintsAsItsPlainText)
{
    const QString stored = HeaderB + QStringLiteral(" Plan \\b urgente\\b0 .\\par }");
    // Without the rich-text layer RtfToText hands its input back unchanged, which is how the test
    // detects that there is nothing to check.
    if (QvInformes::RtfToText(stored) == stored)
        GTEST_SKIP() << "the rich-text layer is not built in";
    const QString rtf = actionPlanRichText(Variant(stored));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Plan urgente"))) << rtf.toStdString();
    EXPECT_EQ(rtf.count(QStringLiteral("{\\rtf1")), 1);
}

// A cell that joins two texts keeps both, whichever of them is stored as RTF
// (the engine prints every field so).
TEST(AuditRichText, GridCellsShowEveryJoinedTextAsItsWords)
{
    const QString crlf2 = QStringLiteral("\r\n\r\n");
    // The first space after \i0 only ends the control word and the second is the real one. The
    // last six characters are "\par }", exactly what the cut-short case removes.
    const QString doc1 = HeaderB + QStringLiteral(" La caja \\i no posee\\i0  apertura \\{retardada\\}.\\par }");
    const QString doc2 = HeaderB + QStringLiteral(" Incumple la comunicaci\\'f3n.\\par }");
    if (QvInformes::RtfToText(doc1) == doc1)
        GTEST_SKIP() << "the rich-text layer is not built in";
    const QString words1 = QStringLiteral("La caja no posee apertura {retardada}.");
    const QString words2 = QStringLiteral("Incumple la comunicación.");
    struct Case
    {
        const char *id;
        // The separator survives between two texts, but after a document with nothing behind it no
        // trailing blank lines remain.
        QString cell, shown;
    } cases[] = {
        {"plain", QStringLiteral("Texto {con llaves}") + crlf2 + QStringLiteral("Comentario"),
         QStringLiteral("Texto {con llaves}") + crlf2 + QStringLiteral("Comentario")},
        {"one document", doc1, words1},
        {"two documents", doc1 + crlf2 + doc2, words1 + crlf2 + words2},
        {"plain, then a document", QStringLiteral("Texto") + crlf2 + doc2, QStringLiteral("Texto") + crlf2 + words2},
        {"a document, then plain", doc1 + crlf2 + QStringLiteral("Comentario"), words1 + crlf2 + QStringLiteral("Comentario")},
        {"a document, then nothing", doc1 + crlf2, words1},
        // A recommendation cut to its first characters loses its closing brace.
        {"a document cut short", QStringLiteral("Texto") + crlf2 + doc1.left(doc1.size() - 6),
         QStringLiteral("Texto") + crlf2 + words1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(qv::report::storedRichTextAsPlain(c.cell), c.shown);
    }
}

// The engine lays rich text out in twips: a 10-point run is 200 twips high
// and an indent of 720 twips stays 720, whatever units the RTF reader uses.
TEST(AuditRichText, TheEngineReadsDocumentsInTwips)
{
    QTextDocument doc;
    qv::report::readRichText(HeaderB + QStringLiteral("\\li720 Texto con \\b negrita\\b0 .\\par }"), &doc);
    if (doc.toPlainText().contains(QStringLiteral("{\\rtf1")))
        GTEST_SKIP() << "the rich-text layer is not built in";
    const QTextBlock block = doc.begin();
    EXPECT_EQ(block.text().trimmed(), QStringLiteral("Texto con negrita."));
    EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), 720);
    // Bold and normal text are separate fragments, so each is checked: 10 points times 20 twips
    // gives 200, held in the font's pixel size.
    for (auto it = block.begin(); !it.atEnd(); ++it)
        EXPECT_EQ(it.fragment().charFormat().font().pixelSize(), 200) << it.fragment().text().toStdString();
}

} // namespace
