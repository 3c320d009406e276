// The page number of the word-processor files as LibreOffice prints it: its
// field holds as many digits as the document's page count has, on every
// sheet, in the RTF file and in the .doc LibreOffice saves of it.
#include "FakeRecordset.h"
#include "TestLayouts.h"
#include "WordProcessorCheck.h"
#include "report/Exporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace qv::report;
using namespace qv::report::testing;
using namespace testlayouts;
using qv::Variant;

namespace {

// A report of eleven pages, each filled to its foot, whose footer reads
// "Pagina N de M" with the page number in a box one digit wide, as the
// audit's reports hold theirs in a box of three digits: page 10 has as
// many digits more as their page 1,000.
LayoutPtr numberedReport()
{
    auto l = std::make_shared<Layout>(QStringLiteral("RTEST21"));
    l->printer().paperSize = 9;
    l->pageTopMargin = l->pageBottomMargin = l->pageLeftMargin = l->pageRightMargin = 360;
    l->printWidth = 10772;
    const FontSpec font{QStringLiteral("Verdana"), 7, false};
    auto ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"));
    ph->height = 600;
    addLabel(*ph, QStringLiteral("lblTitulo"), QStringLiteral("Informe de prueba"), 567, 100, 6000, 283)->font = font;
    // Rows of one line each, back to back, that fill the body to less than
    // a line above the footer: a footer a line taller on a sheet sends the
    // page's last row on.
    auto d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"));
    d->height = 163;
    addField(*d, QStringLiteral("FTexto"), QStringLiteral("Texto"), 567, 0, 8000, 163)->font = font;
    QList<qv::VariantList> rows;
    for (int i = 0; i < 1000; ++i)
        rows << qv::VariantList{QStringLiteral("Fila %1").arg(i + 1)};
    d->addControl(ControlKind::DataControl, QStringLiteral("DQVT"))->recordset =
        std::make_shared<FakeRecordset>(QStringList{QStringLiteral("Texto")}, rows);
    auto pf = l->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"));
    pf->height = 480;
    ControlPtr rule = pf->addControl(ControlKind::Line, QStringLiteral("Line07"));
    rule->x1 = 567, rule->x2 = 10772, rule->y1 = rule->y2 = 0, rule->lineWeight = 3;
    // The audit's reports' footer scaled to a box of one digit: "Pagina"
    // from the left, then the number, "de" and the count centred in boxes
    // side by side. A number of two digits has room between the words
    // beside it, and shows whole in the PDF, beyond its box.
    ControlPtr hoja = addLabel(*pf, QStringLiteral("lblHoja"), QStringLiteral("Pagina"), 8600, 142, 750, 283);
    ControlPtr pagina = addField(*pf, QStringLiteral("FPagina"), {}, 9350, 142, 100, 283);
    pagina->summaryType = 4;
    pagina->summaryRunning = 2;
    ControlPtr de = addLabel(*pf, QStringLiteral("lblDe"), QStringLiteral("de"), 9450, 142, 300, 283);
    ControlPtr paginas = addField(*pf, QStringLiteral("FPaginas"), {}, 9750, 142, 400, 283);
    paginas->summaryType = 4;
    paginas->summaryRunning = 0;
    for (const ControlPtr &c : {pagina, de, paginas})
        c->alignment = 2;
    for (const ControlPtr &c : {pagina, hoja, de, paginas})
        c->font = font;
    return l;
}

// The page number of ten or more on sheets whose first number has one
// digit: the word processor wrapped it in a cell as wide as the first
// page's number ("Pagina 1" with "0" below on sheet 10), and the footer,
// a line taller, sent every full page's last row to a sheet of its own.
// Printed from the RTF and from the .doc LibreOffice saves of it: every
// sheet reads "Pagina K de N" on one line, one sheet a page.
TEST(RtfPageNumber, ANumberOfMoreDigitsThanTheFirstPagesStaysOnItsLine)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const LayoutPtr l = numberedReport();
    l->run();
    const int pages = int(l->pages()->count());
    ASSERT_GE(pages, 10);
    // The fixture fills its pages: each page's last row ends less than a
    // line of the footer's text above the footer.
    const Page &first = l->pages()->pages.at(0);
    int rowsEnd = 0, footerTop = INT_MAX;
    for (const PageItem &it : first.items)
        if (it.sectionKind == SectionKind::PageFooter)
            footerTop = std::min(footerTop, it.rect.top());
        else if (it.control == QLatin1String("FTexto"))
            rowsEnd = std::max(rowsEnd, it.rect.bottom());
    ASSERT_LT(footerTop - rowsEnd, 163) << "the rows leave a line's room above the footer";

    const QString rtf = dir.filePath(QStringLiteral("RTEST21.rtf"));
    ExporterPtr e = Exporter::create("rtf");
    e->set("FileName", rtf);
    e->call("Export", {Variant(qv::ObjectPtr(l->pages()))});
    ASSERT_TRUE(QFile::exists(rtf));
    // The .doc LibreOffice saves of it, then both printed in one start.
    const QString saved = dir.filePath(QStringLiteral("saved"));
    QString said = convertWithWordProcessor({rtf}, saved, QStringLiteral("doc"));
    const QString doc = dir.filePath(QStringLiteral("RTEST21-saved.doc"));
    ASSERT_TRUE(QFile::rename(QDir(saved).filePath(QStringLiteral("RTEST21.doc")), doc)) << said.toStdString();
    const QString printed = dir.filePath(QStringLiteral("printed"));
    said += printWithWordProcessor({rtf, doc}, printed);
    for (const char *name : {"RTEST21.pdf", "RTEST21-saved.pdf"}) {
        const QString pdf = QDir(printed).filePath(QLatin1String(name));
        SCOPED_TRACE(pdf.toStdString());
        const QList<PdfPage> sheets = readPdfWords(pdf);
        ASSERT_FALSE(sheets.isEmpty()) << said.toStdString();
        EXPECT_EQ(sheets.size(), pages) << "one sheet a page";
        for (int k = 0; k < sheets.size(); ++k)
            EXPECT_EQ(wordsAfter(sheets[k], QStringLiteral("Pagina")).join(QLatin1Char(' ')).toStdString(),
                      QStringLiteral("%1 de %2").arg(k + 1).arg(sheets.size()).toStdString())
                << "sheet " << k + 1 << " after \"Pagina\"";
    }
}

} // namespace
