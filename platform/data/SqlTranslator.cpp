// Tokenize, parse, rewrite: the three steps of the dialect translation.
#include "data/SqlTranslator.h"
#include "data/SqlParser.h"
#include "data/SqlRewriter.h"

namespace qv::data {

Translation translateSql(const QString &sqlServerText, const SqlSchema *schema)
{
    Translation t;
    QList<SqlNode> nodes;
    if (!parseSql(sqlServerText, &nodes, &t.error))
        return t;
    SqlRewriter rewriter(schema);
    t.ok = rewriter.rewrite(nodes, &t.sql, &t.error);
    return t;
}

} // namespace qv::data
