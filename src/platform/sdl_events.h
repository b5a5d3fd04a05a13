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
    SDL_EVENT_PAD_BUTTON_DOWN = 5,
    SDL_EVENT_PAD_BUTTON_UP = 6,
    SDL_EVENT_PAD_AXIS = 7,  // value: -32768 .. 32767
    SDL_EVENT_PAD_HAT = 8,   // value: the hat bits below
};

// A hat's position: one bit per direction, two for a diagonal, 0 centred.
enum sdl_hat_bits { SDL_HAT_BIT_UP = 1, SDL_HAT_BIT_RIGHT = 2, SDL_HAT_BIT_DOWN = 4, SDL_HAT_BIT_LEFT = 8 };

struct sdl_event {
    int type;   // sdl_event_type
    int key;    // key events: the key symbol (platform/keys.h)
    int alt;    // key down: 1 when an Alt key was held with it
    int w, h;   // resize: the new size
    int pad;    // pad events: the pad (0 .. sdl_joystick_count() - 1)
    int index;  // pad events: the button, axis or hat
    int value;  // axis and hat events: the new position
};

// The event pump, whenever it runs: takes the next pending event; 0 when
// none is left. Events of other kinds are dropped.
int sdl_next_event(sdl_event *out);

// The key-binding menu: upper-case display name of a key (static buffer);
// the empty text for a number that is no key.
const char *sdl_key_name(int key);

#endif
