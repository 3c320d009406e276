// The register's query texts: typed text kept inside its literal, list ids
// only as whole numbers, and the related-observation query run for real.
#include "RuntimeFixture.h"

#include "data/KDProcedure.h"
#include "register/RegisterQueries.h"

#include <gtest/gtest.h>

using namespace QvSeguimiento;
namespace Q = QvSeguimiento::RegisterQueries;

namespace {

// Checks the SQL texts the register builds, first as plain strings and then against the test
// database. The search and cascade builders return an optional that is empty when a list id is not
// a whole number, so their tables of cases use a null `expected` for "no query". This base has no
// Where of its own, and the search builders append their conditions to it. The tests at the end
// run queries through `KDProcedure`, which shows that the database accepts texts the string
// comparisons can only spell out.
const QString kBase = QStringLiteral("Select * From V");

// One search and its expected text. `typed` is what the user wrote and `entity` the entry chosen
// in the list, such as "2 - Banco Sur"; either may be empty.
struct SearchCase
{
    const char *name;
    // Takes base, typed text and entity, the signature of `SearchByNumero` and `SearchByNombre`,
    // so those two go into the table directly.
    std::optional<QString> (*build)(const QString &, const QString &, const QString &);
    const char *typed;
    const char *entity;
    const char *expected; // nullptr: no query
};

// Adapters for the two searches without typed text: they drop the middle argument to fit `build`.
std::optional<QString> Raiz(const QString &b, const QString &, const QString &e) { return Q::SearchObservacionesRaiz(b, e); }
std::optional<QString> All(const QString &b, const QString &, const QString &e) { return Q::SearchObservaciones(b, e); }

TEST(RegisterQueries, Searches)
{
    // The id is the part before " - ": "2 - Banco Sur" gives EntidadId = 2. The first condition
    // opens with Where and a later one with And, so the entity's word depends on what stands
    // before it. "Banco - 1" and "1 Or 1=1 - X" have no whole number in that part and give no
    // query at all, rather than one without the entity filter. In typed text a quote is doubled,
    // while % and _ pass unchanged and keep their meaning in Like.
    const SearchCase cases[] = {
        {"all, no entity", All, "", "", "Select * From V"},
        {"all, entity", All, "", "2 - Banco Sur", "Select * From V Where EntidadId = 2"},
        {"main only, no entity", Raiz, "", "", "Select * From V Where ObservacionRelacionId = 0"},
        {"main only, entity", Raiz, "", "1 - Banco", "Select * From V Where ObservacionRelacionId = 0 And EntidadId = 1"},
        {"number", Q::SearchByNumero, "12", "", "Select * From V Where ObservacionSeguimientoNumero Like '%12%'"},
        {"number, entity", Q::SearchByNumero, "12", "3 - X",
         "Select * From V Where ObservacionSeguimientoNumero Like '%12%' And EntidadId = 3"},
        {"name with a quote stays in the literal", Q::SearchByNombre, "O'Brien", "",
         "Select * From V Where ObservacionName Like '%O''Brien%'"},
        {"quote closing attempt", Q::SearchByNombre, "x' Or 1=1 --", "1 - B",
         "Select * From V Where ObservacionName Like '%x'' Or 1=1 --%' And EntidadId = 1"},
        {"wildcards stay wildcards", Q::SearchByNombre, "a%b_c", "", "Select * From V Where ObservacionName Like '%a%b_c%'"},
        {"entity id not a number", All, "", "Banco - 1", nullptr},
        {"entity id injected", Q::SearchByNumero, "1", "1 Or 1=1 - X", nullptr},
    };
    for (const SearchCase &c : cases) {
        const auto q = c.build(kBase, QString::fromUtf8(c.typed), QString::fromUtf8(c.entity));
        // Has to come before the dereference below, since an empty optional has no text to
        // compare.
        if (!c.expected) {
            EXPECT_FALSE(q.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(q.has_value()) << c.name;
        EXPECT_EQ(q->toStdString(), c.expected) << c.name;
    }
}

TEST(RegisterQueries, Cascades)
{
    // Holds the finished query instead of a function, because the cascade builders take from one
    // to four parents.
    struct Case
    {
        const char *name;
        std::optional<QString> query;
        const char *expected;
    };
    // Each level below the plan repeats the keys of all its parents, so tasks filter by plan,
    // cycle, process and objective. A parent may be a list entry, "3 - C", or the bare id, "3".
    // With an empty parent there is no query instead of an unfinished "PlanId =", and "0; Drop
    // Table Ciclos - x" is refused whole although it begins with a digit and the plan beside it is
    // valid.
    const Case cases[] = {
        {"branches", Q::SucursalesQuery(QStringLiteral("1 - Banco")),
         "Select SucursalId , Sucursal From EntidadesSucursales Where EntidadId = 1"},
        {"years", Q::EjerciciosQuery(QStringLiteral("1 - Banco")),
         "Select EjercicioId , Ejercicio From EntidadesEjercicios Where EntidadId = 1"},
        {"cycles", Q::CiclosQuery(QStringLiteral("2 - Plan")),
         "Select CicloId , Ciclo From Ciclos Where IsEnabled = 1 And PlanId = 2 Order By CicloId"},
        {"processes", Q::ProcesosQuery(QStringLiteral("2 - P"), QStringLiteral("3 - C")),
         "Select ProcesoId , Proceso From Procesos Where IsEnabled = 1 And PlanId = 2 And CicloId = 3 Order By ProcesoId"},
        {"objectives", Q::ObjetivosQuery(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4 - O")),
         "Select ObjetivoId , Objetivo From Objetivos Where IsEnabled = 1 And PlanId = 2 And CicloId = 3 And ProcesoId = 4 "
         "Order By ObjetivoId"},
        {"tasks", Q::TareasQuery(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5 - T")),
         "Select TareaId , Tarea From Tareas Where IsEnabled = 1 And PlanId = 2 And CicloId = 3 And ProcesoId = 4 And "
         "ObjetivoId = 5 Order By TareaId"},
        {"empty parent", Q::CiclosQuery(QString()), nullptr},
        {"text parent", Q::ProcesosQuery(QStringLiteral("2"), QStringLiteral("0; Drop Table Ciclos - x")), nullptr},
    };
    for (const Case &c : cases) {
        if (!c.expected) {
            EXPECT_FALSE(c.query.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(c.query.has_value()) << c.name;
        EXPECT_EQ(c.query->toStdString(), c.expected) << c.name;
    }
}

TEST(RegisterQueries, OriginQuotesTheAudit)
{
    // AuditoriaId is text and goes in quotes, with its own quote doubled; the other keys are
    // numbers. Their values 1 to 5 all differ, so two columns swapped in the query would show.
    ObservacionRecord r;
    r.AuditoriaId = QStringLiteral("20'09");
    r.CicloId = 1;
    r.ProcesoId = 2;
    r.ObjetivoId = 3;
    r.TareaId = 4;
    r.ObservacionId = 5;
    EXPECT_EQ(Q::OriginQuery(r).toStdString(),
              "Select * From AuditoriasObservaciones Where AuditoriaId = '20''09' And CicloId = 1 And ProcesoId = 2 "
              "And ObjetivoId = 3 And TareaId = 4 And ObservacionId = 5");
}

TEST(RegisterQueries, StateLabel)
{
    // `main` leaves ObservacionRelacionId at its default and is looked up by its own EstadoId, 4.
    // `related` points to observation 1, so its label takes the state of that observation through
    // the subquery.
    ObservacionRecord main;
    main.EstadoId = 4;
    ObservacionRecord related;
    related.ObservacionRelacionId = 1;
    EXPECT_EQ(Q::StateLabelQuery(main).toStdString(), "Select * From TipoEstadosSeguimiento Where EstadoId = 4");
    EXPECT_EQ(Q::StateLabelQuery(related).toStdString(),
              "Select * From TipoEstadosSeguimiento Where EstadoId In ( Select EstadoId From ObservacionesSeguimiento "
              "Where ObservacionSeguimientoId = 1 )");
    // The flag tells whether the state was found. Without it the caption falls back to the bare
    // word, with no empty brackets.
    EXPECT_EQ(Q::StateLabelCaption(main, true, QStringLiteral("Respondida")), QStringLiteral("[ Respondida ]"));
    EXPECT_EQ(Q::StateLabelCaption(main, false, {}), QStringLiteral("Estado"));
    EXPECT_EQ(Q::StateLabelCaption(related, true, QStringLiteral("Pendiente")),
              QStringLiteral("Obs.Relacionada [ Pendiente ]"));
    EXPECT_EQ(Q::StateLabelCaption(related, false, {}), QStringLiteral("Obs.Relacionada"));
}

// A suite of its own, since these tests need the fixture's database and GoogleTest does not let
// TEST and TEST_F share a suite name.
class RelatedQueryTest : public test::RuntimeFixture
{
};

// Keys the query gives, in order.
QList<int> Keys(const QString &query)
{
    qv::data::KDProcedure procedure;
    auto rows = procedure.fetch(QStringLiteral("QvSeguimiento"), query, qv::Variant::null(), 1);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. A failed call
    // would otherwise look like a query with no rows, which is a valid result below.
    EXPECT_FALSE(procedure.lastCallFailed()) << procedure.errDescription().toStdString();
    QList<int> keys;
    if (rows)
        for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
            keys << int(rows->value(QStringLiteral("ObservacionSeguimientoId")).toInt());
    return keys;
}

TEST_F(RelatedQueryTest, MainAndRelatedObservations)
{
    // 1 is the main observation of 5 and 6; 7 hangs under 6's main too.
    exec(QStringLiteral("Update ObservacionesSeguimiento Set ObservacionRelacionId = 1 Where ObservacionSeguimientoId = 7"));
    // A main observation gives those related to it. A related one, 6, gives its main, 1, and the
    // others under it, 5 and 7, but not itself. Observation 2 has no relations and must give
    // nothing, not the other observations that also have no main.
    EXPECT_EQ(Keys(Q::RelatedQuery(1)), (QList<int>{5, 6, 7}));
    EXPECT_EQ(Keys(Q::RelatedQuery(6)), (QList<int>{1, 5, 7}));
    EXPECT_EQ(Keys(Q::RelatedQuery(2)), QList<int>{});
}

TEST_F(RelatedQueryTest, SearchesRunOnTheDictionaryBase)
{
    qv::data::KDProcedure procedure;
    // The real search text from the dictionary, in place of `kBase`: the conditions must also fit
    // after whatever it holds.
    auto base = procedure.getData(QStringLiteral("QvSeguimiento"),
                                  QStringLiteral("Select SearchString From DictionaryTables Where TableName = "
                                                 "'ObservacionesSeguimiento'"),
                                  qv::Variant::null(), 1);
    ASSERT_TRUE(base);
    const QString b = base->value(0).toText();
    // Covers the four searches, with and without an entity. Only the run is checked, not the rows,
    // so the test does not depend on which observations match.
    for (const auto &q : {Q::SearchByNombre(b, QStringLiteral("O'Brien"), {}), Q::SearchByNumero(b, QStringLiteral("1"), {}),
                          Q::SearchObservacionesRaiz(b, QStringLiteral("1 - x")), Q::SearchObservaciones(b, {})}) {
        ASSERT_TRUE(q.has_value());
        procedure.fetch(QStringLiteral("QvSeguimiento"), *q, qv::Variant::null(), 1);
        EXPECT_FALSE(procedure.lastCallFailed()) << q->toStdString() << "\n" << procedure.errDescription().toStdString();
    }
}

} // namespace
