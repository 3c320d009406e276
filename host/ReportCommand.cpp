// `quovant report CODE ...`: one report, unattended and without a display.
// Every window the report opens is answered by the unattended UI service and
// echoed to standard error; the folder it asks for is --out.
#include "Commands.h"
#include "Modules.h"
#include "ReportOptions.h"

#include "automation/AutomationError.h"
#include "automation/ClassRegistry.h"
#include "system/RunOutcome.h"
#include "system/WriteFailure.h"
#include "ui/UnattendedUi.h"

#include <QDir>

#include <new>

namespace qv::host {

int runReportCommand(const QStringList &args)
{
    ReportOptions options;
    QString why;
    if (!parseReportArguments(args, &options, &why)) {
        printMessage(QStringLiteral("report: %1\n%2").arg(why, usage()));
        return ExitUsage;
    }
    if (!reportCodes().contains(options.code.toUpper()))
        printMessage(QStringLiteral("report: warning: '%1' is not one of the report codes; "
                                    "the reports module does nothing with it").arg(options.code));

    // The data layer reads QUOVANT_DB when the first data object is made,
    // so it must be in place before the module is created.
    if (!options.database.isEmpty() && !useDatabaseFile(QStringLiteral("report: "), options.database))
        return ExitFailed;

    auto ui = std::make_unique<ui::UnattendedUi>();
    ui->echo = true;
    ui->answerYes = options.answerYes;
    if (!options.outFolder.isEmpty()) {
        const QString out = QDir(options.outFolder).absolutePath();
        if (!QDir().mkpath(out)) {
            printMessage(QStringLiteral("report: --out: cannot create folder %1").arg(out));
            return ExitFailed;
        }
        ui->folder = out;
    }
    ui::UiServices::install(std::move(ui));

    ObjectPtr entry;
    try {
        entry = ClassRegistry::createObject(ReportsEntryClass);
    } catch (const AutomationError &e) {
        printError(QStringLiteral("report: the reports module is not available"), e);
        return ExitModuleMissing;
    }

    qv::sys::takeRunFailure();
    try {
        for (const auto &[name, value] : reportProperties(options))
            entry->set(name, value);
        entry->call(QStringLiteral("Build"));
        entry->call(QStringLiteral("Kill"));
    } catch (const AutomationError &e) {
        printError(QStringLiteral("report %1").arg(options.code), e);
        // The settings' read stopped by the machine (a full disk) is no
        // error of the request: the same run may well succeed later.
        return qv::sys::takeRunFailure() == qv::sys::RunFailure::Stopped ? ExitOutputFailed : ExitFailed;
    } catch (const std::bad_alloc &) {
        printMessage(QStringLiteral("report %1: %2").arg(options.code, qv::sys::noMemoryCause()));
        return ExitOutputFailed;
    } catch (const std::exception &e) {
        printMessage(QStringLiteral("report %1: %2").arg(options.code, QString::fromLocal8Bit(e.what())));
        return ExitFailed;
    }
    // The module answered its windows and returned; whether the report was
    // written is told apart here for batch runs.
    switch (qv::sys::takeRunFailure()) {
    case qv::sys::RunFailure::Output:
        printMessage(QStringLiteral("report %1: the output failed").arg(options.code));
        return ExitOutputFailed;
    case qv::sys::RunFailure::Stopped:
        printMessage(QStringLiteral("report %1: the machine stopped a query of the report").arg(options.code));
        return ExitOutputFailed;
    case qv::sys::RunFailure::Query:
        printMessage(QStringLiteral("report %1: a query of the report failed").arg(options.code));
        return ExitQueryFailed;
    case qv::sys::RunFailure::None:
        break;
    }
    return ExitOk;
}

} // namespace qv::host
