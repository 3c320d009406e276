// The query texts of the first audit reports, built as the reports build
// them, run through GetData on the demo database.
#include "DataTestSupport.h"

using namespace qv;
using namespace qv::data;
using namespace qv::data::test;

namespace {

// Used in two ways below: between clauses, where it is plain white space to SQL, and inside a
// quoted SQL text, where it becomes part of the data.
const QString kCrLf = QStringLiteral("\r\n");

// Ends with an open Where, so the caller must append a condition. With innerBranch an audit whose
// SucursalId has no row in EntidadesSucursales drops out; without it the audit stays and Sucursal
// is Null. The other joins are the same for both.
QString headerQuery(bool innerBranch)
{
    return QStringLiteral("Select A.* , B.Entidad , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado From AuditoriasHeader A Inner Join Entidades B On A.EntidadId = B.EntidadId ")
        + (innerBranch ? QStringLiteral("Inner") : QStringLiteral("Left"))
        + QStringLiteral(" Join EntidadesSucursales C On A.EntidadId = C.EntidadId And A.SucursalId = C.SucursalId Inner Join TipoAuditorias D On A.TipoAuditoriaId = D.TipoAuditoriaId Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId Where ");
}

// Builds one row per finding and enabled recommendation, with the names of its cycle, process,
// objective and task. A correction year before 2000 means that the finding is still pending. Both
// arguments go into the text as they are, and riskList must bring its own parentheses, such as
// (1,2,3).
QString analyticDetail(const QString &auditId, const QString &riskList)
{
    // The first piece ends inside an open SQL quote and the third one closes it, so the two line
    // breaks between them are data: description, blank line, auditor's comment. Moving or trimming
    // them changes the column's value. The Coalesce calls fill what a left join may leave Null: a
    // finding without a risk or priority would show N - 0 as RiesgoPrioridad, and one without a
    // recommendation gets id 0 and the warning text. IsEnabled is tested inside the joined
    // subquery, because in the outer Where it would drop findings without a recommendation.
    const QString s = QStringLiteral("Select A.AuditoriaId , A.PlanId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , C.ObjetivoId , C.Objetivo , C.Descripcion As DescripcionObjetivo , C.Alcance As AlcanceObjetivo , D.TareaId , D.Tarea , D.Descripcion As DescripcionTarea , D.TareasAdicionales , D.TareasNoRealizadas , D.Alcance As AlcanceTarea , D.Soporte As SoporteTarea , E.AuditadoId , Coalesce(G.Auditado,'') As Auditado , F.GerenciaId , Coalesce(H.Gerencia,'') As Gerencia , E.ObservacionId , E.Observacion , Convert(VarChar(2000),E.Descripcion)+'")
        + kCrLf + kCrLf
        + QStringLiteral("'+Convert(VarChar(2000),E.ComentarioAuditor) As ObservacionDescripcion , E.Consecuencia , E.RiesgoId , Coalesce(I.Riesgo,'') As Riesgo , ")
        + kCrLf
        + QStringLiteral("Substring(Coalesce(I.Riesgo,'N'),1,1)+' - '+Coalesce(Convert(Varchar,E.PrioridadId),'0') As RiesgoPrioridad , E.PrioridadId , E.ComentarioAuditado , E.TipoObservacionId , Coalesce(F.RecomendacionId,0) As RecomendacionId , Coalesce(Convert(VarChar(2000),F.Recomendacion),'ATENCIÓN FALTA RECOMENDACIÓN') As Recomendacion ")
        + kCrLf
        + QStringLiteral("From AuditoriasCiclos A Inner Join AuditoriasProcesos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId Inner Join AuditoriasObjetivos C On B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId Inner Join AuditoriasTareas D On C.AuditoriaId = D.AuditoriaId And C.PlanId = D.PlanId And C.CicloId = D.CicloId And C.ProcesoId = D.ProcesoId And C.ObjetivoId = D.ObjetivoId Inner Join AuditoriasObservaciones E On D.AuditoriaId = E.AuditoriaId And D.PlanId = E.PlanId And D.CicloId = E.CicloId And D.ProcesoId = E.ProcesoId And D.ObjetivoId = E.ObjetivoId And D.TareaId = E.TareaId ")
        + kCrLf
        + QStringLiteral("Left Join ( Select * From AuditoriasRecomendaciones Where IsEnabled = 1 ) F On E.AuditoriaId = F.AuditoriaId And E.PlanId = F.PlanId And E.CicloId = F.CicloId And E.ProcesoId = F.ProcesoId And E.ObjetivoId = F.ObjetivoId And E.TareaId = F.TareaId And E.ObservacionId = F.ObservacionId Left Join AuditoriasAuditados G On E.AuditoriaId = G.AuditoriaId And E.AuditadoId = G.AuditadoId Left Join Gerencias H On F.GerenciaId = H.GerenciaId Left Join Riesgos I On E.RiesgoId = I.RiesgoId Where E.IsEnabled = 1 And E.IsActive = 1 And Year(E.CorreccionReal) < 2000 And E.RiesgoId In ")
        + riskList;
    // The outer Select lets the condition and the order use plain column names, which would be
    // ambiguous among the joined tables inside. Its alias A hides nothing, as the inner A ends
    // with the parenthesis.
    return QStringLiteral("Select * From ( ") + s + QStringLiteral(" ) A Where AuditoriaId = '") + auditId
        + QStringLiteral("' Order By AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , AuditadoId , GerenciaId , RiesgoId , PrioridadId , ObservacionId , RecomendacionId");
}

// Unlike analyticDetail this takes findings of any correction date and has no risk list. It joins
// Riesgos with an inner join, so a finding whose RiesgoId has no row there disappears from the
// result.
QString detailedObservations(const QString &auditId)
{
    // The outer Select names its columns one by one and replaces a Null recommendation there,
    // outside the subquery. Riesgo is built as the first letter of the risk, a dash and the
    // priority, such as A-1, without the spaces that analyticDetail puts around the dash.
    return QStringLiteral("Select Auditoria , Proceso , AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , ObservacionId , Observacion , Descripcion , ComentarioAuditor , Consecuencia , CorreccionEstimada , CorreccionReal , RiesgoId , Riesgo , PrioridadId , Valor , ComentarioAuditado , AuditadoId , TipoObservacionId , Coalesce(Recomendacion,'ATENCIÓN FALTA RECOMENDACIÓN') As Recomendacion ")
        + kCrLf
        + QStringLiteral("From ( Select D.Auditoria , C.Descripcion As Proceso , A.* , Convert(VarChar(1000),B.Recomendacion) As Recomendacion , Substring(E.Riesgo,1,1)+'-'+Convert(VarChar,A.PrioridadId) As Riesgo From AuditoriasObservaciones A Left Join ( Select * From AuditoriasRecomendaciones Where IsEnabled = 1 ) B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId And A.ObservacionId = B.ObservacionId ")
        + kCrLf
        + QStringLiteral("Inner Join ( Select A.* , B.Descripcion From AuditoriasProcesos A Inner Join Procesos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId ) C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId And A.ProcesoId = C.ProcesoId Inner Join AuditoriasHeader D On A.AuditoriaId = D.AuditoriaId And A.PlanId = D.PlanId Inner Join Riesgos E On A.RiesgoId = E.RiesgoId Where A.IsEnabled = 1 And A.IsActive = 1 ) A ")
        + kCrLf
        + QStringLiteral(" Where AuditoriaId = '") + auditId + QStringLiteral("' Order By CicloId , ProcesoId , RiesgoId , PrioridadId") + kCrLf;
}

// Much like detailedObservations, but it goes one level deeper: it joins the task and sorts by
// objective and task before risk.
QString branchDetail(const QString &auditId)
{
    // Tarea is filled from the task's Descripcion, not from its own Tarea column. The missing
    // recommendation is replaced inside the subquery here, so Select * already carries the text.
    return QStringLiteral("Select * From ( ") + kCrLf
        + QStringLiteral("Select D.Auditoria , C.Descripcion As Tarea , A.* , Coalesce(Convert(VarChar(1000),B.Recomendacion),'ATENCIÓN FALTA RECOMENDACIÓN') As Recomendacion , Substring(E.Riesgo,1,1)+'-'+Convert(VarChar,A.PrioridadId) As Riesgo From AuditoriasObservaciones A Left Join ( Select * From AuditoriasRecomendaciones Where IsEnabled = 1 ) B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId And A.ObservacionId = B.ObservacionId Inner Join AuditoriasTareas C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId And A.ProcesoId = C.ProcesoId And A.ObjetivoId = C.ObjetivoId And A.TareaId = C.TareaId Inner Join AuditoriasHeader D On A.AuditoriaId = D.AuditoriaId And A.PlanId = D.PlanId Inner Join Riesgos E On A.RiesgoId = E.RiesgoId Where A.IsEnabled = 1 And A.IsActive = 1 ")
        + kCrLf + QStringLiteral(" ) A Where AuditoriaId = '") + auditId
        + QStringLiteral("' Order By CicloId , ProcesoId , ObjetivoId , TareaId , RiesgoId , PrioridadId") + kCrLf;
}

// Adds nothing to DemoDatabase; it gives these tests a suite name of their own. Another test of
// this suite stands near the end, in a later unnamed namespace, which within one source file is
// the same namespace.
class ReportQueries : public DemoDatabase {};

TEST_F(ReportQueries, SettingsLoadReadsEveryReportKey)
{
    RecordsetPtr rs = query(QStringLiteral("Select * From AplicationParameters"));
    ASSERT_TRUE(rs);
    // The keys are gathered first and compared afterwards, so the order of the rows does not
    // matter. The check below does not stop at the first failure, and a run therefore names each
    // missing key.
    QStringList keys;
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        keys << rs->value(QStringLiteral("ParameterId")).toString();
    for (const char *k : {"HKEY_REPORTES_CABECERA_IMPRIME_ENTIDAD", "HKEY_REPORTES_PIE_IMPRIME_NOMBRE",
                          "HKEY_REPORTES_PIE_IMPRIME_PAGINA", "HKEY_REPORTES_PIE_IMPRIME_USUARIO",
                          "HKEY_REPORTES_LOGO_ALINEACION", "HKEY_REPORTES_RIESGO_ANALITICO",
                          "HKEY_REPORTES_RIESGO_MEMO", "HKEY_REPORTES_RIESGO_SINTETICO",
                          "HKEY_REPORTES_TEXTO_ANALITICO_VACIO", "HKEY_ENTIDAD_LOCATION",
                          "HKEY_ESTADO_SEGUIMIENTO_NIVEL_GER", "HKEY_SEGUIMIENTO_PRORROGA_MAX", "MAIL_SERVER",
                          "HKEY_SEGUIMIENTO_INFORME_ADJUNTO_FORMATO"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(k))) << k;
}

TEST_F(ReportQueries, HeaderWithTheHostFilterFindsTheAudit)
{
    // The filter has no table prefix. It works as long as AuditoriaId belongs to just one of the
    // joined tables; a second table with that column would make the name ambiguous.
    const QString filter = QStringLiteral("AuditoriaId = '2009001'");
    RecordsetPtr rs = query(headerQuery(false) + filter);
    ASSERT_TRUE(rs) << m_proc->errDescription().toStdString();
    // The joins to entity, branch, type and state must each find at most one row for the audit, or
    // its header would come out more than once.
    EXPECT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("Sucursal")).toString(), QStringLiteral("Sucursal Río Cuarto"));
    EXPECT_EQ(rs->value(QStringLiteral("Estado")).toString(), QStringLiteral("Informe Emitido"));
    EXPECT_EQ(rs->value(QStringLiteral("FechaEstimadaIni")).toDateTime().date(), QDate(2009, 3, 2));
    // The report date condition as the host writes it.
    EXPECT_TRUE(query(QStringLiteral("Select * From AuditoriasHeader Where AuditoriaId = '2009001' And DateDiff(dd, Convert(DateTime, '03/20/2009'), FechaInforme) = 0")));
    // One day off must find nothing. DateDiff with dd compares calendar days, so a time of day in
    // FechaInforme would not matter, but 21 March against the 20th does.
    EXPECT_FALSE(query(QStringLiteral("Select * From AuditoriasHeader Where AuditoriaId = '2009001' And DateDiff(dd, Convert(DateTime, '03/21/2009'), FechaInforme) = 0")));
}

TEST_F(ReportQueries, WorkOrderDropsTheAuditWithoutBranchRowOthersKeepIt)
{
    // The inner join finds no branch row for this audit, so no record is left and query gives a
    // null pointer.
    EXPECT_FALSE(query(headerQuery(true) + QStringLiteral("AuditoriaId = '2009003'")));
    // A null pointer can mean an empty result or a failed statement, and only lastCallFailed tells
    // them apart. It speaks of the latest call, so it has to be asked before the next query runs.
    EXPECT_FALSE(m_proc->lastCallFailed());
    RecordsetPtr rs = query(headerQuery(false) + QStringLiteral("AuditoriaId = '2009003'"));
    ASSERT_TRUE(rs);
    // The left join keeps the audit. Sucursal comes from the missing branch row and is Null, while
    // SucursalId comes from the header itself through A.* and still holds 9.
    EXPECT_TRUE(rs->value(QStringLiteral("Sucursal")).isNull());
    EXPECT_EQ(rs->value(QStringLiteral("SucursalId")).toInt(), 9);
}

TEST_F(ReportQueries, WorkOrderListsAndPlanTree)
{
    // OrdenId decides who is listed first, and the name checked below is read from the first
    // record.
    RecordsetPtr auditados = query(QStringLiteral("Select * From AuditoriasAuditados Where AuditoriaId = '2009001' Order By OrdenId"));
    ASSERT_TRUE(auditados);
    EXPECT_EQ(auditados->recordCount(), 3);
    EXPECT_EQ(auditados->value(QStringLiteral("Auditado")).toString(), QStringLiteral("Jorge Peña"));

    // Each join repeats the whole key of the level above: audit, plan, cycle and process. With a
    // part left out, rows of another plan or cycle that share the lower number would be paired and
    // the count would grow.
    RecordsetPtr r1 = query(QStringLiteral("Select A.AuditoriaId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , C.ObjetivoId , C.Objetivo From AuditoriasCiclos A Inner Join AuditoriasProcesos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId Inner Join AuditoriasObjetivos C On B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId Where A.AuditoriaId = '2009001' Order By C.CicloId , C.ProcesoId , C.ObjetivoId"));
    ASSERT_TRUE(r1);
    EXPECT_EQ(r1->recordCount(), 5);

    // The same tree one level deeper. Five objectives become six rows, so at least one objective
    // has more than one task. An objective without tasks would vanish here because the join is an
    // inner one.
    RecordsetPtr r2 = query(QStringLiteral("Select * From ( Select A.AuditoriaId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , C.ObjetivoId , C.Objetivo , D.TareaId , D.Tarea From AuditoriasCiclos A Inner Join AuditoriasProcesos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId Inner Join AuditoriasObjetivos C On B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId Inner Join AuditoriasTareas D On C.AuditoriaId = D.AuditoriaId And C.PlanId = D.PlanId And C.CicloId = D.CicloId And C.ProcesoId = D.ProcesoId And C.ObjetivoId = D.ObjetivoId ) A ")
                            + kCrLf + QStringLiteral(" Where AuditoriaId = '2009001' Order By CicloId , ProcesoId , ObjetivoId , TareaId"));
    ASSERT_TRUE(r2);
    EXPECT_EQ(r2->recordCount(), 6);

    // This goes from process straight to task and leaves the objectives out, so tasks of different
    // objectives come together under their process and are sorted by TareaId alone.
    RecordsetPtr r3 = query(QStringLiteral("Select * From ( Select A.AuditoriaId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , C.TareaId , C.Tarea , C.Alcance From AuditoriasCiclos A Inner Join AuditoriasProcesos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId Inner Join AuditoriasTareas C On B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId ) A ")
                            + kCrLf + QStringLiteral(" Where AuditoriaId = '2009003' Order By CicloId , ProcesoId , TareaId"));
    ASSERT_TRUE(r3);
    EXPECT_EQ(r3->recordCount(), 1);
}

TEST_F(ReportQueries, AnalyticDetailListsOnlyPendingObservationsOfTheListedRisks)
{
    RecordsetPtr rs = query(analyticDetail(QStringLiteral("2009001"), QStringLiteral("(1,2,3)")));
    ASSERT_TRUE(rs) << m_proc->errDescription().toStdString();
    // The same number as in the substitute row tested further down, which takes this result's
    // place for an audit without findings. A column added to one query has to be added to the
    // other.
    ASSERT_EQ(rs->fieldCount(), 33);
    EXPECT_EQ(rs->recordCount(), 6);
    int missing = 0;
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext()) {
        const qint64 risk = rs->value(QStringLiteral("RiesgoId")).toInt();
        EXPECT_TRUE(risk >= 1 && risk <= 3);
        // This finding must stay out of the list; it is checked by name because the risk check
        // above cannot show that a wrong row slipped in.
        EXPECT_NE(rs->value(QStringLiteral("Observacion")).toString(), QStringLiteral("Tesoro sin doble custodia"));
        if (rs->value(QStringLiteral("Recomendacion")).toString() == QStringLiteral("ATENCIÓN FALTA RECOMENDACIÓN")) {
            ++missing;
            // The warning text and the id 0 both come from the same empty left join, so one must
            // not appear without the other.
            EXPECT_EQ(rs->value(QStringLiteral("RecomendacionId")).toInt(), 0);
        }
    }
    EXPECT_EQ(missing, 1);
    // The loop has left the set at EOF, where no field can be read, so it goes back before the
    // first row is checked.
    rs->moveFirst();
    // First letter of the risk plus priority: Alto with priority 1 gives A - 1.
    EXPECT_EQ(rs->value(QStringLiteral("RiesgoPrioridad")).toString(), QStringLiteral("A - 1"));
    // Shows that the line breaks written inside the SQL quote reach the value unchanged, as one
    // blank line between description and comment.
    EXPECT_EQ(rs->value(QStringLiteral("ObservacionDescripcion")).toString(),
              QStringLiteral("En el arqueo sorpresivo del 03/03/2009 se detectó un faltante de $ 1.250 en la caja Nº 2.\r\n\r\nEl faltante no fue registrado en la cuenta de diferencias de caja."));

    // There is a result for risk 4 when it is asked for, so its absence from the first list is the
    // work of the risk list and not of missing data.
    EXPECT_FALSE(query(analyticDetail(QStringLiteral("2009001"), QStringLiteral("(4)"))) == nullptr);
    // No finding of this audit passes, so query gives a null pointer; the check that follows makes
    // sure this was not an error.
    EXPECT_FALSE(query(analyticDetail(QStringLiteral("2009002"), QStringLiteral("(1,2,3)"))));
    EXPECT_FALSE(m_proc->lastCallFailed()) << "an audit without observations is empty, not a failure";
}

TEST_F(ReportQueries, AnalyticAcrossAuditsWithAuditorsAndDelivery)
{
    // The columns of analyticDetail in the same order, with seven more: five from the audit header
    // J, the auditors' names from K and the delivery date from L. J is the header query with the
    // left branch join, used as a subquery. L joins by audit alone, so a second fulfilled event 4
    // in one audit would double each of its findings. An audit without that event gets 1900-01-01
    // as FechaEntrega.
    const QString inner = QStringLiteral("Select J.EntidadId , J.Entidad , J.EjercicioId , A.AuditoriaId , J.AuditoriaNumero , J.Auditoria , A.PlanId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , C.ObjetivoId , C.Objetivo , C.Descripcion As DescripcionObjetivo , C.Alcance As AlcanceObjetivo , D.TareaId , D.Tarea , D.Descripcion As DescripcionTarea , D.TareasAdicionales , D.TareasNoRealizadas , D.Alcance As AlcanceTarea , D.Soporte As SoporteTarea , E.AuditadoId , Coalesce(G.Auditado,'') As Auditado , F.GerenciaId , Coalesce(H.Gerencia,'') As Gerencia , E.ObservacionId , E.Observacion , Convert(VarChar(2000),E.Descripcion)+'")
        + kCrLf + kCrLf
        + QStringLiteral("'+Convert(VarChar(2000),E.ComentarioAuditor) As ObservacionDescripcion , E.Consecuencia , E.RiesgoId , Coalesce(I.Riesgo,'') As Riesgo , ") + kCrLf
        + QStringLiteral("Substring(Coalesce(I.Riesgo,'N'),1,1)+' - '+Coalesce(Convert(Varchar,E.PrioridadId),'0') As RiesgoPrioridad , E.PrioridadId , E.ComentarioAuditado , E.TipoObservacionId , Coalesce(F.RecomendacionId,0) As RecomendacionId , Coalesce(Convert(VarChar(2000),F.Recomendacion),'ATENCIÓN FALTA RECOMENDACIÓN') As Recomendacion , K.Auditores , Coalesce(L.FechaReal,Convert(DateTime,'1900-01-01')) As FechaEntrega ") + kCrLf
        + QStringLiteral("From ( Select A.* , B.Entidad , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado From AuditoriasHeader A Inner Join Entidades B On A.EntidadId = B.EntidadId Left Join EntidadesSucursales C On A.EntidadId = C.EntidadId And A.SucursalId = C.SucursalId Inner Join TipoAuditorias D On A.TipoAuditoriaId = D.TipoAuditoriaId Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId ) J Inner Join AuditoriasCiclos A On J.AuditoriaId = A.AuditoriaId ") + kCrLf
        + QStringLiteral("Inner Join AuditoriasProcesos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId Inner Join AuditoriasObjetivos C On B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId Inner Join AuditoriasTareas D On C.AuditoriaId = D.AuditoriaId And C.PlanId = D.PlanId And C.CicloId = D.CicloId And C.ProcesoId = D.ProcesoId And C.ObjetivoId = D.ObjetivoId Inner Join AuditoriasObservaciones E On D.AuditoriaId = E.AuditoriaId And D.PlanId = E.PlanId And D.CicloId = E.CicloId And D.ProcesoId = E.ProcesoId And D.ObjetivoId = E.ObjetivoId And D.TareaId = E.TareaId ") + kCrLf
        + QStringLiteral("Left Join ( Select * From AuditoriasRecomendaciones Where IsEnabled = 1 ) F On E.AuditoriaId = F.AuditoriaId And E.PlanId = F.PlanId And E.CicloId = F.CicloId And E.ProcesoId = F.ProcesoId And E.ObjetivoId = F.ObjetivoId And E.TareaId = F.TareaId And E.ObservacionId = F.ObservacionId Left Join AuditoriasAuditados G On E.AuditoriaId = G.AuditoriaId And E.AuditadoId = G.AuditadoId Left Join Gerencias H On F.GerenciaId = H.GerenciaId Left Join Riesgos I On E.RiesgoId = I.RiesgoId ") + kCrLf
        + QStringLiteral("Left Join V_AuditoriasAuditores K On A.AuditoriaId = K.AuditoriaId ") + kCrLf
        + QStringLiteral("Left Join ( Select * From AuditoriasEventos Where EventoId = 4 And Cumplido = 1 ) L On A.AuditoriaId = L.AuditoriaId ") + kCrLf
        + QStringLiteral("Where E.IsEnabled = 1 And E.IsActive = 1 And Year(E.CorreccionReal) < 2000 And E.RiesgoId In (1,2,3)");
    // The condition sits outside the subquery and so uses its column names. Sorting starts with
    // AuditoriaNumero, which keeps the findings of one audit together; the checks below rely on it
    // for the first and the last row.
    const QString text = QStringLiteral("Select * From ( ") + inner + QStringLiteral(" ) A Where ") + QStringLiteral("EntidadId = 1 And EjercicioId = 2009 And AuditoriaId <> '2009007'")
        + QStringLiteral(" Order By AuditoriaNumero , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , AuditadoId , GerenciaId , RiesgoId , PrioridadId , ObservacionId , RecomendacionId");
    RecordsetPtr rs = query(text);
    ASSERT_TRUE(rs) << m_proc->errDescription().toStdString();
    // db/demo/70-import.sql adds four findings of 2009003 and 2009004 (one with two recommendations).
    EXPECT_EQ(rs->recordCount(), 6 + 2 + 1 + 5);
    // The view gives one text per audit with the names joined by a dash, so the join to it adds a
    // column and no rows.
    EXPECT_EQ(rs->value(QStringLiteral("Auditores")).toString(), QStringLiteral("Ricardo Núñez - Laura Giménez - Tomás Ibáñez"));
    EXPECT_EQ(rs->value(QStringLiteral("FechaEntrega")).toDateTime().date(), QDate(2009, 3, 23));
    rs->moveLast();
    // The planned audit has no delivery event yet.
    EXPECT_EQ(rs->value(QStringLiteral("AuditoriaId")).toString(), QStringLiteral("2009004"));
    // The default date set by Coalesce comes back as a real date. A reader of this column has to
    // treat 1900-01-01 as not delivered.
    EXPECT_EQ(rs->value(QStringLiteral("FechaEntrega")).toDateTime().date(), QDate(1900, 1, 1));
}

// A statement that ends in "In ()" or in a bare "In" must be reported as a failure. That differs
// from an audit without findings, where the pointer is null as well but lastCallFailed is false.
// Whoever builds the text needs at least one risk in the list.
TEST_F(ReportQueries, AnalyticDetailWithAnEmptyRiskListFails)
{
    EXPECT_FALSE(query(analyticDetail(QStringLiteral("2009001"), QStringLiteral("()"))));
    EXPECT_TRUE(m_proc->lastCallFailed());
    EXPECT_FALSE(query(analyticDetail(QStringLiteral("2009001"), QString())));
    EXPECT_TRUE(m_proc->lastCallFailed());
}

TEST_F(ReportQueries, AnalyticSubstituteRowHas33Columns)
{
    // A Select without From gives exactly one row. Its column names and their order follow
    // analyticDetail, so a layout bound to those fields can print this row instead. The message
    // for the reader is carried in AlcanceTarea.
    RecordsetPtr rs = query(QStringLiteral("Select '0000000' As AuditoriaId , 0 As PlanId , 0 As CicloId , 'N/A' As Ciclo , 0 As ProcesoId , 'N/A' As Proceso , 0 As ObjetivoId , 'N/A' As Objetivo , 'N/A' As DescripcionObjetivo , 'N/A' As AlcanceObjetivo , 0 As TareaId , 'N/A' As Tarea , 'N/A' As DescripcionTarea , '' As TareasAdicionales , '' As TareasNoRealizadas , 'No Existen Observaciones Para Este Informe' As AlcanceTarea , '' As SoporteTarea , '' As AuditadoId , '' As Auditado , '' As GerenciaId , '' As Gerencia , 0 As ObservacionId , 'Sin Observaciones' As Observacion , 'Sin Observaciones' As ObservacionDescripcion , '' As Consecuencia , 0 As RiesgoId , '' As Riesgo , '' As RiesgoPrioridad , 0 As PrioridadId , '' As ComentarioAuditado , '' As TipoObservacionId , 0 As RecomendacionId , '' As Recomendacion"));
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->fieldCount(), 33);
    // The name is in lower case on purpose: the typed interface ignores case just as the calls by
    // name do.
    EXPECT_EQ(rs->value(QStringLiteral("alcancetarea")).toString(), QStringLiteral("No Existen Observaciones Para Este Informe"));
}

TEST_F(ReportQueries, DeliveryEventAndSignatures)
{
    RecordsetPtr ev = query(QStringLiteral("Select * From AuditoriasEventos Where AuditoriaId = '2009001' And EventoId = 4 And Cumplido = 1"));
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->value(QStringLiteral("FechaReal")).toDateTime().date(), QDate(2009, 3, 23));
    // The same event query on an audit that has no such row; the null pointer is what tells that
    // it was not delivered.
    EXPECT_FALSE(query(QStringLiteral("Select * From AuditoriasEventos Where AuditoriaId = '2009002' And EventoId = 4 And Cumplido = 1")));

    // The person who signs is found through the level of the function held in this audit, not by
    // name or function id.
    RecordsetPtr sup = query(QStringLiteral("Select A.Auditor , B.Funcion  From AuditoriasAuditores A Inner Join Funciones B On A.FuncionId = B.FuncionId Where A.AuditoriaId = '2009001' And B.NivelId = 2"));
    ASSERT_TRUE(sup);
    EXPECT_EQ(sup->value(QStringLiteral("Auditor")).toString(), QStringLiteral("Ricardo Núñez"));
    // The head is looked up among all employees, not in one audit. IsAuditor keeps out staff of
    // the same level who are not auditors.
    RecordsetPtr boss = query(QStringLiteral("Select A.Empleado , B.Funcion From Empleados A Inner Join Funciones B On A.FuncionId = B.FuncionId Where A.IsAuditor = 1 And B.NivelId = 1"));
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->value(QStringLiteral("Empleado")).toString(), QStringLiteral("María Inés Fernández"));
}

TEST_F(ReportQueries, InternalAuditAndConsiderationsQueries)
{
    RecordsetPtr detail = query(QStringLiteral("Select ( Convert(VarChar(500),B.Descripcion) + ' :' ) As Proceso , A.Alcance From AuditoriasTareas A Inner Join ( Select A.* , B.Descripcion From AuditoriasProcesos A Inner Join Procesos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId ) B On A.AuditoriaId = B.AuditoriaId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId Where A.AuditoriaId = '2009001' Order By A.CicloId , A.ProcesoId , A.ObjetivoId, A.TareaId"));
    ASSERT_TRUE(detail) << m_proc->errDescription().toStdString();
    // One row per task, so this is the same six that the plan tree test counts. The subquery
    // supplies the process description, and more than one match for a process would raise the
    // number.
    EXPECT_EQ(detail->recordCount(), 6);
    EXPECT_TRUE(detail->value(QStringLiteral("Proceso")).toString().endsWith(QStringLiteral(" :")));

    RecordsetPtr header = query(QStringLiteral("Select * From ( Select A.* , B.Entidad , C.CicloId , C.Ciclo , B.Logo , D.TipoAuditoria From AuditoriasHeader A Inner Join Entidades B On A.EntidadId = B.EntidadId Inner Join AuditoriasCiclos C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId Inner Join TipoAuditorias D On A.TipoAuditoriaId = D.TipoAuditoriaId ) A Where AuditoriaId = '2009001'"));
    ASSERT_TRUE(header) << m_proc->errDescription().toStdString();
    // The cycles are joined to the header, so the audit's header comes back once for each cycle,
    // here three times. Code that reads header fields may use the first row.
    EXPECT_EQ(header->recordCount(), 3);
    // The column holds RTF source, which must arrive as it was stored, starting with its opening
    // group.
    EXPECT_TRUE(header->value(QStringLiteral("ComentarioAuditoria")).toString().startsWith(QStringLiteral("{\\rtf1")));
}

TEST_F(ReportQueries, DetailedObservationReports)
{
    RecordsetPtr r14 = query(detailedObservations(QStringLiteral("2009001")));
    ASSERT_TRUE(r14) << m_proc->errDescription().toStdString();
    // One row per enabled finding and enabled recommendation; a finding without one keeps its row.
    RecordsetPtr expected = query(QStringLiteral(
        "Select Count(*) As N From AuditoriasObservaciones A Left Join AuditoriasRecomendaciones B "
        "On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId "
        "And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId And A.ObservacionId = B.ObservacionId And B.IsEnabled = 1 "
        "Where A.AuditoriaId = '2009001' And A.IsEnabled = 1 And A.IsActive = 1"));
    ASSERT_TRUE(expected);
    // The expected count uses another form: it tests IsEnabled in the join condition and not in a
    // subquery, which for a left join means the same. It also leaves out the joins to process,
    // header and risk. Equal counts therefore show that those inner joins neither lose nor repeat
    // rows overall.
    EXPECT_EQ(r14->recordCount(), expected->value(QStringLiteral("N")).toInt());
    // Collected over all rows with |=, since it does not matter which row has the warning text or
    // an RTF recommendation, just that each occurs at least once.
    bool sawMissing = false, sawRtf = false;
    for (r14->moveFirst(); !r14->isEOF(); r14->moveNext()) {
        const QString rec = r14->value(QStringLiteral("Recomendacion")).toString();
        sawMissing |= rec == QStringLiteral("ATENCIÓN FALTA RECOMENDACIÓN");
        sawRtf |= rec.contains(QStringLiteral("{\\rtf1"));
    }
    EXPECT_TRUE(sawMissing);
    EXPECT_TRUE(sawRtf);
    r14->moveFirst();
    // Same letter and priority as in the analytic report, but without spaces: A-1 here, A - 1
    // there.
    EXPECT_EQ(r14->value(QStringLiteral("Riesgo")).toString(), QStringLiteral("A-1"));

    RecordsetPtr r16 = query(branchDetail(QStringLiteral("2009003")));
    ASSERT_TRUE(r16) << m_proc->errDescription().toStdString();
    // Two findings, and the import screen's three (db/demo/70-import.sql), one with two recommendations.
    EXPECT_EQ(r16->recordCount(), 2 + 4);
    // The text is the task's description, which branchDetail returns under the name Tarea.
    EXPECT_EQ(r16->value(QStringLiteral("Tarea")).toString(), QStringLiteral("Comparar usuarios activos con el personal en funciones"));
}

} // namespace

#include "../tools/Generator.h"
#include "data/SqliteConnection.h"

#include <QFile>

namespace {

// The large-database generator: its audits answer the analytic query as
// the demo ones do, with the requested number of observations.
// A generated database: the schema, the code tables and the synthetic rows.
QString generated(const QTemporaryDir &dir, const QString &name, const GeneratorOptions &options)
{
    const QString path = dir.filePath(name);
    // The connection is local, so it is gone before the caller opens the finished file by its
    // path.
    SqliteConnection db;
    // The function returns a value, so the ASSERT macros cannot be used in it. A failure here is
    // recorded, but the work goes on and the path is returned anyway.
    EXPECT_TRUE(db.open(path, true));
    // SQLite then does not wait for the disk after each write. A crash could damage the file,
    // which does not matter for a database that lives only as long as the test.
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    // The order counts: the schema creates the tables, the code rows go into them, and the
    // generator runs on top of both.
    for (const char *script : {"/db/schema.sql", "/db/codes.sql"}) {
        QFile f(QStringLiteral(QUOVANT_SOURCE_DIR) + QLatin1String(script));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(db.exec(QString::fromUtf8(f.readAll()))) << db.lastError().toStdString();
    }
    QString error;
    EXPECT_TRUE(generateAudits(db, options, &error)) << error.toStdString();
    return path;
}

TEST(Generator, SpreadsTheObservationsAndFollowsThemUp)
{
    // Declared before the component, so it is destroyed after it. The folder and the database in
    // it are removed only when nothing in this test uses them any more.
    QTemporaryDir dir;
    GeneratorOptions options;
    options.audits = 3;
    options.observations = 100;
    options.followup = true;
    // The component gets no path as an argument; the database is chosen through this environment
    // variable, which is therefore set before the component is made.
    qputenv("QUOVANT_DB", generated(dir, QStringLiteral("gen.sqlite"), options).toUtf8());
    KDProcedure proc;
    // Each query gives a single number. Where 0 is expected, the query counts rows that break a
    // rule, so a failure shows how many there are.
    struct Count { const char *query; int expected; };
    // 100 findings over 3 audits cannot be equal: 34, 33 and 33 is the even split, hence a
    // difference of 1 between the largest and the smallest. HistoricoId is a day written as a
    // number: 20 March 2009 is 2009 * 10000 + 3 * 100 + 20 = 20090320. So the greatest HistoricoId
    // of an observation is its latest snapshot, and that one has to agree with the row itself in
    // state, relation and progress. An observation past state 1 needs at least two snapshots.
    const Count counts[] = {
        {"Select Count(*) From AuditoriasObservaciones", 100},
        {"Select Count(Distinct AuditoriaId) From AuditoriasObservaciones", 3},
        {"Select Max(N) - Min(N) From ( Select Count(*) As N From AuditoriasObservaciones Group By AuditoriaId ) A", 1},
        {"Select Count(*) From ObservacionesSeguimiento", 100},
        // Each one's history: its first snapshot on the day it was written,
        // more as it moved, and the last one as the row stands today.
        {"Select Count(Distinct ObservacionSeguimientoId) From ObservacionesSeguimientoHistorico", 100},
        {"Select Count(*) From ObservacionesSeguimientoHistorico H Inner Join ObservacionesSeguimiento S "
         "On S.ObservacionSeguimientoId = H.ObservacionSeguimientoId Where H.HistoricoId = "
         "Year(S.FechaAlta) * 10000 + Month(S.FechaAlta) * 100 + Day(S.FechaAlta) And H.EstadoId = 1", 100},
        {"Select Count(*) From ObservacionesSeguimiento S Where EstadoId > 1 And ( Select Count(*) From "
         "ObservacionesSeguimientoHistorico H Where H.ObservacionSeguimientoId = S.ObservacionSeguimientoId ) < 2", 0},
        {"Select Count(*) From ObservacionesSeguimiento S Inner Join ObservacionesSeguimientoHistorico H "
         "On H.ObservacionSeguimientoId = S.ObservacionSeguimientoId And H.HistoricoId = ( Select Max(HistoricoId) "
         "From ObservacionesSeguimientoHistorico X Where X.ObservacionSeguimientoId = S.ObservacionSeguimientoId ) "
         "Where H.EstadoId <> S.EstadoId Or H.ObservacionRelacionId <> S.ObservacionRelacionId "
         "Or H.PCTAvance <> S.PCTAvance", 0},
        {"Select Count(*) From ObservacionesSeguimiento S Where Not Exists ( Select * From AuditoriasObservaciones O Where O.AuditoriaId = S.AuditoriaId "
         "And O.CicloId = S.CicloId And O.ProcesoId = S.ProcesoId And O.ObjetivoId = S.ObjetivoId And O.TareaId = S.TareaId And O.ObservacionId = S.ObservacionId )", 0},
        {"Select Count(*) From ObservacionesSeguimiento Where EstadoId = 6 And Year(CorreccionReal) < 2000", 0},
        {"Select Count(*) From ObservacionesSeguimiento A Where EstadoId = 6 And Not Exists ( Select * From ObservacionesSeguimientoAcciones B "
         "Where B.ObservacionSeguimientoId = A.ObservacionSeguimientoId And B.Accion = 'Regularizada' )", 0},
        {"Select Count(*) From AuditoriasHeader Where EjercicioId Is Null", 0},
    };
    for (const Count &c : counts) {
        // A Select Count always gives one row, so a null pointer here means that the statement
        // itself failed, and the message says why.
        auto rs = proc.getData(QStringLiteral("Quovant"), QString::fromUtf8(c.query), Variant(), 1);
        ASSERT_TRUE(rs) << c.query << ": " << proc.errDescription().toStdString();
        EXPECT_EQ(rs->value(0).toInt(), c.expected) << c.query;
    }
    // Kinds spread: every state, several risks, types, branches and cycles,
    // attribute rows and requests.
    for (const char *spread : {"Select Count(Distinct EstadoId) From ObservacionesSeguimiento",
                               "Select Count(Distinct RiesgoId) From ObservacionesSeguimiento",
                               "Select Count(Distinct TipoObservacionId) From ObservacionesSeguimiento",
                               "Select Count(Distinct SucursalId) From ObservacionesSeguimiento",
                               "Select Count(Distinct CicloId) From ObservacionesSeguimiento",
                               "Select Count(*) From ObservacionesSeguimientoAtributos",
                               "Select Count(*) From ObservacionesSeguimientoPedidos",
                               // Rating models with their formulas, ratings and events.
                               "Select Count(*) From ModelosCalificacionHeader",
                               "Select Count(*) From ModelosCalificacionTareas",
                               "Select Count(*) From CalificacionesCiclos",
                               "Select Count(*) From AuditoriasEventos Where IsEnabled = 1",
                               "Select Count(Distinct HistoricoId / 10000) From ObservacionesSeguimientoHistorico"}) {
        // These queries ask for variety and not for exact numbers, so the generator may change its
        // proportions. The last one divides HistoricoId by 10000 in whole numbers, which leaves
        // the year: 20090320 gives 2009. The history has to touch at least two years.
        auto rs = proc.getData(QStringLiteral("Quovant"), QString::fromUtf8(spread), Variant(), 1);
        ASSERT_TRUE(rs) << spread;
        EXPECT_GE(rs->value(0).toInt(), 2) << spread;
    }
    // Runs the same text that the demo audit is tested with. Generated audits are numbered
    // G000001, G000002 and so on, and the second has about 33 findings, of which those pending
    // with risk 1 to 3 are left.
    auto detail = proc.getData(QStringLiteral("Quovant"), analyticDetail(QStringLiteral("G000002"), QStringLiteral("(1,2,3)")), Variant(), 1);
    ASSERT_TRUE(detail) << proc.errDescription().toStdString();
    EXPECT_GT(detail->recordCount(), 10);
    // The variable belongs to the whole process, so it is cleared to keep later tests from opening
    // this database.
    qunsetenv("QUOVANT_DB");
}

TEST(Generator, TheSameSeedGivesTheSameDatabase)
{
    QTemporaryDir dir;
    GeneratorOptions options;
    options.audits = 4;
    options.observations = 50;
    options.followup = true;
    const QString a = generated(dir, QStringLiteral("a.sqlite"), options);
    const QString b = generated(dir, QStringLiteral("b.sqlite"), options);
    // The seed is the only option that changes between the second and the third database, so a
    // different digest can come from nothing else.
    options.seed += 1;
    const QString c = generated(dir, QStringLiteral("c.sqlite"), options);
    // Multiplying by the row's id makes the sum notice values swapped between two rows, and the
    // powers of ten give each field its own weight. Row 3 with state 2, risk 1, resolution 4,
    // management 5 and branch 6 adds 3 * (2 + 10 + 400 + 5000 + 60000) = 196236. Equal sums are
    // strong evidence of equal rows, not a proof.
    const QString digest = QStringLiteral(
        "Select Sum(ObservacionSeguimientoId * (EstadoId + 10 * RiesgoId + 100 * FResolucionId + 1000 * GerenciaId + 10000 * SucursalId)) "
        "From ObservacionesSeguimiento");
    // Points the variable at one file and makes a new component for each reading, so that no
    // connection is carried over from the database before it.
    auto sum = [&](const QString &path) {
        qputenv("QUOVANT_DB", path.toUtf8());
        KDProcedure proc;
        auto rs = proc.getData(QStringLiteral("Quovant"), digest, Variant(), 1);
        // -1 marks a failed or empty reading; the digest of generated rows is a sum of products of
        // ids and codes and is not expected to be negative.
        return rs ? rs->value(0).toInt() : -1;
    };
    EXPECT_EQ(sum(a), sum(b));
    EXPECT_NE(sum(a), sum(c));
    qunsetenv("QUOVANT_DB");
}

// Long names: the same rows as the short ones of the seed, every name of
// the list and every observation text long (about three lines at the
// layouts' widths) with a quote, an apostrophe, an accented letter and a
// dash in it.
TEST(Generator, LongNamesRunLongOverTheSameRows)
{
    QTemporaryDir dir;
    GeneratorOptions options;
    options.audits = 2;
    options.observations = 20;
    options.followup = true;
    // Generated before longNames is switched on. The options object is reused, so seed and sizes
    // stay the same for both files.
    const QString shortNames = generated(dir, QStringLiteral("short.sqlite"), options);
    options.longNames = true;
    const QString longNames = generated(dir, QStringLiteral("long.sqlite"), options);
    // Count and weighted sum are joined into one text such as 20/12345. The double bar is SQLite's
    // own operator; the query goes straight to SqliteConnection and not through the component.
    const QString digest = QStringLiteral(
        "Select Count(*) || '/' || Sum(ObservacionSeguimientoId * (EstadoId + 10 * RiesgoId + 100 * GerenciaId)) "
        "From ObservacionesSeguimiento");
    // Returns the first column of the first row as text. Each step runs only if the one before it
    // succeeded, and a failure comes back as readable text, so a comparison with an expected
    // number fails and shows the reason.
    auto first = [](const QString &path, const QString &sql) {
        SqliteConnection db;
        std::shared_ptr<ClientRecordset> rows;
        if (!db.open(path) || !db.run(sql, {}, {}, &rows) || !rows || rows->recordCount() == 0)
            return QStringLiteral("failed: ") + db.lastError();
        rows->moveFirst();
        return rows->value(0).toString();
    };
    // Longer names must not disturb the random choices: both files have the same number of
    // follow-up rows with the same states, risks and managements.
    EXPECT_EQ(first(shortNames, digest), first(longNames, digest));
    struct Name { const char *table, *column; int shortest; };
    // The last number is the least length that the shortest text of the column may have. It
    // differs by column: names from the code tables, people and events are held to lower limits
    // than the audit's own texts.
    const Name names[] = {{"AuditoriasHeader", "Auditoria", 180}, {"Entidades", "Entidad", 180},
                          {"Planes", "Plan", 150},               {"AuditoriasCiclos", "Ciclo", 180},
                          {"AuditoriasProcesos", "Proceso", 180}, {"AuditoriasObjetivos", "Objetivo", 180},
                          {"AuditoriasTareas", "Tarea", 180},     {"Ciclos", "Ciclo", 150},
                          {"Procesos", "Proceso", 150},           {"Objetivos", "Objetivo", 150},
                          {"Tareas", "Tarea", 150},               {"Gerencias", "Gerencia", 110},
                          {"Empleados", "Empleado", 120},         {"AuditoriasAuditores", "Auditor", 120},
                          {"AuditoriasAuditados", "Auditado", 120}, {"AuditoriasEventos", "Evento", 80},
                          {"AuditoriasObservaciones", "Observacion", 180},
                          {"AuditoriasObservaciones", "Descripcion", 180},
                          {"AuditoriasObservaciones", "Consecuencia", 180},
                          {"AuditoriasObservaciones", "ComentarioAuditado", 180},
                          {"AuditoriasRecomendaciones", "Recomendacion", 180},
                          {"AuditoriasHeader", "ObjetivoAuditoria", 180},
                          {"AuditoriasHeader", "ComentarioAuditoria", 180}};
    for (const Name &n : names) {
        const QString column = QString::fromLatin1(n.column), table = QString::fromLatin1(n.table);
        // The arguments are filled in one after another: column, limit, table. The comparison is
        // done in SQL, so the answer is 1 when even the shortest text is long enough.
        EXPECT_EQ(first(longNames, QStringLiteral("Select Min(Length(%1)) >= %2 From %3").arg(column).arg(n.shortest).arg(table)),
                  QStringLiteral("1")) << n.table;
        // Counts the rows that lack one of the four signs, so 0 means that each text has them. The
        // percent signs of Like stay as they are, because arg replaces only those followed by a
        // digit. The two apostrophes in a row are one apostrophe in SQL. Glob takes letter case
        // into account, so the accented letters are listed in both cases, and either the long or
        // the short dash will do.
        EXPECT_EQ(first(longNames, QStringLiteral("Select Count(*) From %2 Where Not (%1 Like '%\"%' And %1 Like '%''%' "
                                                  "And %1 Glob '*[áéíóúñÁÉÍÓÚÑ]*' And (%1 Like '%—%' Or %1 Like '%–%'))")
                                      .arg(column, table)),
                  QStringLiteral("0")) << n.table;
        // The counterpart on the other file: without the option even the longest text stays under
        // 120 characters, which shows that the length comes from longNames.
        EXPECT_EQ(first(shortNames, QStringLiteral("Select Max(Length(%1)) < 120 From %2").arg(column, table)),
                  QStringLiteral("1")) << n.table;
    }
}

// Long texts: the same rows again, with the texts that run over pages in
// the reports: the first audit's objective and conclusion, and in every
// audit its first observation's description (most of a page in a wide
// column) with a comment of two paragraphs, its third's description (two
// and a half pages) and its second's comment and answer (about a page
// each), in paragraphs, the follow-up keeping them.
TEST(Generator, LongTextsRunOverPagesOnTheSameRows)
{
    QTemporaryDir dir;
    GeneratorOptions options;
    options.audits = 2;
    options.observations = 10;
    options.followup = true;
    // Switched on for both files, so that the differences found below come from longTexts alone.
    options.longNames = true;
    const QString plain = generated(dir, QStringLiteral("plain.sqlite"), options);
    options.longTexts = true;
    const QString texts = generated(dir, QStringLiteral("texts.sqlite"), options);
    auto first = [](const QString &path, const QString &sql) {
        SqliteConnection db;
        std::shared_ptr<ClientRecordset> rows;
        if (!db.open(path) || !db.run(sql, {}, {}, &rows) || !rows || rows->recordCount() == 0)
            return QStringLiteral("failed: ") + db.lastError();
        rows->moveFirst();
        return rows->value(0).toString();
    };
    // The same kind of digest as in the test before: row count, then a sum weighted by id.
    const QString digest = QStringLiteral(
        "Select Count(*) || '/' || Sum(ObservacionSeguimientoId * (EstadoId + 10 * RiesgoId + 100 * GerenciaId)) "
        "From ObservacionesSeguimiento");
    EXPECT_EQ(first(plain, digest), first(texts, digest));
    // Lengths in characters, and paragraphs (CR LF between them).
    struct Text { const char *sql; const char *plain, *texts; };
    // Each query has two expected answers, first without and then with long texts. Where a count
    // is taken, 2 means one finding in each of the two audits. The first two queries give 0 or 1
    // for a condition: only G000001 gets the long objective and conclusion. For the paragraphs,
    // taking out the CR LF pairs shortens the text by 2 characters each, so a difference of 2 * 13
    // = 26 stands for at least 13 breaks. The last query expects 10 both times, since each
    // follow-up row repeats its finding's texts.
    const Text cases[] = {
        {"Select Length(ObjetivoAuditoria) > 5000 And Length(ComentarioAuditoria) > 5000 From AuditoriasHeader "
         "Where AuditoriaId = 'G000001'", "0", "1"},
        {"Select Max(Length(ObjetivoAuditoria)) < 1000 From AuditoriasHeader Where AuditoriaId <> 'G000001'", "1", "1"},
        {"Select Count(*) From AuditoriasObservaciones Where ObservacionId = 1 And Length(Descripcion) Between 1500 And 4000",
         "0", "2"},
        {"Select Count(*) From AuditoriasObservaciones Where ObservacionId = 3 And Length(Descripcion) > 5000", "0", "2"},
        {"Select Count(*) From AuditoriasObservaciones Where ObservacionId = 2 And Length(ComentarioAuditor) > 2000 "
         "And Length(ComentarioAuditado) > 2000", "0", "2"},
        {"Select Count(*) From AuditoriasObservaciones Where ObservacionId = 1 And Length(ComentarioAuditor) Between 600 And 1500 "
         "And Length(ComentarioAuditado) < 600", "0", "2"},
        {"Select Count(*) From AuditoriasObservaciones Where ObservacionId > 3 And Length(Descripcion) + "
         "Length(ComentarioAuditor) + Length(ComentarioAuditado) > 1000", "0", "0"},
        {"Select Count(*) From AuditoriasObservaciones Where ObservacionId = 3 And "
         "Length(Descripcion) - Length(Replace(Descripcion, char(13) || char(10), '')) >= 2 * 13", "0", "2"},
        {"Select Count(*) From ObservacionesSeguimiento S Join AuditoriasObservaciones O On S.AuditoriaId = O.AuditoriaId "
         "And S.CicloId = O.CicloId And S.ProcesoId = O.ProcesoId And S.ObjetivoId = O.ObjetivoId And S.TareaId = O.TareaId "
         "And S.ObservacionId = O.ObservacionId Where S.Descripcion = O.Descripcion And S.ComentarioAuditado = O.ComentarioAuditado",
         "10", "10"},
    };
    // Both files are asked the same question. The plain one guards against a condition so loose
    // that it would hold without the option too.
    for (const Text &c : cases) {
        EXPECT_EQ(first(plain, QString::fromUtf8(c.sql)), QString::fromLatin1(c.plain)) << c.sql;
        EXPECT_EQ(first(texts, QString::fromUtf8(c.sql)), QString::fromLatin1(c.texts)) << c.sql;
    }
}

} // namespace

namespace {

// Also adds nothing to DemoDatabase; it keeps the follow-up tests apart from those of the reports.
class FollowUpQueries : public DemoDatabase {};

TEST_F(FollowUpQueries, RelatedObservationsQueryMatchesTheProcedure)
{
    // Puts together three groups: rows that point to n, rows that point to the same row as n does,
    // and the row that n points to. The outer condition then removes n itself, which the second
    // group would contain. A relation of 0 means none, and the test for it is needed: without it
    // an unrelated n would match each other row that has 0 there.
    auto related = [&](int n) {
        const QString id = QString::number(n);
        return QStringLiteral("Select * From ( ") + kCrLf
            + QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionRelacionId = ") + id + QStringLiteral(" Union All ") + kCrLf
            + QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionRelacionId In ( Select ObservacionRelacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId = ") + id + QStringLiteral(" And ObservacionRelacionId <> 0 ) Union All ") + kCrLf
            + QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId In ( Select ObservacionRelacionId From ObservacionesSeguimiento Where ObservacionSeguimientoId = ") + id + QStringLiteral(" And ObservacionRelacionId <> 0 ) ") + kCrLf
            + QStringLiteral(") A Where ObservacionSeguimientoId  <> ") + id + QStringLiteral(" Order By ObservacionSeguimientoId") + kCrLf;
    };
    for (int n : {1, 5, 2}) {
        RecordsetPtr q = query(related(n));
        // The stored procedure is called by name with its argument in a list, and the number is
        // passed as a double.
        auto p = m_proc->getData(QStringLiteral("Quovant"), QStringLiteral("ObservacionesSeguimiento_GetRelacionadas"),
                                 Variant(VariantList{double(n)}), KDProcedure::CommandStoredProcedure);
        // An observation without relations gives a null pointer on both sides, which counts as
        // agreement. One side alone being null is a failure.
        ASSERT_EQ(bool(q), bool(p)) << n;
        if (!q)
            continue;
        ASSERT_EQ(q->recordCount(), p->recordCount()) << n;
        // Both sets move together while only q is tested for the end. The equal counts asserted
        // before keep p from running past its last record. The rows are compared in order, so the
        // procedure has to sort by ObservacionSeguimientoId as well.
        for (q->moveFirst(), p->moveFirst(); !q->isEOF(); q->moveNext(), p->moveNext())
            EXPECT_EQ(q->value(QStringLiteral("ObservacionSeguimientoId")), p->value(QStringLiteral("ObservacionSeguimientoId")));
    }
}

TEST_F(FollowUpQueries, StateChangeAndExtensionWrites)
{
    // Writes go through Execute by name, as a module would call it, and its Boolean answer tells
    // whether the statement worked.
    auto exec = [&](const QString &text) {
        return m_proc->call(QStringLiteral("Execute"), {QStringLiteral("Quovant"), text, Variant(), 0, 1, 0}).toBool();
    };
    ASSERT_TRUE(exec(QStringLiteral("Update ObservacionesSeguimiento Set CorreccionEstimada = DateAdd(day, 30, CorreccionEstimada) Where ObservacionSeguimientoId = 4")));
    // The result implies a start date of 31 July 2009: 30 days later is 30 August. The date is
    // read back from the table and not computed here.
    EXPECT_EQ(scalar(QStringLiteral("Select CorreccionEstimada From ObservacionesSeguimiento Where ObservacionSeguimientoId = 4")).toDateTime().date(), QDate(2009, 8, 30));
    ASSERT_TRUE(exec(QStringLiteral("Update ObservacionesSeguimiento Set EstadoId = 6 , CorreccionReal = GetDate() Where ObservacionSeguimientoId = 4")));
    // The year is tested as in the reports, where 2000 or later means corrected, and the day
    // difference of 0 shows that GetDate wrote today's date.
    RecordsetPtr rs = query(QStringLiteral("Select * From ObservacionesSeguimiento Where ObservacionSeguimientoId = 4 And Year(CorreccionReal) >= 2000 And DateDiff(dd, CorreccionReal, GetDate()) = 0"));
    ASSERT_TRUE(rs) << m_proc->errDescription().toStdString();
    // The console's overdue days: a pending observation past its date counts days.
    const Variant days = scalar(QStringLiteral("Select Case When A.CorreccionEstimada >= GetDate() Then 0 When Year(CorreccionReal) < 2000 Then DateDiff(Day, A.CorreccionEstimada, GetDate()) When Year(CorreccionReal) > 2000 Then 0 End As DiasAtraso From ObservacionesSeguimiento A Where ObservacionSeguimientoId = 3"));
    // The delay grows each day, so the expected number is computed from today: on 10 June 2009 it
    // would have been 10. The estimated date of observation 3 is 31 May 2009, and its correction
    // year before 2000 leads to the counting branch.
    EXPECT_EQ(days.toInt(), QDate(2009, 5, 31).daysTo(QDate::currentDate()));
}


// The import screen's search: pending findings of closed audits (state 5)
// that are not yet under follow-up, with the closing day and the writer.
TEST_F(FollowUpQueries, ImportSearchOffersClosedAuditsFindingsNotYetFollowed)
{
    // Not Exists compares all seven parts of the key, so a finding is left out only when that very
    // finding is in follow-up already. Three ids are returned joined to their names with a dash,
    // which makes them texts for display and not keys to search with. Inside the text the alias A
    // is used at several levels, each valid only within its own parentheses.
    const QString inner = QStringLiteral("Select B.EntidadId , B.EjercicioId , A.AuditoriaId+'-'+B.Auditoria As AuditoriaId , A.PlanId , Convert(VarChar,A.CicloId)+'-'+C.Ciclo As CicloId , Convert(VarChar,A.ProcesoId)+'-'+D.Proceso As ProcesoId , A.ObjetivoId , A.TareaId , A.ObservacionId , A.Observacion , A.Descripcion , A.ComentarioAuditor , A.Consecuencia , A.CorreccionEstimada , A.CorreccionReal , A.RiesgoId , A.PrioridadId , A.Valor , A.ComentarioAuditado , A.AuditadoId , A.TipoObservacionId , A.IsActive , A.IsEnabled , A.Usuario , B.FechaEstado5 , B.SucursalId ")
        + kCrLf
        + QStringLiteral("From ( Select * From ( Select * From AuditoriasObservaciones Where IsEnabled = 1 And IsActive = 1 And Year(CorreccionReal) < 2000 ) A Where Not Exists ( Select * From ObservacionesSeguimiento B Where A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId And A.ProcesoId = B.ProcesoId And A.ObjetivoId = B.ObjetivoId And A.TareaId = B.TareaId And A.ObservacionId = B.ObservacionId ) ) A Inner Join AuditoriasHeader B On A.AuditoriaId = B.AuditoriaId Inner Join AuditoriasCiclos C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId Inner Join AuditoriasProcesos D On A.AuditoriaId = D.AuditoriaId And A.PlanId = D.PlanId And A.CicloId = D.CicloId And A.ProcesoId = D.ProcesoId  ")
        + kCrLf + QStringLiteral(" Where B.EstadoId = 5 ");
    // The conditions are added right after "Where B.EstadoId = 5", so each one that is not empty
    // has to begin with And.
    struct Case { QString conditions; int rows; };
    // The conditions narrow step by step. The finding of 2008005 has risk 2: asking for risks 1
    // and 3 in that audit gives nothing, and asking for risk 2 in year 2008 and cycle 2 gives that
    // one row.
    const Case cases[] = {
        // One of 2008005 and three of 2009003 (db/demo/70-import.sql).
        {QString(), 4},
        {QStringLiteral(" And RiesgoId In ( 1 ,3 ) And B.AuditoriaId = '2008005'"), 0},
        {QStringLiteral(" And RiesgoId In ( 2 )") + QStringLiteral(" And B.EntidadId = 1 And B.EjercicioId = 2008 And A.CicloId = 2"), 1},
    };
    for (const Case &c : cases) {
        // Called through fetch, which returns a set even when no record matches. That is why the
        // case with 0 rows can assert rs and then read its count, where query would have given a
        // null pointer.
        auto rs = m_proc->fetch(QStringLiteral("Quovant"), QStringLiteral("Select * From ( ") + inner + c.conditions + QStringLiteral(" ) A Order By AuditoriaId Asc"),
                               Variant(), KDProcedure::CommandText);
        ASSERT_TRUE(rs) << m_proc->errDescription().toStdString();
        ASSERT_EQ(rs->recordCount(), c.rows) << c.conditions.toStdString();
        if (!c.rows)
            continue;
        // The rows are sorted by the joined text, so 2008005 comes before 2009003, and the first
        // row is the same in both cases that have rows.
        EXPECT_EQ(rs->value(QStringLiteral("AuditoriaId")).toString(), QStringLiteral("2008005-Auditoría de Créditos Casa Central"));
        // Number, dash and name: the cycle id 2 is converted to text before it is joined.
        EXPECT_EQ(rs->value(QStringLiteral("CicloId")).toString(), QStringLiteral("2-Ciclo de Créditos"));
        EXPECT_EQ(rs->value(QStringLiteral("FechaEstado5")).toDateTime().date(), QDate(2008, 11, 3));
        EXPECT_EQ(rs->value(QStringLiteral("Usuario")).toString(), QStringLiteral("rnunez"));
    }
}

// The state change reads whether a state regularises; Null counts as no.
TEST_F(FollowUpQueries, StateRowSaysWhetherItRegularises)
{
    struct Case { int estado; bool isNull; int regulariza; };
    // State 6 regularises, state 2 does not, and state 8 has Null. For the last one the third
    // member is only a filler and is not compared.
    for (const Case &c : {Case{6, false, 1}, Case{2, false, 0}, Case{8, true, 0}}) {
        RecordsetPtr rs = query(QStringLiteral("Select * From TipoEstadosSeguimiento Where EstadoId = ") + QString::number(c.estado));
        ASSERT_TRUE(rs) << c.estado;
        // The column has three possible answers, so Null is checked first; the number is looked at
        // only where one is expected.
        const Variant v = rs->value(QStringLiteral("Regulariza"));
        EXPECT_EQ(v.isNull(), c.isNull) << c.estado;
        if (!c.isNull)
            EXPECT_EQ(v.toInt(), c.regulariza) << c.estado;
    }
}

// The final report's chapters and the audit form read only the enabled
// levels of an audit's plan tree.
TEST_F(ReportQueries, PlanTreeLevelsCanBeDisabled)
{
    // Kept as a function because the query runs twice, before and after the update. It lists the
    // enabled tasks that have a name, with the names of their cycle and process.
    auto tasks = [&] {
        return query(QStringLiteral("Select * From ( Select B.Ciclo , C.Proceso , A.* ") + kCrLf
                     + QStringLiteral("From ( Select * From AuditoriasTareas Where IsEnabled = 1 And Tarea <> '' ) A ") + kCrLf
                     + QStringLiteral("Inner Join AuditoriasCiclos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId ") + kCrLf
                     + QStringLiteral("Inner Join AuditoriasProcesos C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId And A.ProcesoId = C.ProcesoId ") + kCrLf
                     + QStringLiteral(" ) A Where AuditoriaId = '2009001' Order By AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId"));
    };
    RecordsetPtr all = tasks();
    ASSERT_TRUE(all) << m_proc->errDescription().toStdString();
    const int before = all->recordCount();
    // The plain count has no condition on IsEnabled or on the name, so equality shows that the
    // audit starts with each task enabled and named. Without this the subtraction below would not
    // hold.
    EXPECT_EQ(before, scalar(QStringLiteral("Select Count(*) From AuditoriasTareas Where AuditoriaId = '2009001'")).toInt());
    ASSERT_TRUE(m_proc->call(QStringLiteral("Execute"), {QStringLiteral("Quovant"), QStringLiteral("Update AuditoriasTareas Set IsEnabled = 0 Where AuditoriaId = '2009001' And TareaId = 2"), Variant(), 0, 1, 0}).toBool());
    // The first set was fetched before the update, so the query has to run again to see the
    // change.
    RecordsetPtr enabled = tasks();
    ASSERT_TRUE(enabled);
    // TareaId is numbered within its objective, so number 2 may occur more than once in an audit.
    // The number of disabled rows is therefore counted and not taken as 1. The tasks are still in
    // the table, so they can be counted after the update.
    EXPECT_EQ(enabled->recordCount(), before - scalar(QStringLiteral("Select Count(*) From AuditoriasTareas Where AuditoriaId = '2009001' And TareaId = 2")).toInt());
    // For the upper levels it is enough that the IsEnabled column can be asked for and that at
    // least one row is enabled; an empty result and an unknown column would both give a null
    // pointer.
    for (const char *table : {"AuditoriasCiclos", "AuditoriasProcesos", "AuditoriasObjetivos"})
        EXPECT_TRUE(query(QStringLiteral("Select * From %1 Where IsEnabled = 1").arg(QLatin1String(table)))) << table;
}

} // namespace
