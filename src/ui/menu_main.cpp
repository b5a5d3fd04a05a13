// The main menu between games: the curtain band with the logo, the player
// count, mappack, START, game mode, options, highscores and the quit box.
// It is driven by the first player's held keys, one action per pass.
#include "ui/menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/mappack.h"
#include "engine/match.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/world.h"
#include "ui/events.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/boxes.h"
#include "ui/sheets.h"
#include "ui/text.h"

int borderframe = 0;
sdl_sprite *logo = nullptr;
sdl_sprite *tile_curtain = nullptr;

// The first player's state as read in the current pass.
static int dx = 0;
static int dy = 0;
static int dig = 0;

unsigned (*menu_clock)() = sdl_get_ticks;
static menu_repeat main_repeat = {0, 0};

// 1 when the key behind action was pressed during this pass's event poll
// (sdl_last_key was cleared before it): a new press, even if the key was
// released and pressed again between two passes.
static int menu_action_fresh(int action)
{
    int up, right, down, left, dig_key, previous_item, next_item;
    player_get_keys(0, &up, &right, &down, &left, &dig_key, &previous_item, &next_item);
    int key = sdl_last_key;
    switch (action) {
    case MENU_KEY_UP:
        return key == up;
    case MENU_KEY_DOWN:
        return key == down;
    case MENU_KEY_LEFT:
        return key == left;
    case MENU_KEY_RIGHT:
        return key == right;
    case MENU_KEY_RETURN:
        return key == dig_key || key == MENU_KEY_RETURN;
    default:
        return 0;
    }
}

enum {
    ROW_PLAYERS = 0,
    ROW_MAPPACK = 1,
    ROW_START = 2,
    ROW_GAMEMODE = 3,
    ROW_OPTIONS = 4,
    ROW_HIGHSCORE = 5,
    ROW_EXIT = 6,
    MAIN_ROWS = 7
};

static const char *menu_version = "1.86";

void show_curtain()
{
    int w = menu_screen_w();
    int ctw = sdl_sprite_width(tile_curtain);
    int cth = sdl_sprite_height(tile_curtain);
    int a = w / ctw;
    for (int i = 1; i <= 4; i++)
        for (int j = a / 2 - 9; j <= a / 2 + 8; j++)
            sdl_sprite_draw(tile_curtain, j * ctw, i * cth, borderframe);
    sdl_sprite_draw(logo, (a / 2 - 9) * ctw, ctw, 1);
    borderframe++;
}

void menu_show_exit_menu()
{
    int w = menu_screen_w();
    int h = menu_screen_h();
    int tw = get_tile_width();
    int th = get_tile_height();
    int fh = get_textfont_height();
    int y = (h - 5 * th) / 2 + 16;
    // Over the main menu's last picture.
    menu_begin_frame(0);
    display_textbox2(14, 3, (w - 16 * tw) / 2, y);
    text_write("DO YOU REALLY WANT TO QUIT?", w / 2, y + tw + 2 * fh, 1, 0);
    text_write("(YES=ENTER / NO=ESC)", w / 2, y + tw + 3 * fh + 2, 3, 0);
    menu_flip();
    if (menu_get_key() == MENU_KEY_RETURN) {
        music_fadeout(1500);
        sdl_delay(1500);
        exit(0);
    }
    sdl_reset_keyboard();
}

// With STYLE MODERN the menu opens on the players, mappack and mode of the
// last game started (once a program: later the menu keeps them anyway).
static bool remembered_shown = false;

void menu_main_remember()
{
    extras_set(setting::menu_players, menu_players_num);
    const char *name = getMappackName(getMenuMappackID());
    extras_set(setting::menu_mappack, name != nullptr ? name : "");
    extras_set(setting::menu_mode, getMenuGamemodeID());
    extras_save();
}

void menu_main_recall()
{
    remembered_shown = true;
    const int players = extras_get(setting::menu_players);
    menu_players_num = players;
    game_set_players_num(game_world, players);
    const char *name = extras_get(setting::menu_mappack);
    for (int id = 0; id < getMappackEntries(); id++) {
        const char *pack = getMappackName(id);
        if (pack != nullptr && name[0] != '\0' && strcmp(pack, name) == 0)
            setMenuMappackID(id);
    }
    setMenuGamemodeID(extras_get(setting::menu_mode));
}

void menu_main_enter(int *selection)
{
    if (!remembered_shown && match_modern())
        menu_main_recall();
    // An entry without a leave before it (a test) keeps no old sheets.
    sdl_sprite_free(logo);
    sdl_sprite_free(tile_curtain);
    logo = sdl_sprite_load("gfx/logo.png", 1, 1);
    tile_curtain = sdl_sprite_load("gfx/curtain.jpg", 4, 1);
    *selection = ROW_PLAYERS;
    main_repeat.held = 0;
    sdl_reset_keyboard();
    // After "back to menu" the game's track is still fading out: the menu
    // runs at once and its track follows when the fade is over.
    music_queue("00 keyboard_sid.mod", -1);
}

void menu_main_leave()
{
    music_fadeout(2000);
    sdl_sprite_free(logo);
    sdl_sprite_free(tile_curtain);
    logo = nullptr;
    tile_curtain = nullptr;
}

// The mappack id held inside the catalogue (0 when it is empty).
static int menu_mappack_in_range()
{
    int count = getMappackEntries();
    int id = getMenuMappackID();
    if (id > count - 1)
        id = count - 1;
    if (id < 0)
        id = 0;
    setMenuMappackID(id);
    return id;
}

static const char *menu_mode_name(int mode)
{
    return mode >= 0 && mode < gamemodeentrys ? gamemodelist[mode] : "";
}

void menu_main_row_text(int row, char *out, int size)
{
    switch (row) {
    case ROW_PLAYERS:
        snprintf(out, (size_t)size, "< %d PLAYERS >", menu_players_num);
        break;
    case ROW_MAPPACK: {
        int id = menu_mappack_in_range();
        int count = getMappackEntries();
        snprintf(arrow_left, sizeof arrow_left, "%s", id > 0 ? "<" : "");
        snprintf(arrow_right, sizeof arrow_right, "%s", id < count - 1 ? ">" : "");
        const char *name = getMappackName(id);
        snprintf(out, (size_t)size, "MAPPACK: %s %s %s", arrow_left, name != nullptr ? name : "",
                 arrow_right);
        break;
    }
    case ROW_START:
        snprintf(out, (size_t)size, "START");
        break;
    case ROW_GAMEMODE: {
        int mode = getMenuGamemodeID();
        snprintf(arrow_left, sizeof arrow_left, "%s", mode > 0 ? "<" : "");
        snprintf(arrow_right, sizeof arrow_right, "%s", mode <= 3 ? ">" : "");
        snprintf(out, (size_t)size, "GAMEMODE: %s %s %s", arrow_left, menu_mode_name(mode), arrow_right);
        break;
    }
    case ROW_OPTIONS:
        snprintf(out, (size_t)size, "OPTIONS");
        break;
    case ROW_HIGHSCORE:
        snprintf(out, (size_t)size, "HIGHSCORE");
        break;
    default:
        snprintf(out, (size_t)size, "EXIT");
        break;
    }
}

int menu_main_pass(int *selection)
{
    int fh = get_textfont_height();
    int action = 0;

    // The keys first: Alt+Return in this poll gives a new window, which the
    // picture below is then drawn for.
    music_update();
    sdl_last_key = 0;
    sdl_poll_events();
    keyboard_get_dir(0, &dx, &dy, &dig);

    int w = menu_screen_w();
    int h = menu_screen_h();
    menu_begin_frame(1);
    menu_draw_fullscreen_frame();
    show_curtain();

    text_write("Written,extremly enhanced and ported", w / 2, h - 80, 0, 0);
    text_write("by Quernhold", w / 2, h - 56, 0, 0);
    char version[32];
    snprintf(version, sizeof version, "v%s", menu_version);
    text_write(version, w - 100, h - 24, 2, 1);

    char text[MENU_TEXT_MAX];
    for (int i = 0; i < MAIN_ROWS; i++) {
        menu_main_row_text(i, text, (int)sizeof text);
        int y = 200 + i * (fh + 2);
        if (i == ROW_EXIT)
            y += fh;  // EXIT stands apart
        text_write(text, w / 2, y, i == *selection ? 2 : 0, 0);
    }

    if (get_config_bool_debug()) {
        snprintf(text, sizeof text, " dx: %d dy: %d dig: %d", dx, dy, dig);
        text_write(text, w / 2, 368, 1, 0);
        text_write("> > > DEBUG MODUS ON < < <", w / 2, 400, 1, 0);
    }

    // Later tests win: the dig key beats any direction.
    if (dx == 0 && dy == 1)
        action = MENU_KEY_DOWN;
    if (dx == 0 && dy == -1)
        action = MENU_KEY_UP;
    if (dx == -1 && dy == 0)
        action = MENU_KEY_LEFT;
    if (dx == 1 && dy == 0)
        action = MENU_KEY_RIGHT;
    if (dig > 0)
        action = MENU_KEY_RETURN;
    action = menu_repeat_step(&main_repeat, action, menu_action_fresh(action), menu_clock());

    menu_flip();

    if (action == MENU_KEY_UP) {
        *selection = (*selection + 6) % MAIN_ROWS;
    } else if (action == MENU_KEY_DOWN) {
        *selection = (*selection + 1) % MAIN_ROWS;
    } else if (*selection == ROW_PLAYERS && (action == MENU_KEY_RIGHT || action == MENU_KEY_LEFT)) {
        if (action == MENU_KEY_RIGHT)
            menu_players_num = (menu_players_num % 4) + 1;
        else
            menu_players_num = ((menu_players_num + 2) % 4) + 1;
        game_set_players_num(game_world, menu_players_num);
    } else if (*selection == ROW_MAPPACK && action == MENU_KEY_RIGHT) {
        if (getMenuMappackID() < getMappackEntries() - 1)
            setMenuMappackID(getMenuMappackID() + 1);
    } else if (*selection == ROW_MAPPACK && action == MENU_KEY_LEFT) {
        if (getMenuMappackID() > 0)
            setMenuMappackID(getMenuMappackID() - 1);
    } else if (*selection == ROW_GAMEMODE && action == MENU_KEY_RIGHT) {
        if (getMenuGamemodeID() <= 3)
            setMenuGamemodeID(getMenuGamemodeID() + 1);
    } else if (*selection == ROW_GAMEMODE && action == MENU_KEY_LEFT) {
        if (getMenuGamemodeID() > 0)
            setMenuGamemodeID(getMenuGamemodeID() - 1);
    } else if (*selection == ROW_START && action == MENU_KEY_RETURN) {
        if (match_modern())
            menu_main_remember();
        return 1;
    } else if (*selection == ROW_EXIT && action == MENU_KEY_RETURN) {
        menu_show_exit_menu();
        main_repeat.since = menu_clock();
    } else if (*selection == ROW_OPTIONS && action == MENU_KEY_RETURN) {
        menu_show_options_menu();
        *selection = ROW_PLAYERS;
        main_repeat.since = menu_clock();
    } else if (*selection == ROW_HIGHSCORE && action == MENU_KEY_RETURN) {
        menu_show_highscore_menu();
        *selection = ROW_PLAYERS;
        main_repeat.since = menu_clock();
    }

    if (sdl_esc_pressed() || sdl_q_pressed()) {
        menu_show_exit_menu();
        main_repeat.since = menu_clock();
    }
    return 0;
}

void menu_show()
{
    int selection;
    menu_main_enter(&selection);
    while (!menu_main_pass(&selection))
        sdl_delay(75);
    menu_main_leave();
}
