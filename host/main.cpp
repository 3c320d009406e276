// quovant: stands in for the suite's menu application. Drives the modules
// through their entry objects, created by class name; `report` and `sql` run
// without a display.
#include "Commands.h"
#include "RegionalLanguage.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString command = args.value(0);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        std::printf("%s\n", qv::host::usage().toLocal8Bit().constData());
        return qv::host::ExitOk;
    }
    const bool menuWindow = command.isEmpty() || command.startsWith(QLatin1Char('-'));
    if (const auto help = qv::host::helpAsked(menuWindow ? QString() : command, menuWindow ? args : args.mid(1))) {
        std::printf("%s\n", help->toLocal8Bit().constData());
        return qv::host::ExitOk;
    }
    const bool headless = command == QLatin1String("report") || command == QLatin1String("sql")
        || command == QLatin1String("snapshot");
    // A screen opened only to print its texts or save its picture is drawn
    // offscreen when there is no display to draw it on.
    const bool unattendedScreen = command == QLatin1String("screen")
        && (args.contains(QLatin1String("--texts")) || args.contains(QLatin1String("--grab"))
            || std::any_of(args.cbegin(), args.cend(), [](const QString &a) { return a.startsWith(QLatin1String("--grab=")); }));
    if (!headless && !command.isEmpty() && command != QLatin1String("screen")
        && !command.startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "quovant: unknown command '%s'\n%s\n", command.toLocal8Bit().constData(),
                     qv::host::usage().toLocal8Bit().constData());
        return qv::host::ExitUsage;
    }
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !args.contains(QLatin1String("-platform"));
    if (unattendedScreen && noDisplay) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!headless && noDisplay) {
        std::fprintf(stderr, "quovant: no display to open windows on; set DISPLAY, or "
                             "QT_QPA_PLATFORM=offscreen to run without one\n");
        return qv::host::ExitFailed;
    }

    // Headless commands keep Qt away from their arguments (a filter may well
    // start with '-') and never need a display.
    int qtArgc = headless ? 1 : argc;
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("quovant"));
    if (!headless)
        args = app.arguments().mid(1); // Qt's own options (-platform ...) removed
    // Qt's own windows (file, folder and print dialogs, calendars) speak the
    // regional language; a missing translation leaves them English.
    qv::host::installRegionalLanguage();

    if (args.isEmpty() || args.first().startsWith(QLatin1String("--")))
        return qv::host::runMainWindow(args);
    const QStringList rest = args.mid(1);
    if (command == QLatin1String("report"))
        return qv::host::runReportCommand(rest);
    if (command == QLatin1String("sql"))
        return runSqlCommand(rest);
    if (command == QLatin1String("snapshot"))
        return qv::host::runSnapshotCommand(rest);
    if (args.value(0) == QLatin1String("screen"))
        return qv::host::runScreenCommand(rest);
    std::fprintf(stderr, "quovant: unknown command '%s'\n%s\n", args.value(0).toLocal8Bit().constData(),
                 qv::host::usage().toLocal8Bit().constData());
    return qv::host::ExitUsage;
}
