// The search of importable observations: one table of filter sets, each
// query text checked for its conditions and run on the demo database, its
// row count compared with a count written independently.
#include "RuntimeFixture.h"

#include "data/KDProcedure.h"
#include "import/ImportQueries.h"
#include "register/ObservationKeys.h"

#include <gtest/gtest.h>

namespace QvSeguimiento::test {
namespace {

using ImportQueries::SearchFilters;

// Counts the importable observations without sharing any text with the query under test: closed
// audits, enabled and active rows, no real correction date, not yet under follow-up, and with
// their cycle and process present. The aliases A and B and the trailing space matter, because each
// case appends its own restriction straight to the end.
const QString kIndependent = QStringLiteral(
    "Select Count(*) From AuditoriasObservaciones A Inner Join AuditoriasHeader B On B.AuditoriaId = A.AuditoriaId "
    "Where B.EstadoId = 5 And A.IsEnabled = 1 And A.IsActive = 1 And A.CorreccionReal < '2000-01-01' "
    "And Not Exists ( Select 1 From ObservacionesSeguimiento S Where S.AuditoriaId = A.AuditoriaId And S.PlanId = A.PlanId "
    "And S.CicloId = A.CicloId And S.ProcesoId = A.ProcesoId And S.ObjetivoId = A.ObjetivoId And S.TareaId = A.TareaId "
    "And S.ObservacionId = A.ObservacionId ) "
    "And Exists ( Select 1 From AuditoriasCiclos C Where C.AuditoriaId = A.AuditoriaId And C.PlanId = A.PlanId And C.CicloId = A.CicloId ) "
    "And Exists ( Select 1 From AuditoriasProcesos D Where D.AuditoriaId = A.AuditoriaId And D.PlanId = A.PlanId "
    "And D.CicloId = A.CicloId And D.ProcesoId = A.ProcesoId ) ");

struct SearchCase
{
    // Goes into every failure message, as all the cases run inside one test.
    const char *name;
    SearchFilters filters;
    const char *fragment;  // a text the query holds
    const char *extra;     // the same restriction for the independent count
    const char *firstAudit; // the first row's AuditoriaId starts with it ("" = any)
};

class SearchQueries : public RuntimeFixture
{
protected:
    qv::data::KDProcedure procedure;
};

// Three checks for each filter set: the text holds the expected condition, the database accepts
// the query, and it returns as many rows as the independent count. The text check alone would miss
// a query that does not run, and the count alone would miss a condition that happens to exclude
// nothing.
TEST_F(SearchQueries, EachFilterSetRunsAndFindsWhatAnIndependentCountFinds)
{
    SearchFilters none;
    SearchFilters twoRisks;
    twoRisks.riskIds = {QStringLiteral("1"), QStringLiteral("2")};
    SearchFilters oneAndThree;
    // Risks 1 and 3 leave a gap, so a query that took the ids as a range from first to last would
    // be told apart from one that lists them.
    oneAndThree.riskIds = {QStringLiteral("1"), QStringLiteral("3")};
    SearchFilters audit;
    // The filter holds the combo's whole text, and only the part before the first separator is the
    // id: this one must give '2009003', although more dashes follow.
    audit.auditoria = QStringLiteral("2009003 - 003/2009 - Auditoría de Sistemas Agencia Villa María");
    SearchFilters textId;
    textId.auditoria = QStringLiteral("G000001 - Auditoría con clave de letras");
    SearchFilters quote;
    // The quote belongs to the id, so it must arrive doubled in the SQL, as 'O''Brien'; left
    // single it would end the literal early.
    quote.auditoria = QStringLiteral("O'Brien - Una clave con comilla");
    SearchFilters place;
    place.entidad = QStringLiteral("1 - Banco");
    place.ejercicio = QStringLiteral("2009 - 2009");
    SearchFilters cycle;
    cycle.ciclo = QStringLiteral("3 - Ciclo de Tecnología");
    cycle.proceso = QStringLiteral("1 - Seguridad");
    SearchFilters byAudit;
    // The values 1 and 2 add an ordering by audit or by cycle and process, while 0 adds none, as
    // the expected fragments of the last three cases show.
    byAudit.viewAs = 1;
    SearchFilters byCycle;
    byCycle.viewAs = 2;
    SearchFilters plain;
    plain.viewAs = 0;

    const SearchCase cases[] = {
        {"no filter", none, " Where B.EstadoId = 5  ) A", "", ""},
        {"two risks", twoRisks, " And RiesgoId In ( 1 ,2 )", "And A.RiesgoId In (1, 2)", ""},
        {"risks 1 and 3", oneAndThree, " And RiesgoId In ( 1 ,3 )", "And A.RiesgoId In (1, 3)", ""},
        {"closed audit", audit, " And B.AuditoriaId = '2009003'", "And A.AuditoriaId = '2009003'", "2009003-"},
        {"audit id of letters", textId, " And B.AuditoriaId = 'G000001'", "And A.AuditoriaId = 'G000001'", ""},
        {"quote in an audit id", quote, " And B.AuditoriaId = 'O''Brien'", "And A.AuditoriaId = 'O''Brien'", ""},
        {"entity and year", place, " And B.EntidadId = 1 And B.EjercicioId = 2009", "And B.EntidadId = 1 And B.EjercicioId = 2009", ""},
        {"cycle and process", cycle, " And A.CicloId = 3 And A.ProcesoId = 1", "And A.CicloId = 3 And A.ProcesoId = 1", "2009003-"},
        {"by audit", byAudit, " ) A Order By AuditoriaId Asc", "", "2008005-"},
        {"by cycle", byCycle, " ) A Order By CicloId Asc , ProcesoId Asc", "", ""},
        {"plain", plain, "\r\n Where B.EstadoId = 5  ) A", "", ""},
    };
    for (const SearchCase &c : cases) {
        const QString query = ImportQueries::SearchQuery(c.filters);
        EXPECT_TRUE(query.contains(QString::fromUtf8(c.fragment))) << c.name << "\n" << query.toStdString();
        auto rows = procedure.getData(QStringLiteral("QvSeguimiento"), query, qv::Variant::null(), 1);
        EXPECT_FALSE(procedure.lastCallFailed()) << c.name << ": " << procedure.errDescription().toStdString();
        // The restriction is appended to the independent count, so both queries are narrowed in
        // the same way; an empty one leaves the full count.
        auto expected = procedure.getData(QStringLiteral("QvSeguimiento"), kIndependent + QString::fromUtf8(c.extra),
                                          qv::Variant::null(), 1);
        ASSERT_TRUE(expected) << c.name << ": " << procedure.errDescription().toStdString();
        // No result object counts as zero rows here, because a failed call has already been
        // reported above.
        EXPECT_EQ(rows ? rows->recordCount() : 0, expected->value(0).toInt()) << c.name;
        // The first row is looked at only where the case names an audit. This is what checks the
        // sort order, which the row count cannot show.
        if (*c.firstAudit) {
            ASSERT_TRUE(rows) << c.name;
            rows->moveFirst();
            EXPECT_TRUE(rows->value(QStringLiteral("AuditoriaId")).toText().startsWith(QString::fromUtf8(c.firstAudit)))
                << c.name << ": " << rows->value(QStringLiteral("AuditoriaId")).toText().toStdString();
        }
    }
}

TEST_F(SearchQueries, DemoOffersTheClosedAuditsPendingFindingsOnly)
{
    auto rows = procedure.getData(QStringLiteral("QvSeguimiento"), ImportQueries::SearchQuery({}), qv::Variant::null(), 1);
    ASSERT_TRUE(rows);
    QStringList found;
    // Each row is reduced to audit id and observation number: a cell that starts with "2009003-"
    // and observation 3 give "2009003/3".
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
        found << rows->value(QStringLiteral("AuditoriaId")).toText().section(u'-', 0, 0)
                     + QStringLiteral("/") + rows->value(QStringLiteral("ObservacionId")).toText();
    EXPECT_TRUE(found.contains(QStringLiteral("2008005/3"))) << found.join(u' ').toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("2009003/3")));
    EXPECT_TRUE(found.contains(QStringLiteral("2009003/4")));
    EXPECT_TRUE(found.contains(QStringLiteral("2009003/5")));
    EXPECT_FALSE(found.contains(QStringLiteral("2009004/9"))); // audit not closed
    EXPECT_FALSE(found.contains(QStringLiteral("2009003/1"))); // already under follow-up
}

// Every table that refers to a follow-up key raises the next one, the
// history and the log included, which outlive "Borrar"; a failed read is a
// failure, never key 1.
TEST_F(SearchQueries, NextKeyIsAboveEveryKeyAnyFollowUpTableHolds)
{
    Settings().mApplicationName = QStringLiteral("QvSeguimiento");
    auto keys = std::make_shared<qv::data::KDProcedure>();
    exec(QStringLiteral("Delete From ObservacionesSeguimiento"));
    // The main table is empty at this point, so a result above 1 can only come from keys that the
    // other tables still hold.
    const qint64 kept = ObservationKeys::NextKey(keys);
    EXPECT_GT(kept, 1); // the demo's history is kept
    const struct
    {
        const char *table;
        const char *row; // columns and values, %1 the key
    } cases[] = {
        {"ObservacionesSeguimientoHistorico", "(ObservacionSeguimientoId, HistoricoId) Values (%1, 20100101)"},
        {"ObservacionesSeguimientoAcciones", "(ObservacionSeguimientoId, AccionId) Values (%1, 1)"},
        {"ObservacionesSeguimientoPedidos", "(ObservacionSeguimientoId, PedidoId) Values (%1, 1)"},
        {"ObservacionesSeguimientoRecomendaciones", "(ObservacionSeguimientoId, RecomendacionId) Values (%1, 1)"},
        {"ObservacionesSeguimientoRiesgos", "(ObservacionSeguimientoId, TipoRiesgoId, RiesgoId) Values (%1, 1, 1)"},
        {"ObservacionesSeguimientoAtributos", "(ObservacionSeguimientoId) Values (%1)"},
        {"ObservacionesSeguimiento", "(ObservacionSeguimientoId, ObservacionRelacionId) Values (%1, 0)"},
        // A related observation whose main one is gone.
        {"ObservacionesSeguimiento", "(ObservacionSeguimientoId, ObservacionRelacionId) Values (1, %1)"},
    };
    // Each key is ten above the one before, so every insert must raise the result by itself. If
    // the first result were 50, key 60 would give 61, then key 70 would give 71, whatever the
    // earlier rows hold.
    qint64 key = kept + 10;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        // The key is put only into the second part, where %1 is still free; the first part has
        // already used its own %1 for the table name.
        exec(QStringLiteral("Insert Into %1 ").arg(QLatin1String(c.table)) + QString::fromLatin1(c.row).arg(key));
        EXPECT_EQ(ObservationKeys::NextKey(keys), key + 1);
        key += 10;
    }
    // With one of its tables gone the read must throw. Returning a number here could hand out a
    // key that is already in use.
    exec(QStringLiteral("Alter Table ObservacionesSeguimientoRiesgos Rename To RiesgosGone"));
    EXPECT_THROW(ObservationKeys::NextKey(keys), std::runtime_error);
}

// An audit id is quoted and kept as typed in both lookups by origin: a
// quote doubled, a "%2" not taken for a placeholder.
TEST(OriginQueryText, AuditIdQuotedAndKeptAsTyped)
{
    // The id A'%2 becomes 'A''%2'. If the id were put in first and the numbers by later
    // replacements, its "%2" would be overwritten by one of them.
    const QString expected = QStringLiteral("AuditoriaId = 'A''%2' And PlanId = 1 And CicloId = 2 And ProcesoId = 3 And "
                                            "ObjetivoId = 4 And TareaId = 5 And ObservacionId = 6");
    for (const QString &query : {ImportQueries::RecomendacionesQuery(QStringLiteral("A'%2"), 1, 2, 3, 4, 5, 6),
                                 ImportQueries::UnderFollowUpQuery(QStringLiteral("A'%2"), 1, 2, 3, 4, 5, 6)})
        EXPECT_TRUE(query.contains(expected)) << query.toStdString();
}

// A numeric id goes into the SQL without quotes, so text in its place has to stop the query from
// being built at all.
TEST(SearchQueryText, LettersInANumericFilterAreRefused)
{
    SearchFilters f;
    f.entidad = QStringLiteral("abc - Banco");
    EXPECT_ANY_THROW(ImportQueries::SearchQuery(f));
}

} // namespace
} // namespace QvSeguimiento::test
