// Code-behind of RC06R01: the observation block shows its dates as months
// ("N/A" for none) and its four texts as rich text, the request lines their
// months, and the group footer lists the observations related to the main
// one, read when the footer is laid out.
#include "followup/FollowUpQueries.h"

#include "automation/ClassRegistry.h"
#include "report/Layout.h"
#include "report/OutputFormat.h"
#include "runtime/ReportFrame.h"

namespace QvInformes::followup {
namespace {

using qv::report::Layout;

const QString NA = QStringLiteral("N/A");

// Runs one handler step, passing over its failure.
template<class Step>
void skipping(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// A date of the year 2000 on, or nothing: the empty date 1900-01-01, a null
// and a text that is no date all count as none.
bool hasDate(const qv::Variant &value)
{
    try {
        return value.toDateTime().date().year() >= 2000;
    } catch (const std::exception &) {
        return false;
    }
}

// "mmm-yyyy" of a bound date, "N/A" when there is none.
void showMonth(Layout &l, const char *field)
{
    skipping([&] {
        const qv::report::ControlPtr c = l.control(QLatin1String(field));
        c->setText(hasDate(c->value()) ? qv::report::formatValue(c->value(), QStringLiteral("mmm-yyyy")) : NA);
    });
}

void observationHeader(Layout &l)
{
    showMonth(l, "FCorreccionEstimada");
    showMonth(l, "FCorreccionReal");
    skipping([&] {
        const qv::report::ControlPtr c = l.control(QStringLiteral("FAuditoriaFecha"));
        c->setText(qv::report::formatValue(c->value(), QStringLiteral("dd/mm/yyyy")));
    });
    static const std::pair<const char *, const char *> texts[] = {{"FDescripcion", "FDescripcionRTF"},
                                                                  {"FConsecuencia", "FConsecuenciaRTF"},
                                                                  {"FRecomendacion", "FRecomendacionRTF"},
                                                                  {"FComentarioAuditado", "FComentarioAuditadoRTF"}};
    for (const auto &[field, box] : texts)
        skipping([&] {
            l.control(QLatin1String(box))->setProperty(
                QStringLiteral("TextRTF"),
                ReportFrame::wrapRichText(l.control(QLatin1String(field))->text(), ReportFrame::RtfHeader::A));
        });
}

void requestLine(Layout &l)
{
    // A request's dates are months; a missing one, or the empty date an
    // unanswered request keeps, reads "N/A" as in the observation block.
    showMonth(l, "FFechaSeguimiento");
    showMonth(l, "FFechaNueva");
    skipping([&] {
        const qv::report::ControlPtr c = l.control(QStringLiteral("FResponsableD"));
        if (c->text().isEmpty())
            c->setText(NA);
    });
}

// One line per related observation, each ended by CR LF.
QString relatedLines(const qv::data::RecordsetPtr &rows)
{
    QString lines;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
        lines += QStringLiteral("Observación : [ ") + rows->value(QStringLiteral("ObservacionSeguimientoId")).toText() +
                 QStringLiteral(" ] - ") + rows->value(QStringLiteral("Observacion")).toText().trimmed() +
                 QStringLiteral(" - Informe de Auditoria : [ ") + rows->value(QStringLiteral("AuditoriaNumero")).toText() +
                 QStringLiteral(" ] - ") + rows->value(QStringLiteral("Auditoria")).toText() + QStringLiteral("\r\n");
    return lines;
}

void observationHandlers(Layout &layout)
{
    layout.onFormat(QStringLiteral("GRPObservacionH"), observationHeader);
    layout.onFormat(QStringLiteral("Detail"), requestLine);
    // The last footer's rows stay with the layout until the next footer.
    auto related = std::make_shared<qv::data::RecordsetPtr>();
    // One connection for every footer of the run: opening one per
    // observation costs more than the query it serves.
    auto procedure = std::make_shared<qv::ObjectPtr>();
    // No failure is passed over here: it ends the run of the report, and a
    // failed query is noted as such, not as the export's own failure.
    layout.onFormat(QStringLiteral("GRPObservacionF"), [related, procedure](Layout &l) {
        const qint64 id = l.control(QStringLiteral("FObservacionSeguimientoId"))->value().toInt();
        if (!*procedure)
            *procedure = qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
        try {
            *related = ReportFrame::rowsOrFailure(*procedure, queries::relatedObservations(id));
        } catch (const QueryFailed &e) {
            ReportFrame::noteQueryFailure(e);
            throw;
        }
        const bool any = *related != nullptr;
        l.control(QStringLiteral("LObservacionRelacionId"))->setProperty(QStringLiteral("Visible"), any);
        const qv::report::ControlPtr list = l.control(QStringLiteral("FObservacionRelacionId"));
        list->setProperty(QStringLiteral("Visible"), any);
        list->setText(any ? relatedLines(*related) : QString());
    });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC06R01, observationHandlers)

} // namespace QvInformes::followup
