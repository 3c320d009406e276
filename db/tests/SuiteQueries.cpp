// The reports' and screens' query texts, each from the function that
// builds it, with the filters the menu and the screens give them.
#include "SuiteQueries.h"

#include "audit/AuditQueries.h"
#include "audit/FinalQueries.h"
#include "audit/SyntheticQueries.h"
#include "consoles/ConsoleQueries.h"
#include "followup/FollowUpCondition.h"
#include "followup/FollowUpQueries.h"
#include "import/ImportQueries.h"
#include "planning/PlanningQueries.h"
#include "planning/RatingQueries.h"
#include "register/RegisterQueries.h"

namespace qv::plans {

namespace {

// Wraps a text as an SQL literal and doubles each apostrophe inside it: O'1 becomes 'O''1', and an
// empty text becomes ''. The copy made by QString(text) is needed because replace() changes the
// string it is called on and the parameter is const.
QString quotedText(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

// Calls the builders and pairs each text with a readable name; no statement is run here. The
// builders take the audit in two forms: some want the bare id, others a finished condition, and
// the header texts are open-ended, so the condition is appended to them. Passing one form where
// the other is expected still compiles, since both are QString, but gives a broken text.
QList<SuiteQuery> reportQueries(const Sample &s)
{
    namespace A = QvInformes::audit::queries;
    namespace F = QvInformes::audit::finalq;
    namespace P = QvInformes::planning::queries;
    namespace U = QvInformes::followup::queries;
    // The id goes out unquoted to the builders that take a bare id. Where this function writes the
    // condition itself, it goes through quotedText first.
    const QString id = s.auditoriaId;
    // A complete condition: for the id 100 it reads AuditoriaId = '100'. It has no Where or And of
    // its own, so it fits only builders and header texts that leave room for a bare condition.
    const QString audit = QStringLiteral("AuditoriaId = ") + quotedText(id);
    const QString entity = QString::number(s.entidadId);
    // The entity's id is a number and stays unquoted here, as in EntidadId = 7. Further down, the
    // C06R01 entry for an entity writes the same id in quotes, as '7', so the two forms are not
    // interchangeable copies of one text.
    const QString entityFilter = QStringLiteral("EntidadId = ") + entity;
    const QString risks = QStringLiteral("(1,2,3)");
    // riskInList returns an optional. Should it give nothing for this list, the raw text (1,2,3)
    // is used, so the entries below still have a risk list to build with.
    const QString inList = A::riskInList(risks).value_or(risks);
    // A builder appears more than once when its arguments change the text: analyticInner with its
    // different selections, keySheets with true and false, managementSummary and byState with and
    // without an entity, stockAtDate with and without a plan. When a builder gains another
    // variant, add an entry for it, since one call covers just one form of the text. Some entries
    // are prefixes completed here with the audit condition, so a header builder that starts adding
    // its own condition must lose the "+ audit".
    QList<SuiteQuery> q = {
        {QStringLiteral("audit header"), A::header() + audit},
        {QStringLiteral("C04R01 header"), A::headerC04R01() + audit},
        {QStringLiteral("C04R15 header"), A::headerC04R15() + audit},
        {QStringLiteral("auditees"), A::auditados(id)},
        {QStringLiteral("auditees by function"), A::auditadosPorFuncion(id)},
        {QStringLiteral("auditors"), A::auditores(id)},
        {QStringLiteral("supervisor"), A::supervisor(id)},
        {QStringLiteral("audit manager"), A::gerenteAuditoria()},
        {QStringLiteral("delivery event"), A::eventoEntrega(id)},
        {QStringLiteral("analytic detail"), A::analyticDetail(id, inList)},
        {QStringLiteral("analytic by unit"),
         A::analyticWrapped(A::analyticInner(A::AnalyticSelection::Open, inList), id, QStringLiteral("GerenciaId"))},
        {QStringLiteral("analytic memo by auditee"),
         A::analyticWrapped(A::analyticInner(A::AnalyticSelection::Memo, inList), id, QStringLiteral("AuditadoId"))},
        {QStringLiteral("analytic regularised"),
         A::analyticWrapped(A::analyticInner(A::AnalyticSelection::Regularised), id, QString())},
        {QStringLiteral("analytic split by unit"),
         A::analyticWrapped(A::analyticInner(A::AnalyticSelection::Open, inList), id, QStringLiteral("GerenciaId"),
                            QStringLiteral("GerenciaId"), QStringLiteral("1"))},
        {QStringLiteral("units of an audit"), A::gerenciasDeAuditoria(audit)},
        {QStringLiteral("auditees of an audit"), A::auditadosDeAuditoria(audit)},
        {QStringLiteral("analytic substitute"), A::analyticSubstitute(QStringLiteral("Sin observaciones"))},
        {QStringLiteral("internal audit detail"), A::internalAuditDetail(id)},
        {QStringLiteral("synthetic header"), A::headerWithBranch() + audit},
        {QStringLiteral("synthetic header by cycle"), A::headerByCycle() + audit},
        {QStringLiteral("header with body"), A::headerWithBody() + audit},
        {QStringLiteral("header left joined"), A::headerLeftJoined() + audit},
        {QStringLiteral("synthetic observations"), A::syntheticObservations(id, inList)},
        {QStringLiteral("synthetic recommendations"), A::syntheticRecommendations(id, inList)},
        {QStringLiteral("executive summary detail"), A::executiveDetail(id)},
        {QStringLiteral("internal audit observations"), A::internalAuditObservations(id, inList)},
        {QStringLiteral("copy list"), A::copyList(id)},
        {QStringLiteral("final header"), F::finalHeader(audit)},
        {QStringLiteral("final addressee"), F::addressee(id)},
        {QStringLiteral("final observations"), F::observations(id, risks)},
        {QStringLiteral("final pending chapter"), F::pendingFallback()},
        {QStringLiteral("final tasks"), F::tasks(id)},
        {QStringLiteral("working papers index"), F::indexDetail(audit)},
        {QStringLiteral("key auditors"), F::keyAuditors(id)},
        {QStringLiteral("key sheets by title"), F::keySheets(audit, true)},
        {QStringLiteral("key sheets by task"), F::keySheets(audit, false)},
        {QStringLiteral("samples detail"), F::samplesDetail(audit, risks)},
        {QStringLiteral("work plan"), P::workPlan(QStringLiteral("PlanId = %1").arg(s.planId))},
        {QStringLiteral("procedures manual"), P::manualContents(QStringLiteral("PlanId = %1").arg(s.planId))},
        {QStringLiteral("audit events"), P::auditEvents(entityFilter)},
        {QStringLiteral("audits with task scope"), P::auditsWithTaskScope(entityFilter)},
        {QStringLiteral("analytic across audits"), P::analyticAcrossAudits(entityFilter, inList)},
        {QStringLiteral("management summary"), P::managementSummary(QString())},
        {QStringLiteral("management summary of an entity"), P::managementSummary(entityFilter)},
        {QStringLiteral("model header"), P::modelHeader(QStringLiteral("ModeloId = %1").arg(s.modeloId))},
        {QStringLiteral("model formulas"), P::modelFormulas(s.modeloId)},
        {QStringLiteral("executive rating"), P::executiveRating(audit)},
        {QStringLiteral("detailed rating"), P::detailedRating(audit)},
        {QStringLiteral("preliminary header"), P::preliminaryHeader(audit)},
        {QStringLiteral("preliminary detail"), P::preliminaryDetail(audit)},
        {QStringLiteral("rating band of the audit's model"), P::band(61.5, P::auditModel(quotedText(id)))},
        {QStringLiteral("C06R01 of an entity"),
         U::observations(QvInformes::followup::keywordCondition(QStringLiteral("EntidadId = '%1'").arg(entity)))},
        {QStringLiteral("C06R01 of an audit"),
         U::observations(QvInformes::followup::keywordCondition(QStringLiteral("AuditoriaId = ") + quotedText(id)))},
        {QStringLiteral("C06R01 from a console"),
         U::observations(QvInformes::followup::keywordCondition(
             QStringLiteral("ObservacionSeguimientoId In ( '%1' , '%2' )").arg(s.mainObservation).arg(s.relatedObservation)))},
        {QStringLiteral("related observations"), U::relatedObservations(s.mainObservation)},
        {QStringLiteral("stock at a date"), U::stockAtDate(entity, QStringLiteral("20091031"), QString())},
        {QStringLiteral("stock at a date of a plan"),
         U::stockAtDate(entity, QStringLiteral("20091031"), QString::number(s.planId))},
        {QStringLiteral("new observations"),
         U::newObservations(entity, QStringLiteral("20090101"), QStringLiteral("20091031"), QString())},
        {QStringLiteral("closed observations"),
         U::closedObservations(entity, QStringLiteral("20090101"), QStringLiteral("20091031"), QString())},
        {QStringLiteral("critical observations"), U::criticalObservations(entity, QStringLiteral("2009-10-31"))},
        {QStringLiteral("non-critical by origin"), U::nonCriticalByOrigin(entity, QStringLiteral("2009-10-31"))},
        {QStringLiteral("by state"), U::byState(QString())},
        {QStringLiteral("by state of an entity"), U::byState(entityFilter)},
        {QStringLiteral("current fiscal year"), QString::fromLatin1(U::kCurrentFiscalYear)},
        {QStringLiteral("by fiscal year"), U::byFiscalYear(2009, false)},
        {QStringLiteral("by fiscal year, closing states"), U::byFiscalYear(2009, true)},
        {QStringLiteral("age of overdue"), U::ageOfOverdue(entity)},
    };
    // The report code is an argument of the builder, so each code gets its own entry, named for
    // example "work order C04R01". A further code is covered by adding it to this list.
    for (const char *code : {"C04R01", "C04R02", "C04R03"})
        q.append({QStringLiteral("work order %1").arg(QLatin1String(code)), A::workOrderDetail(QLatin1String(code), id)});
    // The same pattern for the detailed reports, which have their own builder, detailedDetail.
    for (const char *code : {"C04R14", "C04R16"})
        q.append({QStringLiteral("detailed %1").arg(QLatin1String(code)), A::detailedDetail(QLatin1String(code), id)});
    return q;
}

// Fills in the search states, records and filters as a user's choices would leave them and passes
// them to the console, register and import builders. The variants are copies of a base state with
// a few fields changed, so a field added to the base reaches them too. As in reportQueries, texts
// are only collected.
QList<SuiteQuery> screenQueries(const Sample &s)
{
    namespace C = QvSeguimiento::ConsoleQueries;
    namespace R = QvSeguimiento::RegisterQueries;
    namespace I = QvSeguimiento::ImportQueries;
    // Given as a combo's text and not as an id, so that the builders' own parsing is exercised.
    // For entity 7 the text is "7 - Entidad", and ComboId keeps what stands before the first
    // hyphen, giving 7.
    const QString entity = QStringLiteral("%1 - Entidad").arg(s.entidadId);
    C::SearchState all;
    // With the twelve boxes checked, InnerQuery lists states 1 to 12 in its EstadoId condition.
    // Left unchecked, the state condition would be absent from the text and go uncovered.
    all.estados.fill(true);
    C::SearchState narrowed = all;
    narrowed.combos[C::Entidad] = entity;
    narrowed.combos[C::Riesgo] = QStringLiteral("1 - Alto");
    // An employee id takes the quoted path of ComboId: "E101 - Auditor" ends up as AuditorId =
    // 'E101', whereas the entity and risk above go in as plain numbers.
    narrowed.combos[C::Auditor] = QStringLiteral("E101 - Auditor");
    narrowed.diasAtraso = 30;
    // Together with the 30 days above, the outer query becomes DiasAtraso >= 30 ordered by
    // AuditoriaId and then by days overdue.
    narrowed.viewAs = 1;
    // Copied from the unfiltered state and not from the narrowed one, so this text differs from
    // the plain search in its ordering alone.
    C::SearchState byCycle = all;
    byCycle.viewAs = 2;
    QvSeguimiento::ObservacionRecord related;
    // The record holds its ids as doubles, which represent whole numbers exactly up to 2 to the
    // 53rd power.
    related.ObservacionSeguimientoId = double(s.relatedObservation);
    // Points the related observation at its main one. The origin and state label builders receive
    // the whole record, so the fields they read must be set here.
    related.ObservacionRelacionId = double(s.mainObservation);
    related.AuditoriaId = s.auditoriaId;
    I::SearchFilters importAll;
    importAll.riskIds = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    I::SearchFilters importNarrowed = importAll;
    importNarrowed.entidad = entity;
    // The same "id - name" shape as the entity's text, with the audit's id in front.
    importNarrowed.auditoria = s.auditoriaId + QStringLiteral(" - Auditoría");
    importNarrowed.viewAs = 2;
    const double key = double(s.mainObservation);
    // The list report source is InnerQuery alone, the same text that SearchQuery wraps in its
    // outer select, so the narrowed state is covered both bare and wrapped.
    QList<SuiteQuery> q = {
        {QStringLiteral("console search"), C::SearchQuery(all)},
        {QStringLiteral("console search narrowed, by report"), C::SearchQuery(narrowed)},
        {QStringLiteral("console search by cycle"), C::SearchQuery(byCycle)},
        {QStringLiteral("console list report source"), C::InnerQuery(narrowed)},
        {QStringLiteral("console audit view"), C::AuditQuery(s.auditoriaId)},
        {QStringLiteral("console audit search base"), C::AuditSearchBase()},
        {QStringLiteral("console rights"), C::RightsQuery(QStringLiteral("QVS"), QStringLiteral("SEGM01|M01CON"),
                                                          QStringLiteral("auditor"))},
        {QStringLiteral("register: the observation"), R::ObservacionQuery(key)},
        {QStringLiteral("register: related observations"), R::RelatedQuery(double(s.relatedObservation))},
        {QStringLiteral("register: origin"), R::OriginQuery(related)},
        {QStringLiteral("register: extensions"), R::ExtensionQuery(key)},
        {QStringLiteral("register: state label"), R::StateLabelQuery(related)},
        {QStringLiteral("import search"), I::SearchQuery(importAll)},
        {QStringLiteral("import search narrowed, by cycle"), I::SearchQuery(importNarrowed)},
        {QStringLiteral("import: already under follow-up"), I::UnderFollowUpQuery(s.auditoriaId, 1, 1, 1, 1, 1, 1)},
        {QStringLiteral("import: auditors"), I::AuditoresQuery(s.auditoriaId)},
        {QStringLiteral("import: recommendations"), I::RecomendacionesQuery(s.auditoriaId, 1, 1, 1, 1, 1, 1)},
    };
    // DetailQuery takes the table's name, so one builder yields one entry per detail table, each
    // named after its table.
    for (const char *table : {"ObservacionesSeguimientoRiesgos", "ObservacionesSeguimientoRecomendaciones",
                              "ObservacionesSeguimientoPedidos", "ObservacionesSeguimientoAtributos"})
        q.append({QStringLiteral("register: %1").arg(QLatin1String(table)), R::DetailQuery(QLatin1String(table), key)});
    // These builders return an optional text. The planning lists go from cycle to task, and each
    // level needs the combo texts of the levels above it, hence the growing argument lists.
    const std::optional<QString> lists[] = {
        R::SearchObservacionesRaiz(s.searchBase, entity),
        R::SearchObservaciones(s.searchBase, QString()),
        R::SearchByNumero(s.searchBase, QStringLiteral("12"), entity),
        R::SearchByNombre(s.searchBase, QStringLiteral("riesgo"), QString()),
        R::SucursalesQuery(entity),
        R::EjerciciosQuery(entity),
        R::CiclosQuery(QStringLiteral("1 - Plan")),
        R::ProcesosQuery(QStringLiteral("1 - Plan"), QStringLiteral("1 - Ciclo")),
        R::ObjetivosQuery(QStringLiteral("1 - Plan"), QStringLiteral("1 - Ciclo"), QStringLiteral("1 - Proceso")),
        R::TareasQuery(QStringLiteral("1 - Plan"), QStringLiteral("1 - Ciclo"), QStringLiteral("1 - Proceso"),
                       QStringLiteral("1 - Objetivo")),
    };
    // Numbers the entries from 1 in array order, so "list 3" is the third builder above. Inserting
    // a builder in the middle renames the ones after it.
    int n = 0;
    for (const std::optional<QString> &list : lists)
        q.append({QStringLiteral("register: search or list %1").arg(++n), list.value_or(QString())});
    // Restarts the numbering for the next group. Its entries are labelled as delete-all
    // statements, so a caller that executes texts from this list has to tell them apart from the
    // searches.
    n = 0;
    for (const QString &statement : I::DeleteAllStatements())
        q.append({QStringLiteral("import: delete-all statement %1").arg(++n), statement});
    return q;
}

} // namespace qv::plans
