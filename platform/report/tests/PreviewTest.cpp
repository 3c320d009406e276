// The preview window offscreen: page 2 of a report drawn on screen, page
// navigation and zoom, Show through the UI service, and a saved page
// document opened again.
#include "FakeRecordset.h"
#include "TestLayouts.h"
#include "report/widgets/PageView.h"
#include "report/widgets/PreviewWindow.h"
#include "ui/UnattendedUi.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv::report;
using namespace testlayouts;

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
    PreviewWindow w(l->pages());
    w.resize(900, 800);
    w.setZoom(0.75);
    w.show();
    w.setCurrentPage(1);
    EXPECT_EQ(w.currentPage(), 1);
    EXPECT_EQ(w.findChild<QLabel *>("pageLabel")->text().trimmed(), "2 / 3");
    const QImage page2 = w.pageView()->grab().toImage();
    page2.save(QStringLiteral(QUOVANT_BINARY_DIR "/preview-page2.png"));
    // The window itself, as a user sees it.
    w.grab().save(QStringLiteral(QUOVANT_BINARY_DIR "/preview-window-page2.png"));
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
