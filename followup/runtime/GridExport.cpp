#include "runtime/GridExport.h"

#include "grid/Grid.h"
#include "runtime/MCommonDialog.h"
#include "runtime/MFunctions.h"
#include "runtime/ModuleSettings.h"
#include "system/SystemInfo.h"

#include <QFile>
#include <QFileInfo>

namespace QvSeguimiento {

bool ExportGridToFile(QWidget *owner, const qv::grid::Grid *grid)
{
    OpenFileName &request = mOpenFileName();
    request.lpstrFilter = QStringLiteral("Excel Files (*.xls)") + QChar(0) + QStringLiteral("*.xls");
    request.Flags = 0x280204;
    request.lpstrTitle = QStringLiteral("Show Open");
    static const int anchor = 0;
    request.lpstrInitialDir = qv::sys::moduleFolder(&anchor) + QLatin1Char('\\');
    const FileDialogResult chosen = ShowSaveDialog(owner, -1);
    if (chosen.Cancelled != 0 || chosen.FileNames.isEmpty())
        return false;
    bool all = true;
    for (const QString &name : chosen.FileNames) {
        QString file = chosen.FolderPath + name;
        if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)
            && !file.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
            file += QStringLiteral(".Xls");
        QFile::remove(file);
        bool done = grid && grid->exportToWorkbook(file);
        if (!done) {
            QFile::remove(file);
            // Only the extension changes: another letter case would be
            // another folder here.
            const QFileInfo info(file);
            const QString csv = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".csv");
            done = grid && grid->exportToDelimited(csv, Settings().mListSeparator.toText());
        }
        QvInformes::ShowMessage(done ? QStringLiteral("Se ha Realizado la Exportación de Datos")
                                     : QStringLiteral("La Exportación No se Pudo Realizar"),
                                64, QStringLiteral("Quovant"), QvInformes::ModuleBuild::Seguimiento);
        all = all && done;
    }
    return all;
}

} // namespace QvSeguimiento
