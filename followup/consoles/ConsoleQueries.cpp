/*
 * Turns the state of the console's filters into SQL texts; nothing is run here and no state is
 * kept between calls. Head supplies the select of main observations with the computed DiasAtraso
 * column. InnerQuery adds the conditions to it, using ComboId to reduce each combo's text to an
 * id, and SearchQuery wraps the result with the threshold and the ordering. AuditQuery wraps the
 * same head for a single audit, so a change to Head reaches both views.
 */
#include "consoles/ConsoleQueries.h"

#include "data/SqlQuote.h"

namespace QvSeguimiento::ConsoleQueries {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Head()
{
    // An estimated date not yet past gives 0 days. Past it, a CorreccionReal year before 2000
    // counts as not corrected: ten days late gives 10, while a correction in 2009 gives 0.
    return QStringLiteral("Select A.* , B.Ciclo , C.Proceso , Case When A.CorreccionEstimada >= GetDate() Then 0 "
                          "When Year(CorreccionReal) < 2000 Then DateDiff(Day, A.CorreccionEstimada, GetDate()) "
                          "When Year(CorreccionReal) > 2000 Then 0 End As DiasAtraso ")
        + kCrLf
        + QStringLiteral("From ( Select * From ObservacionesSeguimiento Where ObservacionRelacionId = 0 ) A "
                         "Left Join Ciclos B On A.PlanId = B.PlanId And A.CicloId = B.CicloId "
                         "Left Join Procesos C On A.PlanId = C.PlanId And A.CicloId = C.CicloId "
                         "And A.ProcesoId = C.ProcesoId ")
        + kCrLf;
}

// Indexed by Combo, so the order must match the enum. CicloId and ProcesoId need the alias because
// the joined tables have those columns too.
const char *const kFragments[ComboCount] = {
    " And EntidadId = ",     " And SucursalId = ",         " And A.CicloId = ",      " And A.ProcesoId = ",
    " And RiesgoId = ",      " And FResolucionId = ",      " And GerenciaId = ",     " And TipoObservacionId = ",
    " And TipoSolucionId = ", " And AuditorId = ",         " And AuditadoId = "};

} // namespace

QString ComboId(Combo combo, const QString &text)
{
    // "7 - Casa Central" gives 7; a text with nothing before its hyphen gives no condition.
    const QString id = text.section(QLatin1Char('-'), 0, 0).trimmed();
    if (id.isEmpty())
        return {};
    // Employee ids are texts ("E101").
    if (combo == Auditor || combo == Auditado)
        return qv::data::quoted(id);
    bool ok = false;
    const qlonglong n = id.toLongLong(&ok);
    return ok ? QString::number(n) : qv::data::quoted(id);
}

QString InnerQuery(const SearchState &state)
{
    // The always-true condition lets every later one start with And.
    QString q = Head() + QStringLiteral(" Where 1 = 1 ");
    QString states;
    for (int k = 0; k < int(state.estados.size()); ++k)
        if (state.estados[k])
            states += QString::number(k + 1) + QStringLiteral(" ,");
    // Boxes 0 and 2 give "1 ,3 ,"; the last comma is cut. With no box checked there is no state
    // condition.
    if (!states.isEmpty())
        q += QStringLiteral(" And EstadoId In ( ") + states.left(states.size() - 1) + QStringLiteral(")");
    for (int c = 0; c < ComboCount; ++c) {
        const QString id = ComboId(Combo(c), state.combos[c]);
        if (!id.isEmpty())
            q += QString::fromLatin1(kFragments[c]) + id;
    }
    return q;
}

QString SearchQuery(const SearchState &state)
{
    QString order;
    switch (state.viewAs) {
    case 1:
        order = QStringLiteral(" Order By AuditoriaId Asc , DiasAtraso Desc ");
        break;
    case 2:
        order = QStringLiteral(" Order By CicloId Asc , ProcesoId Asc , DiasAtraso Desc ");
        break;
    default:
        order = QStringLiteral(" Order By DiasAtraso Desc ");
    }
    // DiasAtraso is an alias of the inner select, so its threshold can only be tested from
    // outside.
    return QStringLiteral("Select * From ( ") + InnerQuery(state) + QStringLiteral(" ) A Where DiasAtraso >= ")
        + QString::number(state.diasAtraso) + order;
}

QString AuditQuery(const QString &auditoriaId)
{
    return QStringLiteral("Select * From ( ") + Head() + QStringLiteral(" Where AuditoriaId = ")
        + qv::data::quoted(auditoriaId) + QStringLiteral(" ) A Order By DiasAtraso Desc ");
}

QString AuditSearchBase()
{
    return QStringLiteral("Select Distinct A.AuditoriaId , Coalesce(B.AuditoriaNumero,A.AuditoriaId) As AuditoriaNumero , "
                          "A.Auditoria From ObservacionesSeguimiento A Left Join AuditoriasHeader B On A.AuditoriaId "
                          "= B.AuditoriaId");
}

QString RightsQuery(const QString &application, const QString &menu, const QString &user)
{
    // The 13 characters compared are the length of a key such as SEGM01|M01CON.
    return QStringLiteral("Select * From Components A Inner Join UsersPermissions B On A.AplicationId = B.AplicationId "
                          "And A.ComponentId = B.ComponentId Where A.AplicationId = ")
        + qv::data::quoted(application) + QStringLiteral(" And Substring(A.MenuName,1,13) = ")
        + qv::data::quoted(menu) + QStringLiteral(" And B.UserName = ") + qv::data::quoted(user);
}

} // namespace QvSeguimiento::ConsoleQueries
