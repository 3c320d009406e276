// Follow-up statistics at size: a generated database of 50,000 observations
// under follow-up (the generation timed once and printed), and the
// statistics-by-fiscal-year query on it, fresh and after the file grew from
// 13 analysed rows to 50,000. Built, never run by ctest.
#include "Generator.h"

#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace qv::data;

namespace {

constexpr int kObservations = 50000;
// Paths of the two databases. main fills them before the benchmarks start; the registered
// functions take nothing but the state, so they read the paths here.
QString g_fresh, g_grown;

// The union of counted rows and the matrix query of the statistics by
// fiscal year, for fiscal year `e`.
QString statisticsQuery(int e)
{
    // Observations in states 6, 7 and 8 count under the year in Atributo001 when they have one,
    // otherwise under their own. A row in state 7 with EjercicioId 2009 and Atributo001 2008
    // counts for 2008. The left join keeps rows without an attribute, and states in neither list
    // are not counted.
    const QString u = QStringLiteral(
        "Select EjercicioId , EstadoId , RiesgoId , TipoObservacionId From ObservacionesSeguimiento Where EstadoId In ( 1 , 2 , 3 , 4 , 5 , 9 ) "
        "Union All Select Coalesce(B.Atributo001,A.EjercicioId) As EjercicioId , A.EstadoId , A.RiesgoId , A.TipoObservacionId From "
        "ObservacionesSeguimiento A Left Join ObservacionesSeguimientoAtributos B On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId "
        "Where EstadoId In ( 6 , 7 , 8 )");
    // One counted column of the matrix: its column name, whether the year equals `e` or comes
    // before it, which observation types it takes, its risk, and the alias of its derived table.
    // Aliases start at B because A is the table of states.
    struct Cell { const char *name; bool equal; bool systems; int risk; const char *alias; };
    const Cell cells[] = {
        {"T01R00", true, false, 3, "B"}, {"T01R01", true, false, 2, "C"}, {"T01R02", true, false, 1, "D"},
        {"T02R00", true, true, 3, "E"}, {"T02R01", true, true, 2, "F"}, {"T02R02", true, true, 1, "G"},
        {"T11R00", false, false, 3, "H"}, {"T11R01", false, false, 2, "I"}, {"T11R02", false, false, 1, "J"},
        {"T12R00", false, true, 3, "K"}, {"T12R01", false, true, 2, "L"}, {"T12R02", false, true, 1, "M"},
    };
    QString q = QStringLiteral("Select * From ( Select A.EstadoId , A.Estado");
    for (const Cell &c : cells)
        q += QStringLiteral(" , Coalesce(%1.%2,0) As %2").arg(QLatin1String(c.alias), QLatin1String(c.name));
    q += QStringLiteral(" \r\nFrom TipoEstadosSeguimiento A \r\n");
    // Every cell carries its own copy of the union, so the text holds it twelve times. The first
    // arg call fills %1 to %5 in one pass, the next two fill %6 and %7. For e = 2009, T02R01
    // becomes EjercicioId = 2009, TipoObservacionId = 3, RiesgoId = 2, joined as F. States with no
    // row in a cell get null from the join, which the Coalesce above turns into 0.
    for (const Cell &c : cells)
        q += QStringLiteral("Left Join ( Select EstadoId , Count(*) As %1 From ( %2 ) A Where EjercicioId %3 %4 And %5 And RiesgoId = %6 "
                            "Group By EstadoId ) %7 On A.EstadoId = %7.EstadoId \r\n")
                 .arg(QLatin1String(c.name), u, c.equal ? QStringLiteral("=") : QStringLiteral("<"), QString::number(e),
                      c.systems ? QStringLiteral("TipoObservacionId = 3") : QStringLiteral("TipoObservacionId In ( 1 , 2 )"))
                 .arg(c.risk)
                 .arg(QLatin1String(c.alias));
    return q + QStringLiteral(" ) A");
}

bool loadScripts(SqliteConnection &db)
{
    // Without a rollback journal the bulk load writes less, but a failed statement cannot be
    // undone. That is acceptable because the file is temporary and a failure here ends the run.
    db.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
    for (const char *script : {"/db/schema.sql", "/db/codes.sql"}) {
        QFile f(QStringLiteral(QUOVANT_SOURCE_DIR) + QLatin1String(script));
        if (!f.open(QIODevice::ReadOnly) || !db.exec(QString::fromUtf8(f.readAll()))) {
            std::fprintf(stderr, "%s: %s\n", script, qPrintable(db.lastError()));
            return false;
        }
    }
    return true;
}

void runQuery(benchmark::State &state, const QString &path)
{
    // KDProcedure is handed no path, so the variable has to name the right file before the first
    // call. It is set again for each benchmark because both run in one process on different files.
    qputenv("QUOVANT_DB", path.toUtf8());
    KDProcedure proc;
    const QString q = statisticsQuery(2009);
    for (auto _ : state) {
        auto rs = proc.getData(QStringLiteral("Bench"), q, qv::Variant(), KDProcedure::CommandText);
        if (!rs) {
            state.SkipWithError(qPrintable(proc.errDescription()));
            return;
        }
        benchmark::DoNotOptimize(rs->recordCount());
    }
}

void BM_StatisticsFresh(benchmark::State &state) { runQuery(state, g_fresh); }
void BM_StatisticsGrownAfterAnalysis(benchmark::State &state) { runQuery(state, g_grown); }
BENCHMARK(BM_StatisticsFresh)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StatisticsGrownAfterAnalysis)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    g_fresh = dir.filePath(QStringLiteral("followup-50000.sqlite"));
    g_grown = dir.filePath(QStringLiteral("followup-grown.sqlite"));
    {
        // The clock starts before the open, so the printed time includes creating the file and
        // running both scripts.
        QElapsedTimer t;
        t.start();
        SqliteConnection db;
        if (!db.open(g_fresh, true) || !loadScripts(db))
            return 1;
        GeneratorOptions o;
        o.observations = kObservations;
        o.followup = true;
        QString error;
        if (!generateAudits(db, o, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::printf("generated %d observations under follow-up in %.2f s\n", kObservations, t.elapsed() / 1000.0);
    }
    {
        // Analysed at 13 follow-up rows, then grown without analysis.
        SqliteConnection db;
        if (!db.open(g_grown, true) || !loadScripts(db))
            return 1;
        GeneratorOptions o;
        o.audits = 1;
        o.observations = 13;
        o.followup = true;
        QString error;
        if (!generateAudits(db, o, &error))
            return 1;
        // The fresh file is complete by now: its connection closed with the block above.
        db.exec(QStringLiteral("ATTACH '%1' AS big").arg(g_fresh));
        // The rows already generated here are skipped by id, so the copy does not collide with
        // them. SELECT * relies on both files having the same column order, which holds because
        // both come from schema.sql.
        db.exec(QStringLiteral("INSERT INTO ObservacionesSeguimiento SELECT * FROM big.ObservacionesSeguimiento WHERE ObservacionSeguimientoId > 13"));
        db.exec(QStringLiteral("INSERT INTO ObservacionesSeguimientoAtributos SELECT * FROM big.ObservacionesSeguimientoAtributos WHERE ObservacionSeguimientoId > 13"));
        db.exec(QStringLiteral("DETACH big"));
        QElapsedTimer t;
        t.start();
        // The open alone is timed; no query runs on this connection.
        SqliteConnection reopened;
        reopened.open(g_grown);
        std::printf("opening the grown file re-analysed it in %.3f s\n", t.elapsed() / 1000.0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
