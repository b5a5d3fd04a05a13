// The event pump and the key flags; see events.h.
#include "ui/events.h"

#include <cstdlib>

#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/tape_recorder.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/menu.h"

int sdl_last_key = 0;
int sdl_key_q = 0;
int sdl_key_esc = 0;
int sdl_key_space = 0;
tick_input keyboard_input;

// The level-skip keys end the running level's tape, then load the other one.
static void skip_level(int step, int reason)
{
    tape_level_ended(reason);
    player_null_score();
    game_level_load_relative(step);
}

// Alt+Return, in play and in every menu: full screen or the window again;
// a menu waiting for a key is drawn again at once.
static void toggle_fullscreen()
{
    sdl_toggle_fullscreen();
    if (menu_active_screen != nullptr) {
        menu_draw_screen(menu_active_screen);
        sdl_flip();
    }
}

// The keys that act wherever events are polled, in play and in the menus.
static void sdl_function_key(int key)
{
    const int cheats = get_config_bool_cheats();
    switch (key) {
    case KEY_ESCAPE:
        sdl_key_q = 1;
        break;
    case KEY_SPACE:
        sdl_key_space = 1;
        break;
    case KEY_RETURN:
        input_key_down(keyboard_input, KEY_RCTRL);
        break;
    case KEY_0:
        if (cheats)
            keyboard_input.frozen ^= FREEZE_ALL;
        break;
    case KEY_1:
    case KEY_2:
    case KEY_3:
    case KEY_4:
        if (cheats)
            keyboard_input.frozen ^= (uint8_t)(1 << (key - KEY_1));
        break;
    case KEY_F7:
        previous_music();
        break;
    case KEY_F8:
        next_music();
        break;
    case KEY_F9:
        if (game_get_level_number() != 1)
            skip_level(-1, TAPE_END_F9);
        else
            player_null_score();
        break;
    case KEY_F10:
        if (game_get_level_number() != getMappacklevelsnum(getMenuMappackID()))
            skip_level(1, TAPE_END_F10);
        else
            player_null_score();
        break;
    case KEY_F11:
        sdl_key_esc = 1;
        break;
    default:
        break;
    }
}

void sdl_poll_events()
{
    sdl_event event;
    while (sdl_next_event(&event)) {
        switch (event.type) {
        case SDL_EVENT_RESIZE:
            sdl_resize_display(event.w, event.h);
            break;
        case SDL_EVENT_KEY_UP:
            input_key_up(keyboard_input, event.key);
            if (event.key == KEY_RETURN || (event.key >= KEY_F1 && event.key <= KEY_F7))
                input_key_up(keyboard_input, KEY_RCTRL);
            break;
        case SDL_EVENT_QUIT:
            exit(0);
        case SDL_EVENT_KEY_DOWN:
            if (event.key == KEY_RETURN && sdl_alt_held()) {
                toggle_fullscreen();
                break;
            }
            sdl_last_key = event.key;
            input_key_down(keyboard_input, event.key);
            sdl_function_key(event.key);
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
    const uint8_t frozen = keyboard_input.frozen;
    input_capture(&keyboard_input);
    keyboard_input.frozen = frozen;
    sdl_poll_events();
    sdl_key_q = 0;
    sdl_key_esc = 0;
    sdl_key_space = 0;
    sdl_last_key = 0;
}

int sdl_get_key()
{
    sdl_reset_keyboard();
    while (sdl_last_key == 0) {
        sdl_delay(100);
        sdl_poll_events();
    }
    return sdl_last_key;
}

void keyboard_get_dir(int p, int *dx, int *dy, int *dig)
{
    static const int steps[5][2] = {{0, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const input_record &r = keyboard_input.players[p];
    const int d = r.dir <= 4 ? r.dir : 0;
    *dx = steps[d][0];
    *dy = steps[d][1];
    *dig = r.use;
}

int sdl_esc_pressed() { return sdl_key_esc; }
int sdl_q_pressed() { return sdl_key_q; }
int sdl_space_pressed() { return sdl_key_space; }
