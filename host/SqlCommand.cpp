// `quovant sql`: stands in until the data layer brings its own command.
#include "Commands.h"

int runSqlCommand(const QStringList &)
{
    qv::host::printMessage(QStringLiteral("sql: the data layer is not built yet"));
    return qv::host::ExitModuleMissing;
}
