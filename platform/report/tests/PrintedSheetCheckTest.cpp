// The checks of a word processor's print, shown our own page printed right
// and printed with one fault of those a word processor made: a sheet
// without its footer and one with the footer alone, a page number of our
// page, a box over a paragraph, a row across the logo or up into the page
// header's band, texts moved out of their box, a tick left behind by its
// row, the footer at the paper's foot, no logo, a date printed into the
// caption over it; and, where an edit carried rows onto the next sheet, a
// box's top edge left behind, a row's number on another sheet than its
// text's start, a heading (as the page flow placed it) left at a sheet's
// foot, and a full page's sheet left mostly empty. The prints are our own
// PDFs of the pages changed.
#include "PrintedSheetCheck.h"
#include "report/Exporter.h"
#include "report/ReportTypes.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace qv::report;
using namespace qv::report::testing;

// Readable texts in test failures.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace {

constexpr int kMm = 57; // twips, nearly

PageItem text(SectionKind section, const char *control, const QString &shown, const QRect &rect, int pageField = 0)
{
    PageItem it;
    it.kind = PageItem::Text;
    it.sectionKind = section;
    it.control = QLatin1String(control);
    it.text = shown;
    it.rect = rect;
    it.pageField = pageField;
    return it;
}

PageItem picture(SectionKind section, const char *control, const QRect &rect, const QSize &pixels)
{
    PageItem it;
    it.kind = PageItem::Picture;
    it.sectionKind = section;
    it.control = QLatin1String(control);
    it.rect = rect;
    it.image = QImage(pixels, QImage::Format_RGB32);
    it.image.fill(Qt::white);
    QPainter p(&it.image);
    p.setBrush(Qt::darkBlue);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(QPoint(0, 0), pixels).adjusted(1, 1, -1, -1));
    p.drawRect(pixels.width() / 2, pixels.height() / 3, pixels.width() / 2, pixels.height() / 3);
    return it;
}

PageItem box(const QRect &rect, bool white = false)
{
    PageItem it;
    it.kind = PageItem::Shape;
    it.sectionKind = SectionKind::Detail;
    it.rect = rect;
    if (white) {
        it.style.backStyle = 1;
        it.style.lineStyle = 0;
    }
    return it;
}

// Our page: a logo and a title in the page header; a paragraph; a box
// holding a caption and its value; a ticked row; "Pagina 1 de 1".
Page ourPage()
{
    Page page;
    page.items << picture(SectionKind::PageHeader, "ILogo", QRect(16 * kMm, 8 * kMm, 40 * kMm, 15 * kMm), QSize(120, 45))
               << text(SectionKind::PageHeader, "FEntidad", QStringLiteral("Banco Regional del Centro"),
                       QRect(16 * kMm, 25 * kMm, 120 * kMm, 5 * kMm))
               << text(SectionKind::Detail, "FDescripcion",
                       QStringLiteral("Existen catorce partidas sin conciliar por un total importante."),
                       QRect(16 * kMm, 40 * kMm, 170 * kMm, 5 * kMm))
               << box(QRect(15 * kMm, 60 * kMm, 100 * kMm, 16 * kMm))
               << text(SectionKind::Detail, "lblFecha", QStringLiteral("Fecha Entrega"), QRect(18 * kMm, 62 * kMm, 40 * kMm, 5 * kMm))
               << text(SectionKind::Detail, "FFecha", QStringLiteral("23/03/2009"), QRect(18 * kMm, 69 * kMm, 40 * kMm, 5 * kMm))
               << picture(SectionKind::Detail, "ITilde", QRect(16 * kMm, 110 * kMm, 8 * kMm, 4 * kMm), QSize(24, 12))
               << text(SectionKind::Detail, "FProceso", QStringLiteral("Caja y Tesoro revisada"),
                       QRect(26 * kMm, 110 * kMm, 100 * kMm, 5 * kMm))
               << text(SectionKind::PageFooter, "lblHoja", QStringLiteral("Pagina"), QRect(150 * kMm, 280 * kMm, 15 * kMm, 5 * kMm))
               << text(SectionKind::PageFooter, "FPagina", QStringLiteral("1"), QRect(166 * kMm, 280 * kMm, 6 * kMm, 5 * kMm), 1)
               << text(SectionKind::PageFooter, "lblDe", QStringLiteral("de"), QRect(173 * kMm, 280 * kMm, 6 * kMm, 5 * kMm))
               << text(SectionKind::PageFooter, "FPaginas", QStringLiteral("1"), QRect(180 * kMm, 280 * kMm, 6 * kMm, 5 * kMm), 2);
    // The page header's band ends 5 mm under its last text.
    for (PageItem &it : page.items)
        if (it.sectionKind == SectionKind::PageHeader)
            it.bandBottom = 35 * kMm;
    return page;
}

PageItem rule(int y, int left, int right)
{
    PageItem it;
    it.kind = PageItem::Line;
    it.sectionKind = SectionKind::Detail;
    it.line = QLine(left, y, right, y);
    it.rect = QRect(left, y, right - left, 1);
    return it;
}

QString exported(const QList<Page> &pages, const QString &file)
{
    PageDocument doc;
    for (const Page &p : pages)
        doc.pages.append(p);
    ExporterPtr e = Exporter::create(QStringLiteral("pdf"));
    e->set(QStringLiteral("FileName"), file);
    e->exportPages(doc);
    return file;
}

QList<PageItem *> itemsOf(Page &page, std::initializer_list<const char *> controls)
{
    QList<PageItem *> out;
    for (PageItem &it : page.items)
        for (const char *c : controls)
            if (it.control == QLatin1String(c))
                out << &it;
    return out;
}

void moveDown(Page &page, std::initializer_list<const char *> controls, int twips)
{
    for (PageItem *it : itemsOf(page, controls))
        it->rect.translate(0, twips);
}

struct PrintCase
{
    const char *name;
    std::function<QList<Page>(const Page &)> print;
    QStringList faults; // a fault matching each, in order of the list of faults
};

// Our page as the checks read it: its texts and furniture, our PDF of it.
OurDocument ourDocument(const Page &page, const QTemporaryDir &dir)
{
    OurDocument ours;
    ours.texts << pageTexts(page);
    ours.furniture << pageFurniture(page);
    const QString pdf = exported({page}, dir.filePath(QStringLiteral("ours.pdf")));
    ours.pages = readPdfPages(pdf);
    ours.images = pageImages(pdf, kSheetDpi);
    return ours;
}

// Each case's print of our page, its faults as `check` finds them: none
// for a print without faults, else one matching each of the case's.
template <std::size_t N>
void checkPrints(const PrintCase (&cases)[N], const Page &page, const QTemporaryDir &dir,
                 const std::function<QStringList(const PrintedSheets &)> &check)
{
    for (const PrintCase &c : cases) {
        const QStringList faults = check(readPrint(exported(c.print(page), dir.filePath(QStringLiteral("print.pdf")))));
        if (c.faults.isEmpty()) {
            EXPECT_EQ(faults, QStringList()) << c.name;
        }
        for (const QString &wanted : c.faults)
            EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                    [&](const QString &f) { return QRegularExpression(wanted).match(f).hasMatch(); }))
                << c.name << ": no fault matches " << wanted.toStdString() << " among:\n"
                << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(PrintedSheets, EachFaultOfAPrintIsFoundAndOurOwnPrintHasNone)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "poppler-utils missing: prints are not read";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const Page page = ourPage();
    const OurDocument ours = ourDocument(page, dir);
    ASSERT_EQ(ours.furniture.first().boxes.size(), 1);
    ASSERT_EQ(ours.furniture.first().marks.size(), 1);

    const auto without = [](Page p, std::initializer_list<const char *> controls) {
        p.items.removeIf([&](const PageItem &it) {
            return std::any_of(controls.begin(), controls.end(), [&](const char *c) { return it.control == QLatin1String(c); });
        });
        return p;
    };
    const PrintCase cases[] = {
        {"as ours", [](const Page &p) { return QList<Page>{p}; }, {}},
        {"the footer carried onto a sheet of its own, numbered as our page",
         [&](const Page &p) {
             Page alone;
             for (const PageItem &it : p.items)
                 if (it.sectionKind == SectionKind::PageHeader || it.sectionKind == SectionKind::PageFooter)
                     alone.items << it;
             return QList<Page>{without(p, {"lblHoja", "FPagina", "lblDe", "FPaginas"}), alone};
         },
         {"^sheet 1: footer: \"Pagina\"", "^sheet 2: footer: \"2\"", "^sheet 2: holds only header and footer words"}},
        {"a white box painted over the paragraph",
         [](Page p) {
             p.items << box(QRect(14 * kMm, 38 * kMm, 175 * kMm, 9 * kMm), true);
             return QList<Page>{p};
         },
         {"^sheet 1: overprint: \"Existen\" under a box"}},
        {"the paragraph drawn across the logo",
         [](Page p) {
             itemsOf(p, {"FDescripcion"}).first()->rect.moveTop(13 * kMm);
             return QList<Page>{p};
         },
         {"^sheet 1: overprint: \"Existen\" across a picture"}},
        {"the paragraph carried up into the page header's band",
         [](Page p) {
             itemsOf(p, {"FDescripcion"}).first()->rect.moveTop(31 * kMm);
             return QList<Page>{p};
         },
         {"^sheet 1: header: \"Existen\" at 3[01].\\d mm stands in the page header, which ends at 35.\\d mm"}},
        {"the box's texts moved below it",
         [](Page p) {
             moveDown(p, {"lblFecha", "FFecha"}, 20 * kMm);
             return QList<Page>{p};
         },
         {"^sheet 1: box: \"Fecha Entrega\" .* stands outside our page 1's box at \\(15.\\d, 60.\\d\\) mm"}},
        {"the ticked row moved down, the tick left",
         [](Page p) {
             moveDown(p, {"FProceso"}, 12 * kMm);
             return QList<Page>{p};
         },
         {"^sheet 1: mark at \\(16.\\d, 110.\\d\\) mm of our page 1 is not on its row \"Caja y Tesoro\""}},
        {"the footer at the paper's foot",
         [](Page p) {
             moveDown(p, {"lblHoja", "FPagina", "lblDe", "FPaginas"}, 14 * kMm);
             return QList<Page>{p};
         },
         {"^sheet 1: footer: \"Pagina\"", "^sheet 1: edge: ink [0-2]\\.\\d mm from the paper's foot"}},
        {"no logo", [&](const Page &p) { return QList<Page>{without(p, {"ILogo"})}; }, {"^sheet 1: logo .*: [0-9] % of"}},
        {"a date typed under the box's caption printed into it",
         [](Page p) {
             p.items << text(SectionKind::Detail, "FTipeado", QStringLiteral("02/03/2009"), QRect(18 * kMm, 64 * kMm, 40 * kMm, 5 * kMm));
             return QList<Page>{p};
         },
         {"^sheet 1: overprint: \"Fecha\" overlaps \"02/03/2009\" by"}},
    };
    checkPrints(cases, page, dir, [&](const PrintedSheets &print) { return sheetFaults(ours, print); });
}

// A page of a page header (its band ending at 35 mm) and a page footer
// only, for a body of the test's own.
Page headedPage()
{
    Page page;
    page.items << text(SectionKind::PageHeader, "FEntidad", QStringLiteral("Banco Regional del Centro"),
                       QRect(16 * kMm, 25 * kMm, 120 * kMm, 5 * kMm))
               << text(SectionKind::PageFooter, "lblHoja", QStringLiteral("Pagina"), QRect(150 * kMm, 280 * kMm, 15 * kMm, 5 * kMm));
    page.items.first().bandBottom = 35 * kMm;
    return page;
}

// A page whose body is a numbered row closed by a rule, and a box under it,
// printed as an edit above them leaves it: the box carried onto the next
// sheet, whole or its top edge left behind; the row broken across sheets,
// its number where it starts or carried on without it.
TEST(PrintedSheets, WhatAnEditCarriesOnLeavesNothingBehindAndEachRowStartsOnOneSheet)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "poppler-utils missing: prints are not read";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Page page = headedPage();
    page.items << text(SectionKind::Detail, "FNumero", QStringLiteral("12"), QRect(16 * kMm, 40 * kMm, 10 * kMm, 5 * kMm))
               << text(SectionKind::Detail, "FObservacion", QStringLiteral("Diferencias de arqueo\nen la caja de la\nsucursal centro"),
                       QRect(30 * kMm, 40 * kMm, 80 * kMm, 15 * kMm))
               << rule(57 * kMm, 15 * kMm, 190 * kMm) << box(QRect(15 * kMm, 65 * kMm, 100 * kMm, 16 * kMm))
               << text(SectionKind::Detail, "lblFecha", QStringLiteral("Fecha Entrega"), QRect(18 * kMm, 67 * kMm, 40 * kMm, 5 * kMm))
               << text(SectionKind::Detail, "FFecha", QStringLiteral("23/03/2009"), QRect(18 * kMm, 74 * kMm, 40 * kMm, 5 * kMm));
    const OurDocument ours = ourDocument(page, dir);

    // The sheet of the row, and the next with the box at the body's top.
    const auto carried = [](const Page &p, bool edgeLeft) {
        Page first, next;
        for (const PageItem &it : p.items) {
            const bool boxed = it.kind == PageItem::Shape || it.control == QLatin1String("lblFecha")
                               || it.control == QLatin1String("FFecha");
            if (it.sectionKind != SectionKind::Detail || !boxed)
                first.items << it;
            if (it.sectionKind != SectionKind::Detail || boxed)
                next.items << it;
        }
        moveDown(next, {"", "lblFecha", "FFecha"}, -25 * kMm);
        if (edgeLeft)
            first.items << rule(65 * kMm, 15 * kMm, 115 * kMm);
        return QList<Page>{first, next};
    };
    const auto split = [](Page p) {
        Page next;
        for (const PageItem &it : p.items)
            if (it.sectionKind != SectionKind::Detail)
                next.items << it;
        PageItem *title = itemsOf(p, {"FObservacion"}).first();
        PageItem rest = *title;
        title->text = QStringLiteral("Diferencias de arqueo\nen la caja de la");
        title->rect.setHeight(10 * kMm);
        rest.text = QStringLiteral("sucursal centro");
        rest.rect = QRect(30 * kMm, 40 * kMm, 80 * kMm, 5 * kMm);
        next.items << rest;
        p.items.removeIf([](const PageItem &it) { return it.kind == PageItem::Shape || it.kind == PageItem::Line
                                                          || it.control == QLatin1String("lblFecha")
                                                          || it.control == QLatin1String("FFecha"); });
        return QList<Page>{p, next};
    };
    const PrintCase cases[] = {
        {"as ours", [](const Page &p) { return QList<Page>{p}; }, {}},
        {"the box carried whole onto the next sheet", [&](const Page &p) { return carried(p, false); }, {}},
        {"the box carried, its top edge left behind",
         [&](const Page &p) { return carried(p, true); },
         {"^sheet 1: a stroke at 6[45]\\.\\d mm below its last text \"Diferencias de arqueo"}},
        {"the row broken, its last line on the next sheet, its number where it starts", split, {}},
        {"the row's text carried onto the next sheet, its number left behind",
         [](Page p) {
             Page next;
             for (const PageItem &it : p.items)
                 if (it.sectionKind != SectionKind::Detail || it.control == QLatin1String("FObservacion"))
                     next.items << it;
             p.items.removeIf([](const PageItem &it) { return it.sectionKind == SectionKind::Detail
                                                              && it.control != QLatin1String("FNumero"); });
             return QList<Page>{p, next};
         },
         {"^sheet 2: the row of \"Diferencias de arqueo en la caja.*\" starts there without \"12\" \\(at \\(16\\.\\d, "
          "40\\.\\d\\) mm on our page 1\\)"}},
    };
    checkPrints(cases, page, dir, [&](const PrintedSheets &print) {
        return leftBehindFaults(ours, print) + rowStartFaults(ours, print);
    });
}

// Headings as the page flow placed them, printed at a sheet's foot with
// what they head opening the next sheet: a group's heading the page held
// with its row, an observation's title over its description (the band's
// first text that can grow), a caption with a value beside it; each named
// by the heading check. The same texts where the page kept nothing
// together (values in rows of their own) head nothing.
TEST(PrintedSheets, AHeadingIsToldByWhereThePagePlacedIt)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "poppler-utils missing: prints are not read";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto placed = [](const char *control, const QString &shown, int top, int band, quint8 keeping, bool caption = false) {
        PageItem it = text(SectionKind::Detail, control, shown, QRect(16 * kMm, top * kMm, 120 * kMm, 5 * kMm));
        it.band = band;
        it.keeping = keeping;
        it.caption = caption;
        return it;
    };
    using K = PageItem::Keeping;
    const auto page = [&](bool facts) {
        Page p = headedPage();
        const auto f = [&](quint8 k) { return facts ? k : quint8(0); };
        p.items << placed("FCiclo", QStringLiteral("A. Ciclo de Tesorería"), 40, 1, f(K::HeldWithNext))
                << placed("FProceso", QStringLiteral("Arqueo sorpresivo de la caja central"), 47, 2, f(K::PlacedWhole))
                << placed("FObservacion", QStringLiteral("b) Tesoro sin doble custodia"), 60, 3, f(K::PlacedWhole))
                << placed("FDescripcion", QStringLiteral("El tesoro se abre con una sola llave."), 67, 3,
                          f(K::PlacedWhole | K::Grows | K::FirstGrowing))
                << placed("lblAlcance", QStringLiteral("Alcance de la Revisión"), 80, 4, f(K::KeptWithText), facts);
        PageItem date = placed("FFecha", QStringLiteral("Fecha de Estudio : 02/03/2009"), 80, 4, 0);
        date.rect.moveLeft(140 * kMm);
        date.rect.setWidth(50 * kMm);
        p.items << date << placed("FAlcance", QStringLiteral("Tesorería, créditos y seguridad lógica."), 87, 4, f(K::Grows | K::FirstGrowing));
        return p;
    };
    // Our page printed with the texts from `from` on opening a second sheet.
    const auto broken = [](const char *from) {
        return [from](Page p) {
            Page next;
            for (const PageItem &it : p.items)
                if (it.sectionKind != SectionKind::Detail)
                    next.items << it;
            int cut = 0;
            for (const PageItem &it : p.items)
                if (it.control == QLatin1String(from))
                    cut = it.rect.top();
            for (const PageItem &it : p.items)
                if (it.sectionKind == SectionKind::Detail && it.rect.top() >= cut) {
                    PageItem moved = it;
                    moved.rect.translate(0, 40 * kMm - cut);
                    next.items << moved;
                }
            p.items.removeIf([cut](const PageItem &it) { return it.sectionKind == SectionKind::Detail && it.rect.top() >= cut; });
            return QList<Page>{p, next};
        };
    };
    for (const bool facts : {true, false}) {
        SCOPED_TRACE(facts ? "placed by the page flow" : "no facts");
        const Page ours = page(facts);
        const OurDocument document = ourDocument(ours, dir);
        const QStringList none;
        const PrintCase cases[] = {
            {"as ours", [](const Page &p) { return QList<Page>{p}; }, {}},
            {"the group's heading left behind", broken("FProceso"),
             facts ? QStringList{"^sheet 1: the heading \"A. Ciclo de Tesorería\" prints there, what it heads "
                                 "\\(\"Arqueo sorpresivo de la caja central\"\\) on sheet 2"}
                   : none},
            {"the title left behind", broken("FDescripcion"),
             facts ? QStringList{"^sheet 1: the heading \"b\\) Tesoro sin doble custodia\" prints there"} : none},
            {"the caption with a value beside it left behind", broken("FAlcance"),
             facts ? QStringList{"^sheet 1: the heading \"Alcance de la Revisión\" prints there"} : none},
        };
        checkPrints(cases, ours, dir, [&](const PrintedSheets &print) { return strandedFaults(document, print); });
    }
}

// A page its paragraphs fill, printed as an edit at its top leaves it: its
// last paragraphs carried onto the next sheet, the sheet it leaves full or
// a third full.
TEST(PrintedSheets, ASheetAnEditLeavesIsHalfFullWhereOurPageIs)
{
    if (!haveWordProcessor())
        GTEST_SKIP() << "poppler-utils missing: prints are not read";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Page page = headedPage();
    // Paragraphs 20 mm apart from under the header to near the footer.
    for (int i = 0; i < 12; ++i)
        page.items << text(SectionKind::Detail, "FDescripcion", QStringLiteral("Partida %1 sin conciliar en la cuenta").arg(i + 1),
                           QRect(16 * kMm, (40 + 20 * i) * kMm, 170 * kMm, 5 * kMm));
    const OurDocument ours = ourDocument(page, dir);
    // The paragraphs from `kept` on carried onto the next sheet, standing
    // from the top of its body.
    const auto carried = [](const Page &p, int kept) {
        Page first, next;
        int n = 0;
        for (const PageItem &it : p.items) {
            if (it.sectionKind != SectionKind::Detail) {
                first.items << it;
                next.items << it;
            } else if (n++ < kept) {
                first.items << it;
            } else {
                PageItem moved = it;
                moved.rect.moveTop((40 + 20 * (n - 1 - kept)) * kMm);
                next.items << moved;
            }
        }
        return QList<Page>{first, next};
    };
    const PrintCase cases[] = {
        {"as ours", [](const Page &p) { return QList<Page>{p}; }, {}},
        {"the last two paragraphs carried on", [&](const Page &p) { return carried(p, 10); }, {}},
        {"all but the first four carried on",
         [&](const Page &p) { return carried(p, 4); },
         {"^sheet 1: its body ends [23]\\d % down its room, our page 1's 9\\d %: what went on to sheet 2 left it less than "
          "half full"}},
    };
    checkPrints(cases, page, dir, [&](const PrintedSheets &print) { return halfEmptyFaults(ours, print); });
}

} // namespace
