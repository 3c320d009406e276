// Shared services of the audit report members.
#include "audit/AuditReportSupport.h"
#include "audit/AuditHeaderTexts.h"
#include "audit/AuditQueries.h"

#include "runtime/CReportCategory.h"
#include "report/Layout.h"
#include "system/Clock.h"

#include <stdexcept>

namespace QvInformes::audit {

// Helpers that report bodies call to read query results and fill controls through the ReportFrame.
// The look-ups share state: columnValues leaves its record set in the report's mRecordset2,
// replacing what was there, so signatures, which calls it twice, has to run before the detail rows
// are bound. The objective text is built from the header row, with a query for the branch name
// only when the text asks for it.
QList<qv::Variant> columnValues(ReportFrame &frame, const QString &sql, const QString &column)
{
    QList<qv::Variant> values;
    qv::data::RecordsetPtr rs = frame.rowsOrFailure(sql);
    frame.report.mRecordset2 = rs;
    if (!rs)
        return values;
    for (rs->moveFirst(); !rs->isEOF(); rs->moveNext())
        values << rs->value(column);
    return values;
}

void setText(ReportFrame &frame, const QString &control, const QString &text)
{
    frame.setProperty(control, QStringLiteral("Text"), text);
}

void setCaption(ReportFrame &frame, const QString &control, const QString &text)
{
    frame.setProperty(control, QStringLiteral("Caption"), text);
}

std::optional<QDate> frameReportDate(const ReportFrame &frame)
{
    return reportDate(frame.reportDate, DateRule::FallbackToToday, qv::sys::today());
}

// Uses only the first row of each look-up. The second one does not depend on the audit id.
void signatures(ReportFrame &frame, const QString &id)
{
    const QList<qv::Variant> supervisor = columnValues(frame, queries::supervisor(id), QStringLiteral("Auditor"));
    if (!supervisor.isEmpty())
        setCaption(frame, QStringLiteral("lblAuditoresSupervisorNombre"), textOf(supervisor.first()));
    const QList<qv::Variant> gerente = columnValues(frame, queries::gerenteAuditoria(), QStringLiteral("Empleado"));
    if (!gerente.isEmpty())
        setCaption(frame, QStringLiteral("lblAuditoresGerenteNombre"), textOf(gerente.first()));
}

qv::report::Layout &layoutOf(ReportFrame &frame)
{
    // The cast gives null both for a missing report and for one of another type, so the single
    // test covers both.
    auto *layout = dynamic_cast<qv::report::Layout *>(frame.report.mReport.get());
    if (!layout)
        throw std::runtime_error("el reporte no tiene diseño");
    return *layout;
}

QString auditoriaId(const ReportFrame &frame)
{
    return frame.header(QStringLiteral("AuditoriaId")).toString();
}

void bindColumns(ReportFrame &frame, const QList<std::pair<const char *, const char *>> &bindings)
{
    frame.bindColumns(bindings);
}

QList<Placeholder> headerPlaceholders(ReportFrame &frame, bool withBranch)
{
    frame.header(QStringLiteral("AuditoriaId")); // no header row: no values
    // Bound only after the header call above, because the lambdas below use the record set without
    // a null test.
    const qv::data::RecordsetPtr &row = frame.report.mRecordset1;
    const auto carries = [&](const char *column) { return row->fieldIndex(QLatin1String(column)) >= 0; };
    const auto header = [&](const char *column) {
        return carries(column) ? frame.header(QLatin1String(column)) : qv::Variant::null();
    };
    qv::Variant sucursal = header("Sucursal");
    // Looks the name up only when the column is absent, as with headerC04R15. A column that is
    // present but null is left as it is.
    if (!carries("Sucursal") && withBranch) {
        const qv::data::RecordsetPtr names =
            frame.rowsOrFailure(queries::sucursal(textOf(header("EntidadId")), textOf(header("SucursalId"))));
        if (names && !names->isEOF())
            sucursal = names->value(QStringLiteral("Sucursal"));
    }
    return objectivePlaceholders(header("FechaRealIni"), header("FechaRealFin"), sucursal, header("Entidad"));
}

QString objectiveText(ReportFrame &frame)
{
    const QString objective = textOf(frame.header(QStringLiteral("ObjetivoAuditoria")));
    // A text without any placeholder mark is returned unchanged, which spares the header look-ups.
    if (!objective.contains(QLatin1String("@p")))
        return objective;
    // The branch is requested only if its own placeholder occurs, so other texts cost no extra
    // query.
    return fillPlaceholders(objective, headerPlaceholders(frame, objective.contains(QLatin1String("@pAuditoriaSucursal"))));
}

} // namespace QvInformes::audit
