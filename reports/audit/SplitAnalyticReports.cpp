// The analytic reports of CReportC04 split into one report per management
// unit (C04R17, C04R18) or per auditee (C04R19, C04R20). Each pass builds a
// fresh layout, lists only the observations of its unit or auditee and, with
// a file format, writes "RC04R17_01" and so on; a unit or auditee with
// nothing to report is passed over and keeps its number free. With fewer
// than two units or auditees the one report covers the whole audit.
#include "audit/AnalyticSteps.h"
#include "audit/AuditQueries.h"
#include "audit/AuditReportSupport.h"

#include "runtime/CReportCategory.h"
#include "runtime/MFunctions.h"
#include "runtime/ReportEngine.h"
#include "runtime/ReportMembers.h"
#include "runtime/ReportSettings.h"

namespace QvInformes::audit {
namespace {

struct Split
{
    const char *code;
    const char *layout;    // C04R19 fills the analytic layout of C04R11
    const char *column;    // the list's column, and the detail's restriction
    bool answer;           // the auditee's answer as a sixth column
};

const Split Splits[] = {
    {"C04R17", "RC04R17", "GerenciaId", false},
    {"C04R18", "RC04R18", "GerenciaId", true},
    {"C04R19", "RC04R11", "AuditadoId", false},
    {"C04R20", "RC04R20", "AuditadoId", true},
};

const Split &splitOf(const QString &code)
{
    for (const Split &s : Splits)
        if (code == QLatin1String(s.code))
            return s;
    throw std::logic_error("no split analytic report " + code.toStdString());
}

// A list element as an SQL literal: numbers bare, texts quoted; nothing for
// a Null, which no row can match.
std::optional<QString> literalOf(const qv::Variant &value)
{
    switch (value.type()) {
    case qv::Variant::Type::Empty:
    case qv::Variant::Type::Null: return std::nullopt;
    case qv::Variant::Type::Bool:
    case qv::Variant::Type::Int: return QString::number(value.toInt());
    case qv::Variant::Type::Double: return QString::number(value.toDouble(), 'g', 17);
    default: return ReportFrame::quoted(value.toText());
    }
}

bool runSplit(CReportCategory &report, const ReportRow &row)
{
    const Split &s = splitOf(row.code);
    ReportFrame f(report, row);
    return f.guarded([&] {
        f.takeFilter();
        f.firstQuery();
        const QString id = auditoriaId(f);
        const QString column = QLatin1String(s.column);

        // The units of the audit's recommendations, or its auditees, in the
        // order the database gives them; none stands for the whole audit.
        const QString listSql = column == QLatin1String("GerenciaId") ? queries::gerenciasDeAuditoria(f.auditPredicate)
                                                                        : queries::auditadosDeAuditoria(f.auditPredicate);
        // Tolerant: a failed list leaves one report of the whole audit.
        report.mRecordset3 = f.tolerantQuery(listSql);
        QList<qv::Variant> elements;
        if (report.mRecordset3)
            for (report.mRecordset3->moveFirst(); !report.mRecordset3->isEOF(); report.mRecordset3->moveNext())
                elements << report.mRecordset3->value(column);
        if (elements.isEmpty())
            elements << qv::Variant(0);
        const bool split = elements.size() > 1;

        // No risk chosen selects no observation: no query is sent.
        const std::optional<QString> inList = queries::riskInList(Settings().mRiesgoAnalitico);
        const QString inner = inList ? queries::analyticInner(queries::AnalyticSelection::Open, *inList) : QString();

        AnalyticBinding binding;
        binding.groups = AllAnalyticGroups;
        if (column == QLatin1String("GerenciaId"))
            binding.groups.removeAll(QStringLiteral("AuditadoId"));
        binding.answer = s.answer;

        int produced = 0;
        QString failedPass; // why the last pass that failed did
        for (int i = 0; i < elements.size(); ++i) {
            report.mReport = CreateLayout(QLatin1String(s.layout));
            f.logo();
            f.headerControls();
            deliveryBox(f, id);

            qv::data::RecordsetPtr rows;
            if (!split) {
                if (!inList)
                    throw NoRows(QStringLiteral("the risk list \"%1\" names no risk").arg(Settings().mRiesgoAnalitico));
                rows = f.requireRows(queries::analyticWrapped(inner, id, column));
            } else if (const std::optional<QString> literal = literalOf(elements.at(i)); literal && inList) {
                // Tolerant: a pass whose query fails is passed over, as one
                // that finds nothing, and the next keeps its own number.
                // One the machine stopped ends the run: the passes after it
                // would be missing from a report told as made.
                try {
                    rows = f.rowsOrFailure(queries::analyticWrapped(inner, id, column, column, *literal));
                } catch (const QueryStopped &) {
                    throw;
                } catch (const QueryFailed &e) {
                    failedPass = QString::fromUtf8(e.what());
                }
            }
            if (!rows)
                continue;
            bindAnalytic(f, rows, binding);

            QString zero = QStringLiteral("0");
            f.exportName = QStringLiteral("R") + row.code + QLatin1Char('_') + PadText(QString::number(i + 1), 2, zero);
            f.footerText();
            f.paper();
            f.flags();
            f.output();
            f.releaseLayout();
            ++produced;
        }
        // Passes that all came out empty are a report without data, not a
        // silent success; when queries failed, a failed report.
        if (produced == 0 && !failedPass.isEmpty())
            throw QueryFailed(failedPass);
        if (produced == 0)
            throw NoRows(QStringLiteral("no %1 of audit %2 has an observation to report").arg(column, id));
    });
}

ReportRow splitRow(const char *code)
{
    const Split &s = splitOf(QLatin1String(code));
    ReportRow row;
    row.code = QLatin1String(s.code);
    // C04R19 goes on without the report date; the delivery box then dates
    // the report today.
    row.dateClause = row.code == QLatin1String("C04R19") ? DateClause::Tolerant : DateClause::Guarded;
    row.title = QStringLiteral("Informe Analítico Nro.: ");
    row.stretched = {};
    row.fit = [](ReportFrame &f) { fitAnalytic(f, f.row.code); };
    return row;
}

bool PrintReport_C04R17(CReportCategory &report)
{
    static const ReportRow row = splitRow("C04R17");
    return runSplit(report, row);
}

bool PrintReport_C04R18(CReportCategory &report)
{
    static const ReportRow row = splitRow("C04R18");
    return runSplit(report, row);
}

bool PrintReport_C04R19(CReportCategory &report)
{
    static const ReportRow row = splitRow("C04R19");
    return runSplit(report, row);
}

bool PrintReport_C04R20(CReportCategory &report)
{
    static const ReportRow row = splitRow("C04R20");
    return runSplit(report, row);
}

} // namespace

QV_REPORT_MEMBER("PrintReport_C04R17", PrintReport_C04R17)
QV_REPORT_MEMBER("PrintReport_C04R18", PrintReport_C04R18)
QV_REPORT_MEMBER("PrintReport_C04R19", PrintReport_C04R19)
QV_REPORT_MEMBER("PrintReport_C04R20", PrintReport_C04R20)

} // namespace QvInformes::audit
