// Pages beyond the resident few go to a temporary page file and come back
// unchanged, in any order and as often as asked, with their page number and
// page count filled in; a run whose pages went to the file exports the same
// text as one held in memory, every time it is exported.
#include "FakeRecordset.h"
#include "TestLayouts.h"

#include "report/Exporter.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;

namespace {

// Builds pages whose contents are known in advance, passes them through a PageList under different
// resident limits and compares what is read back. Two tests drive PageList directly: the limit is
// set, pages are appended, then read; page fields are resolved once the pages are in, because the
// total is known only then. The last test runs a whole Layout, with the limit taken from the
// environment, and compares the text of the exported PDFs. numberedPage derives text, position and
// weight from its index, so a page returned in another's place fails: page 4 reads "pagina 4",
// starts at x 40 and is bold.
Page numberedPage(int i, const QImage &logo)
{
    Page p;
    PageItem text;
    text.control = QStringLiteral("FTexto");
    text.text = QStringLiteral("pagina %1").arg(i);
    text.wrapped = QStringLiteral("pagina\n%1").arg(i);
    text.rect = QRect(10 * i, 20, 300, 200);
    text.style.font = FontSpec{QStringLiteral("Arial"), 9, i % 2 == 0};
    PageItem number = text;
    number.control = QStringLiteral("FPagina");
    number.pageField = 1;
    PageItem total = text;
    total.control = QStringLiteral("FPaginas");
    total.pageField = 2;
    PageItem picture;
    picture.kind = PageItem::Picture;
    picture.control = QStringLiteral("Logo");
    picture.image = logo;
    p.items << text << number << total << picture;
    return p;
}

TEST(PageList, PagesComeBackUnchangedInAnyOrder)
{
    QImage logo(8, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    constexpr int kPages = 30;
    // With 30 pages, limits 0 and 3 must use the page file and 100 must not, so the same reads are
    // checked on both paths.
    for (int limit : {0, 3, 100}) {
        SCOPED_TRACE(limit);
        PageList pages;
        pages.setResidentLimit(limit);
        for (int i = 0; i < kPages; ++i)
            pages << numberedPage(i, logo);
        // The callback gets a zero-based index: page 17 gets "18" in its first field and "30" in
        // its second. It writes the count into whatever is not field 1, so it must be called only
        // for items with a pageField; the plain text checked below would otherwise be overwritten.
        pages.resolveFields([](PageItem &it, int index, int count) {
            it.text = QString::number(it.pageField == 1 ? index + 1 : count);
        });
        EXPECT_EQ(pages.spilled(), limit < kPages - 1);
        ASSERT_EQ(pages.size(), kPages);
        // The order starts at the end, jumps back and forth, steps backwards from 17 to 16,
        // crosses the limit of 3 in both directions and asks for 17 and 29 twice.
        for (int i : {29, 0, 17, 3, 28, 4, 17, 16, 1, 2, 29}) {
            const Page &p = pages.at(i);
            ASSERT_EQ(p.items.size(), 4) << i;
            EXPECT_EQ(p.items[0].text, QStringLiteral("pagina %1").arg(i));
            EXPECT_EQ(p.items[0].wrapped, QStringLiteral("pagina\n%1").arg(i));
            EXPECT_EQ(p.items[0].rect, QRect(10 * i, 20, 300, 200));
            EXPECT_EQ(p.items[0].style.font.bold, i % 2 == 0);
            EXPECT_EQ(p.items[1].text, QString::number(i + 1));
            EXPECT_EQ(p.items[2].text, QString::number(kPages));
            EXPECT_EQ(p.items[3].kind, PageItem::Picture);
            EXPECT_EQ(p.items[3].image, logo);
        }
        // Two pages at once: neither read replaces the other.
        const Page &a = pages[10];
        // Both references are taken before either is checked, so a single shared read buffer would
        // show "pagina 11" through the first one.
        const Page &b = pages[11];
        EXPECT_EQ(a.items[0].text, QStringLiteral("pagina 10"));
        EXPECT_EQ(b.items[0].text, QStringLiteral("pagina 11"));
        int seen = 0;
        // Counting along with the loop checks the order as well as the resolved numbers; the total
        // afterwards catches a loop that ends early.
        for (const Page &p : pages)
            EXPECT_EQ(p.items[1].text, QString::number(++seen));
        EXPECT_EQ(seen, kPages);
        // An index one past the last page yields an empty page.
        EXPECT_TRUE(pages.value(kPages).items.isEmpty());
    }
}

// Every field of an item comes back as it went in: texts null or empty as
// they were, wrapped texts whether or not their lines are pieces of the text,
// styles and names however often they repeat.
TEST(PageList, ItemsComeBackFieldForField)
{
    struct Case
    {
        const char *name;
        QString text;
        QString wrapped;
    };
    // Wrapping may drop characters of the text or add some. "uno dos  tres" loses one blank at its
    // first break and two at its second, "abcdef" is broken where nothing is dropped, and "uno-"
    // has a hyphen the text lacks, so that line cannot be taken from the text.
    const QList<Case> cases = {
        {"not wrapped", QStringLiteral("uno dos"), QString()},
        {"broken at blanks", QStringLiteral("uno dos  tres"), QStringLiteral("uno\ndos\ntres")},
        {"line ends kept", QStringLiteral("uno\r\n\ndos"), QStringLiteral("uno\n\ndos")},
        {"blanks opening a line", QStringLiteral("a\n  b"), QStringLiteral("a\n  b")},
        {"a word broken inside", QStringLiteral("abcdef gh"), QStringLiteral("abc\ndef\ngh")},
        {"ends in a line end", QStringLiteral("uno\n"), QStringLiteral("uno\n")},
        {"not pieces of the text", QStringLiteral("uno dos"), QStringLiteral("uno-\ndos")},
        {"text empty, wrapped not", QString(), QStringLiteral("x")},
        {"wider than a surrogate pair", QStringLiteral("ñandú 𝄞 fin"), QStringLiteral("ñandú\n𝄞 fin")},
    };
    PageList pages;
    pages.setResidentLimit(0);
    Page page;
    // Fields vary with different moduli, so neighbouring items differ while names and styles still
    // recur: items 0, 4 and 8 share the control name F0. Negative positions, a zero height and
    // half-point font sizes are among the values.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        PageItem it;
        it.kind = i % 2 ? PageItem::Text : PageItem::Line;
        it.section = i % 3 ? QStringLiteral("Detail") : QString();
        it.control = QStringLiteral("F%1").arg(i % 4);
        it.rect = QRect(-5 * int(i), 7, 1000 + int(i), 0);
        it.line = QLine(1, 2, 3, int(i));
        it.text = cases[i].text;
        it.wrapped = cases[i].wrapped;
        // Item 3 has markup, item 4 an empty string that is not null, and the rest a null one.
        it.html = i == 3 ? QStringLiteral("<b>x</b>") : i == 4 ? QStringLiteral("") : QString();
        it.style.font = FontSpec{QStringLiteral("Arial"), 8.5 + double(i % 2), i % 3 == 0};
        it.style.borderStyle[i % 4] = int(i);
        it.style.foreColor = 0x102030 * qint64(i % 2);
        it.pageField = int(i % 3);
        it.outputFormat = i == 5 ? QStringLiteral("#,##0") : QString();
        it.textFits = i % 2 == 0;
        it.caption = i % 3 == 1;
        it.sectionKind = SectionKind(i % 7);
        it.band = int(i) * 3;
        it.keeping = quint8(i * 5);
        it.designedTop = 100 - int(i);
        it.textInset = int(i % 3) * 15;
        // This replaces the kind set above; item 3 is the only one with laid-out runs, placed at
        // fractional positions.
        if (i == 3) {
            it.kind = PageItem::RichText;
            it.richLaidOut = true;
            it.richRuns = {{QPointF(12.5, 180.25), QStringLiteral("Riesgo"), QStringLiteral("Liberation Sans,-1,160,5,400"), false, false, 0},
                           {QPointF(700, 180.25), QStringLiteral("alto"), QStringLiteral("DejaVu Sans,-1,200,5,700"), true, true, 0xffc80000}};
        }
        page.items << it;
    }
    page.endsAtBreak = true;
    // The same page goes in twice with empty pages between, so names and styles repeat across
    // pages as well as within one.
    pages << page << Page() << page << Page();
    ASSERT_TRUE(pages.spilled());
    for (int p : {0, 2}) {
        const Page &back = pages.at(p);
        ASSERT_EQ(back.items.size(), cases.size());
        for (qsizetype i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            const PageItem &a = page.items[i], &b = back.items[i];
            EXPECT_EQ(b.kind, a.kind);
            EXPECT_EQ(b.section, a.section);
            // QString's equality treats null and empty as the same, so nullness needs a check of
            // its own.
            EXPECT_EQ(b.section.isNull(), a.section.isNull());
            EXPECT_EQ(b.control, a.control);
            EXPECT_EQ(b.rect, a.rect);
            EXPECT_EQ(b.line, a.line);
            EXPECT_EQ(b.text, a.text);
            EXPECT_EQ(b.text.isNull(), a.text.isNull());
            EXPECT_EQ(b.wrapped, a.wrapped);
            EXPECT_EQ(b.html, a.html);
            EXPECT_EQ(b.html.isNull(), a.html.isNull());
            EXPECT_TRUE(b.style == a.style);
            EXPECT_EQ(b.pageField, a.pageField);
            EXPECT_EQ(b.outputFormat, a.outputFormat);
            EXPECT_EQ(b.textFits, a.textFits);
            EXPECT_EQ(b.caption, a.caption);
            EXPECT_EQ(b.sectionKind, a.sectionKind);
            EXPECT_EQ(b.band, a.band);
            EXPECT_EQ(b.keeping, a.keeping);
            EXPECT_EQ(b.designedTop, a.designedTop);
            EXPECT_EQ(b.textInset, a.textInset);
            EXPECT_EQ(b.richLaidOut, a.richLaidOut);
            EXPECT_EQ(b.richRuns, a.richRuns);
        }
    }
    EXPECT_TRUE(pages.at(1).items.isEmpty());
    EXPECT_TRUE(pages.at(2).endsAtBreak);
    // The page read just before had the flag set; it must not carry over to this one.
    EXPECT_FALSE(pages.at(3).endsAtBreak);
}

QString pdfText(const QString &pdf)
{
    QProcess p;
    // The final "-" sends the text to standard output, and -layout keeps the words placed as on
    // the page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A detail line per row and "Pagina N de M" in the page footer.
LayoutPtr listing(int rows)
{
    LayoutPtr l = std::make_shared<Layout>(QStringLiteral("TListado"));
    l->addSection(SectionKind::PageHeader, "PageHeader")->height = 400;
    auto detail = l->addSection(SectionKind::Detail, "Detail");
    detail->height = 300;
    auto data = detail->addControl(ControlKind::DataControl, QStringLiteral("RGDataControl"));
    auto field = addField(*detail, QStringLiteral("FNombre"), QStringLiteral("Nombre"), 600, 0, 4000);
    // The field finds its data control by name, so this must match the name given to the control
    // above.
    field->set(QStringLiteral("DataSource"), QStringLiteral("RGDataControl"));
    auto footer = l->addSection(SectionKind::PageFooter, "PageFooter");
    footer->height = 500;
    addPageGroup(*footer, 9000);
    QList<qv::VariantList> values;
    for (int i = 1; i <= rows; ++i)
        values << qv::VariantList{QStringLiteral("Fila %1").arg(i)};
    // Each row holds one value, matching the single column name given here.
    data->set(QStringLiteral("Recordset"),
              qv::Variant(qv::ObjectPtr(std::make_shared<FakeRecordset>(QStringList{QStringLiteral("Nombre")}, values))));
    return l;
}

TEST(PageList, ARunInThePageFileExportsAsOneInMemory)
{
    QTemporaryDir dir;
    auto exportPdf = [&](const PageDocument &doc, const QString &name) {
        const QString file = dir.filePath(name);
        ExporterPtr e = Exporter::create(QStringLiteral("pdf"));
        e->set(QStringLiteral("FileName"), file);
        e->exportPages(doc);
        return pdfText(file);
    };
    // Each run says how many pages it keeps, whatever the environment asks
    // (the sanitizer build runs the report tests with every page spilled).
    const QByteArray asked = qgetenv("QUOVANT_RESIDENT_PAGES");
    // The variable is set before each layout is built and its pages are asked for, so each run
    // works under its own limit. Two layouts are built from equal rows so that neither run can
    // reuse the other's pages.
    qputenv("QUOVANT_RESIDENT_PAGES", "1000");
    LayoutPtr held = listing(300);
    const PageDocumentPtr inMemory = held->pages();
    qputenv("QUOVANT_RESIDENT_PAGES", "0");
    LayoutPtr spilled = listing(300);
    const PageDocumentPtr inFile = spilled->pages();
    // The variable is restored before the first assertion, since a failing ASSERT returns at once
    // and would leave it changed for later tests. One that was unset is removed again, not set to
    // empty.
    if (asked.isNull())
        qunsetenv("QUOVANT_RESIDENT_PAGES");
    else
        qputenv("QUOVANT_RESIDENT_PAGES", asked);
    ASSERT_FALSE(inMemory->pages.spilled());
    ASSERT_TRUE(inFile->pages.spilled());
    ASSERT_GT(inFile->count(), 5);
    // Equal counts are required before the loop below indexes both lists with the same number.
    ASSERT_EQ(inFile->count(), inMemory->count());
    for (int p = 0; p < inFile->count(); ++p)
        EXPECT_EQ(pageLines(inFile->pages[p]), pageLines(inMemory->pages[p])) << p;
    const QString expected = exportPdf(*inMemory, QStringLiteral("memoria.pdf"));
    // One arg call fills both places: a run of 12 pages gives "Pagina 12 de 12", the footer of the
    // last page.
    const QString last = QStringLiteral("Pagina %1 de %1").arg(inFile->count());
    // simplified() collapses the runs of blanks that -layout leaves between words. This also fails
    // if pdftotext gave no text, when the comparisons below would only match empty with empty.
    EXPECT_TRUE(expected.simplified().contains(last)) << last.toStdString();
    // Replayed for each export, and saved whole as a page document.
    EXPECT_EQ(exportPdf(*inFile, QStringLiteral("archivo1.pdf")), expected);
    // A second export of the same document shows that the first did not use up the page file.
    EXPECT_EQ(exportPdf(*inFile, QStringLiteral("archivo2.pdf")), expected);
    inFile->save(dir.filePath(QStringLiteral("paginas.qvp")));
    EXPECT_EQ(exportPdf(*PageDocument::fromFile(dir.filePath(QStringLiteral("paginas.qvp"))), QStringLiteral("leido.pdf")),
              expected);
}

} // namespace
