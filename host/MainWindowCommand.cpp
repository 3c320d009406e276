// `quovant [--db PATH]`: the menu window, on the given database file or on
// the one the settings and QUOVANT_DB name.
#include "Commands.h"
#include "MainWindow.h"

#include <QApplication>

namespace qv::host {

int runMainWindow(const QStringList &args)
{
    QString database;
    for (int i = 0; i < args.size(); ++i) {
        if (!takeOption(args, i, QStringLiteral("--db"), &database)) {
            printMessage(QStringLiteral("unexpected argument '%1'\n%2").arg(args.at(i), usage()));
            return ExitUsage;
        }
    }
    // Read by the data layer when the first request dialog is filled.
    if (!database.isEmpty() && !useDatabaseFile(QString(), database))
        return ExitFailed;
    MainWindow window;
    window.show();
    return QApplication::exec();
}

} // namespace qv::host
