/* Preloaded into the game by the end-to-end flows: every key event the game
 * takes from SDL's queue is appended to the file KORVADEL_EVENT_LOG as
 * "down <key>" or "up <key>", and every frame shown (SDL_Flip, or SDL_UpdateRects
 * of the changed parts of a frame) as "flip". The game itself is unchanged; the flows use
 * the log to release a key right after the game has seen it pressed, since
 * the main menu and the players act on held keys once per pass. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int log_fd = -2;

static void log_line(const char *line)
{
    if (log_fd == -2) {
        const char *path = getenv("KORVADEL_EVENT_LOG");
        log_fd = path != NULL ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    if (log_fd >= 0 && write(log_fd, line, strlen(line)) < 0)
        log_fd = -1;
}

static void log_event(const SDL_Event *e)
{
    if (e->type != SDL_KEYDOWN && e->type != SDL_KEYUP)
        return;
    char line[64];
    snprintf(line, sizeof line, "%s %d\n", e->type == SDL_KEYDOWN ? "down" : "up", (int)e->key.keysym.sym);
    log_line(line);
}

/* Every shown frame, so the flows know when a screen is up and polling. */
static int in_flip = 0;

int SDL_Flip(SDL_Surface *screen)
{
    static int (*real)(SDL_Surface *) = NULL;
    if (real == NULL)
        real = (int (*)(SDL_Surface *))dlsym(RTLD_NEXT, "SDL_Flip");
    in_flip = 1;
    int r = real(screen);
    in_flip = 0;
    log_line("flip\n");
    return r;
}

/* A frame of play shows only what changed; once, whatever SDL_Flip calls. */
void SDL_UpdateRects(SDL_Surface *screen, int numrects, SDL_Rect *rects)
{
    static void (*real)(SDL_Surface *, int, SDL_Rect *) = NULL;
    if (real == NULL)
        real = (void (*)(SDL_Surface *, int, SDL_Rect *))dlsym(RTLD_NEXT, "SDL_UpdateRects");
    real(screen, numrects, rects);
    if (!in_flip)
        log_line("flip\n");
}

int SDL_PollEvent(SDL_Event *event)
{
    static int (*real)(SDL_Event *) = NULL;
    if (real == NULL)
        real = (int (*)(SDL_Event *))dlsym(RTLD_NEXT, "SDL_PollEvent");
    int r = real(event);
    if (r == 1 && event != NULL)
        log_event(event);
    return r;
}
