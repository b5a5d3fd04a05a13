/* Preloaded into the game by measure.sh: appends the monotonic times at
 * which every SDL_Flip (or SDL_UpdateRects of a frame's changes) begins and ends, in microseconds, to the file
 * KORVADEL_FLIP_LOG. The game itself is unchanged. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int log_fd = -2;
static int in_flip = 0;

static long long micros(const struct timespec *t) { return (long long)t->tv_sec * 1000000LL + t->tv_nsec / 1000; }

static void log_push(const struct timespec *before)
{
    if (log_fd == -2) {
        const char *path = getenv("KORVADEL_FLIP_LOG");
        log_fd = path != NULL ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    if (log_fd >= 0) {
        struct timespec t;
        clock_gettime(CLOCK_MONOTONIC, &t);
        char line[48];
        int n = snprintf(line, sizeof line, "%lld %lld\n", micros(before), micros(&t));
        if (write(log_fd, line, (size_t)n) < 0)
            log_fd = -1;
    }
}

int SDL_Flip(SDL_Surface *screen)
{
    static int (*real)(SDL_Surface *) = NULL;
    if (real == NULL)
        real = (int (*)(SDL_Surface *))dlsym(RTLD_NEXT, "SDL_Flip");
    struct timespec before;
    clock_gettime(CLOCK_MONOTONIC, &before);
    in_flip = 1;
    int r = real(screen);
    in_flip = 0;
    log_push(&before);
    return r;
}

/* A frame of play that pushes only its changed parts is a flip too. */
void SDL_UpdateRects(SDL_Surface *screen, int numrects, SDL_Rect *rects)
{
    static void (*real)(SDL_Surface *, int, SDL_Rect *) = NULL;
    if (real == NULL)
        real = (void (*)(SDL_Surface *, int, SDL_Rect *))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    struct timespec before;
    clock_gettime(CLOCK_MONOTONIC, &before);
    real(screen, numrects, rects);
    if (!in_flip)
        log_push(&before);
}
