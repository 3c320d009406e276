/* A disk that fails reads, for the tests: loaded into `quovant` with
 * LD_PRELOAD, it makes pread() of the files whose name holds
 * QUOVANT_FAILING_READS fail with EIO, as a failing disk or a network file
 * system's lost server does, once QUOVANT_FAILING_READS_AFTER reads of them
 * (none unless given) went through. SQLite reads its files, the database's
 * and its temporary ones, only this way. Built with the tests, never
 * installed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef ssize_t (*Pread)(int, void *, size_t, off_t);

static atomic_long matching;

static int failing(int fd)
{
    const char *part = getenv("QUOVANT_FAILING_READS");
    if (!part || !*part)
        return 0;
    char link[64];
    char name[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, name, sizeof name - 1);
    if (n <= 0)
        return 0;
    name[n] = '\0';
    if (!strstr(name, part))
        return 0;
    const char *after = getenv("QUOVANT_FAILING_READS_AFTER");
    return atomic_fetch_add(&matching, 1) >= (after ? atol(after) : 0);
}

static ssize_t readThrough(const char *symbol, int fd, void *buffer, size_t count, off_t offset)
{
    const int saved = errno; /* readlink's failure is no concern of the caller's */
    if (failing(fd)) {
        errno = EIO;
        return -1;
    }
    errno = saved;
    const Pread next = (Pread)dlsym(RTLD_NEXT, symbol);
    return next(fd, buffer, count, offset);
}

ssize_t pread(int fd, void *buffer, size_t count, off_t offset)
{
    return readThrough("pread", fd, buffer, count, offset);
}

ssize_t pread64(int fd, void *buffer, size_t count, off_t offset)
{
    return readThrough("pread64", fd, buffer, count, offset);
}
