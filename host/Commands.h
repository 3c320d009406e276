// The subcommands of `quovant`. Each takes the arguments that follow its
// name and returns the program's exit status.
#pragma once
#include <QString>
#include <QStringList>

namespace qv {
class AutomationError;
}

namespace qv::host {

enum ExitStatus : int {
    ExitOk = 0,
    ExitFailed = 1,        // the module raised an error, or a setting was refused
    ExitUsage = 2,         // the command line was wrong
    ExitModuleMissing = 3, // the module's entry object cannot be created
    ExitExportFailed = 4,  // the report ran but its file could not be written
    ExitQueryFailed = 5,   // a query of the report failed (not: found no rows)
};

QString usage();
int runReportCommand(const QStringList &args);
int runScreenCommand(const QStringList &args);
int runSnapshotCommand(const QStringList &args);
// The menu window until it is closed; takes --db PATH.
int runMainWindow(const QStringList &args);

// "quovant: Error N (source): description" on standard error.
void printError(const QString &context, const AutomationError &error);
void printMessage(const QString &text);

} // namespace qv::host

// Written by the data layer: `quovant sql ARGS...`.
int runSqlCommand(const QStringList &args);
