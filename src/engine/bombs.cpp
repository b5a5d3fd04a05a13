// Bombs and explosions: laying, picking up, the fuse pass, the blast (a
// cross in BOMBERDASH, a square elsewhere) with its kill scores and chain
// reactions, and the item an exploded wall leaves.
#include "engine/rules.h"

#include <cstdio>
#include <cstring>

#include "engine/cell_scan.h"
#include "engine/configfile.h"
#include "engine/player.h"
#include "engine/rule_numbers.h"
#include "engine/random.h"
#include "engine/world.h"


static int debug_on() { return get_config_bool_debug() == 1; }

// Cells of the level; a blast never reaches past them.
static bool in_level(const world &w, int x, int y)
{
    return x >= 0 && y >= 0 && x < w.level_w && y < w.level_h && grid_inside(x, y);
}

static int clip(int v) { return v < 0 ? 0 : (v > GRID_SIZE ? GRID_SIZE : v); }

static bool has_bomb(const world &w, int x, int y)
{
    return grid_get(w.map_layer3, x, y, 0) == OBJ_BOMB;
}

static bool player_vulnerable_at(const world &w, int x, int y)
{
    return player_get_invulnerable(w, player_get_id(w, x, y)) == 0;
}

// Does this cell count for its owner's bombs?
static inline int counted_owner(int layer3, int owner)
{
    return layer3 == OBJ_BOMB && owner >= 1 && owner <= PLAYERS_MAX ? owner : 0;
}

// The cell's bit of the lit bombs, as its layers 3 are now.
static inline void mark_lit(world &w, int x, int y)
{
    uint64_t &bits = w.lit_bomb_bits[y][x / 64];
    const uint64_t bit = 1ull << (x % 64);
    bits = w.map_layer3.at(x, y) == OBJ_BOMB && w.map_state_layer3.at(x, y) > 0 ? bits | bit : bits & ~bit;
}

void bomb_cell_set(world &w, int x, int y, int layer3)
{
    uint8_t &cell = w.map_layer3.at(x, y);
    const int owner = w.object_from_playerid.at(x, y);
    w.bombs_of[counted_owner(cell, owner)]--;
    cell = (uint8_t)layer3;
    w.bombs_of[counted_owner(cell, owner)]++;
    mark_lit(w, x, y);
}

void bomb_fuse_set(world &w, int x, int y, int fuse)
{
    w.map_state_layer3.at(x, y) = (uint8_t)fuse;
    mark_lit(w, x, y);
}

void bomb_owner_set(world &w, int x, int y, int owner)
{
    uint8_t &cell = w.object_from_playerid.at(x, y);
    const int layer3 = w.map_layer3.at(x, y);
    w.bombs_of[counted_owner(layer3, cell)]--;
    cell = (uint8_t)owner;
    w.bombs_of[counted_owner(layer3, cell)]++;
}

// Calls f(x, y) for every cell of the level whose layer 3 holds a bomb when
// its turn comes, row by row. (A blast in f only lights or removes bombs.)
template <typename F>
static void for_each_bomb(const world &w, F f)
{
    scan_cells(w.map_layer3, OBJ_BOMB, clip(w.level_w), clip(w.level_h), f);
}

void bomb_count_all(world &w)
{
    for (int &n : w.bombs_of)
        n = 0;
    memset(w.lit_bomb_bits, 0, sizeof w.lit_bomb_bits);
    // 64 cells at a time.
    const int width = clip(w.level_w), h = clip(w.level_h);
    for (int y = 0; y < h; y++) {
        const uint8_t *layer3 = w.map_layer3.row(y), *owners = w.object_from_playerid.row(y);
        const uint8_t *fuses = w.map_state_layer3.row(y);
        for (int x0 = 0; x0 < width; x0 += 64) {
            const uint64_t in_level = width - x0 >= 64 ? ~0ull : (1ull << (width - x0)) - 1;
            const uint64_t found = cells_equal64(layer3 + x0, OBJ_BOMB) & in_level;
            uint64_t lit = 0;
            for (uint64_t bombs = found; bombs != 0; bombs &= bombs - 1) {
                const int i = __builtin_ctzll(bombs);
                w.bombs_of[counted_owner(OBJ_BOMB, owners[x0 + i])]++;
                lit |= (uint64_t)(fuses[x0 + i] > 0) << i;
            }
            w.lit_bomb_bits[y][x0 / 64] = lit;
        }
    }
}

int game_count_lit_bombs(const world &w, int p)
{
    int n = 0;
    for_each_bomb(w, [&](int x, int y) {
        if (w.object_from_playerid.at(x, y) == p + 1)
            n++;
    });
    return n;
}

void game_bomb_lay(world &w, int p, int x, int y, int dig, int lit_bombs, int tx, int ty)
{
    if (dig != OBJ_BOMB + 1 || player_get_bombs(w, p) <= 0 || lit_bombs >= player_get_max_active_bombs(w, p))
        return;
    int target_l3 = grid_get(w.map_layer3, tx, ty, -1);
    if (target_l3 != 0 && target_l3 != 1)
        return;
    if (!grid_inside(x, y))
        return;
    if (debug_on())
        printf("PLAYER%d ACTIVE BOMBS: %d MAX_ACTIVE_BOMBS: %d\n", p + 1, lit_bombs, player_get_max_active_bombs(w, p));
    bomb_cell_set(w, x, y, OBJ_BOMB);
    bomb_fuse_set(w, x, y, BOMB_FUSE_LIT);
    bomb_owner_set(w, x, y, p + 1);
    // Only VERSUS takes bombs from the stock.
    if (w.mode_ID == VERSUS)
        player_set_bombs(w, p, player_get_bombs(w, p) - 1);
}

void game_bomb_pickup(world &w, int p, int tx, int ty)
{
    if (!has_bomb(w, tx, ty) || w.map_state_layer3.at(tx, ty) != 0)
        return;
    player_got_bomb(w, p);
    bomb_cell_set(w, tx, ty, 1);
}

// The blast range of the bomb at (x, y): 1, or its owner's range in BOMBERDASH.
int bomb_range(const world &w, int owner)
{
    int range = 1;
    if (w.mode_ID == BOMBERDASH && owner >= 1 && owner <= PLAYERS_MAX)
        range = player_get_bombrange(w, owner - 1);
    return range < 1 ? 1 : range;
}

void game_bomb_pass(world &w)
{
    world_lists_refresh(w);
    // A bomb that is not lit does nothing here.
    scan_bits(w.lit_bomb_bits, clip(w.level_w), clip(w.level_h), [&w](int x, int y) {
        uint8_t &fuse = w.map_state_layer3.at(x, y);
        // Nothing may enter the cell of a lit bomb once its layer has left.
        if (w.map.at(x, y) == OBJ_FREE && fuse > 0) {
            w.map.at(x, y) = OBJ_OUTSIDE;
            if (debug_on())
                fprintf(stderr, "BOMB BLOCKED at %d,%d.\n", x, y);
        }
        if (fuse > 0 && w.frame > FREEZE_LAST_FRAME)
            fuse++;
        if (fuse > BOMB_FUSE_LAST) {
            int owner = w.object_from_playerid.at(x, y);
            int range = bomb_range(w, owner);
            if (debug_on())
                fprintf(stderr, "BOMB FROM: %d BOMBRANGE: %d.\n", owner - 1, range);
            game_explosion(w, x, y, OBJ_EXPLOSION_2, range);
            bomb_owner_set(w, x, y, 0);
        }
    });
}

int bomb_ticks_left(const world &w, int fuse)
{
    // The fuse grows in the bomb pass of every tick after the freeze (the
    // frame counts two a tick) and the bomb goes off when it passes the last.
    int j = 0;
    while (fuse <= BOMB_FUSE_LAST && j < 4 * BOMB_FUSE_LAST + 64) {
        j++;
        if (w.frame + 2 * (j - 1) > FREEZE_LAST_FRAME)
            fuse++;
    }
    return j;
}

// Does a cross arm take in this cell (and stop there)?
static bool arm_takes(const world &w, int x, int y)
{
    switch (w.map.at(x, y)) {
    case OBJ_WALL:
    case OBJ_DIRT:
    case OBJ_DIAMOND:
    case OBJ_BOULDER:
    case OBJ_MONSTER_B:
    case OBJ_MONSTER_F:
    case OBJ_MONSTER_M:
    case OBJ_MONSTER_SMALL_M:
    case OBJ_ITEM_BOMBRANGE:
    case OBJ_ITEM_MAX_BOMBS:
    case OBJ_ITEM_INVULNERABLE:
        return true;
    case OBJ_PLAYER:
        // A shielded player stops the arm, unless it stands on a bomb: the
        // bomb under it is taken in (and lit) like any other bomb.
        return player_vulnerable_at(w, x, y) || w.map_layer3.at(x, y) == OBJ_BOMB;
    default:
        return w.map_layer3.at(x, y) == OBJ_BOMB;
    }
}

// Length of one arm of a cross: free cells carry it on, the first other
// cell ends it, included when the blast can take it. The level's edge ends
// an arm like the border does.
// With players_gone a player without a bomb under it counts as free floor
// (for those who look ahead: players walk on).
int bomb_arm_length(const world &w, int x0, int y0, int dx, int dy, int range, bool players_gone)
{
    int len = 0;
    for (int k = 1; k <= range; k++) {
        int x = x0 + k * dx;
        int y = y0 + k * dy;
        if (!in_level(w, x, y))
            break;
        int code = w.map.at(x, y);
        if (code == OBJ_FREE || (players_gone && code == OBJ_PLAYER && w.map_layer3.at(x, y) != OBJ_BOMB)) {
            len = k;
            continue;
        }
        if (arm_takes(w, x, y))
            len = k;
        break;
    }
    return len;
}

// Kill scores: -1 for the own bomb, +10 to the owner of another's bomb;
// in COOP every record loses 1 or 10 instead.
static void score_kill(world &w, int owner, int victim)
{
    int loss = owner == victim ? 1 : 10;
    if (w.mode_ID == COOP) {
        for (int i = 0; i < PLAYERS_MAX; i++)
            player_add_total_score(w, i, -loss);
    } else if (owner == victim) {
        player_add_total_score(w, victim, -1);
    } else if (owner >= 0) {
        player_add_total_score(w, owner, 10);
    }
}

void game_explosion(world &w, int x0, int y0, int kind, int range)
{
    int a, b, c, d;
    bool cross = w.mode_ID == BOMBERDASH;
    if (cross) {
        a = bomb_arm_length(w, x0, y0, -1, 0, range, false);
        b = bomb_arm_length(w, x0, y0, 1, 0, range, false);
        c = bomb_arm_length(w, x0, y0, 0, -1, range, false);
        d = bomb_arm_length(w, x0, y0, 0, 1, range, false);
    } else {
        a = b = c = d = range;
    }
    if (debug_on())
        printf("explosion from-to: x(%d<->%d) y(%d<->%d)\n", -a, b, -c, d);

    int centre_owner = grid_get(w.object_from_playerid, x0, y0, 0);
    int o = centre_owner - 1;
    for (int j = -c; j <= d; j++) {
        for (int i = -a; i <= b; i++) {
            int x = x0 + i;
            int y = y0 + j;
            if (!in_level(w, x, y))
                continue;
            int code = w.map.at(x, y);
            if (object_has(code, TRAIT_BLAST_PROOF))
                continue;
            if (cross) {
                if (i != 0 && j != 0) {
                    if (debug_on())
                        printf("...continue at (%d,%d)\n", x, y);
                    continue;
                }
                if (debug_on())
                    printf("no continue at (%d,%d)\n", x, y);
            }
            bool shielded = false;
            if (code == OBJ_PLAYER) {
                int v = player_get_id(w, x, y);
                if (player_get_invulnerable(w, v) == 0) {
                    score_kill(w, o, v);
                    player_dead(w, v);
                    world_sound(w, 11, -1);
                    w.map.at(x, y) = OBJ_FREE;
                    code = OBJ_FREE;
                    if (debug_on())
                        printf("PLAYER killed by explosion at (%d,%d) initiated by id%d \n", x, y, o);
                } else {
                    shielded = true;
                }
            }
            if ((i != 0 || j != 0) && w.map_layer3.at(x, y) == OBJ_BOMB) {
                // A chain reaction is credited to the owner of the first bomb.
                bomb_fuse_set(w, x, y, BOMB_FUSE_CHAINED);
                bomb_owner_set(w, x, y, centre_owner);
            } else {
                if (code == OBJ_WALL)
                    w.map.at(x, y) = cross ? OBJ_EXPLOSION_ITEM : OBJ_EXPLOSION_2;
                else if (!shielded)
                    w.map.at(x, y) = (int16_t)kind;
                if (grid_inside(x0, y0))
                    bomb_cell_set(w, x0, y0, 1);
                if (debug_on())
                    printf("  explosion at (%d,%d) initiated by id%d \n", x, y, o);
            }
            w.map_check.at(x, y) = 1;
        }
    }
    // The exploding bomb is gone also when its cell stands the blast (a bomb
    // on the border ring would otherwise go off again every tick).
    if (has_bomb(w, x0, y0))
        bomb_cell_set(w, x0, y0, 1);
    world_sound(w, 2, 5);
}

void game_explosion_item_pick(world &w, int x, int y)
{
    int *items = w.tmpitemlist;
    items[0] = OBJ_FREE;
    items[1] = OBJ_DIAMOND;
    items[2] = OBJ_ITEM_BOMBRANGE;
    items[3] = OBJ_ITEM_MAX_BOMBS;
    items[4] = OBJ_ITEM_INVULNERABLE;
    if (!grid_inside(x, y))
        return;
    int pick = items[game_random_next(w.random) % 5];
    w.map.at(x, y) = (int16_t)pick;
    if (pick == OBJ_DIAMOND)
        w.map_state.at(x, y) = (int16_t)(game_random_next(w.random) % 5);
}
