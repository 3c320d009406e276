// Loading of the procedure definitions.
#include "data/StoredProcedures.h"

#include "system/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qv::data {

bool StoredProcedures::load(const QString &path, QString *error)
{
    // `error` is written without a null check on failure, here and in parse, so callers must pass
    // one.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("no se pueden leer los procedimientos de \"%1\"").arg(path);
        return false;
    }
    return parse(QString::fromUtf8(f.readAll()), error);
}

bool StoredProcedures::parse(const QString &text, QString *error)
{
    static const QRegularExpression header(
        QStringLiteral("^--\\s*@procedure\\s+([A-Za-z0-9_]+)\\s*\\(([^)]*)\\)\\s*$"));
    // Points into `all`, and is set again after each append because growing the list may move its
    // elements. Stays null until the first header, so text before that is dropped.
    StoredProcedure *current = nullptr;
    QList<StoredProcedure> all;
    int lineNo = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        ++lineNo;
        const QString trimmed = line.trimmed();
        // Looser than the pattern on purpose of the check below: "-- @procedure Foo" without
        // parentheses is reported with its line number instead of slipping into the previous body
        // as a comment.
        if (trimmed.startsWith(QLatin1String("--"))
            && trimmed.mid(2).trimmed().startsWith(QLatin1String("@procedure"))) {
            const auto m = header.match(trimmed);
            if (!m.hasMatch()) {
                *error = QStringLiteral("línea %1: cabecera de procedimiento mal escrita: \"%2\"").arg(lineNo).arg(trimmed);
                return false;
            }
            StoredProcedure p;
            p.name = m.captured(1);
            // "Name()" gives no parameters, "Name(A, B)" gives "A" and "B".
            for (const QString &param : m.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts))
                p.parameters << param.trimmed();
            all.append(p);
            current = &all.last();
            continue;
        }
        if (current)
            current->body += line + QLatin1Char('\n');
    }
    // Reached only when every header was good, so a failed parse leaves the map as it was.
    // Definitions are added to those already there; ones sharing a name keep their order in the
    // text.
    for (const StoredProcedure &p : all)
        m_byName[p.name.toLower()].append(p);
    return true;
}

QList<StoredProcedure> StoredProcedures::find(const QString &name) const
{
    return m_byName.value(name.trimmed().toLower());
}

QList<StoredProcedure> StoredProcedures::all() const
{
    QStringList names = m_byName.keys();
    // The hash has no fixed order; sorting its keys makes the result repeatable.
    names.sort();
    QList<StoredProcedure> out;
    for (const QString &name : names)
        out += m_byName.value(name);
    return out;
}

QString StoredProcedures::installedPath()
{
    static const QString name = QStringLiteral("quovant-procedures.sql");
    const QString env = qEnvironmentVariable("QUOVANT_PROCEDURES");
    // Returned without checking that the file exists, so a wrong path shows up as load's error.
    if (!env.isEmpty())
        return env;
    QStringList folders;
    folders << sys::moduleFolder(reinterpret_cast<const void *>(&StoredProcedures::installedPath));
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path))
            return path;
    }
    // Found nowhere: the first folder's path still gives load a file to name in its error.
    return QDir(folders.first()).filePath(name);
}

const StoredProcedures &StoredProcedures::installed(QString *error)
{
    static StoredProcedures procedures;
    static QString loadError;
    static QString loadedPath;
    static bool loaded = false;
    // Read again when QUOVANT_PROCEDURES points elsewhere.
    const QString path = installedPath();
    if (!loaded || path != loadedPath) {
        // Set before loading, so a failed load is not retried while the path stays the same; its
        // error is kept for later calls.
        loaded = true;
        loadedPath = path;
        procedures = StoredProcedures();
        loadError.clear();
        procedures.load(path, &loadError);
    }
    if (error)
        *error = loadError;
    return procedures;
}

} // namespace qv::data
