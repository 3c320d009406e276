// What a file dialog does not give back: a name with wildcards to write, and
// the open database's own files to read or to write over. Typed as a person
// types them, each is refused in Spanish and the dialog stays open for
// another name; nothing is chosen.
#include "ui/FileDialogs.h"
#include "data/SqliteConnection.h"
#include "system/DatabaseFiles.h"
#include "ui/testing/HeldCopy.h"
#include "ui/testing/ProcessLocks.h"
#include "ui/testing/WhenModal.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <unistd.h>

namespace qv::ui {
namespace {

using testing::HeldCopy;
using testing::sqliteLocksHeldOn;
using testing::whenModal;

// The database's files are told by device and inode, whatever their name,
// never by reading them: the open file, its -wal and -shm, by hard or
// symbolic link too, and a file open without a log (rollback journal). The
// names SQLite gives its logs beside it count while no such file exists (a
// -journal under WAL, a -wal in rollback mode), reached by a link or
// through a linked folder too; the same names elsewhere or of a closed
// file do not, nor (on a file system that tells case apart) in other case.
TEST(FileDialogChoice, TheOpenDatabasesFilesAreToldWithoutOpeningThem)
{
    HeldCopy held;
    ASSERT_TRUE(held.error.isEmpty()) << held.error.toStdString();
    const QDir dir(held.dir.path());
    const QString demo = QStringLiteral(QUOVANT_BINARY_DIR "/bin/quovant-demo.sqlite");
    // Copied from the demo database: copying the held one would read it.
    ASSERT_TRUE(QFile::copy(demo, dir.filePath(QStringLiteral("closed.sqlite"))));
    ASSERT_TRUE(QFile::copy(demo, dir.filePath(QStringLiteral("rollback.sqlite"))));
    data::SqliteConnection rollback;
    ASSERT_TRUE(rollback.open(dir.filePath(QStringLiteral("rollback.sqlite"))));
    ASSERT_TRUE(rollback.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
    ASSERT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("rollback.sqlite-wal"))));
    const auto hardLink = [&](const char *target, const char *name) {
        return ::link(QFile::encodeName(dir.filePath(QString::fromLatin1(target))).constData(),
                      QFile::encodeName(dir.filePath(QString::fromLatin1(name))).constData()) == 0;
    };
    ASSERT_TRUE(hardLink("demo.sqlite", "informe.xlsx"));
    ASSERT_TRUE(hardLink("demo.sqlite-shm", "paginas.pdf"));
    ASSERT_TRUE(hardLink("demo.sqlite-wal", "texto.txt"));
    ASSERT_TRUE(hardLink("closed.sqlite", "cerrada.xlsx"));
    ASSERT_TRUE(QFile::link(held.path, dir.filePath(QStringLiteral("link.sqlite"))));
    ASSERT_TRUE(QFile::link(held.path + QStringLiteral("-wal"), dir.filePath(QStringLiteral("link.htm"))));
    // Dangling: opening it would make the -journal.
    ASSERT_TRUE(QFile::link(held.path + QStringLiteral("-journal"), dir.filePath(QStringLiteral("diario.pdf"))));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("enlace"))));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("otra")));
    QFile kept(dir.filePath(QStringLiteral("open.txt"))); // open here, but no database
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    const struct
    {
        const char *name;
        bool database;
    } cases[] = {
        {"demo.sqlite", true},    {"demo.sqlite-wal", true}, {"demo.sqlite-shm", true}, {"informe.xlsx", true},
        {"paginas.pdf", true},    {"texto.txt", true},       {"link.sqlite", true},     {"link.htm", true},
        {"rollback.sqlite", true}, {"closed.sqlite", false}, {"cerrada.xlsx", false},   {"open.txt", false},
        {"missing.sqlite", false},
        {"demo.sqlite-journal", true}, {"rollback.sqlite-wal", true}, {"rollback.sqlite-shm", true},
        {"diario.pdf", true}, {"enlace/demo.sqlite-journal", true}, {"otra/demo.sqlite-journal", false},
        {"closed.sqlite-journal", false}, {"demo.sqlite-journal.pdf", false}, {"DEMO.SQLITE-JOURNAL", false},
    };
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const auto &c : cases)
        EXPECT_EQ(sys::isOpenDatabaseFile(dir.filePath(QString::fromLatin1(c.name))), c.database) << c.name;
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), names);
    EXPECT_TRUE(sqliteLocksHeldOn(held.path));
    // Closed, a file is no longer the database in use.
    rollback.close();
    EXPECT_FALSE(sys::isOpenDatabaseFile(dir.filePath(QStringLiteral("rollback.sqlite"))));
}

TEST(FileDialogChoice, RefusedNamesAreToldAndTheDialogStaysOpen)
{
    UiServices::install(nullptr); // the dialogs really run
    HeldCopy held;
    ASSERT_TRUE(held.error.isEmpty()) << held.error.toStdString();
    const QDir dir(held.dir.path());
    const QStringList before = dir.entryList(QDir::Files);
    const QString db = QDir::toNativeSeparators(held.path);
    const struct
    {
        bool save;
        const char *typed;
        QString told; // "" when the name is taken
    } cases[] = {
        {true, "*", QStringLiteral("El Nombre [ *.xlsx ] no es Válido: un Nombre de Archivo no Puede Llevar * ni ?")},
        {true, "inf?rme", QStringLiteral("El Nombre [ inf?rme.xlsx ] no es Válido: un Nombre de Archivo no Puede Llevar * ni ?")},
        {true, "demo.sqlite",
         QStringLiteral("El Archivo [ %1 ] es de la Base de Datos en Uso: no se Puede Reemplazar. Elija Otro Nombre").arg(db)},
        {true, "demo.sqlite-shm",
         QStringLiteral("El Archivo [ %1-shm ] es de la Base de Datos en Uso: no se Puede Reemplazar. Elija Otro Nombre").arg(db)},
        {true, "demo.sqlite-journal",
         QStringLiteral("El Archivo [ %1-journal ] es de la Base de Datos en Uso: no se Puede Reemplazar. Elija Otro Nombre")
             .arg(db)},
        {false, "demo.sqlite",
         QStringLiteral("El Archivo [ %1 ] es de la Base de Datos en Uso: no se Puede Abrir. Elija Otro Archivo").arg(db)},
        {false, "demo.sqlite-wal",
         QStringLiteral("El Archivo [ %1-wal ] es de la Base de Datos en Uso: no se Puede Abrir. Elija Otro Archivo").arg(db)},
        {true, "informe", QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.save ? "save " : "open ") + c.typed);
        FileRequest request;
        request.save = c.save;
        request.title = QStringLiteral("Show Open");
        request.start = dir.path();
        if (c.save) {
            request.filter = QStringLiteral("Excel Files (*.xlsx)");
            request.defaultSuffix = QStringLiteral("xlsx");
        }
        const std::unique_ptr<QFileDialog> dialog = makeFileDialog(nullptr, request);
        QString told;
        bool openAfter = false;
        whenModal("QFileDialog", [&](QWidget *window) {
            auto *name = window->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name);
            // A person types into the focused field of the active window: a
            // name typed without focus leaves each file it passed selected.
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            name->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }));
            QTest::keyClicks(name, QString::fromLatin1(c.typed));
            if (!c.told.isEmpty())
                whenModal("QMessageBox", [&](QWidget *box) { told = static_cast<QMessageBox *>(box)->text(); }, 5000);
            QTest::keyClick(name, Qt::Key_Return);
            openAfter = window->isVisible();
        });
        const auto chosen = runFileDialog(*dialog);
        EXPECT_EQ(told.toStdString(), c.told.toStdString());
        if (c.told.isEmpty()) {
            ASSERT_TRUE(chosen);
            EXPECT_EQ(*chosen, QStringList{dir.filePath(QStringLiteral("informe.xlsx"))});
        } else {
            EXPECT_TRUE(openAfter) << "the dialog closed on a refused name";
            EXPECT_FALSE(chosen);
        }
    }
    EXPECT_EQ(dir.entryList(QDir::Files), before);
    EXPECT_TRUE(sqliteLocksHeldOn(held.path));
    forgetDialogFolder();
}

} // namespace
} // namespace qv::ui
