// The highscore browser: pick a mappack, a game mode, a level and a table
// type and see the first fifteen records, to the highscore tune.
#include "ui/menu.h"

#include <cstdio>
#include <cstring>

#include "engine/configfile.h"
#include "engine/highscore.h"
#include "engine/mappack.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/text.h"

enum { TYPE_MAP = 0, TYPE_MAPPACK = 1 };

struct browser_data {
    int mappack;
    int mode;
    int level;
    int type;
};

static int browser_mappacks() { return getMappackEntries(); }

// The tables of what is browsed. With no mappack at all there is no
// directory to keep highscore files in, so the tables are only emptied.
static void browser_load_map(const browser_data *d)
{
    if (browser_mappacks() <= 0) {
        initMapHighscore();
        return;
    }
    highscore_load_map_highscore(d->mappack, d->level, d->mode);
}

static void browser_load_mappack(const browser_data *d)
{
    if (browser_mappacks() <= 0) {
        initMapPackHighscore();
        return;
    }
    highscore_load_mappack_highscore(d->mappack, d->mode);
}

static int browser_levels(const browser_data *d)
{
    return browser_mappacks() > 0 ? getMappacklevelsnum(d->mappack) : 0;
}

static void set_arrows(int can_go_down, int can_go_up)
{
    snprintf(arrow_left, sizeof arrow_left, "%s", can_go_down ? "<" : "");
    snprintf(arrow_right, sizeof arrow_right, "%s", can_go_up ? ">" : "");
}

static void mappack_text(menu_screen *s, char *out, int size)
{
    const browser_data *d = (const browser_data *)s->data;
    set_arrows(d->mappack > 0, d->mappack < browser_mappacks() - 1);
    const char *name = browser_mappacks() > 0 ? getMappackName(d->mappack) : nullptr;
    snprintf(out, (size_t)size, "MAPPACK: %s %s %s", arrow_left, name != nullptr ? name : "", arrow_right);
}

static void mode_text(menu_screen *s, char *out, int size)
{
    const browser_data *d = (const browser_data *)s->data;
    set_arrows(d->mode > 0, d->mode < gamemodeentrys - 1);
    snprintf(out, (size_t)size, "GAMEMODE: %s %s %s", arrow_left, gamemodelist[d->mode], arrow_right);
}

static void level_text(menu_screen *s, char *out, int size)
{
    const browser_data *d = (const browser_data *)s->data;
    int levels = browser_levels(d);
    set_arrows(d->level > 1, d->level < levels);
    snprintf(out, (size_t)size, "LEVEL: %s %d/%d %s", arrow_left, d->level, levels, arrow_right);
}

static void type_text(menu_screen *s, char *out, int size)
{
    const browser_data *d = (const browser_data *)s->data;
    snprintf(arrow_left, sizeof arrow_left, "%s", d->type == TYPE_MAPPACK ? "MAPPACK" : "MAP");
    snprintf(out, (size_t)size, "TYPE: %s", arrow_left);
}

// A new mappack or mode: both tables again, from level 1.
static void browser_reload_from_level_1(browser_data *d)
{
    browser_load_mappack(d);
    d->level = 1;
    browser_load_map(d);
    if (get_config_bool_debug())
        highscore_debug_show_mappack_hiscore();
}

static int mappack_key(menu_screen *s, int key)
{
    browser_data *d = (browser_data *)s->data;
    if (key == MENU_KEY_RIGHT && d->mappack < browser_mappacks() - 1) {
        d->mappack++;
        browser_reload_from_level_1(d);
    } else if (key == MENU_KEY_LEFT && d->mappack > 0) {
        d->mappack--;
        browser_reload_from_level_1(d);
    }
    return MENU_STAY;
}

static int mode_key(menu_screen *s, int key)
{
    browser_data *d = (browser_data *)s->data;
    if (key == MENU_KEY_RIGHT && d->mode < gamemodeentrys - 1) {
        d->mode++;
        browser_reload_from_level_1(d);
    } else if (key == MENU_KEY_LEFT && d->mode > 0) {
        d->mode--;
        browser_reload_from_level_1(d);
    }
    return MENU_STAY;
}

static int level_key(menu_screen *s, int key)
{
    browser_data *d = (browser_data *)s->data;
    int moved = 0;
    if (key == MENU_KEY_RIGHT && d->level < browser_levels(d)) {
        d->level++;
        moved = 1;
    } else if (key == MENU_KEY_LEFT && d->level > 1) {
        d->level--;
        moved = 1;
    }
    if (moved) {
        browser_load_map(d);
        if (get_config_bool_debug())
            highscore_debug_show_map_hiscore();
    }
    return MENU_STAY;
}

static int type_key(menu_screen *s, int key)
{
    browser_data *d = (browser_data *)s->data;
    if (key == MENU_KEY_LEFT || key == MENU_KEY_RIGHT)
        d->type = d->type == TYPE_MAP ? TYPE_MAPPACK : TYPE_MAP;
    return MENU_STAY;
}

// Records 1 to 15 of the chosen table, the scores ending 40 pixels from the
// right edge when every glyph is 16 pixels wide.
static void browser_draw_table(menu_screen *s)
{
    const browser_data *d = (const browser_data *)s->data;
    int w = getScreenWidth();
    int colour = d->type == TYPE_MAPPACK ? 1 : 3;
    char text[MENU_TEXT_MAX];
    for (int j = 0; j < 15; j++) {
        const char *name;
        int score;
        if (d->type == TYPE_MAPPACK) {
            name = highscore_get_mappack_player_name(j);
            score = highscore_get_mappack_player_score(j);
        } else {
            name = highscore_get_map_player_name(j);
            score = highscore_get_map_player_score(j);
        }
        int y = 144 + 16 * j;
        // A name read from a damaged file need not be terminated.
        snprintf(text, sizeof text, "%i. %.63s", j + 1, name != nullptr ? name : "");
        text_write(text, 40, y, colour, 1);
        snprintf(text, sizeof text, "%d", score);
        text_write(text, w - 16 * (int)strlen(text) - 40, y, colour, 1);
    }
}

static const menu_row browser_rows[] = {
    {"HIGHSCORE", nullptr, nullptr},
    {nullptr, mappack_text, mappack_key},
    {nullptr, mode_text, mode_key},
    {nullptr, level_text, level_key},
    {nullptr, type_text, type_key},
    {"BACK", nullptr, nullptr},
};

void menu_show_highscore_menu()
{
    browser_data d = {0, 0, 1, TYPE_MAP};
    browser_load_map(&d);
    browser_load_mappack(&d);
    if (get_config_bool_debug()) {
        highscore_debug_show_map_hiscore();
        highscore_debug_show_mappack_hiscore();
    }
    music_fadeout(1500);
    load_music("highscore.mod");
    play_music(-1);

    menu_screen s = menu_screen_with(browser_rows, 5, 5, 32, 1);
    s.data = &d;
    s.draw_extra = browser_draw_table;
    menu_run(&s);

    sdl_reset_keyboard();
    music_fadeout(1500);
    music_queue("00 keyboard_sid.mod", -1);  // the main menu's passes start it
}
