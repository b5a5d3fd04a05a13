// The level result over the last frame of a level, the moment of a death
// before the level is loaded again, and the wait for a player to go on.
#include "ui/match_screens.h"

#include <cstdio>
#include <cstring>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/times_file.h"
#include "engine/world.h"
#include "platform/keys.h"
#include "platform/sdl_video.h"
#include "ui/boxes.h"
#include "ui/display_scale.h"
#include "ui/endscreens.h"
#include "ui/events.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/sheets.h"
#include "ui/text.h"

int match_screens_leave = 0;

// The box of the result and the podium: 16 x 5 cells inside its frame, as
// the end score's, so that it fits wherever play fits; ten lines of text
// 16 pixels apart (at 1x) from the inside's top.
struct box_place {
    int left, top, w, h, s, inner_l, inner_r;
    int line(int i) const { return top + h + 16 * s * i; }
};

static box_place place_box()
{
    box_place b;
    b.w = get_tile_width();
    b.h = get_tile_height();
    b.s = display_scale();
    b.left = (getScreenWidth() - 18 * b.w) / 2;
    b.top = (getScreenHeight() - 7 * b.h) / 2;
    b.inner_l = b.left + b.w;
    b.inner_r = b.left + 17 * b.w;
    display_textbox2(16, 5, b.left, b.top);
    return b;
}

// A seat's name as the boxes show it, with the computer's mark: at most
// `room` characters, the name cut to make room for the mark.
static void seat_name(const char *name, int cpu, int room, char *out, size_t size)
{
    const int mark = cpu ? 6 : 0;  // " (CPU)"
    int keep = room - mark;
    if (keep < 1)
        keep = 1;
    snprintf(out, size, "%.*s%s", keep, name, cpu ? " (CPU)" : "");
}

// Column ends (in glyphs from the inside's left) of the result's rows.
enum { COL_NAME = 12, COL_DIAMONDS = 15, COL_SCORE = 19, COL_TOTAL = 24, COL_TIME = 32 };

void result_box_draw(const match_level_result &r)
{
    const box_place b = place_box();
    const int gw = 16 * b.s;
    auto at = [&](int col) { return b.inner_l + col * gw; };
    char line[96];
    if (r.winner >= 0 && r.winner < r.players) {
        char name[40];
        seat_name(r.rows[r.winner].name, r.rows[r.winner].cpu, 20, name, sizeof name);
        snprintf(line, sizeof line, "%s WINS", name);
    } else {
        snprintf(line, sizeof line, "%s", r.players == 1 ? "YOU DIED" : "NOBODY LEFT");
    }
    text_write(line, getScreenWidth() / 2, b.line(0), 3, 0);
    text_write("NAME", at(0), b.line(1), 4, 1);
    text_write("DIA", at(COL_DIAMONDS), b.line(1), 4, -1);
    text_write("LVL", at(COL_SCORE), b.line(1), 4, -1);
    text_write("TOT", at(COL_TOTAL), b.line(1), 4, -1);
    text_write("TIME", at(COL_TIME), b.line(1), 4, -1);
    char died[96] = "";
    for (int p = 0; p < r.players && p < PLAYERS_MAX; p++) {
        const match_level_result::row &row = r.rows[p];
        const int y = b.line(2 + p);
        char name[40];
        seat_name(row.name, row.cpu, COL_NAME - 1, name, sizeof name);
        text_write(name, at(0), y, p, 1);
        snprintf(line, sizeof line, "%d", row.diamonds);
        text_write(line, at(COL_DIAMONDS), y, p, -1);
        snprintf(line, sizeof line, "%d", row.score);
        text_write(line, at(COL_SCORE), y, p, -1);
        snprintf(line, sizeof line, "%d", row.total);
        text_write(line, at(COL_TOTAL), y, p, -1);
        times_clock_text(row.ticks, line, sizeof line);
        text_write(line, at(COL_TIME), y, p, -1);
        if (row.dead) {
            const size_t n = strlen(died);
            snprintf(died + n, sizeof died - n, "%s%.8s", n == 0 ? "DIED: " : " ", row.name);
        }
    }
    if (died[0] != '\0')
        text_write(died, at(0), b.line(7), 4, 1);
    text_write("PRESS DIG", getScreenWidth() / 2, b.line(9), 3, 0);
}

// A key that goes on: any playing seat's dig key, Return (which a pad's
// first button gives too) and the right Ctrl.
static bool goes_on(int key)
{
    if (key == KEY_RETURN || key == KEY_RCTRL)
        return true;
    for (int p = 0; p < game_world.players_num && p < PLAYERS_MAX; p++) {
        int up, right, down, left, dig, previous, next;
        player_get_keys(p, &up, &right, &down, &left, &dig, &previous, &next);
        if (key == dig)
            return true;
    }
    return false;
}

int match_wait_go_on(void (*redraw)())
{
    for (;;) {
        redraw();
        sdl_flip();
        const int key = menu_get_key();
        if (goes_on(key))
            break;
        // A network game leaves through its own Escape.
        if (key == KEY_ESCAPE && match_net_game == MATCH_NET_NONE) {
            if (show_back_to_menu() == 1) {
                sdl_reset_keyboard();
                return 1;
            }
        }
    }
    sdl_reset_keyboard();
    return 0;
}

static const match_level_result *shown = nullptr;

void show_result_box(const match_level_result &r)
{
    if (get_config_bool_debug())
        fprintf(stderr, "LEVEL RESULT: winner %d ticks %d\n", r.winner, r.ticks);
    // A joiner shows the box and goes on to wait for the host's next tick.
    if (match_net_game == MATCH_NET_JOINER) {
        result_box_draw(r);
        sdl_flip();
        match_result_held = 1;
        return;
    }
    shown = &r;
    if (match_wait_go_on([] { result_box_draw(*shown); }) == 1)
        match_screens_leave = 1;
    shown = nullptr;
}

void show_death_moment()
{
    // The tick's blast and the dead player, as they are before the reload
    // (a network game's own display keeps its last frame).
    if (match_net_game == MATCH_NET_NONE) {
        display_draw(game_world.players_num, game_world.frame);
        sdl_flip();
    }
    // The keys pressed meanwhile are events for later; none is a tick.
    sdl_delay(1000);
}

void match_screens_install()
{
    match_show_result = show_result_box;
    match_show_death = show_death_moment;
}
