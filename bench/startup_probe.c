/* Preloaded into the game by the start-up benchmark. The start time comes
 * from the parent (KORVADEL_PROBE_T0, CLOCK_MONOTONIC nanoseconds taken just
 * before the process was spawned); at the first main-menu frame, that is the
 * first SDL_Flip after "gfx/logo.png" was loaded (or the very first flip
 * with KORVADEL_PROBE_ANY_FLIP=1), the elapsed nanoseconds are written to
 * the file KORVADEL_PROBE_OUT and the process ends with status 0. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int menu_entered = 0;

static long long now_ns(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void *IMG_Load(const char *file)
{
    static void *(*real)(const char *) = NULL;
    if (real == NULL)
        real = (void *(*)(const char *))dlsym(RTLD_NEXT, "IMG_Load");
    size_t n = strlen(file);
    const char *logo = "gfx/logo.png";
    if (n >= strlen(logo) && strcmp(file + n - strlen(logo), logo) == 0)
        menu_entered = 1;
    return real(file);
}

int SDL_Flip(void *screen)
{
    static int (*real)(void *) = NULL;
    if (real == NULL)
        real = (int (*)(void *))dlsym(RTLD_NEXT, "SDL_Flip");
    int r = real(screen);
    const char *any = getenv("KORVADEL_PROBE_ANY_FLIP");
    if (menu_entered || (any != NULL && strcmp(any, "1") == 0)) {
        const char *t0 = getenv("KORVADEL_PROBE_T0");
        const char *out = getenv("KORVADEL_PROBE_OUT");
        if (t0 != NULL && out != NULL) {
            FILE *f = fopen(out, "w");
            if (f != NULL) {
                fprintf(f, "%lld\n", now_ns() - atoll(t0));
                fclose(f);
            }
        }
        _exit(0);
    }
    return r;
}
