// One player's view of the playfield: the cells around the player built up
// from floor, base object and overlays, the level-start curtain, the status
// strip along the top and the name and held item along the bottom.
#include "ui/playfield.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/computer/computer.h"
#include "engine/configfile.h"
#include "engine/edge.h"
#include "engine/game.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "platform/sdl_frame.h"
#include "platform/sdl_video.h"
#include "ui/boxes.h"
#include "ui/display_scale.h"
#include "ui/sheets.h"
#include "ui/smooth.h"
#include "ui/text.h"
#include "ui/view_cache.h"

int blue_explosion_frame[4];

void (*display_play_sound)(int id, int channel) = play_sound;

// Hidden cells show the curtain instead of their base object.
static const int CODE_HIDDEN = -1;

int display_cell_hidden(int cx, int cy, int frame)
{
    if (frame > 45)
        return 0;
    int v = 23 - frame / 2;
    int u = 2 * cx * (cx + cy) + 651 * cy;
    // The square wraps like a 32-bit int: only its low 32 bits count.
    int32_t square = (int32_t)((uint32_t)u * (uint32_t)u);
    int r = square % 23;
    return 529 * r <= v * v * v;
}

void display_place_view(int *px, int *py, int w, int h, int mw, int mh, int tw, int th)
{
    int hw = w / 2;
    int hh = h / 2;
    if (*px + hw > mw * tw)
        *px = mw * tw - hw;
    if (*py + hh > mh * th)
        *py = mh * th - hh;
    if (*px - hw < 0)
        *px = hw;
    if (*py - hh < 0)
        *py = hh;
}

static sdl_sprite *player_sheet(int id)
{
    switch (id) {
    case 0: return title_player1;
    case 1: return title_player2;
    case 2: return title_player3;
    default: return title_player4;
    }
}

// The exit: a shut door (frame 9) while shut for this player, the door open
// on the blue swirl once open (1 .. 8, then 6, 7, 8 over and over, one step
// per exit drawn).
static void exit_look(cell_look &look, int player)
{
    if (player_get_success(player) == 0) {
        blue_explosion_frame[player] = 0;
        cell_look_add(look, title_blue_explosion, 9);
        return;
    }
    if (blue_explosion_frame[player] > 7)
        blue_explosion_frame[player] = 6;
    else
        blue_explosion_frame[player]++;
    cell_look_add(look, title_blue_explosion, blue_explosion_frame[player]);
}

// Frozen monsters show the middle frame of their column group until the
// level runs.
static void monster_look(cell_look &look, int cx, int cy, int frame, int still, int group)
{
    int f = frame <= 59 ? still : monster_frame(cx, cy, frame, 12, 3, group);
    cell_look_add(look, title_monsterdoubleleggy, f);
}

// The base object of a cell and what animates on it (counted as drawn: the
// exit's swirl steps on).
static void base_look(cell_look &look, int player, int code, int cx, int cy, int frame)
{
    switch (code) {
    case CODE_HIDDEN:
        cell_look_add(look, title_curtain, frame % 4);
        break;
    case OBJ_BORDER:
        if (get_config_bool_debug() == 1)
            cell_look_add(look, title_free, 1);
        else
            cell_look_add(look, title_barrier, 0);
        break;
    case OBJ_DIRT:
        cell_look_add(look, title_grass, 0);
        break;
    case OBJ_WALL:
        cell_look_add(look, title_wall, 0);
        break;
    case OBJ_DIAMOND:
    case OBJ_FALLING_DIAMOND:
        cell_look_add(look, title_diamonds, game_get_map_state(cx, cy) * 3);
        break;
    case OBJ_BOULDER:
    case OBJ_FALLING_BOULDER:
        cell_look_add(look, title_boulder, 0);
        break;
    case OBJ_EXIT:
        exit_look(look, player);
        break;
    case OBJ_MONSTER_B:
        monster_look(look, cx, cy, frame, 10, 3);
        break;
    case OBJ_MONSTER_F:
        monster_look(look, cx, cy, frame, 7, 2);
        break;
    case OBJ_MONSTER_M:
    case OBJ_MONSTER_SMALL_M:
        monster_look(look, cx, cy, frame, 4, 1);
        break;
    case OBJ_PLAYER: {
        int id = player_get_id(cx, cy);
        cell_look_add(look, player_sheet(id), player_frame(id, frame));
        break;
    }
    case OBJ_DIAMOND_GENERATOR:
    case OBJ_BOULDER_GENERATOR: {
        cell_look_add(look, title_barrier, 0);
        bool working = game_get_map_generate_amount(cx, cy) > 0;
        cell_look_add(look, title_generator, working ? frame % 5 : 0);
        break;
    }
    case OBJ_MOWER:
        cell_look_add(look, title_mower, game_get_map_state(cx, cy));
        break;
    case OBJ_BOMB:
        // Lit bombs burn through their six frames; the others lie unlit.
        if (game_get_map_state(cx, cy) != 0)
            cell_look_add(look, title_bomb, frame % 6);
        else
            cell_look_add(look, title_bomb_lying, 0);
        break;
    case OBJ_EXPLOSION_1:
    case OBJ_EXPLOSION_2:
    case OBJ_EXPLOSION_ITEM:
        cell_look_add(look, title_explosion, (frame % 2) + 1);
        break;
    case OBJ_PLAYER_DOOR:
        if (frame >= 58) {
            cell_look_add(look, title_blue_explosion, frame % 2);
        } else {
            // Each player sees its own door blink.
            int own = player_get_id(cx, cy) == player && (frame / 2) % 2 == 1;
            cell_look_add(look, title_door, own ? 1 : 0);
        }
        break;
    case OBJ_ITEM_BOMBRANGE:
        cell_look_add(look, title_bomber_items, 2);
        break;
    case OBJ_ITEM_MAX_BOMBS:
        cell_look_add(look, title_bomber_items, 1);
        break;
    case OBJ_ITEM_INVULNERABLE:
        cell_look_add(look, title_bomber_items, 3);
        break;
    default:
        // Free floor, entries, teleporters (drawn from layer 2), outside
        // cells and unknown codes show the floor only.
        break;
    }
}

static void draw_look(const cell_look &look, int from, int sx, int sy)
{
    for (int k = from; k < look.n; k++)
        sdl_sprite_draw(look.layers[k].sheet, sx, sy, look.layers[k].frame);
}

static void draw_base(int player, int code, int cx, int cy, int frame, int sx, int sy)
{
    cell_look look;
    cell_look_clear(look);
    base_look(look, player, code, cx, cy, frame);
    draw_look(look, 0, sx, sy);
}

// The opaque frame a base code starts with, when it has one that needs no
// look at the player or the counters; nullptr for every other code.
static sdl_sprite *base_first_frame(int code, int frame, int *f)
{
    switch (code) {
    case CODE_HIDDEN:
        *f = frame % 4;
        return title_curtain;
    case OBJ_BORDER:
        *f = get_config_bool_debug() == 1 ? 1 : 0;
        return get_config_bool_debug() == 1 ? title_free : title_barrier;
    case OBJ_DIRT:
        *f = 0;
        return title_grass;
    case OBJ_WALL:
        *f = 0;
        return title_wall;
    case OBJ_DIAMOND_GENERATOR:
    case OBJ_BOULDER_GENERATOR:
        *f = 0;
        return title_barrier;
    default:
        return nullptr;
    }
}

// The player standing in (cx, cy), with its hair while invulnerable.
static void draw_player(int cx, int cy, int frame, int sx, int sy)
{
    int id = player_get_id(cx, cy);
    sdl_sprite_draw(player_sheet(id), sx, sy, player_frame(id, frame));
    if (frame % 3 != 0 && player_get_invulnerable(id) != 0)
        sdl_sprite_draw(title_flash_player_hair, sx, sy, player_frame(id, frame));
}

// 1 when frame f of sheet is copied over all of a floor tile; the answers
// for the few first frames there are, kept while the sheets stay the same.
static bool covers_floor(sdl_sprite *sheet, int f)
{
    struct answer {
        sdl_sprite *sheet;
        int frame;
        bool covers;
    };
    static answer answers[16];
    static int count = 0, generation = -1;
    if (generation != display_sheets_generation()) {
        generation = display_sheets_generation();
        count = 0;
    }
    for (int i = 0; i < count; i++)
        if (answers[i].sheet == sheet && answers[i].frame == f)
            return answers[i].covers;
    bool covers = sdl_sprite_frame_covers(sheet, f, sdl_sprite_width(title_floor), sdl_sprite_height(title_floor));
    if (count < 16)
        answers[count++] = {sheet, f, covers};
    return covers;
}

// Everything cell (cx, cy) shows in this frame, bottom first.
static void cell_look_at(cell_look &look, int player, int flash, int cx, int cy, int frame, bool on_way)
{
    cell_look_clear(look);
    int code = game_get_map_title(cx, cy);
    if (display_cell_hidden(cx, cy, frame))
        code = CODE_HIDDEN;
    // The floor is skipped only where the base object's first frame is
    // copied over all of it, so the picture stays the same pixel for pixel.
    int f = 0;
    sdl_sprite *first = base_first_frame(code, frame, &f);
    if (first == nullptr || !covers_floor(first, f))
        cell_look_add(look, title_floor, flash);
    // A thing on its way is drawn after all cells, where it is in the tick.
    if (!on_way)
        base_look(look, player, code, cx, cy, frame);
    if (code == OBJ_PLAYER && frame % 3 != 0 && !on_way) {
        int id = player_get_id(cx, cy);
        if (player_get_invulnerable(id) != 0)
            cell_look_add(look, title_flash_player_hair, player_frame(id, frame));
    }
    if (game_get_map_layer3(cx, cy) == OBJ_BOMB) {
        if (game_get_map_state_layer3(cx, cy) != 0)
            cell_look_add(look, title_bomb, frame % 6);
        else
            cell_look_add(look, title_bomb_lying, 0);
    }
    if (game_get_map_layer2(cx, cy) == OBJ_TELEPORTER)
        cell_look_add(look, title_generator, (frame % 3) + 4);
}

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

static int view_cache_on = 1;

void display_set_view_cache(int enable) { view_cache_on = enable ? 1 : 0; }

namespace {

// What the strip along the top shows and where: the same strip is the same
// pixels, as its frame is opaque and everything else lies on the frame.
struct strip_key {
    int x, y, w, h, s, fw, fh, gw, gh, colour, score_len, bomberdash, invulnerable;
    int sheets, screen;
    char score_line[40], bombs_line[40], total_line[24];
    bool operator==(const strip_key &o) const { return memcmp(this, &o, sizeof o) == 0; }
};

// The strip of each view as it was drawn last, kept as a picture.
struct kept_strip {
    strip_key key;
    bool valid = false;
    sdl_picture *picture = nullptr;
    int pw = 0, ph = 0, screen = -1;  // its size, and the screen whose format it has
};
kept_strip kept_strips[4];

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

// Where the top strip may be kept: 1 when everything on it lies on its
// frame (rx, ry, rw, rh) and the frame is opaque but for the columns at its
// two ends outside ox0 .. ox1 - 1.
static bool top_strip_keepable(const strip_key &k, int n, int rx, int ry, int rw, int rh, int *ox0, int *ox1)
{
    if (n < 1 || text_written != nullptr || title_diamonds_small == nullptr || title_bomber_items_small == nullptr)
        return false;
    int l0, l1, m0, m1, r0, r1;
    sdl_sprite_frame_opaque_columns(title_textframe, 0, &l0, &l1);
    sdl_sprite_frame_opaque_columns(title_textframe, 1, &m0, &m1);
    sdl_sprite_frame_opaque_columns(title_textframe, 2, &r0, &r1);
    if (l1 != k.fw || m0 != 0 || m1 != k.fw || r0 != 0 || r1 <= 0 || sdl_sprite_height(title_textframe) != rh)
        return false;
    *ox0 = rx + l0;
    *ox1 = rx + n * k.fw + r1;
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

// The top strip drawn inside the columns x0 .. x1 - 1 of view (x, y, w, h).
static void draw_top_strip_between(const strip_key &k, int n, int x0, int x1)
{
    if (x0 < k.x) x0 = k.x;
    if (x1 > k.x + k.w) x1 = k.x + k.w;
    if (x0 >= x1)
        return;
    sdl_clip(x0, k.y, x1 - x0, k.h);
    draw_top_strip(k, n);
    sdl_clip(k.x, k.y, k.w, k.h);
}

// The top strip of view v: where its frame is opaque copied from its
// picture when it shows what it showed when drawn last, else drawn (and its
// picture taken); the see-through ends of the frame are drawn.
static void top_strip(int v, const strip_key &k)
{
    const int n = k.w / k.fw - 1;
    // The frame's pieces; of them the opaque part, and what of that lies in
    // the view and on the screen.
    const int rx = k.x + 4 * k.s, ry = k.y + 4 * k.s, rw = (n + 1) * k.fw, rh = k.fh;
    int ox0 = 0, ox1 = 0;
    const bool keepable = view_cache_on && v >= 0 && v < 4 && top_strip_keepable(k, n, rx, ry, rw, rh, &ox0, &ox1);
    int cx0 = ox0 > k.x ? ox0 : k.x, cy0 = ry > k.y ? ry : k.y;
    int cx1 = ox1 < k.x + k.w ? ox1 : k.x + k.w, cy1 = ry + rh < k.y + k.h ? ry + rh : k.y + k.h;
    if (cx0 < 0) cx0 = 0;
    if (cy0 < 0) cy0 = 0;
    if (cx1 > getScreenWidth()) cx1 = getScreenWidth();
    if (cy1 > getScreenHeight()) cy1 = getScreenHeight();
    if (!keepable || cx0 >= cx1 || cy0 >= cy1) {
        if (v >= 0 && v < 4)
            kept_strips[v].valid = false;
        draw_top_strip(k, n);
        return;
    }
    kept_strip &kept = kept_strips[v];
    const int cw = cx1 - cx0, ch = cy1 - cy0;
    if (kept.valid && kept.key == k) {
        sdl_picture_show(kept.picture, 0, 0, cw, ch, cx0, cy0);
        sdl_frame_mark(cx0, cy0, cw, ch);
        draw_top_strip_between(k, n, rx, cx0);
        draw_top_strip_between(k, n, cx1, rx + rw);
        return;
    }
    draw_top_strip(k, n);
    if (kept.picture == nullptr || kept.pw < cw || kept.ph < ch || kept.screen != k.screen) {
        sdl_picture_free(kept.picture);
        kept.picture = sdl_picture_new(cw, ch);
        kept.pw = cw;
        kept.ph = ch;
        kept.screen = k.screen;
    }
    sdl_picture_take(kept.picture, cx0, cy0, cw, ch);
    kept.key = k;
    kept.valid = true;
}

// Score and diamonds, bombs, total score along the top; the name frame and
// the held item along the bottom. The offsets are laid out for 16-pixel
// glyphs whatever the font's real width.
static void draw_status(int player, int x, int y, int w, int h, int tw, int th)
{
    // At a pixel scale of s every offset is s times as far.
    const int s = display_scale();
    int fw = sdl_sprite_width(title_textframe);
    int fh = sdl_sprite_height(title_textframe);
    char line[128];
    if (get_config_bool_debug() == 1) {
        snprintf(line, sizeof line, "DEBUG %d %d %d %d %d", player_get_diamonds_by_colourid(player, 0),
                 player_get_diamonds_by_colourid(player, 1), player_get_diamonds_by_colourid(player, 2),
                 player_get_diamonds_by_colourid(player, 3), player_get_diamonds_by_colourid(player, 4));
        text_write(line, x + 4 * s, y + 21 * s, 4, 1);
    }

    strip_key k;
    memset(&k, 0, sizeof k);
    k.x = x, k.y = y, k.w = w, k.h = h, k.s = s, k.fw = fw, k.fh = fh;
    k.gw = get_textfont_width();
    k.gh = get_textfont_height();
    k.colour = player;
    k.sheets = display_sheets_generation();
    k.screen = sdl_display_generation();
    char score[16];
    k.score_len = snprintf(score, sizeof score, "%d", player_get_score(player));
    snprintf(k.score_line, sizeof k.score_line, "%s %d", score, game_get_level_diamonds());
    k.bomberdash = getMenuGamemodeID() == BOMBERDASH;
    if (k.bomberdash)
        snprintf(k.bombs_line, sizeof k.bombs_line, " %d  %d", player_get_max_active_bombs(player),
                 player_get_bombrange(player));
    else
        snprintf(k.bombs_line, sizeof k.bombs_line, " %d", player_get_bombs(player));
    k.invulnerable = player_get_invulnerable(player) != 0;
    snprintf(k.total_line, sizeof k.total_line, "%d", player_get_total_score(player));
    top_strip(player, k);

    const char *name = player_get_name(player);
    char marked[80];
    if (computer_plays(player)) {
        // A computer player's name carries its mark.
        snprintf(marked, sizeof marked, "%s (CPU)", name);
        name = marked;
    }
    int n = (int)strlen(name);
    display_textframe(n, x + w / 2 - (16 * n + 8) * s + (n * fw) / 2, y + h - fh - 3 * s);
    text_write(name, x + w / 2 - 8 * n * s + (n * fw) / 2, y + h - fh - 2 * s, player, 0);

    draw_held_item(player_get_active_item(player), x + w - tw, y + h - th);
}

// Smooth motion: the things the tick moved, between their cells, over the
// cells of the view (ox, oy is where cell (0, 0) lands on the screen).
static void draw_on_their_way(int player, int frame, int x, int y, int w, int h, int ox, int oy, int tw, int th)
{
    const smooth_move *moves = smooth_moves();
    const double t = smooth_phase();
    for (int i = 0; i < smooth_moves_count(); i++) {
        const smooth_move &m = moves[i];
        int sx = ox + smooth_move_pixel(m.from_x, m.to_x, tw, t);
        int sy = oy + smooth_move_pixel(m.from_y, m.to_y, th, t);
        if (sx + tw <= x || sy + th <= y || sx >= x + w || sy >= y + h)
            continue;
        int code = game_get_map_title(m.to_x, m.to_y);
        if (code == OBJ_PLAYER)
            draw_player(m.to_x, m.to_y, frame, sx, sy);
        else
            draw_base(player, code, m.to_x, m.to_y, frame, sx, sy);
    }
}

// Where the view of the player is centred, in pixels.
static void view_centre(int player, int tw, int th, int *px, int *py)
{
    if (!smooth_active()) {
        player_get_view(player, px, py, tw, th);
        return;
    }
    double vx, vy;
    smooth_view(player, &vx, &vy);
    *px = (int)(vx * tw);
    *py = (int)(vy * th);
}

namespace {

// Where each view stood when it was drawn last.
struct view_place {
    int x = -1, y = -1, w = -1, h = -1, px = -1, py = -1, tw = -1, th = -1;
    bool operator==(const view_place &o) const
    {
        return x == o.x && y == o.y && w == o.w && h == o.h && px == o.px && py == o.py && tw == o.tw && th == o.th;
    }
};
view_place last_place[4];

}  // namespace

int display_player(int player, int frame, int x, int y, int w, int h)
{
    if (frame == 0)
        display_play_sound(0, 1);  // level start
    sdl_clip(x, y, w, h);

    int tw = get_tile_width();
    int th = get_tile_height();
    int mw, mh;
    game_get_map_dimen(&mw, &mh);
    int px, py;
    view_centre(player, tw, th, &px, &py);
    display_place_view(&px, &py, w, h, mw, mh, tw, th);
    int hw = w / 2;
    int hh = h / 2;
    int c0 = (px - hw) / tw;
    int r0 = (py - hh) / th;

    int flash = player_get_flash(player);
    if (flash == 3)
        display_play_sound(1, 2);  // the exit opened: portal sound

    view_place place;
    place.x = x, place.y = y, place.w = w, place.h = h, place.px = px, place.py = py, place.tw = tw, place.th = th;
    bool steady = false;
    if (player >= 0 && player < 4) {
        steady = last_place[player] == place;
        last_place[player] = place;
    }

    const bool cached = view_cache_on && view_cache_fit(player, x, y, w, h, tw, th, steady);
    // Two extra rows and columns cover the partial cells while scrolling.
    int rows = h / th + 2;
    int cols = w / tw + 2;
    const bool smooth = smooth_active() != 0;
    cell_look look;
    // What the cells draw is their own; what comes after lies over them.
    sdl_frame_overlays(0);
    for (int i = 0; i < rows; i++) {
        int cy = r0 + i;
        int sy = y + hh + cy * th - py;
        for (int j = 0; j < cols; j++) {
            int cx = c0 + j;
            int sx = x + hw + cx * tw - px;
            // Every cell counts, seen or not (an exit's swirl steps on).
            cell_look_at(look, player, flash, cx, cy, frame, smooth && smooth_cell_moving(cx, cy));
            if (!cached) {
                draw_look(look, 0, sx, sy);
                continue;
            }
            if (sx >= x + w || sy >= y + h || sx + tw <= x || sy + th <= y)
                continue;
            view_cache_cell(player, cx, cy, look, sx, sy);
        }
    }
    sdl_frame_overlays(1);
    if (smooth)
        draw_on_their_way(player, frame, x, y, w, h, x + hw - px, y + hh - py, tw, th);

    draw_status(player, x, y, w, h, tw, th);
    sdl_unclip();

    return steady ? 1 : 0;
}
