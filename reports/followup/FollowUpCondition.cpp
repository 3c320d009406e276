// Keyword filter of the follow-up report of observations.
#include "followup/FollowUpCondition.h"

#include "runtime/MFunctions.h"
#include "data/SqlQuote.h"

#include <QStringList>

namespace QvInformes::followup {
namespace {

// "yyyy-mm-dd" of the follow-up date clause as "dd-mm-yyyy".
QString followUpDate(QString clause)
{
    // Removing the fixed text on both sides of the date leaves just the year-first date.
    clause.remove(QStringLiteral("DateDiff(dd, Convert(DateTime, '"));
    clause.remove(QStringLiteral("'), FechaX) = 0"));
    const QString date = clause.trimmed();
    // The parts are cut by position, so the date must have two-digit months and days: 2009-04-10
    // becomes 10-04-2009.
    return date.mid(8, 2) + QLatin1Char('-') + date.mid(5, 2) + QLatin1Char('-') + date.left(4);
}

// Shared by fromDate and toDate, which differ only in the tail they pass. The removals match exact
// text, so a clause written with other spacing keeps its wrapping.
QString dateOf(QString clause, const QString &tail, DateForm form)
{
    clause.remove(QStringLiteral("DateDiff(dd, Convert(DateTime, '"));
    clause.remove(tail);
    clause = clause.trimmed();
    // Compact turns 2009-04-10 into 20090410; any other form keeps the dashes.
    if (form == DateForm::Compact)
        clause.remove(QLatin1Char('-'));
    return clause;
}

} // namespace

// An index past the end reads as an empty clause, so callers need not check the count first; n
// must not be negative.
QString clauseAt(const QStringList &clauses, int n) { return n < clauses.size() ? clauses.at(n) : QString(); }

QString clauseValue(const QString &clause)
{
    QString value = GetToken(clause, QStringLiteral("="), 1, false);
    // Quotes are dropped so that keywordCondition can quote the value afresh.
    value.remove(QLatin1Char('\''));
    return value;
}

QString fromDate(const QString &clause, DateForm form)
{
    return dateOf(clause, QStringLiteral("',101), FechaDH) >= 0"), form);
}

QString toDate(const QString &clause, DateForm form)
{
    return dateOf(clause, QStringLiteral("',101), FechaDH) <= 0"), form);
}

QString planValue(const QString &clause)
{
    QString plan = clause;
    plan.remove(QStringLiteral("PlanId = "));
    plan.remove(QLatin1Char('\''));
    return plan.trimmed();
}

QString periodParameters(const QString &entity, const QString &from, const QString &to)
{
    return QStringLiteral("Parámetros Utilizados en el Reporte [ Entidad = ") + entity +
           QStringLiteral(" | Fecha de Observaciones Desde = ") + from + QStringLiteral(" - Hasta = ") + to +
           QStringLiteral(" ]");
}

// Strips the same clause as followUpDate but leaves the date year first.
QString followUpDateAsWritten(const QString &clause)
{
    QString date = clause;
    date.remove(QStringLiteral("DateDiff(dd, Convert(DateTime, '"));
    date.remove(QStringLiteral("'), FechaX) = 0"));
    return date.trimmed();
}

QString wholeParameters(const QString &filter)
{
    return filter.isEmpty() ? QStringLiteral("Parámetros Utilizados en el Reporte [ Toda la Información ]")
                            : QStringLiteral("Parámetros Utilizados en el Reporte [ ") + filter + QStringLiteral(" ]");
}

// Sorts the clauses into one slot per keyword and rebuilds the condition from the slots, so the
// output order is fixed whatever the filter's order, and a repeated keyword keeps its last value.
// A clause on ObservacionSeguimientoId that holds no earlier keyword ends the work at once: the
// whole filter is returned as it came, without the values gathered so far.
QString keywordCondition(const QString &reportFilter)
{
    // Keywords in the order they are tried; the first one a clause holds wins.
    enum { Entidad, Ejercicio, Riesgo, Estado, Auditoria, Count };
    // Both tables are indexed by the enum, so a new keyword needs its entry at the same place in
    // all three.
    static const char *const keywords[Count] = {"EntidadId", "EjercicioId", "RiesgoId", "EstadoId", "AuditoriaId"};
    static const char *const columns[Count] = {" And EntidadId = ", " And EjercicioId = ", " And RiesgoId = ",
                                               " And EstadoId = ", " And AuditoriaId = "};
    QString values[Count];
    QString date;
    for (const QString &clause : reportFilter.split(QStringLiteral(" And "))) {
        int k = 0;
        while (k < Count && !clause.contains(QLatin1String(keywords[k])))
            ++k;
        if (k < Count)
            values[k] = clauseValue(clause);
        else if (clause.contains(QLatin1String("FechaX")))
            date = followUpDate(clause);
        else if (clause.contains(QLatin1String("ObservacionSeguimientoId")))
            return QStringLiteral("Where ") + reportFilter;
    }
    // The condition that is true for every row lets each later part begin with And, and leaves a
    // valid clause when the filter is empty.
    QString condition = QStringLiteral(" Where 1 = 1 ");
    for (int k = 0; k < Count; ++k)
        if (!values[k].isEmpty())
            // Quoted: audit ids are texts ("BCRA-2009"), and a bare one is either
            // a column name or a number the server cannot compare with them.
            condition += QLatin1String(columns[k]) + qv::data::quoted(values[k]);
    // The incoming clause asks for the exact day, but the rebuilt one uses <= 0, which takes in
    // FechaX on that day or any earlier one.
    if (!date.isEmpty())
        condition += QStringLiteral(" And DateDiff(dd, Convert(DateTime, '") + date + QStringLiteral("'), FechaX) <= 0");
    return condition;
}

} // namespace QvInformes::followup
