// What the keys mean: the event pump that every wait and every tick runs.
// It turns the platform's plain events into the players' input records,
// the latched flags of the dialogs and menus, and the function keys.
#ifndef KORVADEL_EVENTS_H
#define KORVADEL_EVENTS_H

#include "engine/edge.h"  // sdl_reset_keyboard
#include "engine/input.h"
#include "platform/sdl_events.h"

extern int sdl_last_key;
extern int sdl_key_q;      // raised by Escape
extern int sdl_key_esc;    // raised by F11
extern int sdl_key_space;  // raised by Space

// The keyboard's input records: the key events since the level start land
// here; the play loop hands them to the simulation once per tick.
extern tick_input keyboard_input;

// The menus: what player p's keys hold right now, as player_get_dir tells
// it of a player in play.
void keyboard_get_dir(int p, int *dx, int *dy, int *dig);

// The play loop once per tick, the menus while they wait: handles every
// pending event (resize, key up, quit, key down with the function keys).
void sdl_poll_events();
// Dialogs and menus: the first key pressed after the call.
int sdl_get_key();
int sdl_esc_pressed();
int sdl_q_pressed();
int sdl_space_pressed();

#endif
