// The preview window: a missing document in both builds, and the viewer
// filling the window when it is resized.
#include "runtime/FPrintReport.h"

#include "automation/AutomationError.h"
#include "ui/UnattendedUi.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace QvInformes;

namespace {

// Runs the preview window against a recording UI instead of a person. SetUp installs the recorder
// and keeps a pointer to it, the tests call the window directly and read back through that pointer
// what was shown, and TearDown uninstalls it so that later tests start without it.
class PreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ui = qv::ui::UnattendedUi::install();
    }
    void TearDown() override { qv::ui::UiServices::install(nullptr); }
    qv::ui::UnattendedUi *ui = nullptr;
};

TEST_F(PreviewTest, MissingDocumentIsAnErrorInTheReportsBuildAndAnEmptyViewerInTheOther)
{
    FPrintReport reports(ModuleBuild::Informes);
    EXPECT_THROW(reports.ReportPrint(QStringLiteral("Listado"), QStringLiteral("/nonexistent/doc.rdf")),
                 qv::AutomationError);
    // Checked before the second window runs: both share one recorder, so the single entry expected
    // below can only come from the follow-up build.
    EXPECT_TRUE(ui->shown().isEmpty());

    FPrintReport followUp(ModuleBuild::Seguimiento);
    EXPECT_NO_THROW(followUp.ReportPrint(QStringLiteral("Listado"), QStringLiteral("/nonexistent/doc.rdf")));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].kind, QStringLiteral("preview"));
    EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Listado"));
    // Zero pages marks the viewer as empty, while the title still comes from the caller's
    // argument.
    EXPECT_EQ(ui->shown()[0].pages, 0);
    EXPECT_EQ(followUp.windowTitle(), QStringLiteral("Listado"));
    EXPECT_EQ(followUp.viewer()->objectName(), QStringLiteral("RqvtNET"));
}

TEST_F(PreviewTest, ViewerFillsTheWindow)
{
    FPrintReport window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(640, 300);
    // Lets pending resize and layout events run before the geometry is read.
    QApplication::processEvents();
    EXPECT_EQ(window.viewer()->geometry(), QRect(0, 0, 640, 300));
    EXPECT_EQ(window.viewer()->objectName(), QStringLiteral("arvPrevisiones"));
}

} // namespace
