// The highscore browser: pick a mappack, a game mode, a level and a table
// type and see the first fifteen records, to the highscore tune; a run that
// has its tape can be watched, and a run a computer seat made is marked.
// With STYLE MODERN a SPEEDRUN level has a second page, its best times.
#include "ui/menu.h"

#include <cstdio>
#include <cstring>

#include "engine/configfile.h"
#include "engine/highscore.h"
#include "engine/mappack.h"
#include "engine/match.h"
#include "engine/objects.h"
#include "engine/tape.h"
#include "engine/tape_recorder.h"
#include "engine/times_file.h"
#include "engine/utils.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/events.h"
#include "ui/tape_watch.h"
#include "ui/text.h"

enum { TYPE_MAP = 0, TYPE_MAPPACK = 1, TYPE_TIMES = 2 };

struct browser_data {
    int mappack;
    int mode;
    int level;
    int type;
    // Rows of the level table that have the tape of their run, and the
    // one Space plays (-1: none).
    int has_tape[15];
    int tape_row;
    // Rows of the level table whose tape says a computer seat scored them.
    int by_computer[15];
    times_table times;  // the level's best times (SPEEDRUN, STYLE MODERN)
};

static int browser_mappacks() { return getMappackEntries(); }

// The tape kept beside row j of the browsed level table, when it is the
// tape of that row's run.
static int browser_row_tape(const browser_data *d, int j, tape *out)
{
    char rel[300];
    if (!tape_row_path(rel, sizeof rel, getMappackName(d->mappack), d->level, d->mode, j))
        return 0;
    std::string why;
    if (!tape_read_file(utils_fullname(rel), out, &why))
        return 0;
    return tape_matches_row(*out, highscore_get_map_player_name(j), highscore_get_map_player_score(j));
}

// 1 when the seat whose name and score a row shows was the computer's.
static int tape_row_by_computer(const tape &t, const char *name, int score)
{
    for (int p = 0; p < t.players && p < PLAYERS_MAX; p++) {
        const int scored = t.mode == COOP ? t.ends[0].score : t.ends[p].score;
        if (t.names[p] == name && scored == score && (t.switches & TAPE_COMPUTER_SEAT(p)) != 0)
            return 1;
    }
    return 0;
}

static void browser_find_tapes(browser_data *d)
{
    d->tape_row = -1;
    for (int j = 0; j < 15; j++) {
        tape t;
        d->has_tape[j] = browser_mappacks() > 0 && browser_row_tape(d, j, &t);
        d->by_computer[j] =
            d->has_tape[j] && tape_row_by_computer(t, highscore_get_map_player_name(j), highscore_get_map_player_score(j));
        if (d->has_tape[j] && d->tape_row < 0)
            d->tape_row = j;
    }
}

// The times page is there for SPEEDRUN with STYLE MODERN.
static bool browser_has_times(const browser_data *d) { return match_modern() && d->mode == SPEEDRUN; }

// The tables of what is browsed. With no mappack at all there is no
// directory to keep highscore files in, so the tables are only emptied.
static void browser_load_map(browser_data *d)
{
    if (browser_mappacks() <= 0) {
        initMapHighscore();
        browser_find_tapes(d);
        return;
    }
    highscore_load_map_highscore(d->mappack, d->level, d->mode);
    browser_find_tapes(d);
    d->times.rows_num = 0;
    if (browser_has_times(d))
        times_load(getMappackName(d->mappack), d->level, &d->times);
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
    snprintf(arrow_left, sizeof arrow_left, "%s",
             d->type == TYPE_MAPPACK ? "MAPPACK" : (d->type == TYPE_TIMES ? "TIMES" : "MAP"));
    snprintf(out, (size_t)size, "TYPE: %s", arrow_left);
}

// A new mappack or mode: both tables again, from level 1.
static void browser_reload_from_level_1(browser_data *d)
{
    if (d->type == TYPE_TIMES && !browser_has_times(d))
        d->type = TYPE_MAP;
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
    if (key != MENU_KEY_LEFT && key != MENU_KEY_RIGHT)
        return MENU_STAY;
    if (!browser_has_times(d)) {
        d->type = d->type == TYPE_MAP ? TYPE_MAPPACK : TYPE_MAP;
        return MENU_STAY;
    }
    // MAP, its TIMES, MAPPACK and round.
    static const int order[] = {TYPE_MAP, TYPE_TIMES, TYPE_MAPPACK};
    int at = 0;
    while (order[at] != d->type)
        at++;
    d->type = order[(at + (key == MENU_KEY_RIGHT ? 1 : 2)) % 3];
    return MENU_STAY;
}

// Records 1 to 15 of the chosen table, the scores ending 40 pixels from the
// right edge when every glyph is 16 pixels wide.
static void browser_draw_table(menu_screen *s)
{
    const browser_data *d = (const browser_data *)s->data;
    int w = menu_screen_w();
    int colour = d->type == TYPE_MAPPACK ? 1 : 3;
    char text[MENU_TEXT_MAX];
    if (d->type == TYPE_TIMES) {
        for (int j = 0; j < TIMES_ROWS; j++) {
            const int y = 144 + 16 * j;
            const times_row *r = j < d->times.rows_num ? &d->times.rows[j] : nullptr;
            snprintf(text, sizeof text, "%i. %s%s", j + 1, r != nullptr ? r->name : "-",
                     r != nullptr && r->cpu ? " (CPU)" : "");
            text_write(text, 40, y, 2, 1);
            if (r != nullptr)
                times_clock_text(r->ticks, text, sizeof text);
            else
                snprintf(text, sizeof text, "--:--.-");
            text_write(text, w - 16 * (int)strlen(text) - 40, y, 2, 1);
        }
        return;
    }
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
        // The stored name stays as it is; the mark is only shown.
        const bool computer = d->type == TYPE_MAP && d->by_computer[j];
        snprintf(text, sizeof text, "%i. %.63s%s", j + 1, name != nullptr ? name : "", computer ? " (CPU)" : "");
        text_write(text, 40, y, colour, 1);
        snprintf(text, sizeof text, "%d", score);
        text_write(text, w - 16 * (int)strlen(text) - 40, y, colour, 1);
        // A run with its tape: a mark before the row, bright for the one
        // Space plays.
        if (d->type == TYPE_MAP && d->has_tape[j])
            text_write(">", 20, y, j == d->tape_row ? 4 : colour, 1);
    }
    if (d->type == TYPE_MAP && d->tape_row >= 0)
        text_write("SPACE WATCHES  PAGE UP/DOWN CHOOSES", w / 2, 144 + 16 * 15 + 8, 4, 0);
}

// Space plays the chosen row's tape; Page Up and Page Down choose among the
// rows that have one.
static int browser_screen_key(menu_screen *s, int key)
{
    browser_data *d = (browser_data *)s->data;
    if (d->type != TYPE_MAP || d->tape_row < 0)
        return 0;
    if (key == 280 || key == 281) {  // Page Up, Page Down
        const int step = key == 280 ? -1 : 1;
        for (int j = d->tape_row + step; j >= 0 && j < 15; j += step)
            if (d->has_tape[j]) {
                d->tape_row = j;
                break;
            }
        return 1;
    }
    if (key != MENU_KEY_SPACE)
        return 0;
    tape t;
    if (browser_row_tape(d, d->tape_row, &t)) {
        std::string why;
        if (!tape_watch(t, &why))
            fprintf(stderr, "Can not play the tape: %s\n", why.c_str());
    }
    // Back in the browser: its tables and tune again.
    browser_load_mappack(d);
    const int row = d->tape_row;
    browser_load_map(d);
    if (row >= 0 && row < 15 && d->has_tape[row])
        d->tape_row = row;
    return 1;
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
    browser_data d = {0, 0, 1, TYPE_MAP, {}, -1, {}, {}};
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
    s.screen_key = browser_screen_key;
    menu_run(&s);

    sdl_reset_keyboard();
    music_fadeout(1500);
    music_queue("00 keyboard_sid.mod", -1);  // the main menu's passes start it
}
