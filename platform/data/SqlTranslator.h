// Front door of the dialect step: SQL-Server query text in, SQLite text out,
// or an error that names the construct that could not be translated.
#pragma once
#include <QString>

namespace qv::data {

struct Translation
{
    bool ok = false;
    QString sql;   // SQLite text when ok
    QString error; // what could not be translated, when not ok
};

Translation translateSql(const QString &sqlServerText);

} // namespace qv::data
