// The database the modules run on: every table, view, column and stored
// procedure that their queries name exists in the demo database, and the
// data dictionary describes the grids as the screens fill them.
#include "DataTestSupport.h"

#include "data/StoredProcedures.h"

#include <QRegularExpression>
#include <QSet>

namespace qv::data::test {
namespace {

// Objects named by the modules' queries and procedure calls (the reports,
// the follow-up screens, the consoles, the import and the statistics).
const char *const kTables[] = {
    "AplicationParameters", "AuditoriasAuditados", "AuditoriasAuditores", "AuditoriasCiclos", "AuditoriasEventos",
    "AuditoriasHeader", "AuditoriasInformes", "AuditoriasObjetivos", "AuditoriasObservaciones",
    "AuditoriasObservacionesPacks", "AuditoriasProcesos", "AuditoriasRecomendaciones", "AuditoriasTareas",
    "AuditoriasTareasPacks", "CalificacionesCiclos", "CalificacionesHeader", "CalificacionesObjetivos",
    "CalificacionesProcesos", "CalificacionesTareas", "Ciclos", "Components", "DictionaryAtributos",
    "DictionaryFields", "DictionaryTables", "Empleados", "Entidades", "EntidadesEjercicios", "EntidadesRegiones",
    "EntidadesSucursales", "Funciones", "Gerencias", "ModelosCalificacionCiclos", "ModelosCalificacionHeader",
    "ModelosCalificacionObjetivos", "ModelosCalificacionProcesos", "ModelosCalificacionPuntajes",
    "ModelosCalificacionTareas", "Objetivos", "ObservacionesSeguimiento", "ObservacionesSeguimientoAcciones",
    "ObservacionesSeguimientoAtributos", "ObservacionesSeguimientoHistorico", "ObservacionesSeguimientoPedidos",
    "ObservacionesSeguimientoRecomendaciones", "ObservacionesSeguimientoRiesgos", "PapelesTrabajo", "Planes",
    "Procesos", "Riesgos", "Tareas", "TipoAuditorias", "TipoEstadosAuditorias", "TipoEstadosSeguimiento",
    "TipoObservaciones", "TipoRiesgos", "TipoSoluciones", "Users", "UsersPermissions",
};

// Checked against the catalogue's entries of type view, apart from the tables, so an object that
// changes from one kind to the other has to move between the two lists.
const char *const kViews[] = {"V_AuditoriasAuditores", "V_ObservacionesSeguimiento"};

// These names are looked up in the StoredProcedures registry and not in sqlite_master, since
// SQLite has no stored procedures of its own to list there.
const char *const kProcedures[] = {
    "ObservacionesSeguimiento_Add", "ObservacionesSeguimiento_Update", "ObservacionesSeguimiento_GetRelacionadas",
    "ObservacionesSeguimientoHistorico_Add", "ObservacionesSeguimientoAcciones_Add",
    "ObservacionesSeguimientoRecomendaciones_Add", "ObservacionesSeguimientoRecomendaciones_Update",
    "ObservacionesSeguimientoRiesgos_Add", "ObservacionesSeguimientoRiesgos_Update",
    "ObservacionesSeguimientoPedidos_Add", "ObservacionesSeguimientoPedidos_Update",
    "ObservacionesSeguimientoAtributos_Add", "ObservacionesSeguimientoAtributos_Update",
};

// Columns that queries and procedures read or write by name, beyond the
// keys of the tables above; "-" marks a column that must not be there.
const struct { const char *table; const char *columns; } kColumns[] = {
    {"Tareas", "Usuario FechaAlta FechaModificacion IsEnabled Alcance Soporte"},
    {"AuditoriasAuditados", "Auditado FuncionId Funcion OrdenId"},
    {"AuditoriasAuditores", "Auditor FuncionId OrdenId"},
    {"AuditoriasHeader", "AuditoriaNumero FechaEstado5 EjercicioId ObjetivoAuditoria PlanAccionAuditoria -RegionId"},
    {"Entidades", "Logo"},
    {"EntidadesSucursales", "RegionId"},
    {"AuditoriasObservaciones", "Valor IsActive IsEnabled AuditadoId TipoObservacionId Usuario"},
    {"ObservacionesSeguimientoRiesgos", "Comentario Usuario FechaAlta FechaModificacion"},
    {"ObservacionesSeguimientoRecomendaciones", "GerenciaId Recomendacion Usuario FechaAlta FechaModificacion"},
    {"ObservacionesSeguimientoPedidos", "AuditadoId Pedido Respuesta FechaPedido FechaRespuesta Usuario FechaAlta FechaModificacion"},
    {"ObservacionesSeguimientoAcciones", "AccionId Accion Comentario Usuario FechaAlta"},
    {"ObservacionesSeguimientoAtributos", "Atributo001 Atributo010 IsEnabled Usuario FechaAlta FechaModificacion"},
    {"TipoEstadosSeguimiento", "Color Regulariza IsEnabled"},
};

// Three readers of the demo database's shape: objects() lists the catalogue, columns() runs a
// query and keeps just its field names, and dictionary() returns a grid's fields in order. The
// tests compare these with the names and SQL written out in this file, so a change to the schema
// or a query has to be repeated here.
class Schema : public DemoDatabase
{
protected:
    // The type is sqlite_master's own word, "table" or "view", and goes straight into the quoted
    // literal of the statement.
    QSet<QString> objects(const char *type)
    {
        // Names are stored in lower case because a QSet lookup is case-sensitive. Callers must
        // lower the name they look for too, or "Ciclos" would not match the stored "ciclos".
        QSet<QString> names;
        const auto rs = m_proc->fetch(QStringLiteral("Quovant"),
                                      QStringLiteral("Select name From sqlite_master Where type = '%1'").arg(QLatin1String(type)),
                                      Variant(), KDProcedure::CommandText);
        for (rs->moveFirst(); rs && !rs->isEOF(); rs->moveNext())
            names << rs->value(0).toText().toLower();
        return names;
    }
    // Runs the query and returns its field names, so a query with no rows serves as well as a full
    // one. The parameter hides the query() that the other members call, which is why the fetch is
    // spelled out here.
    QStringList columns(const QString &query)
    {
        const auto rs = m_proc->fetch(QStringLiteral("Quovant"), query, Variant(), KDProcedure::CommandText);
        // ASSERT_TRUE needs a function returning void, so a failed query is recorded here without
        // stopping the test and the caller gets an empty list. An expectation that a column is
        // absent would hold on that list, so this line is what reports the failure.
        EXPECT_TRUE(rs) << query.toStdString() << ": " << m_proc->errDescription().toStdString();
        QStringList names;
        for (int i = 0; rs && i < rs->fieldCount(); ++i)
            names << rs->fieldName(i);
        return names;
    }
    // FieldId order is part of the result, because the tests compare some of these lists position
    // by position. A table with no dictionary rows gives an empty list and no failure here; the
    // caller's comparison has to catch it.
    QStringList dictionary(const QString &table)
    {
        QStringList names;
        const auto rs = query(QStringLiteral("Select FieldName From DictionaryFields Where TableName = '%1' Order By FieldId").arg(table));
        for (; rs && !rs->isEOF(); rs->moveNext())
            names << rs->value(0).toText();
        return names;
    }
};

TEST_F(Schema, EveryNamedTableViewAndProcedureExists)
{
    const QSet<QString> tables = objects("table"), views = objects("view");
    for (const char *t : kTables)
        EXPECT_TRUE(tables.contains(QString::fromLatin1(t).toLower())) << "table " << t;
    for (const char *v : kViews)
        EXPECT_TRUE(views.contains(QString::fromLatin1(v).toLower())) << "view " << v;
    // A problem while the procedures load ends the test at the assertion below, so it shows up
    // once with its own message and not as a string of missing procedures.
    QString error;
    const StoredProcedures &procedures = StoredProcedures::installed(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // An empty result from find() is taken to mean that no procedure has that name.
    for (const char *p : kProcedures)
        EXPECT_FALSE(procedures.find(QString::fromLatin1(p)).isEmpty()) << "procedure " << p;
}

TEST_F(Schema, NamedColumnsExistAndTheHeaderHasNoRegion)
{
    for (const auto &c : kColumns) {
        // The condition 1 = 0 is never true, so no rows are read and only the table's column names
        // come back.
        const QStringList have = columns(QStringLiteral("Select * From %1 Where 1 = 0").arg(QLatin1String(c.table)));
        // Names in kColumns must be parted by exactly one space: a double space would yield an
        // empty name, which no table has, and the check would fail.
        for (const QString &name : QString::fromLatin1(c.columns).split(QLatin1Char(' '))) {
            const bool absent = name.startsWith(QLatin1Char('-'));
            const QString column = absent ? name.mid(1) : name;
            // One comparison serves both cases. "Logo" expects contains() to be true; "-RegionId"
            // loses its dash, looks for RegionId and expects false.
            EXPECT_EQ(have.contains(column, Qt::CaseInsensitive), !absent) << c.table << "." << column.toStdString();
        }
    }
}

// The console writes its grid by position from the search's result columns,
// the import screen from its own query's: every dictionary field is one of
// them (or the import's own mark), in the order the fill writes them.
TEST_F(Schema, DictionaryGridsMatchTheQueriesThatFillThem)
{
    const QStringList detail = dictionary(QStringLiteral("ObservacionesSeguimientoDetail"));
    // Adjacent literals are joined before the split, so every piece but the last must end in a
    // space; without it "SucursalId" and "EjercicioId" would become one name.
    const QStringList consoleOrder = QStringLiteral(
        "ObservacionSeguimientoId ObservacionSeguimientoNumero AuditoriaId Auditoria AuditoriaFecha EntidadId SucursalId "
        "EjercicioId PlanId CicloId Ciclo ProcesoId Proceso ObservacionId Observacion Descripcion ComentarioAuditor "
        "ComentarioAuditado Consecuencia TipoObservacionId RiesgoId PrioridadId FResolucionId CorreccionEstimada "
        "CorreccionReal AuditorId AuditadoId GerenciaId ObservacionRelacionId PCTAvance EstadoId DiasAtraso").split(QLatin1Char(' '));
    // List equality checks order, count and letter case together. Because the console writes by
    // position, swapping two FieldId values would put data under the wrong heading even with every
    // name present.
    EXPECT_EQ(detail, consoleOrder);
    // Most fields come from A.*, while Ciclo, Proceso and DiasAtraso are added by the outer
    // select. DiasAtraso is 0 while the due date is still ahead; with a due date ten days ago and
    // a CorreccionReal year below 2000 it is 10; with a year above 2000 it is 0 again.
    const QStringList search = columns(QStringLiteral(
        "Select A.* , B.Ciclo , C.Proceso , Case When A.CorreccionEstimada >= GetDate() Then 0 When Year(CorreccionReal) < 2000 "
        "Then DateDiff(Day, A.CorreccionEstimada, GetDate()) When Year(CorreccionReal) > 2000 Then 0 End As DiasAtraso "
        "From ( Select * From ObservacionesSeguimiento Where ObservacionRelacionId = 0 ) A Left Join Ciclos B On A.PlanId = B.PlanId "
        "And A.CicloId = B.CicloId Left Join Procesos C On A.PlanId = C.PlanId And A.CicloId = C.CicloId And A.ProcesoId = C.ProcesoId  Where 1 = 1 "));
    // Only membership is checked here, since the select's own column order differs from the
    // grid's: DiasAtraso, for one, follows Ciclo and Proceso directly.
    for (const QString &f : detail)
        EXPECT_TRUE(search.contains(f, Qt::CaseInsensitive)) << f.toStdString();

    const QStringList import = dictionary(QStringLiteral("AuditoriasObservacionesProcesos"));
    const QStringList importOrder = QStringLiteral(
        "Selection AuditoriaId PlanId CicloId ProcesoId ObjetivoId TareaId ObservacionId Observacion Descripcion "
        "ComentarioAuditor Consecuencia CorreccionEstimada CorreccionReal RiesgoId PrioridadId Valor ComentarioAuditado "
        "AuditadoId TipoObservacionId IsActive IsEnabled Usuario EntidadId SucursalId EjercicioId FechaEstado5").split(QLatin1Char(' '));
    EXPECT_EQ(import, importOrder);
    // Three ids are joined to their texts, so cycle 3 named Ventas arrives as "3-Ventas". The
    // aliases keep the plain names AuditoriaId, CicloId and ProcesoId, which the dictionary's
    // fields are matched against.
    const QStringList found = columns(QStringLiteral(
        "Select B.EntidadId , B.EjercicioId , A.AuditoriaId+'-'+B.Auditoria As AuditoriaId , A.PlanId , Convert(VarChar,A.CicloId)+'-'+C.Ciclo As CicloId , "
        "Convert(VarChar,A.ProcesoId)+'-'+D.Proceso As ProcesoId , A.ObjetivoId , A.TareaId , A.ObservacionId , A.Observacion , A.Descripcion , "
        "A.ComentarioAuditor , A.Consecuencia , A.CorreccionEstimada , A.CorreccionReal , A.RiesgoId , A.PrioridadId , A.Valor , A.ComentarioAuditado , "
        "A.AuditadoId , A.TipoObservacionId , A.IsActive , A.IsEnabled , A.Usuario , B.FechaEstado5 , B.SucursalId "
        "From AuditoriasObservaciones A Inner Join AuditoriasHeader B On A.AuditoriaId = B.AuditoriaId "
        "Inner Join AuditoriasCiclos C On A.AuditoriaId = C.AuditoriaId And A.PlanId = C.PlanId And A.CicloId = C.CicloId "
        "Inner Join AuditoriasProcesos D On A.AuditoriaId = D.AuditoriaId And A.PlanId = D.PlanId And A.CicloId = D.CicloId And A.ProcesoId = D.ProcesoId"));
    // mid(1) skips Selection, the import's own mark, which the query does not return. This relies
    // on its being first, as the order comparison above requires.
    for (const QString &f : import.mid(1))
        EXPECT_TRUE(found.contains(f, Qt::CaseInsensitive)) << f.toStdString();

    // Each detail grid of the register has the modification date.
    for (const char *t : {"ObservacionesSeguimientoRiesgos", "ObservacionesSeguimientoRecomendaciones", "ObservacionesSeguimientoPedidos"})
        EXPECT_TRUE(dictionary(QString::fromLatin1(t)).contains(QStringLiteral("FechaModificacion"))) << t;
}

// A grid's widths are shares of its width: the shown columns of every grid
// the dictionary describes share all of it, so none leaves an empty strip
// for the last column to take or asks for more than the grid has. Hidden
// columns take no room.
TEST_F(Schema, TheShownColumnsOfEveryGridShareAllOfIt)
{
    // The sum covers visible columns only: widths of 60 and 40 pass, 60 and 30 fail with 90. A
    // grid with no visible column yields no row at all, and the list of names at the end catches
    // that.
    const auto rs = query(QStringLiteral("Select TableName, Sum(ColumnWidth) From DictionaryFields Where IsVisible = 1 "
                                         "Group By TableName Order By TableName"));
    ASSERT_TRUE(rs);
    // Collected in the query's TableName order and compared as a list, so a grid added to the
    // dictionary must also be added below, in its sorted place.
    QStringList grids;
    for (; !rs->isEOF(); rs->moveNext()) {
        grids << rs->value(0).toText();
        EXPECT_EQ(rs->value(1).toInt(), 100) << rs->value(0).toText().toStdString();
    }
    // The consoles', the imports' and the register's grids.
    EXPECT_EQ(grids, QStringLiteral("AuditoriasObservacionesProcesos ObservacionesSeguimiento "
                                    "ObservacionesSeguimientoDetail ObservacionesSeguimientoPedidos "
                                    "ObservacionesSeguimientoRecomendaciones ObservacionesSeguimientoRelacionadas "
                                    "ObservacionesSeguimientoRiesgos")
                         .split(QLatin1Char(' ')));
}

// The management summary selects the header's columns and the branch's
// region: the region a filter reads is the branch's, the only one there is.
TEST_F(Schema, RegionComesFromTheBranchOnly)
{
    // RegionId enters through the inner A.* of EntidadesSucursales, and the left joins keep an
    // audit whose branch or region has no match. The outer select makes RegionId a plain column of
    // the result, so a filter can name it without an alias.
    const QString summary = QStringLiteral(
        "Select * From ( Select A.* , B.Entidad , C.RegionId , C.Region , C.Sucursal , B.Logo , D.TipoAuditoria , E.Estado From "
        "( Select * From AuditoriasHeader Where EstadoId = 5 ) A Left Join Entidades B On A.EntidadId = B.EntidadId Left Join "
        "( Select A.* , B.Region From EntidadesSucursales A Left Join EntidadesRegiones B On A.EntidadId = B.EntidadId And A.RegionId = B.RegionId ) C "
        "On A.EntidadId = C.EntidadId And A.SucursalId = C.SucursalId Left Join TipoAuditorias D On A.TipoAuditoriaId = D.TipoAuditoriaId "
        "Left Join TipoEstadosAuditorias E On A.EstadoId = E.EstadoId ) A");
    const QStringList have = columns(summary);
    // Zero would mean that the branch's region no longer reaches the outer select. The "-RegionId"
    // entry in kColumns holds the same rule from the header table's side.
    EXPECT_EQ(have.count(QStringLiteral("RegionId")), 1) << have.join(QLatin1Char(',')).toStdString();
    for (int region : {1, 2}) {
        // The expected count goes directly from header to branch. An inner join is enough, as a
        // filter on a region drops audits without a branch anyway.
        const qint64 expected = scalar(QStringLiteral(
            "Select Count(*) From AuditoriasHeader H Inner Join EntidadesSucursales S On H.EntidadId = S.EntidadId And H.SucursalId = S.SucursalId "
            "Where H.EstadoId = 5 And S.RegionId = %1").arg(region)).toInt();
        // The filter can simply be appended because the summary ends at its outer alias, with no
        // Where of its own at that level.
        const auto rs = m_proc->fetch(QStringLiteral("Quovant"), summary + QStringLiteral(" Where RegionId = %1").arg(region), Variant(),
                                      KDProcedure::CommandText);
        ASSERT_TRUE(rs) << m_proc->errDescription().toStdString();
        // Equal counts also show that the lookup joins do not multiply rows: if two audit types
        // matched one audit, it would be counted twice here.
        EXPECT_EQ(rs->recordCount(), expected) << "region " << region;
    }
}

TEST_F(Schema, SearchBaseOffersTheColumnsTheSearchesFilterOn)
{
    // The base statement is data held in the dictionary, so it is read and run as stored. It must
    // stay open to an appended " Where", as the last check of this test does.
    const QString base = scalar(QStringLiteral("Select SearchString From DictionaryTables Where TableName = 'ObservacionesSeguimiento'")).toText();
    const QStringList have = columns(base);
    for (const char *c : {"ObservacionSeguimientoId", "ObservacionRelacionId", "EntidadId", "ObservacionSeguimientoNumero", "ObservacionName"})
        EXPECT_TRUE(have.contains(QString::fromLatin1(c), Qt::CaseInsensitive)) << c;
    // Counting on the table's own Observacion gives the figure to meet through ObservacionName. If
    // 7 rows match here, a base whose joins lose or repeat one would give 6 or 8 and fail.
    const qint64 all = scalar(QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where Observacion Like '%a%'")).toInt();
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From ( ") + base + QStringLiteral(" Where ObservacionName Like '%a%' ) X")).toInt(), all);
}

TEST_F(Schema, LiteralListsAndMenuRightsFollowTheScreensRules)
{
    // A literal list of a field that holds a number is items split at "|",
    // each "id - text" with a whole-number id, as the screens' lists read an
    // id; the attributes' lists are bare texts, each its own stored value.
    const QRegularExpression idAndText(QStringLiteral("^\\d+ - \\S.*$"));
    // Only sentences containing "|" are taken as literal lists. Under the pattern above "1 - Alta"
    // passes, while "1-Alta", "A - Alta" and an id with no text after it fail.
    const auto rs = query(QStringLiteral("Select FieldName, RelationSentence From DictionaryFields "
                                         "Where RelationSentence Like '%|%' And SQLDataType In (2, 3, 4, 5, 6, 11, 14, "
                                         "16, 17, 18, 19, 20, 21, 131, 139)"));
    ASSERT_TRUE(rs);
    int lists = 0;
    for (; !rs->isEOF(); rs->moveNext(), ++lists) {
        // split() keeps empty parts, so a trailing "|" produces an empty item, which does not
        // match and fails the check.
        for (const QString &item : rs->value(1).toText().split(QLatin1Char('|')))
            EXPECT_TRUE(idAndText.match(item).hasMatch())
                << rs->value(0).toText().toStdString() << ": \"" << item.toStdString() << '"';
    }
    // Without this, a dictionary with no numeric literal lists would pass, because the loop would
    // have nothing to check.
    EXPECT_GT(lists, 0);
    const auto attributes =
        query(QStringLiteral("Select FieldName, RelationSentence From DictionaryAtributos Where RelationSentence Like '%|%'"));
    ASSERT_TRUE(attributes);
    // Since the text itself is the stored value, stray spaces around an item would become part of
    // it, and an "id - text" item would be stored whole.
    for (; !attributes->isEOF(); attributes->moveNext())
        for (const QString &item : attributes->value(1).toText().split(QLatin1Char('|')))
            EXPECT_TRUE(!item.isEmpty() && item == item.trimmed() && !idAndText.match(item).hasMatch())
                << attributes->value(0).toText().toStdString() << ": \"" << item.toStdString() << '"';
    // The register's menu items are the host's application's.
    EXPECT_EQ(scalar(QStringLiteral("Select Count(*) From Components Where AplicationId <> 'QvSeguimiento'")).toInt(), 0);
    // Rights are matched by the same application id as the menu items, so at least one permission
    // row has to carry it.
    EXPECT_GT(scalar(QStringLiteral("Select Count(*) From UsersPermissions Where AplicationId = 'QvSeguimiento'")).toInt(), 0);
}

} // namespace
} // namespace qv::data::test
