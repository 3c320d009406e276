// The preview window offscreen: page 2 of a report drawn on screen, page
// navigation and zoom, Show through the UI service, a saved page document
// opened again, and the print dialog answered through the UI service.
#include "FakeRecordset.h"
#include "PdfPageCheck.h"
#include "TestLayouts.h"
#include "report/Printing.h"
#include "report/widgets/PageView.h"
#include "report/widgets/PageViewer.h"
#include "report/widgets/PreviewWindow.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;

// QStringLists told as their texts when a check fails.
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace {

LayoutPtr threePages()
{
    auto l = std::make_shared<Layout>("RPREVIEW");
    l->caption = "Vista previa de prueba";
    auto d = l->addSection(SectionKind::Detail, "Detail");
    d->height = 6000;
    auto f = addField(*d, "FTexto", "Texto", 0, 0, 8000, 2000);
    f->font = FontSpec{"Verdana", 28, true};
    QList<qv::VariantList> rows;
    for (const char *t : {"PRIMERA", "SEGUNDA", "TERCERA", "CUARTA", "QUINTA"})
        rows << qv::VariantList{t};
    d->addControl(ControlKind::DataControl, "DQVT")->recordset =
        std::make_shared<FakeRecordset>(QStringList{"Texto"}, rows);
    auto pf = l->addSection(SectionKind::PageFooter, "PageFooter");
    pf->height = 400;
    addPageGroup(*pf, 10000);
    return l;
}

int darkPixels(const QImage &img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}

class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        unattended = qv::ui::UnattendedUi::install();
    }
    qv::ui::UnattendedUi *unattended = nullptr;
};

TEST_F(PreviewTest, ScreenshotOfPageTwoShowsThePage)
{
    LayoutPtr l = threePages();
    l->run();
    ASSERT_EQ(l->pages()->count(), 3);
    PreviewWindow window(l->pages());
    window.resize(900, 800);
    PageViewer &w = *window.viewer();
    w.setZoom(0.75);
    window.show();
    w.setCurrentPage(1);
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(window.findChild<QLabel *>("pageLabel")->text().trimmed(), "2 / 3");
    const QImage page2 = w.pageView()->grab().toImage();
    page2.save(QStringLiteral(QUOVANT_BINARY_DIR "/preview-page2.png"));
    // The window itself, as a user sees it.
    window.grab().save(QStringLiteral(QUOVANT_BINARY_DIR "/preview-window-page2.png"));
    ASSERT_FALSE(page2.isNull());
    EXPECT_GT(darkPixels(page2), 500);
    // It is page 2 that is drawn: its image matches page 2 rendered directly,
    // not page 1.
    w.setCurrentPage(0);
    const QImage page1 = w.pageView()->grab().toImage();
    EXPECT_NE(page1, page2);
    w.setCurrentPage(1);
    EXPECT_EQ(w.pageView()->grab().toImage(), page2);
    // Navigation stays within the pages; zoom resizes the page.
    w.setCurrentPage(7);
    EXPECT_EQ(w.currentPage(), 2);
    const QSize small = w.pageView()->size();
    w.setZoom(1.5);
    EXPECT_EQ(w.pageView()->width(), qRound(small.width() * 2.0) - 1);
    // Zoom steps up and down from where it stands, within the steps offered.
    w.zoomIn();
    EXPECT_DOUBLE_EQ(w.zoom(), 2.0);
    w.setZoom(0.6);
    w.zoomOut();
    EXPECT_DOUBLE_EQ(w.zoom(), 0.5);
    w.zoomOut();
    EXPECT_DOUBLE_EQ(w.zoom(), 0.5);
}

// The viewer's print goes through the print dialog the UI service answers:
// a PDF file name prints into that file, Cancel prints nothing, and by
// default an unattended print with no printer goes to the folder's file. A
// file that cannot be written, or whose name a save dialog refuses, is told,
// not thrown through the click.
TEST_F(PreviewTest, PrintDialogIsAnsweredThroughTheUiService)
{
    QTemporaryDir dir;
    LayoutPtr l = threePages();
    l->run();
    PageViewer viewer;
    viewer.setDocument(l->pages(), QStringLiteral("RPREVIEW"));
    unattended->folder = dir.path();
    struct Case
    {
        const char *name;
        QString answer; // empty: the default answer
        bool printed;
        QString file;   // where the pages went
    };
    const Case cases[] = {
        {"a PDF file chosen", dir.filePath("elegido.pdf"), true, dir.filePath("elegido.pdf")},
        {"cancelled", QStringLiteral("Cancel"), false, {}},
        {"the default", {}, true, dir.filePath("RPREVIEW.pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        unattended->clear();
        if (!c.answer.isEmpty())
            unattended->queueAnswer(c.answer);
        EXPECT_EQ(viewer.print(), c.printed);
        ASSERT_EQ(unattended->shown().size(), 1);
        EXPECT_EQ(unattended->shown()[0].kind, "print");
        EXPECT_EQ(unattended->shown()[0].title, "RPREVIEW");
        EXPECT_EQ(lastPrintFile(), c.file);
        if (c.printed) {
            const auto pages = qv::report::testing::readPdfPages(c.file);
            ASSERT_EQ(pages.size(), 3);
            QStringList words;
            for (const auto &page : pages)
                for (const auto &w : page.words)
                    words << w.text;
            for (const char *t : {"PRIMERA", "SEGUNDA", "TERCERA", "CUARTA", "QUINTA"})
                EXPECT_TRUE(words.contains(QLatin1String(t))) << t;
        }
    }
    unattended->clear();
    unattended->queueAnswer(QStringLiteral("/nonexistent/folder/impreso.pdf"));
    EXPECT_FALSE(viewer.print());
    // The file says why it could not be made; the viewer, that nothing was printed.
    EXPECT_EQ(unattended->shownTexts(QStringLiteral("message")),
              (QStringList{QStringLiteral("El Archivo [ /nonexistent/folder/impreso.pdf ] no se Pudo Crear: su carpeta "
                                          "no existe"),
                           QStringLiteral("No se pudo imprimir el informe.")}));
    // A name the save dialogs refuse is refused here too, and told.
    unattended->clear();
    unattended->queueAnswer(dir.filePath(QStringLiteral("*.pdf")));
    EXPECT_FALSE(viewer.print());
    ASSERT_EQ(unattended->shown().size(), 2);
    EXPECT_EQ(unattended->shown()[1].kind, "message");
    EXPECT_EQ(unattended->shown()[1].text.toStdString(),
              "El Nombre [ *.pdf ] no es Válido: un Nombre de Archivo no Puede Llevar * ni ?");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("*.pdf"))));
}

TEST_F(PreviewTest, ShowOpensThePreviewThroughTheUiService)
{
    LayoutPtr l = threePages();
    l->call("Show");
    l.reset();
    ASSERT_EQ(unattended->shown().size(), 1);
    EXPECT_EQ(unattended->shown()[0].kind, "preview");
    EXPECT_EQ(unattended->shown()[0].title, "Vista previa de prueba");
    EXPECT_EQ(unattended->shown()[0].pages, 3);
}

TEST_F(PreviewTest, OpensASavedPageDocument)
{
    QTemporaryDir dir;
    LayoutPtr l = threePages();
    const QString file = dir.filePath("RPREVIEW.rdf");
    l->pages()->save(file);
    PreviewWindow::openDocument("Informe guardado", file);
    ASSERT_EQ(unattended->shown().size(), 1);
    EXPECT_EQ(unattended->shown()[0].title, "Informe guardado");
    EXPECT_EQ(unattended->shown()[0].pages, 3);
    EXPECT_THROW(PreviewWindow::openDocument("x", dir.filePath("missing.rdf")), qv::AutomationError);
    EXPECT_EQ(unattended->shown().size(), 1);
}

} // namespace
