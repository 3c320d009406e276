/*
 * Builds SQL texts by joining fixed pieces with a caller's values; nothing here runs them. The
 * queries that take a filter wrap their tables in a derived table A, so the filter names output
 * columns and must be a complete, non-empty condition, since it directly follows a Where. The two
 * audit-rating queries share the same join and column constants, each deeper join leaning on the
 * alias of the one before. The preliminary detail computes a provisional score in SQL, taking
 * weights out of formula texts and choosing the model through auditModel.
 */
#include "planning/RatingQueries.h"

#include <QStringList>
#include <cmath>

namespace QvInformes::planning::queries {
namespace {

const QString CRLF = QStringLiteral("\r\n");

// Bands are read within the rating's own model: every model keeps bands of
// its own, and another model's band would repeat or mislabel the rows.
const char *const BandJoin =
    "Left Join ( Select A.* , B.Puntaje From CalificacionesHeader A Left Join ModelosCalificacionPuntajes B "
    "On A.ModeloId = B.ModeloId And A.CalificacionAjustada >= B.Desde And A.CalificacionAjustada < B.Hasta ) B "
    "On A.AuditoriaId = B.AuditoriaId ";

// Starts from the audit's own cycles, so a cycle without a rating still gives a row, with an empty
// formula and a rating of 0. Its alias C is what ProcessJoin joins on, so it must come first.
const char *const CycleJoin =
    "Left Join ( Select A.AuditoriaId , A.PlanId , A.CicloId , A.Ciclo , Coalesce(B.Formula,'') As Formula , "
    "Coalesce(B.CalificacionAjustada,0) As CalificacionAjustada From AuditoriasCiclos A Left Join CalificacionesCiclos B "
    "On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId ) C On A.AuditoriaId = C.AuditoriaId ";

// Joins on C rather than on the audit, which ties each process to its own cycle; it must follow
// CycleJoin. A cycle without processes keeps its row with nulls in D.
const char *const ProcessJoin =
    "Left Join ( Select A.AuditoriaId , A.PlanId , A.CicloId , A.ProcesoId , A.Proceso , Coalesce(B.Formula,'') As Formula , "
    "Coalesce(B.CalificacionAjustada,0) As CalificacionAjustada From AuditoriasProcesos A Left Join CalificacionesProcesos B "
    "On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId ) D "
    "On C.AuditoriaId = D.AuditoriaId And C.PlanId = D.PlanId And C.CicloId = D.CicloId ";

// Joins on the full process key of D, so it must follow ProcessJoin. Matching on fewer keys would
// repeat objectives under other processes.
const char *const ObjectiveJoin =
    "Left Join ( Select A.AuditoriaId , A.PlanId , A.CicloId , A.ProcesoId , A.ObjetivoId , A.Objetivo , "
    "Coalesce(B.Formula,'') As Formula , Coalesce(B.CalificacionAjustada,0) As CalificacionAjustada From AuditoriasObjetivos A "
    "Left Join CalificacionesObjetivos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId "
    "And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId ) E On D.AuditoriaId = E.AuditoriaId And D.PlanId = E.PlanId "
    "And D.CicloId = E.CicloId And D.ProcesoId = E.ProcesoId ";

// The deepest level, joined on the full objective key of E. An objective without tasks still keeps
// one row, with nulls in F that detailedRating turns into 0 and empty texts.
const char *const TaskJoin =
    "Left Join ( Select A.AuditoriaId , A.PlanId , A.CicloId , A.ProcesoId , A.ObjetivoId , A.TareaId , A.Tarea , "
    "Coalesce(B.Formula,'') As Formula , Coalesce(B.CalificacionAjustada,0) As CalificacionAjustada From AuditoriasTareas A "
    "Left Join CalificacionesTareas B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId "
    "And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId ) F On E.AuditoriaId = F.AuditoriaId "
    "And E.PlanId = F.PlanId And E.CicloId = F.CicloId And E.ProcesoId = F.ProcesoId And E.ObjetivoId = F.ObjetivoId ";

// Ends in a comma, so another column must follow. Puntaje reads 'N/A' when the audit has no rating
// or its rating falls in no band of its model.
const char *const RatingColumns =
    "Select A.AuditoriaId , A.AuditoriaNumero , A.Auditoria , Coalesce(B.CalificacionAjustada,0) As CalificacionAjustada , "
    "Coalesce(B.Puntaje,'N/A') As Puntaje , Coalesce(B.Observaciones,'') As Observaciones , Coalesce(B.Calificacion,'') As Calificacion , "
    "Coalesce(B.Conclusion,'') As Conclusion , ";

// The joins already replace the nulls of an unrated cycle or process; the Coalesce here covers an
// audit with no cycle or a cycle with no process at all. There is no comma at the end, so
// detailedRating opens its further columns with one. The report bodies bind their controls to
// these output names.
const char *const CycleProcessColumns =
    "Coalesce(C.CicloId,0) As CicloId , Coalesce(C.Ciclo,'') As Ciclo , Coalesce(C.Formula,'') As FormulaCiclo , "
    "Coalesce(C.CalificacionAjustada,0) As CalificacionCiclo , Coalesce(D.ProcesoId,0) As ProcesoId , Coalesce(D.Proceso,'') As Proceso , "
    "Coalesce(D.Formula,'') As FormulaProceso , Coalesce(D.CalificacionAjustada,0) As CalificacionProceso ";

QString S(const char *text) { return QString::fromUtf8(text); }

// The fixed texts around the weight of the standard cycle and process forms.
const char *const CyclePrefix = "Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[";
const char *const CycleSuffix = "]:[mVALProcesos]*Kp[PP]/100";
const char *const ProcessPrefix = "Ka[AA]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[";
const char *const ProcessSuffix =
    "]:((([mVALObservaciones]*100)/(Ka[AA]*[mCNTObservaciones])/[mTOTObjetivos])*[mCNTObjetivos])*Kp[PP]/100";

// SQL expression that strips the fixed texts from both ends of Formula and leaves the weight:
// "Ka[]|Kb[]|Kc[]|Kd[]|Ke[]|Kp[40]:[mVALProcesos]*Kp[PP]/100" becomes '40'. Replace only takes out
// exact matches, so prefix and suffix must follow the stored form character for character. A null
// formula, as from a left join without a match, counts as 0. Formula stands without an alias, so
// only one table of the surrounding join may have a column of that name.
QString weightOf(const char *prefix, const char *suffix)
{
    return QStringLiteral("Coalesce(Replace(Replace(Formula,'%1',''),'%2',''),0)").arg(S(prefix), S(suffix));
}

} // namespace

// The inner joins drop a model whose entity, audit type or plan is not found. A method other than
// 1 or 2 leaves TipoMetodo null.
QString modelHeader(const QString &filter)
{
    return S("Select * From ( Select A.ModeloId , A.Modelo , A.TipoMetodoId , Case When A.TipoMetodoId = 1 Then 'Estandar' "
             "When A.TipoMetodoId = 2 Then 'Avanzado' End As TipoMetodo , A.PlanId , D.[Plan] , A.EjercicioId , A.EntidadId , "
             "B.Entidad , B.Logo , A.TipoAuditoriaId , C.TipoAuditoria , A.Formula , A.Descripcion From ModelosCalificacionHeader A "
             "Inner Join Entidades B On A.EntidadId = B.EntidadId Inner Join TipoAuditorias C On A.TipoAuditoriaId = C.TipoAuditoriaId  "
             "Inner Join Planes D On A.PlanId = D.PlanId ) A Where ") +
           filter;
}

// Each level joins its formula table to the catalogue table for the name, then to the level above
// by the whole key path. As all joins are inner, a branch that does not reach down to a task gives
// no row.
QString modelFormulas(qint64 modeloId)
{
    const QStringList pieces{
        S("Select A.ModeloId , A.PlanId , A.CicloId , A.Ciclo , A.Formula As FormulaCiclo , B.ProcesoId , B.Proceso , "
          "B.Formula As FormulaProceso , C.ObjetivoId , C.Objetivo , C.Formula As FormulaObjetivo , D.TareaId , D.Tarea , "
          "D.Formula As FormulaTarea "),
        S("From ( Select A.ModeloId , A.PlanId , A.CicloId , B.Ciclo , A.Formula From ModelosCalificacionCiclos A Inner Join Ciclos B "
          "On A.PlanId = B.PlanId And A.CicloId = B.CicloId ) A "),
        S("Inner Join ( Select A.ModeloId , A.PlanId , A.CicloId , A.ProcesoId , B.Proceso , A.Formula From ModelosCalificacionProcesos A "
          "Inner Join Procesos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId ) B "
          "On A.ModeloId = B.ModeloId And A.PlanId = B.PlanId And A.CicloId = B.CicloId "),
        S("Inner Join ( Select A.ModeloId , A.PlanId , A.CicloId , A.ProcesoId , A.ObjetivoId , B.Objetivo , A.Formula "
          "From ModelosCalificacionObjetivos A Inner Join Objetivos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId "
          "And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId ) C On B.ModeloId = C.ModeloId And B.PlanId = C.PlanId "
          "And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId "),
        S("Inner Join ( Select A.ModeloId , A.PlanId , A.CicloId , A.ProcesoId , A.ObjetivoId , A.TareaId , B.Tarea , A.Formula "
          "From ModelosCalificacionTareas A Inner Join Tareas B On A.PlanId = B.PlanId And A.CicloId = B.CicloId "
          "And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId ) D On C.ModeloId = D.ModeloId "
          "And C.PlanId = D.PlanId And C.CicloId = D.CicloId And C.ProcesoId = D.ProcesoId And C.ObjetivoId = D.ObjetivoId")};
    QString sql = QStringLiteral("Select * From ( ");
    for (const QString &p : pieces)
        sql += p + CRLF;
    // The id is a number and is joined as digits, so it needs no quoting. The order follows the
    // tree, which keeps the rows of each level together.
    return sql + QStringLiteral(" ) A Where ModeloId = ") + QString::number(modeloId) +
           QStringLiteral(" Order By PlanId , CicloId , ProcesoId , ObjetivoId , TareaId");
}

// One row per process of the audit, with the audit's own columns repeated on each. Rows of a cycle
// must stay together because the report binds its group header to CicloId.
QString executiveRating(const QString &filter)
{
    return QStringLiteral("Select * From ( ") + S(RatingColumns) + S("Coalesce(B.ModeloId,0) As ModeloId , ") +
           S(CycleProcessColumns) + CRLF + S("From AuditoriasHeader A ") + S(BandJoin) + S(CycleJoin) + CRLF +
           S(ProcessJoin) + QStringLiteral(" ) A Where ") + filter + QStringLiteral(" Order By CicloId , ProcesoId");
}

// Takes the executive query two levels further down. The joins must stay in the order C, D, E, F,
// since each names the alias before it, and the sort keeps each group's rows together for the
// nested group headers.
QString detailedRating(const QString &filter)
{
    const QString columns =
        S(RatingColumns) + S(CycleProcessColumns) +
        S(", Coalesce(E.ObjetivoId,0) As ObjetivoId , Coalesce(E.Objetivo,'') As Objetivo , Coalesce(E.Formula,'') As FormulaObjetivo , "
          "Coalesce(E.CalificacionAjustada,0) As CalificacionObjetivo , Coalesce(F.TareaId,0) As TareaId , Coalesce(F.Tarea,'') As Tarea , "
          "Coalesce(F.Formula,'') As FormulaTarea , Coalesce(F.CalificacionAjustada,0) As CalificacionTarea ");
    return QStringLiteral("Select * From ( ") + columns + CRLF + S("From AuditoriasHeader A ") + CRLF + S(BandJoin) + CRLF +
           S(CycleJoin) + CRLF + S(ProcessJoin) + CRLF + S(ObjectiveJoin) + CRLF + S(TaskJoin) + QStringLiteral(" ) A Where ") +
           filter + QStringLiteral(" Order By CicloId , ProcesoId , ObjetivoId , TareaId");
}

QString preliminaryHeader(const QString &filter)
{
    return QStringLiteral("Select * From ( Select * From AuditoriasHeader ) A Where ") + filter;
}

// Both %1 marks take the same expression. Coalesce tries the rating's model first: an unrated
// audit whose plan has models 4 and 9 gets 4, while one rated with 9 keeps 9. The first subquery
// must yield at most one row per audit, as a scalar subquery fails on more. With neither found the
// result is null, which matches no model row, so weights fall to 0.
QString auditModel(const QString &auditoriaId)
{
    return QStringLiteral("Coalesce(( Select H.ModeloId From CalificacionesHeader H Where H.AuditoriaId = %1 ) , "
                          "( Select Min(M.ModeloId) From ModelosCalificacionHeader M Inner Join AuditoriasHeader X "
                          "On M.PlanId = X.PlanId Where X.AuditoriaId = %1 ))")
        .arg(auditoriaId);
}

QString preliminaryDetail(const QString &filter)
{
    // The model tables are read within the one model the audit is rated
    // with; on the plan path alone every model of the plan would add its
    // rows. Only observations in force count. A process's best score by
    // observation type is read through the keys of its observations and
    // objectives, once per process (a process without objectives scores
    // nothing): joined as a result grouped over every audit, the scores were
    // read whole for each process. Every join meets at most one row by its
    // key, so nothing is grouped outside and the filter reaches the
    // processes by theirs.
    const QString model = auditModel(QStringLiteral("A.AuditoriaId"));
    // Ties a subquery's table to the process row of the enclosing AuditoriasProcesos A. A subquery
    // using it must not name a table of its own A, or the condition would bind to that one.
    const auto ofProcess = [](const char *alias) {
        return QStringLiteral("%1.AuditoriaId = A.AuditoriaId And %1.PlanId = A.PlanId And %1.CicloId = A.CicloId "
                              "And %1.ProcesoId = A.ProcesoId")
            .arg(QLatin1String(alias));
    };
    // Score per observation type: the sum of Valor as a percentage of 7 per observation, divided
    // by the process's objectives and multiplied by the distinct objectives with observations in
    // force of risk 1 or 2. Values 3 and 4 give 700 / 14 = 50; with 4 objectives, 2 of them
    // observed, that is 50 / 4 * 2 = 25. The highest type counts, and a weight of 40 makes the
    // rating 25 * 40 / 100 = 10. The Exists test keeps the objective count from being a zero
    // divisor; without groups Max is null and the outer Case gives 0.
    const QStringList lines{
        S("Select A.AuditoriaId , A.PlanId , A.CicloId , C.Ciclo , A.ProcesoId , A.Proceso , A.Formula , D.TPCTCiclo As TPCTCiclo , "
          "Case When C.PCTCiclo Is Null Then 0 Else C.PCTCiclo End As PCTCiclo , Case When A.PctPuntajeProceso Is Null "
          "Then 0 Else Round(A.PctPuntajeProceso,2) End As PCTProceso , Case When A.PctPuntajeProceso Is Null Then 0 "
          "Else (A.PctPuntajeProceso*A.Formula)/100 End As CalificacionProceso "),
        S("From ( Select A.AuditoriaId , A.PlanId , A.CicloId , A.ProcesoId , A.Proceso , ") + weightOf(ProcessPrefix, ProcessSuffix) +
            S(" As Formula , ( Select Max(S.PctPuntajeProceso) From "),
        S("( Select Case When (7*Count(O.ObservacionId)) > 0 Then ((Sum(O.Valor)*100)/Convert(Decimal,(7*Count(O.ObservacionId)))"
          "/( Select Count(*) From AuditoriasObjetivos N Where ") +
            ofProcess("N") + S(" ))*( Select Count(Distinct K.ObjetivoId) From AuditoriasObservaciones K Where ") + ofProcess("K") +
            S(" And K.RiesgoId in ( 1 , 2 ) And K.IsEnabled = 1 ) Else 0 End As PctPuntajeProceso "),
        S("  From AuditoriasObservaciones O , TipoObservaciones T Where O.TipoObservacionId = T.TipoObservacionId And O.Valor > 0 "
          "And O.RiesgoId in ( 1 , 2 ) And O.IsEnabled = 1 And ") +
            ofProcess("O") + S(" And Exists ( Select * From AuditoriasObjetivos N Where ") + ofProcess("N") +
            S(" ) Group By O.TipoObservacionId ) S ) As PctPuntajeProceso "),
        S("From AuditoriasProcesos A Left Join ModelosCalificacionProcesos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId "
          "And A.ProcesoId = B.ProcesoId And B.ModeloId = ") +
            model + S(" ) A "),
    };
    // C brings the weight of the row's own cycle, D the sum over all cycles of the audit and plan.
    // With cycles of 60 and 40, each process row carries its cycle's 60 or 40 and the total of
    // 100. D is grouped down to one row per audit and plan, so joining it repeats no process.
    const QStringList joined{
        S("Left Join ( Select A.AuditoriaId , A.PlanId , A.CicloId , A.Ciclo , ") + weightOf(CyclePrefix, CycleSuffix) +
            S(" As PCTCiclo From AuditoriasCiclos A Left Join ModelosCalificacionCiclos B On A.PlanId = B.PlanId "
              "And A.CicloId = B.CicloId And B.ModeloId = ") +
            model + S("  ) C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId "),
        S("Left Join ( Select A.AuditoriaId , A.PlanId , Sum(Convert(Decimal,") + weightOf(CyclePrefix, CycleSuffix) +
            S(")) As TPCTCiclo From AuditoriasCiclos A Left Join ModelosCalificacionCiclos B On A.PlanId = B.PlanId "
              "And A.CicloId = B.CicloId And B.ModeloId = ") +
            model + S(" Group By A.AuditoriaId , A.PlanId ) D On A.AuditoriaId = D.AuditoriaId And A.PlanId = D.PlanId"),
    };
    QString inner;
    for (const QString &l : lines)
        inner += l + CRLF;
    inner += joined.join(QString());
    return QStringLiteral("Select * From ( ") + inner + QStringLiteral(" ) A Where ") + filter +
           QStringLiteral(" Order By CicloId , ProcesoId");
}

// Bands include Desde and exclude Hasta, so with bands 0 to 50 and 50 to 75 a total of 50 falls
// only in the second.
QString band(double total, const QString &modelo)
{
    const QString t = plainNumber(total);
    return QStringLiteral("Select * From ModelosCalificacionPuntajes Where ") + t + QStringLiteral(" >= Desde And ") + t +
           QStringLiteral(" < Hasta And ModeloId = ") + modelo;
}

// Picks as many decimals as 15 significant digits leave after the whole part, then trims the
// zeros: 1234.5 has 4 whole digits, is written with 11 decimals and ends as "1234.5".
QString plainNumber(double value)
{
    // The logarithm of zero is minus infinity, which cannot become an int; infinity and NaN have
    // no form as an SQL number.
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0");
    const int whole = int(std::floor(std::log10(std::abs(value)))) + 1;
    // The clamp limits both ends: 0.05 would ask for 16 decimals and gets 15, and a value of more
    // than 15 whole digits gets none.
    QString text = QString::number(value, 'f', std::clamp(15 - whole, 0, 15));
    // Without a point the zeros belong to the whole number: trimming 100000000000000 would leave
    // "1".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace QvInformes::planning::queries
