// Database builder: runs SQL scripts into a new database file with the data
// layer's collation and functions registered, and adds synthetic audits for
// benchmarks.
//   qvdb build OUT.sqlite script.sql...
//   qvdb generate OUT.sqlite [--audits N] [--observations M] [--followup] [--long-names] [--long-texts] [--seed S]
//                [script.sql...]
//     (M observations in all, spread over the N audits; --followup puts each under follow-up
//     with its history; --long-names gives audits, the plan tree, events, observations, the
//     entity, the plan, units and employees names of about three lines, with quotes,
//     apostrophes, accents and dashes; --long-texts gives some observations descriptions,
//     comments and answers of one to three pages and the first audit an objective and a
//     conclusion over a page; without scripts the bundled schema, code tables and dictionary serve,
//     and the dictionary is added whenever the scripts leave it empty)
//   qvdb translate "T-SQL QUERY"   (prints the SQLite text it becomes)
//   qvdb check DB.sqlite "T-SQL QUERY"   (runs it; prints the row count or the error)
#include "Generator.h"

#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "data/SqlTranslator.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>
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

const char *const Usage[] = {
    "qvdb build OUT.sqlite script.sql...",
    "qvdb generate OUT.sqlite [--audits N] [--observations M] [--followup] [--long-names] [--long-texts] [--seed S] [script.sql...]",
    "qvdb translate \"T-SQL QUERY\"",
    "qvdb check DB.sqlite \"T-SQL QUERY\"",
};

// The usage of one command, or of all when `command` is none of them.
QString usage(const QString &command)
{
    QStringList lines;
    for (const char *line : Usage)
        if (QString::fromLatin1(line).section(QLatin1Char(' '), 1, 1) == command)
            lines << QString::fromLatin1(line);
    if (lines.isEmpty())
        for (const char *line : Usage)
            lines << QString::fromLatin1(line);
    return QStringLiteral("usage: ") + lines.join(QStringLiteral("\n       "));
}

int usageError(const QString &command, const QString &message)
{
    QTextStream(stderr) << "qvdb: " << message << "\n" << usage(command) << Qt::endl;
    return 2;
}

bool isHelp(const QString &word) { return word == QLatin1String("--help") || word == QLatin1String("-h"); }

// The whole number after option args[i], moving i past it.
bool takeNumber(const QStringList &args, int &i, qint64 least, qint64 *value)
{
    bool ok = false;
    if (i + 1 < args.size())
        *value = args[i + 1].toLongLong(&ok);
    if (!ok || *value < least || *value > std::numeric_limits<int>::max())
        return false;
    ++i;
    return true;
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
    const QString command = args.value(0);
    if (args.isEmpty() || isHelp(command) || std::any_of(args.cbegin() + 1, args.cend(), isHelp)) {
        QTextStream(args.isEmpty() ? stderr : stdout) << usage(command) << Qt::endl;
        return args.isEmpty() ? 2 : 0;
    }
    if (command == QLatin1String("translate")) {
        if (args.size() != 2)
            return usageError(command, QStringLiteral("translate takes one query"));
        const Translation t = translateSql(args[1]);
        if (!t.ok)
            return fail(t.error);
        QTextStream(stdout) << t.sql << Qt::endl;
        return 0;
    }
    if (command == QLatin1String("check")) {
        if (args.size() != 3)
            return usageError(command, QStringLiteral("check takes a database file and one query"));
        qputenv("QUOVANT_DB", args[1].toUtf8());
        KDProcedure proc;
        auto rs = proc.getData(QStringLiteral("Quovant"), args[2], qv::Variant(), KDProcedure::CommandText);
        if (proc.lastCallFailed())
            return fail(proc.errDescription());
        QTextStream(stdout) << (rs ? rs->recordCount() : 0) << " rows" << Qt::endl;
        return 0;
    }
    if (command != QLatin1String("build") && command != QLatin1String("generate"))
        return usageError(QString(), QStringLiteral("unknown command '%1'").arg(command));
    const bool generate = command == QLatin1String("generate");
    args.removeFirst();
    // An option-like word is never taken for a file name.
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-')))
        return usageError(command, QStringLiteral("%1 needs the database file to write first").arg(command));
    const QString out = args.takeFirst();
    GeneratorOptions options;
    QStringList scripts;
    for (int i = 0; i < args.size(); ++i) {
        const QString &word = args[i];
        qint64 n = 0;
        if (generate && word == QLatin1String("--audits")) {
            if (!takeNumber(args, i, 1, &n))
                return usageError(command, QStringLiteral("--audits needs a whole number of at least 1"));
            options.audits = int(n);
        } else if (generate && word == QLatin1String("--observations")) {
            if (!takeNumber(args, i, 0, &n))
                return usageError(command, QStringLiteral("--observations needs a whole number"));
            options.observations = int(n);
        } else if (generate && word == QLatin1String("--followup")) {
            options.followup = true;
        } else if (generate && word == QLatin1String("--long-names")) {
            options.longNames = true;
        } else if (generate && word == QLatin1String("--long-texts")) {
            options.longTexts = true;
        } else if (generate && word == QLatin1String("--seed")) {
            if (!takeNumber(args, i, 0, &n))
                return usageError(command, QStringLiteral("--seed needs a whole number"));
            options.seed = unsigned(n);
        } else if (word.startsWith(QLatin1Char('-'))) {
            return usageError(command, QStringLiteral("unknown option '%1'").arg(word));
        } else {
            scripts << word;
        }
    }
    if (!generate && scripts.isEmpty())
        return usageError(command, QStringLiteral("build needs at least one script"));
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
