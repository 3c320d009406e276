// The file dialogs, and Qt's print dialog's file field and its "..." dialog,
// list the database's own folder while a connection holds the database: the
// process keeps its locks on the file, so another process closing it leaves
// the log alone, and writes on both sides reach the file.
#include "data/LogHold.h"
#include "data/SqliteConnection.h"
#include "data/testing/OtherProcess.h"
#include "report/PageDocument.h"
#include "report/widgets/PageViewer.h"
#include "report/widgets/PreviewWindow.h"
#include "runtime/FPrintReport.h"
#include "system/UserNotice.h"
#include "ui/FileDialogs.h"
#include "ui/UnattendedUi.h"
#include "ui/testing/HeldCopy.h"
#include "ui/testing/ProcessLocks.h"
#include "ui/testing/WhenModal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace qv::ui {
namespace {

using qv::data::testing::sqlInAnotherProcess;
using qv::ui::testing::posixLocksHeldOn;
using qv::ui::testing::sqliteLocksHeldOn;
using qv::ui::testing::pasteInto;
using qv::ui::testing::whenModal;
using qv::ui::testing::HeldCopy;

struct Dialog
{
    const char *what;
    std::function<std::unique_ptr<QFileDialog>(const QString &folder)> make;
};

// The dialogs the modules and the host open: the grid export's save, the
// workbook import's open, the reports' folder chooser.
const Dialog kDialogs[] = {
    {"save",
     [](const QString &folder) {
         FileRequest r;
         r.save = true;
         r.title = QStringLiteral("Show Open");
         r.filter = QStringLiteral("Excel Files (*.xlsx)");
         r.start = folder;
         return makeFileDialog(nullptr, r);
     }},
    {"open",
     [](const QString &folder) {
         FileRequest r;
         r.title = QStringLiteral("Show Open");
         r.filter = QStringLiteral("Excel Files (*.xls *.xlsx)");
         r.start = folder;
         return makeFileDialog(nullptr, r);
     }},
    {"folder", [](const QString &folder) { return makeFolderDialog(nullptr, QStringLiteral("Open Folder"), folder); }},
};

TEST(FileDialogLocks, ListingTheDatabasesFolderKeepsItsLocks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Copied before this process opens any connection to it.
    const QString path = dir.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    UnattendedUi *ui = UnattendedUi::install(); // records any notice of a lost hold

    data::SqliteConnection db;
    ASSERT_TRUE(db.open(path)) << db.lastError().toStdString();
    // A read transaction left open, as a screen's record set keeps one.
    ASSERT_TRUE(db.exec(QStringLiteral("BEGIN")));
    ASSERT_TRUE(db.exec(QStringLiteral("Select Count(*) From Gerencias")));
    ASSERT_GT(posixLocksHeldOn(path), 0);
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-shm")));

    for (const Dialog &d : kDialogs) {
        SCOPED_TRACE(d.what);
        const std::unique_ptr<QFileDialog> dialog = d.make(dir.path());
        EXPECT_EQ(dialog->directory().canonicalPath(), QFileInfo(dir.path()).canonicalFilePath());
        auto *model = dialog->findChild<QFileSystemModel *>();
        ASSERT_TRUE(model);
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !loaded.isEmpty(); }));
        dialog->reject();
        EXPECT_GT(posixLocksHeldOn(path), 0) << "the dialog dropped the process's locks on the database";
    }
    ASSERT_TRUE(db.exec(QStringLiteral("COMMIT")));

    // Another process opens, writes and closes: it is not the last user.
    ASSERT_EQ(sqlInAnotherProcess(path, QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (9102, 'Del Otro')")),
              QString());
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-wal")));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("-shm")));
    // What this process writes next is seen at once by a third one.
    ASSERT_TRUE(db.exec(QStringLiteral("Insert Into Gerencias (GerenciaId, Gerencia) Values (9101, 'Del Primero')")))
        << db.lastError().toStdString();
    EXPECT_EQ(sqlInAnotherProcess(path, QStringLiteral("Select Gerencia From Gerencias Where GerenciaId = 9101")),
              QStringLiteral("Del Primero"));
    db.close();
    EXPECT_EQ(sqlInAnotherProcess(path, QStringLiteral("Select GerenciaId From Gerencias Where GerenciaId > 9100 Order By 1")),
              QStringLiteral("9101\n9102"));
    EXPECT_EQ(sqlInAnotherProcess(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_TRUE(ui->shown().isEmpty());
    UiServices::install(nullptr);
}

report::PageDocumentPtr onePage()
{
    auto pages = std::make_shared<report::PageDocument>();
    pages->title = QStringLiteral("Listado");
    pages->pages << report::Page{};
    return pages;
}

// Clicks "Imprimir" on the toolbar of the report viewer in `window`.
void clickPrint(QWidget *window)
{
    auto *bar = window->findChild<QToolBar *>(QStringLiteral("viewerToolBar"));
    ASSERT_TRUE(bar);
    auto *print = bar->findChild<QAction *>(QStringLiteral("print"));
    ASSERT_TRUE(print && print->isEnabled());
    QWidget *button = bar->widgetForAction(print);
    ASSERT_TRUE(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The print dialog's output file field given the folder as a person types
// it, until its completer lists what the folder holds.
void completeFolder(QWidget *printDialog, const QString &folder)
{
    auto *field = printDialog->findChild<QLineEdit *>(QStringLiteral("filename"));
    ASSERT_TRUE(field && field->isEnabled());
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // At a person's pace: the completer lists each folder as it is typed.
    QTest::keyClicks(field, folder + QStringLiteral("/demo"), Qt::NoModifier, 30);
    QCompleter *completer = field->completer();
    ASSERT_TRUE(completer);
    // demo.sqlite, -wal and -shm, painted in the completer's list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return completer->popup()->isVisible() && completer->completionCount() == 3; }))
        << completer->completionCount();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(completer->popup()));
    QTest::keyClick(field, Qt::Key_Escape);
}

// The print dialog's "..." dialog, taken to the folder as a person does
// (its path pasted in the file name field, then Enter), until it lists it.
void browseFolder(QWidget *printDialog, const QString &folder)
{
    auto *browse = printDialog->findChild<QAbstractButton *>(QStringLiteral("fileBrowser"));
    ASSERT_TRUE(browse && browse->isVisible());
    bool listed = false;
    whenModal("QFileDialog", [&](QWidget *dialog) {
        auto *model = dialog->findChild<QFileSystemModel *>();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(model && name);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        pasteInto(name, folder);
        QTest::keyClick(name, Qt::Key_Return);
        listed = QTest::qWaitFor([&] {
            for (const QList<QVariant> &signal : loaded)
                if (QFileInfo(signal.value(0).toString()) == QFileInfo(folder))
                    return true;
            return false;
        });
    });
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_TRUE(listed) << "the dialog did not list " << folder.toStdString();
}

// Qt's print dialog, opened by "Imprimir" in the report preview and in the
// list viewer: its output file field completing names in the database's
// folder, and its "..." dialog listing that folder, leave SQLite's locks on
// the database and its -shm in place.
TEST(FileDialogLocks, PrintDialogsFileFieldAndItsDialogKeepTheLocks)
{
    UiServices::install(nullptr); // the windows really run
    QTemporaryDir documents;
    const QString saved = documents.filePath(QStringLiteral("Listado.rdf"));
    onePage()->save(saved);
    using InPrintDialog = std::function<void(QWidget *)>;
    const struct
    {
        const char *what;
        std::function<void(const InPrintDialog &)> print;
    } viewers[] = {
        {"report preview",
         [](const InPrintDialog &act) {
             report::PreviewWindow preview(onePage());
             preview.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
             whenModal("QPrintDialog", act);
             clickPrint(&preview);
         }},
        {"list viewer",
         [&saved](const InPrintDialog &act) {
             QvInformes::FPrintReport viewer(QvInformes::ModuleBuild::Seguimiento);
             whenModal("QvInformes::FPrintReport", [&](QWidget *window) {
                 whenModal("QPrintDialog", act);
                 clickPrint(window);
             });
             viewer.ReportPrint(QStringLiteral("Listado"), saved);
         }},
    };
    const struct
    {
        const char *what;
        void (*act)(QWidget *, const QString &);
    } steps[] = {{"output file field", completeFolder}, {"its \"...\" dialog", browseFolder}};
    for (const auto &viewer : viewers) {
        for (const auto &step : steps) {
            SCOPED_TRACE(std::string(viewer.what) + ", " + step.what);
            HeldCopy held;
            ASSERT_TRUE(held.error.isEmpty()) << held.error.toStdString();
            ASSERT_TRUE(sqliteLocksHeldOn(held.path));
            bool shown = false;
            viewer.print([&](QWidget *printDialog) {
                shown = true;
                step.act(printDialog, held.dir.path());
            });
            EXPECT_TRUE(shown);
            EXPECT_TRUE(sqliteLocksHeldOn(held.path))
                << "database " << posixLocksHeldOn(held.path) << ", -shm "
                << posixLocksHeldOn(held.path + QStringLiteral("-shm")) << " locks left";
        }
    }
}

// "Imprimir" with an output file of the database's, by its name, by a hard
// link under another one or by the name of a log it has not made, is
// refused before Qt opens that file to see whether it may write it; the
// dialog stays open and the file is not touched (neither opened, which
// would drop the process's locks, nor printed over, nor made).
TEST(FileDialogLocks, PrintingIntoTheDatabaseIsRefused)
{
    UiServices::install(nullptr);
    HeldCopy held;
    ASSERT_TRUE(held.error.isEmpty()) << held.error.toStdString();
    const QString shmLink = QDir(held.dir.path()).filePath(QStringLiteral("paginas.pdf"));
    ASSERT_EQ(::link(QFile::encodeName(held.path + QStringLiteral("-shm")).constData(), QFile::encodeName(shmLink).constData()), 0);
    const struct
    {
        const char *what;
        QString named;
    } cases[] = {
        {"the database", held.path},
        {"a hard link to its -shm", shmLink},
        {"its -journal, which WAL never makes", held.path + QStringLiteral("-journal")},
    };
    report::PreviewWindow preview(onePage());
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        struct stat before{}, after{};
        const bool there = ::stat(QFile::encodeName(c.named).constData(), &before) == 0;
        QString told;
        bool openAfter = false;
        whenModal("QPrintDialog", [&](QWidget *dialog) {
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            ASSERT_TRUE(field && buttons && buttons->button(QDialogButtonBox::Ok));
            field->selectAll();
            pasteInto(field, c.named);
            whenModal("QMessageBox", [&](QWidget *box) { told = static_cast<QMessageBox *>(box)->text(); }, 5000);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            openAfter = dialog->isVisible();
        });
        clickPrint(&preview);
        EXPECT_EQ(told.toStdString(),
                  QStringLiteral("El Archivo [ %1 ] es de la Base de Datos en Uso: no se Puede Reemplazar. Elija Otro Nombre")
                      .arg(QDir::toNativeSeparators(c.named))
                      .toStdString());
        EXPECT_TRUE(openAfter);
        ASSERT_EQ(::stat(QFile::encodeName(c.named).constData(), &after) == 0, there) << "made or removed";
        if (!there)
            continue;
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_TRUE(sqliteLocksHeldOn(held.path));
    }
    ASSERT_TRUE(held.db.exec(QStringLiteral("COMMIT")));
    held.db.close();
    EXPECT_EQ(sqlInAnotherProcess(held.path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// The kind of an entry comes from its name: a database's log is never read
// to find out what it is.
TEST(FileDialogLocks, KindsComeFromTheName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("informes"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto file = [&](const char *name, const QByteArray &content) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return QFileInfo(f.fileName());
    };
    // Content that says PDF to whoever reads it, as Qt's own provider does.
    const QFileInfo wal = file("demo.sqlite-wal", "%PDF-1.4\n");
    const QFileInfo pdf = file("RC04R11.pdf", QByteArray());
    const QString pdfKind = QMimeDatabase().mimeTypeForName(QStringLiteral("application/pdf")).comment();
    ASSERT_EQ(QFileIconProvider().type(wal), pdfKind) << "Qt's provider no longer reads the file";
    const NameOnlyIconProvider *provider = NameOnlyIconProvider::shared();
    EXPECT_NE(provider->type(wal), pdfKind);
    EXPECT_EQ(provider->type(pdf), pdfKind);
    EXPECT_EQ(provider->type(QFileInfo(folder)), QFileIconProvider().type(QFileInfo(folder)));
    EXPECT_FALSE(provider->icon(wal).isNull());
}

// Where a dialog starts: the folder it is given, else the folder last
// chosen, else the home folder; a bare file name goes there too, never in
// the program's working folder.
TEST(FileDialogLocks, DialogsStartWhereTheUserLastChose)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    forgetDialogFolder();
    EXPECT_EQ(dialogStart(QString()), QDir::homePath());
    EXPECT_EQ(dialogStart(QStringLiteral("RC04R11.pdf")), QDir(QDir::homePath()).filePath(QStringLiteral("RC04R11.pdf")));
    EXPECT_EQ(dialogStart(dir.path()), dir.path());
    EXPECT_EQ(dialogStart(dir.filePath(QStringLiteral("gone/x.xlsx"))), QDir::homePath());

    // A folder chosen in one dialog is where the next one starts.
    const std::unique_ptr<QFileDialog> chooser = makeFolderDialog(nullptr, QStringLiteral("Open Folder"), dir.path());
    // Chosen as a person does: the dialog's accepting button.
    QTimer::singleShot(0, chooser.get(), [&] {
        auto *buttons = chooser->findChild<QDialogButtonBox *>();
        for (QAbstractButton *b : buttons ? buttons->buttons() : QList<QAbstractButton *>())
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole)
                QTest::mouseClick(b, Qt::LeftButton);
    });
    const auto chosen = runFileDialog(*chooser);
    ASSERT_TRUE(chosen);
    const QString canonical = QFileInfo(dir.path()).canonicalFilePath();
    EXPECT_EQ(QFileInfo(chosen->first()).canonicalFilePath(), canonical);
    EXPECT_EQ(QFileInfo(dialogStart(QString())).canonicalFilePath(), canonical);
    forgetDialogFolder();
}

// A notice of a layer without windows reaches the person through the UI
// service: unattended, it is recorded as a message.
TEST(FileDialogLocks, NoticesOfTheDataLayerAreShownAsMessages)
{
    UnattendedUi *ui = UnattendedUi::install();
    sys::tellUser(data::LogHold::lostMessage());
    EXPECT_EQ(ui->shownTexts(QStringLiteral("message")), QStringList{data::LogHold::lostMessage()});
    EXPECT_EQ(ui->shown().value(0).title, QStringLiteral("Quovant"));
    UiServices::install(nullptr);
}

} // namespace
} // namespace qv::ui
