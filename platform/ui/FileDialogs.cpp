// The file and folder dialogs: how they are made, where they start, how wide
// they open.
#include "ui/FileDialogs.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMutex>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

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

std::unique_ptr<QFileDialog> makeDialog(QWidget *parent, const QString &title, const QString &start,
                                        const QString &filter)
{
    auto dialog = std::make_unique<QFileDialog>(parent, title, dialogStart(start), filter);
    // The desktop's dialog runs code of its own over the folder's files.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(NameOnlyIconProvider::shared());
    dialog->setViewMode(QFileDialog::Detail);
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
