// The file dialogs under the unattended UI service: results of cancel, one
// and several files, what the dialog is asked (start, flags, filter), and
// the one-shot centring over the owner or the screen.
#include "runtime/MCommonDialog.h"
#include "ui/UnattendedUi.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace QvSeguimiento;

namespace {

const QChar kNul(u'\0');

// Unattended, keeping what each dialog was asked.
class RecordingUi : public qv::ui::UnattendedUi
{
public:
    std::optional<QStringList> chooseFiles(QWidget *parent, const qv::ui::FileRequest &r) override
    {
        requests << r;
        return UnattendedUi::chooseFiles(parent, r);
    }
    QList<qv::ui::FileRequest> requests;
};

class FileDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<RecordingUi>();
        ui = owned.get();
        qv::ui::UiServices::install(std::move(owned));
        // What every caller sets.
        OpenFileName &rec = mOpenFileName();
        rec = OpenFileName{};
        rec.lpstrFilter = QStringLiteral("Excel Files (*.xls)") + kNul + QStringLiteral("*.xls");
        rec.lpstrInitialDir = QStringLiteral("/opt/quovant\\");
        rec.lpstrTitle = QStringLiteral("Show Open");
        rec.Flags = 0x280204;
    }
    void TearDown() override { qv::ui::UiServices::install(nullptr); }
    RecordingUi *ui = nullptr;
    const QString sep = QDir::separator();
};

TEST_F(FileDialogsTest, CancelGivesAnEmptyCancelledResultForBothDialogs)
{
    for (bool save : {false, true}) {
        SCOPED_TRACE(save);
        const FileDialogResult r = save ? ShowSaveDialog(nullptr, -1) : ShowOpenDialog(nullptr, -1);
        EXPECT_EQ(r.FileCount, 0);
        EXPECT_EQ(r.FolderPath, "");
        EXPECT_TRUE(r.FileNames.isEmpty());
        EXPECT_EQ(r.Cancelled, -1);
        EXPECT_FALSE(CenteringHookInstalled());
    }
    ASSERT_EQ(ui->shown().size(), 2);
    EXPECT_EQ(ui->shown()[0].kind, "open-file");
    EXPECT_EQ(ui->shown()[1].kind, "save-file");
}

TEST_F(FileDialogsTest, OneOrSeveralFilesChosen)
{
    struct Case { bool save; QString answer; qint16 count; QString folder; QStringList names; QString buffer; };
    const Case cases[] = {
        {false, "/datos/obs/libro.xls", 1, "/datos/obs" + sep, {"libro.xls"}, "/datos/obs/libro.xls" + QString(kNul)},
        {false, "/datos/obs/c.xls\n/datos/obs/a.xls\n/datos/obs/b.xls", 3, "/datos/obs", {"c.xls", "a.xls", "b.xls"},
         QStringLiteral("/datos/obs") + kNul + "c.xls" + kNul + "a.xls" + kNul + "b.xls" + kNul + kNul},
        {true, "/salida/grilla.xls", 1, "/salida" + sep, {"grilla.xls"}, "/salida/grilla.xls" + QString(kNul)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        ui->queueAnswer(c.answer);
        const FileDialogResult r = c.save ? ShowSaveDialog(nullptr, 0) : ShowOpenDialog(nullptr, 0);
        EXPECT_EQ(r.Cancelled, 0);
        EXPECT_EQ(r.FileCount, c.count);
        EXPECT_EQ(r.FolderPath, c.folder);
        EXPECT_EQ(r.FileNames, c.names);
        EXPECT_EQ(mOpenFileName().lpstrFile, c.buffer);
        EXPECT_EQ(mOpenFileName().lStructSize, 76u);
        // The caller joins folder and name for one file.
        if (c.count == 1)
            EXPECT_EQ(r.FolderPath + r.FileNames[0], c.answer);
    }
}

TEST_F(FileDialogsTest, WhatTheDialogIsAsked)
{
    OpenFileName &rec = mOpenFileName();
    ui->queueAnswer(QStringLiteral("/datos/primero.xls"));
    ShowOpenDialog(nullptr, -1);
    ui->queueAnswer(QString()); // the second open dialog is cancelled
    ShowOpenDialog(nullptr, -1);
    rec.Flags = 0x280204;
    rec.lpstrDefExt = QStringLiteral("xlsx");
    ShowSaveDialog(nullptr, -1);
    rec.lpstrDefExt.clear();
    rec.Flags = 0;
    ShowSaveDialog(nullptr, -1);
    ASSERT_EQ(ui->requests.size(), 4);
    const auto &q = ui->requests;
    // Open: several files allowed whatever the caller set; starts on the
    // previous choice, else on the initial folder.
    EXPECT_FALSE(q[0].save);
    EXPECT_TRUE(q[0].multiple);
    EXPECT_EQ(q[0].start, "/opt/quovant/");
    EXPECT_EQ(q[1].start, "/datos/primero.xls");
    EXPECT_EQ(rec.Flags, 0x280006u);
    // Save: starts blank (on the folder); the callers' flags ask no
    // confirmation, flags left 0 become the default that does.
    EXPECT_TRUE(q[2].save);
    EXPECT_EQ(q[2].start, "/opt/quovant/");
    EXPECT_FALSE(q[2].confirmOverwrite);
    EXPECT_TRUE(q[3].confirmOverwrite);
    // The extension a name typed without one gets, when the caller names one.
    EXPECT_EQ(q[2].defaultSuffix, "xlsx");
    EXPECT_EQ(q[3].defaultSuffix, "");
    for (const auto &r : q) {
        EXPECT_EQ(r.title, "Show Open");
        EXPECT_EQ(r.filter, "Excel Files (*.xls)");
    }
}

TEST_F(FileDialogsTest, QtFilterFromPairs)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Excel Files (*.xls)") + kNul + "*.xls", "Excel Files (*.xls)"},
        {QStringLiteral("Libros") + kNul + "*.xls;*.xlsx" + kNul + "Todos" + kNul + "*.*" + kNul,
         "Libros (*.xls *.xlsx);;Todos (*.*)"},
        {QString(), QString()},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(QtFilter(in), out);
}

TEST_F(FileDialogsTest, CentredPositionRoundsToTheNearestPixel)
{
    EXPECT_EQ(CenteredPosition(QRect(100, 50, 800, 600), QRect(0, 0, 400, 300)), QPoint(300, 200));
    EXPECT_EQ(CenteredPosition(QRect(0, 0, 1024, 768), QRect(7, 7, 301, 201)), QPoint(362, 284));
    EXPECT_EQ(CenteredPosition(QRect(0, 0, 100, 100), QRect(0, 0, 300, 300)), QPoint(-100, -100));
}

TEST_F(FileDialogsTest, HookCentresTheNextWindowShownOnceThenGoes)
{
    QWidget owner;
    owner.setGeometry(200, 150, 600, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    for (qint16 mode : {qint16(-1), qint16(0)}) {
        SCOPED_TRACE(mode);
        InstallCenteringHook(mode, &owner);
        QDialog dialog;
        dialog.resize(200, 100);
        dialog.show();
        const QRect over = mode == -1 ? owner.frameGeometry() : dialog.screen()->geometry();
        EXPECT_EQ(dialog.frameGeometry().topLeft(), CenteredPosition(over, dialog.frameGeometry()));
        EXPECT_FALSE(CenteringHookInstalled());
        // The next window is left where it is put.
        QDialog next;
        next.setGeometry(10, 20, 50, 50);
        next.show();
        EXPECT_EQ(next.geometry().topLeft(), QPoint(10, 20));
    }
}

} // namespace
