// Usage text and the way the subcommands report to standard error.
#include "Commands.h"

#include "automation/AutomationError.h"

#include <cstdio>

namespace qv::host {

QString usage()
{
    return QStringLiteral(
        "usage:\n"
        "  quovant [--db PATH]           the menu window\n"
        "  quovant report CODE [--filter TEXT] [--format txt|preview|pdf|rtf|xls|doc|htm|print]\n"
        "                 [--out FOLDER] [--file PATH] [--paper letter|legal|a3|a4]\n"
        "                 [--orientation portrait|landscape] [--parameter TEXT] [--db PATH] [--yes]\n"
        "                 [--audit ID] [--date yyyy-mm-dd] [--entity ID] [--from yyyy-mm-dd]\n"
        "                 [--to yyyy-mm-dd] [--plan ID] [--year N] [--risk ID] [--state ID] [--model ID]\n"
        "                 (the filter the menu window builds)\n"
        "  quovant screen MENUCODE [--db PATH] [--texts] [--grab FILE.png]\n"
        "  quovant snapshot FOLDER       pictures of the menu window and the request dialog\n"
        "  quovant sql ARGS...");
}

void printMessage(const QString &text)
{
    std::fprintf(stderr, "quovant %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

void printError(const QString &context, const AutomationError &error)
{
    printMessage(QStringLiteral("%1: %2").arg(context, error.toString()));
}

} // namespace qv::host
