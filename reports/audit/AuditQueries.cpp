// The query texts, kept as the database's dialect writes them; the data
// layer translates them for the embedded database.
#include "AuditQueries.h"

#ifdef QV_HAVE_DATA
#include "data/SqlQuote.h"
#endif

#include <QStringList>

namespace QvInformes::audit::queries {
namespace {

// Builds the audit reports' SQL by joining fixed fragments with ids and conditions; it runs no
// query itself. Ids pass through q, while In-lists, audit predicates and split columns are
// inserted as received and must already be SQL. The analytic texts are made in steps: riskInList
// turns the risk text into an In-list, analyticInner builds the joined select, and analyticWrapped
// or analyticDetail adds the audit filter and the sort. Several queries wrap their joins in a
// derived table called A, so that the outer Where and Order By can use bare column names.
const QString CrLf = QStringLiteral("\r\n");

// Turns a text into an SQL string literal, including its surrounding quotes, so callers must not
// add their own.
QString q(const QString &text)
{
#ifdef QV_HAVE_DATA
    return qv::data::quoted(text);
#else
    // Works on a copy because replace changes the string in place. Doubling each quote keeps it
    // inside the literal: O'Neil becomes 'O''Neil'.
    QString t = text;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
#endif
}

// Stops just before the join word of the branch table, so that header and headerC04R01 can share
// the text and differ only in Left or Inner.
const QString HeaderFrom = QStringLiteral(
    "Select A.* , B.Entidad , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado From AuditoriasHeader A "
    "Inner Join Entidades B On A.EntidadId = B.EntidadId ");
// Starts with the table name that must follow a join word. The condition added after Where sees
// the joined tables directly, so a column several of them hold, such as EntidadId, needs its alias
// there.
const QString HeaderRest = QStringLiteral(
    "EntidadesSucursales C On A.EntidadId = C.EntidadId And A.SucursalId = C.SucursalId "
    "Inner Join TipoAuditorias D On A.TipoAuditoriaId = D.TipoAuditoriaId "
    "Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId Where ");

} // namespace

QString header() { return HeaderFrom + QStringLiteral("Left Join ") + HeaderRest; }

QString headerC04R01() { return HeaderFrom + QStringLiteral("Inner Join ") + HeaderRest; }

// The joins sit in a derived table because AuditoriaId and PlanId exist in both the audit and its
// cycles. The outer alias is again A, so a condition written with or without that prefix resolves.
// The select carries no Sucursal column, which headerPlaceholders makes up for with a look-up of
// its own.
QString headerC04R15()
{
    return QStringLiteral(
        "Select * From ( Select A.* , B.Entidad , C.CicloId , C.Ciclo , B.Logo , D.TipoAuditoria "
        "From AuditoriasHeader A Inner Join Entidades B On A.EntidadId = B.EntidadId "
        "Inner Join AuditoriasCiclos C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId "
        "Inner Join TipoAuditorias D On A.TipoAuditoriaId = D.TipoAuditoriaId ) A Where ");
}

QString auditados(const QString &id)
{
    return QStringLiteral("Select * From AuditoriasAuditados Where AuditoriaId = ") + q(id)
           + QStringLiteral(" Order By OrdenId");
}

// Sorting by FuncionId first keeps the auditees of one function on adjacent rows; OrdenId then
// orders them within it.
QString auditadosPorFuncion(const QString &id)
{
    return QStringLiteral("Select * From AuditoriasAuditados Where AuditoriaId = ") + q(id)
           + QStringLiteral(" Order By FuncionId , OrdenId");
}

QString auditores(const QString &id)
{
    return QStringLiteral("Select * From AuditoriasAuditores Where AuditoriaId = ") + q(id)
           + QStringLiteral(" Order By OrdenId");
}

// The level belongs to the function, not to the auditor, hence the join. Several auditors may
// match and no order is given; signatures uses the first row it receives.
QString supervisor(const QString &id)
{
    return QStringLiteral("Select A.Auditor , B.Funcion  From AuditoriasAuditores A "
                          "Inner Join Funciones B On A.FuncionId = B.FuncionId Where A.AuditoriaId = ")
           + q(id) + QStringLiteral(" And B.NivelId = 2");
}

// Takes no audit id: the answer depends on the employee table alone and is the same for every
// audit.
QString gerenteAuditoria()
{
    return QStringLiteral("Select A.Empleado , B.Funcion From Empleados A Inner Join Funciones B "
                          "On A.FuncionId = B.FuncionId Where A.IsAuditor = 1 And B.NivelId = 1");
}

// Filters on both ids because a branch is identified within its entity, the same pair the header
// queries join on.
QString sucursal(const QString &entidadId, const QString &sucursalId)
{
    return QStringLiteral("Select Sucursal From EntidadesSucursales Where EntidadId = ") + q(entidadId)
           + QStringLiteral(" And SucursalId = ") + q(sucursalId);
}

QString eventoEntrega(const QString &id)
{
    return QStringLiteral("Select * From AuditoriasEventos Where AuditoriaId = ") + q(id)
           + QStringLiteral(" And EventoId = 4 And Cumplido = 1");
}

// Chooses the detail level by code: C04R01 stops at objectives, C04R02 goes down to their tasks,
// and any other code gets the C04R03 form. The joins are inner ones, so a process without
// objectives, or for the task forms without tasks, yields no row.
QString workOrderDetail(const QString &code, const QString &id)
{
    // Shared by the three forms, which fixes the aliases: A is the cycle and B the process in
    // every select list placed before it. PlanId is compared along with the audit, so processes of
    // another plan are not mixed in.
    const QString joinProcesos = QStringLiteral(
        "From AuditoriasCiclos A Inner Join AuditoriasProcesos B On A.AuditoriaId = B.AuditoriaId "
        "And A.PlanId = B.PlanId And A.CicloId = B.CicloId ");
    // This form has no derived table, so the filter and the sort must name an alias; AuditoriaId
    // alone would be ambiguous between A, B and C.
    if (code == QLatin1String("C04R01")) {
        return QStringLiteral("Select A.AuditoriaId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , "
                              "C.ObjetivoId , C.Objetivo ")
               + joinProcesos
               + QStringLiteral("Inner Join AuditoriasObjetivos C On B.AuditoriaId = C.AuditoriaId "
                                "And B.PlanId = C.PlanId And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId "
                                "Where A.AuditoriaId = ")
               + q(id) + QStringLiteral(" Order By C.CicloId , C.ProcesoId , C.ObjetivoId");
    }
    // The derived table exposes each key once, which lets the outer filter and sort use bare
    // names. Any column added to the inner list therefore needs a name not yet used there.
    if (code == QLatin1String("C04R02")) {
        return QStringLiteral("Select * From ( Select A.AuditoriaId , A.CicloId , A.Ciclo , B.ProcesoId , "
                              "B.Proceso , C.ObjetivoId , C.Objetivo , D.TareaId , D.Tarea ")
               + joinProcesos
               + QStringLiteral("Inner Join AuditoriasObjetivos C On B.AuditoriaId = C.AuditoriaId "
                                "And B.PlanId = C.PlanId And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId "
                                "Inner Join AuditoriasTareas D On C.AuditoriaId = D.AuditoriaId "
                                "And C.PlanId = D.PlanId And C.CicloId = D.CicloId And C.ProcesoId = D.ProcesoId "
                                "And C.ObjetivoId = D.ObjetivoId ) A ")
               + CrLf + QStringLiteral(" Where AuditoriaId = ") + q(id)
               + QStringLiteral(" Order By CicloId , ProcesoId , ObjetivoId , TareaId");
    }
    // C04R03 lists the tasks of all objectives under their process; the
    // objective is carried along so that equal task numbers of different
    // objectives stay apart.
    return QStringLiteral("Select * From ( Select A.AuditoriaId , A.CicloId , A.Ciclo , B.ProcesoId , "
                          "B.Proceso , C.ObjetivoId , C.TareaId , C.Tarea , C.Alcance ")
           + joinProcesos
           + QStringLiteral("Inner Join AuditoriasTareas C On B.AuditoriaId = C.AuditoriaId "
                            "And B.PlanId = C.PlanId And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId ) A ")
           + CrLf + QStringLiteral(" Where AuditoriaId = ") + q(id)
           + QStringLiteral(" Order By CicloId , ProcesoId , ObjetivoId , TareaId");
}

// Rebuilds the list from parsed numbers instead of passing the text on, so the result can stand
// unquoted in SQL. For example "(1, 2,x)" becomes "(1,2)".
std::optional<QString> riskInList(const QString &riesgoAnalitico)
{
    QString body = riesgoAnalitico.trimmed();
    // Takes off at most one bracket at each end, and either may be missing. With "((1,2))" the
    // pieces "(1" and "2)" remain, neither parses, and the result is empty.
    if (body.startsWith(QLatin1Char('(')))
        body.remove(0, 1);
    if (body.endsWith(QLatin1Char(')')))
        body.chop(1);
    QStringList ids;
    // Skipping empty parts makes "1,,2" yield two ids and an empty text none.
    for (const QString &item : body.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // An item that is no whole number, or does not fit in 64 bits, leaves ok false and is
        // dropped without failing the rest. Writing the number back also normalises it: "007"
        // becomes 7.
        const qint64 id = item.trimmed().toLongLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    // An empty pair of brackets is not a valid In-list, so the caller gets no value and has to
    // handle that case before building a query.
    if (ids.isEmpty())
        return std::nullopt;
    return QLatin1Char('(') + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Yields one row per observation and enabled recommendation, for all audits; the audit filter is
// left to the wrapping functions. Open and Memo need a filled inList, since the empty default
// would leave their In without a list.
QString analyticInner(AnalyticSelection selection, const QString &inList)
{
    // Each part of the description is coalesced: a missing description or
    // auditor comment must not blank the other.
    const bool regularised = selection == AnalyticSelection::Regularised;
    // Both variants begin with the quote that closes a literal opened at the end of the first
    // select fragment. The two line breaks between them are thus part of the SQL value and put a
    // blank line between description and auditor comment. Changing either end alone would
    // unbalance the quotes.
    const QString q2 =
        regularised
            ? QStringLiteral("'+Coalesce(Convert(VarChar(2000),E.ComentarioAuditor),'') As Descripcion , ") + CrLf
                  + QStringLiteral("E.Consecuencia , E.RiesgoId , Coalesce(I.Riesgo,'') As Riesgo , ")
            : QStringLiteral("'+Coalesce(Convert(VarChar(2000),E.ComentarioAuditor),'') As ObservacionDescripcion , "
                             "E.Consecuencia , E.RiesgoId , Coalesce(I.Riesgo,'') As Riesgo , ")
                  + CrLf;
    QString selectionTail;
    // The text chosen here closes the Where clause, after the enabled and active tests. The year
    // of CorreccionReal separates the two states: 1900 counts as open, 2015 as regularised. Memo
    // ignores the date, and Regularised ignores inList.
    switch (selection) {
    case AnalyticSelection::Open:
        selectionTail = QStringLiteral("Year(E.CorreccionReal) < 2000 And E.RiesgoId In ") + inList;
        break;
    case AnalyticSelection::Memo: selectionTail = QStringLiteral("E.RiesgoId In ") + inList; break;
    case AnalyticSelection::Regularised: selectionTail = QStringLiteral("Year(E.CorreccionReal) > 2000 "); break;
    }
    // IsEnabled is tested inside the joined recommendation subquery, not in the final Where, so an
    // observation without an enabled recommendation keeps its row, with RecomendacionId 0 and the
    // warning text. Risk and priority are merged into one label: risk "Alto" with priority 2 gives
    // "A - 2", and when both are missing it reads "N - 0". Long texts are converted to
    // VarChar(2000) so that they can be concatenated, which cuts anything beyond that length.
    return QStringLiteral(
               "Select A.AuditoriaId , A.PlanId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , C.ObjetivoId , "
               "C.Objetivo , C.Descripcion As DescripcionObjetivo , C.Alcance As AlcanceObjetivo , D.TareaId , "
               "D.Tarea , D.Descripcion As DescripcionTarea , D.TareasAdicionales , D.TareasNoRealizadas , "
               "D.Alcance As AlcanceTarea , D.Soporte As SoporteTarea , E.AuditadoId , "
               "Coalesce(G.Auditado,'') As Auditado , F.GerenciaId , Coalesce(H.Gerencia,'') As Gerencia , "
               "E.ObservacionId , E.Observacion , Coalesce(Convert(VarChar(2000),E.Descripcion),'')+'")
           + CrLf + CrLf + q2
           + QStringLiteral("Substring(Coalesce(I.Riesgo,'N'),1,1)+' - '+Coalesce(Convert(Varchar,E.PrioridadId),'0') "
                            "As RiesgoPrioridad , E.PrioridadId , E.ComentarioAuditado , E.TipoObservacionId , "
                            "Coalesce(F.RecomendacionId,0) As RecomendacionId , "
                            "Coalesce(Convert(VarChar(2000),F.Recomendacion),'ATENCIÓN FALTA RECOMENDACIÓN') As Recomendacion ")
           + CrLf
           + QStringLiteral(
               "From AuditoriasCiclos A Inner Join AuditoriasProcesos B On A.AuditoriaId = B.AuditoriaId "
               "And A.PlanId = B.PlanId And A.CicloId = B.CicloId Inner Join AuditoriasObjetivos C "
               "On B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId And B.CicloId = C.CicloId "
               "And B.ProcesoId = C.ProcesoId Inner Join AuditoriasTareas D On C.AuditoriaId = D.AuditoriaId "
               "And C.PlanId = D.PlanId And C.CicloId = D.CicloId And C.ProcesoId = D.ProcesoId "
               "And C.ObjetivoId = D.ObjetivoId Inner Join AuditoriasObservaciones E On D.AuditoriaId = E.AuditoriaId "
               "And D.PlanId = E.PlanId And D.CicloId = E.CicloId And D.ProcesoId = E.ProcesoId "
               "And D.ObjetivoId = E.ObjetivoId And D.TareaId = E.TareaId ")
           + CrLf
           + QStringLiteral(
               "Left Join ( Select * From AuditoriasRecomendaciones Where IsEnabled = 1 ) F "
               "On E.AuditoriaId = F.AuditoriaId And E.PlanId = F.PlanId And E.CicloId = F.CicloId "
               "And E.ProcesoId = F.ProcesoId And E.ObjetivoId = F.ObjetivoId And E.TareaId = F.TareaId "
               "And E.ObservacionId = F.ObservacionId Left Join AuditoriasAuditados G "
               "On E.AuditoriaId = G.AuditoriaId And E.AuditadoId = G.AuditadoId Left Join Gerencias H "
               "On F.GerenciaId = H.GerenciaId Left Join Riesgos I On E.RiesgoId = I.RiesgoId "
               "Where E.IsEnabled = 1 And E.IsActive = 1 And ")
           + selectionTail;
}

// The filter and sort apply to the derived table, so firstKey and splitColumn must be column names
// the inner select delivers, without its table aliases.
QString analyticWrapped(const QString &inner, const QString &id, const QString &firstKey, const QString &splitColumn,
                        const QString &splitLiteral)
{
    QString sql = QStringLiteral("Select * From ( ") + inner + QStringLiteral(" ) A Where AuditoriaId = ") + q(id);
    // An empty column name means no split: the whole audit is selected and splitLiteral is
    // ignored.
    if (!splitColumn.isEmpty())
        sql += QStringLiteral(" And ") + splitColumn + QStringLiteral(" = ") + splitLiteral;
    sql += QStringLiteral(" Order By ");
    // AuditoriaId already opens the fixed sort, so it is not written twice. With GerenciaId as key
    // the order becomes GerenciaId , AuditoriaId , PlanId and so on.
    if (!firstKey.isEmpty() && firstKey != QLatin1String("AuditoriaId"))
        sql += firstKey + QStringLiteral(" , ");
    // Ends on observation and then recommendation, so the rows of one observation stay together
    // within the keys before them.
    return sql + QStringLiteral("AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , RiesgoId , "
                                "PrioridadId , ObservacionId , RecomendacionId");
}

// A unit may own many recommendations of an audit; Distinct returns it once, so that a caller
// looping over the rows meets each unit a single time.
QString gerenciasDeAuditoria(const QString &auditPredicate)
{
    return QStringLiteral("Select Distinct GerenciaId From AuditoriasRecomendaciones Where ") + auditPredicate;
}

QString auditadosDeAuditoria(const QString &auditPredicate)
{
    return QStringLiteral("Select * From AuditoriasAuditados Where ") + auditPredicate;
}

// Differs from analyticWrapped only in the sort, which puts AuditadoId and GerenciaId ahead of the
// risk, and in always using the Open selection.
QString analyticDetail(const QString &id, const QString &inList)
{
    // C04R11 keeps the auditee and the unit together inside each task.
    return QStringLiteral("Select * From ( ") + analyticInner(AnalyticSelection::Open, inList)
           + QStringLiteral(" ) A Where AuditoriaId = ") + q(id)
           + QStringLiteral(" Order By AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , "
                            "AuditadoId , GerenciaId , RiesgoId , PrioridadId , ObservacionId , RecomendacionId");
}

// Has no From, so it returns exactly one row. Its columns repeat the names and order of the Open
// and Memo form of analyticInner, so the same field bindings work; a column added there has to be
// added here too. The given text takes the place of the task's scope.
QString analyticSubstitute(const QString &textoVacio)
{
    return QStringLiteral(
               "Select '0000000' As AuditoriaId , 0 As PlanId , 0 As CicloId , 'N/A' As Ciclo , 0 As ProcesoId , "
               "'N/A' As Proceso , 0 As ObjetivoId , 'N/A' As Objetivo , 'N/A' As DescripcionObjetivo , "
               "'N/A' As AlcanceObjetivo , 0 As TareaId , 'N/A' As Tarea , 'N/A' As DescripcionTarea , "
               "'' As TareasAdicionales , '' As TareasNoRealizadas , ")
           + q(textoVacio)
           + QStringLiteral(
               " As AlcanceTarea , '' As SoporteTarea , '' As AuditadoId , '' As Auditado , '' As GerenciaId , "
               "'' As Gerencia , 0 As ObservacionId , 'Sin Observaciones' As Observacion , "
               "'Sin Observaciones' As ObservacionDescripcion , '' As Consecuencia , 0 As RiesgoId , "
               "'' As Riesgo , '' As RiesgoPrioridad , 0 As PrioridadId , '' As ComentarioAuditado , "
               "'' As TipoObservacionId , 0 As RecomendacionId , '' As Recomendacion");
}

// The label comes from the Procesos table and gets a colon, so "Compras" becomes "Compras :". It
// repeats on every task row of the process, and the sort keeps those rows adjacent.
QString internalAuditDetail(const QString &id)
{
    return QStringLiteral(
               "Select ( Convert(VarChar(500),B.Descripcion) + ' :' ) As Proceso , A.Alcance From AuditoriasTareas A "
               "Inner Join ( Select A.* , B.Descripcion From AuditoriasProcesos A Inner Join Procesos B "
               "On A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId ) B "
               "On A.AuditoriaId = B.AuditoriaId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId "
               "Where A.AuditoriaId = ")
           + q(id) + QStringLiteral(" Order By A.CicloId , A.ProcesoId , A.ObjetivoId, A.TareaId");
}

// C04R14 shows the process and sorts by risk and priority ahead of the objective; any other code
// gets the C04R16 form, which shows the task and sorts by objective and task first.
QString detailedDetail(const QString &code, const QString &id)
{
    // Fixes A as the observation and B as its enabled recommendation for both forms. The left join
    // keeps observations that have none, and one with three recommendations gives three rows.
    const QString joinRecomendaciones = QStringLiteral(
        "From AuditoriasObservaciones A Left Join ( Select * From AuditoriasRecomendaciones Where IsEnabled = 1 ) B "
        "On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId "
        "And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId "
        "And A.ObservacionId = B.ObservacionId ");
    // The rows of one observation must stand together for the repeated
    // description to be recognised, so ties end on the observation's key.
    if (code == QLatin1String("C04R14")) {
        // Wrapped so that the filter and sort can use bare names. The warning text is put in by
        // the outer select, after the inner one has cut the recommendation to 1000 characters.
        // Risk "Alto" with priority 2 prints as "A-2".
        return QStringLiteral(
                   "Select Auditoria , Proceso , AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , "
                   "ObservacionId , Observacion , Descripcion , ComentarioAuditor , Consecuencia , CorreccionEstimada , "
                   "CorreccionReal , RiesgoId , Riesgo , PrioridadId , Valor , ComentarioAuditado , AuditadoId , "
                   "TipoObservacionId , Coalesce(Recomendacion,'ATENCIÓN FALTA RECOMENDACIÓN') As Recomendacion ")
               + CrLf
               + QStringLiteral("From ( Select D.Auditoria , C.Descripcion As Proceso , A.* , "
                                "Convert(VarChar(1000),B.Recomendacion) As Recomendacion , "
                                "Substring(E.Riesgo,1,1)+'-'+Convert(VarChar,A.PrioridadId) As Riesgo ")
               + joinRecomendaciones + CrLf
               + QStringLiteral(
                   "Inner Join ( Select A.* , B.Descripcion From AuditoriasProcesos A Inner Join Procesos B "
                   "On A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId ) C "
                   "On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId "
                   "And A.ProcesoId = C.ProcesoId Inner Join AuditoriasHeader D On A.AuditoriaId = D.AuditoriaId "
                   "And A.PlanId = D.PlanId Inner Join Riesgos E On A.RiesgoId = E.RiesgoId "
                   "Where A.IsEnabled = 1 And A.IsActive = 1 ) A ")
               + CrLf + QStringLiteral(" Where AuditoriaId = ") + q(id)
               + QStringLiteral(" Order By CicloId , ProcesoId , RiesgoId , PrioridadId , ObjetivoId , TareaId , "
                                "ObservacionId")
               + CrLf;
    }
    // Replaces a missing recommendation already in the inner select, so the outer one can simply
    // pass on every column. The inner join to Riesgos leaves out an observation whose risk has no
    // row.
    return QStringLiteral("Select * From ( ") + CrLf
           + QStringLiteral("Select D.Auditoria , C.Descripcion As Tarea , A.* , "
                            "Coalesce(Convert(VarChar(1000),B.Recomendacion),'ATENCIÓN FALTA RECOMENDACIÓN') "
                            "As Recomendacion , Substring(E.Riesgo,1,1)+'-'+Convert(VarChar,A.PrioridadId) As Riesgo ")
           + joinRecomendaciones
           + QStringLiteral(
               "Inner Join AuditoriasTareas C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId "
               "And A.CicloId = C.CicloId And A.ProcesoId = C.ProcesoId And A.ObjetivoId = C.ObjetivoId "
               "And A.TareaId = C.TareaId Inner Join AuditoriasHeader D On A.AuditoriaId = D.AuditoriaId "
               "And A.PlanId = D.PlanId Inner Join Riesgos E On A.RiesgoId = E.RiesgoId "
               "Where A.IsEnabled = 1 And A.IsActive = 1 ")
           + CrLf + QStringLiteral(" ) A Where AuditoriaId = ") + q(id)
           + QStringLiteral(" Order By CicloId , ProcesoId , ObjetivoId , TareaId , RiesgoId , PrioridadId , "
                            "ObservacionId")
           + CrLf;
}

} // namespace QvInformes::audit::queries
