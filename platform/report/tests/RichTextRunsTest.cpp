// Rich text is laid out once by the run and drawn from that layout: what
// is drawn matches the document laid out afresh, and a text split over
// pages draws each part's lines in its own box, also from the page file.
#include "report/Layout.h"
#include "report/PagePainter.h"
#include "TestLayouts.h"

#include <QPainter>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;

namespace {

PageDocumentPtr richPages(const QString &rtf, int width, int pageHeight = 0)
{
    Layout l(QStringLiteral("TRichRuns"));
    if (pageHeight)
        l.printer().paperSize = 11; // A5: fewer lines a page
    auto d = l.addSection(SectionKind::Detail, "Detail");
    d->height = 300;
    auto rt = d->addControl(ControlKind::RichText, "rtfTexto");
    rt->left = 200;
    rt->width = width;
    rt->height = 300;
    rt->set("TextRTF", rtf);
    return l.pages();
}

// The page drawn at 288 dots an inch.
QImage drawn(const Page &page, int paperWidth, int height)
{
    const double scale = 288.0 / 1440.0;
    QImage image(int(paperWidth * scale), int(height * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(scale, scale);
    paintPage(p, page);
    return image;
}

int inked(const QImage &a)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += qGray(a.pixel(x, y)) < 128;
    return n;
}

int differing(const QImage &a, const QImage &b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += (qGray(a.pixel(x, y)) < 128) != (qGray(b.pixel(x, y)) < 128);
    return n;
}

const QString kHead = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                                     "{\\colortbl;\\red200\\green0\\blue0;}");
const QString kWords = QStringLiteral("La observación de auditoría quedó pendiente porque el área responsable no "
                                      "presentó la evidencia del control de accesos en el plazo acordado ");

} // namespace

TEST(RichTextRuns, DrawnAsTheDocumentLaidOutAfresh)
{
    struct Case
    {
        const char *name;
        QString body;
    };
    const QList<Case> cases = {
        {"paragraphs", QStringLiteral("\\pard\\f0\\fs20 %1\\par %1\\par}").arg(kWords)},
        {"bold, italic, colour and another font mid-line",
         QStringLiteral("\\pard\\f0\\fs20 Riesgo {\\b alto} en {\\i la red} y {\\cf1 rojo} {\\f1\\fs28 grande} %1\\par}")
             .arg(kWords)},
        {"justified", QStringLiteral("\\pard\\qj\\f0\\fs20 %1%1\\par}").arg(kWords)},
        {"centred with an indent", QStringLiteral("\\pard\\qc\\li600\\fi300\\f0\\fs20 %1\\par}").arg(kWords)},
        {"tabs", QStringLiteral("\\pard\\f0\\fs20 Uno\\tab dos\\tab tres\\par}")},
        {"underlined", QStringLiteral("\\pard\\f0\\fs20 {\\ul %1}\\par}").arg(kWords)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PageDocumentPtr doc = richPages(kHead + c.body, 6000);
        ASSERT_EQ(doc->count(), 1);
        Page page = doc->pages.at(0);
        const QImage fromRuns = drawn(page, doc->paperWidth, 4000);
        for (PageItem &it : page.items) {
            EXPECT_TRUE(it.richLaidOut);
            it.richLaidOut = false; // as a saved page document draws it
            it.richRuns.clear();
        }
        const QImage afresh = drawn(page, doc->paperWidth, 4000);
        const int ink = inked(afresh);
        ASSERT_GT(ink, 100);
        // The same glyphs in the same places (an underline may skip the blanks between runs).
        EXPECT_LT(differing(fromRuns, afresh), ink / 100) << "ink " << ink;
    }
}

TEST(RichTextRuns, SplitPartsDrawTheirOwnLinesFromThePageFile)
{
    qputenv("QUOVANT_RESIDENT_PAGES", "0");
    QString body;
    for (int i = 1; i <= 120; ++i)
        body += QStringLiteral("P%1 %2\\par ").arg(i).arg(kWords);
    PageDocumentPtr doc = richPages(kHead + QStringLiteral("\\pard\\f0\\fs20 ") + body + QStringLiteral("}"), 6000, 1);
    qunsetenv("QUOVANT_RESIDENT_PAGES");
    ASSERT_GT(doc->count(), 3);
    ASSERT_TRUE(doc->pages.spilled());
    QStringList words;
    for (const Page &page : doc->pages) {
        for (const PageItem &it : page.items) {
            if (it.control != QLatin1String("rtfTexto"))
                continue;
            ASSERT_TRUE(it.richLaidOut);
            QStringList drawnWords;
            for (const RichRun &r : it.richRuns) {
                // Every baseline inside the part's box, below its top line's ascent.
                EXPECT_GT(r.at.y(), 100);
                EXPECT_LE(r.at.y(), it.rect.height());
                drawnWords << r.text;
            }
            // The part draws exactly the words it holds, in order.
            EXPECT_EQ(drawnWords.join(' ').simplified(), it.text.simplified());
            words << it.text;
        }
    }
    const QStringList all = words.join(' ').split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    EXPECT_EQ(all.first(), QStringLiteral("P1"));
    EXPECT_EQ(all.count(QStringLiteral("observación")), 120);
}
