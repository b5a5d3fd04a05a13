// SDL 1.2's joysticks; see sdl_joystick.h.
#include "platform/sdl_joystick.h"

#include <SDL.h>
#include <cstdlib>

// Keeps the open pads in one static table and notes whether the joystick subsystem was started
// here, so that closing quits it only then. Opening closes what was open and starts the subsystem
// again, except on the first open after an early start, which takes over that start's result. The
// functions that ask about one pad check its index against the number open.
#define JOYSTICKS_MAX 8

static SDL_Joystick *joysticks[JOYSTICKS_MAX];
static int joysticks_num = 0;
static bool close_registered = false;
static bool subsystem_started = false;  // by us: quit only what we started

static bool started_ahead = false;  // and not yet used by an open_all
static bool start_failed = false;

void sdl_joystick_start_ahead()
{
    if (subsystem_started || started_ahead)
        return;
    started_ahead = true;
    start_failed = SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0;
    subsystem_started = !start_failed;
}

int sdl_joystick_open_all(int max)
{
    // Read before started_ahead is cleared, so an early start serves one open only.
    const bool ahead = started_ahead && joysticks_num == 0;
    started_ahead = false;
    if (!ahead)
        sdl_joystick_close_all();
    if (!close_registered) {
        atexit(sdl_joystick_close_all);  // before SDL_Quit, which was registered first
        close_registered = true;
    }
    if (max > JOYSTICKS_MAX)
        max = JOYSTICKS_MAX;
    // A failed early start gives 0 pads here without a second try; the next call starts the
    // subsystem anew.
    if (ahead ? start_failed : SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
        return 0;
    subsystem_started = true;
    int present = SDL_NumJoysticks();
    for (int i = 0; i < present && joysticks_num < max; i++) {
        SDL_Joystick *j = SDL_JoystickOpen(i);
        if (j == nullptr)
            break;  // indices must stay those of the events
        // The table fills from 0 without gaps, so slot i is SDL's device i, as sdl_joystick_name
        // relies on.
        joysticks[joysticks_num++] = j;
    }
    SDL_JoystickEventState(SDL_ENABLE);
    return joysticks_num;
}

void sdl_joystick_close_all()
{
    for (int i = 0; i < joysticks_num; i++)
        SDL_JoystickClose(joysticks[i]);
    joysticks_num = 0;
    if (subsystem_started)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    subsystem_started = false;
}

int sdl_joystick_count() { return joysticks_num; }

const char *sdl_joystick_name(int i)
{
    if (i < 0 || i >= joysticks_num)
        return "";
    const char *name = SDL_JoystickName(i);
    return name != nullptr ? name : "";
}

void sdl_joystick_sizes(int i, int *axes, int *buttons, int *hats)
{
    *axes = *buttons = *hats = 0;
    if (i < 0 || i >= joysticks_num)
        return;
    *axes = SDL_JoystickNumAxes(joysticks[i]);
    *buttons = SDL_JoystickNumButtons(joysticks[i]);
    *hats = SDL_JoystickNumHats(joysticks[i]);
}
