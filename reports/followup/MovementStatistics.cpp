// The statistics of one entity by feasibility of resolution and risk of
// CReportC06: stock, new and closed observations of a period from the
// database's procedure, with the closing stock once more as a table of its
// own (C06R62), and the open observations overdue by age band and origin
// (C06R63).
#include "followup/FollowUpCondition.h"
#include "followup/FollowUpFrame.h"
#include "followup/FollowUpQueries.h"

#include "automation/Variant.h"
#include "runtime/CReportCategory.h"
#include "runtime/ReportMembers.h"

namespace QvInformes::followup {
namespace {

const QString kMovementProcedure = QStringLiteral("V_Informe0662");

struct Period
{
    QString entity, from, to;
};

Period periodOf(const QStringList &clauses)
{
    return {clauseValue(clauseAt(clauses, 0)), fromDate(clauseAt(clauses, 1), DateForm::Compact),
            toDate(clauseAt(clauses, 2), DateForm::Compact)};
}

// The detail cells, then the total-row cells, group by group.
void bindFigures(ReportFrame &f)
{
    f.setProperty(QStringLiteral("FFResolucion"), QStringLiteral("DataField"), QStringLiteral("FResolucion"));
    for (const char *prefix : {"FT", "FTT"})
        for (int group = 0; group < 4; ++group)
            for (const char *kind : {"01", "02", "03", "99"}) {
                const QString column = QStringLiteral("T%1R0%2").arg(QLatin1String(kind)).arg(group);
                f.setProperty(QLatin1String(prefix) + column.mid(1), QStringLiteral("DataField"), column);
            }
}

// "Stock Actual": the closing stock of each feasibility by risk, with row
// and column sums. Every cell starts at 0, so a feasibility the procedure
// gave no row for reads 0 rather than the design text.
void fillStock(ReportFrame &f)
{
    for (const char *r : {"00", "01", "02", "03", "99"})
        for (const char *c : {"00", "01", "02", "03", "99"})
            f.setProperty(QStringLiteral("FTF%1R%2").arg(QLatin1String(r), QLatin1String(c)), QStringLiteral("Text"),
                          QStringLiteral("0"));
    const qv::data::RecordsetPtr rows = f.report.mRecordset3;
    if (!rows)
        throw NoData(QStringLiteral("no second result of %1").arg(kMovementProcedure));
    qint64 sums[4] = {0, 0, 0, 0};
    qint64 grand = 0;
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext()) {
        const qint64 v = rows->value(QStringLiteral("FResolucionId")).toInt();
        qint64 stock[4];
        qint64 rowSum = 0;
        for (int g = 0; g < 4; ++g) {
            stock[g] = rows->value(QStringLiteral("T99R0%1").arg(g)).toInt();
            rowSum += stock[g];
            sums[g] += stock[g];
        }
        grand += rowSum;
        if (v < 0 || v > 3)
            continue;
        for (int g = 0; g < 4; ++g)
            f.setProperty(QStringLiteral("FTF0%1R0%2").arg(v).arg(g), QStringLiteral("Text"), QString::number(stock[g]));
        f.setProperty(QStringLiteral("FTF0%1R99").arg(v), QStringLiteral("Text"), QString::number(rowSum));
    }
    for (int g = 0; g < 4; ++g)
        f.setProperty(QStringLiteral("FTF99R0%1").arg(g), QStringLiteral("Text"), QString::number(sums[g]));
    f.setProperty(QStringLiteral("FTF99R99"), QStringLiteral("Text"), QString::number(grand));
}

bool PrintReport_C06R62(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = positionalRow(QStringLiteral("C06R62"));
        // The procedure runs twice: the detail's rows and the walk of the table.
        r.prepare = [take = r.prepare](ReportFrame &f) {
            take(f);
            const Period p = periodOf(f.conditions);
            const qv::VariantList values{p.entity, p.from, p.to};
            f.report.mRecordset1 = f.procedureRows(kMovementProcedure, values);
            f.report.mRecordset3 = f.procedureRows(kMovementProcedure, values);
            if (!f.report.mRecordset1)
                throw NoData(QStringLiteral("%1 gave nothing for entity \"%2\"").arg(kMovementProcedure, p.entity));
            f.report.mRecordset1->moveFirst();
        };
        r.body = [](ReportFrame &f) {
            const Period p = periodOf(f.conditions);
            showRows(f, periodParameters(p.entity, p.from, p.to));
            bindFigures(f);
            fillStock(f);
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

bool PrintReport_C06R63(CReportCategory &report)
{
    static const ReportRow row = [] {
        ReportRow r = positionalRow(QStringLiteral("C06R63"));
        r.firstQuery = [](ReportFrame &f) { return queries::ageOfOverdue(clauseValue(clauseAt(f.conditions, 0))); };
        r.body = [](ReportFrame &f) {
            showRows(f, QStringLiteral("Parámetros Utilizados en el Reporte [ Entidad = ") +
                            clauseValue(clauseAt(f.conditions, 0)) + QStringLiteral(" | Fecha de Observaciones = ") +
                            followUpDateAsWritten(clauseAt(f.conditions, 1)) + QStringLiteral(" ]"));
            bindFigures(f);
        };
        return r;
    }();
    return ReportFrame(report, row).run();
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C06R62", PrintReport_C06R62)
QV_REPORT_MEMBER("PrintReport_C06R63", PrintReport_C06R63)

} // namespace QvInformes::followup
