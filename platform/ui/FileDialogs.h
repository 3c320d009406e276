// Every file and folder dialog of the program is made here. Qt's own dialog,
// never the desktop's, with an icon provider that tells a file's kind by its
// name alone: Qt's default provider opens and closes files whose name does
// not decide their type (the database's .sqlite, -wal and -shm among them),
// and closing any descriptor of a file drops every lock the process holds on
// it, SQLite's included. Nor do they hand out the open database's own files,
// nor a name with wildcards. The dialogs start in the folder last chosen, or
// in the user's home, open wide enough to show every column's caption, and
// write sizes and dates in the regional language.
#pragma once
#include "ui/UiServices.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <memory>


namespace qv::ui {

// Tells icons and kinds from the name and from stat() only.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;

    // The one the dialogs share.
    static NameOnlyIconProvider *shared();

private:
    QMimeDatabase m_types;
};

// A dialog to choose files as `request` says, not yet shown.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget *parent, const FileRequest &request);
// A dialog to choose a folder (only folders listed), not yet shown.
std::unique_ptr<QFileDialog> makeFolderDialog(QWidget *parent, const QString &title, const QString &start = {});

// Runs a dialog made above; the paths chosen, or nothing when cancelled. The
// folder of the choice becomes the next dialog's start.
std::optional<QStringList> runFileDialog(QFileDialog &dialog);

// Where a dialog asked to start at `wanted` (a folder or a file; may be
// empty) starts: there when it exists, else the folder last chosen in any
// dialog of the process, else the user's home.
QString dialogStart(const QString &wanted);
// Forgets the folder last chosen (tests).
void forgetDialogFolder();

// Why `path` may not be chosen to open (`save` false) or to write (`save`
// true), in a sentence for the user; empty when it may. Refused: the open
// database's files (reading them would drop its locks, writing would
// replace it) and, to write, a name with wildcards (* or ?).
QString refusedFileChoice(const QString &path, bool save);

// Readies Qt's print dialog before it is shown: its output file field's
// completer tells kinds by name, its "..." button opens a save dialog of
// ours, and "Imprimir" refuses an output file a save dialog would refuse.
void adaptPrintDialog(QDialog &dialog);

} // namespace qv::ui
