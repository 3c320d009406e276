// Usage text and the way the subcommands report to standard error.
#include "Commands.h"

#include "automation/AutomationError.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>

namespace qv::host {

QString usage()
{
    return QStringLiteral(
        "usage:\n"
        "  quovant [--db PATH] [--size WxH]   the menu window, maximised unless a size is given\n"
        "  quovant report CODE [--filter TEXT] [--format txt|preview|pdf|rtf|xls|doc|htm|print]\n"
        "                 [--out FOLDER] [--file PATH] [--paper letter|legal|a3|a4]\n"
        "                 [--orientation portrait|landscape] [--parameter TEXT] [--db PATH] [--yes]\n"
        "                 [--audit ID] [--date yyyy-mm-dd] [--entity ID] [--from yyyy-mm-dd]\n"
        "                 [--to yyyy-mm-dd] [--plan ID] [--year N] [--risk ID] [--state ID] [--model ID]\n"
        "                 (the filter the menu window builds)\n"
        "  quovant screen MENUCODE [--db PATH] [--size WxH] [--texts] [--grab FILE.png]\n"
        "  quovant snapshot FOLDER       pictures of the menu window and the request dialog\n"
        "  quovant sql ARGS...");
}

void printMessage(const QString &text)
{
    std::fprintf(stderr, "quovant %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

bool takeOption(const QStringList &args, int &i, const QString &name, QString *value)
{
    const QString &a = args.at(i);
    if (a == name && i + 1 < args.size()) {
        *value = args.at(++i);
        return true;
    }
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
    if (!wide || !high || width < 100 || height < 100)
        return false;
    *size = QSize(width, height);
    return true;
}

void showHostWindow(QWidget *window, const QSize &size)
{
    if (size.isValid()) {
        window->resize(size);
        window->show();
    } else {
        window->showMaximized();
    }
}

bool useDatabaseFile(const QString &context, const QString &path)
{
    const QFileInfo db(path);
    if (!db.isFile()) {
        printMessage(QStringLiteral("%1--db: no such database file: %2").arg(context, path));
        return false;
    }
    qputenv("QUOVANT_DB", QFile::encodeName(db.absoluteFilePath()));
    return true;
}

void printError(const QString &context, const AutomationError &error)
{
    printMessage(QStringLiteral("%1: %2").arg(context, error.toString()));
}

} // namespace qv::host
