// One frame of play: the screen is split among the players (one view each,
// a one-pixel margin to the edges and a two-pixel gap between views), the
// level intro box covers the middle during the first frames of a level,
// and the frame is flipped.
#include "ui/screen.h"

#include <cstdio>
#include <cstring>

#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "platform/sdl_video.h"
#include "ui/boxes.h"
#include "ui/display_scale.h"
#include "ui/playfield.h"
#include "ui/sheets.h"
#include "ui/text.h"

// The intro box spells the modes shorter than the menu does.
static const char *const intro_mode_names[] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBER"};

int display_view_rect(int players, int index, int screen_w, int screen_h, int *x, int *y, int *w, int *h)
{
    int hw = screen_w / 2;
    int hh = screen_h / 2;
    if (players < 1 || players > 4 || index < 0 || index >= players)
        return 0;
    if (players == 1) {
        *x = 1;
        *y = 1;
        *w = screen_w - 2;
        *h = screen_h - 2;
        return 1;
    }
    *w = hw - 2;
    *h = players == 2 ? screen_h - 2 : hh - 2;
    // Left column for 0 (and 2 of four), right column for 1 (and 3).
    *x = (index % 2 == 0) ? 1 : hw + 1;
    *y = index < 2 ? 1 : hh + 1;
    if (players == 3 && index == 2)
        *x = hw - hw / 2 + 1;  // the third view sits in the middle of the lower half
    return 1;
}

void display_intro_box_layout(int screen_w, int screen_h, int bw, int bh, int longest, int *cols, int *bx, int *by)
{
    int c = longest / 2;
    if (screen_w / bw - 2 < c)
        c = screen_w / bw - 2;
    *cols = c;
    *bx = screen_w / 2 - (bw * c) / 2 - bw - bw / 2;
    *by = screen_h / 2 - (bh * 5) / 2 - bh;
}

static const char *text_or_empty(const char *text) { return text != nullptr ? text : ""; }

void display_intro_lines(char lines[INTRO_LINES][INTRO_LINE_SIZE])
{
    int pack = getMenuMappackID();
    int mode = getMenuGamemodeID();
    const char *mode_name = (mode >= 0 && mode < 5) ? intro_mode_names[mode] : "";
    snprintf(lines[0], INTRO_LINE_SIZE, "LEVEL %d/%d", game_get_level_number(), getMappacklevelsnum(pack));
    snprintf(lines[1], INTRO_LINE_SIZE, "      MAPPACK: %s", text_or_empty(getMappackName(pack)));
    snprintf(lines[2], INTRO_LINE_SIZE, "     GAMEMODE: %s", mode_name);
    snprintf(lines[3], INTRO_LINE_SIZE, "   MAPCREATOR: %s", text_or_empty(get_leveldesigner()));
    snprintf(lines[4], INTRO_LINE_SIZE, "MAP HIGHSCORE: %d", highscore_get_no1_score_of_map());
    snprintf(lines[5], INTRO_LINE_SIZE, " HIGHSCORE BY: %s", text_or_empty(highscore_get_no1_playername_of_map()));
}

void display_intro_box(int screen_w, int screen_h)
{
    char lines[INTRO_LINES][INTRO_LINE_SIZE];
    display_intro_lines(lines);
    int longest = 0;
    for (int k = 0; k < INTRO_LINES; k++) {
        int n = (int)strlen(lines[k]);
        if (n > longest)
            longest = n;
    }
    int bw = sdl_sprite_width(title_textbox);
    int bh = sdl_sprite_height(title_textbox);
    int cols, bx, by;
    display_intro_box_layout(screen_w, screen_h, bw, bh, longest, &cols, &bx, &by);
    display_textbox2(cols + 1, 5, bx, by);
    int gw = get_textfont_width();
    int gh = get_textfont_height();
    text_write(lines[0], screen_w / 2, by + get_tile_height() + gh / 2, 2, 0);
    for (int k = 1; k < INTRO_LINES; k++)
        text_write(lines[k], bx + bw + gw / 2, by + bh + (k + 1) * gh + 8 * k * display_scale(), 3, 1);
}

void display_update(int players, int frame)
{
    display_draw(players, frame);
    sdl_flip();
}

void display_draw(int players, int frame)
{
    sdl_clear_screen();
    if (title_free == nullptr)
        display_load_titles();
    int screen_w = getScreenWidth();
    int screen_h = getScreenHeight();
    for (int p = 0; p < players && p < 4; p++) {
        int x, y, w, h;
        if (display_view_rect(players, p, screen_w, screen_h, &x, &y, &w, &h))
            display_player(p, frame, x, y, w, h);
    }
    if (frame <= 45)
        display_intro_box(screen_w, screen_h);
}
