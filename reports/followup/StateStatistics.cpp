// The statistics by state of CReportC06: the main observations by type and
// risk in each follow-up state under the request's filter (C06R61), and the
// whole register split between the current fiscal year and the earlier ones
// (C06R65, every state; C06R66, the states 2, 6, 7 and 8), which print the
// filter without applying it.
#include "followup/FollowUpCondition.h"
#include "followup/FollowUpFrame.h"
#include "followup/FollowUpQueries.h"
#include "followup/StatisticsCells.h"

#include "report/Layout.h"
#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

#include <memory>

namespace QvInformes::followup {
namespace {

bool PrintReport_C06R61(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = followUpRow(QStringLiteral("C06R61"));
        r.firstQuery = [](ReportFrame &f) { return queries::byState(f.report.ReportFilter); };
        r.body = [](ReportFrame &f) {
            showRows(f, wholeParameters(f.report.ReportFilter));
            f.setProperty(QStringLiteral("FEstado"), QStringLiteral("DataField"), QStringLiteral("Estado"));
            for (int risk = 0; risk < 4; ++risk)
                for (int type = 1; type <= 3; ++type) {
                    const QString column = QStringLiteral("T0%1R0%2").arg(type).arg(risk);
                    f.setProperty(QStringLiteral("F") + column, QStringLiteral("DataField"), column);
                    f.setProperty(QStringLiteral("FT") + column, QStringLiteral("DataField"), column);
                }
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

// The current fiscal year: the largest of EntidadesEjercicios, 0 when it
// reads as no number (an empty table).
qint64 currentFiscalYear(const CReportCategory &report)
{
    try {
        return report.mRecordset2->value(QStringLiteral("EjercicioId")).toInt();
    } catch (const std::exception &) {
        return 0;
    }
}

ReportRow fiscalYearRow(const QString &code, bool closingStates)
{
    ReportRow r = followUpRow(code);
    r.filter = FilterStyle::Own;
    // The filter only feeds the parameter line; the year comes first.
    r.prepare = [](ReportFrame &f) {
        f.report.mRecordset2 = f.rowsOrFailure(QString::fromLatin1(queries::kCurrentFiscalYear));
        if (!f.report.mRecordset2)
            throw NoData(QStringLiteral("no current fiscal year from \"%1\"").arg(QLatin1String(queries::kCurrentFiscalYear)));
        f.report.mRecordset2->moveFirst();
    };
    r.firstQuery = [closingStates](ReportFrame &f) {
        return queries::byFiscalYear(currentFiscalYear(f.report), closingStates);
    };
    r.body = [](ReportFrame &f) {
        showRows(f, wholeParameters(f.report.ReportFilter));
        f.setProperty(QStringLiteral("FEstado"), QStringLiteral("DataField"), QStringLiteral("Estado"));
        for (const char *group : {"01", "02", "11", "12"})
            for (const char *risk : {"00", "01", "02"}) {
                const QString column = QStringLiteral("T") + QLatin1String(group) + QLatin1Char('R') + QLatin1String(risk);
                f.setProperty(QStringLiteral("F") + column, QStringLiteral("DataField"), column);
            }
    };
    return r;
}

bool PrintReport_C06R65(CReportCategory &report)
{
    static const ReportRow row = fiscalYearRow(QStringLiteral("C06R65"), false);
    return ReportFrame(report, row).run();
}

bool PrintReport_C06R66(CReportCategory &report)
{
    static const ReportRow row = fiscalYearRow(QStringLiteral("C06R66"), true);
    return ReportFrame(report, row).run();
}

// Each risk's sub-total and the row's total are written as the row prints;
// the layout keeps the running total of the rows for the total row, whose
// other cells are the engine's sums of their columns.
void stateHandlers(qv::report::Layout &layout)
{
    auto running = std::make_shared<qint64>(0);
    layout.onFormat(QStringLiteral("Detail"), [running](qv::report::Layout &l) {
        qint64 row = 0;
        for (int risk = 0; risk < 4; ++risk) {
            const qint64 sub = cellSum(l, {QStringLiteral("FT01R0%1").arg(risk), QStringLiteral("FT02R0%1").arg(risk),
                                           QStringLiteral("FT03R0%1").arg(risk)});
            setCellNumber(l, QStringLiteral("FT99R0%1").arg(risk), sub);
            row += sub;
        }
        setCellNumber(l, QStringLiteral("FT99R99"), row);
        *running += row;
    });
    layout.onFormat(QStringLiteral("GReporteF"), [running](qv::report::Layout &l) {
        for (int risk = 0; risk < 4; ++risk)
            setCellNumber(l, QStringLiteral("FTT99R0%1").arg(risk),
                          cellSum(l, {QStringLiteral("FTT01R0%1").arg(risk), QStringLiteral("FTT02R0%1").arg(risk),
                                      QStringLiteral("FTT03R0%1").arg(risk)}));
        setCellNumber(l, QStringLiteral("FTT99R99"), *running);
    });
}

// Sub-totals by period and origin, then each period's total.
void fiscalYearHandlers(qv::report::Layout &layout)
{
    layout.onFormat(QStringLiteral("Detail"), [](qv::report::Layout &l) {
        for (const char *group : {"01", "02", "11", "12"}) {
            const QString g = QLatin1String(group);
            setCellNumber(l, QStringLiteral("FT%1R99").arg(g),
                          cellSum(l, {QStringLiteral("FT%1R00").arg(g), QStringLiteral("FT%1R01").arg(g),
                                      QStringLiteral("FT%1R02").arg(g)}));
        }
        setCellNumber(l, QStringLiteral("FT19R99"), cellSum(l, {QStringLiteral("FT01R99"), QStringLiteral("FT02R99")}));
        setCellNumber(l, QStringLiteral("FT29R99"), cellSum(l, {QStringLiteral("FT11R99"), QStringLiteral("FT12R99")}));
    });
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C06R61", PrintReport_C06R61)
QV_REPORT_MEMBER("PrintReport_C06R65", PrintReport_C06R65)
QV_REPORT_MEMBER("PrintReport_C06R66", PrintReport_C06R66)
QV_REGISTER_LAYOUT_CODE(RC06R61, stateHandlers)
QV_REGISTER_LAYOUT_CODE(RC06R65, fiscalYearHandlers)
QV_REGISTER_LAYOUT_CODE(RC06R66, fiscalYearHandlers)

} // namespace QvInformes::followup
