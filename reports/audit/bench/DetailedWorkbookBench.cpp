// C04R14's spreadsheet output on an audit of 100,000 observations, against a
// small program that reads the same cells straight from SQLite and writes
// them with libxlsxwriter. Ours is the path the report takes for format 4:
// the detail query through GetData, then the record set's chosen columns
// through the shared workbook writer. Both workbooks are read back once and
// compared cell by cell before anything is timed; then both are timed side
// by side (repetitions interleaved) and the ratio of the medians printed
// (target at most 1.5). Built, not run by the tests:
// `detailed_workbook_bench [rows] [--benchmark_...]`.
#include "Generator.h"

#include "audit/AuditQueries.h"
#include "audit/RecordsetWorkbook.h"
#include "runtime/ReportFrame.h"

#include "automation/ClassRegistry.h"
#include "data/Recordset.h"
#include "data/SqlCollation.h"
#include "data/SqliteConnection.h"
#include "workbook/Workbook.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <xlsxwriter.h>

using namespace QvInformes::audit;

namespace {

const QString AuditId = QStringLiteral("G000001");
QString g_database;
QString g_folder;
// The report's data access, main's own: it closes its connection before
// main returns, while its files and Qt are still there.
const qv::ObjectPtr *g_procedure = nullptr;

// C04R14's query written for SQLite by hand: the same subqueries, joins,
// filter and order (so that SQLite plans both alike), SQLite's own || and
// substr in place of the translated text's functions, and only the columns
// the workbook takes, in its order.
const char *const kYardstickQuery =
    "SELECT Auditoria, Proceso, Descripcion, Consecuencia, Riesgo, ComentarioAuditado, "
    "coalesce(Recomendacion, 'ATENCIÓN FALTA RECOMENDACIÓN') AS Recomendacion "
    "FROM (SELECT D.Auditoria, C.Descripcion AS Proceso, A.*, substr(B.Recomendacion, 1, 1000) AS Recomendacion, "
    "substr(E.Riesgo, 1, 1) || '-' || A.PrioridadId AS Riesgo "
    "FROM AuditoriasObservaciones A "
    "LEFT JOIN (SELECT * FROM AuditoriasRecomendaciones WHERE IsEnabled = 1) B ON A.AuditoriaId = B.AuditoriaId "
    "AND A.PlanId = B.PlanId AND A.CicloId = B.CicloId AND A.ProcesoId = B.ProcesoId "
    "AND A.ObjetivoId = B.ObjetivoId AND A.TareaId = B.TareaId AND A.ObservacionId = B.ObservacionId "
    "INNER JOIN (SELECT A.*, B.Descripcion FROM AuditoriasProcesos A INNER JOIN Procesos B "
    "ON A.PlanId = B.PlanId AND A.CicloId = B.CicloId AND A.ProcesoId = B.ProcesoId) C "
    "ON A.AuditoriaId = C.AuditoriaId AND A.PlanId = C.PlanId AND A.CicloId = C.CicloId AND A.ProcesoId = C.ProcesoId "
    "INNER JOIN AuditoriasHeader D ON A.AuditoriaId = D.AuditoriaId AND A.PlanId = D.PlanId "
    "INNER JOIN Riesgos E ON A.RiesgoId = E.RiesgoId WHERE A.IsEnabled = 1 AND A.IsActive = 1) A "
    "WHERE AuditoriaId = ?1 "
    "ORDER BY CicloId, ProcesoId, RiesgoId, PrioridadId, ObjetivoId, TareaId, ObservacionId";

const char *const kHeadings[] = {"Auditoria", "Proceso", "Descripcion", "Consecuencia",
                                 "Riesgo", "ComentarioAuditado", "Recomendacion"};

// The report's path; the number of rows written, -1 on failure. `split`
// takes the milliseconds of the query and of the writing.
int writeOurs(const QString &path, double *split = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    const qv::data::RecordsetPtr rows =
        QvInformes::ReportFrame::getData(*g_procedure, queries::detailedDetail(QStringLiteral("C04R14"), AuditId));
    const qint64 queried = clock.nsecsElapsed();
    QString error;
    const bool written = rows && writeRecordsetWorkbook(*rows, workbookColumnsC04R14(), path, &error);
    if (split) {
        split[0] += queried / 1e6;
        split[1] += (clock.nsecsElapsed() - queried) / 1e6;
    }
    if (!written) {
        std::fprintf(stderr, "C04R14's workbook not written: %s\n", qPrintable(error));
        return -1;
    }
    return rows->recordCount();
}

lxw_format *cellFormat(lxw_workbook *book, bool bold)
{
    lxw_format *f = workbook_add_format(book);
    if (bold)
        format_set_bold(f);
    format_set_font_name(f, "Verdana");
    format_set_font_size(f, 9);
    format_set_text_wrap(f);
    format_set_align(f, LXW_ALIGN_CENTER);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    return f;
}

// The yardstick: SQLite's C API and libxlsxwriter, nothing else.
int writeYardstick(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(g_database).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || !qv::data::registerCollation(db)) { // the schema's text columns name it
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, kYardstickQuery, -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "yardstick query: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return -1;
    }
    const QByteArray id = AuditId.toUtf8();
    sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_STATIC);

    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *heading = cellFormat(book, true);
    lxw_format *plain = cellFormat(book, false);
    const int columns = sqlite3_column_count(st);
    for (int c = 0; c < columns; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), kHeadings[c], heading);
    worksheet_set_column(sheet, 0, 25, 20, nullptr);
    lxw_row_t row = 1;
    for (; sqlite3_step(st) == SQLITE_ROW; ++row) {
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL:
                worksheet_write_blank(sheet, row, lxw_col_t(c), plain);
                break;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                worksheet_write_number(sheet, row, lxw_col_t(c), sqlite3_column_double(st, c), plain);
                break;
            default:
                worksheet_write_string(sheet, row, lxw_col_t(c),
                                       reinterpret_cast<const char *>(sqlite3_column_text(st, c)), plain);
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return workbook_close(book) == LXW_NO_ERROR ? int(row) - 1 : -1;
}

void BM_Yardstick(benchmark::State &state)
{
    const QString path = g_folder + QStringLiteral("/yardstick.xlsx");
    for (auto _ : state)
        state.counters["rows"] = writeYardstick(path);
}
BENCHMARK(BM_Yardstick)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_C04R14(benchmark::State &state)
{
    const QString path = g_folder + QStringLiteral("/RC04R14.xlsx");
    double split[2] = {0, 0};
    for (auto _ : state)
        state.counters["rows"] = writeOurs(path, split);
    state.counters["query_ms"] = split[0] / double(state.iterations());
    state.counters["write_ms"] = split[1] / double(state.iterations());
}
BENCHMARK(BM_C04R14)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the medians for the closing ratio.
class MedianReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> medians;
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

bool buildDatabase(const QString &path, int rows)
{
    qv::data::SqliteConnection db;
    if (!db.open(path, true))
        return false;
    for (const char *script : {"/db/schema.sql", "/db/codes.sql"}) {
        QFile f(QStringLiteral(QUOVANT_SOURCE_DIR) + QLatin1String(script));
        if (!f.open(QIODevice::ReadOnly) || !db.exec(QString::fromUtf8(f.readAll()))) {
            std::fprintf(stderr, "%s: %s\n", script, qPrintable(db.lastError()));
            return false;
        }
    }
    qv::data::GeneratorOptions options;
    options.audits = 1;
    options.observations = rows;
    QString error;
    if (!qv::data::generateAudits(db, options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return db.exec(QStringLiteral("ANALYZE"));
}

// Both workbooks hold the same cells: kinds, texts and numbers, row by row.
bool sameCells(const QString &ours, const QString &yardstick, int rows)
{
    QString error;
    const auto a = qv::workbook::Workbook::open(ours, &error);
    const auto b = a ? qv::workbook::Workbook::open(yardstick, &error) : nullptr;
    if (!a || !b) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    if (a->lastRow() != rows + 1 || b->lastRow() != rows + 1) {
        std::fprintf(stderr, "rows read back: %d and %d, expected %d\n", a->lastRow(), b->lastRow(), rows + 1);
        return false;
    }
    qint64 cells = 0;
    for (int r = 1; r <= a->lastRow(); ++r) {
        const int columns = qMax(a->lastColumn(r), b->lastColumn(r));
        for (int c = 1; c <= columns; ++c, ++cells) {
            const qv::workbook::Cell x = a->cell(r, c), y = b->cell(r, c);
            if (x.kind != y.kind || x.text != y.text || x.number != y.number || x.date != y.date) {
                std::fprintf(stderr, "row %d column %d: \"%s\" against \"%s\"\n", r, c, qPrintable(x.shownText()),
                             qPrintable(y.shownText()));
                return false;
            }
        }
    }
    std::printf("read back: %d rows, %lld cells the same in both workbooks (row 2: %s | %s | %s)\n", a->lastRow(),
                cells, qPrintable(a->shownText(2, 1)), qPrintable(a->shownText(2, 5)),
                qPrintable(a->shownText(2, 7)));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int rows = 100000;
    if (argc > 1 && argv[1][0] != '-') {
        rows = QByteArray(argv[1]).toInt();
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    QTemporaryDir work;
    g_folder = work.path();
    g_database = work.filePath(QStringLiteral("detailed.sqlite"));
    if (!buildDatabase(g_database, rows))
        return 1;
    qputenv("QUOVANT_DB", QFile::encodeName(g_database));
    const qv::ObjectPtr procedure = qv::ClassRegistry::createObject(QStringLiteral("KDPoolConnection.KDProcedure"));
    g_procedure = &procedure;

    const QString ours = work.filePath(QStringLiteral("RC04R14.xlsx"));
    const QString yardstick = work.filePath(QStringLiteral("yardstick.xlsx"));
    const int written = writeOurs(ours), expected = writeYardstick(yardstick);
    if (written != rows || expected != rows) {
        std::fprintf(stderr, "rows written: C04R14 %d, yardstick %d, expected %d\n", written, expected, rows);
        return 1;
    }
    if (!sameCells(ours, yardstick, rows))
        return 1;

    // Repetitions of the two alternate in a random order, so that a burst
    // of load elsewhere falls on both.
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double y = reporter.medians["BM_Yardstick"], o = reporter.medians["BM_C04R14"];
    if (y > 0 && o > 0)
        std::printf("rows %d   libxlsxwriter alone: %.0f ms   C04R14: %.0f ms   ratio %.2f (target <= 1.5)\n", rows,
                    y, o, o / y);
    return 0;
}
