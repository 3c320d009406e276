// SQLite reads sqlite3_temp_directory each time it makes a temporary file,
// and its environment (SQLITE_TMPDIR, TMPDIR) once, as it starts. The
// variable is the process's: set once, before any connection could be
// reading it.
#include "data/SqliteTempFolder.h"
#include "system/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::data {

namespace {

// As SQLite judges a folder for its temporary files.
bool usable(const QByteArray &folder)
{
    struct stat st;
    return !folder.isEmpty() && ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode)
        && ::access(folder.constData(), W_OK | X_OK) == 0;
}

} // namespace

void placeSqliteTempFiles()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const QByteArray folder = QFile::encodeName(sys::tempFolder());
        if (usable(folder))
            sqlite3_temp_directory = sqlite3_mprintf("%s", folder.constData());
    });
}

QString sqliteTempFolder()
{
    const QByteArray candidates[] = {
        QByteArray(sqlite3_temp_directory), qgetenv("SQLITE_TMPDIR"), qgetenv("TMPDIR"),
        QByteArrayLiteral("/var/tmp"),      QByteArrayLiteral("/usr/tmp"), QByteArrayLiteral("/tmp"),
    };
    for (const QByteArray &folder : candidates)
        if (usable(folder))
            return QDir::cleanPath(QFile::decodeName(folder));
    return QDir::currentPath();
}

} // namespace qv::data
