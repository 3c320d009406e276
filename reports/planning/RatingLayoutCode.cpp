// Code-behind of the rating layouts RC05R05, RC05R09 and RC05R08: each
// level's weight column shows the weight of its formula text and, where the
// layout has one, the deviation column the rating over that weight; RC05R08
// puts its column headings of the first page under the rating texts.
#include "planning/RatingFormula.h"

#include "report/Control.h"
#include "report/Layout.h"

namespace QvInformes::planning {
namespace {

struct Columns
{
    const char *section;
    const char *weight;
    const char *rating;    // nullptr: no deviation column
    const char *deviation;
};

void fill(qv::report::Layout &l, const Columns &c)
{
    const auto weight = l.control(QLatin1String(c.weight));
    if (!weight)
        return;
    const bool withDeviation = c.deviation != nullptr;
    const auto rating = withDeviation ? l.control(QLatin1String(c.rating)) : nullptr;
    const auto deviation = withDeviation ? l.control(QLatin1String(c.deviation)) : nullptr;
    const RatingColumns r = ratingColumns(weight->text(), rating ? rating->text() : QString(), deviation != nullptr);
    weight->setText(r.weight);
    if (deviation)
        deviation->setText(r.deviation);
}

void install(qv::report::Layout &layout, const QList<Columns> &levels)
{
    for (const Columns &c : levels)
        layout.onFormat(QLatin1String(c.section), [c](qv::report::Layout &l) { fill(l, c); });
}

void executive(qv::report::Layout &layout)
{
    install(layout, {{"GRPProcesoH", "FPCTCiclo", "FCalificacionCiclo", "FDesvioCiclo"},
                     {"Detail", "FPCTProceso", "FCalificacionProceso", "FDesvioProceso"}});
}

void executiveWithoutDeviation(qv::report::Layout &layout)
{
    install(layout, {{"GRPProcesoH", "FPCTCiclo", nullptr, nullptr}, {"Detail", "FPCTProceso", nullptr, nullptr}});
}

void showColumnHeadings(qv::report::Layout &l, const char *suffix, bool visible)
{
    for (const char *name : {"lblProcesoId", "Label5", "Label3", "Label4"})
        if (const auto c = l.control(QLatin1String(name) + QLatin1String(suffix)))
            c->visible = visible;
}

void detailed(qv::report::Layout &layout)
{
    install(layout, {{"GRPCicloH", "FPCTCiclo", "FCalificacionAjustada_C", "FDesvioCiclo"},
                     {"GRPProcesoH", "FPCTProceso", "FCalificacionAjustada_P", "FDesvioProceso"},
                     {"GRPObjetivoH", "FPCTObjetivo", "FCalificacionAjustada_O", "FDesvioObjetivo"},
                     {"Detail", "FPCTTarea", "FCalificacionAjustada_T", "FDesvioTarea"}});
    // On the first page the column headings stand under the rating texts
    // (the audit's group header), as in the executive report; on every
    // other page at the foot of the page header.
    auto pages = std::make_shared<int>(0);
    layout.onReportStart([pages](qv::report::Layout &) { *pages = 0; });
    layout.onFormat(QStringLiteral("PageHeader"),
                    [pages](qv::report::Layout &l) { showColumnHeadings(l, "", ++*pages > 1); });
    layout.onFormat(QStringLiteral("GRPAuditoriaH"),
                    [pages](qv::report::Layout &l) { showColumnHeadings(l, "T", *pages <= 1); });
}

} // namespace

QV_REGISTER_LAYOUT_CODE(RC05R05, executive)
QV_REGISTER_LAYOUT_CODE(RC05R09, executiveWithoutDeviation)
QV_REGISTER_LAYOUT_CODE(RC05R08, detailed)

} // namespace QvInformes::planning
