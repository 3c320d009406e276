// Bodies of the internal-audit reports' rich-edit controls.
#include "audit/AuditRichText.h"
#include "runtime/MFunctions.h"
#include "report/RichTextSeam.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace QvInformes::audit;
using qv::Variant;

namespace {

const QString HeaderB = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3082{\\fonttbl{\\f0\\fnil\\fcharset0 Verdana;}}"
                                       "\\viewkind4\\uc1\\pard\\f0\\fs20");

TEST(AuditRichText, PlainTextIsEscapedUnderHeaderB)
{
    const QString rtf = richTextOf(Variant("Objetivo con {llaves} y \\ barra"));
    EXPECT_TRUE(rtf.startsWith(HeaderB));
    EXPECT_TRUE(rtf.endsWith(QStringLiteral("\\par }")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\{llaves\\}"))) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(QStringLiteral("y \\\\ barra"))) << rtf.toStdString();
    // A null text is an empty document, not a failure.
    EXPECT_TRUE(richTextOf(Variant::null()).startsWith(HeaderB));
}

TEST(AuditRichText, AStoredDocumentIsNotWrappedAgain)
{
    const QString stored = HeaderB + QStringLiteral(" Revisi\\'f3n integral.\\par }");
    EXPECT_EQ(richTextOf(Variant(stored)), stored);
}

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
        EXPECT_EQ(rtf.count(QStringLiteral("{\\rtf1")), 1);
    }
}

TEST(AuditRichText, AStoredActionPlanPrintsAsItsPlainText)
{
    const QString stored = HeaderB + QStringLiteral(" Plan \\b urgente\\b0 .\\par }");
    if (QvInformes::RtfToText(stored) == stored)
        GTEST_SKIP() << "the rich-text layer is not built in";
    const QString rtf = actionPlanRichText(Variant(stored));
    EXPECT_TRUE(rtf.contains(QStringLiteral("Plan urgente"))) << rtf.toStdString();
    EXPECT_EQ(rtf.count(QStringLiteral("{\\rtf1")), 1);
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
    for (auto it = block.begin(); !it.atEnd(); ++it)
        EXPECT_EQ(it.fragment().charFormat().font().pixelSize(), 200) << it.fragment().text().toStdString();
}

} // namespace
