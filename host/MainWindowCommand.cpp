// `quovant [--db PATH]`: the menu window, on the given database file or on
// the one the settings and QUOVANT_DB name.
#include "Commands.h"
#include "MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

namespace qv::host {

int runMainWindow(const QStringList &args)
{
    QString database;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--db") && i + 1 < args.size()) {
            database = args.at(++i);
        } else if (a.startsWith(QLatin1String("--db="))) {
            database = a.mid(5);
        } else {
            printMessage(QStringLiteral("unexpected argument '%1'\n%2").arg(a, usage()));
            return ExitUsage;
        }
    }
    if (!database.isEmpty()) {
        const QFileInfo db(database);
        if (!db.isFile()) {
            printMessage(QStringLiteral("--db: no such database file: %1").arg(database));
            return ExitFailed;
        }
        // Read by the data layer when the first request dialog is filled.
        qputenv("QUOVANT_DB", QFile::encodeName(db.absoluteFilePath()));
    }
    MainWindow window;
    window.show();
    return QApplication::exec();
}

} // namespace qv::host
