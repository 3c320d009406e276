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

class SqlSchema;

// Without a schema every comparison of values whose kinds differ or are
// not known, and every date function, keeps the server's semantics through
// the qv_* functions. With the schema of the database the text will run on,
// those whose operands the schema shows to be of one kind (numbers, texts
// under the QV collation, dates in the stored form) are written as SQLite's
// own comparisons and date arithmetic.
Translation translateSql(const QString &sqlServerText, const SqlSchema *schema = nullptr);

} // namespace qv::data
