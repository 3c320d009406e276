#include "runtime/GridExport.h"

#include "grid/Grid.h"
#include "runtime/MCommonDialog.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "system/UserNotice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace QvSeguimiento {

namespace {
const QString kTitle = QStringLiteral("Quovant");
}

QString WorkbookFileName(const QString &chosen)
{
    if (chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return chosen;
    if (chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return chosen.left(chosen.size() - 4) + QStringLiteral(".xlsx");
    return chosen + QStringLiteral(".xlsx");
}

namespace {

int ask(const QString &text) { return QvInformes::ShowMessage(text, 36, kTitle, QvInformes::ModuleBuild::Seguimiento); }
void tell(const QString &text) { QvInformes::ShowMessage(text, 64, kTitle, QvInformes::ModuleBuild::Seguimiento); }

QString replaceQuestion(const QString &file)
{
    return QStringLiteral("El Archivo [ %1 ] ya Existe, Desea Reemplazarlo?").arg(QDir::toNativeSeparators(file));
}

// Why a file the hold saw fail was not written: its cause, else what was
// told of it, else that its writer gave no reason.
QString whyNot(qv::sys::HeldNotices &told)
{
    const QList<qv::sys::HeldNotice> notices = told.take();
    QStringList why;
    for (const qv::sys::HeldNotice &n : notices)
        why << (n.cause.isEmpty() ? n.text : n.cause);
    return why.isEmpty() ? QStringLiteral("no se pudo armar") : why.join(QStringLiteral("; "));
}

enum class Exported { Written, NotWritten, Declined };

// One file of the dialog's answer.
Exported exportOne(const qv::grid::Grid *grid, const QString &file)
{
    if (QFileInfo(file).isFile() && ask(replaceQuestion(file)) != 6)
        return Exported::Declined;
    if (!grid)
        return Exported::NotWritten;
    QString bookWhy;
    {
        // What the workbook's file tells of its failure is told below, in
        // the box that says what was written instead.
        qv::sys::HeldNotices told;
        if (!grid->exportToWorkbook(file))
            bookWhy = whyNot(told);
    }
    if (bookWhy.isEmpty()) {
        tell(QStringLiteral("Se ha Realizado la Exportación de Datos"));
        return Exported::Written;
    }
    // The same rows as delimited text beside it. Only the extension
    // changes: another letter case would be another file here.
    const QFileInfo info(file);
    const QString csv = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".csv");
    const QString book = QStringLiteral("El Libro [ %1 ] no se Pudo Grabar: %2")
                             .arg(QDir::toNativeSeparators(file), bookWhy);
    // A file the person never named is replaced only when they say so.
    if (QFileInfo(csv).isFile()
        && ask(book + QStringLiteral(".\nLos Datos Pueden Grabarse como Texto. ") + replaceQuestion(csv)) != 6)
        return Exported::Declined;
    QString textWhy;
    bool written = false;
    {
        qv::sys::HeldNotices told;
        written = grid->exportToDelimited(csv, Settings().mListSeparator.toText());
        if (!written)
            textWhy = whyNot(told);
    }
    if (written)
        tell(QStringLiteral("Los Datos se Grabaron como Texto en [ %1 ].\n%2")
                 .arg(QDir::toNativeSeparators(csv), book));
    else
        tell(QStringLiteral("La Exportación No se Pudo Realizar: %1.\nTampoco como Texto en [ %2 ]: %3")
                 .arg(book, QDir::toNativeSeparators(csv), textWhy));
    return written ? Exported::Written : Exported::NotWritten;
}

} // namespace

bool ExportGridToFile(QWidget *owner, const qv::grid::Grid *grid)
{
    OpenFileName &request = mOpenFileName();
    request.lpstrFilter = QStringLiteral("Excel Files (*.xlsx)") + QChar(0) + QStringLiteral("*.xlsx");
    request.lpstrDefExt = QStringLiteral("xlsx");
    // The question of an existing file comes below, once the name is mended.
    request.Flags = 0x280204;
    request.lpstrTitle = QStringLiteral("Show Open");
    // No initial folder: the dialog starts where the user last chose, or in
    // the home folder, never among the program's files and its database.
    const FileDialogResult chosen = ShowSaveDialog(owner, -1);
    request.lpstrDefExt.clear();
    if (chosen.Cancelled != 0 || chosen.FileNames.isEmpty())
        return false;
    bool all = true;
    for (const QString &name : chosen.FileNames) {
        const Exported done = exportOne(grid, WorkbookFileName(chosen.FolderPath + name));
        if (done == Exported::Declined)
            return false;
        all = all && done == Exported::Written;
    }
    return all;
}

} // namespace QvSeguimiento
