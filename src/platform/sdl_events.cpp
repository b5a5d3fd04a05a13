// The event pump and the key flags; see sdl_events.h.
#include "platform/sdl_events.h"

#include <SDL.h>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"

int sdl_last_key = 0;
int sdl_key_q = 0;
int sdl_key_esc = 0;
int sdl_key_space = 0;

static char sdl_key_name_buf[72];

// The keys that act wherever events are polled, in play and in the menus.
static void sdl_function_key(int key)
{
    switch (key) {
    case SDLK_ESCAPE:
        sdl_key_q = 1;
        break;
    case SDLK_SPACE:
        sdl_key_space = 1;
        break;
    case SDLK_RETURN:
        player_keypress(SDLK_RCTRL);
        break;
    case SDLK_0:
        if (get_config_bool_cheats()) {
            switch_AI(8);
            switch_AI(9);
            switch_AI(11);
            switch_AI(12);
        }
        break;
    case SDLK_1:
        if (get_config_bool_cheats())
            switch_AI(8);
        break;
    case SDLK_2:
        if (get_config_bool_cheats())
            switch_AI(9);
        break;
    case SDLK_3:
        if (get_config_bool_cheats())
            switch_AI(11);
        break;
    case SDLK_4:
        if (get_config_bool_cheats())
            switch_AI(12);
        break;
    case SDLK_F7:
        previous_music();
        break;
    case SDLK_F8:
        next_music();
        break;
    case SDLK_F9:
        player_null_score();
        if (game_get_level_number() != 1)
            game_level_load_relative(-1);
        break;
    case SDLK_F10:
        player_null_score();
        if (game_get_level_number() != getMappacklevelsnum(getMenuMappackID()))
            game_level_load_relative(1);
        break;
    case SDLK_F11:
        sdl_key_esc = 1;
        break;
    default:
        break;
    }
}

void sdl_poll_events()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_VIDEORESIZE:
            sdl_main_display = SDL_SetVideoMode(event.resize.w, event.resize.h, 0, SDL_RESIZABLE | SDL_HWSURFACE);
            setScreenWidth(event.resize.w);
            setScreenHeight(event.resize.h);
            sdl_init();
            break;
        case SDL_KEYUP: {
            int key = event.key.keysym.sym;
            player_keydepress(key);
            if (key == SDLK_RETURN || (key >= SDLK_F1 && key <= SDLK_F7))
                player_keydepress(SDLK_RCTRL);
            break;
        }
        case SDL_QUIT:
            exit(0);
        case SDL_KEYDOWN: {
            int key = event.key.keysym.sym;
            sdl_last_key = key;
            player_keypress(key);
            sdl_function_key(key);
            break;
        }
        default:
            break;
        }
    }
}

void sdl_reset_keyboard()
{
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
        SDL_Delay(100);
        sdl_poll_events();
    }
    return sdl_last_key;
}

int sdl_esc_pressed() { return sdl_key_esc; }
int sdl_q_pressed() { return sdl_key_q; }
int sdl_space_pressed() { return sdl_key_space; }

const char *sdl_key_name(int key)
{
    const char *name = SDL_GetKeyName((SDLKey)key);
    if (name == nullptr)
        name = "";
    if (name[0] == '\\') {
        strcpy(sdl_key_name_buf, "BACKSLASH");
        return sdl_key_name_buf;
    }
    if (name[0] == '`') {
        strcpy(sdl_key_name_buf, "APOSTROPHE");
        return sdl_key_name_buf;
    }
    int i = 0;
    for (; i < 64 && name[i] != '\0'; i++) {
        char c = (char)toupper((unsigned char)name[i]);
        if (c == '[')
            c = '(';
        else if (c == ']')
            c = ')';
        sdl_key_name_buf[i] = c;
    }
    sdl_key_name_buf[i] = '\0';
    return sdl_key_name_buf;
}
