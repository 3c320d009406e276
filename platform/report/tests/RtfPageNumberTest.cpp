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

// A report whose footer reads "Pagina N de M": "Pagina" from the left, then
// the number, "de" and the count centred in boxes side by side, as the
// audit's reports have it (a number's box of `numberBox` twips, "de"'s of
// `deBox`); and `rows` rows of `rowHeight` twips, a line of text at their
// top and foot, that fill every page to less than a line above the footer.
struct NumberCase
{
    const char *label;
    int numberBox, deBox;
    int rows, rowHeight;
    bool fullCheckOnly = false;
};

void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.label; }

const NumberCase kNumberCases[] = {
    // Eleven pages of one-line rows, the number in a box of one digit: page
    // 10 has as many digits more as the audit's reports' page 1,000 in
    // their box of three.
    {"TwoDigitsInABoxOfOne", 100, 300, 1000, 163},
    // The audit's reports' footer, past page 9,999: five digits in a box of
    // three, a page-long row on each page (a print of some minutes).
    {"FiveDigitsInABoxOfThree", 354, 354, 10050, 15000, true},
};

LayoutPtr numberedReport(const NumberCase &c)
{
    auto l = std::make_shared<Layout>(QStringLiteral("RTEST21"));
    l->printer().paperSize = 9;
    l->pageTopMargin = l->pageBottomMargin = l->pageLeftMargin = l->pageRightMargin = 360;
    l->printWidth = 10772;
    const FontSpec font{QStringLiteral("Verdana"), 7, false};
    auto ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"));
    ph->height = 600;
    addLabel(*ph, QStringLiteral("lblTitulo"), QStringLiteral("Informe de prueba"), 567, 100, 6000, 283)->font = font;
    // A footer a line taller on a sheet sends the page's last row on.
    auto d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"));
    d->height = c.rowHeight;
    addField(*d, QStringLiteral("FTexto"), QStringLiteral("Texto"), 567, 0, 8000, 163)->font = font;
    if (c.rowHeight > 163)
        addLabel(*d, QStringLiteral("lblFin"), QStringLiteral("Fin de la fila"), 567, c.rowHeight - 163, 8000, 163)->font = font;
    QList<qv::VariantList> rows;
    for (int i = 0; i < c.rows; ++i)
        rows << qv::VariantList{QStringLiteral("Fila %1").arg(i + 1)};
    d->addControl(ControlKind::DataControl, QStringLiteral("DQVT"))->recordset =
        std::make_shared<FakeRecordset>(QStringList{QStringLiteral("Texto")}, rows);
    auto pf = l->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"));
    pf->height = 405;
    ControlPtr rule = pf->addControl(ControlKind::Line, QStringLiteral("Line03"));
    rule->x1 = 567, rule->x2 = 10772, rule->y1 = rule->y2 = 0, rule->lineWeight = 3;
    const int number = 9142;
    ControlPtr hoja = addLabel(*pf, QStringLiteral("lblHoja"), QStringLiteral("Pagina"), number - 709, 71, 709, 283);
    ControlPtr pagina = addField(*pf, QStringLiteral("FPagina"), {}, number, 71, c.numberBox, 283);
    pagina->summaryType = 4;
    pagina->summaryRunning = 2;
    ControlPtr de = addLabel(*pf, QStringLiteral("lblDe"), QStringLiteral("de"), number + c.numberBox, 71, c.deBox, 283);
    ControlPtr paginas = addField(*pf, QStringLiteral("FPaginas"), {}, de->left + c.deBox, 71, 355, 283);
    paginas->summaryType = 4;
    paginas->summaryRunning = 0;
    for (const ControlPtr &c : {pagina, de, paginas})
        c->alignment = 2;
    for (const ControlPtr &c : {pagina, hoja, de, paginas})
        c->font = font;
    return l;
}

class RtfPageNumber : public ::testing::TestWithParam<NumberCase>
{
};

// A page number of more digits than the first page's: the word processor
// wrapped it in a cell as wide as the first page's number and the room
// beside it ("Pagina 1" with "0" below on sheet 10), and the footer, a
// line taller, sent every full page's last row to a sheet of its own.
// Printed from the RTF and from the .doc LibreOffice saves of it: every
// sheet reads "Pagina K de N" on one line, one sheet a page.
TEST_P(RtfPageNumber, ANumberOfMoreDigitsThanTheFirstPagesStaysOnItsLine)
{
    const NumberCase &c = GetParam();
    if (c.fullCheckOnly && !qEnvironmentVariableIsSet("QUOVANT_RTF_CHECK_ALL"))
        GTEST_SKIP() << "a print of thousands of sheets: QUOVANT_RTF_CHECK_ALL=1 runs it";
    if (!haveWordProcessor())
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const LayoutPtr l = numberedReport(c);
    l->run();
    const int pages = int(l->pages()->count());
    ASSERT_GE(pages, c.rows * c.rowHeight / 15000);
    // The fixture fills its pages: each page's last row ends less than a
    // line of the footer's text above the footer.
    const Page &first = l->pages()->pages.at(0);
    int rowsEnd = 0, footerTop = INT_MAX;
    for (const PageItem &it : first.items)
        if (it.sectionKind == SectionKind::PageFooter)
            footerTop = std::min(footerTop, it.rect.top());
        else if (it.sectionKind == SectionKind::Detail)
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
        const QStringList faults = pageNumberFaults(sheets);
        EXPECT_TRUE(faults.isEmpty()) << faults.size() << " sheets:\n"
                                      << faults.mid(0, 10).join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Footers, RtfPageNumber, ::testing::ValuesIn(kNumberCases),
                         [](const ::testing::TestParamInfo<NumberCase> &info) { return std::string(info.param.label); });

} // namespace
