// Usage text and the way the subcommands report to standard error.
#include "Commands.h"
#include "ReportOptions.h"

#include "automation/AutomationError.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>

namespace qv::host {

namespace {

// One entry serves both the usage text and the search for a help request, so an option that takes
// a separate word must stand in `valued` as well as in `usage`.
struct CommandHelp
{
    const char *name;    // "" for the menu window
    const char *usage;   // its lines of the usage text
    QStringList valued;  // options that take the next word as their value
};

// Built on the first call and kept until the program ends, which lets findCommand() hand out
// pointers into it. The order of the entries is the order of the usage text.
const QList<CommandHelp> &commandHelp()
{
    static const QList<CommandHelp> commands{
        {"", "  quovant [--db PATH] [--size WxH]   the menu window, maximised unless a size is given\n",
         {QStringLiteral("--db"), QStringLiteral("--size")}},
        {"report",
         "  quovant report CODE [--filter TEXT] [--format txt|preview|pdf|rtf|xls|doc|htm|print]\n"
         "                 [--out FOLDER] [--file PATH] [--paper letter|legal|a3|a4]\n"
         "                 [--orientation portrait|landscape] [--parameter TEXT] [--db PATH] [--yes]\n"
         "                 [--audit ID] [--date yyyy-mm-dd] [--entity ID] [--from yyyy-mm-dd]\n"
         "                 [--to yyyy-mm-dd] [--plan ID] [--year N] [--risk ID] [--state ID] [--model ID]\n"
         "                 (the filter the menu window builds)\n",
         reportValuedOptions()},
        {"screen",
         "  quovant screen MENUCODE [--db PATH] [--size WxH] [--texts] [--grab FILE.png]\n"
         "                 (maximised unless a size is given; --texts and --grab need no display)\n",
         {QStringLiteral("--db"), QStringLiteral("--grab"), QStringLiteral("--size")}},
        {"snapshot", "  quovant snapshot FOLDER       pictures of the menu window and the request dialog\n", {}},
        {"sql", "  quovant sql [--app KEY] [--db PATH] \"QUERY\"   rows of a query, tab-separated\n",
         {QStringLiteral("--app"), QStringLiteral("--db")}},
    };
    return commands;
}

const CommandHelp *findCommand(const QString &name)
{
    for (const CommandHelp &c : commandHelp())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

} // namespace

QString usage()
{
    QString text = QStringLiteral("usage:\n");
    for (const CommandHelp &c : commandHelp())
        text += QString::fromUtf8(c.usage);
    // Each entry ends its lines with a newline; the last one is dropped because printing the text
    // adds its own.
    text.chop(1);
    return text;
}

std::optional<QString> helpAsked(const QString &command, const QStringList &args)
{
    const CommandHelp *c = findCommand(command);
    if (!c)
        return std::nullopt;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return QStringLiteral("usage:\n") + QString::fromUtf8(c->usage).chopped(1);
        // For `sql --app --help` the word after --app is skipped as its value, so no help is
        // given. The form --app=KEY does not match the list and skips nothing, since its value is
        // in the same word.
        if (c->valued.contains(a))
            ++i; // its value, whatever it looks like
    }
    return std::nullopt;
}

void printMessage(const QString &text)
{
    // Only a blank follows the program's name, so the text brings its own punctuation: "report:
    // ..." comes out as "quovant report: ...".
    std::fprintf(stderr, "quovant %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool takeOption(const QStringList &args, int &i, const QString &name, QString *value)
{
    const QString &a = args.at(i);
    // With --db, x.db at 0 and 1, `i` ends at 1, the value's place, and the caller's loop steps on
    // from there. A --db that is the last word is not taken, and `value` stays as it was.
    if (a == name && i + 1 < args.size()) {
        *value = args.at(++i);
        return true;
    }
    // The equals sign is part of the match, so a longer option that begins with the same letters
    // is not taken. "--db=" is accepted with an empty value.
    if (a.startsWith(name + QLatin1Char('='))) {
        *value = a.mid(name.size() + 1);
        return true;
    }
    return false;
}

bool parseWindowSize(const QString &text, QSize *size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool wide = false;
    bool high = false;
    const int width = parts[0].toInt(&wide);
    const int height = parts[1].toInt(&high);
    // "1024x720" passes; "1024x" fails because its second part is no number, and "99x720" because
    // it is too narrow. `size` is left untouched on each refusal.
    if (!wide || !high || width < 100 || height < 100)
        return false;
    *size = QSize(width, height);
    return true;
}

void showHostWindow(QWidget *window, const QSize &size)
{
    // A default QSize is invalid (-1 by -1), so a caller that was given no size passes one to get
    // the maximised window.
    if (size.isValid()) {
        window->resize(size);
        window->show();
    } else {
        window->showMaximized();
    }
}

bool useDatabaseFile(const QString &context, const QString &path)
{
    // A folder is refused as well as a missing path, before the environment is changed.
    const QFileInfo db(path);
    if (!db.isFile()) {
        printMessage(QStringLiteral("%1--db: no such database file: %2").arg(context, path));
        return false;
    }
    // The absolute path keeps naming the same file should the working directory change later.
    qputenv("QUOVANT_DB", QFile::encodeName(db.absoluteFilePath()));
    return true;
}

void printError(const QString &context, const AutomationError &error)
{
    printMessage(QStringLiteral("%1: %2").arg(context, error.toString()));
}

} // namespace qv::host
