// Synthetic audit databases for benchmarks: a given number of audits, each
// with its plan tree, a given total of observations spread over the audits
// and their tasks, and on request the follow-up of every observation, on top
// of the schema and the code tables of the demo scripts. The same seed gives
// the same database.
#pragma once
#include <QString>

namespace qv::data {

class SqliteConnection;

struct GeneratorOptions
{
    int audits = 2000;
    int observations = 50000; // in all, spread evenly over the audits
    bool followup = false;    // one observation under follow-up per observation
    unsigned seed = 20090305;
    // Names of audits, the plan tree, events, observations, the entity, the
    // plan, units and employees that run to about three lines in the reports.
    bool longNames = false;
    // Some observations' descriptions, comments and answers of one to three
    // pages, and the first audit's objective and conclusion over a page.
    bool longTexts = false;
};

// Adds the synthetic audits to an open database that already holds the
// schema and the code tables. False with `error` on a failed insert.
bool generateAudits(SqliteConnection &db, const GeneratorOptions &options, QString *error);

} // namespace qv::data
