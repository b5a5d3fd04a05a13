// Events and keyboard: the event pump, latched key flags, function keys, a
// blocking key wait and key names.
#ifndef KORVADEL_SDL_EVENTS_H
#define KORVADEL_SDL_EVENTS_H

#include "engine/edge.h"  // sdl_reset_keyboard

extern int sdl_last_key;
extern int sdl_key_q;      // raised by Escape
extern int sdl_key_esc;    // raised by F11
extern int sdl_key_space;  // raised by Space

// The play loop once per tick, the menus while they wait: handles every
// pending event (resize, key up, quit, key down with the function keys).
void sdl_poll_events();
// Dialogs and menus: the first key pressed after the call.
int sdl_get_key();
int sdl_esc_pressed();
int sdl_q_pressed();
int sdl_space_pressed();
// The key-binding menu: upper-case display name of a key (static buffer).
const char *sdl_key_name(int key);

#endif
