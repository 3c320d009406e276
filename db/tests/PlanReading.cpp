// Query plans as trees: EXPLAIN QUERY PLAN of each statement, each loop's
// source resolved through the subquery it reads, the index it names, or
// the tables its alias is given in the text around it.
#include "PlanReading.h"

#include "data/ClientRecordset.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include <functional>

namespace qv::plans {

// Turns SQLite's query plans into linked lines and tells which scans read data that grows. A table
// counts as growing by the prefix of its name, so AuditoriasHeader and AuditoriasObservaciones
// both fall under Auditorias. read() must run first: it loads the names of tables, views and
// indexes, splits the text into statements, and has link() tie the lines of each plan to their
// subqueries. perRowScans() and scansOfGrowingTables() then walk those lines, and settle what a
// loop reads by its index, by its own name or, last, by the tables its alias has in the
// statement's text.
bool growsWithData(const QString &table)
{
    return table.startsWith(QLatin1String("Auditorias")) || table.startsWith(QLatin1String("ObservacionesSeguimiento"))
        || table.startsWith(QLatin1String("Calificaciones")) || table.startsWith(QLatin1String("V_Observaciones"))
        || table.startsWith(QLatin1String("V_Auditorias"));
}

namespace {

bool isLoop(const PlanLine &line)
{
    return line.detail.startsWith(QLatin1String("SCAN ")) || line.detail.startsWith(QLatin1String("SEARCH "));
}

// The subquery a MATERIALIZE or CO-ROUTINE line defines, else empty.
QString definedName(const PlanLine &line)
{
    for (const char *word : {"MATERIALIZE ", "CO-ROUTINE "})
        if (line.detail.startsWith(QLatin1String(word)))
            return line.detail.mid(int(qstrlen(word)));
    return {};
}

// The table, view, alias or subquery a loop line reads.
QString objectOf(const PlanLine &line)
{
    // SEARCH A USING INDEX i (x=?) gives A. The plan shows the alias where the query gives one, so
    // the result need not be a table's name.
    return line.detail.section(QLatin1Char(' '), 1, 1);
}

// The index a loop names ("USING COVERING INDEX x (a=?)"), else empty.
QString indexOf(const PlanLine &line)
{
    // An index that SQLite builds for a single query reads USING AUTOMATIC COVERING INDEX and does
    // not match, so such a loop counts as naming no index and can still be linked to a subquery.
    static const QRegularExpression index(QStringLiteral("USING (?:COVERING )?INDEX (\\S+)"));
    const auto m = index.match(line.detail);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The text of each parenthesised subquery of `sql` named `name`: "( SELECT
// ... ) name", "( SELECT ... ) AS name" or "name AS ( SELECT ... )".
QStringList groupsNamed(const QString &sql, const QString &name)
{
    QStringList groups;
    QList<int> open;
    QHash<int, int> closeOf; // '(' -> its ')'
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Brackets inside quotes are not counted. A doubled quote closes the quoting and at once
        // reopens it, so a quoted text that holds one is still skipped to its end.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            open.append(i);
        } else if (c == QLatin1Char(')') && !open.isEmpty()) {
            closeOf.insert(open.takeLast(), i);
        }
    }
    const QString word = QRegularExpression::escape(name);
    const QRegularExpression after(QStringLiteral("^\\s*(?:AS\\s+)?") + word + QStringLiteral("\\b"),
                                   QRegularExpression::CaseInsensitiveOption);
    // Tried on the text before an opening bracket, the form of a common table expression with an
    // optional column list: for the name t, "WITH t(a, b) AS" matches.
    const QRegularExpression before(QStringLiteral("\\b") + word + QStringLiteral("\\s*(?:\\([^()]*\\))?\\s+AS\\s*$"),
                                    QRegularExpression::CaseInsensitiveOption);
    for (auto it = closeOf.cbegin(); it != closeOf.cend(); ++it) {
        const QString inside = sql.mid(it.key() + 1, it.value() - it.key() - 1);
        // Brackets round a column list, an expression or a call's arguments are passed over, since
        // they are no source that a loop could read.
        if (!inside.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)
            && !inside.trimmed().startsWith(QLatin1String("VALUES"), Qt::CaseInsensitive))
            continue;
        if (after.match(QStringView(sql).mid(it.value() + 1)).hasMatch()
            || before.match(QStringView(sql).left(it.key())).hasMatch())
            groups << inside;
    }
    return groups;
}

// The names given `alias` in `text`: "Name alias" or "Name AS alias".
QStringList namesOf(const QString &text, const QString &alias)
{
    QStringList names;
    // The look-ahead refuses an alias followed by a dot, as in "ON C.x", or by more letters. For
    // C, "JOIN Riesgos AS C ON" gives Riesgos. The word caught may also be a keyword, so callers
    // keep just the names they know as tables or subqueries.
    const QRegularExpression given(QStringLiteral("([\\w\"]+)\\s+(?:AS\\s+)?") + QRegularExpression::escape(alias)
                                       + QStringLiteral("(?![\\w.])"),
                                   QRegularExpression::CaseInsensitiveOption);
    for (auto it = given.globalMatch(text); it.hasNext();) {
        QString name = it.next().captured(1);
        name.remove(QLatin1Char('"'));
        names << name;
    }
    return names;
}

} // namespace

bool QueryPlan::read(qv::data::SqliteConnection &db, const QString &sqliteText, const QHash<QString, qv::Variant> &named,
                     QString *error)
{
    // Plans of an earlier read are dropped. When a later step fails, the statements read up to
    // then remain, so the plans are complete only if true is returned.
    m_statements.clear();
    std::shared_ptr<qv::data::ClientRecordset> rows;
    if (!db.run(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"), {}, {}, &rows)) {
        *error = db.lastError();
        return false;
    }
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
        m_tables.insert(rows->value(0).toText());
    // singleRow needs the uniqueness of an index and its number of key columns, to compare with
    // the terms of a search.
    if (!db.run(QStringLiteral("SELECT m.name, m.tbl_name, l.\"unique\", (SELECT COUNT(*) FROM pragma_index_info(m.name)) "
                               "FROM sqlite_master m JOIN pragma_index_list(m.tbl_name) l ON l.name = m.name "
                               "WHERE m.type = 'index'"),
                {}, {}, &rows)) {
        *error = db.lastError();
        return false;
    }
    for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
        m_indexes.insert(rows->value(0).toText(),
                         {rows->value(1).toText(), rows->value(2).toInt() != 0, int(rows->value(3).toInt())});
    const QByteArray utf8 = sqliteText.toUtf8();
    const char *tail = utf8.constData();
    const char *end = tail + utf8.size();
    while (tail < end) {
        const char *start = tail;
        sqlite3_stmt *st = nullptr;
        // Preparing serves to find where the statement ends, as SQLite moves tail past it. On an
        // error st is left null, so there is nothing to finalize.
        if (sqlite3_prepare_v2(db.handle(), tail, int(end - tail), &st, &tail) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(db.handle()));
            return false;
        }
        // Blank text or a comment after the last semicolon prepares to no statement. tail has
        // still moved on, so the loop comes to its end.
        if (!st)
            continue;
        sqlite3_finalize(st);
        Statement s;
        s.sql = QString::fromUtf8(start, int(tail - start)).trimmed();
        // EXPLAIN QUERY PLAN reports the plan without running the statement, so an insert or a
        // delete can be read here and changes no row.
        if (!db.run(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, {}, named, &rows) || !rows) {
            *error = db.lastError();
            return false;
        }
        for (rows->moveFirst(); !rows->isEOF(); rows->moveNext())
            s.lines.append({rows->value(QStringLiteral("id")).toInt(), rows->value(QStringLiteral("parent")).toInt(),
                            rows->value(QStringLiteral("detail")).toText()});
        link(s);
        m_statements.append(s);
    }
    return true;
}

void QueryPlan::link(Statement &s) const
{
    QHash<qint64, int> at;
    for (int i = 0; i < s.lines.size(); ++i)
        at.insert(s.lines[i].id, i);
    // A materialised subquery is read by a loop of its name in its level that
    // names no index of a table. When a table of that level has the same
    // alias and such loops outnumber the subqueries, which loop reads which
    // cannot be told: they are taken for the table.
    QHash<qint64, QHash<QString, QList<int>>> definitions, readers; // parent -> name -> lines
    for (int i = 0; i < s.lines.size(); ++i) {
        const PlanLine &line = s.lines[i];
        const QString defined = definedName(line);
        // A loop through a known index, the rowid or a primary key reads a real table, so it
        // cannot be the reader of a subquery that shares its name.
        const bool tableRead = m_indexes.contains(indexOf(line)) || line.detail.contains(QLatin1String("(rowid=?)"))
                            || line.detail.contains(QLatin1String("PRIMARY KEY"));
        if (!defined.isEmpty())
            definitions[line.parent][defined].append(i);
        else if (isLoop(line) && !tableRead)
            readers[line.parent][objectOf(line)].append(i);
        int scope = -1;
        // Climbs past lines of other kinds to the nearest enclosing subquery, or to the root,
        // whose id is 0. The climb starts at the parent, so a MATERIALIZE line lies in the scope
        // around it and not in its own.
        for (qint64 up = line.parent; up != 0 && at.contains(up); up = s.lines[at.value(up)].parent) {
            if (!definedName(s.lines[at.value(up)]).isEmpty()) {
                scope = at.value(up);
                break;
            }
        }
        s.scope.insert(i, scope);
    }
    for (auto level = definitions.cbegin(); level != definitions.cend(); ++level) {
        for (auto named = level->cbegin(); named != level->cend(); ++named) {
            const QList<int> loops = readers.value(level.key()).value(named.key());
            if (loops.size() > named->size())
                continue;
            // Equal names are paired in plan order, the first loop with the first definition. With
            // fewer loops than definitions, the last definitions stay without a reader.
            for (int k = 0; k < loops.size(); ++k)
                s.readsSubquery.insert(loops[k], named->at(k));
        }
    }
}

QString QueryPlan::scopeText(const Statement &s, int line) const
{
    // The text of the subquery the line lies in, less the subqueries
    // materialised inside it: their loops are lines of their own.
    const int scope = s.scope.value(line, -1);
    QString text;
    // A subquery that comes from a view has no text in the statement, so the search goes outwards
    // to an enclosing subquery and, failing that, to the whole statement.
    for (int up = scope; up >= 0 && text.isEmpty(); up = s.scope.value(up, -1))
        text = groupsNamed(s.sql, definedName(s.lines[up])).join(QLatin1Char('\n'));
    if (text.isEmpty())
        text = s.sql;
    // In "SELECT * FROM (SELECT * FROM T B) A JOIN U B", with A materialised, the text of A
    // becomes a blank, and B is left as the alias of U alone.
    for (int d = 0; d < s.lines.size(); ++d)
        if (s.scope.value(d, -1) == scope && !definedName(s.lines[d]).isEmpty())
            for (const QString &inner : groupsNamed(text, definedName(s.lines[d])))
                text.replace(inner, QStringLiteral(" "));
    return text;
}

bool QueryPlan::growingTable(const Statement &s, int line) const
{
    const PlanLine &l = s.lines[line];
    const QString index = indexOf(l);
    if (m_indexes.contains(index))
        return growsWithData(m_indexes.value(index).table);
    const QString name = objectOf(l);
    if (m_tables.contains(name))
        return growsWithData(name);
    // An alias: the tables given it in the text of its subquery, less those
    // that other loops of that subquery name through their indexes.
    QStringList candidates;
    for (const QString &n : namesOf(scopeText(s, line), name))
        if (m_tables.contains(n))
            candidates << n;
    // Another loop of the same alias and scope that names an index accounts for one candidate. If
    // B stands for Riesgos and AuditoriasObservaciones, and the other loop B uses an index of the
    // latter, Riesgos is what remains.
    QStringList left = candidates;
    for (int j = 0; j < s.lines.size(); ++j)
        if (j != line && isLoop(s.lines[j]) && objectOf(s.lines[j]) == name && s.scope.value(j) == s.scope.value(line)
            && m_indexes.contains(indexOf(s.lines[j])))
            left.removeOne(m_indexes.value(indexOf(s.lines[j])).table);
    // If the other loops account for all the candidates, all are considered again. One growing
    // candidate is enough, so a doubtful alias counts as growing, while an alias with no known
    // table does not.
    for (const QString &t : left.isEmpty() ? candidates : left)
        if (growsWithData(t))
            return true;
    return false;
}

bool QueryPlan::growingSource(const Statement &s, int line) const
{
    // A subquery grows when a loop inside it reads a growing table; a common
    // table expression is read under its alias.
    QSet<int> seen;
    std::function<bool(int)> subqueryGrows;
    std::function<bool(int)> source = [&](int i) {
        if (s.readsSubquery.contains(i))
            return subqueryGrows(s.readsSubquery.value(i));
        // For "WITH t AS (...) SELECT * FROM t B" the plan may define t and loop over B. The text
        // gives t as the name behind B, and that leads to the definition.
        for (const QString &n : namesOf(scopeText(s, i), objectOf(s.lines[i])))
            for (int d = 0; d < s.lines.size(); ++d)
                if (definedName(s.lines[d]) == n)
                    return subqueryGrows(d);
        return growingTable(s, i);
    };
    subqueryGrows = [&](int definition) {
        // Not walking a definition twice ends the recursion of a common table expression that
        // reads itself. A growing one found earlier has already ended the search with true, so
        // returning false here loses nothing.
        if (seen.contains(definition))
            return false;
        seen.insert(definition);
        for (int k = 0; k < s.lines.size(); ++k) {
            if (!isLoop(s.lines[k]))
                continue;
            // Loops count at any depth: one inside C, itself inside B, makes B grow too.
            for (int up = s.scope.value(k, -1); up >= 0; up = s.scope.value(up, -1))
                if (up == definition && source(k))
                    return true;
        }
        return false;
    };
    return source(line);
}

bool QueryPlan::singleRow(const PlanLine &line) const
{
    if (line.detail.contains(QLatin1String("(rowid=?)")))
        return true;
    static const QRegularExpression search(QStringLiteral("USING (?:COVERING )?INDEX (\\S+) \\(([^)]*)\\)"));
    const auto m = search.match(line.detail);
    if (!m.hasMatch() || !m_indexes.contains(m.captured(1)))
        return false;
    const Index &index = m_indexes.value(m.captured(1));
    const QStringList terms = m.captured(2).split(QStringLiteral(" AND "));
    for (const QString &t : terms)
        if (!t.endsWith(QLatin1String("=?")) || t.contains(QLatin1Char('<')) || t.contains(QLatin1Char('>')))
            return false;
    // A unique index on two columns searched as (a=?) has 1 term against 2 columns and may give
    // many rows; searched as (a=? AND b=?) it gives one at most.
    return index.unique && terms.size() == index.columns;
}

bool QueryPlan::underCorrelated(const Statement &s, int line) const
{
    QHash<qint64, int> at;
    for (int i = 0; i < s.lines.size(); ++i)
        at.insert(s.lines[i].id, i);
    for (qint64 up = s.lines[line].parent; up != 0 && at.contains(up); up = s.lines[at.value(up)].parent)
        if (s.lines[at.value(up)].detail.startsWith(QLatin1String("CORRELATED ")))
            return true;
    return false;
}

QStringList QueryPlan::perRowScans() const
{
    QStringList found;
    for (const Statement &s : m_statements) {
        for (int i = 0; i < s.lines.size(); ++i) {
            const PlanLine &line = s.lines[i];
            if (!line.detail.startsWith(QLatin1String("SCAN ")) || !growingSource(s, i))
                continue;
            bool behindMany = false;
            // Loops of one level share a parent and are listed from the outermost in, so the
            // earlier ones decide how often this one runs. A scan inside a materialised subquery
            // has another parent, and the loops outside that subquery are not counted against it.
            for (int j = 0; j < i && !behindMany; ++j)
                behindMany = s.lines[j].parent == line.parent && isLoop(s.lines[j]) && growingSource(s, j)
                          && !singleRow(s.lines[j]);
            if (behindMany || underCorrelated(s, i))
                found << line.detail;
        }
    }
    return found;
}

QStringList QueryPlan::scansOfGrowingTables() const
{
    QStringList found;
    // A loop over a linked subquery is skipped, as the scans inside that subquery are lines of
    // their own and are judged there.
    for (const Statement &s : m_statements)
        for (int i = 0; i < s.lines.size(); ++i)
            if (s.lines[i].detail.startsWith(QLatin1String("SCAN ")) && !s.readsSubquery.contains(i) && growingTable(s, i))
                found << s.lines[i].detail;
    return found;
}

QString QueryPlan::text() const
{
    QString out;
    for (const Statement &s : m_statements) {
        QHash<qint64, int> depth;
        for (const PlanLine &line : s.lines) {
            // SQLite lists a parent before its children, so the parent's depth is already known
            // here.
            const int d = line.parent == 0 ? 0 : depth.value(line.parent) + 1;
            depth.insert(line.id, d);
            out += QString(d * 2, QLatin1Char(' ')) + line.detail + QLatin1Char('\n');
        }
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace qv::plans
