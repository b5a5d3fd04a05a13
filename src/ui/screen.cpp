// One frame of play: the screen is split among the players (one view each,
// a one-pixel margin to the edges and a two-pixel gap between views), the
// level intro box covers the middle during the first frames of a level,
// and the frame is flipped.
#include "ui/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "platform/sdl_frame.h"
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
    int mode = game_world.mode_ID;
    const char *mode_name = (mode >= 0 && mode < 5) ? intro_mode_names[mode] : "";
    snprintf(lines[0], INTRO_LINE_SIZE, "LEVEL %d/%d", game_get_level_number(game_world), getMappacklevelsnum(pack));
    snprintf(lines[1], INTRO_LINE_SIZE, "      MAPPACK: %s", text_or_empty(getMappackName(pack)));
    snprintf(lines[2], INTRO_LINE_SIZE, "     GAMEMODE: %s", mode_name);
    snprintf(lines[3], INTRO_LINE_SIZE, "   MAPCREATOR: %s", text_or_empty(get_leveldesigner(game_world)));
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

void (*display_overlay)(int players, int screen_w, int screen_h) = nullptr;

void display_update(int players, int frame)
{
    display_draw(players, frame);
    sdl_flip();
}

void display_clear_around(int n, const int *xywh, int screen_w, int screen_h)
{
    // Band by band between the views' top and bottom edges, the stretches
    // of each band no view covers.
    int edges[2 + 2 * 4];
    int m = 0;
    edges[m++] = 0;
    edges[m++] = screen_h;
    for (int v = 0; v < n && v < 4; v++) {
        edges[m++] = xywh[4 * v + 1];
        edges[m++] = xywh[4 * v + 1] + xywh[4 * v + 3];
    }
    for (int i = 1; i < m; i++)  // top to bottom
        for (int j = i; j > 0 && edges[j] < edges[j - 1]; j--)
            std::swap(edges[j], edges[j - 1]);
    for (int b = 0; b + 1 < m; b++) {
        int top = edges[b], bottom = edges[b + 1];
        if (top >= bottom || top < 0 || bottom > screen_h)
            continue;
        std::pair<int, int> spans[4];
        int k = 0;
        for (int v = 0; v < n && v < 4; v++) {
            const int *r = xywh + 4 * v;
            if (r[1] <= top && r[1] + r[3] >= bottom)
                spans[k++] = {r[0], r[0] + r[2]};
        }
        for (int i = 1; i < k; i++)  // left to right
            for (int j = i; j > 0 && spans[j].first < spans[j - 1].first; j--)
                std::swap(spans[j], spans[j - 1]);
        int from = 0;
        for (int i = 0; i < k; i++) {
            if (spans[i].first > from)
                sdl_clear_rect(from, top, spans[i].first - from, bottom - top);
            if (spans[i].second > from)
                from = spans[i].second;
        }
        if (from < screen_w)
            sdl_clear_rect(from, top, screen_w - from, bottom - top);
    }
}

void display_draw(int players, int frame)
{
    static int last_players = -1, last_w = -1, last_h = -1;
    static bool last_box = true;
    sdl_frame_begin();
    if (title_free == nullptr)
        display_load_titles();
    int screen_w = getScreenWidth();
    int screen_h = getScreenHeight();
    int rects[4 * 4] = {};
    int n = 0;
    for (int p = 0; p < players && p < 4; p++)
        if (display_view_rect(players, p, screen_w, screen_h, &rects[4 * n], &rects[4 * n + 1], &rects[4 * n + 2],
                              &rects[4 * n + 3]))
            n++;
    // The views cover themselves whole; the rest is black, and stays so
    // from one frame to the next unless the intro box lay over it.
    bool steady = players == last_players && screen_w == last_w && screen_h == last_h;
    if (!steady || !sdl_frame_kept() || last_box)
        display_clear_around(n, rects, screen_w, screen_h);
    last_players = players;
    last_w = screen_w;
    last_h = screen_h;
    last_box = frame <= 45;
    bool moved[4] = {};
    int moving = 0;
    for (int v = 0; v < n; v++)
        if (!display_player(v, frame, rects[4 * v], rects[4 * v + 1], rects[4 * v + 2], rects[4 * v + 3])) {
            moved[v] = true;
            moving++;
        }
    // When only some views moved, those are pushed whole and the others
    // in the parts that changed; when all did, the whole screen is.
    if (steady && moving > 0 && moving < n) {
        sdl_frame_overlays(0);
        for (int v = 0; v < n; v++)
            if (moved[v])
                sdl_frame_mark(rects[4 * v], rects[4 * v + 1], rects[4 * v + 2], rects[4 * v + 3]);
        sdl_frame_overlays(1);
    }
    if (frame <= 45)
        display_intro_box(screen_w, screen_h);
    if (display_overlay != nullptr)
        display_overlay(players, screen_w, screen_h);
    sdl_frame_end(steady && (moving == 0 || moving < n));
}
