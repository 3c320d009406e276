// The file dialogs list the database's own folder while a connection holds
// the database: the process keeps its locks on the file, so another process
// closing it leaves the log alone, and writes on both sides reach the file.
#include "data/LogHold.h"
#include "data/SqliteConnection.h"
#include "data/testing/OtherProcess.h"
#include "system/UserNotice.h"
#include "ui/FileDialogs.h"
#include "ui/UnattendedUi.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qv::ui {
namespace {

using qv::data::testing::sqlInAnotherProcess;

// The POSIX locks this process holds on `path`, as the kernel lists them:
// "1: POSIX  ADVISORY  READ 4242 08:01:131077 1073741826 1073742335".
int locksHeldOn(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    const QString file = QStringLiteral("%1:%2:%3")
                             .arg(major(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(st.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(quint64(st.st_ino));
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    int held = 0;
    const QString pid = QString::number(::getpid());
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() >= 6 && f.value(1) == QLatin1String("POSIX") && f.value(4) == pid && f.value(5) == file)
            ++held;
    }
    return held;
}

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
    ASSERT_GT(locksHeldOn(path), 0);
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
        EXPECT_GT(locksHeldOn(path), 0) << "the dialog dropped the process's locks on the database";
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
