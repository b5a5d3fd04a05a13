// Pad events as presses and releases; see pad_input.h.
#include "ui/pad_input.h"

#include "engine/controls.h"
#include "platform/keys.h"

// Turns pad events into presses and releases of pad codes, and looks those codes up in a fixed
// layout for play and menus. pad_translate compares an event with what pad_state says is held, so
// an unchanged input yields no action, and sends changes through press and release, which also
// keep the list of held layout directions. The same pad_state must therefore be passed for a pad
// from one event to the next, until pad_release_all empties it.
int pad_layout_control(int code)
{
    if (!pad_code_valid(code))
        return -1;
    const int index = pad_code_index(code);
    const int sub = pad_code_sub(code);
    switch (pad_code_kind(code)) {
    case PAD_HAT:
        if (index != 0)
            return -1;
        return sub == PAD_HAT_UP ? CONTROL_UP : sub == PAD_HAT_RIGHT ? CONTROL_RIGHT : sub == PAD_HAT_DOWN ? CONTROL_DOWN : CONTROL_LEFT;
    case PAD_AXIS:
        if (index == 0)
            return sub == PAD_AXIS_MINUS ? CONTROL_LEFT : CONTROL_RIGHT;
        if (index == 1)
            return sub == PAD_AXIS_MINUS ? CONTROL_UP : CONTROL_DOWN;
        return -1;
    default:
        switch (index) {
        case 0: return CONTROL_DIG;
        case 4: return CONTROL_PREVIOUS_ITEM;
        case 5: return CONTROL_NEXT_ITEM;
        case 7: return PAD_LAYOUT_MENU;
        default: return -1;
        }
    }
}

int pad_menu_key(int code)
{
    // Indexed by the control itself, so the controls must count from 0 in the order up, right,
    // down, left.
    static const int cursor[4] = {KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_LEFT};
    const int control = pad_layout_control(code);
    if (control >= CONTROL_UP && control <= CONTROL_LEFT)
        return cursor[control];
    if (pad_code_valid(code) && pad_code_kind(code) == PAD_BUTTON) {
        if (pad_code_index(code) == 0)
            return KEY_RETURN;
        if (pad_code_index(code) == 1)
            return KEY_F11;
    }
    return code;
}

namespace {

struct action_list {
    pad_action *out;
    int max;
    int n;
    void add(int code, int down)
    {
        // Negative codes and actions beyond max are dropped silently. One event gives at most
        // five: four hat bits changing and one direction pressed again.
        if (code >= 0 && n < max)
            out[n++] = {code, down};
    }
};

bool is_layout_dir(int code)
{
    int c = pad_layout_control(code);
    return c >= CONTROL_UP && c <= CONTROL_LEFT;
}

void dirs_remove(pad_state *s, int code)
{
    // Closes the gap in place and keeps the order, so the last entry stays the newest; a code not
    // in the list changes nothing.
    int k = 0;
    for (int i = 0; i < s->dirs_num; i++)
        if (s->dirs[i] != code)
            s->dirs[k++] = s->dirs[i];
    s->dirs_num = k;
}

void press(pad_state *s, action_list &a, int code)
{
    if (is_layout_dir(code)) {
        // Removing the code first keeps it in the list once, at the newest end. With eight already
        // held, the press is still reported but not remembered.
        dirs_remove(s, code);
        if (s->dirs_num < 8)
            s->dirs[s->dirs_num++] = code;
    }
    a.add(code, 1);
}

void release(pad_state *s, action_list &a, int code)
{
    if (is_layout_dir(code))
        dirs_remove(s, code);
    a.add(code, 0);
}

int axis_side(int old, int v)
{
    if (v >= PAD_AXIS_PRESS)
        return 1;
    if (v <= -PAD_AXIS_PRESS)
        return -1;
    // Between the two thresholds the old side decides: 13000 stays 1 if it was 1 but stays 0 if it
    // was 0, and 12000 gives 0 either way.
    if (old == 1 && v >= PAD_AXIS_RELEASE)
        return 1;
    if (old == -1 && v <= -PAD_AXIS_RELEASE)
        return -1;
    return 0;
}

}  // namespace

int pad_translate(pad_state *s, int pad, const sdl_event &event, pad_action *out, int max)
{
    action_list a = {out, max, 0};
    const int i = event.index;
    if (i < 0 || i >= PAD_INPUTS_MAX)
        return 0;
    bool dir_pressed = false, dir_released = false;
    switch (event.type) {
    case SDL_EVENT_PAD_BUTTON_DOWN:
    case SDL_EVENT_PAD_BUTTON_UP: {
        const int down = event.type == SDL_EVENT_PAD_BUTTON_DOWN;
        if (s->button[i] == down)
            break;
        s->button[i] = (uint8_t)down;
        const int code = pad_code(pad, PAD_BUTTON, i, 0);
        if (down)
            press(s, a, code);
        else
            release(s, a, code);
        break;
    }
    case SDL_EVENT_PAD_AXIS: {
        const int old = s->axis[i];
        const int now = axis_side(old, event.value);
        if (now == old)
            break;
        s->axis[i] = (int8_t)now;
        // A stick thrown straight across goes from 1 to -1 in one event, so the old side is
        // released before the new one is pressed.
        if (old != 0) {
            const int code = pad_code(pad, PAD_AXIS, i, old > 0 ? PAD_AXIS_PLUS : PAD_AXIS_MINUS);
            dir_released = is_layout_dir(code);
            release(s, a, code);
        }
        if (now != 0) {
            const int code = pad_code(pad, PAD_AXIS, i, now > 0 ? PAD_AXIS_PLUS : PAD_AXIS_MINUS);
            dir_pressed = is_layout_dir(code);
            press(s, a, code);
        }
        break;
    }
    case SDL_EVENT_PAD_HAT: {
        const int old = s->hat[i];
        const int now = event.value & 15;
        s->hat[i] = (uint8_t)now;
        // Releases go out before presses. From bits 3 to 6, direction 0 is released and direction
        // 2 pressed, while direction 1 stays held without an action.
        for (int d = 0; d < 4; d++)
            if ((old & (1 << d)) && !(now & (1 << d))) {
                const int code = pad_code(pad, PAD_HAT, i, d);
                dir_released = dir_released || is_layout_dir(code);
                release(s, a, code);
            }
        for (int d = 0; d < 4; d++)
            if (!(old & (1 << d)) && (now & (1 << d))) {
                const int code = pad_code(pad, PAD_HAT, i, d);
                dir_pressed = dir_pressed || is_layout_dir(code);
                press(s, a, code);
            }
        break;
    }
    default:
        break;
    }
    // The held direction may come from another hat or axis input of this pad. It goes straight to
    // add because it is already last in the list.
    if (dir_released && !dir_pressed && s->dirs_num > 0)
        a.add(s->dirs[s->dirs_num - 1], 1);
    return a.n;
}

int pad_release_all(pad_state *s, int pad, pad_action *out, int max)
{
    action_list a = {out, max, 0};
    for (int i = 0; i < PAD_INPUTS_MAX; i++) {
        if (s->button[i])
            a.add(pad_code(pad, PAD_BUTTON, i, 0), 0);
        if (s->axis[i] != 0)
            a.add(pad_code(pad, PAD_AXIS, i, s->axis[i] > 0 ? PAD_AXIS_PLUS : PAD_AXIS_MINUS), 0);
        for (int d = 0; d < 4; d++)
            if (s->hat[i] & (1 << d))
                a.add(pad_code(pad, PAD_HAT, i, d), 0);
    }
    *s = pad_state{};
    return a.n;
}
