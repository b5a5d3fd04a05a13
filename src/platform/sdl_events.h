// Events: SDL's event queue translated into plain events, and key names.
// What a key means is decided above this layer (ui/events.h).
#ifndef KORVADEL_SDL_EVENTS_H
#define KORVADEL_SDL_EVENTS_H

#include "platform/keys.h"

enum sdl_event_type {
    SDL_EVENT_KEY_DOWN = 1,
    SDL_EVENT_KEY_UP = 2,
    SDL_EVENT_QUIT = 3,    // the window was closed
    SDL_EVENT_RESIZE = 4,  // the window got a new size
};

struct sdl_event {
    int type;  // sdl_event_type
    int key;   // key events: the key symbol (platform/keys.h)
    int w, h;  // resize: the new size
};

// The event pump, whenever it runs: takes the next pending event; 0 when
// none is left. Events of other kinds are dropped.
int sdl_next_event(sdl_event *out);

// The key-binding menu: upper-case display name of a key (static buffer).
const char *sdl_key_name(int key);

#endif
