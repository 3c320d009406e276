// The reports the host's menus offer: every report code of the reports
// module with its title, the menu family it is listed under and the filter
// style its request dialog asks for.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv::host {

// What the request dialog asks for, and which builder turns it into the
// report filter (ReportFilters.h).
enum class FilterStyle {
    AuditAndDate,     // audit-document reports: the audit, then the report date
    Audit,            // rating reports: one audit, the condition taken whole
    FollowUpKeyword,  // C06R01: clauses found by their column name
    FollowUpPeriod,   // entity, from date, to date (and a plan where taken)
    FollowUpDate,     // entity and one follow-up date
    FollowUpWhole,    // one condition over the follow-up register, taken whole
    WorkPlan,         // C01: one methodology plan
    EntityAudits,     // C08R05, C09R01, C09R02: an entity's audits, of one year if chosen
    ClosedAudits,     // C09R04: the closed audits, of one entity if chosen
    RatingModel,      // C05R03, C05R04: one rating model
    Pending,          // no request form yet: the entry stays disabled
};

struct ReportEntry
{
    QString code;      // "C04R11"
    QString title;     // "Informe Analítico", as the report prints it
    QString qualifier; // what tells apart reports of one title, or empty
    QString family;    // menu the entry is listed under
    FilterStyle style;
    QString member;    // report member the module calls: "PrintReport_C04R11"
    QString layout;    // layout the export files are named after: "RC04R11"
};

// Every report code the reports module dispatches, in its dispatch order.
const QList<ReportEntry> &reportCatalog();
// The entry of `code` (upper case), or nullptr.
const ReportEntry *findReport(const QString &code);
// Menu families in menu order.
const QStringList &reportFamilies();
// "C04R11 - Informe Analítico", with the qualifier and "(pendiente)" as given.
QString menuText(const ReportEntry &entry, bool available);

// Whether the reports module has a report's member. The default asks the
// module: it creates the report's category class by name and looks for the
// member; a module that cannot be loaded has none.
using MemberProbe = std::function<bool(const ReportEntry &)>;
MemberProbe moduleMemberProbe();

} // namespace qv::host
