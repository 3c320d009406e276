// Query texts of the work-order, analytic, internal-audit and detailed
// audit reports. Header queries end in "Where " and take the host's audit
// condition as given; every value taken from the database is quoted.
#pragma once
#include <QString>
#include <optional>

namespace QvInformes::audit::queries {

// Header of most reports: the branch is a left join.
QString header();
// Header of the first work order: an audit whose branch has no row is left out.
QString headerC04R01();
// Header of the considerations report: one row per cycle of the audit's plan.
QString headerC04R15();

QString auditados(const QString &auditoriaId);            // by OrdenId
QString auditadosPorFuncion(const QString &auditoriaId);  // by FuncionId, OrdenId
QString auditores(const QString &auditoriaId);            // by OrdenId
QString supervisor(const QString &auditoriaId);           // auditor of level 2
QString gerenteAuditoria();                               // audit employee of level 1
QString eventoEntrega(const QString &auditoriaId);        // completed event 4
// The branch's name, for a header query that does not carry it.
QString sucursal(const QString &entidadId, const QString &sucursalId);

// Work-order detail of "C04R01", "C04R02" or "C04R03".
QString workOrderDetail(const QString &code, const QString &auditoriaId);

// The analytic report's risk list ("(1,2)") as an In-list of whole numbers;
// nothing when it names no risk, which selects no observation.
std::optional<QString> riskInList(const QString &riesgoAnalitico);

// Observations of the analytic reports for the given In-list.
QString analyticDetail(const QString &auditoriaId, const QString &inList);

// Which observations an analytic report lists: the open ones of a risk list,
// all of a risk list (memo), or the regularised ones of every risk.
enum class AnalyticSelection { Open, Memo, Regularised };
// The inner text of the analytic detail query; `inList` closes the risk
// condition of Open and Memo. Regularised names the text column Descripcion.
QString analyticInner(AnalyticSelection selection, const QString &inList = {});
// The inner text wrapped for one audit, optionally restricted to one value of
// `splitColumn` (`splitLiteral` already written as SQL), ordered by
// `firstKey` and then as the analytic report (no key: the report's own order).
QString analyticWrapped(const QString &inner, const QString &auditoriaId, const QString &firstKey,
                        const QString &splitColumn = {}, const QString &splitLiteral = {});
// Lists of the split reports: the units of the audit's recommendations and
// the audit's auditees, each after the host's audit condition.
QString gerenciasDeAuditoria(const QString &auditPredicate);
QString auditadosDeAuditoria(const QString &auditPredicate);
// The single row C04R11 prints for an audit without observations.
QString analyticSubstitute(const QString &textoAnaliticoVacio);

// Processes and task scopes of the internal-audit and considerations reports.
QString internalAuditDetail(const QString &auditoriaId);

// Detail rows of "C04R14" or "C04R16".
QString detailedDetail(const QString &code, const QString &auditoriaId);

} // namespace QvInformes::audit::queries
