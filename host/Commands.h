// The subcommands of `quovant`. Each takes the arguments that follow its
// name and returns the program's exit status.
#pragma once
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace qv {
class AutomationError;
}

namespace qv::host {

enum ExitStatus : int {
    ExitOk = 0,
    ExitFailed = 1,        // the module raised an error, or a setting was refused
    ExitUsage = 2,         // the command line was wrong
    ExitModuleMissing = 3, // the module's entry object cannot be created
    ExitOutputFailed = 4,  // the report's preview, print or file could not be completed, or the machine stopped a query
    ExitQueryFailed = 5,   // a query of the report failed (not: found no rows)
};

QString usage();
// The usage of `command` ("" for the menu window) when `args`, the words
// after it, ask for help (--help or -h where an option may stand).
std::optional<QString> helpAsked(const QString &command, const QStringList &args);
int runReportCommand(const QStringList &args);
int runScreenCommand(const QStringList &args);
int runSnapshotCommand(const QStringList &args);
// The menu window until it is closed; takes --db PATH.
int runMainWindow(const QStringList &args);

// Reads option `name` at args[i] as "--name VALUE" or "--name=VALUE" into
// `value`, moving `i` past what it took; false when args[i] is not it.
bool takeOption(const QStringList &args, int &i, const QString &name, QString *value);

// Reads "WxH" (two whole numbers of pixels, each at least 100) into `size`;
// false when the text is no such size.
bool parseWindowSize(const QString &text, QSize *size);

// Shows a host window maximised on the display's available area, or at
// `size` when it is valid (pictures and tests ask for one).
void showHostWindow(QWidget *window, const QSize &size);

// Makes `path` the database of this run (QUOVANT_DB, as an absolute path),
// before any module reads it. False after printing "CONTEXT--db: no such
// database file: PATH" when it names no file.
bool useDatabaseFile(const QString &context, const QString &path);

// "quovant: Error N (source): description" on standard error.
void printError(const QString &context, const AutomationError &error);
void printMessage(const QString &text);

} // namespace qv::host

// Written by the data layer: `quovant sql ARGS...`.
int runSqlCommand(const QStringList &args);
