/* Preloaded into the game by the pad tests: virtual pads on the SDL 2
 * library that SDL 1.2's compatibility layer runs on. Before the game's
 * first SDL_Init the library opens the same SDL 2, starts its joystick
 * subsystem (and keeps it, so the game's own quits and re-inits of the
 * joystick subsystem see the same pads) and attaches KORVADEL_PADS virtual
 * pads (6 axes, 16 buttons, 1 hat each). Then a thread reads commands, one
 * a line, from the FIFO KORVADEL_PAD_FIFO:
 *     attach                   another pad (seen after the game looks again)
 *     detach N                 pad N (0-based, in the order attached) goes
 *     button N B 0|1, axis N A VALUE, hat N H BITS (1 up 2 right 4 down 8 left)
 * and every joystick event the game takes is appended to KORVADEL_PAD_LOG
 * as "joy N". The game itself has no test-only path. */
#ifndef _GNU_SOURCE
#define _GNU_SOURCE
#endif
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define SDL2_INIT_JOYSTICK 0x00000200u
#define SDL2_JOYSTICK_TYPE_GAMECONTROLLER 1
#define PADS 8

typedef struct sdl2_joystick sdl2_joystick;

static struct {
    void *lib;
    int (*init_subsystem)(uint32_t);
    int (*attach)(int type, int naxes, int nbuttons, int nhats);
    int (*detach)(int device_index);
    int (*num)(void);
    sdl2_joystick *(*open)(int device_index);
    void (*close)(sdl2_joystick *);
    int32_t (*instance_of)(sdl2_joystick *);
    int32_t (*device_instance)(int device_index);
    int (*set_axis)(sdl2_joystick *, int, int16_t);
    int (*set_button)(sdl2_joystick *, int, uint8_t);
    int (*set_hat)(sdl2_joystick *, int, uint8_t);
    const char *(*error)(void);
} s2;

static sdl2_joystick *pads[PADS];
static int pads_num = 0;
static int ready = 0;
static int quitting = 0;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static int log_fd = -2;

static void log_line(const char *line)
{
    if (log_fd == -2) {
        const char *path = getenv("KORVADEL_PAD_LOG");
        log_fd = path != NULL ? open(path, O_WRONLY | O_CREAT | O_APPEND, 0644) : -1;
    }
    if (log_fd >= 0 && write(log_fd, line, strlen(line)) < 0)
        log_fd = -1;
}

static void *sym(const char *name)
{
    void *f = dlsym(s2.lib, name);
    if (f == NULL) {
        fprintf(stderr, "virtual pads: no %s in SDL 2\n", name);
        exit(3);
    }
    return f;
}

static void attach_one(void)
{
    int index = s2.attach(SDL2_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
    if (index < 0 || pads_num >= PADS) {
        fprintf(stderr, "virtual pads: attach failed: %s\n", s2.error());
        return;
    }
    pads[pads_num++] = s2.open(index);
}

static void detach_one(int n)
{
    if (n < 0 || n >= pads_num || pads[n] == NULL)
        return;
    int32_t id = s2.instance_of(pads[n]);
    for (int i = 0; i < s2.num(); i++)
        if (s2.device_instance(i) == id) {
            s2.detach(i);
            break;
        }
    s2.close(pads[n]);
    pads[n] = NULL;
}

static void command(const char *line)
{
    int n = -1, a = 0, v = 0;
    pthread_mutex_lock(&lock);
    if (!quitting) {
        if (strncmp(line, "attach", 6) == 0)
            attach_one();
        else if (sscanf(line, "detach %d", &n) == 1)
            detach_one(n);
        else if (sscanf(line, "button %d %d %d", &n, &a, &v) == 3 && n >= 0 && n < pads_num && pads[n])
            s2.set_button(pads[n], a, (uint8_t)v);
        else if (sscanf(line, "axis %d %d %d", &n, &a, &v) == 3 && n >= 0 && n < pads_num && pads[n])
            s2.set_axis(pads[n], a, (int16_t)v);
        else if (sscanf(line, "hat %d %d %d", &n, &a, &v) == 3 && n >= 0 && n < pads_num && pads[n])
            s2.set_hat(pads[n], a, (uint8_t)v);
        else
            fprintf(stderr, "virtual pads: bad command (pads %d): %s", pads_num, line);
    }
    pthread_mutex_unlock(&lock);
}

static void *reader(void *arg)
{
    const char *path = arg;
    for (;;) {
        FILE *f = fopen(path, "r");  // waits for the test to open its end
        if (f == NULL)
            return NULL;
        char line[128];
        while (fgets(line, sizeof line, f) != NULL)
            command(line);
        fclose(f);
    }
}

static void setup(void)
{
    if (ready)
        return;
    ready = 1;
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    s2.lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
    if (s2.lib == NULL) {
        fprintf(stderr, "virtual pads: %s\n", dlerror());
        exit(3);
    }
    s2.init_subsystem = sym("SDL_InitSubSystem");
    s2.attach = sym("SDL_JoystickAttachVirtual");
    s2.detach = sym("SDL_JoystickDetachVirtual");
    s2.num = sym("SDL_NumJoysticks");
    s2.open = sym("SDL_JoystickOpen");
    s2.close = sym("SDL_JoystickClose");
    s2.instance_of = sym("SDL_JoystickInstanceID");
    s2.device_instance = sym("SDL_JoystickGetDeviceInstanceID");
    s2.set_axis = sym("SDL_JoystickSetVirtualAxis");
    s2.set_button = sym("SDL_JoystickSetVirtualButton");
    s2.set_hat = sym("SDL_JoystickSetVirtualHat");
    s2.error = sym("SDL_GetError");
    if (s2.init_subsystem(SDL2_INIT_JOYSTICK) != 0) {
        fprintf(stderr, "virtual pads: no joystick subsystem: %s\n", s2.error());
        exit(3);
    }
    const char *n = getenv("KORVADEL_PADS");
    for (int i = 0; n != NULL && i < atoi(n); i++)
        attach_one();
    if (getenv("KORVADEL_PAD_DEBUG") != NULL)
        fprintf(stderr, "virtual pads: %d joysticks in SDL 2\n", s2.num());
    const char *fifo = getenv("KORVADEL_PAD_FIFO");
    if (fifo != NULL) {
        pthread_t t;
        pthread_create(&t, NULL, reader, (void *)fifo);
        pthread_detach(t);
    }
}

#define REAL(name) \
    static __typeof__(&name) real = NULL; \
    if (real == NULL) \
        real = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

int SDL_Init(Uint32 flags)
{
    REAL(SDL_Init);
    setup();
    return real(flags);
}

int SDL_InitSubSystem(Uint32 flags)
{
    REAL(SDL_InitSubSystem);
    setup();
    return real(flags);
}

void SDL_QuitSubSystem(Uint32 flags)
{
    REAL(SDL_QuitSubSystem);
    real(flags);  // SDL 2 keeps its joysticks: this library holds them too
}

void SDL_Quit(void)
{
    REAL(SDL_Quit);
    pthread_mutex_lock(&lock);
    quitting = 1;
    pthread_mutex_unlock(&lock);
    real();
}

int SDL_PollEvent(SDL_Event *event)
{
    REAL(SDL_PollEvent);
    int r = real(event);
    if (r == 1 && event != NULL) {
        char line[64] = "";
        switch (event->type) {
        case SDL_JOYAXISMOTION:
            snprintf(line, sizeof line, "joy %d axis %d %d\n", event->jaxis.which, event->jaxis.axis, event->jaxis.value);
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            snprintf(line, sizeof line, "joy %d button %d %d\n", event->jbutton.which, event->jbutton.button,
                     event->type == SDL_JOYBUTTONDOWN);
            break;
        case SDL_JOYHATMOTION:
            snprintf(line, sizeof line, "joy %d hat %d %d\n", event->jhat.which, event->jhat.hat, event->jhat.value);
            break;
        default:
            break;
        }
        if (line[0] != '\0')
            log_line(line);
    }
    return r;
}
