// The status of one view: along the top the score and the level's diamonds,
// the bombs and the total score on a frame (kept as a picture while it
// shows the same), along the bottom the name frame and the held item.
#include "ui/status_strip.h"

#include <cstdio>
#include <cstring>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/match.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/times_file.h"
#include "engine/world.h"
#include "platform/sdl_frame.h"
#include "platform/sdl_video.h"
#include "ui/boxes.h"
#include "ui/display_scale.h"
#include "ui/sheets.h"
#include "ui/text.h"

// The icon of the item the player holds, in the bottom-right corner.
static void draw_held_item(int item, int x, int y)
{
    sdl_sprite *sheet = nullptr;
    int f = 0;
    switch (item) {
    case -1: sheet = title_curtain; break;
    case OBJ_BORDER: sheet = title_barrier; break;
    case OBJ_FREE: sheet = title_floor; break;
    case OBJ_DIRT: sheet = title_grass; break;
    case OBJ_WALL: sheet = title_wall; break;
    case OBJ_DIAMOND:
    case OBJ_FALLING_DIAMOND: sheet = title_diamonds; break;
    case OBJ_BOULDER:
    case OBJ_FALLING_BOULDER: sheet = title_boulder; break;
    case OBJ_EXIT: sheet = title_blue_explosion; f = 6; break;
    case OBJ_MONSTER_B: sheet = title_monsterdoubleleggy; f = 10; break;
    case OBJ_MONSTER_F: sheet = title_monsterdoubleleggy; f = 7; break;
    case OBJ_MONSTER_M:
    case OBJ_MONSTER_SMALL_M: sheet = title_monsterdoubleleggy; f = 4; break;
    case OBJ_DIAMOND_GENERATOR:
    case OBJ_BOULDER_GENERATOR: sheet = title_barrier; break;
    case OBJ_MOWER: sheet = title_mower; break;
    case OBJ_BOMB: sheet = title_bomb; break;
    case OBJ_EXPLOSION_1:
    case OBJ_EXPLOSION_2: sheet = title_explosion; break;
    default: return;
    }
    sdl_sprite_draw(sheet, x, y, f);
}

namespace {

// What the strip along the top shows and where: the same strip is the same
// pixels, as its frame is opaque and everything else lies on the frame.
// Where a strip is, at which scale, with which frame and glyph sizes, in
// which colour, from which sheets on which screen.
struct strip_place {
    int x, y, w, h, s, fw, fh, gw, gh, colour;
    int sheets, screen;
};

struct strip_key : strip_place {
    int score_len, bomberdash, invulnerable;
    char score_line[40], bombs_line[40], total_line[24];
    bool operator==(const strip_key &o) const { return memcmp(this, &o, sizeof o) == 0; }
};

// The name frame along the bottom and the name on it.
struct name_key : strip_place {
    char name[80];
    bool operator==(const name_key &o) const { return memcmp(this, &o, sizeof o) == 0; }
};

// Key k all zero (so that its padding compares too), then placed.
template <class Key>
void place_key(Key &k, int colour, int x, int y, int w, int h, int s, int fw, int fh)
{
    memset(&k, 0, sizeof k);
    k.x = x, k.y = y, k.w = w, k.h = h, k.s = s, k.fw = fw, k.fh = fh;
    k.gw = get_textfont_width();
    k.gh = get_textfont_height();
    k.colour = colour;
    k.sheets = display_sheets_generation();
    k.screen = sdl_display_generation();
}

// A strip of each view as it was drawn last, kept as a picture.
template <class Key>
struct kept_strip {
    Key key;
    bool valid = false;
    sdl_picture *picture = nullptr;
    int pw = 0, ph = 0, screen = -1;  // its size, and the screen whose format it has
};
kept_strip<strip_key> kept_strips[4];
kept_strip<name_key> kept_names[4];

bool inside(int x, int y, int w, int h, int rx, int ry, int rw, int rh)
{
    return x >= rx && y >= ry && x + w <= rx + rw && y + h <= ry + rh;
}

}  // namespace

// The frame along the top and on it the score, the level's diamonds, the
// bombs and the total score.
static void draw_top_strip(const strip_key &k, int n)
{
    const int x = k.x, y = k.y, s = k.s;
    display_textframe(n, x + 4 * s, y + 4 * s);
    text_write(k.score_line, x + 4 * s, y + 5 * s, k.colour, 1);
    sdl_sprite_draw(title_diamonds_small, x + (4 + 16 * k.score_len) * s, y + 5 * s, 1);
    sdl_sprite_draw(title_bomber_items_small, x + 128 * s, y + 5 * s, 1);
    if (k.bomberdash)
        sdl_sprite_draw(title_bomber_items_small, x + 176 * s, y + 5 * s, 2);
    if (k.invulnerable)
        sdl_sprite_draw(title_bomber_items_small, x + 240 * s, y + 5 * s, 3);
    text_write(k.bombs_line, x + 128 * s, y + 5 * s, k.colour, 1);
    text_write(k.total_line, x + k.w - 16 * s, y + 5 * s, k.colour, -1);
}

// Where a frame of n + 1 pieces from column rx, rh high, is opaque: its
// columns ox0 .. ox1 - 1, the ends outside them see-through. False when it
// has see-through columns elsewhere.
static bool frame_opaque_columns(int n, int rx, int rh, int *ox0, int *ox1)
{
    // The pieces' opaque columns, looked for once for each set of sheets.
    static int generation = -1, l0, l1, m0, m1, r0, r1;
    if (generation != display_sheets_generation()) {
        generation = display_sheets_generation();
        sdl_sprite_frame_opaque_columns(title_textframe, 0, &l0, &l1);
        sdl_sprite_frame_opaque_columns(title_textframe, 1, &m0, &m1);
        sdl_sprite_frame_opaque_columns(title_textframe, 2, &r0, &r1);
    }
    const int fw = sdl_sprite_width(title_textframe);
    if (n < 1 || l1 != fw || m0 != 0 || m1 != fw || r0 != 0 || r1 <= 0 || sdl_sprite_height(title_textframe) != rh)
        return false;
    *ox0 = rx + l0;
    *ox1 = rx + n * fw + r1;
    return true;
}

// 1 when everything on the top strip lies on its frame (rx, ry, rw, rh).
static bool top_strip_fits(const strip_key &k, int rx, int ry, int rw, int rh)
{
    if (title_diamonds_small == nullptr || title_bomber_items_small == nullptr)
        return false;
    const int x = k.x, y = k.y, s = k.s, ty = y + 5 * s;
    const int iw = sdl_sprite_width(title_bomber_items_small), ih = sdl_sprite_height(title_bomber_items_small);
    const int dw = sdl_sprite_width(title_diamonds_small), dh = sdl_sprite_height(title_diamonds_small);
    const int n1 = (int)strlen(k.score_line), n2 = (int)strlen(k.bombs_line), n3 = (int)strlen(k.total_line);
    return inside(x + 4 * s, ty, n1 * k.gw, k.gh, rx, ry, rw, rh) &&
           inside(x + (4 + 16 * k.score_len) * s, ty, dw, dh, rx, ry, rw, rh) &&
           inside(x + 128 * s, ty, iw, ih, rx, ry, rw, rh) &&
           (!k.bomberdash || inside(x + 176 * s, ty, iw, ih, rx, ry, rw, rh)) &&
           (!k.invulnerable || inside(x + 240 * s, ty, iw, ih, rx, ry, rw, rh)) &&
           inside(x + 128 * s, ty, n2 * k.gw, k.gh, rx, ry, rw, rh) &&
           inside(x + k.w - 16 * s + text_offset(n3, k.gw, -1), ty, n3 * k.gw, k.gh, rx, ry, rw, rh);
}

// draw() inside the columns x0 .. x1 - 1 of view (x, y, w, h).
template <class Draw>
static void draw_between(int x, int y, int w, int h, int x0, int x1, const Draw &draw)
{
    if (x0 < x) x0 = x;
    if (x1 > x + w) x1 = x + w;
    if (x0 >= x1)
        return;
    sdl_clip(x0, y, x1 - x0, h);
    draw();
    sdl_clip(x, y, w, h);
}

// A strip of view (x, y, w, h): its frame of n + 1 pieces at (rx, ry) and
// what draw() puts on it, all on the frame when fits. Where the frame is
// opaque copied from kept's picture when it shows what it showed when drawn
// last (key), else drawn (and its picture taken); the see-through ends of
// the frame are drawn. Without kept always drawn.
template <class Key, class Draw>
static void strip(kept_strip<Key> *kept, const Key &key, int x, int y, int w, int h, int n, int rx, int ry, bool fits,
                  const Draw &draw)
{
    // The frame's pieces; of them the opaque part, and what of that lies in
    // the view and on the screen.
    const int rw = (n + 1) * sdl_sprite_width(title_textframe), rh = sdl_sprite_height(title_textframe);
    int ox0 = 0, ox1 = 0;
    // Text being recorded is written every time.
    const bool keepable =
        kept != nullptr && fits && text_written == nullptr && frame_opaque_columns(n, rx, rh, &ox0, &ox1);
    int cx0 = ox0 > x ? ox0 : x, cy0 = ry > y ? ry : y;
    int cx1 = ox1 < x + w ? ox1 : x + w, cy1 = ry + rh < y + h ? ry + rh : y + h;
    if (cx0 < 0) cx0 = 0;
    if (cy0 < 0) cy0 = 0;
    if (cx1 > getScreenWidth()) cx1 = getScreenWidth();
    if (cy1 > getScreenHeight()) cy1 = getScreenHeight();
    if (!keepable || cx0 >= cx1 || cy0 >= cy1) {
        if (kept != nullptr)
            kept->valid = false;
        draw();
        return;
    }
    const int cw = cx1 - cx0, ch = cy1 - cy0;
    if (kept->valid && kept->key == key) {
        sdl_picture_show(kept->picture, 0, 0, cw, ch, cx0, cy0);
        sdl_frame_mark(cx0, cy0, cw, ch);
        draw_between(x, y, w, h, rx, cx0, draw);
        draw_between(x, y, w, h, cx1, rx + rw, draw);
        return;
    }
    draw();
    const int screen = sdl_display_generation();
    if (kept->picture == nullptr || kept->pw < cw || kept->ph < ch || kept->screen != screen) {
        sdl_picture_free(kept->picture);
        kept->picture = sdl_picture_new(cw, ch);
        kept->pw = cw;
        kept->ph = ch;
        kept->screen = screen;
    }
    sdl_picture_take(kept->picture, cx0, cy0, cw, ch);
    kept->key = key;
    kept->valid = true;
}

// The top strip of view v (its picture kept while keep is 1).
static void top_strip(int v, const strip_key &k, int keep)
{
    const int n = k.w / k.fw - 1;
    const int rx = k.x + 4 * k.s, ry = k.y + 4 * k.s;
    kept_strip<strip_key> *kept = keep && v >= 0 && v < 4 ? &kept_strips[v] : nullptr;
    if (kept == nullptr && v >= 0 && v < 4)
        kept_strips[v].valid = false;
    const bool fits = n >= 1 && top_strip_fits(k, rx, ry, (n + 1) * k.fw, k.fh);
    strip(kept, k, k.x, k.y, k.w, k.h, n, rx, ry, fits, [&] { draw_top_strip(k, n); });
}

// The name frame along the bottom of view v and the name on it.
static void name_strip(int v, const char *name, int x, int y, int w, int h, int s, int fw, int fh, int keep)
{
    name_key k;
    place_key(k, v, x, y, w, h, s, fw, fh);
    snprintf(k.name, sizeof k.name, "%s", name);
    const int n = (int)strlen(name);
    const int rx = x + w / 2 - (16 * n + 8) * s + (n * fw) / 2, ry = y + h - fh - 3 * s;
    const int tx = x + w / 2 - 8 * n * s + (n * fw) / 2, ty = y + h - fh - 2 * s;
    kept_strip<name_key> *kept = keep && v >= 0 && v < 4 ? &kept_names[v] : nullptr;
    if (kept == nullptr && v >= 0 && v < 4)
        kept_names[v].valid = false;
    // Names past the key's room are drawn every time.
    const bool fits = n < (int)sizeof k.name && inside(tx + text_offset(n, k.gw, 0), ty, n * k.gw, k.gh, rx, ry, (n + 1) * fw, fh);
    strip(kept, k, x, y, w, h, n, rx, ry, fits, [&] {
        display_textframe(n, rx, ry);
        text_write(name, tx, ty, v, 0);
    });
}

int display_status_cover(int x, int y, int w, int h, int *cx, int *cy, int *cw, int *ch)
{
    if (title_textframe == nullptr)
        return 0;
    const int s = display_scale(), fh = sdl_sprite_height(title_textframe);
    const int n = w / sdl_sprite_width(title_textframe) - 1, rx = x + 4 * s, ry = y + 4 * s;
    int ox0, ox1;
    if (!frame_opaque_columns(n, rx, fh, &ox0, &ox1))
        return 0;
    const int x0 = ox0 > x ? ox0 : x, x1 = ox1 < x + w ? ox1 : x + w;
    const int y0 = ry > y ? ry : y, y1 = ry + fh < y + h ? ry + fh : y + h;
    if (x0 >= x1 || y0 >= y1)
        return 0;
    *cx = x0, *cy = y0, *cw = x1 - x0, *ch = y1 - y0;
    return 1;
}

// Score and diamonds, bombs, total score along the top; the name frame and
// the held item along the bottom. The offsets are laid out for 16-pixel
// glyphs whatever the font's real width.
void display_status(int player, int x, int y, int w, int h, int tw, int th, int keep)
{
    // At a pixel scale of s every offset is s times as far.
    const int s = display_scale();
    int fw = sdl_sprite_width(title_textframe);
    int fh = sdl_sprite_height(title_textframe);
    char line[128];
    if (get_config_bool_debug() == 1) {
        snprintf(line, sizeof line, "DEBUG %d %d %d %d %d", player_get_diamonds_by_colourid(game_world, player, 0),
                 player_get_diamonds_by_colourid(game_world, player, 1), player_get_diamonds_by_colourid(game_world, player, 2),
                 player_get_diamonds_by_colourid(game_world, player, 3), player_get_diamonds_by_colourid(game_world, player, 4));
        text_write(line, x + 4 * s, y + 21 * s, 4, 1);
    }

    strip_key k;
    place_key(k, player, x, y, w, h, s, fw, fh);
    char score[16];
    k.score_len = snprintf(score, sizeof score, "%d", player_get_score(game_world, player));
    snprintf(k.score_line, sizeof k.score_line, "%s %d", score, game_get_level_diamonds(game_world));
    k.bomberdash = game_world.mode_ID == BOMBERDASH;
    if (k.bomberdash)
        snprintf(k.bombs_line, sizeof k.bombs_line, " %d  %d", player_get_max_active_bombs(game_world, player),
                 player_get_bombrange(game_world, player));
    else
        snprintf(k.bombs_line, sizeof k.bombs_line, " %d", player_get_bombs(game_world, player));
    k.invulnerable = player_get_invulnerable(game_world, player) != 0;
    snprintf(k.total_line, sizeof k.total_line, "%d", player_get_total_score(game_world, player));
    top_strip(player, k, keep);
    // With STYLE MODERN a SPEEDRUN level's running time, on a frame of its
    // own below the strip's left end.
    if (match_modern() && game_world.mode_ID == SPEEDRUN) {
        char clock[16];
        times_clock_text(match_level_ticks(game_world), clock, sizeof clock);
        const int n = (int)strlen(clock);
        display_textframe(n, x + 4 * s, y + 4 * s + fh);
        text_write(clock, x + 4 * s + (n + 1) * fw / 2, y + 5 * s + fh, player, 0);
    }

    const char *name = player_get_name(player);
    char marked[80];
    if (computer_plays(game_world, player)) {
        // A computer player's name carries its mark.
        snprintf(marked, sizeof marked, "%s (CPU)", name);
        name = marked;
    }
    name_strip(player, name, x, y, w, h, s, fw, fh, keep);

    draw_held_item(player_get_active_item(game_world, player), x + w - tw, y + h - th);
}
