// The follow-up module's own build of the shared services, compiled apart
// from the reports module: its message box, preview window, registry class
// and helpers work on their own and show the follow-up module's differences.
#include "runtime/CRegistry.h"
#include "runtime/FPrintReport.h"
#include "runtime/FQVMsgBox.h"
#include "runtime/MFunctions.h"

#include "automation/AutomationError.h"
#include "system/SettingsStore.h"
#include "ui/UnattendedUi.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#ifdef QV_HAVE_REPORT_WIDGETS
#include "report/Layout.h"
#endif

using namespace QvInformes;

namespace {

// Runs each test with unattended user interface services, which answer from a queue and record
// what would have been shown. TearDown installs null so that they do not stay in place for the
// next test.
class FollowUpBuildTest : public ::testing::Test
{
protected:
    void SetUp() override { ui = qv::ui::UnattendedUi::install(); }
    void TearDown() override { qv::ui::UiServices::install(nullptr); }
    qv::ui::UnattendedUi *ui = nullptr;
    QTemporaryDir dir;
};

TEST_F(FollowUpBuildTest, MessageBoxShowsCancelBesideOkAndFadesInSteps)
{
    // Queued before the call, because ShowMessage returns only once it has an answer.
    ui->queueAnswer(QStringLiteral("Cancel"));
    EXPECT_EQ(ShowMessage(QStringLiteral("¿Grabar?"), 64, QStringLiteral("Quovant"), ModuleBuild::Seguimiento),
              FQVMsgBox::Cancel);
    // An ASSERT rather than an EXPECT, since the next check indexes the first entry.
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("OK")}));
    FQVMsgBox box(ModuleBuild::Seguimiento);
    box.QVButtons = 36;
    box.Load();
    // With the timer stopped, the call to fadeTick() below is the only step taken after Load, so
    // alpha can be checked against one exact value.
    box.tmrFade->stop();
    ASSERT_FALSE(box.tmrFade->isActive());
    box.fadeTick();
    EXPECT_EQ(box.alpha(), 20);
}

TEST_F(FollowUpBuildTest, PreviewShowsADocumentAndPassesOverAMissingOne)
{
    FPrintReport missing(ModuleBuild::Seguimiento);
    // A document that is not there must neither throw nor leave pages in the window.
    EXPECT_NO_THROW(missing.ReportPrint(QStringLiteral("Listado"), dir.filePath(QStringLiteral("none.rdf"))));
    EXPECT_EQ(missing.pageCount(), 0);
#ifdef QV_HAVE_REPORT_WIDGETS
    // With the report widgets built in, a real one-label layout is run and its pages saved, so the
    // window has a true document to open.
    auto layout = std::make_shared<qv::report::Layout>(QStringLiteral("RLISTADO"));
    layout->addSection(qv::report::SectionKind::PageHeader, QStringLiteral("PageHeader"))
        ->addControl(qv::report::ControlKind::Label, QStringLiteral("lblTitulo"))
        ->caption = QStringLiteral("Listado de observaciones");
    layout->call(QStringLiteral("Run"), {false});
    const QString document = dir.filePath(QStringLiteral("listado.rdf"));
    layout->get(QStringLiteral("Pages")).toObject()->call(QStringLiteral("Save"), {document});
    FPrintReport shown(ModuleBuild::Seguimiento);
    shown.ReportPrint(QStringLiteral("Listado"), document);
    EXPECT_EQ(shown.pageCount(), 1);
    EXPECT_EQ(shown.viewer()->objectName(), QStringLiteral("RqvtNET"));
    // Two entries are expected although one document was missing: the first preview is recorded as
    // well, and index 1 is the one with a page.
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[1].pages, 1);
#endif
}

TEST_F(FollowUpBuildTest, RegistryAndHelpers)
{
    // Points the settings store at the test's temporary folder, so the reads and the write below
    // stay away from the user's own settings.
    qv::sys::SettingsStore::setFolder(dir.path());
    CRegistry reg(QStringLiteral("QvSeguimiento"));
    reg.ClassKey = CRegistry::HKEY_CURRENT_USER;
    reg.SectionKey = QStringLiteral("Control Panel\\International");
    reg.ValueKey = QStringLiteral("sList");
    // Nothing was stored in the new folder, yet the list separator comes back as one character,
    // and the read fills in ValueType.
    EXPECT_EQ(reg.Value().toString().size(), 1);
    EXPECT_EQ(reg.ValueType, CRegistry::REG_SZ);
    // Type 0 must make the write throw. ADD_FAILURE catches the case where it does not, and the
    // error source must start with the name given to the constructor.
    reg.ValueType = 0;
    try {
        reg.setValue(QStringLiteral(";"));
        ADD_FAILURE() << "a write of type 0 raised nothing";
    } catch (const qv::AutomationError &e) {
        EXPECT_EQ(e.source(), QStringLiteral("QvSeguimiento.cRegistry"));
    }
    qv::sys::SettingsStore::setFolder(QString());

    const QString name = TempFileName(dir.path(), QStringLiteral("RDF"));
    EXPECT_TRUE(name.endsWith(QStringLiteral(".RDF")));
    // A second call with the same folder and extension must not repeat the first name.
    EXPECT_NE(TempFileName(dir.path(), QStringLiteral("RDF")), name);
#ifdef QV_HAVE_RICHTEXT
    // Trimmed because the closing \par may leave a line break after the text.
    EXPECT_EQ(RtfToText(QStringLiteral("{\\rtf1\\ansi abc\\par }")).trimmed(), QStringLiteral("abc"));
#endif
}

} // namespace
