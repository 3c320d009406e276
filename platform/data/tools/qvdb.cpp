// Database builder: runs SQL scripts into a new database file with the data
// layer's collation and functions registered, and adds synthetic audits for
// benchmarks.
//   qvdb build OUT.sqlite script.sql...
//   qvdb generate OUT.sqlite [--audits N] [--observations M] [--followup] [--long-names] [--seed S]
//                [script.sql...]
//     (M observations in all, spread over the N audits; --followup puts each under follow-up
//     with its history; --long-names gives audits, the plan tree, events, observations, the
//     entity, the plan, units and employees names of about three lines, with quotes,
//     apostrophes, accents and dashes; without scripts the bundled schema, code tables and dictionary serve,
//     and the dictionary is added whenever the scripts leave it empty)
//   qvdb translate "T-SQL QUERY"   (prints the SQLite text it becomes)
//   qvdb check DB.sqlite "T-SQL QUERY"   (runs it; prints the row count or the error)
#include "Generator.h"

#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "data/SqlTranslator.h"

#include <QCoreApplication>
#include <QStringList>
#include <QFile>
#include <QTextStream>
#include <sqlite3.h>

using namespace qv::data;

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "qvdb: " << message << Qt::endl;
    return 1;
}

const QString BundledDictionary = QStringLiteral(":/scripts/dictionary.sql");
const QStringList BundledScripts{QStringLiteral(":/scripts/schema.sql"), QStringLiteral(":/scripts/codes.sql"),
                                 BundledDictionary};

bool runScript(SqliteConnection &db, const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    if (!db.exec(QString::fromUtf8(f.readAll()))) {
        *error = QStringLiteral("%1: %2").arg(path, db.lastError());
        return false;
    }
    return true;
}

// A dictionary table that exists and holds no row; a schema without one is
// left alone.
bool dictionaryIsEmpty(SqliteConnection &db)
{
    sqlite3_stmt *st = nullptr;
    bool empty = false;
    if (sqlite3_prepare_v2(db.handle(), "Select Count(*) From DictionaryFields", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        empty = sqlite3_column_int64(st, 0) == 0;
    sqlite3_finalize(st);
    return empty;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("translate")) {
        const Translation t = translateSql(args[1]);
        if (!t.ok)
            return fail(t.error);
        QTextStream(stdout) << t.sql << Qt::endl;
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("check")) {
        qputenv("QUOVANT_DB", args[1].toUtf8());
        KDProcedure proc;
        auto rs = proc.getData(QStringLiteral("Quovant"), args[2], qv::Variant(), KDProcedure::CommandText);
        if (proc.lastCallFailed())
            return fail(proc.errDescription());
        QTextStream(stdout) << (rs ? rs->recordCount() : 0) << " rows" << Qt::endl;
        return 0;
    }
    if (args.size() < 2 || (args[0] != QLatin1String("build") && args[0] != QLatin1String("generate")))
        return fail(QStringLiteral("usage: qvdb build OUT.sqlite script.sql... | qvdb generate OUT.sqlite [--audits N] "
                                   "[--observations M] [--followup] [--long-names] [--seed S] [script.sql...] | qvdb translate QUERY "
                                   "| qvdb check DB.sqlite QUERY"));
    const bool generate = args.takeFirst() == QLatin1String("generate");
    const QString out = args.takeFirst();
    GeneratorOptions options;
    QStringList scripts;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--audits") && i + 1 < args.size())
            options.audits = args[++i].toInt();
        else if (args[i] == QLatin1String("--observations") && i + 1 < args.size())
            options.observations = args[++i].toInt();
        else if (args[i] == QLatin1String("--followup"))
            options.followup = true;
        else if (args[i] == QLatin1String("--long-names"))
            options.longNames = true;
        else if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            options.seed = args[++i].toUInt();
        else
            scripts << args[i];
    }
    if (generate && scripts.isEmpty())
        scripts = BundledScripts;
    // Build beside the target and rename at the end, so a failed run never
    // leaves a half-built database behind.
    const QString temp = out + QStringLiteral(".part");
    QFile::remove(temp);
    {
        SqliteConnection db;
        if (!db.open(temp, true))
            return fail(db.lastError());
        db.exec(QStringLiteral("PRAGMA journal_mode = OFF"));
        QString error;
        for (const QString &path : scripts)
            if (!runScript(db, path, &error))
                return fail(error);
        if (generate && !scripts.contains(BundledDictionary) && dictionaryIsEmpty(db)) {
            // Every screen lays its grid out from the dictionary.
            if (!runScript(db, BundledDictionary, &error))
                return fail(error);
        }
        if (generate) {
            if (!generateAudits(db, options, &error))
                return fail(error);
        }
        db.exec(QStringLiteral("ANALYZE"));
        // Readers and a writer share the file from the first use.
        db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }
    QFile::remove(out);
    if (!QFile::rename(temp, out))
        return fail(QStringLiteral("cannot write %1").arg(out));
    return 0;
}
