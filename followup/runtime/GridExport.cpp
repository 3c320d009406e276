#include "runtime/GridExport.h"

#include "grid/Grid.h"
#include "runtime/MCommonDialog.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"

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
        const QString file = WorkbookFileName(chosen.FolderPath + name);
        if (QFileInfo(file).isFile()
            && QvInformes::ShowMessage(QStringLiteral("El Archivo [ %1 ] ya Existe, Desea Reemplazarlo?")
                                           .arg(QDir::toNativeSeparators(file)),
                                       36, kTitle, QvInformes::ModuleBuild::Seguimiento)
                != 6)
            return false;
        bool done = grid && grid->exportToWorkbook(file);
        if (!done) {
            // Only the extension changes: another letter case would be
            // another folder here.
            const QFileInfo info(file);
            const QString csv = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".csv");
            done = grid && grid->exportToDelimited(csv, Settings().mListSeparator.toText());
        }
        QvInformes::ShowMessage(done ? QStringLiteral("Se ha Realizado la Exportación de Datos")
                                     : QStringLiteral("La Exportación No se Pudo Realizar"),
                                64, kTitle, QvInformes::ModuleBuild::Seguimiento);
        all = all && done;
    }
    return all;
}

} // namespace QvSeguimiento
