// The event pump and the key flags; see events.h.
#include "ui/events.h"

#include <cstdio>
#include <cstdlib>

#include "app/game_world.h"
#include "engine/controls.h"

#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/tape_recorder.h"
#include "platform/sdl_joystick.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/menu.h"
#include "ui/pad_input.h"

int sdl_last_key = 0;
int sdl_last_key_repeated = 0;

// Keys held down now, so that the key repeat's presses can be told apart.
static unsigned char key_down[512];

static void note_key(int key, int down)
{
    if (key >= 0 && key < (int)sizeof key_down)
        key_down[key] = (unsigned char)down;
}

static int key_held(int key) { return key >= 0 && key < (int)sizeof key_down && key_down[key] != 0; }
int sdl_last_pad = 0;
int sdl_key_q = 0;
int sdl_key_esc = 0;
int sdl_key_space = 0;
int sdl_key_pause = 0;
int sdl_key_help = 0;
tick_input keyboard_input;
int (*sdl_level_key_hook)(int key) = nullptr;

// What is held right now. keyboard_input is the same but for the releases
// of inputs pressed during this poll: those wait for the next poll, so a tap
// between two ticks still acts in one tick, once.
static tick_input held_input;
// The pads' layout as the menus read it, every pad alike (player slot 0).
static tick_input menu_input;
static tick_input menu_held;
static int fresh[64];  // the codes pressed during this poll
static int fresh_num = 0;

static pad_state pads[PADS_MAX];
static int pad_raw = 0;

static bool pressed_this_poll(int code)
{
    for (int i = 0; i < fresh_num; i++)
        if (fresh[i] == code)
            return true;
    return false;
}

// A code going down or up in one set of records: the players' bindings,
// and for a pad code the fixed layout of the pad's player.
static void code_down(tick_input &in, tick_input &menu, int code)
{
    input_key_down(in, code);
    const int control = pad_layout_control(code);
    if (control < 0 || control >= CONTROLS)
        return;
    input_control_down(in, pad_player(pad_code_pad(code)), control);
    input_control_down(menu, 0, control);
}

static void code_up(tick_input &in, tick_input &menu, int code)
{
    input_key_up(in, code);
    const int control = pad_layout_control(code);
    if (control < 0 || control >= CONTROLS)
        return;
    input_control_up(in, pad_player(pad_code_pad(code)), control);
    input_control_up(menu, 0, control);
}

static void press_code(int code)
{
    if (!pressed_this_poll(code) && fresh_num < 64)
        fresh[fresh_num++] = code;
    code_down(held_input, menu_held, code);
    code_down(keyboard_input, menu_input, code);
}

static void release_code(int code)
{
    code_up(held_input, menu_held, code);
    if (!pressed_this_poll(code))
        code_up(keyboard_input, menu_input, code);
}

static void toggle_frozen(uint8_t bits)
{
    held_input.frozen ^= bits;
    keyboard_input.frozen ^= bits;
}

static void pad_actions(const pad_action *a, int n)
{
    for (int i = 0; i < n; i++) {
        if (!a[i].down) {
            release_code(a[i].code);
            continue;
        }
        sdl_last_pad = a[i].code;
        press_code(a[i].code);
        if (pad_layout_control(a[i].code) == PAD_LAYOUT_MENU)
            sdl_key_q = 1;  // as Escape
    }
}

static void pad_event(const sdl_event &event)
{
    if (event.pad < 0 || event.pad >= PADS_MAX)
        return;
    pad_action a[PAD_ACTIONS_MAX];
    pad_actions(a, pad_translate(&pads[event.pad], event.pad, event, a, PAD_ACTIONS_MAX));
}

void pads_rescan()
{
    // What the pads held is let go first: a pad that has gone must not
    // keep its player walking.
    for (int pad = 0; pad < PADS_MAX; pad++) {
        pad_action a[PAD_INPUTS_MAX * 6];
        pad_actions(a, pad_release_all(&pads[pad], pad, a, PAD_INPUTS_MAX * 6));
    }
    const int n = sdl_joystick_open_all(PADS_MAX);
    if (get_config_bool_debug()) {
        printf("pads found: %d\n", n);
        for (int i = 0; i < n; i++) {
            int axes, buttons, hats;
            sdl_joystick_sizes(i, &axes, &buttons, &hats);
            printf("pad %d: %s, %d axes, %d buttons, %d hats\n", i + 1, sdl_joystick_name(i), axes, buttons, hats);
        }
        fflush(stdout);
    }
}

void pads_close() { sdl_joystick_close_all(); }

void events_pad_raw(int raw) { pad_raw = raw; }

const char *sdl_input_name(int code)
{
    if (!pad_code_valid(code))
        return sdl_key_name(code);
    static char name[32];
    pad_code_name(code, name, (int)sizeof name);
    return name;
}

// The level-skip keys end the running level's tape, then load the other one.
static void skip_level(int step, int reason)
{
    tape_level_ended(game_world, reason);
    player_null_score(game_world);
    game_level_load_relative(game_world, step);
}

// A menu waiting for a key is drawn again at once for a new window.
static void redraw_menu()
{
    if (menu_active_screen != nullptr) {
        menu_draw_screen(menu_active_screen);
        menu_flip();
    }
}

// Alt+Return, in play and in every menu: full screen or the window again.
static void toggle_fullscreen()
{
    sdl_toggle_fullscreen();
    redraw_menu();
}

// The keys that act wherever events are polled, in play and in the menus.
static void sdl_function_key(int key)
{
    const int cheats = get_config_bool_cheats();
    if (sdl_level_key_hook != nullptr && sdl_level_key_hook(key))
        return;
    switch (key) {
    case KEY_ESCAPE:
        sdl_key_q = 1;
        break;
    case KEY_SPACE:
        sdl_key_space = 1;
        break;
    case KEY_RETURN:
        press_code(KEY_RCTRL);
        break;
    case KEY_0:
        if (cheats)
            toggle_frozen(FREEZE_ALL);
        break;
    case KEY_1:
    case KEY_2:
    case KEY_3:
    case KEY_4:
        if (cheats)
            toggle_frozen((uint8_t)(1 << (key - KEY_1)));
        break;
    case KEY_F7:
        previous_music();
        break;
    case KEY_F8:
        next_music();
        break;
    case KEY_F9:
        if (game_get_level_number(game_world) != 1)
            skip_level(-1, TAPE_END_F9);
        else
            player_null_score(game_world);
        break;
    case KEY_F10:
        if (game_get_level_number(game_world) != getMappacklevelsnum(getMenuMappackID()))
            skip_level(1, TAPE_END_F10);
        else
            player_null_score(game_world);
        break;
    case KEY_F11:
        sdl_key_esc = 1;
        break;
    case 'p':
        sdl_key_pause = 1;
        break;
    case KEY_F1:
        sdl_key_help = 1;
        break;
    default:
        break;
    }
}

void sdl_poll_events()
{
    // The releases held back by the last poll take effect now.
    keyboard_input = held_input;
    menu_input = menu_held;
    fresh_num = 0;
    sdl_event event;
    while (sdl_next_event(&event)) {
        switch (event.type) {
        case SDL_EVENT_RESIZE:
            sdl_resize_display(event.w, event.h);
            redraw_menu();
            break;
        case SDL_EVENT_KEY_UP:
            note_key(event.key, 0);
            release_code(event.key);
            if (event.key == KEY_RETURN || (event.key >= KEY_F1 && event.key <= KEY_F7))
                release_code(KEY_RCTRL);
            break;
        case SDL_EVENT_QUIT:
            // The window closed: a level being played keeps its tape as
            // data/last.tape, as going back to the menu would.
            tape_level_ended(game_world, TAPE_END_MENU);
            exit(0);
        case SDL_EVENT_KEY_DOWN:
            if (event.key == KEY_RETURN && event.alt) {
                toggle_fullscreen();
                break;
            }
            sdl_last_key = event.key;
            sdl_last_key_repeated = key_held(event.key);
            note_key(event.key, 1);
            press_code(event.key);
            sdl_function_key(event.key);
            break;
        case SDL_EVENT_PAD_BUTTON_DOWN:
        case SDL_EVENT_PAD_BUTTON_UP:
        case SDL_EVENT_PAD_AXIS:
        case SDL_EVENT_PAD_HAT:
            pad_event(event);
            break;
        default:
            break;
        }
    }
}

void sdl_reset_keyboard()
{
    // A level has just started: the keys go on from its players' controls;
    // the monster freezes are the keyboard's own and outlast levels.
    const uint8_t frozen = held_input.frozen;
    input_capture(game_world, &held_input);
    held_input.frozen = frozen;
    keyboard_input = held_input;
    sdl_poll_events();
    sdl_key_q = 0;
    sdl_key_esc = 0;
    sdl_key_space = 0;
    sdl_key_pause = 0;
    sdl_key_help = 0;
    sdl_last_key = 0;
    sdl_last_pad = 0;
}

// The window opens with a clear keyboard.
static const bool reset_after_init = (sdl_after_init = sdl_reset_keyboard, true);

int sdl_pressed_key()
{
    if (sdl_last_key != 0)
        return sdl_last_key;
    if (sdl_last_pad == 0 || pad_raw)
        return sdl_last_pad;
    const int key = pad_menu_key(sdl_last_pad);
    if (key == KEY_F11)
        sdl_key_esc = 1;  // leaves a sub-menu as F11 does
    return key;
}

int sdl_get_key()
{
    sdl_reset_keyboard();
    int key;
    while ((key = sdl_pressed_key()) == 0) {
        sdl_delay(100);
        sdl_poll_events();
    }
    return key;
}

void keyboard_get_dir(int p, int *dx, int *dy, int *dig)
{
    static const int steps[5][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const input_record &r = keyboard_input.players[p];
    int d = r.dir <= 4 ? r.dir : 0;
    int use = r.use;
    // Every pad moves the menus as player 1's keys do.
    const input_record &pads_r = menu_input.players[0];
    if (p == 0 && d == 0 && pads_r.dir <= 4)
        d = pads_r.dir;
    if (p == 0 && use == 0)
        use = pads_r.use;
    *dx = steps[d][0];
    *dy = steps[d][1];
    *dig = use;
}

int sdl_esc_pressed() { return sdl_key_esc; }
int sdl_q_pressed() { return sdl_key_q; }
int sdl_space_pressed() { return sdl_key_space; }
