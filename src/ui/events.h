// What the keys mean: the event pump that every wait and every tick runs.
// It turns the platform's plain events into the players' input records,
// the latched flags of the dialogs and menus, and the function keys.
#ifndef KORVADEL_EVENTS_H
#define KORVADEL_EVENTS_H

#include "engine/input.h"
#include "platform/sdl_events.h"

// Handles pending events, then clears the latched key flags.
void sdl_reset_keyboard();

extern int sdl_last_key;
// 1 when sdl_last_key came from the key repeat of a key held down.
extern int sdl_last_key_repeated;
extern int sdl_last_pad;   // the pad code of the latest pad press (engine/pad_codes.h)
extern int sdl_key_q;      // raised by Escape
extern int sdl_key_esc;    // raised by F11
extern int sdl_key_space;  // raised by Space
extern int sdl_key_pause;  // raised by P
extern int sdl_key_help;   // raised by F1

// A network game takes Escape and the level keys F9 to F11 to send them to
// the other machines: 1 when it took the key. Null otherwise.
extern int (*sdl_level_key_hook)(int key);

// The keyboard's input records: the key and pad events since the level
// start land here; the play loop hands them to the simulation once per
// tick. A key or pad input pressed and released between two polls still
// shows here as pressed until the next poll, so each tick sees every tap.
extern tick_input keyboard_input;

// The menus: what player p's keys hold right now, as player_get_dir tells
// it of a player in play.
void keyboard_get_dir(int p, int *dx, int *dy, int *dig);

// The play loop once per tick, the menus while they wait: handles every
// pending event (resize, key up, quit, key down with the function keys).
void sdl_poll_events();
// Dialogs and menus: the first key pressed after the call. A pad input ends
// the wait too and comes back as the key it stands for in the menus (the
// cursor keys, Return for button 0, F11 for button 1, which also raises the
// F11 flag), or as its pad code.
int sdl_get_key();
// What sdl_get_key gives for the presses since the last reset, 0 for none.
int sdl_pressed_key();
// 1: sdl_get_key gives every pad input as its pad code (the key definition).
void events_pad_raw(int raw);
// The name of a key (sdl_key_name) or of a pad input ("PAD1 BUTTON 3").
const char *sdl_input_name(int code);

// Opens the pads present again (the first eight), after letting go of
// whatever the old ones held; with the debug switch on it lists them.
void pads_rescan();
void pads_close();
int sdl_esc_pressed();
int sdl_q_pressed();
int sdl_space_pressed();

#endif
