// Synthetic audit databases for benchmarks: a given number of audits, each
// with its plan tree and a given number of observations spread over its
// tasks, on top of the schema and the code tables of the demo scripts.
#pragma once
#include <QString>

namespace qv::data {

class SqliteConnection;

struct GeneratorOptions
{
    int audits = 2000;
    int observationsPerAudit = 25;
    unsigned seed = 20090305;
};

// Adds the synthetic audits to an open database that already holds the
// schema and the code tables. False with `error` on a failed insert.
bool generateAudits(SqliteConnection &db, const GeneratorOptions &options, QString *error);

} // namespace qv::data
