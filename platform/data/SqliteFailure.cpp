// The causes told apart by SQLite's result code, by what our file layer saw
// the system refuse, then by the file system itself: SQLite says "unable to
// open database file" alike for a missing folder, a folder it may not create
// the log in and a read-only disk.
#include "data/SqliteFailure.h"
#include "data/SqliteFileWatch.h"
#include "data/SqliteTempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace qv::data {

namespace {

bool onReadOnlyDisk(const QByteArray &path)
{
    struct statvfs fs;
    return ::statvfs(path.constData(), &fs) == 0 && (fs.f_flag & ST_RDONLY) != 0;
}

bool writable(const QByteArray &path) { return ::access(path.constData(), W_OK) == 0; }

// Why the file or its folder cannot be written, as far as the system says.
QString whyNotWritable(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (onReadOnlyDisk(file.isEmpty() ? folder : file))
        return QStringLiteral("el disco donde está es de solo lectura");
    if (!writable(file))
        return QStringLiteral("el archivo es de solo lectura");
    if (!writable(folder))
        return QStringLiteral("su carpeta no admite escritura, y la base de datos necesita crear en ella sus archivos de registro (-wal y -shm)");
    return QStringLiteral("el archivo, su carpeta o el disco donde está no admiten escritura");
}

// Less room than this and a disk counts as full: a write it refused leaves
// it with less than a page or two, whatever else is written meanwhile.
constexpr qint64 kFullBelowBytes = 1024 * 1024;

bool diskFull(const QString &folder)
{
    struct statvfs fs;
    return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0
        && qint64(fs.f_bavail) * qint64(fs.f_frsize) < kFullBelowBytes;
}

// The disk a file of SQLite's lies on, as a person is told it.
QString diskOf(SqliteFileKind kind, const QString &path)
{
    return kind == SqliteFileKind::Temporary
               ? QStringLiteral("el disco de la carpeta temporal \"%1\"").arg(sqliteTempFolder())
               : QStringLiteral("el disco de la base de datos \"%1\"").arg(path);
}

// Which disk is full: the database's or that of SQLite's temporary files (a
// sort or a result too large for memory). SQLite says the same for both; the
// file layer (SqliteFileWatch.h) saw whose write the disk refused. Without
// that (a file held to its size by SQLite itself), a read is the temporary
// folder's unless only the database's disk is full, a write the database's
// unless only the temporary folder's is.
QString fullDisk(const QString &path, bool writing)
{
    const QString nothingStored = writing ? QStringLiteral("; no se grabó nada") : QString();
    const SqliteFileTrouble trouble = sqliteFileTrouble();
    SqliteFileKind kind = trouble.kind;
    if (trouble.operation == SqliteFileTrouble::None || trouble.errorNumber != ENOSPC) {
        const bool databaseFull = diskFull(QFileInfo(path).absolutePath());
        const bool tempFull = diskFull(sqliteTempFolder());
        kind = (writing ? tempFull && !databaseFull : !(databaseFull && !tempFull)) ? SqliteFileKind::Temporary
                                                                                  : SqliteFileKind::Database;
    }
    return QStringLiteral("%1 está lleno%2").arg(diskOf(kind, path), nothingStored);
}

// A read or a write of a file the system refused (a failing disk, a device
// gone), which SQLite tells as a damaged database or a plain I/O error.
bool refusedBySystem(const SqliteFileTrouble &trouble)
{
    return (trouble.operation == SqliteFileTrouble::Read || trouble.operation == SqliteFileTrouble::Write)
        && trouble.errorNumber != ENOSPC;
}

QString systemError(int errorNumber)
{
    switch (errorNumber) {
    case ENXIO:
    case ENODEV:
        return QStringLiteral("el dispositivo no está disponible");
    case EDQUOT:
        return QStringLiteral("se agotó la cuota de disco del usuario");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para hacerlo");
    default:
        return QStringLiteral("error de entrada/salida");
    }
}

} // namespace

bool stoppedByTheMachine(sqlite3 *db, int rc)
{
    switch (rc & 0xff) {
    case SQLITE_IOERR: {
        // A file shorter than its pages say is a damaged one; so is a page
        // SQLite finds malformed, unless the disk failed to read it.
        const int extended = db && (rc & 0xff) == rc ? sqlite3_extended_errcode(db) : rc;
        if (extended == SQLITE_IOERR_SHORT_READ || extended == SQLITE_IOERR_CORRUPTFS)
            return refusedBySystem(sqliteFileTrouble());
        return true;
    }
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return refusedBySystem(sqliteFileTrouble());
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return true;
    case SQLITE_CANTOPEN:
        return db && (sqlite3_system_errno(db) == ENOSPC || sqlite3_system_errno(db) == ENOMEM);
    default:
        return false;
    }
}

QString fileFailureCause(sqlite3 *db, int rc, const QString &path, bool writing)
{
    const int error = db ? sqlite3_system_errno(db) : 0;
    const QString nothingStored = writing ? QStringLiteral("; no se grabó nada") : QString();
    const SqliteFileTrouble trouble = sqliteFileTrouble();
    const int code = rc & 0xff;
    if ((code == SQLITE_IOERR || code == SQLITE_CORRUPT || code == SQLITE_NOTADB) && refusedBySystem(trouble))
        return QStringLiteral("%1 no se pudo %2: %3%4")
            .arg(diskOf(trouble.kind, path),
                 trouble.operation == SqliteFileTrouble::Read ? QStringLiteral("leer") : QStringLiteral("escribir"),
                 systemError(trouble.errorNumber), nothingStored);
    switch (code) {
    case SQLITE_FULL:
        return fullDisk(path, writing);
    case SQLITE_READONLY:
        return QStringLiteral("no se puede escribir en la base de datos \"%1\": %2; no se grabó nada").arg(path, whyNotWritable(path));
    case SQLITE_CANTOPEN: {
        QString cause;
        const QFileInfo info(path);
        if (error == ENOSPC || trouble.errorNumber == ENOSPC)
            return fullDisk(path, writing);
        if (!info.exists())
            cause = info.dir().exists() ? QStringLiteral("no se encuentra el archivo") : QStringLiteral("no se encuentra su carpeta");
        else if (info.isDir())
            cause = QStringLiteral("es una carpeta, no un archivo");
        else if (error == EROFS || error == EACCES || error == EPERM || onReadOnlyDisk(QFile::encodeName(path)))
            cause = whyNotWritable(path);
        if (cause.isEmpty() && ::access(QFile::encodeName(path).constData(), R_OK) != 0)
            cause = QStringLiteral("no hay permiso para leer el archivo");
        if (cause.isEmpty())
            cause = QStringLiteral("el archivo o sus archivos de registro (-wal y -shm) no se pueden abrir");
        return QStringLiteral("no se puede abrir la base de datos \"%1\": %2; no se leyó ni se grabó nada").arg(path, cause);
    }
    case SQLITE_IOERR:
        if (error == ENOSPC || trouble.errorNumber == ENOSPC)
            return fullDisk(path, writing);
        return QStringLiteral("falló la lectura o la escritura del disco de la base de datos \"%1\"%2").arg(path, nothingStored);
    case SQLITE_CORRUPT:
        return QStringLiteral("la base de datos \"%1\" está dañada%2").arg(path, nothingStored);
    case SQLITE_NOTADB:
        return QStringLiteral("el archivo \"%1\" no es una base de datos%2").arg(path, nothingStored);
    default:
        return QString();
    }
}

QString statementFailureCause(sqlite3 *db, int rc)
{
    const QString told = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // What SQLite names after its own words ("UNIQUE constraint failed:
    // Gerencias.GerenciaId"): the table's column or the check.
    const QString named = told.mid(told.indexOf(QLatin1String(": ")) + 2);
    switch (db ? sqlite3_extended_errcode(db) : rc) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return QStringLiteral("ya hay un registro con el mismo valor en %1").arg(named);
    case SQLITE_CONSTRAINT_NOTNULL:
        return QStringLiteral("falta el valor de %1").arg(named);
    case SQLITE_CONSTRAINT_CHECK:
        return QStringLiteral("un valor no cumple la condición %1").arg(named);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("el registro está relacionado con otro que no existe o que lo necesita");
    default:
        break;
    }
    switch (rc & 0xff) {
    case SQLITE_NOMEM:
        return QStringLiteral("no hay memoria suficiente");
    case SQLITE_INTERRUPT:
        return QStringLiteral("la operación se interrumpió");
    case SQLITE_TOOBIG:
        return QStringLiteral("un texto o un valor supera el tamaño admitido");
    default:
        // A trigger's RAISE names its own cause; any other text is SQLite's.
        return told;
    }
}

QString describeFileFailure(sqlite3 *db, int rc, const QString &path, bool writing)
{
    const QString cause = fileFailureCause(db, rc, path, writing);
    if (cause.isEmpty())
        return cause;
    const QString sqlite = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return QStringLiteral("%1 (%2)").arg(cause, sqlite);
}

} // namespace qv::data
