/*
 * Turns a pair of audit and report into an export run. The audit picks a database file and decides
 * how the demo's literals in the report's filter are rewritten, for some audits with values
 * queried from that file. useCopyOf puts the database's path, the user and the settings folder in
 * the process's environment, and exportReport then drives the entry object without naming a
 * database itself, so the copy has to be in place before the export.
 */
#include "TestAudits.h"

#include "automation/ClassRegistry.h"
#include "data/SqliteConnection.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

namespace qv::demo {

namespace {

const QString BinDir = QStringLiteral(QUOVANT_BINARY_DIR "/bin");
const QString GeneratedDb = QStringLiteral(QUOVANT_BINARY_DIR "/tests/page-check-generated.sqlite");
const QString LongNamesDb = QStringLiteral(QUOVANT_BINARY_DIR "/tests/page-check-long-names.sqlite");
const QString LongTextsDb = QStringLiteral(QUOVANT_BINARY_DIR "/tests/page-check-long-texts.sqlite");
const QString OneAuditDb = QStringLiteral(QUOVANT_BINARY_DIR "/tests/rtf-check-one-audit.sqlite");
const QString LargeLongTextsDb = QStringLiteral(QUOVANT_BINARY_DIR "/tests/rtf-check-large-long-texts.sqlite");
const QString ManyObservationsDb = QStringLiteral(QUOVANT_BINARY_DIR "/tests/rtf-check-many-observations.sqlite");
const QString LongDocumentDb = QStringLiteral(QUOVANT_BINARY_DIR "/tests/rtf-check-long-document.sqlite");

// Opens a connection of its own for each call and gives the first column of the first row as text.
// A failed open, a failed query, no rows and a null all come back as the same empty string.
QString firstValue(const QString &database, const QString &sql)
{
    qv::data::SqliteConnection db;
    std::shared_ptr<qv::data::ClientRecordset> rows;
    if (!db.open(database) || !db.run(sql, {}, {}, &rows) || !rows || rows->recordCount() == 0)
        return {};
    rows->moveFirst();
    // A database without follow-up has no register to have grown.
    const qv::Variant value = rows->value(0);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

const char *auditName(Audit audit)
{
    switch (audit) {
    case Audit::Demo: return "Demo";
    case Audit::LongNames: return "LongNames";
    case Audit::Generated: return "Generated";
    case Audit::GeneratedLongNames: return "GeneratedLongNames";
    case Audit::GeneratedLongTexts: return "GeneratedLongTexts";
    case Audit::OneAudit: return "OneAudit";
    case Audit::LargeLongTexts: return "LargeLongTexts";
    case Audit::ManyObservations: return "ManyObservations";
    case Audit::LongDocument: return "LongDocument";
    }
    // The switch has no default, so a compiler can warn when an enumerator is added without a
    // name. This line serves only values outside the enumeration.
    return "";
}

QString databaseOf(Audit audit)
{
    switch (audit) {
    case Audit::Generated: return GeneratedDb;
    case Audit::GeneratedLongNames: return LongNamesDb;
    case Audit::GeneratedLongTexts: return LongTextsDb;
    case Audit::OneAudit: return OneAuditDb;
    case Audit::LargeLongTexts: return LargeLongTextsDb;
    case Audit::ManyObservations: return ManyObservationsDb;
    case Audit::LongDocument: return LongDocumentDb;
    // Demo and LongNames share this file and differ only in the filter. An enumerator added
    // without a case of its own lands here too.
    default: return BinDir + QStringLiteral("/quovant-demo.sqlite");
    }
}

bool namesTheAudit(const DemoReport &r)
{
    return r.filter.contains(QLatin1String("2009001"));
}

// Works by plain text replacement on a copy of the filter: on LongNames, AuditoriaId = '2009001'
// becomes AuditoriaId = '2009007'. A filter without the literals comes back unchanged.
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
    case Audit::GeneratedLongNames:
    case Audit::GeneratedLongTexts:
    case Audit::OneAudit:
    case Audit::LargeLongTexts:
    case Audit::ManyObservations:
    case Audit::LongDocument: {
        // The first audit with a report date, and the day the register last grew.
        const QString database = databaseOf(audit);
        // No limit is needed, for firstValue reads one row; the order makes it the lowest key. The
        // query goes to the source database, so changes a test makes to its copy don't alter the
        // filter.
        const QString first = firstValue(
            database, QStringLiteral("Select AuditoriaId From AuditoriasHeader Where FechaInforme Is Not Null "
                                     "Order By AuditoriaId"));
        // Max without grouping yields one row even from an empty table, holding null, so the
        // result is then empty. Ten characters are the length of the yyyy-mm-dd date it replaces.
        const QString seen =
            firstValue(database, QStringLiteral("Select Max(FechaAlta) From ObservacionesSeguimiento")).left(10);
        filter.replace(QLatin1String("2009001"), first);
        filter.replace(QLatin1String("2009-06-15"), seen);
        // Those of the word processor's pages on the audit's report date,
        // as the menu proposes it.
        if (audit == Audit::OneAudit || audit == Audit::LargeLongTexts || audit == Audit::ManyObservations)
            filter.replace(QLatin1String("2010-09-08"),
                           firstValue(database, QStringLiteral("Select FechaInforme From AuditoriasHeader Where "
                                                               "AuditoriaId = '%1'").arg(first)).left(10));
        break;
    }
    }
    return filter;
}

void PrintTo(const AuditReport &c, std::ostream *os)
{
    *os << auditName(c.audit) << ' ' << c.report.code.toStdString() << ' ' << c.report.format.toStdString();
}

QList<AuditReport> everyReportOnEveryAudit()
{
    QString error;
    QList<AuditReport> all;
    QSet<QString> seen;
    for (const DemoReport &r : demoReports(&error)) {
        // The first entry of a code wins; later ones with another filter or format are passed
        // over.
        if (seen.contains(r.code))
            continue;
        seen.insert(r.code);
        all << AuditReport{Audit::Demo, r};
        if (namesTheAudit(r))
            all << AuditReport{Audit::LongNames, r};
        all << AuditReport{Audit::Generated, r} << AuditReport{Audit::GeneratedLongNames, r}
            << AuditReport{Audit::GeneratedLongTexts, r};
    }
    return all;
}

// QFile::copy doesn't overwrite, so a second call with the same folder returns false. The
// variables are set only after the copy succeeds and outlast the call, while the files go when
// `work` is destroyed, so `work` must outlive the run.
bool useCopyOf(Audit audit, const QTemporaryDir &work)
{
    const QString database = work.filePath(QStringLiteral("audit.sqlite"));
    if (!QFile::copy(databaseOf(audit), database))
        return false;
    qputenv("QUOVANT_DB", QFile::encodeName(database));
    qputenv("QUOVANT_USER", "auditor");
    qputenv("QUOVANT_CONFIG_DIR", QFile::encodeName(work.filePath(QStringLiteral("config"))));
    return true;
}

// The properties are set before Build, which runs the report with them. Nothing is returned:
// callers judge the run by the files written and the boxes shown.
void exportReport(const AuditReport &c, int format)
{
    qv::ObjectPtr entry = qv::ClassRegistry::createObject(QStringLiteral("QvInformes.CObject"));
    entry->set(QStringLiteral("ApplicationName"), QStringLiteral("QVI"));
    entry->set(QStringLiteral("ObjectName"), c.report.code);
    entry->set(QStringLiteral("Preview"), false);
    entry->set(QStringLiteral("ExportFormat"), format);
    entry->set(QStringLiteral("PaperSize"), 9);
    entry->set(QStringLiteral("PaperOrientation"), 1);
    entry->set(QStringLiteral("ReportFilter"), filterFor(c.audit, c.report));
    entry->call(QStringLiteral("Build"));
    entry->call(QStringLiteral("Kill"));
}

} // namespace qv::demo
