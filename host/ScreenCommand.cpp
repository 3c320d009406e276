// `quovant screen MENUCODE`: one follow-up screen in a host window, run
// until the window or the screen is closed; with --texts or --grab the screen is opened
// unattended, its texts printed or its picture saved, and closed again.
#include "Commands.h"
#include "Modules.h"
#include "ScreenHost.h"
#include "ScreenTexts.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "data/KDProcedure.h"
#include "ui/UnattendedUi.h"

#include <QApplication>
#include <QWidget>
#include <QPixmap>
#include <algorithm>
#include <cstdio>

namespace qv::host {
namespace {

// Rows of a count query, or -1 with the data layer's text in `error`.
qint64 countRows(const QString &query, QString *error)
{
    data::KDProcedure proc;
    auto rs = proc.fetch(FollowUpApplication, query, Variant::null(), data::KDProcedure::CommandText);
    if (!rs) {
        *error = proc.errDescription();
        return -1;
    }
    rs->moveFirst();
    return rs->isEOF() ? 0 : rs->value(0).toText().toLongLong();
}

// The module opens nothing and says nothing when a screen cannot be set up;
// what a database lacks most often is told here.
QString whyNoScreen(const QString &code)
{
    const FollowUpEntry *entry = findFollowUp(code);
    if (!entry)
        return QStringLiteral("'%1' is not one of the menu codes (%2)")
            .arg(code, followUpCodes().join(QStringLiteral(", ")));
    QString error;
    const qint64 fields = countRows(QStringLiteral("Select Count(*) From DictionaryFields Where TableName = '%1'")
                                        .arg(entry->dictionaryTable),
                                    &error);
    if (fields < 0)
        return QStringLiteral("the data dictionary cannot be read: %1").arg(error);
    if (fields == 0)
        return QStringLiteral("the database has no data dictionary rows for table %1 (DictionaryFields), which lay "
                              "out its grid; load db/dictionary.sql into it")
            .arg(entry->dictionaryTable);
    if (countRows(QStringLiteral("Select Count(*) From TipoEstadosSeguimiento"), &error) == 0)
        return QStringLiteral("the database has no follow-up states (TipoEstadosSeguimiento)");
    return QStringLiteral("its set-up failed (see the messages above)");
}

} // namespace

int runScreenCommand(const QStringList &args)
{
    QString code;
    QString database;
    QString grabFile;
    QString sizeText;
    bool texts = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (takeOption(args, i, QStringLiteral("--db"), &database)
            || takeOption(args, i, QStringLiteral("--grab"), &grabFile)
            || takeOption(args, i, QStringLiteral("--size"), &sizeText)) {
            continue;
        } else if (a == QLatin1String("--texts")) {
            texts = true;
        } else if (!a.startsWith(QLatin1String("--")) && code.isEmpty()) {
            code = a;
        } else {
            printMessage(QStringLiteral("screen: unexpected argument '%1'\n%2").arg(a, usage()));
            return ExitUsage;
        }
    }
    QSize size;
    if (!sizeText.isEmpty() && !parseWindowSize(sizeText, &size)) {
        printMessage(QStringLiteral("screen: --size: '%1' is not a size WxH in pixels (e.g. 1024x720)\n%2")
                         .arg(sizeText, usage()));
        return ExitUsage;
    }
    if (code.isEmpty()) {
        printMessage(QStringLiteral("screen: a menu code is needed (%1)\n%2")
                         .arg(followUpCodes().join(QStringLiteral(", ")), usage()));
        return ExitUsage;
    }
    if (!followUpCodes().contains(code))
        printMessage(QStringLiteral("screen: warning: '%1' is not one of the menu codes (%2); "
                                    "the follow-up module opens nothing for it")
                         .arg(code, followUpCodes().join(QStringLiteral(", "))));
    if (!database.isEmpty() && !useDatabaseFile(QStringLiteral("screen: "), database))
        return ExitFailed;

    const bool unattended = texts || !grabFile.isEmpty();
    if (unattended) {
        // Nobody is there to answer: every window the screen opens is
        // answered at once and echoed to standard error.
        ui::UnattendedUi::install()->echo = true;
    }

    ObjectPtr entry;
    try {
        entry = ClassRegistry::createObject(FollowUpEntryClass);
    } catch (const AutomationError &e) {
        printError(QStringLiteral("screen: the follow-up module is not available"), e);
        return ExitModuleMissing;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quovant - %1").arg(code));
    // The size it takes when it is no longer maximised.
    window.resize(1024, 720);
    showHostWindow(&window, size);
    ScreenHost host(&window); // ends before the window it serves
    try {
        host.open(code, entry);
    } catch (const AutomationError &e) {
        printError(QStringLiteral("screen %1").arg(code), e);
        return ExitFailed;
    }
    entry.reset();
    // Build tells nothing when the code has no screen or the screen could not
    // be made; an empty window would wait for nobody.
    const QList<QWidget *> shown = window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    if (std::none_of(shown.begin(), shown.end(), [](const QWidget *w) { return w->isVisible(); })) {
        printMessage(QStringLiteral("screen %1: the follow-up module opened no screen for this code: %2")
                         .arg(code, whyNoScreen(code)));
        try {
            host.close();
        } catch (const AutomationError &e) {
            printError(QStringLiteral("screen %1").arg(code), e);
        }
        return ExitFailed;
    }
    if (unattended) {
        QApplication::processEvents();
        int status = ExitOk;
        if (texts) {
            for (const QString &text : visibleTexts(&window))
                std::printf("%s\n", text.toLocal8Bit().constData());
            std::fflush(stdout);
        }
        if (!grabFile.isEmpty() && !window.grab().save(grabFile, "PNG")) {
            printMessage(QStringLiteral("screen %1: --grab: cannot write %2").arg(code, grabFile));
            status = ExitFailed;
        }
        try {
            host.close();
        } catch (const AutomationError &e) {
            printError(QStringLiteral("screen %1").arg(code), e);
            return ExitFailed;
        }
        return status;
    }
    // The window holds this one screen: when the screen closes itself
    // ("Salir") the window goes with it, and the program ends.
    QObject::connect(&host, &ScreenHost::screenClosed, &window, [&window] {
        window.close();
        QCoreApplication::quit();
    });
    const int status = QApplication::exec();
    try {
        host.close();
    } catch (const AutomationError &e) {
        printError(QStringLiteral("screen %1").arg(code), e);
        return ExitFailed;
    }
    return status;
}

} // namespace qv::host
