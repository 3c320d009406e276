// The file and folder dialogs: how they are made, where they start, how wide
// they open, what they refuse; and Qt's print dialog's file field.
#include "ui/FileDialogs.h"
#include "system/DatabaseFiles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <optional>

namespace qv::ui {
namespace {

QMutex &folderMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &lastFolder()
{
    static QString folder;
    return folder;
}

void noteFolder(const QString &folder)
{
    QMutexLocker lock(&folderMutex());
    lastFolder() = folder;
}

// Widens the dialog until every column of its detail list shows its caption
// whole, and once the folder is listed every size, kind and date too, the
// list needing no sideways scrolling. Never past the screen: there the names
// give up room (down to their caption's width) and are elided.
void showColumnsWhole(QFileDialog &dialog, bool values)
{
    auto *tree = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView *header = tree->header();
    int columns = 0; // pixels, each width below too
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i))
            continue;
        int width = qMax(header->sectionSize(i), header->sectionSizeHint(i));
        if (values && i > 0) {
            tree->resizeColumnToContents(i);
            width = qMax(width, header->sectionSize(i));
        }
        header->resizeSection(i, width);
        columns += width;
    }
    const int missing = columns + tree->verticalScrollBar()->sizeHint().width() - tree->viewport()->width();
    if (missing <= 0)
        return;
    int grow = missing;
    if (const QScreen *screen = dialog.screen())
        grow = qBound(0, screen->availableGeometry().width() - dialog.width(), missing);
    if (grow > 0)
        dialog.resize(dialog.width() + grow, dialog.height());
    if (grow < missing && !header->isSectionHidden(0))
        header->resizeSection(0, qMax(header->sectionSizeHint(0), header->sectionSize(0) - (missing - grow)));
}

// Fits the columns as the dialog shows (Qt lays the dialog out and puts
// back the column widths it kept from the last dialog only then), and again
// each time a folder's entries are in.
class ColumnFitter : public QObject
{
public:
    explicit ColumnFitter(QFileDialog *dialog) : QObject(dialog), m_dialog(dialog)
    {
        if (auto *model = dialog->findChild<QFileSystemModel *>())
            connect(model, &QFileSystemModel::directoryLoaded, this, [this] { showColumnsWhole(*m_dialog, true); });
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show)
            showColumnsWhole(*m_dialog, false);
        return false;
    }

private:
    QFileDialog *m_dialog;
};

// Sizes and dates as the regional language writes them. QFileSystemModel
// writes both with QLocale::system(), the environment's locale ("13 Dec
// 2026" under C.UTF-8), never with Qt's default locale, the one the program
// sets from the regional settings and its calendars show.
class RegionalFileColumns : public QIdentityProxyModel
{
public:
    enum Column { Name, Size, Kind, Modified }; // QFileSystemModel's columns
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files && index.isValid()) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == Modified)
                return QLocale().toString(files->lastModified(source), QStringLiteral("d MMM yyyy HH:mm"));
            if (index.column() == Size && !files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// A dialog that gives back no choice `refusedFileChoice` refuses: it says
// why and stays open for another.
class CheckedFileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        if (fileMode() != Directory) {
            const bool save = acceptMode() == AcceptSave;
            for (const QString &file : selectedFiles()) {
                const QString why = refusedFileChoice(file, save);
                if (!why.isEmpty()) {
                    QMessageBox::warning(this, windowTitle(), why);
                    return;
                }
            }
        }
        QFileDialog::accept();
    }
};

std::unique_ptr<QFileDialog> makeDialog(QWidget *parent, const QString &title, const QString &start,
                                        const QString &filter)
{
    auto dialog = std::make_unique<CheckedFileDialog>(parent, title, dialogStart(start), filter);
    // The desktop's dialog runs code of its own over the folder's files.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(NameOnlyIconProvider::shared());
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setProxyModel(new RegionalFileColumns(dialog.get()));
    new ColumnFitter(dialog.get());
    return dialog;
}

} // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo &info) const
{
    if (info.isDir())
        return icon(Folder);
    const QMimeType kind = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return QIcon::fromTheme(kind.iconName(), QIcon::fromTheme(kind.genericIconName(), icon(File)));
}

QString NameOnlyIconProvider::type(const QFileInfo &info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info); // a folder, drive or link: no content read
    const QMimeType kind = m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    return kind.comment().isEmpty() ? kind.name() : kind.comment();
}

NameOnlyIconProvider *NameOnlyIconProvider::shared()
{
    // Kept to the end of the process: the dialogs' folder readers ask it
    // from their own threads.
    static auto *provider = new NameOnlyIconProvider;
    return provider;
}

QString dialogStart(const QString &wanted)
{
    QString fallback;
    {
        QMutexLocker lock(&folderMutex());
        fallback = lastFolder();
    }
    if (fallback.isEmpty() || !QFileInfo(fallback).isDir())
        fallback = QDir::homePath();
    if (wanted.isEmpty())
        return fallback;
    // A bare name (a suggested file name) goes in the fallback folder, never
    // in the program's working folder.
    const QString path = QDir::isRelativePath(wanted) ? QDir(fallback).filePath(wanted) : wanted;
    const QFileInfo info(path);
    if (info.isDir() || QFileInfo(info.absolutePath()).isDir())
        return path;
    return fallback;
}

void forgetDialogFolder() { noteFolder(QString()); }

QString refusedFileChoice(const QString &path, bool save)
{
    const QString name = QFileInfo(path).fileName();
    // Qt's dialogs take them for a filter, the desktop's file managers for a
    // pattern: a file of that name would be lost among the ones it matches.
    if (save && (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'))))
        return QStringLiteral("El Nombre [ %1 ] no es Válido: un Nombre de Archivo no Puede Llevar * ni ?").arg(name);
    return sys::openDatabaseFileRefusal(path, save);
}

void adaptPrintDialog(QDialog &dialog)
{
    // The output file field completes names from a model of its own.
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        if (QCompleter *completer = edit->completer())
            if (auto *files = qobject_cast<QFileSystemModel *>(completer->model()))
                files->setIconProvider(NameOnlyIconProvider::shared());
    QLineEdit *field = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    if (!field)
        return;
    // "..." opened a file dialog of Qt's own, with Qt's icon provider.
    if (auto *browse = dialog.findChild<QAbstractButton *>(QStringLiteral("fileBrowser"))) {
        QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
        auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        QObject::connect(browse, &QAbstractButton::clicked, field, [&dialog, field, printers] {
            FileRequest request;
            request.save = true;
            // The print dialog asks itself before it replaces a file.
            request.confirmOverwrite = false;
            request.title = QCoreApplication::translate("QPrintDialog", "Print To File ...");
            request.filter = QStringLiteral("PDF (*.pdf)");
            request.defaultSuffix = QStringLiteral("pdf");
            request.start = field->text();
            const auto chosen = runFileDialog(*makeFileDialog(&dialog, request));
            if (!chosen)
                return;
            field->setText(chosen->first());
            // Printing to a file is the list's last entry.
            if (printers && printers->count() > 0)
                printers->setCurrentIndex(printers->count() - 1);
        });
    }
    // Qt checks the output file by opening it to append before it prints
    // into it: named there, the database would lose its locks, then be
    // replaced by the pages. The check runs only for a name that may be used.
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    if (!buttons || dialog.metaObject()->indexOfSlot("_q_checkFields()") < 0)
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, field] {
        if (field->isEnabled()) {
            // A relative name is checked where Qt opens it and where it prints.
            const QString text = field->text();
            QString why = refusedFileChoice(text, true);
            if (why.isEmpty() && QDir::isRelativePath(text))
                why = refusedFileChoice(QDir::home().filePath(text), true);
            if (!why.isEmpty()) {
                QMessageBox::warning(&dialog, dialog.windowTitle(), why);
                return;
            }
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields", Qt::DirectConnection);
    });
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const FileRequest &request)
{
    auto dialog = makeDialog(parent, request.title, request.start, request.filter);
    dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(request.save ? QFileDialog::AnyFile
                                     : (request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (request.save)
        dialog->setDefaultSuffix(request.defaultSuffix);
    return dialog;
}

std::unique_ptr<QFileDialog> makeFolderDialog(QWidget *parent, const QString &title, const QString &start)
{
    auto dialog = makeDialog(parent, title, start, QString());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return dialog;
}

std::optional<QStringList> runFileDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    const QFileInfo first(chosen.first());
    noteFolder(dialog.fileMode() == QFileDialog::Directory ? first.absoluteFilePath() : first.absolutePath());
    return chosen;
}

} // namespace qv::ui
