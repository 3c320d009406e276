// Report queries on a generated database of 2,000 audits with 25
// observations each (50,000), every one under follow-up: the analytic
// detail query as the reports write it, through KDProcedure (translation
// included), against the same query written by hand for SQLite, run on the
// same connection code (SuiteQueriesBench.cpp adds three more pairs). Prints
// each pair's ratio last; the target is at most 1.1 here, 1.2 for the others.
// `data_bench --print-queries` prints each pair's translated and hand text.
#include "Generator.h"

#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "data/SqlTranslator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <vector>
#include <string>

using namespace qv::data;

namespace {

// Set by main before anything runs. The hand-written forms open this path directly, while
// KDProcedure gets the same one through QUOVANT_DB.
QString g_database;
constexpr int kAudits = 2000;
constexpr int kObservations = 25;

QString auditId(int i)
{
    // Ids wrap around, so a benchmark may iterate any number of times and still ask for an audit
    // that exists: 0 gives G000001, 1999 gives G002000, and 2000 gives G000001 again.
    return QStringLiteral("G%1").arg(i % kAudits + 1, 6, 10, QLatin1Char('0'));
}

} // namespace

// Shared with SuiteQueriesBench.cpp, which defines the first two and calls the third. They stand
// outside the unnamed namespace because names inside it cannot be linked from another source file.
extern const char *const kBenchNow;
QStringList suiteQueryPairs();
QString benchAuditId(int i) { return auditId(i); }

namespace {

// The query in the reports' own dialect, with Convert, Substring, Year and + between texts. The
// two line breaks added before the comment sit inside a quoted SQL text, so they are part of the
// column's value. The audit is chosen outside the derived table, and the id goes into the text as
// it is, without escaping.
QString translatedAnalytic(const QString &id)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Select * From ( Select A.AuditoriaId , A.PlanId , A.CicloId , A.Ciclo , B.ProcesoId , B.Proceso , C.ObjetivoId , C.Objetivo , C.Descripcion As DescripcionObjetivo , C.Alcance As AlcanceObjetivo , D.TareaId , D.Tarea , D.Descripcion As DescripcionTarea , D.TareasAdicionales , D.TareasNoRealizadas , D.Alcance As AlcanceTarea , D.Soporte As SoporteTarea , E.AuditadoId , Coalesce(G.Auditado,'') As Auditado , F.GerenciaId , Coalesce(H.Gerencia,'') As Gerencia , E.ObservacionId , E.Observacion , Convert(VarChar(2000),E.Descripcion)+'")
        + crlf + crlf
        + QStringLiteral("'+Convert(VarChar(2000),E.ComentarioAuditor) As ObservacionDescripcion , E.Consecuencia , E.RiesgoId , Coalesce(I.Riesgo,'') As Riesgo , ") + crlf
        + QStringLiteral("Substring(Coalesce(I.Riesgo,'N'),1,1)+' - '+Coalesce(Convert(Varchar,E.PrioridadId),'0') As RiesgoPrioridad , E.PrioridadId , E.ComentarioAuditado , E.TipoObservacionId , Coalesce(F.RecomendacionId,0) As RecomendacionId , Coalesce(Convert(VarChar(2000),F.Recomendacion),'ATENCIÓN FALTA RECOMENDACIÓN') As Recomendacion ") + crlf
        + QStringLiteral("From AuditoriasCiclos A Inner Join AuditoriasProcesos B On A.AuditoriaId = B.AuditoriaId And A.PlanId = B.PlanId And A.CicloId = B.CicloId Inner Join AuditoriasObjetivos C On B.AuditoriaId = C.AuditoriaId And B.PlanId = C.PlanId And B.CicloId = C.CicloId And B.ProcesoId = C.ProcesoId Inner Join AuditoriasTareas D On C.AuditoriaId = D.AuditoriaId And C.PlanId = D.PlanId And C.CicloId = D.CicloId And C.ProcesoId = D.ProcesoId And C.ObjetivoId = D.ObjetivoId Inner Join AuditoriasObservaciones E On D.AuditoriaId = E.AuditoriaId And D.PlanId = E.PlanId And D.CicloId = E.CicloId And D.ProcesoId = E.ProcesoId And D.ObjetivoId = E.ObjetivoId And D.TareaId = E.TareaId ") + crlf
        + QStringLiteral("Left Join ( Select * From AuditoriasRecomendaciones Where IsEnabled = 1 ) F On E.AuditoriaId = F.AuditoriaId And E.PlanId = F.PlanId And E.CicloId = F.CicloId And E.ProcesoId = F.ProcesoId And E.ObjetivoId = F.ObjetivoId And E.TareaId = F.TareaId And E.ObservacionId = F.ObservacionId Left Join AuditoriasAuditados G On E.AuditoriaId = G.AuditoriaId And E.AuditadoId = G.AuditadoId Left Join Gerencias H On F.GerenciaId = H.GerenciaId Left Join Riesgos I On E.RiesgoId = I.RiesgoId Where E.IsEnabled = 1 And E.IsActive = 1 And Year(E.CorreccionReal) < 2000 And E.RiesgoId In (1,2,3)")
        + QStringLiteral(" ) A Where AuditoriaId = '") + id
        + QStringLiteral("' Order By AuditoriaId , PlanId , CicloId , ProcesoId , ObjetivoId , TareaId , AuditadoId , GerenciaId , RiesgoId , PrioridadId , ObservacionId , RecomendacionId");
}

// The same query as one would write it for SQLite directly.
QString handWrittenAnalytic(const QString &id)
{
    // This has to select the same rows as the translated form, or the ratio would compare
    // different work. Year(...) < 2000 becomes a plain text comparison, which works on dates
    // written year first: '1999-12-31' sorts before '2000' and '2000-01-01' after it. In
    // RiesgoPrioridad, a missing risk with a null priority gives 'N - 0'.
    return QStringLiteral("SELECT * FROM (SELECT A.AuditoriaId, A.PlanId, A.CicloId, A.Ciclo, B.ProcesoId, B.Proceso, C.ObjetivoId, C.Objetivo, C.Descripcion AS DescripcionObjetivo, C.Alcance AS AlcanceObjetivo, D.TareaId, D.Tarea, D.Descripcion AS DescripcionTarea, D.TareasAdicionales, D.TareasNoRealizadas, D.Alcance AS AlcanceTarea, D.Soporte AS SoporteTarea, E.AuditadoId, COALESCE(G.Auditado, '') AS Auditado, F.GerenciaId, COALESCE(H.Gerencia, '') AS Gerencia, E.ObservacionId, E.Observacion, "
                          "substr(E.Descripcion, 1, 2000) || char(13, 10, 13, 10) || substr(E.ComentarioAuditor, 1, 2000) AS ObservacionDescripcion, E.Consecuencia, E.RiesgoId, COALESCE(I.Riesgo, '') AS Riesgo, "
                          "substr(COALESCE(I.Riesgo, 'N'), 1, 1) || ' - ' || COALESCE(CAST(E.PrioridadId AS TEXT), '0') AS RiesgoPrioridad, E.PrioridadId, E.ComentarioAuditado, E.TipoObservacionId, COALESCE(F.RecomendacionId, 0) AS RecomendacionId, COALESCE(substr(F.Recomendacion, 1, 2000), 'ATENCIÓN FALTA RECOMENDACIÓN') AS Recomendacion "
                          "FROM AuditoriasCiclos A JOIN AuditoriasProcesos B ON A.AuditoriaId = B.AuditoriaId AND A.PlanId = B.PlanId AND A.CicloId = B.CicloId JOIN AuditoriasObjetivos C ON B.AuditoriaId = C.AuditoriaId AND B.PlanId = C.PlanId AND B.CicloId = C.CicloId AND B.ProcesoId = C.ProcesoId JOIN AuditoriasTareas D ON C.AuditoriaId = D.AuditoriaId AND C.PlanId = D.PlanId AND C.CicloId = D.CicloId AND C.ProcesoId = D.ProcesoId AND C.ObjetivoId = D.ObjetivoId JOIN AuditoriasObservaciones E ON D.AuditoriaId = E.AuditoriaId AND D.PlanId = E.PlanId AND D.CicloId = E.CicloId AND D.ProcesoId = E.ProcesoId AND D.ObjetivoId = E.ObjetivoId AND D.TareaId = E.TareaId "
                          "LEFT JOIN (SELECT * FROM AuditoriasRecomendaciones WHERE IsEnabled = 1) F ON E.AuditoriaId = F.AuditoriaId AND E.PlanId = F.PlanId AND E.CicloId = F.CicloId AND E.ProcesoId = F.ProcesoId AND E.ObjetivoId = F.ObjetivoId AND E.TareaId = F.TareaId AND E.ObservacionId = F.ObservacionId LEFT JOIN AuditoriasAuditados G ON E.AuditoriaId = G.AuditoriaId AND E.AuditadoId = G.AuditadoId LEFT JOIN Gerencias H ON F.GerenciaId = H.GerenciaId LEFT JOIN Riesgos I ON E.RiesgoId = I.RiesgoId "
                          "WHERE E.IsEnabled = 1 AND E.IsActive = 1 AND E.CorreccionReal < '2000' AND E.RiesgoId IN (1, 2, 3)) A WHERE AuditoriaId = '")
        + id + QStringLiteral("' ORDER BY AuditoriaId, PlanId, CicloId, ProcesoId, ObjetivoId, TareaId, AuditadoId, GerenciaId, RiesgoId, PrioridadId, ObservacionId, RecomendacionId");
}

// Whole-database form: every pending observation of the listed risks.
QString translatedAll()
{
    // The empty id leaves a fixed text for the replacement to find. It must match the end of
    // translatedAnalytic to the letter, spaces and case included; otherwise nothing is replaced,
    // no error appears and the query looks for an audit with an empty id. The rows counter shows
    // the difference.
    QString q = translatedAnalytic(QString());
    return q.replace(QStringLiteral(" ) A Where AuditoriaId = ''"), QStringLiteral(" ) A Where AuditoriaId Like 'G%'"));
}

// The same replacement for the hand-written text, whose keywords are in capitals; the match is
// case-sensitive, so each form needs its own pattern.
QString handWrittenAll()
{
    QString q = handWrittenAnalytic(QString());
    return q.replace(QStringLiteral(") A WHERE AuditoriaId = ''"), QStringLiteral(") A WHERE AuditoriaId LIKE 'G%'"));
}

// Each iteration asks for the next audit, so the time is an average over many audits and not one
// repeated lookup. Building the query text is inside the timed loop, here and in the hand-written
// form, so both sides carry that cost.
void BM_AnalyticAudit_Translated(benchmark::State &state)
{
    KDProcedure proc;
    int i = 0;
    for (auto _ : state) {
        auto rs = proc.getData(QStringLiteral("Bench"), translatedAnalytic(auditId(i++)), qv::Variant(), KDProcedure::CommandText);
        benchmark::DoNotOptimize(rs);
    }
}

// Opens its connection once, outside the loop. The record set is declared inside, so freeing it is
// timed as it is in the translated form.
void BM_AnalyticAudit_HandWritten(benchmark::State &state)
{
    SqliteConnection db;
    db.open(g_database);
    int i = 0;
    for (auto _ : state) {
        std::shared_ptr<ClientRecordset> rs;
        if (!db.run(handWrittenAnalytic(auditId(i++)), {}, {}, &rs))
            state.SkipWithError(qPrintable(db.lastError()));
        benchmark::DoNotOptimize(rs);
    }
}

void BM_AnalyticAll_Translated(benchmark::State &state)
{
    KDProcedure proc;
    for (auto _ : state) {
        auto rs = proc.getData(QStringLiteral("Bench"), translatedAll(), qv::Variant(), KDProcedure::CommandText);
        benchmark::DoNotOptimize(rs);
        // Printed beside the time, so a reader can see that both forms of the pair fetch the same
        // number of rows.
        state.counters["rows"] = rs ? rs->recordCount() : 0;
    }
}

void BM_AnalyticAll_HandWritten(benchmark::State &state)
{
    SqliteConnection db;
    db.open(g_database);
    for (auto _ : state) {
        std::shared_ptr<ClientRecordset> rs;
        if (!db.run(handWrittenAll(), {}, {}, &rs))
            state.SkipWithError(qPrintable(db.lastError()));
        benchmark::DoNotOptimize(rs);
        state.counters["rows"] = rs ? rs->recordCount() : 0;
    }
}

// The translator's share of BM_AnalyticAudit_Translated, with the building of the text included.
// No database is opened and no schema is passed. Its name does not end in _Translated, so it gets
// no ratio line.
void BM_TranslationOnly(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        Translation t = translateSql(translatedAnalytic(auditId(i++)));
        benchmark::DoNotOptimize(t);
    }
}

BENCHMARK(BM_TranslationOnly)->Unit(benchmark::kMicrosecond);
// The ratio lines pair benchmarks by function name, so the two names may differ only in
// _Translated and _HandWritten. Both must also use the same time unit, because the ratio divides
// the reported numbers as they are.
BENCHMARK(BM_AnalyticAudit_Translated)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_AnalyticAudit_HandWritten)->Unit(benchmark::kMicrosecond)->Repetitions(3);
BENCHMARK(BM_AnalyticAll_Translated)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);
BENCHMARK(BM_AnalyticAll_HandWritten)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Repetitions(3);

// Keeps each benchmark's time per iteration for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The fastest repetition: the machine is shared, noise only adds time.
        for (const Run &r : runs) {
            // With repetitions the library also reports aggregates such as the mean and the
            // standard deviation. A deviation is usually far below any real time and would be kept
            // as the fastest run.
            if (r.run_type != Run::RT_Iteration)
                continue;
            // The bare function name, without the settings for minimum time or repetitions that
            // the printed name carries. Benchmarks that differ only in their argument therefore
            // share one entry.
            const std::string name = r.run_name.function_name;
            const double t = r.GetAdjustedRealTime();
            // Repetitions of 5.2, 4.9 and 5.6 leave 4.9.
            if (!times.count(name) || t < times[name])
                times[name] = t;
        }
        // The base class still prints the usual table.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Recognised only as the first argument.
    const bool print = argc > 1 && std::string(argv[1]) == "--print-queries";
    // Must live until main returns: its destructor removes the folder with the database in it.
    QTemporaryDir dir;
    g_database = dir.filePath(QStringLiteral("bench.sqlite"));
    {
        SqliteConnection db;
        if (!db.open(g_database, true))
            return 1;
        for (const char *script : {"/db/schema.sql", "/db/codes.sql"}) {
            QFile f(QStringLiteral(QUOVANT_SOURCE_DIR) + QLatin1String(script));
            f.open(QIODevice::ReadOnly);
            if (!db.exec(QString::fromUtf8(f.readAll()))) {
                std::fprintf(stderr, "%s\n", qPrintable(db.lastError()));
                return 1;
            }
        }
        GeneratorOptions options;
        options.audits = kAudits;
        // The generator takes the total, not the number per audit: 2,000 * 25 = 50,000.
        options.observations = kAudits * kObservations;
        options.followup = true;
        QString error;
        if (!generateAudits(db, options, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // Gives SQLite's planner statistics on the generated rows. Both forms run on this file, so
        // they plan from the same figures.
        db.exec(QStringLiteral("ANALYZE"));
    }
    // Both variables are set once the file is complete and before the first KDProcedure is made.
    // The fixed clock keeps queries that depend on today's date in step with the hand-written
    // ones, which have the day in their text.
    qputenv("QUOVANT_DB", g_database.toUtf8());
    qputenv("QUOVANT_NOW", kBenchNow);
    if (print) {
        SqliteConnection db;
        db.open(g_database);
        // Translated and hand-written texts alternate, and the loop takes them two at a time. Only
        // the first of each pair goes through the translator, here with the file's schema.
        const QStringList pairs = QStringList{translatedAll(), handWrittenAll()} + suiteQueryPairs();
        for (int k = 0; k + 1 < pairs.size(); k += 2)
            std::printf("%s\n-----\n%s\n=====\n", qPrintable(translateSql(pairs[k], &db.schema()).sql),
                        qPrintable(pairs[k + 1]));
        return 0;
    }

    // One untimed run of each form first: the first large result grows the
    // heap, which would otherwise be charged to whichever form runs first.
    {
        KDProcedure proc;
        proc.getData(QStringLiteral("Bench"), translatedAll(), qv::Variant(), KDProcedure::CommandText);
        SqliteConnection db;
        db.open(g_database);
        std::shared_ptr<ClientRecordset> rs;
        db.run(handWrittenAll(), {}, {}, &rs);
    }

    // Each pair's repetitions interleaved with the other benchmarks': the
    // machine is shared, and a busy minute then falls on both forms.
    std::vector<char *> args(argv, argv + argc);
    // An array and not a literal, because the library takes its arguments as writable char
    // pointers. It goes right after the program's name, so the user's own flags are read later and
    // can override it.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Every X_Translated against its X_HandWritten.
    for (const auto &[name, t] : reporter.times) {
        const std::string suffix = "_Translated";
        // The length test comes first because the subtraction is unsigned and would wrap for a
        // name shorter than the suffix.
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // BM_AnalyticAll_Translated looks for BM_AnalyticAll_HandWritten.
        const std::string hand = name.substr(0, name.size() - suffix.size()) + "_HandWritten";
        // Looked up with count first, since operator[] would add an entry to the map being walked.
        // A missing partner, for example one left out by a filter on the command line, gives 0.
        const double h = reporter.times.count(hand) ? reporter.times[hand] : 0;
        const bool analytic = name.rfind("BM_Analytic", 0) == 0;
        // Both times must be above zero, which avoids a division by zero and prints nothing for a
        // pair with one side missing. 11 ms against 10 ms prints 1.100. A ratio over its target is
        // only printed; the exit code stays 0.
        if (t > 0 && h > 0)
            std::printf("ratio %s / %s = %.3f (target <= %s)\n", name.c_str(), hand.c_str(), t / h,
                        analytic ? "1.1" : "1.2");
    }
    benchmark::Shutdown();
    return 0;
}
