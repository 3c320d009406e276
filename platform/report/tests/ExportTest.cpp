// Every export of a two-page report, read back by outside tools: pdftotext
// and pdfinfo, LibreOffice for RTF, the .xlsx cells, an XML parser for HTML;
// the page document saved and loaded; unattended printing to a PDF file.
#include "FakeRecordset.h"
#include "TestLayouts.h"
#include "report/Exporter.h"
#include "report/Printing.h"
#include "system/OutputFile.h"
#include "system/WordProcessorProfile.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace qv::report;
using namespace testlayouts;
using qv::Variant;
using qv::VariantList;

namespace {

// Lays out a small report, exports its pages and checks each result by having another program read
// it back. The fixture runs the two-page report before the test body, exportTo writes a file into
// the test's temporary folder, and run starts a reader whose standard output expectInOrder
// compares with the expected texts. Tests that need one special control build their own layout and
// run it before exporting its pages. The last tests replace process-wide state (write hook, user
// interface, print dialog hook), and each must put back what would outlive it. A tool that cannot
// start or exceeds its time limit yields "<timeout>", so a text check on it fails.
QString run(const QString &program, const QStringList &args, int timeoutMs = 60000)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs))
        return QStringLiteral("<timeout>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// "Informe de prueba" on a landscape A4 in two pages: one group per page.
LayoutPtr twoPageReport()
{
    auto l = std::make_shared<Layout>("RTEST01");
    l->caption = "Informe de prueba";
    l->printer().paperSize = 9;
    l->printer().orientation = 2;
    // Lengths are in twips, 20 to the point: 360 is 18 pt, a quarter of an inch.
    l->pageTopMargin = l->pageBottomMargin = l->pageLeftMargin = l->pageRightMargin = 360;
    auto ph = l->addSection(SectionKind::PageHeader, "PageHeader");
    ph->height = 600;
    auto title = addLabel(*ph, "lblTitulo", "Informe Analítico Nro.: 7", 567, 0, 10000, 400);
    title->font = FontSpec{"Verdana", 14, true};
    auto [gh, gf] = l->addGroup("GRPGerenciaIdH", "GRPGerenciaIdF");
    gh->dataField = "Gerencia";
    gh->height = 400;
    addField(*gh, "FGerencia", "Gerencia", 567, 0, 8000)->font.bold = true;
    // Asks for a new page after the group: the second group starts page 2, while the same request
    // after the last group must not open a third page. SetUp's page count checks both.
    gf->newPage = 2;
    auto d = l->addSection(SectionKind::Detail, "Detail");
    d->height = 300;
    addField(*d, "FObservacion", "Observacion", 567, 0, 6000);
    auto imp = addField(*d, "FImporte", "Importe", 7000, 0, 2000);
    // The pattern is written with comma for thousands and point for decimals, but the text comes
    // out in the regional form: 1500.5 prints as 1.500,50.
    imp->outputFormat = "#,##0.00";
    imp->alignment = 1;
    auto line = d->addControl(ControlKind::Line, "Line04");
    line->x1 = 567;
    line->x2 = 9000;
    // At 290 in a band 300 high, the rule closes each row while staying inside it.
    line->y1 = line->y2 = 290;
    // Rows of one group stand next to each other: two for Gerencia Comercial, then one for
    // Gerencia de Riesgos, so page 1 shows 1500.5 and 20, and page 2 shows 1234567.
    d->addControl(ControlKind::DataControl, "DQVT")->recordset = std::make_shared<FakeRecordset>(
        QStringList{"Gerencia", "Observacion", "Importe"},
        QList<VariantList>{{"Gerencia Comercial", "Falta de conciliación", 1500.5},
                           {"Gerencia Comercial", "Firmas incompletas", 20},
                           {"Gerencia de Riesgos", "Límites excedidos", 1234567}});
    auto pf = l->addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 500;
    // The width left between the margins: 720 is the left 360 plus the right 360.
    addPageGroup(*pf, l->printer().paperWidth() - 720);
    return l;
}

class ExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so the tests can use the folder and both
        // pages without checking them again.
        ASSERT_TRUE(dir.isValid());
        report = twoPageReport();
        report->run();
        ASSERT_EQ(report->pages()->count(), 2);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    // Works through the by-name interface, with the page document passed as an object inside a
    // Variant. The failure tests below set fileName and call exportPages directly instead.
    void exportTo(const QString &format, const QString &file)
    {
        ExporterPtr e = Exporter::create(format);
        e->set("FileName", file);
        e->call("Export", {Variant(qv::ObjectPtr(report->pages()))});
        // ASSERT leaves only this helper; the calling test goes on and its own checks on the file
        // then fail too.
        ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
    }
    // Declared before the report, so it is destroyed after it; the folder and the exported files
    // go when the test ends.
    QTemporaryDir dir;
    LayoutPtr report;
};

// In reading order across both pages. "Pagina 1 de 2" before "Gerencia de Riesgos" proves where
// the page breaks. The title is listed once although the page header repeats it, and the amount
// 20,00 is left out.
const QStringList kInOrder{"Informe Analítico Nro.: 7", "Gerencia Comercial", "Falta de conciliación", "1.500,50",
                           "Firmas incompletas", "Pagina 1 de 2", "Gerencia de Riesgos", "Límites excedidos",
                           "1.234.567,00", "Pagina 2 de 2"};

// Needles in order, blanks compared as one blank (layout tools pad them).
void expectInOrder(QString text, const QStringList &needles)
{
    // Line ends and form feeds count as blanks here too, so a needle may match across them;
    // needles must hold single blanks themselves.
    text = text.simplified();
    qsizetype at = 0;
    for (const QString &n : needles) {
        // Searching from the end of the last match is what proves the order: a 25-character title
        // found at 0 makes the next search start at 25. After a miss the position stays, so one
        // absent text does not make the later ones fail as well.
        const qsizetype found = text.indexOf(n, at);
        EXPECT_GE(found, 0) << "missing or out of order: " << n.toStdString() << "\n" << text.toStdString();
        if (found >= 0)
            at = found + n.size();
    }
}

TEST_F(ExportTest, PdfHasTextsInOrderPaperAndEmbeddedFonts)
{
    const QString pdf = path("RTEST01.pdf");
    exportTo("pdf", pdf);
    // The -layout option keeps texts that stand side by side on one line, so an amount follows its
    // description; "-" sends the text to standard output.
    expectInOrder(run("pdftotext", {"-layout", pdf, "-"}), kInOrder);
    const QString info = run("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2"))) << info.toStdString();
    // A4 on its side is 297 by 210 mm, or 841.89 by 595.28 points; the pattern accepts 841 or 842
    // so that rounding does not matter.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12][.\\d]* x 595[.\\d]* pts \\(A4\\)"))) << info.toStdString();
    const QString fonts = run("pdffonts", {pdf});
    // The title asks for Verdana, but the font expected in the file is the substitute, DejaVuSans;
    // the match also accepts its bold face.
    EXPECT_TRUE(fonts.contains("DejaVuSans")) << fonts.toStdString();
    // The first two lines of pdffonts are the column heads and a row of dashes.
    for (const QString &line : fonts.split('\n').mid(2))
        if (!line.trimmed().isEmpty()) {
            // The column after the encoding says whether the font is embedded, so "yes" must
            // directly follow Identity-H.
            EXPECT_TRUE(line.contains(QRegularExpression("Identity-H\\s+yes\\s")))
                << "not embedded: " << line.toStdString();
        }
}

// A box that does not grow (here a label its code fixed) prints the lines
// that fit in it, not the top of a line cut at its bottom edge; a growing
// box prints all.
TEST(PdfText, AFixedBoxShowsTheLinesThatFitAGrowingBoxShowsAll)
{
    QTemporaryDir dir;
    auto l = std::make_shared<Layout>("RTEST02");
    l->printer().paperSize = 9;
    auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 2000;
    const QString words = QStringLiteral("Consecuencias / Riesgos del informe anual");
    // At 1700 twips wide the words wrap after "Consecuencias /", and a height of 283 (about 14 pt)
    // holds a single 9 pt line.
    auto heading = addLabel(*rh, "lblConsecuencia", words, 567, 0, 1700, 283);
    heading->font = FontSpec{"Verdana", 9, true};
    heading->canGrow = false;
    // Bound to no data column; its text is set by hand, before the run, because the layout decides
    // then how far the box grows. It starts at 600, clear of the heading.
    auto grown = addField(*rh, "FConsecuencia", {}, 567, 600, 1700, 283);
    grown->font = FontSpec{"Verdana", 9, false};
    grown->canGrow = true;
    grown->setText(QStringLiteral("Riesgo de pérdida de fondos y de exposición a fraudes reiterados."));
    l->run();
    const QString pdf = dir.filePath("RTEST02.pdf");
    ExporterPtr e = Exporter::create("pdf");
    e->set("FileName", pdf);
    e->call("Export", {Variant(qv::ObjectPtr(l->pages()))});
    const QString text = run("pdftotext", {pdf, "-"}).simplified();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Consecuencias"))) << text.toStdString();
    // The growing field says "Riesgo" but not "Riesgos", so this word could only come from the
    // heading's second line.
    EXPECT_FALSE(text.contains(QStringLiteral("Riesgos"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("exposición a fraudes reiterados."))) << text.toStdString();
}

// A word wider than its column once ran on into the next column, drawn
// over its text; it breaks inside its own column, and no letter is lost.
TEST(PdfText, AWordWiderThanItsColumnBreaksInsideIt)
{
    QTemporaryDir dir;
    auto l = std::make_shared<Layout>("RTEST03");
    l->printer().paperSize = 9;
    auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 400;
    // The column is 900 twips, or 45 points, too narrow for "Administración" at 9 pt. It ends at
    // 1467, and the neighbour starts at 1500.
    auto tema = addField(*rh, "FTema", {}, 567, 0, 900, 283);
    tema->font = FontSpec{"Verdana", 9, false};
    tema->setText(QStringLiteral("Administración de usuarios"));
    auto next = addField(*rh, "FObservacion", {}, 1500, 0, 3000, 283);
    next->font = tema->font;
    next->setText(QStringLiteral("Vecino"));
    l->run();
    double boundary = -1; // points from the page's left edge
    // Takes the neighbour's left edge from the laid-out page rather than from the layout, so the
    // margin is included; 20 twips make a point, the unit pdftotext reports.
    for (const PageItem &it : l->pages()->pages.first().items)
        if (it.control == QLatin1String("FObservacion"))
            boundary = it.rect.left() / 20.0;
    // Still -1 if the neighbour never reached the page, in which case the comparisons below would
    // mean nothing.
    ASSERT_GT(boundary, 0);

    const QString pdf = dir.filePath("RTEST03.pdf");
    ExporterPtr e = Exporter::create("pdf");
    e->set("FileName", pdf);
    e->call("Export", {Variant(qv::ObjectPtr(l->pages()))});
    // With -bbox each word comes with its box, which tells where the ink lies and not just which
    // text is present.
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    QString column;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        // A word starting at or right of the edge belongs to the neighbour, "Vecino"; what starts
        // left of it must also end there.
        if (w.captured(1).toDouble() >= boundary)
            continue;
        // Half a point, 10 twips, is allowed for rounding.
        EXPECT_LE(w.captured(2).toDouble(), boundary + 0.5) << w.captured(3).toStdString();
        // Joined without blanks, so the pieces of a broken word close up again; the blanks between
        // words vanish as well, hence the run-together text expected below. A lost or repeated
        // letter would show.
        column += w.captured(3);
    }
    EXPECT_EQ(column, QStringLiteral("Administracióndeusuarios")) << html.toStdString();
}

TEST_F(ExportTest, TextHasRowsAndPageBreak)
{
    const QString txt = path("RTEST01.txt");
    exportTo("txt", txt);
    QFile f(txt);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    expectInOrder(text, kInOrder);
    // The form feed separates pages and does not follow the last one, so two pages have one.
    EXPECT_EQ(text.count('\f'), 1);
    // Compared with the raw text, because expectInOrder reduces blanks to one and could not see
    // that two separate the columns.
    EXPECT_TRUE(text.contains("Falta de conciliación  1.500,50"));
}

// Regression: texts from the data kept their CR LF while the export ended
// its own lines in LF, so one file mixed the two.
TEST(TextExport, EveryLineEndsInLineFeed)
{
    QTemporaryDir dir;
    auto l = std::make_shared<Layout>("RTEST05");
    auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 1500;
    // Holds the three kinds of line end: CR LF, a lone CR and a lone LF. CR LF must become one
    // break, so "uno" and "dos" have no empty line between them.
    addField(*rh, "FTexto", {}, 567, 0, 6000, 283)->setText(QStringLiteral("uno\r\ndos\rtres\ncuatro"));
    addField(*rh, "FOtro", {}, 567, 1200, 6000, 283)->setText(QStringLiteral("cinco"));
    l->run();
    const QString txt = dir.filePath("RTEST05.txt");
    ExporterPtr e = Exporter::create("txt");
    e->set("FileName", txt);
    e->call("Export", {Variant(qv::ObjectPtr(l->pages()))});
    QFile f(txt);
    // Opened without the Text flag, which would turn CR LF into LF while reading and hide what the
    // file holds.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains('\r')) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("uno\ndos\ntres\ncuatro")) << bytes.toStdString();
    // The last line is ended as well, and no form feed follows the last page.
    EXPECT_TRUE(bytes.endsWith("cinco\n")) << bytes.toStdString();
}

TEST_F(ExportTest, RtfReadByLibreOfficeHasTheContent)
{
    const QString rtf = path("RTEST01.rtf");
    exportTo("rtf", rtf);
    QFile raw(rtf);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Counts the character sequence, so a longer control word beginning with \page would be
    // counted too.
    EXPECT_EQ(bytes.count("\\page"), 1);     // one break between the two pages
    EXPECT_TRUE(bytes.contains("\\landscape"));
    // RTF gives font sizes in half-points: 14 pt is 28.
    EXPECT_TRUE(bytes.contains("\\fs28\\cf1\\b")); // the title: 14 pt bold
    // The texts stand in frames, which LibreOffice's plain-text filter leaves
    // out: the page it prints is read instead.
    run("soffice", {qv::sys::wordProcessorProfile(path("lo-profile")), "--headless", "--convert-to", "pdf", "--outdir",
                    dir.path(), rtf},
        120000);
    // The converter's output is not looked at; the file is the proof. It takes the RTF's base
    // name, and this test has written no PDF of that name before.
    ASSERT_TRUE(QFile::exists(path("RTEST01.pdf"))) << "LibreOffice did not convert the RTF";
    expectInOrder(run("pdftotext", {"-layout", path("RTEST01.pdf"), "-"}), kInOrder);
}

// The word processor shows the logo where the PDF does.
TEST(RtfPicture, TheWordProcessorPrintsItInItsPlace)
{
    QTemporaryDir dir;
    auto l = std::make_shared<Layout>("RTEST04");
    l->printer().paperSize = 9;
    auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 1200;
    auto logo = rh->addControl(ControlKind::Picture, "ILogo");
    logo->left = 567;
    logo->top = 0;
    logo->width = 2000;
    logo->height = 1000;
    // Twice as wide as high, like the 2000 by 1000 box, so fitting it does not distort it.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    logo->picture = image;
    l->run();
    const QString rtf = dir.filePath("RTEST04.rtf");
    ExporterPtr e = Exporter::create("rtf");
    e->set("FileName", rtf);
    e->call("Export", {Variant(qv::ObjectPtr(l->pages()))});
    run("soffice", {qv::sys::wordProcessorProfile(dir.filePath("lo-profile")), "--headless", "--convert-to", "pdf", "--outdir", dir.path(), rtf},
        120000);
    const QString pdf = dir.filePath("RTEST04.pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    // One image, on page 1.
    const QStringList images = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    // The lines counted are those left after the two heading lines of pdfimages.
    ASSERT_EQ(images.size(), 1) << images.join('\n').toStdString();
    // The first column is the page number; the blank after the 1 keeps page 10 and up from
    // matching.
    EXPECT_TRUE(images.first().trimmed().startsWith("1 ")) << images.first().toStdString();
}

TEST_F(ExportTest, XlsxHoldsTheCells)
{
    const QString xlsx = path("RTEST01.xlsx");
    exportTo("xlsx", xlsx);
    // Prints each row as its cells joined by bars: an empty cell becomes an empty string, and bars
    // at either end are stripped, so leading and trailing empty cells leave no trace.
    const QString script = QStringLiteral(
        "import openpyxl,sys\n"
        "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
        "for r in ws.iter_rows(values_only=True):\n"
        "    print('|'.join('' if v is None else str(v) for v in r).strip('|'))\n");
    const QString cells = run("/usr/bin/python3", {"-c", script, xlsx});
    expectInOrder(QString(cells).replace('|', ' '), kInOrder);
    // One or more bars, since empty cells may lie between the two columns. The amount comes back
    // as printed text; a numeric cell would be read as 1500.5.
    EXPECT_TRUE(cells.contains(QRegularExpression("Falta de conciliación\\|+1.500,50"))) << cells.toStdString();
}

TEST_F(ExportTest, HtmlIsWellFormed)
{
    const QString html = path("RTEST01.htm");
    exportTo("html", html);
    // On markup that is not well formed the parser raises an error before anything is printed, so
    // the text comes back empty and the needles are reported missing.
    const QString script = QStringLiteral(
        "import xml.etree.ElementTree as E,sys\n"
        "t=E.parse(sys.argv[1]).getroot()\n"
        "print('\\n'.join(s for s in t.itertext() if s.strip()))\n");
    const QString text = run("/usr/bin/python3", {"-c", script, html});
    expectInOrder(text, kInOrder);
}

TEST_F(ExportTest, PageDocumentSavesAndLoads)
{
    const QString rdf = path("RTEST01.rdf");
    report->pages()->call("Save", {Variant(rdf)});
    auto loaded = PageDocument::fromFile(rdf);
    // Fatal, because the second page is indexed below.
    ASSERT_EQ(loaded->count(), 2);
    EXPECT_EQ(loaded->orientation, 2);
    EXPECT_EQ(loaded->title, "Informe de prueba");
    // The second page is compared, so reading must have gone correctly past the whole of the
    // first.
    EXPECT_EQ(pageLines(loaded->pages[1]), pageLines(report->pages()->pages[1]));
    // A file that is no page document is refused, naming it.
    QFile bad(path("bad.rdf"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not pages");
    bad.close();
    EXPECT_THROW(PageDocument::fromFile(path("bad.rdf")), qv::AutomationError);
    // A missing file throws the same error type as a malformed one, so callers need no null check
    // for either.
    EXPECT_THROW(PageDocument::fromFile(path("missing.rdf")), qv::AutomationError);
}

// A page document with one item of known values, each field then forged in
// the file: every forgery is refused as damaged, never loaded.
TEST(PageDocumentFile, ForgedKindsAndCoordinatesAreRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("forged.rdf");
    PageDocument doc;
    PageItem it;
    it.kind = PageItem::Picture;
    it.section = "SEC";
    // Each coordinate is a different, unusual number, so its four bytes can be found in the file
    // just once. The two points are the corners, left-top and right-bottom.
    it.rect = QRect(QPoint(0x111111, 0x122222), QPoint(0x133333, 0x144444));
    it.line = QLine(0x155555, 0x166666, 0x177777, 0x188888);
    it.pageField = 2;
    it.textInset = 0x19999;
    doc.pages << Page{{it}};
    doc.save(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    // Shows that the untouched file loads with its values, so a refusal below is due to the
    // forgery alone.
    ASSERT_EQ(PageDocument::fromFile(file)->pages.value(0).items.value(0).rect, it.rect);
    ASSERT_EQ(PageDocument::fromFile(file)->pages.value(0).items.value(0).textInset, it.textInset);

    // The four bytes of a number with the highest first, as the file stores it: 6 gives 00 00 00
    // 06.
    const auto be = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // The section name as stored: its length in bytes, then two bytes a character, so "SEC" takes
    // 6. The explicit length is needed because the literal contains zero bytes.
    const QByteArray sec = be(6) + QByteArray("\0S\0E\0C", 6);
    const struct
    {
        const char *what;
        // Both have the same length, so the fields behind stay in place. The kind, 4 here, is too
        // common a number to find alone and is matched with the section name after it. With left
        // at -2147483648 and right at 2147483647, the width is 4294967296, beyond an int;
        // 0xFFFFFFF0 read as signed is -16.
        QByteArray from, to;
    } forgeries[] = {
        {"kind past the last", be(4) + sec, be(5) + sec},
        {"negative kind", be(4) + sec, be(0xFFFFFFFF) + sec},
        {"huge kind", be(4) + sec, be(0x7FFFFFFF) + sec},
        {"rectangle whose width overflows", be(0x111111) + be(0x122222) + be(0x133333),
         be(0x80000000) + be(0x122222) + be(0x7FFFFFFF)},
        {"far-off rectangle", be(0x144444), be(0x40000000)},
        {"line end far off", be(0x188888), be(0xC0000000)},
        {"no paper", be(16838), be(0)},
        {"negative inset", be(0x19999), be(0xFFFFFFF0)},
    };
    for (const auto &c : forgeries) {
        SCOPED_TRACE(c.what);
        // More than one match would make replace change other fields too; none would leave the
        // file intact.
        ASSERT_EQ(good.count(c.from), 1);
        // Starts from the good bytes each time, so a case carries one forgery.
        QByteArray bytes = good;
        bytes.replace(c.from, c.to);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        try {
            PageDocument::fromFile(file);
            ADD_FAILURE() << "loaded";
        } catch (const qv::AutomationError &e) {
            // The wording matters: it tells a refused value from another failure, such as a file
            // that does not open.
            EXPECT_TRUE(e.description().contains("damaged")) << e.description().toStdString();
        }
    }
    // A document of the version before insets (the item's last four bytes)
    // still loads, its texts with none.
    const QByteArray magic = good.left(4);
    // Bytes 0 to 3 are the magic and 4 to 7 the version, so the content starts at byte 8.
    ASSERT_EQ(good.mid(4, 4), be(3));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Rebuilds the older form: same magic, version 2, content without its last four bytes. This
    // works because the document has one item, whose inset therefore ends the file.
    f.write(magic + be(2) + good.mid(8).chopped(4));
    f.close();
    const auto older = PageDocument::fromFile(file);
    EXPECT_EQ(older->pages.value(0).items.value(0).rect, it.rect);
    EXPECT_EQ(older->pages.value(0).items.value(0).textInset, 0);
}

TEST_F(ExportTest, UnknownFormatAndUnwritableFileFail)
{
    EXPECT_THROW(Exporter::create("doc"), qv::AutomationError);
    // Taken from the exporter's own list, so a newly added format is tested without a change here.
    for (const QString &format : Exporter::formats()) {
        ExporterPtr e = Exporter::create(format);
        e->fileName = "/nonexistent-folder/x." + format;
        EXPECT_THROW(e->exportPages(*report->pages()), qv::AutomationError) << format.toStdString();
    }
}

// A disk that fills up during the write: every format fails, saying why,
// and leaves the earlier file of that name as it was, or no file at all.
TEST_F(ExportTest, AFullDiskFailsEveryFormatAndKeepsTheEarlierFile)
{
    // The hook is process-wide; removing it in the destructor covers an early return by a failed
    // ASSERT, which would otherwise leave later tests with a full disk.
    struct FullDisk
    {
        FullDisk()
        {
            // True lets the write go on. With 60 bytes written, 40 more are accepted and 41
            // refused.
            qv::sys::OutputFile::setWriteHookForTesting([](qint64 written, qint64 size) { return written + size <= 100; });
        }
        ~FullDisk() { qv::sys::OutputFile::setWriteHookForTesting({}); }
    } full;
    QStringList outputs = Exporter::formats();
    // Not an export format: it stands for saving the layout itself, which must keep the same
    // promise.
    outputs << "layout";
    for (const QString &format : outputs) {
        for (const bool earlier : {true, false}) {
            SCOPED_TRACE(format.toStdString() + (earlier ? " over an earlier file" : " as a new file"));
            QTemporaryDir folder;
            const QString file = folder.filePath("RTEST01." + format);
            // The file object lives in this block only, so "earlier" is flushed and the file
            // closed before the export starts.
            if (earlier) {
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("earlier");
            }
            try {
                if (format == "layout") {
                    report->saveToFile(file);
                } else {
                    ExporterPtr e = Exporter::create(format);
                    e->fileName = file;
                    e->exportPages(*report->pages());
                }
                ADD_FAILURE() << "no failure";
            } catch (const qv::AutomationError &e) {
                // The system's own reason for a full disk must reach the message.
                EXPECT_TRUE(e.description().contains("No space left")) << e.description().toStdString();
            }
            // Hidden files are listed as well, so a part file left behind would be noticed.
            const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
            EXPECT_EQ(left, earlier ? QStringList{"RTEST01." + format} : QStringList());
            QFile f(file);
            // For a new file there is nothing to compare; the listing above has already shown the
            // folder empty.
            if (earlier && f.open(QIODevice::ReadOnly)) {
                EXPECT_EQ(f.readAll(), QByteArray("earlier"));
            }
        }
    }
}

// A process killed in the middle of writing a PDF leaves the earlier file
// whole; only a hidden part file of the unfinished one stays beside it.
TEST_F(ExportTest, AKilledExportLeavesTheEarlierFileWhole)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString file = path("RTEST01.pdf");
    exportTo("pdf", file);
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();
    // The hook is set in the child process, so the parent has none to remove. Leaving through
    // exit(0) would mean the writing ended without the signal, and the check fails.
    EXPECT_EXIT(
        {
            qv::sys::OutputFile::setWriteHookForTesting([](qint64 written, qint64) {
                // Waits until more than 2000 bytes are written, so the process dies with the file
                // begun; SIGKILL cannot be caught, and no destructor gets to tidy up.
                if (written > 2000)
                    std::raise(SIGKILL);
                return true;
            });
            ExporterPtr e = Exporter::create("pdf");
            e->fileName = file;
            e->exportPages(*report->pages());
            std::exit(0);
        },
        testing::KilledBySignal(SIGKILL), "");
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), before);
    expectInOrder(run("pdftotext", {"-layout", file, "-"}), kInOrder);
}

TEST_F(ExportTest, UnattendedPrintWithoutPrinterWritesPdfInTheFolder)
{
    // Printing in this mode asks nobody: the PDF goes to this folder, under the report's name.
    qv::ui::UnattendedUi::install()->folder = dir.path();
    report->printer().copies = 1;
    EXPECT_TRUE(report->call("PrintReport", {true}).toBool());
    EXPECT_EQ(lastPrintFile(), path("RTEST01.pdf"));
    expectInOrder(run("pdftotext", {"-layout", path("RTEST01.pdf"), "-"}), kInOrder);
    // Later passes of the same report keep their own files; the first stays.
    const QByteArray first = [&] { QFile f(path("RTEST01.pdf")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // The number in the name grows with each pass, starting at 2 because the first file has none.
    for (const char *name : {"RTEST01 (2).pdf", "RTEST01 (3).pdf"}) {
        EXPECT_TRUE(report->call("PrintReport", {true}).toBool());
        EXPECT_EQ(lastPrintFile(), path(QLatin1String(name)));
        expectInOrder(run("pdftotext", {"-layout", path(QLatin1String(name)), "-"}), kInOrder);
    }
    QFile again(path("RTEST01.pdf"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a rewrite with the same text but other bytes would be noticed
    // too.
    EXPECT_EQ(again.readAll(), first);
}

// The print path an interactive user takes: the dialog sees the report's
// paper, orientation and copies; cancelling it prints nothing.
class ScriptedDialogUi : public qv::ui::UiServices
{
public:
    // Keeps PrintReport off the unattended path of the test above, so that it reaches the dialog
    // hook.
    bool isUnattended() const override { return false; }
    QString runModal(QDialog *, qv::ui::Shown, const std::function<QString()> &) override { return {}; }
    // Here {} is an empty optional, no answer at all, whereas in runModal it is an empty string.
    std::optional<QString> browseForFolder(QWidget *, const QString &, const QString &) override { return {}; }
    std::optional<QString> openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    std::optional<QString> saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    void showPreview(QWidget *, const QString &, int, bool) override {}
};

TEST_F(ExportTest, PrintDialogGetsPaperOrientationAndCopies)
{
    qv::ui::UiServices::install(std::make_unique<ScriptedDialogUi>());
    struct Seen { int copies = 0; QPageLayout::Orientation orientation{}; QPageSize::PageSizeId size{}; };
    Seen seen;
    bool accept = true;
    const QString out = path("impreso.pdf");
    // The hook captures locals by reference, so it must be cleared before this test returns.
    setPrintDialogHook([&](QPrinter &printer, int) {
        // Read before the output is switched to PDF, so these are the settings the report handed
        // to the dialog.
        seen = {printer.copyCount(), printer.pageLayout().orientation(), printer.pageLayout().pageSize().id()};
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        return accept;
    });
    // Two copies of the two pages make the four pages expected from pdfinfo below.
    report->get("Printer").toObject()->set("Copies", 2);
    EXPECT_TRUE(report->call("PrintReport", {true}).toBool());
    EXPECT_EQ(seen.copies, 2);
    EXPECT_EQ(seen.orientation, QPageLayout::Landscape);
    EXPECT_EQ(seen.size, QPageSize::A4);
    const QString info = run("pdfinfo", {out});
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12][.\\d]* x 595[.\\d]* pts \\(A4\\)"))) << info.toStdString();
    // A PDF file makes no copies of its own: both are painted into it.
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\n"))) << info.toStdString();
    expectInOrder(run("pdftotext", {"-layout", out, "-"}), kInOrder);
    // The hook sees this change through its reference and now answers as a cancelled dialog.
    accept = false;
    // The accepted run left this file; with it gone, a file found afterwards could only come from
    // the cancelled run.
    QFile::remove(out);
    EXPECT_FALSE(report->call("PrintReport", {true}).toBool());
    EXPECT_FALSE(QFile::exists(out));
    setPrintDialogHook(nullptr);
    // Puts the unattended interface back in place of the scripted one for the tests that follow.
    qv::ui::UnattendedUi::install();
}

} // namespace
