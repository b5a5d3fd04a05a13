/* Preloaded into the installed game by the package test, which runs it on
 * SDL's dummy video driver where no key ever comes: this plays a script of
 * key events into the game's event polls instead. The script file named by
 * KORVADEL_KEY_SCRIPT holds one event a line,
 *     WAIT down|up KEY      or      WAIT quit
 * where WAIT counts the game's event polls (one pass of its loop each,
 * whatever the clock says) since the last scripted event and KEY is an SDL
 * key number. At most one scripted event comes per poll, so a "0 up" after a
 * "down" is seen one pass later, as a short press. Lines starting with '#'
 * are comments. The game itself is unchanged. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define SCRIPT_MAX 512

struct scripted {
    int wait;
    int type; /* SDL_KEYDOWN, SDL_KEYUP or SDL_QUIT */
    int key;
};

static struct scripted script[SCRIPT_MAX];
static int script_len = -1;
static int script_pos = 0;
static int polls_waited = 0;
static int in_batch = 0;

static void load_script(void)
{
    script_len = 0;
    const char *path = getenv("KORVADEL_KEY_SCRIPT");
    FILE *f = path != NULL ? fopen(path, "r") : NULL;
    if (f == NULL) {
        fprintf(stderr, "key script: can not read %s\n", path != NULL ? path : "(KORVADEL_KEY_SCRIPT unset)");
        return;
    }
    char line[128], what[16];
    int wait, key;
    while (script_len < SCRIPT_MAX && fgets(line, sizeof line, f) != NULL) {
        if (line[0] == '#' || line[0] == '\n')
            continue;
        key = 0;
        int n = sscanf(line, "%d %15s %d", &wait, what, &key);
        struct scripted *s = &script[script_len];
        s->wait = wait;
        s->key = key;
        if (n >= 2 && strcmp(what, "quit") == 0)
            s->type = SDL_QUIT;
        else if (n == 3 && strcmp(what, "down") == 0)
            s->type = SDL_KEYDOWN;
        else if (n == 3 && strcmp(what, "up") == 0)
            s->type = SDL_KEYUP;
        else {
            fprintf(stderr, "key script: bad line: %s", line);
            continue;
        }
        script_len++;
    }
    fclose(f);
}

int SDL_PollEvent(SDL_Event *event)
{
    static int (*real)(SDL_Event *) = NULL;
    if (real == NULL)
        real = (int (*)(SDL_Event *))dlsym(RTLD_NEXT, "SDL_PollEvent");
    if (script_len < 0)
        load_script();
    /* A new poll of the game begins with the first call after an empty one. */
    if (!in_batch) {
        in_batch = 1;
        if (script_pos < script_len && polls_waited++ >= script[script_pos].wait && event != NULL) {
            const struct scripted *s = &script[script_pos++];
            polls_waited = 0;
            memset(event, 0, sizeof *event);
            event->type = (Uint8)s->type;
            if (s->type != SDL_QUIT) {
                event->key.type = (Uint8)s->type;
                event->key.state = s->type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
                event->key.keysym.sym = (SDLKey)s->key;
            }
            fprintf(stderr, "key script: %d %s %d\n", script_pos,
                    s->type == SDL_QUIT ? "quit" : s->type == SDL_KEYDOWN ? "down" : "up", s->key);
            return 1;
        }
    }
    int r = real(event);
    if (r == 0)
        in_batch = 0;
    return r;
}
