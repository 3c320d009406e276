// `quovant snapshot FOLDER`: pictures of the menu window with its reports
// menu open and of the request dialog, drawn offscreen into PNG files, so a
// reader can see the window without running it.
#include "Commands.h"
#include "MainWindow.h"
#include "ReportRequestDialog.h"
#include "RequestData.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTreeWidget>

namespace qv::host {
namespace {

bool save(const QPixmap &picture, const QString &path)
{
    if (!picture.save(path, "PNG")) {
        printMessage(QStringLiteral("snapshot: cannot write %1").arg(path));
        return false;
    }
    printMessage(QStringLiteral("snapshot: wrote %1").arg(path));
    return true;
}

// The window with the "Informes" menu and its first family open over it.
QPixmap menuPicture(MainWindow &window)
{
    QPixmap picture = window.grab();
    auto *reports = window.menuBar()->findChild<QMenu *>(QStringLiteral("reportsMenu"));
    QAction *family = reports->actions().value(0);
    if (!family || !family->menu())
        return picture;
    QMenu *sub = family->menu();
    reports->setActiveAction(family);
    reports->adjustSize();
    sub->adjustSize();
    const QPoint top = window.menuBar()->mapTo(&window, window.menuBar()->actionGeometry(reports->menuAction()).bottomLeft());
    QPainter p(&picture);
    const QPixmap main = reports->grab();
    p.drawPixmap(top, main);
    p.drawPixmap(top + QPoint(main.width() - 4, reports->actionGeometry(family).top()), sub->grab());
    return picture;
}

QPixmap dialogPicture(const QString &code, const RequestData &data)
{
    ReportRequestDialog dialog(*findReport(code), data);
    dialog.show();
    return dialog.grab();
}

} // namespace

int runSnapshotCommand(const QStringList &args)
{
    if (args.size() != 1) {
        printMessage(QStringLiteral("snapshot: usage: quovant snapshot FOLDER"));
        return ExitUsage;
    }
    const QDir out(args.first());
    if (!QDir().mkpath(out.absolutePath())) {
        printMessage(QStringLiteral("snapshot: cannot create folder %1").arg(out.absolutePath()));
        return ExitFailed;
    }
    MainWindow window;
    window.resize(1100, 640);
    window.show();
    const RequestData data = loadRequestData();
    if (!data.error.isEmpty())
        printMessage(QStringLiteral("snapshot: %1").arg(data.error));
    bool ok = save(menuPicture(window), out.filePath(QStringLiteral("menu.png")));
    ok = save(dialogPicture(QStringLiteral("C04R11"), data), out.filePath(QStringLiteral("dialog-C04R11.png"))) && ok;
    ok = save(dialogPicture(QStringLiteral("C06R28"), data), out.filePath(QStringLiteral("dialog-C06R28.png"))) && ok;
    return ok ? ExitOk : ExitFailed;
}

} // namespace qv::host
