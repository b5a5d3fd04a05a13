/* Preloaded into a program by the write-step tests: every call that changes
 * a file (an fopen for writing, fsync, rename, link, unlink, remove) is one
 * step, counted from 1.
 *     KORVADEL_KILL_AT=K    the process is killed (SIGKILL) instead of step K
 *     KORVADEL_FULL_FROM=K  a full disk from step K on: each writing step
 *                           fails with ENOSPC; unlink and remove still work
 *     KORVADEL_STEPS_LOG=P  the number of steps taken is written to P at exit
 */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <dlfcn.h>
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long steps = 0;

static long env_number(const char *name)
{
    const char *v = getenv(name);
    return v != NULL ? atol(v) : 0;
}

/* 1 when the step may go ahead, 0 when it fails for a full disk. */
static int step(int frees_space)
{
    steps++;
    long kill_at = env_number("KORVADEL_KILL_AT");
    if (kill_at > 0 && steps == kill_at)
        raise(SIGKILL);
    long full_from = env_number("KORVADEL_FULL_FROM");
    if (full_from > 0 && steps >= full_from && !frees_space) {
        errno = ENOSPC;
        return 0;
    }
    return 1;
}

__attribute__((destructor)) static void log_steps(void)
{
    const char *path = getenv("KORVADEL_STEPS_LOG");
    if (path == NULL)
        return;
    FILE *(*real_fopen)(const char *, const char *) = (FILE * (*)(const char *, const char *))dlsym(RTLD_NEXT, "fopen");
    FILE *f = real_fopen(path, "w");
    if (f != NULL) {
        fprintf(f, "%ld\n", steps);
        fclose(f);
    }
}

static int writes(const char *mode) { return strpbrk(mode, "wa+") != NULL; }

typedef FILE *(*fopen_fn)(const char *, const char *);
typedef int (*fd_fn)(int);
typedef int (*two_paths_fn)(const char *, const char *);
typedef int (*path_fn)(const char *);

#define REAL(name, type)                      \
    static type real = NULL;                  \
    if (real == NULL)                         \
        real = (type)dlsym(RTLD_NEXT, name)

FILE *fopen(const char *path, const char *mode)
{
    REAL("fopen", fopen_fn);
    if (writes(mode) && !step(0))
        return NULL;
    return real(path, mode);
}

FILE *fopen64(const char *path, const char *mode)
{
    REAL("fopen64", fopen_fn);
    if (writes(mode) && !step(0))
        return NULL;
    return real(path, mode);
}

int fsync(int fd)
{
    REAL("fsync", fd_fn);
    if (!step(0))
        return -1;
    return real(fd);
}

int rename(const char *from, const char *to)
{
    REAL("rename", two_paths_fn);
    if (!step(0))
        return -1;
    return real(from, to);
}

int link(const char *from, const char *to)
{
    REAL("link", two_paths_fn);
    if (!step(0))
        return -1;
    return real(from, to);
}

int unlink(const char *path)
{
    REAL("unlink", path_fn);
    step(1);
    return real(path);
}

int remove(const char *path)
{
    REAL("remove", path_fn);
    step(1);
    return real(path);
}
