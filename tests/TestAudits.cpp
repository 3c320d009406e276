#include "TestAudits.h"

#include "data/SqliteConnection.h"

namespace qv::demo {

namespace {

const QString BinDir = QStringLiteral(QUOVANT_BINARY_DIR "/bin");
const QString GeneratedDb = QStringLiteral(QUOVANT_BINARY_DIR "/tests/page-check-generated.sqlite");
const QString LongNamesDb = QStringLiteral(QUOVANT_BINARY_DIR "/tests/page-check-long-names.sqlite");

QString firstValue(const QString &database, const QString &sql)
{
    qv::data::SqliteConnection db;
    std::shared_ptr<qv::data::ClientRecordset> rows;
    if (!db.open(database) || !db.run(sql, {}, {}, &rows) || !rows || rows->recordCount() == 0)
        return {};
    rows->moveFirst();
    return rows->value(0).toString();
}

} // namespace

const char *auditName(Audit audit)
{
    switch (audit) {
    case Audit::Demo: return "Demo";
    case Audit::LongNames: return "LongNames";
    case Audit::Generated: return "Generated";
    case Audit::GeneratedLongNames: return "GeneratedLongNames";
    }
    return "";
}

QString databaseOf(Audit audit)
{
    switch (audit) {
    case Audit::Generated: return GeneratedDb;
    case Audit::GeneratedLongNames: return LongNamesDb;
    default: return BinDir + QStringLiteral("/quovant-demo.sqlite");
    }
}

bool namesTheAudit(const DemoReport &r)
{
    return r.filter.contains(QLatin1String("2009001"));
}

QString filterFor(Audit audit, const DemoReport &report)
{
    QString filter = report.filter;
    switch (audit) {
    case Audit::Demo:
        break;
    case Audit::LongNames:
        filter.replace(QLatin1String("2009001"), QLatin1String("2009007"));
        break;
    case Audit::Generated:
    case Audit::GeneratedLongNames: {
        // The first audit with a report date, and the day the register last grew.
        const QString database = databaseOf(audit);
        const QString first = firstValue(
            database, QStringLiteral("Select AuditoriaId From AuditoriasHeader Where FechaInforme Is Not Null "
                                     "Order By AuditoriaId"));
        const QString seen =
            firstValue(database, QStringLiteral("Select Max(FechaAlta) From ObservacionesSeguimiento")).left(10);
        filter.replace(QLatin1String("2009001"), first);
        filter.replace(QLatin1String("2009-06-15"), seen);
        break;
    }
    }
    return filter;
}

} // namespace qv::demo
