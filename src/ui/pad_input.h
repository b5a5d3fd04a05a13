// What a pad's raw events mean: axes become presses and releases of their
// two directions (a dead zone of half the range, with hysteresis so a stick
// resting near the edge does not flicker), a hat's bits become presses and
// releases of its four directions, and every input is a pad code
// (engine/pad_codes.h) that binds like a key. The fixed layout of a pad
// that drives a player: hat and first stick for the directions, button 0
// dig, buttons 4 and 5 the items, button 7 the back-to-menu question.
#ifndef KORVADEL_PAD_INPUT_H
#define KORVADEL_PAD_INPUT_H

#include <cstdint>

#include "engine/pad_codes.h"
#include "platform/sdl_events.h"

// An axis direction is pressed at half the range and released below this.
#define PAD_AXIS_PRESS 16384
#define PAD_AXIS_RELEASE 12288

// What one pad holds now.
struct pad_state {
    int8_t axis[PAD_INPUTS_MAX];     // -1, 0 or +1: the direction held
    uint8_t hat[PAD_INPUTS_MAX];     // sdl_hat_bits held
    uint8_t button[PAD_INPUTS_MAX];  // 1 while down
    int dirs[8];                     // direction codes of the layout held, oldest first
    int dirs_num;
};

struct pad_action {
    int code;  // a pad code
    int down;  // 1 pressed, 0 released
};
#define PAD_ACTIONS_MAX 16

// The presses and releases one event of pad `pad` gives (event.pad is not
// read). When a direction of the layout is let go while another one of the
// same pad is still held, that one is pressed again, so rolling the d-pad
// or the stick from a diagonal back to one direction keeps moving.
int pad_translate(pad_state *s, int pad, const sdl_event &event, pad_action *out, int max);
// Releases of everything the pad holds (it has gone), and a clean state.
int pad_release_all(pad_state *s, int pad, pad_action *out, int max);

// What the fixed layout makes of a code: an input_control, PAD_LAYOUT_MENU
// for the back-to-menu button, -1 for nothing.
#define PAD_LAYOUT_MENU 100
int pad_layout_control(int code);

// The menus: the key a pad input stands for (cursor keys for the directions,
// Return for button 0, F11 for button 1), or the code itself.
int pad_menu_key(int code);

#endif
