// "Imprimir" in the report preview and in the list viewer, chosen in Qt's
// print dialog as a person chooses: the dialog offers the document's pages,
// and the PDF file holds the pages chosen, in the order and copies asked,
// read back by their page numbers.
#include "PdfPageCheck.h"
#include "report/PageDocument.h"
#include "report/Printing.h"
#include "report/widgets/PreviewWindow.h"
#include "runtime/FPrintReport.h"
#include "ui/UiServices.h"
#include "ui/testing/WhenModal.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qv::ui::testing::pasteInto;
using qv::ui::testing::whenModal;

constexpr int kPages = 4;

// Four pages, each with its number as the reports' footers print it.
qv::report::PageDocumentPtr numberedPages()
{
    auto doc = std::make_shared<qv::report::PageDocument>();
    doc->title = QStringLiteral("Listado");
    for (int n = 1; n <= kPages; ++n) {
        qv::report::PageItem number;
        number.rect = QRect(1440, 1440, 4320, 400);
        number.text = QStringLiteral("Página %1 de %2").arg(n).arg(kPages);
        number.style.font = qv::report::FontSpec{QStringLiteral("Verdana"), 12, false};
        doc->pages << qv::report::Page{{number}};
    }
    return doc;
}

// The page numbers read off the PDF's pages, in the file's order; 0 for a
// page without one.
QList<int> printedPageNumbers(const QString &pdf)
{
    QList<int> numbers;
    for (const qv::report::testing::PdfPage &page : qv::report::testing::readPdfPages(pdf)) {
        QStringList words;
        for (const qv::report::testing::PdfWord &w : page.words)
            words << w.text;
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Página (\\d+) de")).match(words.join(' '));
        numbers << (m.hasMatch() ? m.captured(1).toInt() : 0);
    }
    return numbers;
}

// "Imprimir" asked of the report viewer in `window` by its keys (Ctrl+P).
void pressPrint(QWidget *window)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
}

// A number typed into a spin box over what it shows.
void typeInto(QSpinBox *box, int value)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
}

struct Choice
{
    int from = 0, to = 0; // "Páginas desde" from to; 0: "Imprimir todo"
    bool reverse = false; // "Inverso"
    int copies = 1;
    bool collate = true; // "Recopilar"
};

// What the dialog offered before anything was chosen.
struct Offered
{
    int lowest = 0, highest = 0; // the range boxes' bounds
    int from = 0, to = 0;        // and what they held
    bool allPages = false;       // "Imprimir todo" chosen
    bool pageList = true;        // the page list a print server reads
    bool pageSet = true;         // "Set de páginas"
};

// In the print dialog, as a person: the PDF file entry, the file's name,
// "Opciones >>", the choice, "Imprimir".
void choose(QWidget *dialog, const QString &file, const Choice &c, Offered &offered)
{
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *from = dialog->findChild<QSpinBox *>(QStringLiteral("from"));
    auto *to = dialog->findChild<QSpinBox *>(QStringLiteral("to"));
    auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
    auto *all = dialog->findChild<QAbstractButton *>(QStringLiteral("printAll"));
    auto *range = dialog->findChild<QAbstractButton *>(QStringLiteral("printRange"));
    auto *pages = dialog->findChild<QAbstractButton *>(QStringLiteral("pagesRadioButton"));
    auto *pageSet = dialog->findChild<QComboBox *>(QStringLiteral("pageSetCombo"));
    auto *reverse = dialog->findChild<QAbstractButton *>(QStringLiteral("reverse"));
    auto *collate = dialog->findChild<QAbstractButton *>(QStringLiteral("collate"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    ASSERT_TRUE(printers && name && from && to && copies && all && range && pages && pageSet && reverse && collate
                && buttons);
    // "Opciones >>", the box's button besides "Imprimir" and "Cancelar".
    QAbstractButton *print = buttons->button(QDialogButtonBox::Ok);
    QAbstractButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    QAbstractButton *options = nullptr;
    for (QAbstractButton *b : buttons->buttons())
        if (b != print && b != cancel)
            options = b;
    ASSERT_TRUE(options);

    // Printing to a file is the list's last entry.
    printers->setFocus();
    QTest::keyClick(printers, Qt::Key_End);
    name->setFocus();
    name->selectAll();
    pasteInto(name, file);
    QTest::mouseClick(options, Qt::LeftButton);
    ASSERT_TRUE(range->isVisible());
    offered = {from->minimum(), from->maximum(), from->value(), to->value(), all->isChecked(),
               pages->isEnabled(), pageSet->isEnabled()};
    EXPECT_EQ(to->minimum(), from->minimum());
    EXPECT_EQ(to->maximum(), from->maximum());

    if (c.from > 0) {
        QTest::mouseClick(range, Qt::LeftButton);
        ASSERT_TRUE(from->isEnabled());
        typeInto(from, c.from);
        typeInto(to, c.to);
        EXPECT_EQ(from->value(), c.from);
        EXPECT_EQ(to->value(), c.to);
    }
    if (c.reverse != reverse->isChecked())
        QTest::mouseClick(reverse, Qt::LeftButton);
    typeInto(copies, c.copies);
    if (c.collate != collate->isChecked())
        QTest::mouseClick(collate, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
}

struct PrintChoiceTest : ::testing::Test
{
    void SetUp() override { qv::ui::UiServices::install(nullptr); } // the windows really run
    void TearDown() override { qv::ui::UiServices::install(nullptr); }
};

TEST_F(PrintChoiceTest, ThePdfHoldsThePagesChosenInTheDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.filePath(QStringLiteral("Listado.rdf"));
    numberedPages()->save(saved);
    using InDialog = std::function<void(QWidget *)>;
    // "Imprimir" pressed in each viewer, `act` run on the print dialog.
    const std::function<void(const InDialog &)> preview = [](const InDialog &act) {
        qv::report::PreviewWindow window(numberedPages());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        whenModal("QPrintDialog", act);
        pressPrint(&window);
    };
    const std::function<void(const InDialog &)> listViewer = [&saved](const InDialog &act) {
        QvInformes::FPrintReport viewer(QvInformes::ModuleBuild::Seguimiento);
        whenModal("QvInformes::FPrintReport", [&](QWidget *window) {
            whenModal("QPrintDialog", act);
            pressPrint(window);
        });
        viewer.ReportPrint(QStringLiteral("Listado"), saved);
    };
    const struct
    {
        const char *name;
        const std::function<void(const InDialog &)> &viewer;
        Choice choice;
        QList<int> pages; // page numbers in the file, in order
    } cases[] = {
        {"preview, every page", preview, {}, {1, 2, 3, 4}},
        {"preview, pages 2 to 3", preview, {2, 3}, {2, 3}},
        {"list viewer, page 2", listViewer, {2, 2}, {2}},
        {"preview, pages 2 to 3 last first", preview, {2, 3, true}, {3, 2}},
        {"list viewer, two collated copies of pages 2 to 3", listViewer, {2, 3, false, 2, true}, {2, 3, 2, 3}},
        {"preview, two copies of pages 2 to 3 not collated", preview, {2, 3, false, 2, false}, {2, 2, 3, 3}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QStringLiteral("impreso%1.pdf").arg(++n));
        bool shown = false;
        Offered offered;
        c.viewer([&](QWidget *dialog) {
            shown = true;
            choose(dialog, file, c.choice, offered);
        });
        ASSERT_TRUE(shown);
        // Bounded to the document and opened on all of it; a PDF file is
        // never offered what only a print server applies.
        EXPECT_EQ(offered.lowest, 1);
        EXPECT_EQ(offered.highest, kPages);
        EXPECT_EQ(offered.from, 1);
        EXPECT_EQ(offered.to, kPages);
        EXPECT_TRUE(offered.allPages);
        EXPECT_FALSE(offered.pageList);
        EXPECT_FALSE(offered.pageSet);
        EXPECT_EQ(qv::report::lastPrintFile(), file);
        EXPECT_EQ(printedPageNumbers(file), c.pages);
    }
}

} // namespace
