// Every query text the reports and screens send to the database, built by
// the code that builds them at run time, for one audit, entity, plan and
// observation of a database: the material of the plan tests.
#pragma once
#include <QList>
#include <QString>

namespace qv::plans {

// Ids found in the database the texts are built for.
struct Sample
{
    QString auditoriaId; // an audit with observations
    qint64 entidadId = 1;
    qint64 planId = 1;
    qint64 modeloId = 1;
    qint64 mainObservation = 0;    // a main observation with related ones
    qint64 relatedObservation = 0; // one of those
    QString searchBase;            // the register's search query from the dictionary
};

struct SuiteQuery
{
    QString name;
    QString text; // in the suite's dialect
};

QList<SuiteQuery> reportQueries(const Sample &s);
QList<SuiteQuery> screenQueries(const Sample &s);

} // namespace qv::plans
