// One player's view of the playfield: the cells around the player built up
// from floor, base object and overlays, the level-start curtain and, over
// them, the status (ui/status_strip.cpp).
#include "ui/playfield.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "platform/sound.h"
#include "engine/game.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/rule_numbers.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "platform/sdl_frame.h"
#include "platform/sdl_video.h"
#include "ui/display_scale.h"
#include "ui/sheets.h"
#include "ui/smooth.h"
#include "ui/status_strip.h"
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
    if (player_get_success(game_world, player) == 0) {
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
    int f = frame <= FREEZE_LAST_FRAME ? still : monster_frame(game_world, cx, cy, frame, 12, 3, group);
    cell_look_add(look, title_monsterdoubleleggy, f);
}

// The base object of a cell and what animates on it (counted as drawn: the
// exit's swirl steps on).
// What the display reads of a cell, straight from the rows of the world
// (the values the engine's getters give: outside the level, free floor and
// nothing on it).
struct cell_read {
    int code, state, layer2, layer3, state3, generate;
};

static inline cell_read read_cell(int cx, int cy)
{
    const world &w = game_world;
    if (cx < 0 || cy < 0 || cx >= w.level_w || cy >= w.level_h || cx >= GRID_SIZE || cy >= GRID_SIZE)
        return {OBJ_FREE, 0, 1, 1, 0, 0};
    return {w.map.at(cx, cy),        w.map_state.at(cx, cy),        w.map_layer2.at(cx, cy),
            w.map_layer3.at(cx, cy), w.map_state_layer3.at(cx, cy), w.map_generate_amount.at(cx, cy)};
}

static void base_look(cell_look &look, int player, int code, const cell_read &c, int cx, int cy, int frame)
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
        cell_look_add(look, title_diamonds, c.state * 3);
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
        int id = player_get_id(game_world, cx, cy);
        cell_look_add(look, player_sheet(id), player_frame(game_world, id, frame));
        break;
    }
    case OBJ_DIAMOND_GENERATOR:
    case OBJ_BOULDER_GENERATOR: {
        cell_look_add(look, title_barrier, 0);
        bool working = c.generate > 0;
        cell_look_add(look, title_generator, working ? frame % 5 : 0);
        break;
    }
    case OBJ_MOWER:
        cell_look_add(look, title_mower, c.state);
        break;
    case OBJ_BOMB:
        // Lit bombs burn through their six frames; the others lie unlit.
        if (c.state != 0)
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
            int own = player_get_id(game_world, cx, cy) == player && (frame / 2) % 2 == 1;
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

static void draw_base(int player, const cell_read &c, int cx, int cy, int frame, int sx, int sy)
{
    cell_look look;
    cell_look_clear(look);
    base_look(look, player, c.code, c, cx, cy, frame);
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
    int id = player_get_id(game_world, cx, cy);
    sdl_sprite_draw(player_sheet(id), sx, sy, player_frame(game_world, id, frame));
    if (frame % 3 != 0 && player_get_invulnerable(game_world, id) != 0)
        sdl_sprite_draw(title_flash_player_hair, sx, sy, player_frame(game_world, id, frame));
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
    static int count = 0, generation = -1, last = -1;
    if (generation != display_sheets_generation()) {
        generation = display_sheets_generation();
        count = 0;
        last = -1;
    }
    // Neighbouring cells mostly ask the same.
    if (last >= 0 && answers[last].sheet == sheet && answers[last].frame == f)
        return answers[last].covers;
    for (int i = 0; i < count; i++)
        if (answers[i].sheet == sheet && answers[i].frame == f) {
            last = i;
            return answers[i].covers;
        }
    bool covers = sdl_sprite_frame_covers(sheet, f, sdl_sprite_width(title_floor), sdl_sprite_height(title_floor));
    if (count < 16) {
        last = count;
        answers[count++] = {sheet, f, covers};
    }
    return covers;
}

// Everything cell (cx, cy) shows in this frame, bottom first.
static void cell_look_at(cell_look &look, int player, int flash, int cx, int cy, int frame, bool on_way)
{
    cell_look_clear(look);
    const cell_read c = read_cell(cx, cy);
    int code = c.code;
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
        base_look(look, player, code, c, cx, cy, frame);
    if (code == OBJ_PLAYER && frame % 3 != 0 && !on_way) {
        int id = player_get_id(game_world, cx, cy);
        if (player_get_invulnerable(game_world, id) != 0)
            cell_look_add(look, title_flash_player_hair, player_frame(game_world, id, frame));
    }
    if (c.layer3 == OBJ_BOMB) {
        if (c.state3 != 0)
            cell_look_add(look, title_bomb, frame % 6);
        else
            cell_look_add(look, title_bomb_lying, 0);
    }
    if (c.layer2 == OBJ_TELEPORTER)
        cell_look_add(look, title_generator, (frame % 3) + 4);
}


static int view_cache_on = 1;

void display_set_view_cache(int enable) { view_cache_on = enable ? 1 : 0; }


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
        const cell_read c = read_cell(m.to_x, m.to_y);
        if (c.code == OBJ_PLAYER)
            draw_player(m.to_x, m.to_y, frame, sx, sy);
        else
            draw_base(player, c, m.to_x, m.to_y, frame, sx, sy);
    }
}

// Where the view of the player is centred, in pixels.
static void view_centre(int player, int tw, int th, int *px, int *py)
{
    if (!smooth_active()) {
        player_get_view(game_world, player, px, py, tw, th);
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
    game_get_map_dimen(game_world, &mw, &mh);
    int px, py;
    view_centre(player, tw, th, &px, &py);
    display_place_view(&px, &py, w, h, mw, mh, tw, th);
    int hw = w / 2;
    int hh = h / 2;
    int c0 = (px - hw) / tw;
    int r0 = (py - hh) / th;

    int flash = player_get_flash(game_world, player);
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
    int cover[4];
    if (cached && display_status_cover(x, y, w, h, &cover[0], &cover[1], &cover[2], &cover[3]))
        view_cache_cover(player, cover[0], cover[1], cover[2], cover[3]);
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
    if (cached)
        view_cache_end(player);
    sdl_frame_overlays(1);
    if (smooth)
        draw_on_their_way(player, frame, x, y, w, h, x + hw - px, y + hh - py, tw, th);

    display_status(player, x, y, w, h, tw, th, view_cache_on);
    sdl_unclip();

    return steady ? 1 : 0;
}
