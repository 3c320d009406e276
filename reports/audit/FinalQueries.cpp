// Query texts of the final audit report and the working papers.
#include "audit/FinalQueries.h"


namespace QvInformes::audit::finalq {
namespace {

// Between clauses these breaks are mere white space, but keySheets also places two of them inside
// a quoted SQL literal, where they become part of the printed text.
const QString CrLf = QStringLiteral("\r\n");

// Doubles each apostrophe before adding the outer quotes: O'1 becomes 'O''1'. It works on a copy
// because replace changes the string in place.
QString quotedId(const QString &id) { return QLatin1Char('\'') + QString(id).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Both join texts expect the caller's From to name its rows A, with the audit, plan, cycle and
// process ids among the columns. They take the aliases B and C, which chapter relies on for the
// names.
const char *const kPlanJoins =
    "Inner Join AuditoriasCiclos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId ";
const char *const kProcessJoin =
    "Inner Join AuditoriasProcesos C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = "
    "C.CicloId And A.ProcesoId = C.ProcesoId ";

// Wraps the given From clause, adds the cycle and process names and filters by audit outside the
// derived table. The inner A is the caller's row set, the outer A the whole sub-select, so the
// ordering uses bare column names. The joins are inner: a row whose cycle or process is absent
// from the audit's tables drops out. The rows in from must not carry a Ciclo or Proceso column of
// their own, since a derived table may not hold the same column name twice.
QString chapter(const QString &from, const QString &auditoriaId, const QString &ordering)
{
    return QStringLiteral("Select * From ( ") + QStringLiteral("Select B.Ciclo , C.Proceso , A.* ") + CrLf + from + CrLf +
           QString::fromLatin1(kPlanJoins) + CrLf + QString::fromLatin1(kProcessJoin) + CrLf +
           QStringLiteral(" ) A Where AuditoriaId = ") + quotedId(auditoriaId) + QStringLiteral(" Order By ") + ordering;
}

// This text stops right after alias D, and its On clause opens kEnabledTasks, so the two must be
// used together and in this order. Each level is filtered before an inner join, so disabling a
// cycle, process or objective also removes every task below it.
const char *const kEnabledPlan =
    "From AuditoriasHeader A Inner Join ( Select * From AuditoriasCiclos Where IsEnabled = 1 ) B On A.AuditoriaId = "
    "B.AuditoriaId And A.PlanId = B.PlanId Inner Join ( Select * From AuditoriasProcesos Where IsEnabled = 1 ) C On "
    "B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId And B.CicloId = C.CicloId Inner Join ( Select * From "
    "AuditoriasObjetivos Where IsEnabled = 1 ) D ";
// Each level is matched on the whole key path from the audit down, not on its last id alone. Alias
// E, the enabled tasks, is what samplesDetail joins its observations to.
const char *const kEnabledTasks =
    "On C.AuditoriaId = D.AuditoriaId And C.PlanId = D.PlanId And C.CicloId = D.CicloId And C.ProcesoId = D.ProcesoId "
    "Inner Join ( Select * From AuditoriasTareas Where IsEnabled = 1 ) E On D.AuditoriaId = E.AuditoriaId And "
    "D.PlanId = E.PlanId And D.CicloId = E.CicloId And D.ProcesoId = E.ProcesoId And D.ObjetivoId = E.ObjetivoId ";

} // namespace

// The condition goes in as ready SQL right after Where. finalRow passes an empty one, which leaves
// the text ending in "Where ", so it can't run until a condition follows. Names such as EntidadId
// occur in several joined tables and need the prefix A. The entity, branch and audit type must
// exist for the audit to be found, while an unknown status merely leaves Estado Null.
QString finalHeader(const QString &auditCondition)
{
    return QStringLiteral(
               "Select A.* , B.Entidad , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado From AuditoriasHeader A "
               "Inner Join Entidades B On A.EntidadId = B.EntidadId Inner Join EntidadesSucursales C On A.EntidadId = "
               "C.EntidadId And A.SucursalId = C.SucursalId Inner Join TipoAuditorias D On A.TipoAuditoriaId = "
               "D.TipoAuditoriaId Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId Where ") +
           auditCondition;
}

// Left joins keep the addressee even when no employee or department matches; Gerencia is then
// Null. finalBody reads Auditado and Funcion from the first row and leaves both empty when there
// is none.
QString addressee(const QString &auditoriaId)
{
    return QStringLiteral("Select A.* , C.Gerencia From AuditoriasAuditados A Left Join Empleados B On A.AuditadoId = "
                          "B.EmpleadoId Left Join Gerencias C On B.GerenciaId = C.GerenciaId Where A.AuditoriaId = ") +
           quotedId(auditoriaId);
}

// riskList is inserted as it stands after In, so it must be a complete list with its parentheses,
// such as (1,2).
QString observations(const QString &auditoriaId, const QString &riskList)
{
    // Cycle and process lead the ordering because the sub-report groups on them. Within a process
    // the rows follow objective and task, then risk and priority, and this sequence decides the
    // letters that outlineNumbers gives them.
    return chapter(QStringLiteral("From ( Select * From AuditoriasObservaciones Where IsEnabled = 1 And IsActive = 1 "
                                  "And RiesgoId In ") +
                       riskList + QStringLiteral(" ) A "),
                   auditoriaId,
                   QStringLiteral("AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , RiesgoId , "
                                  "PrioridadId , ObservacionId"));
}

// With no From clause this returns exactly one row without touching a table, which is why chapters
// can demand rows here. CicloId and ProcesoId must stay although they are empty: attach binds the
// group sections to them without checking. Columns left out, such as ComentarioAuditor, are
// checked there and leave their field unbound.
QString pendingFallback()
{
    return QStringLiteral("Select '' As CicloId , '' As Ciclo , '' As ProcesoId , '' As Proceso , 'NO EXISTEN "
                          "OBSERVACIONES PENDIENTES' As Observacion");
}

QString tasks(const QString &auditoriaId)
{
    // The test for non-empty text also drops tasks whose Tarea is Null, because a comparison with
    // Null is not true in SQL.
    return chapter(QStringLiteral("From ( Select * From AuditoriasTareas Where IsEnabled = 1 And Tarea <> '' ) A "),
                   auditoriaId, QStringLiteral("AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId"));
}

// The condition is applied outside the derived table, so it can use just the columns selected
// here, by their output names.
QString indexDetail(const QString &auditCondition)
{
    // Sorting goes by the ids and not by the composed labels; as text, "10 - " would come before
    // "2 - ".
    return QStringLiteral("Select * From ( ") +
           QStringLiteral("Select A.AuditoriaId , (A.AuditoriaNumero+' - '+A.Auditoria) As Auditoria , A.PlanId , "
                          "B.CicloId , Convert(VarChar,B.CicloId)+' - '+B.Ciclo As Ciclo , C.ProcesoId , C.Proceso , "
                          "D.ObjetivoId , D.Objetivo , E.TareaId , E.Tarea ") +
           CrLf + QString::fromLatin1(kEnabledPlan) + CrLf + QString::fromLatin1(kEnabledTasks) + CrLf +
           QStringLiteral(" ) A Where ") + auditCondition + QStringLiteral(" Order By CicloId , ProcesoId , ObjetivoId , TareaId");
}

// Takes the bare audit id and quotes it here, unlike the neighbouring queries that expect a
// finished condition.
QString keyAuditors(const QString &auditoriaId)
{
    return QStringLiteral("Select * From AuditoriasAuditores Where AuditoriaId = ") + quotedId(auditoriaId) +
           QStringLiteral(" Order By OrdenId");
}

// Builds one union: five general sheets taken from the audit header, then the audit's tasks with
// their observations. The condition is inserted both into each header select and around the whole
// union. It must therefore use unprefixed names that exist in AuditoriasHeader and in the result;
// the header selects define no alias A.
QString keySheets(const QString &auditCondition, bool titleSheets)
{
    // The ids place the sheets under the final ordering: cycle 0 comes before the plan's cycles,
    // and cycle 999 after those with lower ids, its tasks 1 to 4 keeping the order listed. Each
    // fragment stops before "As Tarea", which the loop adds. The accented titles need fromUtf8
    // below, as fromLatin1 would garble them.
    static const char *const general[] = {"0 As CicloId , 'General' As Ciclo , 0 As ProcesoId , 'General' As Proceso , 0 As ObjetivoId , 'General' As Objetivo , 0 As TareaId , 'Analisis Preliminar'",
                                          "999 As CicloId , 'General' As Ciclo , 999 As ProcesoId , 'General' As Proceso , 999 As ObjetivoId , 'General' As Objetivo , 1 As TareaId , 'Informe Analítico'",
                                          "999 As CicloId , 'General' As Ciclo , 999 As ProcesoId , 'General' As Proceso , 999 As ObjetivoId , 'General' As Objetivo , 2 As TareaId , 'Respuesta del Auditado'",
                                          "999 As CicloId , 'General' As Ciclo , 999 As ProcesoId , 'General' As Proceso , 999 As ObjetivoId , 'General' As Objetivo , 3 As TareaId , 'Resumen para la Gerencia'",
                                          "999 As CicloId , 'General' As Ciclo , 999 As ProcesoId , 'General' As Proceso , 999 As ObjetivoId , 'General' As Objetivo , 4 As TareaId , 'Informe Sintético'"};
    QString sql = QStringLiteral("Select * From ( ");
    // Every pass ends in Union All, so the task select must follow. A union matches columns by
    // position: a column added here has to be added at the same place in the task select too. The
    // ObservacionId of 0 is what keySheetNumbers blanks in print.
    for (const char *g : general)
        sql += QStringLiteral("Select AuditoriaId , Auditoria , PlanId , ") + QString::fromUtf8(g) +
               QStringLiteral(" As Tarea , '' As AlcanceTarea , 0 As ObservacionId , '' As Observacion , '' As "
                              "ObservacionDescripcion , '' As Universo , '' As CMuestra , '' As TMuestra , '' As CCasos "
                              ", '' As WPNumero From AuditoriasHeader Where ") +
               auditCondition + QStringLiteral(" Union All ") + CrLf;
    // Either part of the observation text may be missing; each is taken as
    // empty so that an existing observation never reads "Sin Observaciones".
    sql += QStringLiteral(
               "Select A.AuditoriaId , (H.AuditoriaNumero+' - '+H.Auditoria) As Auditoria , A.PlanId , A.CicloId , "
               "Convert(VarChar,A.CicloId)+' - '+E.Ciclo As Ciclo , A.ProcesoId , Convert(VarChar,A.ProcesoId)+' - "
               "'+F.Proceso As Proceso , A.ObjetivoId , Convert(VarChar,A.ObjetivoId)+' - '+G.Objetivo As Objetivo , "
               "A.TareaId , Convert(VarChar,A.TareaId)+' - '+A.Tarea As Tarea , A.Alcance As AlcanceTarea , "
               "Coalesce(C.ObservacionId,0) As ObservacionId , Coalesce(C.Observacion,'Sin Observaciones') As "
               "Observacion , Case When C.ObservacionId Is Null Then 'Sin Observaciones' Else "
               "Coalesce(Convert(VarChar(4000),C.Descripcion),'')+'") +
           CrLf + CrLf +
           QStringLiteral("'+Coalesce(Convert(VarChar(4000),C.ComentarioAuditor),'') End As ObservacionDescripcion , ") +
           CrLf;
    // B and D here are the pack tables of tasks and observations in the outer select. Both are
    // left joined, so a task or observation without a pack gives empty texts instead of Null.
    const QString packs = QStringLiteral("Coalesce(B.Pack02,'') As Universo , Coalesce(B.Pack04,'') As CMuestra , "
                                         "Coalesce(B.Pack03,'') As TMuestra , Coalesce(D.Pack01,'') As CCasos , "
                                         "Coalesce(D.Pack02,'') As WPNumero From ");
    // This goes inside the parentheses of the derived table, where B, C and D are the audit's
    // objectives, processes and cycles, not the tables those letters name outside. No column is
    // read from them; the inner joins just drop tasks lacking one of these levels.
    const QString planJoins = QStringLiteral(
        "AuditoriasTareas A Inner Join AuditoriasObjetivos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId "
        "And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId Inner Join "
        "AuditoriasProcesos C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId And "
        "A.ProcesoId = C.ProcesoId Inner Join AuditoriasCiclos D On A.AuditoriaId = D.AuditoriaId And A.PlanId = "
        "D.PlanId And A.CicloId = D.CicloId ");
    // The leading parenthesis closes the derived table that each branch below opens. Observations
    // are filtered before the left join so that a task with none enabled and active remains and
    // reads "Sin Observaciones"; the same test in the outer Where would remove it. A task with
    // three such observations gives three rows.
    const QString packsAndObservations = QStringLiteral(
        ") A Left Join AuditoriasTareasPacks B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId "
        "= B.CicloId And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId Left "
        "Join ( Select * From AuditoriasObservaciones Where IsEnabled = 1 And IsActive = 1 ) C On A.AuditoriaId = "
        "C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId And A.ProcesoId = C.ProcesoId And "
        "A.ObjetivoId = C.ObjetivoId And A.TareaId = C.TareaId ");
    if (titleSheets) {
        // The select names its columns because the synthetic rows below must line up with them one
        // by one. The conversion cuts the scope after 2000 characters.
        sql += packs + CrLf +
               QStringLiteral("( Select A.AuditoriaId , A.PlanId , A.CicloId , A.ProcesoId , A.ObjetivoId , A.TareaId "
                              ", A.Tarea , Convert(VarChar(2000),A.Alcance) As Alcance From ") +
               CrLf + planJoins + QStringLiteral("Union All ") + CrLf;
        // These rows carry the same ids as the general sheets above, so observations and packs
        // stored under those ids can join them. A row gets through only if Ciclos, Procesos and
        // Objetivos hold its ids for the plan, as those joins are inner.
        static const char *const synthetic[] = {"0 As CicloId , 0 As ProcesoId , 0 As ObjetivoId , 0 As TareaId , 'Analisis Preliminar'",
                                                "999 As CicloId , 999 As ProcesoId , 999 As ObjetivoId , 1 As TareaId , 'Informe Analítico'",
                                                "999 As CicloId , 999 As ProcesoId , 999 As ObjetivoId , 2 As TareaId , 'Respuesta del Auditado'",
                                                "999 As CicloId , 999 As ProcesoId , 999 As ObjetivoId , 3 As TareaId , 'Resumen para la Gerencia'",
                                                "999 As CicloId , 999 As ProcesoId , 999 As ObjetivoId , 4 As TareaId , 'Informe Sintético'"};
        // AuditoriasTareas has a row per task, so Distinct reduces an audit with 40 tasks to one
        // row per plan and title. The last pass must leave out Union All because the closing
        // parenthesis follows; the bounds 5 and 4 have to change together with the array.
        for (int i = 0; i < 5; ++i)
            sql += QStringLiteral("Select Distinct AuditoriaId , PlanId , ") + QString::fromUtf8(synthetic[i]) +
                   QStringLiteral(" As Tarea , '' As Alcance From AuditoriasTareas ") +
                   (i < 4 ? QStringLiteral("Union All ") : QString()) + CrLf;
        sql += packsAndObservations + CrLf;
    } else {
        // Takes the audit's tasks alone, with all their columns and the scope at its stored
        // length.
        sql += packs + CrLf + QStringLiteral("( Select A.* From ") + planJoins + packsAndObservations + CrLf;
    }
    // The observation pack is joined through C, so a task without an observation finds none and
    // its case and paper numbers stay empty. The names of cycle, process and objective come from
    // the plan's own tables, matched by PlanId without the audit id, and a task missing from them
    // drops out.
    sql += QStringLiteral(
        "Left Join AuditoriasObservacionesPacks D On C.AuditoriaId = D.AuditoriaId And C.PlanId = D.PlanId And "
        "C.CicloId = D.CicloId And C.ProcesoId = D.ProcesoId And C.ObjetivoId = D.ObjetivoId And C.TareaId = "
        "D.TareaId And C.ObservacionId = D.ObservacionId Inner Join Ciclos E On A.PlanId = E.PlanId And A.CicloId = "
        "E.CicloId Inner Join Procesos F On A.PlanId = F.PlanId And A.CicloId = F.CicloId And A.ProcesoId = "
        "F.ProcesoId Inner Join Objetivos G On A.PlanId = G.PlanId And A.CicloId = G.CicloId And A.ProcesoId = "
        "G.ProcesoId And A.ObjetivoId = G.ObjetivoId Inner Join AuditoriasHeader H On A.AuditoriaId = H.AuditoriaId");
    // Closes the derived table opened at the start and filters the whole union once more; the task
    // select has no audit filter of its own, so this one confines it.
    sql += QStringLiteral(" ) A Where ") + auditCondition +
           QStringLiteral(" Order By CicloId , ProcesoId , ObjetivoId , TareaId");
    return sql;
}

// Lists the tasks having at least one enabled, active observation in the risk list. The inner join
// drops the others, unlike the left join in keySheets. riskList must again bring its own
// parentheses.
QString samplesDetail(const QString &auditCondition, const QString &riskList)
{
    // The observation join repeats a task for each match, and Distinct folds the copies: three
    // matching observations still give one row. That works because no column of F is selected;
    // adding one could bring the repeated tasks back. The scope is cut after 4000 characters.
    return QStringLiteral("Select * From ( ") +
           QStringLiteral("Select Distinct A.AuditoriaId , (A.AuditoriaNumero+' - '+A.Auditoria) As Auditoria , "
                          "A.PlanId , B.CicloId , Convert(VarChar,B.CicloId)+' - '+B.Ciclo As Ciclo , C.ProcesoId , "
                          "Convert(VarChar,C.ProcesoId)+' - '+C.Proceso As Proceso , D.ObjetivoId , "
                          "Convert(VarChar,D.ObjetivoId)+' - '+D.Objetivo As Objetivo , E.TareaId , "
                          "Convert(VarChar,E.TareaId)+' - '+E.Tarea As Tarea , Convert(VarChar(4000),E.Alcance) As "
                          "Alcance ") +
           CrLf + QString::fromLatin1(kEnabledPlan) + CrLf + QString::fromLatin1(kEnabledTasks) + CrLf +
           QStringLiteral("Inner Join ( Select * From AuditoriasObservaciones Where IsEnabled = 1 And IsActive = 1 "
                          "And RiesgoId In ") +
           riskList +
           QStringLiteral(" ) F On E.AuditoriaId = F.AuditoriaId And E.PlanId = F.PlanId And E.CicloId = F.CicloId And "
                          "E.ProcesoId = F.ProcesoId And E.ObjetivoId = F.ObjetivoId And E.TareaId = F.TareaId ") +
           QStringLiteral(" ) A Where ") + auditCondition +
           QStringLiteral(" Order By CicloId , ProcesoId , ObjetivoId , TareaId");
}

} // namespace QvInformes::audit::finalq
