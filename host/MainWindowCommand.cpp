// `quovant [--db PATH] [--size WxH]`: the menu window, maximised on the
// display unless a size is given, on the given database file or on the one
// the settings and QUOVANT_DB name.
#include "Commands.h"
#include "MainWindow.h"

#include <QApplication>

namespace qv::host {

int runMainWindow(const QStringList &args)
{
    QString database;
    QString sizeText;
    for (int i = 0; i < args.size(); ++i) {
        if (!takeOption(args, i, QStringLiteral("--db"), &database)
            && !takeOption(args, i, QStringLiteral("--size"), &sizeText)) {
            printMessage(QStringLiteral("unexpected argument '%1'\n%2").arg(args.at(i), usage()));
            return ExitUsage;
        }
    }
    QSize size;
    if (!sizeText.isEmpty() && !parseWindowSize(sizeText, &size)) {
        printMessage(QStringLiteral("--size: '%1' is not a size WxH in pixels (e.g. 1024x720)\n%2").arg(sizeText, usage()));
        return ExitUsage;
    }
    // Read by the data layer when the first request dialog is filled.
    if (!database.isEmpty() && !useDatabaseFile(QString(), database))
        return ExitFailed;
    MainWindow window;
    showHostWindow(&window, size);
    return QApplication::exec();
}

} // namespace qv::host
