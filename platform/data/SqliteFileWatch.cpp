// A file layer over the system's: every call goes to the default layer's own
// file, and a call the system refused is noted with the file's kind and the
// error number before SQLite turns it into its own codes (a read the disk
// failed becomes "database disk image is malformed").
#include "data/SqliteFileWatch.h"

#include <cerrno>
#include <mutex>
#include <sqlite3.h>

namespace qv::data {

namespace {

thread_local SqliteFileTrouble t_trouble;

// Our file: the default layer's file follows it in the same allocation.
struct WatchedFile
{
    sqlite3_file base;
    SqliteFileKind kind;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

WatchedFile *watched(sqlite3_file *file) { return reinterpret_cast<WatchedFile *>(file); }
sqlite3_file *real(sqlite3_file *file) { return watched(file)->real(); }

void note(SqliteFileTrouble::Operation operation, SqliteFileKind kind, int errorNumber)
{
    if (t_trouble.operation != SqliteFileTrouble::None)
        return; // the first refusal is the cause; later ones follow from it
    t_trouble = {operation, kind, errorNumber};
}

// After a failed call on `file`: errno as the default layer kept it for the
// file, else as the call left it (a full disk's write keeps none).
void noteFailure(sqlite3_file *file, SqliteFileTrouble::Operation operation, int rc, int errnoAfter)
{
    // Only the system's refusals: not a lock another process holds, nor a
    // lack of memory.
    if ((rc & 0xff) != SQLITE_IOERR && (rc & 0xff) != SQLITE_FULL && (rc & 0xff) != SQLITE_CANTOPEN)
        return;
    int kept = 0;
    sqlite3_file *r = real(file);
    if (r->pMethods && r->pMethods->xFileControl)
        r->pMethods->xFileControl(r, SQLITE_FCNTL_LAST_ERRNO, &kept);
    int error = kept ? kept : errnoAfter;
    if ((rc & 0xff) == SQLITE_FULL)
        error = ENOSPC;
    note(operation, watched(file)->kind, error);
}

int xClose(sqlite3_file *file)
{
    sqlite3_file *r = real(file);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    file->pMethods = nullptr;
    return rc;
}

int xRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file *r = real(file);
    const int rc = r->pMethods->xRead(r, buffer, amount, offset);
    // A short read is a file shorter than its pages say: damage, not the disk.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
        noteFailure(file, SqliteFileTrouble::Read, rc, errno);
    return rc;
}

// A call that writes the file, or makes the system give it room: noted when
// the system refused it.
template <typename Call>
int writing(sqlite3_file *file, Call call)
{
    const int rc = call(real(file));
    if (rc != SQLITE_OK)
        noteFailure(file, SqliteFileTrouble::Write, rc, errno);
    return rc;
}

int xWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    return writing(file, [&](sqlite3_file *r) { return r->pMethods->xWrite(r, buffer, amount, offset); });
}

int xTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    return writing(file, [&](sqlite3_file *r) { return r->pMethods->xTruncate(r, size); });
}

int xSync(sqlite3_file *file, int flags)
{
    return writing(file, [&](sqlite3_file *r) { return r->pMethods->xSync(r, flags); });
}

int xFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xFileSize(r, size);
}

int xLock(sqlite3_file *file, int level)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xLock(r, level);
}

int xUnlock(sqlite3_file *file, int level)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xUnlock(r, level);
}

int xCheckReservedLock(sqlite3_file *file, int *out)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xCheckReservedLock(r, out);
}

int xFileControl(sqlite3_file *file, int op, void *argument)
{
    sqlite3_file *r = real(file);
    const int rc = r->pMethods->xFileControl(r, op, argument);
    // A file held to its size (the log, a journal) is written as it grows.
    if (op == SQLITE_FCNTL_SIZE_HINT && rc != SQLITE_OK)
        noteFailure(file, SqliteFileTrouble::Write, rc, errno);
    return rc;
}

int xSectorSize(sqlite3_file *file)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xSectorSize(r);
}

int xDeviceCharacteristics(sqlite3_file *file)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xDeviceCharacteristics(r);
}

int xShmMap(sqlite3_file *file, int page, int pageSize, int extend, void volatile **mapped)
{
    // The log's index beside the database (-shm) grows on the database's disk.
    return writing(file, [&](sqlite3_file *r) { return r->pMethods->xShmMap(r, page, pageSize, extend, mapped); });
}

int xShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xShmLock(r, offset, n, flags);
}

void xShmBarrier(sqlite3_file *file)
{
    sqlite3_file *r = real(file);
    r->pMethods->xShmBarrier(r);
}

int xShmUnmap(sqlite3_file *file, int deleteFlag)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xShmUnmap(r, deleteFlag);
}

int xFetch(sqlite3_file *file, sqlite3_int64 offset, int amount, void **pointer)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xFetch(r, offset, amount, pointer);
}

int xUnfetch(sqlite3_file *file, sqlite3_int64 offset, void *pointer)
{
    sqlite3_file *r = real(file);
    return r->pMethods->xUnfetch(r, offset, pointer);
}

// One table for each version the default layer's files may have: ours offers
// no method theirs lacks.
const sqlite3_io_methods kMethods[3] = {
    {1, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
     xSectorSize, xDeviceCharacteristics, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {2, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
     xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr},
    {3, xClose, xRead, xWrite, xTruncate, xSync, xFileSize, xLock, xUnlock, xCheckReservedLock, xFileControl,
     xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, xFetch, xUnfetch},
};

sqlite3_vfs *root(sqlite3_vfs *vfs) { return static_cast<sqlite3_vfs *>(vfs->pAppData); }

int xOpen(sqlite3_vfs *vfs, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    WatchedFile *w = watched(file);
    // SQLite names no temporary file: the default layer makes one in the
    // temporary folder (SqliteTempFolder.h) and deletes it on close.
    constexpr int temporary = SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB
                            | SQLITE_OPEN_SUBJOURNAL;
    w->kind = !name || (flags & temporary) ? SqliteFileKind::Temporary : SqliteFileKind::Database;
    sqlite3_file *r = w->real();
    r->pMethods = nullptr;
    const int rc = root(vfs)->xOpen(root(vfs), name, r, flags, outFlags);
    const int errnoAfter = errno;
    // SQLite looks at the methods whether or not the open succeeded.
    if (r->pMethods) {
        const int version = r->pMethods->iVersion < 1 ? 1 : r->pMethods->iVersion > 3 ? 3 : r->pMethods->iVersion;
        file->pMethods = &kMethods[version - 1];
    } else {
        file->pMethods = nullptr;
    }
    if ((rc & 0xff) == SQLITE_CANTOPEN || (rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_FULL)
        note(SqliteFileTrouble::Open, w->kind, errnoAfter);
    return rc;
}

int xDelete(sqlite3_vfs *vfs, const char *name, int syncDir) { return root(vfs)->xDelete(root(vfs), name, syncDir); }
int xAccess(sqlite3_vfs *vfs, const char *name, int flags, int *out)
{
    return root(vfs)->xAccess(root(vfs), name, flags, out);
}
int xFullPathname(sqlite3_vfs *vfs, const char *name, int size, char *out)
{
    return root(vfs)->xFullPathname(root(vfs), name, size, out);
}
void *xDlOpen(sqlite3_vfs *vfs, const char *name) { return root(vfs)->xDlOpen(root(vfs), name); }
void xDlError(sqlite3_vfs *vfs, int size, char *out) { root(vfs)->xDlError(root(vfs), size, out); }
void (*xDlSym(sqlite3_vfs *vfs, void *library, const char *symbol))(void)
{
    return root(vfs)->xDlSym(root(vfs), library, symbol);
}
void xDlClose(sqlite3_vfs *vfs, void *library) { root(vfs)->xDlClose(root(vfs), library); }
int xRandomness(sqlite3_vfs *vfs, int size, char *out) { return root(vfs)->xRandomness(root(vfs), size, out); }
int xSleep(sqlite3_vfs *vfs, int microseconds) { return root(vfs)->xSleep(root(vfs), microseconds); }
int xCurrentTime(sqlite3_vfs *vfs, double *now) { return root(vfs)->xCurrentTime(root(vfs), now); }
int xGetLastError(sqlite3_vfs *vfs, int size, char *out) { return root(vfs)->xGetLastError(root(vfs), size, out); }
int xCurrentTimeInt64(sqlite3_vfs *vfs, sqlite3_int64 *now) { return root(vfs)->xCurrentTimeInt64(root(vfs), now); }
int xSetSystemCall(sqlite3_vfs *vfs, const char *name, sqlite3_syscall_ptr call)
{
    return root(vfs)->xSetSystemCall(root(vfs), name, call);
}
sqlite3_syscall_ptr xGetSystemCall(sqlite3_vfs *vfs, const char *name)
{
    return root(vfs)->xGetSystemCall(root(vfs), name);
}
const char *xNextSystemCall(sqlite3_vfs *vfs, const char *name) { return root(vfs)->xNextSystemCall(root(vfs), name); }

} // namespace

void watchSqliteFiles()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs *system = sqlite3_vfs_find(nullptr);
        if (!system)
            return;
        static sqlite3_vfs vfs{};
        vfs.iVersion = system->iVersion < 3 ? system->iVersion : 3;
        // Rounded up so that the default layer's file starts aligned.
        vfs.szOsFile = int((sizeof(WatchedFile) + 7) / 8 * 8) + system->szOsFile;
        vfs.mxPathname = system->mxPathname;
        vfs.zName = "quovant";
        vfs.pAppData = system;
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        if (vfs.iVersion >= 2)
            vfs.xCurrentTimeInt64 = system->xCurrentTimeInt64 ? xCurrentTimeInt64 : nullptr;
        if (vfs.iVersion >= 3) {
            vfs.xSetSystemCall = system->xSetSystemCall ? xSetSystemCall : nullptr;
            vfs.xGetSystemCall = system->xGetSystemCall ? xGetSystemCall : nullptr;
            vfs.xNextSystemCall = system->xNextSystemCall ? xNextSystemCall : nullptr;
        }
        sqlite3_vfs_register(&vfs, 1);
    });
}

void forgetSqliteFileTrouble() { t_trouble = {}; }

SqliteFileTrouble sqliteFileTrouble() { return t_trouble; }

} // namespace qv::data
