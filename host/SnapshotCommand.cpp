// `quovant snapshot FOLDER`: pictures of the menu window with its reports
// menu open, of the request dialog, and of the windows Qt draws for it (the
// folder chooser, the print dialog, a date field's calendar), drawn
// offscreen into PNG files, so a reader can see them without running them.
#include "Commands.h"
#include "MainWindow.h"
#include "ReportRequestDialog.h"
#include "RequestData.h"
#include "widgets/DatePicker.h"

#include "ui/FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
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

// Lets a window finish what it fills in the background (the folder list).
void settle(int msecs)
{
    const QDeadlineTimer deadline(msecs);
    while (!deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The folder chooser a report opens for its files, as the desktop's UI
// service opens it; its caption is the one the modules give.
QPixmap folderChooserPicture(QWidget *parent, const QString &folder)
{
    const auto dialog = ui::makeFolderDialog(parent, QStringLiteral("Open Folder"), folder);
    dialog->show();
    settle(500);
    return dialog->grab();
}

// The print dialog of "Imprimir" and of the preview's print button.
QPixmap printDialogPicture(QWidget *parent)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    ui::adaptPrintDialog(dialog);
    dialog.show();
    settle(100);
    return dialog.grab();
}

// A period report's request dialog with the calendar of its "Hasta" field
// open below the field, as a click on the field's arrow opens it.
QPixmap calendarPicture(const QString &code, const RequestData &data)
{
    ReportRequestDialog dialog(*findReport(code), data);
    dialog.show();
    auto *edit = dialog.findChild<widgets::DatePicker *>(QStringLiteral("toEdit"));
    QPixmap picture = dialog.grab();
    if (!edit)
        return picture;
    edit->showCalendar();
    QCalendarWidget *calendar = edit->calendar();
    if (!calendar)
        return picture;
    const QPixmap drop = calendar->grab();
    calendar->hide();
    const QPoint at = edit->mapTo(&dialog, QPoint(0, edit->height()));
    // Room below the dialog for a calendar that reaches past it.
    QPixmap canvas(picture.width(), qMax(picture.height(), at.y() + drop.height()));
    canvas.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter p(&canvas);
    p.drawPixmap(0, 0, picture);
    p.drawPixmap(at, drop);
    return canvas;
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
    // Opened where the pictures go, among its neighbours.
    ok = save(folderChooserPicture(&window, QFileInfo(out.absolutePath()).absolutePath()),
              out.filePath(QStringLiteral("folder-chooser.png")))
         && ok;
    ok = save(printDialogPicture(&window), out.filePath(QStringLiteral("print-dialog.png"))) && ok;
    ok = save(calendarPicture(QStringLiteral("C06R28"), data), out.filePath(QStringLiteral("calendar.png"))) && ok;
    return ok ? ExitOk : ExitFailed;
}

} // namespace qv::host
