// Code-behind of the work plan (RC01R06), the procedures manual (RC01R08),
// the analytic report across audits (RC09R02) and the management summary
// (RC09R04).
#include "planning/PlanningTexts.h"

#include "audit/ObservationNumbering.h"
#include "report/Control.h"
#include "report/Layout.h"
#include "richtext/RichText.h"

namespace QvInformes::planning {
namespace {

using qv::report::Layout;

// Each statement keeps the field as it was when it fails, and the next runs.
template<class Step>
void keepOnFailure(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// Rewrites the field from its value to its printed text; a layout without the control is left
// alone.
void showDate(Layout &l, const char *field)
{
    if (auto c = l.control(QLatin1String(field)))
        c->setText(shownDate(c->value()));
}

void workPlan(Layout &layout)
{
    layout.onFormat(QStringLiteral("GTareaH"), [](Layout &l) {
        keepOnFailure([&] {
            auto state = l.control(QStringLiteral("FTareaEstado"));
            // Replaces the stored flag with its word, so it must run once per loaded value: given
            // "No Activa" again, taskState would answer "Activa", because only "0" counts as
            // inactive.
            state->setText(taskState(state->text()));
        });
        // A stored 1900-01-01 is the suite's empty date: it prints empty.
        keepOnFailure([&] { showDate(l, "FFechaAlta"); });
        keepOnFailure([&] { showDate(l, "FFechaModificacion"); });
    });
}

void manualContents(Layout &layout)
{
    layout.onFormat(QStringLiteral("Detail"), [](Layout &l) {
        keepOnFailure([&] {
            auto tarea = l.control(QStringLiteral("FTarea"));
            // Both texts are read before the name is written, so a failed read leaves the plain
            // task name. "Arqueo" with state "0" becomes "Arqueo ( No Activa ) ".
            tarea->setText(taskWithState(tarea->text(), l.control(QStringLiteral("FTareaEstado"))->text()));
        });
    });
}

void analyticAcrossAudits(Layout &layout)
{
    // One numbering is shared by the handlers below; each lambda holds a shared_ptr to it, which
    // keeps it alive after this function returns.
    auto numbering = std::make_shared<audit::ObservationNumbering>();
    layout.onReportStart([numbering](Layout &) { numbering->reportStart(); });
    layout.onFormat(QStringLiteral("GRPMainH"), [numbering](Layout &l) {
        l.control(QStringLiteral("FTitulo"))
            ->setText(QStringLiteral("Informe Analítico Nro.: ") + l.control(QStringLiteral("FAuditoriaNumero"))->text());
        // Restarts the numbering at each main group, so one audit's observation numbers do not
        // carry on from the audit before.
        numbering->reportStart();
    });
    layout.onFormat(QStringLiteral("GRPTareaIdH"), [numbering](Layout &) { numbering->taskHeader(); });
    layout.onFormat(QStringLiteral("Detail"), [numbering](Layout &l) {
        l.control(QStringLiteral("FObservacionNumero"))->setText(numbering->detail());
    });
    layout.onFormat(QStringLiteral("GRPGerenciaIdF"), [](Layout &l) {
        auto entrega = l.control(QStringLiteral("FFechaEntrega"));
        auto contestacion = l.control(QStringLiteral("FFechaContestacion"));
        // The dates are worked out before either field is overwritten. An audit without a delivery
        // arrives as 1900-01-01 from the query, gives no dates, and both boxes print empty.
        const std::optional<ReplyDates> dates = replyDates(entrega->value());
        entrega->setText(dates ? dates->entrega : QString());
        contestacion->setText(dates ? dates->contestacion : QString());
    });
}

// Unlike the work plan, these steps are not wrapped in keepOnFailure: an exception in one leaves
// the handler and the steps after it do not run.
void managementSummary(Layout &layout)
{
    layout.onFormat(QStringLiteral("GRPMainH"), [](Layout &l) {
        l.control(QStringLiteral("lblTitulo"))->caption = summaryTitle(l.control(QStringLiteral("FAuditoriaNumero"))->text());
    });
    layout.onFormat(QStringLiteral("GRPCabeceraH"), [](Layout &l) {
        showDate(l, "FFechaInforme");
        l.control(QStringLiteral("FPara"))->setText(QStringLiteral("Gerencia Auditoria Interna"));
        l.control(QStringLiteral("FCC"))->setText(QStringLiteral("File Permanente de la Sucursal"));
        auto referencia = l.control(QStringLiteral("FReferencia"));
        // The field arrives holding the audit type and leaves with the prefix in front, so a
        // second pass over the same text would add the prefix twice.
        referencia->setText(summaryReference(referencia->text()));
        // Plain text is escaped into the document so that its backslashes,
        // braces and line breaks print as written; RTF passes unchanged.
        l.control(QStringLiteral("FObservacionAuditoriaRTF"))->richText = qv::richtext::wrapPlainText(
            l.control(QStringLiteral("FObservacionAuditoria"))->text(), qv::richtext::RtfHeader::A);
    });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC01R06, workPlan)
QV_REGISTER_LAYOUT_CODE(RC01R08, manualContents)
QV_REGISTER_LAYOUT_CODE(RC09R02, analyticAcrossAudits)
QV_REGISTER_LAYOUT_CODE(RC09R04, managementSummary)

} // namespace QvInformes::planning
