// Exit statuses of `quovant report` for every report code the dispatch table
// serves, each run as the demo runs it (scripts/demo-reports.txt): into a
// folder that cannot be written it exits 4, says why and leaves no file; on a database
// whose tables are gone it exits 5; with a quote left open in a filter the
// report hands to the database it exits 5; when one query after the first
// fails, it exits 5 where the report needs that query and prints without its
// part where it does not. Batch runs rely on these to tell a failure from a
// report written or found empty.
#include "DemoReportList.h"
#include "OutputText.h"
#include "QuovantCommand.h"

#include "data/SqlCollation.h"
#include "runtime/DispatchTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <sys/stat.h>
#include <unistd.h>

using qv::demo::DemoReport;

namespace {

const QString BinDir = QStringLiteral(QUOVANT_BINARY_DIR "/bin");

// The codes of the dispatch table that name no member: they end in error 438.
const QSet<QString> NoMember = {QStringLiteral("C06R02"), QStringLiteral("C07R51")};

// Reports that take values out of their filter (its quotes taken off, the
// values quoted again) and never hand it to the database as written: a
// stray quote changes nothing for them, and they write their file.
const QSet<QString> FilterReadForValues = {
    QStringLiteral("C06R01"), // its keywords; a filter on observations goes whole (C06R01 observation below)
    QStringLiteral("C06R28"), QStringLiteral("C06R29"), QStringLiteral("C06R30"), QStringLiteral("C06R31"),
    QStringLiteral("C06R32"), QStringLiteral("C06R62"), QStringLiteral("C06R63"), QStringLiteral("C06R64"),
};

// Every report of the demo's list; spreadsheet runs of a report that writes
// its workbook itself (C04R16) and of one the engine writes (C04R11); and
// C06R01 with the filter on observations, which it hands to the database.
QList<DemoReport> reportsRun()
{
    QString error;
    QList<DemoReport> run = qv::demo::demoReports(&error);
    for (const DemoReport &r : QList<DemoReport>(run)) {
        if ((r.code == QLatin1String("C04R16") || r.code == QLatin1String("C04R11")) && r.format == QLatin1String("pdf")) {
            DemoReport sheet = r;
            sheet.format = QStringLiteral("xls");
            run << sheet;
        }
        if (r.code == QLatin1String("C06R01") && r.format == QLatin1String("pdf")) {
            DemoReport whole = r;
            whole.layout = QStringLiteral("C06R01");
            whole.format = QStringLiteral("htm");
            whole.filterName = QStringLiteral("observation");
            whole.filter = QStringLiteral("ObservacionSeguimientoId In ( '3' , '4' )");
            run << whole;
        }
    }
    return run;
}

// A copy of the demo database whose tables carry other names: `only` of
// them, or all but the settings and the users; views and procedures still
// name the old ones.
QString databaseWithoutTables(const QTemporaryDir &work, const QStringList &only = {})
{
    const QString path = work.filePath(QStringLiteral("gone.sqlite"));
    if (!QFile::copy(BinDir + QStringLiteral("/quovant-demo.sqlite"), path))
        return QString();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
        return QString();
    // Indexes on text columns name the suite's collation: renaming a table
    // reparses the schema, which needs it.
    qv::data::registerCollation(db);
    QStringList tables = only;
    sqlite3_stmt *st = nullptr;
    if (only.isEmpty()) {
        sqlite3_prepare_v2(db,
                           "Select name From sqlite_master Where type = 'table' And name Not Like 'sqlite%' "
                           "And name Not In ('AplicationParameters', 'Users')",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    bool ok = sqlite3_exec(db, "PRAGMA legacy_alter_table = ON", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const QString &t : std::as_const(tables))
        ok = ok && sqlite3_exec(db, QStringLiteral("Alter Table \"%1\" Rename To \"%1_gone\"").arg(t).toUtf8().constData(),
                                nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok && !tables.isEmpty() ? path : QString();
}

// The filter with a quote left open after its first "= ".
QString strayQuote(const QString &filter)
{
    QString text = filter;
    const qsizetype at = text.indexOf(QStringLiteral("= "));
    return at < 0 ? text + QLatin1Char('\'') : text.insert(at + 2, QLatin1Char('\''));
}

using Outcome = qv::demo::CommandOutcome;

// A run of `quovant report` in a folder of its own, on a copy of the demo.
template<class Param>
class QuovantRun : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        database = work.filePath(QStringLiteral("demo.sqlite"));
        ASSERT_TRUE(QFile::copy(BinDir + QStringLiteral("/quovant-demo.sqlite"), database));
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
        out = work.filePath(QStringLiteral("out"));
        temp = work.filePath(QStringLiteral("temp"));
        ASSERT_TRUE(QDir().mkpath(out) && QDir().mkpath(temp));
    }

    // `quovant report` as the demo calls it; with `readOnly` the output
    // folder cannot be written, even by root: a read-only file system is
    // mounted on it in a namespace of the run's own (or, for another user,
    // its permissions say so). False when neither can be had here.
    bool quovant(const DemoReport &r, const QString &filter, const QString &db, bool readOnly, Outcome *result)
    {
        return quovant({QStringLiteral("report"), r.code, QStringLiteral("--filter"), filter, QStringLiteral("--format"),
                        r.format, QStringLiteral("--out"), out, QStringLiteral("--db"), db},
                       readOnly, result);
    }

    bool quovant(QStringList args, bool readOnly, Outcome *result)
    {
        QProcessEnvironment env = qv::demo::unattendedEnvironment(work.filePath(QStringLiteral("config")), temp);
        QString shell;
        if (readOnly && ::geteuid() != 0) {
            QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner);
        } else if (readOnly) {
            env.insert(QStringLiteral("OUT"), out);
            shell = QStringLiteral("mount -t tmpfs -o ro none \"$OUT\" || exit 99; exec \"$0\" \"$@\"");
        }
        *result = qv::demo::runQuovant(args, env, shell);
        return shell.isEmpty() || (result->started && result->exitCode != 99);
    }

    QStringList leftIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir work;
    QString database, out, temp;
};

class ExitStatus : public QuovantRun<DemoReport>
{
};

TEST_P(ExitStatus, AFolderThatCannotBeWrittenExits4AndLeavesNoFile)
{
    const DemoReport r = GetParam();
    Outcome run;
    if (!quovant(r, r.filter, database, true, &run))
        GTEST_SKIP() << "no read-only folder can be had here: " << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("La Exportación No se Pudo Realizar"))) << run.err.toStdString();
    // Told why, in Spanish, naming the file.
    const QString cause = ::geteuid() == 0 ? QStringLiteral("el disco es de solo lectura")
                                           : QStringLiteral("no hay permiso para escribir en su carpeta");
    // In the export's one box.
    EXPECT_TRUE(run.err.contains(QRegularExpression(
        QStringLiteral("\\[message\\] Quovant - Módulo de Informes y Reportes: La Exportación No se Pudo Realizar: "
                       "El Archivo \\[ %1/[^/\\]]+ \\] no se Pudo Crear: %2")
            .arg(QRegularExpression::escape(out), cause))))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("[message] Quovant: "))) << run.err.toStdString();
    QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(leftIn(out), QStringList());
    EXPECT_EQ(leftIn(temp), QStringList()) << "left in the temporary folder";
}

TEST_P(ExitStatus, ADatabaseWithoutItsTablesExits5)
{
    const DemoReport r = GetParam();
    const QString gone = databaseWithoutTables(work);
    ASSERT_FALSE(gone.isEmpty());
    Outcome run;
    quovant(r, r.filter, gone, false, &run);
    EXPECT_EQ(run.exitCode, 5) << run.err.toStdString();
    EXPECT_EQ(leftIn(out), QStringList());
}

TEST_P(ExitStatus, AQuoteLeftOpenInAFilterTheDatabaseReadsExits5)
{
    const DemoReport r = GetParam();
    if (r.filter.isEmpty())
        GTEST_SKIP() << "the report takes no filter here";
    const bool values = FilterReadForValues.contains(r.code) && r.filterName != QLatin1String("observation");
    Outcome run;
    quovant(r, strayQuote(r.filter), database, false, &run);
    const std::string what = strayQuote(r.filter).toStdString() + "\n" + run.err.toStdString();
    if (values) {
        EXPECT_EQ(run.exitCode, 0) << what;
        EXPECT_FALSE(leftIn(out).isEmpty()) << what;
    } else {
        EXPECT_EQ(run.exitCode, 5) << what;
        EXPECT_EQ(leftIn(out), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, ExitStatus, ::testing::ValuesIn(reportsRun()),
                         [](const ::testing::TestParamInfo<DemoReport> &info) {
                             return info.param.caseName().toStdString();
                         });

// One query a report runs after its first, made to fail alone: a table only
// it reads (of the report's queries) carries another name. A guarded query
// ends the run: exit 5, no file, the failure message. A query the report
// prints on without (`leftOut` set) leaves its part out: exit 0, the files
// written, and a text the demo's report prints from that query missing.
// Where no table is that query's alone, the one renamed is read first by
// this query, and the table says so.
struct LaterQuery
{
    const char *code;
    const char *table;
    const char *query;
    const char *leftOut = nullptr;
    // A query of a layout's handler fails the export it runs in.
    const char *message = "No Hay Información para el Reporte Seleccionado";
};

void PrintTo(const LaterQuery &q, std::ostream *os) { *os << q.code << " " << q.table; }

const char *const Exported = "La Exportación Finalizó con Éxito";
const char *const ExportFailed = "La Exportación No se Pudo Realizar";
// The delivery box of the analytic reports dates itself by the report date
// when the delivery event cannot be read.
const char *const DeliveryDate = "23/03/2009";

const LaterQuery kLaterQueries[] = {
    {"C04R01", "AuditoriasAuditados", "auditees"},
    {"C04R01", "AuditoriasAuditores", "auditors"},
    {"C04R01", "AuditoriasObjetivos", "detail"},
    {"C04R02", "AuditoriasAuditados", "auditees"},
    {"C04R02", "AuditoriasAuditores", "auditors"},
    {"C04R02", "AuditoriasTareas", "detail"},
    {"C04R03", "AuditoriasAuditados", "auditees"},
    {"C04R03", "AuditoriasAuditores", "auditors"},
    {"C04R03", "AuditoriasTareas", "detail"},
    {"C04R11", "AuditoriasEventos", "delivery event", DeliveryDate},
    {"C04R11", "AuditoriasAuditores", "auditors"},
    {"C04R11", "AuditoriasObservaciones", "detail"},
    {"C04R12", "AuditoriasEventos", "delivery event", DeliveryDate},
    {"C04R12", "AuditoriasAuditores", "auditors"},
    {"C04R12", "AuditoriasObservaciones", "detail"},
    {"C04R13", "AuditoriasAuditados", "auditees"},
    {"C04R13", "AuditoriasAuditores", "auditors (the supervisor's reads it after)"},
    {"C04R13", "Funciones", "supervisor (the audit manager's reads it after)"},
    {"C04R13", "Empleados", "audit manager"},
    {"C04R13", "AuditoriasTareas", "detail"},
    {"C04R14", "AuditoriasAuditores", "supervisor"},
    {"C04R14", "Empleados", "audit manager"},
    {"C04R14", "AuditoriasObservaciones", "detail"},
    {"C04R15", "AuditoriasAuditados", "auditees"},
    {"C04R15", "AuditoriasAuditores", "auditors (the supervisor's reads it after)"},
    {"C04R15", "EntidadesSucursales", "branch of the objective"},
    {"C04R15", "Funciones", "supervisor (the audit manager's reads it after)"},
    {"C04R15", "Empleados", "audit manager"},
    {"C04R15", "AuditoriasTareas", "detail"},
    {"C04R16", "AuditoriasAuditores", "supervisor"},
    {"C04R16", "Empleados", "audit manager"},
    {"C04R16", "AuditoriasObservaciones", "detail"},
    // The split reports: the list of units or auditees is tolerant too (one
    // report of the whole audit), but the passes read every table it reads
    // (AnalyticVariantsTest fails it alone); a pass whose query fails is
    // passed over, and when every pass failed the run has failed.
    {"C04R17", "AuditoriasEventos", "delivery event", DeliveryDate},
    {"C04R17", "AuditoriasAuditores", "auditors"},
    {"C04R17", "AuditoriasObservaciones", "detail of every pass"},
    {"C04R18", "AuditoriasEventos", "delivery event", DeliveryDate},
    {"C04R18", "AuditoriasAuditores", "auditors"},
    {"C04R18", "AuditoriasObservaciones", "detail of every pass"},
    {"C04R19", "AuditoriasEventos", "delivery event", DeliveryDate},
    {"C04R19", "AuditoriasAuditores", "auditors"},
    {"C04R19", "AuditoriasObservaciones", "detail of every pass"},
    {"C04R20", "AuditoriasEventos", "delivery event", DeliveryDate},
    {"C04R20", "AuditoriasAuditores", "auditors"},
    {"C04R20", "AuditoriasObservaciones", "detail of every pass"},
    {"C04R21", "AuditoriasObservaciones", "detail"},
    {"C04R22", "AuditoriasObservaciones", "detail"},
    {"C04R23", "AuditoriasEventos", "delivery event", DeliveryDate},
    {"C04R23", "AuditoriasAuditores", "auditors"},
    {"C04R23", "AuditoriasObservaciones", "detail"},
    {"C04R24", "AuditoriasEventos", "delivery event", DeliveryDate},
    {"C04R24", "AuditoriasAuditores", "auditors"},
    {"C04R24", "AuditoriasObservaciones", "detail"},
    {"C04R31", "AuditoriasObservaciones", "detail (the recommendations' reads it after)"},
    {"C04R31", "AuditoriasRecomendaciones", "recommendations"},
    {"C04R32", "AuditoriasObservaciones", "detail"},
    {"C04R32", "AuditoriasAuditores", "supervisor"},
    {"C04R32", "Empleados", "audit manager"},
    {"C04R33", "AuditoriasAuditados", "auditees"},
    {"C04R33", "AuditoriasAuditores", "auditors (the supervisor's reads it after)"},
    {"C04R33", "EntidadesSucursales", "branch of the objective"},
    {"C04R33", "Funciones", "supervisor (the audit manager's reads it after)"},
    {"C04R33", "Empleados", "audit manager"},
    {"C04R36", "AuditoriasAuditados", "copy list"},
    {"C04R36", "AuditoriasObservaciones", "observations"},
    {"C04R37", "AuditoriasAuditados", "copy list"},
    {"C04R38", "AuditoriasAuditados", "addressee"},
    {"C04R38", "AuditoriasObservaciones", "chapter II, observations"},
    {"C04R38", "AuditoriasTareas", "tasks"},
    {"C04R39", "AuditoriasAuditados", "addressee"},
    {"C04R39", "AuditoriasObservaciones", "observations"},
    {"C04R39", "AuditoriasTareas", "tasks"},
    {"C04R51", "AuditoriasTareas", "detail"},
    {"C04R52", "AuditoriasAuditores", "auditors", "A002 - Ricardo Núñez"},
    {"C04R52", "AuditoriasObservacionesPacks", "detail"},
    {"C04R53", "AuditoriasAuditores", "auditors", "A002 - Ricardo Núñez"},
    {"C04R53", "AuditoriasObservacionesPacks", "detail"},
    {"C04R55", "AuditoriasObservaciones", "detail"},
    {"C05R04", "ModelosCalificacionCiclos", "formulas"},
    {"C05R07", "AuditoriasObservaciones", "detail"},
    {"C05R07", "ModelosCalificacionPuntajes", "score band"},
    {"C06R01", "AuditoriasHeader", "related observations, in the group footer's handler", nullptr, ExportFailed},
    {"C06R65", "EntidadesEjercicios", "current fiscal year"},
    {"C06R65", "ObservacionesSeguimientoAtributos", "matrix"},
    {"C06R66", "EntidadesEjercicios", "current fiscal year"},
    {"C06R66", "ObservacionesSeguimientoAtributos", "matrix"},
    // C06R62 calls its procedure twice, guarded; the second call reads only
    // what the first read. The other reports run one query.
};

// The demo's first line of a report code.
DemoReport demoLineOf(const QString &code)
{
    for (const DemoReport &r : reportsRun())
        if (r.code == code)
            return r;
    return {};
}

class LaterQueryFails : public QuovantRun<LaterQuery>
{
};

TEST_P(LaterQueryFails, EndsTheRunOrLeavesItsPartOut)
{
    const LaterQuery &q = GetParam();
    const DemoReport r = demoLineOf(QLatin1String(q.code));
    ASSERT_FALSE(r.code.isEmpty()) << q.code << " is in no line of scripts/demo-reports.txt";
    const QString gone = databaseWithoutTables(work, {QString::fromUtf8(q.table)});
    ASSERT_FALSE(gone.isEmpty());
    Outcome run;
    quovant(r, r.filter, gone, false, &run);
    const std::string what = std::string(q.query) + "\n" + run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QString::fromUtf8(Exported)) && !q.leftOut) << what;
    if (!q.leftOut) {
        EXPECT_EQ(run.exitCode, 5) << what;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(q.message))) << what;
        EXPECT_EQ(leftIn(out), QStringList()) << what;
        return;
    }
    EXPECT_EQ(run.exitCode, 0) << what;
    const QStringList files = leftIn(out);
    ASSERT_FALSE(files.isEmpty()) << what;
    // The part is the query's: the demo's report prints it, this one not.
    const QString part = QString::fromUtf8(q.leftOut);
    bool printedByTheDemo = false;
    for (const QString &file : files) {
        QString error;
        const QString text = qv::demo::outputText(QDir(out).filePath(file), &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_FALSE(text.contains(part)) << file.toStdString() << " prints " << q.leftOut;
        QFile golden(QStringLiteral(QUOVANT_SOURCE_DIR "/tests/demo-texts/") + file + QStringLiteral(".txt"));
        printedByTheDemo = printedByTheDemo
                           || (golden.open(QIODevice::ReadOnly) && QString::fromUtf8(golden.readAll()).contains(part));
    }
    EXPECT_TRUE(printedByTheDemo) << "no demo text of " << q.code << " prints " << q.leftOut;
}

INSTANTIATE_TEST_SUITE_P(Demo, LaterQueryFails, ::testing::ValuesIn(kLaterQueries),
                         [](const ::testing::TestParamInfo<LaterQuery> &info) {
                             return std::string(info.param.code) + "_" + info.param.table;
                         });

// An output file that is the open database's own, by whatever name, or
// the name of a log it has not made: the report says why and that the
// export failed, exits 4, and the database is as it was, every name of it
// still its own. Each writer is tried: the
// workbook (written by name), the PDF, RTF and HTML files (through a device).
struct OverTheDatabase
{
    const char *what;
    const char *format;
    const char *file;  // in the database's folder
    const char *link;  // made before the run: "hard" or "symbolic" to `target`, or none
    const char *target = "demo.sqlite";
};

void PrintTo(const OverTheDatabase &c, std::ostream *os) { *os << c.what; }

const OverTheDatabase kOverTheDatabase[] = {
    {"the database", "xls", "demo.sqlite", nullptr},
    {"its log", "pdf", "demo.sqlite-wal", nullptr},
    {"its -journal, absent under WAL", "xls", "demo.sqlite-journal", nullptr},
    {"a hard link to it", "rtf", "informe.rtf", "hard"},
    {"a symbolic link to it", "htm", "informe.htm", "symbolic"},
    {"its name through a symbolic link to its folder", "xls", "enlace/demo.sqlite", "symbolic", "."},
};

class OutputOverTheDatabase : public QuovantRun<OverTheDatabase>
{
};

TEST_P(OutputOverTheDatabase, IsRefusedAndTheDatabaseKept)
{
    const OverTheDatabase &c = GetParam();
    const QDir folder(work.path());
    const QString file = folder.filePath(QString::fromLatin1(c.file));
    if (c.link) {
        const QByteArray target = QFile::encodeName(folder.filePath(QString::fromLatin1(c.target)));
        const QByteArray name = QFile::encodeName(folder.filePath(QString::fromLatin1(c.file).section(QLatin1Char('/'), 0, 0)));
        ASSERT_EQ(QByteArray(c.link) == "hard" ? ::link(target.constData(), name.constData())
                                               : ::symlink(target.constData(), name.constData()),
                  0);
    }
    ASSERT_TRUE(QDir().mkpath(work.filePath(QStringLiteral("config"))));
    QFile original(database);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    const QStringList names = leftIn(work.path());

    Outcome run;
    quovant({QStringLiteral("report"), QStringLiteral("C06R01"), QStringLiteral("--filter"),
             QStringLiteral("AuditoriaId = '2009001'"), QStringLiteral("--format"), QString::fromLatin1(c.format),
             QStringLiteral("--file"), file, QStringLiteral("--db"), database, QStringLiteral("--yes")},
            false, &run);
    const std::string err = run.err.toStdString();
    EXPECT_EQ(run.exitCode, 4) << err;
    EXPECT_TRUE(run.err.contains(QStringLiteral("El Archivo [ %1 ] es de la Base de Datos en Uso: no se Puede Reemplazar. "
                                                "Elija Otro Nombre")
                                     .arg(file)))
        << err;
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(ExportFailed))) << err;
    EXPECT_FALSE(run.err.contains(QString::fromUtf8(Exported))) << err;

    // Nothing written beside it, nothing left of its log, and every name of
    // the database still names it.
    EXPECT_EQ(leftIn(work.path()), names);
    original.setFileName(database);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_TRUE(original.readAll() == bytes) << "the database changed";
    struct stat db{}, named{};
    ASSERT_EQ(::stat(QFile::encodeName(database).constData(), &db), 0);
    if (QFileInfo::exists(file)) {
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &named), 0);
        EXPECT_EQ(named.st_ino, db.st_ino);
    }
    sqlite3 *check = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(database).constData(), &check, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    qv::data::registerCollation(check); // the indexes on text columns name it
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(check, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(check);
}

INSTANTIATE_TEST_SUITE_P(Demo, OutputOverTheDatabase, ::testing::ValuesIn(kOverTheDatabase),
                         [](const ::testing::TestParamInfo<OverTheDatabase> &info) {
                             std::string name = info.param.what;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(ExitStatusList, EveryReportCodeIsRun)
{
    QSet<QString> run;
    for (const DemoReport &r : reportsRun())
        run.insert(r.code);
    for (const QvInformes::DispatchRow &row : QvInformes::DispatchTable())
        if (!NoMember.contains(row.code)) {
            EXPECT_TRUE(run.contains(row.code)) << row.code.toStdString() << " is in no line of scripts/demo-reports.txt";
        }
}

} // namespace
