// The working papers of one audit in CReportC04: the index sheet C04R51,
// the key sheets C04R52 (observations by title) and C04R53 (by description
// and comment), and the samples detail C04R55.
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditReportSupport.h"
#include "audit/FinalQueries.h"

#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"
#include "runtime/ReportSettings.h"

namespace QvInformes::audit {
namespace {

// The audit's auditors as "id - name // id - name"; empty when none.
QString keyAuditors(ReportFrame &f)
{
    QString text;
    // Tolerant: the sheets print on with the auditors' field empty when this fails.
    f.report.mRecordset2 = f.tolerantQuery(finalq::keyAuditors(textOf(f.header(QStringLiteral("AuditoriaId")))));
    // The recordset stays in mRecordset2 as well, so walking rows moves the cursor of the report's
    // own recordset.
    const qv::data::RecordsetPtr rows = f.report.mRecordset2;
    if (!rows)
        return text;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
        text += textOf(rows->value(QStringLiteral("AuditorId"))) + QStringLiteral(" - ") +
                textOf(rows->value(QStringLiteral("Auditor"))) + QStringLiteral(" // ");
    // Drops the last " // ", 4 characters: "7 - A // 9 - B // " becomes "7 - A // 9 - B". An empty
    // text stays empty, so no rows needs no case of its own. Change the count along with the
    // separator.
    text.chop(4);
    return text;
}

void bindIndex(ReportFrame &f)
{
    // Kept outside the tolerant step so that its failure ends the request, while a failed binding
    // does not.
    f.bindDetail(finalq::indexDetail(f.auditPredicate));
    f.tolerant([&] {
        f.bindColumns({{"FAuditoria", "Auditoria"}, {"FCiclo", "Ciclo"}, {"FProcesoId", "ProcesoId"}, {"FProceso", "Proceso"},
                       {"FObjetivoId", "ObjetivoId"}, {"FObjetivo", "Objetivo"}, {"FTarea", "Tarea"},
                       {"GRPCicloIdH", "CicloId"}, {"GRPProcesoIdH", "ProcesoId"}, {"GRPObjetivoIdH", "ObjetivoId"}});
    });
}

void bindKeySheets(ReportFrame &f, bool byDescription)
{
    // Declared outside both steps: when keyAuditors throws, the text stays empty and the next step
    // still writes it, so the field prints blank rather than its design text.
    QString auditors;
    f.tolerant([&] { auditors = keyAuditors(f); }, "auditors");
    f.tolerant([&] { f.setProperty(QStringLiteral("FAuditor"), QStringLiteral("Text"), auditors); }, "auditors");
    // The flag is passed negated: C04R52 hands over true, C04R53 false. It must agree with the
    // column bound to FObservacion below.
    f.bindDetail(finalq::keySheets(f.auditPredicate, !byDescription));
    f.tolerant([&] {
        // Both key sheets share this list. Control and column names do not always pair up:
        // FMuestra takes CMuestra and FCMuestreo takes TMuestra.
        f.bindColumns({{"FAuditoria", "Auditoria"}, {"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FObjetivo", "Objetivo"},
                       {"FTarea", "Tarea"}, {"FAlcanceTarea", "AlcanceTarea"}, {"FUniverso", "Universo"},
                       {"FMuestra", "CMuestra"}, {"FCMuestreo", "TMuestra"}, {"FObservacionId", "ObservacionId"},
                       {"FCasos", "CCasos"}, {"FWPNumero", "WPNumero"}, {"GRPCicloIdH", "CicloId"},
                       {"GRPProcesoIdH", "ProcesoId"}, {"GRPObjetivoIdH", "ObjetivoId"}, {"GRPTareaIdH", "TareaId"}});
        f.setProperty(QStringLiteral("FObservacion"), QStringLiteral("DataField"),
                      byDescription ? QStringLiteral("ObservacionDescripcion") : QStringLiteral("Observacion"));
    });
}

void bindSamples(ReportFrame &f)
{
    // The risk setting is read here, on each request, and not kept in the static row.
    f.bindDetail(finalq::samplesDetail(f.auditPredicate, Settings().mRiesgoAnalitico));
    f.tolerant([&] {
        f.bindColumns({{"FAuditoria", "Auditoria"}, {"FCiclo", "Ciclo"}, {"FProceso", "Proceso"}, {"FObjetivo", "Objetivo"},
                       {"FTarea", "Tarea"}, {"FAlcance", "Alcance"}, {"GRPCicloIdH", "CicloId"},
                       {"GRPProcesoIdH", "ProcesoId"}, {"GRPObjetivoIdH", "ObjetivoId"}});
    });
}

// The key sheets' own fitting, after Line01 to Line03 (and Line04) and the
// title and logo spans of the frame.
void fitKeySheets(ReportFrame &f, bool byDescription)
{
    const double W = f.layoutWidth();
    const auto num = [&](const char *c, const char *p) { return f.property(QLatin1String(c), QLatin1String(p)).toDouble(); };
    const auto set = [&](const char *c, const char *p, double v) { f.setProperty(QLatin1String(c), QLatin1String(p), v); };
    // Every step is tolerant by itself, but later steps read what earlier ones wrote, so the order
    // matters. After a failed step the following ones work from the value the control has at that
    // point.
    const auto step = [&](auto &&s) { f.tolerant(s, "key sheet geometry"); };
    step([&] { set("FAuditoria", "Width", W - num("FAuditoria", "Left") - 2000); });
    step([&] {
        // With W 15000 and labels 900 and 1100 wide, each field gets (15000 - 900 - 1100 - 1000) /
        // 2 = 6000. FProceso and FTarea keep this width; FCiclo and FObjetivo are set again below.
        const double w = (W - num("lblCiclo", "Width") - num("lblProceso", "Width") - 1000) / 2;
        for (const char *c : {"FCiclo", "FProceso", "FObjetivo", "FTarea"})
            set(c, "Width", w);
    });
    // Continuing the example, FProceso starts at 15000 - 6000 - 1000 = 8000, and its label, placed
    // next, at 8000 - 1100 = 6900.
    step([&] { set("FProceso", "Left", W - num("FProceso", "Width") - 1000); });
    step([&] { set("lblProceso", "Left", num("FProceso", "Left") - num("lblProceso", "Width")); });
    step([&] { set("FTarea", "Left", num("FProceso", "Left")); });
    step([&] { set("lblTarea", "Left", num("lblProceso", "Left")); });
    // Ends the left column where the right column's labels begin: with lblTarea at 6900 and FCiclo
    // at 1000 the width is 5900. It needs lblTarea already moved, and FObjetivo copies the result.
    step([&] { set("FCiclo", "Width", num("lblTarea", "Left") - num("FCiclo", "Left")); });
    step([&] { set("FObjetivo", "Width", num("FCiclo", "Width")); });
    step([&] { set("lblAlcanceTarea", "Width", num("lblTitulo", "Width")); });
    // C04R53 keeps the width its layout gives this field.
    if (!byDescription)
        step([&] { set("FAlcanceTarea", "Width", W - num("FAlcanceTarea", "Left") - 1000); });
    step([&] { set("FMuestra", "Left", num("FProceso", "Left")); });
    step([&] { set("Label15", "Left", num("lblProceso", "Left")); });
    step([&] { set("FCMuestreo", "Width", W - num("FCMuestreo", "Left") - 1000); });
    // The two layouts name the control that bounds the auditors' field differently; the field
    // stops 500 short of it.
    const char *fecha = byDescription ? "Label18" : "lblFecha";
    step([&] { set("FAuditor", "Width", num(fecha, "Left") - num("FAuditor", "Left") - 500); });
    // The headings are placed from the right. With W 15000, lblWPNumero 1200 wide and lblCasos
    // 800, they start at 12800 and 12000; lblObservacion at 500 then gets 11500 and ends exactly
    // at 12000.
    step([&] { set("lblWPNumero", "Left", W - num("lblWPNumero", "Width") - 1000); });
    step([&] { set("lblCasos", "Left", num("lblWPNumero", "Left") - num("lblCasos", "Width")); });
    step([&] {
        set("lblObservacion", "Width", W - num("lblObservacion", "Left") - num("lblWPNumero", "Width") - num("lblCasos", "Width") - 1000);
    });
    // The detail fields copy their headings, so these steps must stay after them.
    step([&] { set("FObservacion", "Width", num("lblObservacion", "Width")); });
    step([&] { set("FCasos", "Left", num("lblCasos", "Left")); });
    step([&] { set("FWPNumero", "Left", num("lblWPNumero", "Left")); });
}

ReportRow paperRow(const QString &code)
{
    ReportRow row;
    row.code = code;
    row.dateClause = DateClause::Tolerant; // only the audit condition is read
    row.entityField = false;
    row.auditField = false;
    row.tolerantLayoutSteps = true;
    return row;
}

// The frame's order with the detail query in it: no rows end the request,
// every other statement of the body is passed over when it fails.
bool runPaper(CReportCategory &report, const ReportRow &row, const std::function<void(ReportFrame &)> &body,
              bool placesPageGroupVisibility)
{
    ReportFrame f(report, row);
    // The layout must exist before body binds to it, and everything that changes it comes before
    // output. The layout is released only after that.
    return f.guarded([&] {
        f.takeFilter();
        f.firstQuery();
        f.createLayout();
        f.logo();
        body(f);
        f.footerText();
        f.paper();
        f.flags();
        // Only C04R51 asks for this. Each control has its own step, so one that cannot be set
        // leaves the other three to follow the setting.
        if (placesPageGroupVisibility)
            for (const char *name : {"FPaginas", "lblDe", "FPagina", "lblHoja"})
                f.tolerant([&] {
                    f.setProperty(QString::fromLatin1(name), QStringLiteral("Visible"), Settings().mPieImprimePagina);
                });
        f.output();
        f.releaseLayout();
    });
}

bool PrintReport_C04R51(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = paperRow(QStringLiteral("C04R51"));
        r.hasLine01 = false;
        r.stretched = {};
        r.pageNumbers = false; // the page group stays where the layout has it
        return r;
    }();
    return runPaper(report, row, bindIndex, true);
}

ReportRow keySheetRow(const QString &code, bool byDescription)
{
    ReportRow r = paperRow(code);
    r.setsPageGroup = false;
    r.fullWidthLines = {QStringLiteral("Line02"), QStringLiteral("Line03")};
    if (byDescription)
        r.fullWidthLines << QStringLiteral("Line04");
    // Captured by value because the function lives on in a static row after this call's parameter
    // is gone.
    r.fit = [byDescription](ReportFrame &f) { fitKeySheets(f, byDescription); };
    return r;
}

bool PrintReport_C04R52(CReportCategory &report)
{
    // The flag is given twice, to the row for the fitting and to the body for query and column;
    // both must be the same.
    static const ReportRow row = keySheetRow(QStringLiteral("C04R52"), false);
    return runPaper(report, row, [](ReportFrame &f) { bindKeySheets(f, false); }, false);
}

bool PrintReport_C04R53(CReportCategory &report)
{
    static const ReportRow row = keySheetRow(QStringLiteral("C04R53"), true);
    return runPaper(report, row, [](ReportFrame &f) { bindKeySheets(f, true); }, false);
}

bool PrintReport_C04R55(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = paperRow(QStringLiteral("C04R55"));
        r.fullWidthLines = {QStringLiteral("Line02"), QStringLiteral("Line03"), QStringLiteral("Line04")};
        // With a layout width of 15000 and the field at 1500, the width becomes 11500, leaving
        // 2000 free on the right.
        r.fit = [](ReportFrame &f) {
            f.setProperty(QStringLiteral("FAuditoria"), QStringLiteral("Width"),
                          f.layoutWidth() - f.property(QStringLiteral("FAuditoria"), QStringLiteral("Left")).toInt() - 2000);
        };
        return r;
    }();
    return runPaper(report, row, bindSamples, false);
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C04R51", PrintReport_C04R51)
QV_REPORT_MEMBER("PrintReport_C04R52", PrintReport_C04R52)
QV_REPORT_MEMBER("PrintReport_C04R53", PrintReport_C04R53)
QV_REPORT_MEMBER("PrintReport_C04R55", PrintReport_C04R55)

} // namespace QvInformes::audit
