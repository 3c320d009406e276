// The checks of a run's pages, each shown a page drawn right and the same
// page with one fault put in: a value below its caption, a text out of its
// field or below it or below its band, a heading left at a page's foot (a
// footer alone at a page's top and an empty body are KeepTogetherTest's);
// and in the PDF an empty date, a placeholder or RTF markup a reader would
// see.
#include "FakeRecordset.h"
#include "PageModelCheck.h"
#include "PdfPageCheck.h"
#include "TestLayouts.h"
#include "report/Exporter.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;
using qv::report::testing::leakFaults;
using qv::report::testing::pageModelFaults;
using qv::report::testing::readPdfPages;

// Readable texts in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace {

// The pages of `doc` with `change` made to page `index`.
PageDocumentPtr changed(const PageDocument &doc, int index, const std::function<void(Page &)> &change)
{
    auto copy = std::make_shared<PageDocument>();
    copy->paperWidth = doc.paperWidth;
    copy->paperHeight = doc.paperHeight;
    copy->leftMargin = doc.leftMargin;
    copy->rightMargin = doc.rightMargin;
    for (int p = 0; p < doc.pages.size(); ++p) {
        Page page = doc.pages.at(p);
        if (p == index)
            change(page);
        copy->pages.append(std::move(page));
    }
    return copy;
}

// Two growing fields one above the other and a caption with its value on
// the row below them.
LayoutPtr stacked()
{
    auto l = std::make_shared<Layout>(QStringLiteral("TStacked"));
    auto rh = l->addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 1100;
    addField(*rh, "FUno", {}, 100, 0, 2000, 285)->setText(QStringLiteral("Auditoría Integral de Procesos Operativos y de Tecnología"));
    addField(*rh, "FDos", {}, 100, 300, 2000, 285)->setText(QStringLiteral("Gerencia de Operaciones y Sucursales del Interior"));
    addLabel(*rh, "lblFila", "Auditores", 2300, 700, 1500, 285);
    addField(*rh, "FFila", {}, 4000, 700, 3000, 285)->setText(QStringLiteral("Ricardo Núñez"));
    for (const auto &c : rh->controls())
        c->font = kSmall;
    return l;
}

struct ModelCase
{
    const char *name;
    std::function<void(Page &)> fault; // none: the page as run
    QString found;                     // the fault named, empty for none
};

void PrintTo(const ModelCase &c, std::ostream *os) { *os << c.name; }

class PageModel : public ::testing::TestWithParam<ModelCase>
{
};

TEST_P(PageModel, NamesTheFaultPutIn)
{
    const ModelCase &c = GetParam();
    LayoutPtr l = stacked();
    const PageDocument &run = *l->pages();
    const QStringList faults = c.fault ? pageModelFaults(*changed(run, 0, c.fault)) : pageModelFaults(run);
    EXPECT_EQ(faults, c.found.isEmpty() ? QStringList() : QStringList{c.found});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PageModel,
    ::testing::Values(
        ModelCase{"sound", {}, {}},
        ModelCase{"value a line below its caption",
                  [](Page &p) { itemOf(p, "FFila")->rect.translate(0, 200); },
                  QStringLiteral("page 1: FFila not on the row of lblFila (ReportHeader, designed at 700)")},
        ModelCase{"value a few twips low", [](Page &p) { itemOf(p, "FFila")->rect.translate(0, 20); }, {}},
        ModelCase{"text out of its field",
                  [](Page &p) { itemOf(p, "FUno")->rect.setWidth(1200); },
                  QStringLiteral("page 1: FUno \"Auditoría Integral de\" runs out of its field")},
        ModelCase{"text below its field",
                  [](Page &p) { itemOf(p, "FDos")->rect.setHeight(285); },
                  QStringLiteral("page 1: FDos \"Gerencia de\" runs below its field")},
        ModelCase{"text below its band",
                  [](Page &p) { itemOf(p, "FFila")->bandBottom = itemOf(p, "FFila")->rect.top() + 150; },
                  QStringLiteral("page 1: FFila \"Ricardo Núñez\" drawn below its band (ReportHeader)")},
        ModelCase{"text in the margin",
                  [](Page &p) { itemOf(p, "FFila")->rect.moveLeft(11906 - 2500); },
                  QStringLiteral("page 1: FFila \"Ricardo Núñez\" runs past the margin")}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

// Groups of rows: a heading whose first row went to the next page is
// named; a heading its layout ends with a page break is not.
TEST(PageModel, NamesAHeadingLeftAtThePageFoot)
{
    for (const bool designedBreak : {false, true}) {
        SCOPED_TRACE(designedBreak ? "designed page break" : "kept with its row");
        Layout l(QStringLiteral("THeadings"));
        auto [header, footer] = l.addGroup(QStringLiteral("GRPTareaIdH"), QStringLiteral("GRPTareaIdF"));
        header->dataField = QStringLiteral("Tarea");
        header->height = 400;
        addField(*header, "FTarea", QStringLiteral("Tarea"), 0, 0, 4000)->font = kSmall;
        if (designedBreak)
            header->addControl(ControlKind::PageBreak, "PageBreak1")->top = 390;
        auto detail = l.addSection(SectionKind::Detail, "Detail");
        detail->height = 700;
        addField(*detail, "FTexto", QStringLiteral("Texto"), 0, 0, 4000)->font = kSmall;
        // The first group fills the page but for the second heading.
        const int body = l.printer().paperHeight() - l.pageTopMargin - l.pageBottomMargin;
        int first = 0;
        while (body - 400 - 700 * (first + 1) >= 400)
            ++first;
        QList<qv::VariantList> rows;
        for (int i = 0; i < first + 5; ++i)
            rows << qv::VariantList{i < first ? QStringLiteral("Uno") : QStringLiteral("Dos"), QStringLiteral("fila %1").arg(i)};
        detail->addControl(ControlKind::DataControl, "DQVT")->recordset =
            std::make_shared<FakeRecordset>(QStringList{"Tarea", "Texto"}, rows);
        const PageDocument &run = *l.pages();
        EXPECT_EQ(pageModelFaults(run), QStringList());
        if (designedBreak)
            continue;
        // The second heading, moved from the next page's top to this page's foot.
        int at = -1;
        for (int p = 0; p < run.pages.size() && at < 0; ++p)
            for (const PageItem &it : run.pages.at(p).items)
                if (it.control == QLatin1String("FTarea") && it.text == QLatin1String("Dos"))
                    at = p;
        ASSERT_GT(at, 0);
        PageItem heading;
        const PageDocumentPtr without = changed(run, at, [&](Page &p) {
            heading = *itemOf(p, "FTarea");
            p.items.removeIf([](const PageItem &it) { return it.control == QLatin1String("FTarea"); });
        });
        const PageDocumentPtr stranded = changed(*without, at - 1, [&](Page &p) {
            int bottom = 0;
            for (const PageItem &it : p.items)
                bottom = std::max(bottom, it.rect.bottom() + 1);
            heading.bandBottom += bottom - heading.rect.top();
            heading.rect.moveTop(bottom);
            p.items << heading;
        });
        EXPECT_EQ(pageModelFaults(*stranded), QStringList{QStringLiteral("page %1: heading GRPTareaIdH last on the page").arg(at)});
    }
}

// Texts a reader must never see, printed on purpose: each is named.
TEST(PdfText, NamesEmptyDatesPlaceholdersAndMarkup)
{
    QTemporaryDir dir;
    Layout l(QStringLiteral("TLeaks"));
    auto rh = l.addSection(SectionKind::ReportHeader, "ReportHeader");
    rh->height = 2000;
    const QStringList texts{"Fecha de Estudio 01/01/1900", "Fecha 01-01-1900", "Entidad @pEntidad",
                            "{\\rtf1\\ansi Texto}", "auditor@pepe.com.ar 02/01/1900"};
    for (int i = 0; i < texts.size(); ++i)
        addLabel(*rh, QStringLiteral("lbl%1").arg(i), texts[i], 567, i * 300, 8000)->font = kSmall;
    const QString pdf = dir.filePath(QStringLiteral("TLeaks.pdf"));
    ExporterPtr e = Exporter::create(QStringLiteral("pdf"));
    e->set(QStringLiteral("FileName"), pdf);
    e->call(QStringLiteral("Export"), {qv::Variant(qv::ObjectPtr(l.pages()))});
    EXPECT_EQ(leakFaults(readPdfPages(pdf)),
              QStringList({"page 1: \"01/01/1900\"", "page 1: \"01-01-1900\"", "page 1: \"@pEntidad\"",
                           "page 1: \"{\\rtf1\\ansi\""}));
}

} // namespace
