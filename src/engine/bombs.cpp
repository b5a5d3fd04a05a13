// Bombs and explosions: laying, picking up, the fuse pass, the blast (a
// cross in BOMBERDASH, a square elsewhere) with its kill scores and chain
// reactions, and the item an exploded wall leaves.
#include "engine/rules.h"

#include <cstdio>
#include <cstdlib>

#include "engine/configfile.h"
#include "engine/edge.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/world.h"

int (&tmpitemlist)[5] = game_world.tmpitemlist;

static int debug_on() { return get_config_bool_debug() == 1; }

// Cells of the level; a blast never reaches past them.
static bool in_level(int x, int y)
{
    return x >= 0 && y >= 0 && x < game_level_w && y < game_level_h && grid_inside(x, y);
}

static bool has_bomb(int x, int y)
{
    return grid_get(game_level_map_layer3, x, y, 0) == OBJ_BOMB;
}

static bool player_vulnerable_at(int x, int y)
{
    return player_get_invulnerable(player_get_id(x, y)) == 0;
}

int game_count_lit_bombs(int p)
{
    // A count: the order does not matter, so read the layers as they lie.
    int n = 0;
    for (int x = 0; x < game_level_w && x < GRID_SIZE; x++)
        for (int y = 0; y < game_level_h && y < GRID_SIZE; y++)
            if (game_level_map_layer3[x][y] == OBJ_BOMB && game_level_object_from_playerid[x][y] == p + 1)
                n++;
    return n;
}

void game_bomb_lay(int p, int x, int y, int dig, int lit_bombs, int tx, int ty)
{
    if (dig != OBJ_BOMB + 1 || player_get_bombs(p) <= 0 || lit_bombs >= player_get_max_active_bombs(p))
        return;
    int target_l3 = grid_get(game_level_map_layer3, tx, ty, -1);
    if (target_l3 != 0 && target_l3 != 1)
        return;
    if (!grid_inside(x, y))
        return;
    if (debug_on())
        printf("PLAYER%d ACTIVE BOMBS: %d MAX_ACTIVE_BOMBS: %d\n", p + 1, lit_bombs, player_get_max_active_bombs(p));
    game_level_map_layer3[x][y] = OBJ_BOMB;
    game_level_map_state_layer3[x][y] = 1;
    game_level_object_from_playerid[x][y] = p + 1;
    // Only VERSUS takes bombs from the stock.
    if (game_mode_ID == VERSUS)
        player_set_bombs(p, player_get_bombs(p) - 1);
}

void game_bomb_pickup(int p, int tx, int ty)
{
    if (!has_bomb(tx, ty) || game_level_map_state_layer3[tx][ty] != 0)
        return;
    player_got_bomb(p);
    game_level_map_layer3[tx][ty] = 1;
}

// The blast range of the bomb at (x, y): 1, or its owner's range in BOMBERDASH.
static int bomb_range(int owner)
{
    int range = 1;
    if (game_mode_ID == BOMBERDASH && owner >= 1 && owner <= PLAYERS_MAX)
        range = player_get_bombrange(owner - 1);
    return range < 1 ? 1 : range;
}

void game_bomb_pass()
{
    // Row-major over the cells that hold a bomb when the pass begins: a blast
    // in the pass never adds a bomb, it only lights or removes them, and every
    // cell is looked at again when its turn comes.
    static int cells[GRID_SIZE * GRID_SIZE];
    int n = world_find_cells(game_level_map_layer3, OBJ_BOMB, game_level_w, game_level_h, cells);
    for (int i = 0; i < n; i++) {
        int x = cells[i] % GRID_SIZE, y = cells[i] / GRID_SIZE;
        if (game_level_map_layer3[x][y] != OBJ_BOMB)
            continue;
        uint8_t &fuse = game_level_map_state_layer3[x][y];
        // Nothing may enter the cell of a lit bomb once its layer has left.
        if (game_level_map[x][y] == OBJ_FREE && fuse > 0) {
            game_level_map[x][y] = OBJ_OUTSIDE;
            if (debug_on())
                fprintf(stderr, "BOMB BLOCKED at %d,%d.\n", x, y);
        }
        if (fuse > 0 && game_frame > 59)
            fuse++;
        if (fuse > 20) {
            int owner = game_level_object_from_playerid[x][y];
            int range = bomb_range(owner);
            if (debug_on())
                fprintf(stderr, "BOMB FROM: %d BOMBRANGE: %d.\n", owner - 1, range);
            game_explosion(x, y, OBJ_EXPLOSION_2, range);
            game_level_object_from_playerid[x][y] = 0;
        }
    }
}

// Does a cross arm take in this cell (and stop there)?
static bool arm_takes(int x, int y)
{
    switch (game_level_map[x][y]) {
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
        return player_vulnerable_at(x, y) || game_level_map_layer3[x][y] == OBJ_BOMB;
    default:
        return game_level_map_layer3[x][y] == OBJ_BOMB;
    }
}

// Length of one arm of a cross: free cells carry it on, the first other
// cell ends it, included when the blast can take it. The level's edge ends
// an arm like the border does.
static int arm_length(int x0, int y0, int dx, int dy, int range)
{
    int len = 0;
    for (int k = 1; k <= range; k++) {
        int x = x0 + k * dx;
        int y = y0 + k * dy;
        if (!in_level(x, y))
            break;
        if (game_level_map[x][y] == OBJ_FREE) {
            len = k;
            continue;
        }
        if (arm_takes(x, y))
            len = k;
        break;
    }
    return len;
}

// Kill scores: -1 for the own bomb, +10 to the owner of another's bomb;
// in COOP every record loses 1 or 10 instead.
static void score_kill(int owner, int victim)
{
    int loss = owner == victim ? 1 : 10;
    if (game_mode_ID == COOP) {
        for (int i = 0; i < PLAYERS_MAX; i++)
            player_add_total_score(i, -loss);
    } else if (owner == victim) {
        player_add_total_score(victim, -1);
    } else if (owner >= 0) {
        player_add_total_score(owner, 10);
    }
}

void game_explosion(int x0, int y0, int kind, int range)
{
    int a, b, c, d;
    bool cross = game_mode_ID == BOMBERDASH;
    if (cross) {
        a = arm_length(x0, y0, -1, 0, range);
        b = arm_length(x0, y0, 1, 0, range);
        c = arm_length(x0, y0, 0, -1, range);
        d = arm_length(x0, y0, 0, 1, range);
    } else {
        a = b = c = d = range;
    }
    if (debug_on())
        printf("explosion from-to: x(%d<->%d) y(%d<->%d)\n", -a, b, -c, d);

    int centre_owner = grid_get(game_level_object_from_playerid, x0, y0, 0);
    int o = centre_owner - 1;
    for (int j = -c; j <= d; j++) {
        for (int i = -a; i <= b; i++) {
            int x = x0 + i;
            int y = y0 + j;
            if (!in_level(x, y))
                continue;
            int code = game_level_map[x][y];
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
                int v = player_get_id(x, y);
                if (player_get_invulnerable(v) == 0) {
                    score_kill(o, v);
                    player_dead(v);
                    play_sound(11, -1);
                    game_level_map[x][y] = OBJ_FREE;
                    code = OBJ_FREE;
                    if (debug_on())
                        printf("PLAYER killed by explosion at (%d,%d) initiated by id%d \n", x, y, o);
                } else {
                    shielded = true;
                }
            }
            if ((i != 0 || j != 0) && game_level_map_layer3[x][y] == OBJ_BOMB) {
                // A chain reaction is credited to the owner of the first bomb.
                game_level_map_state_layer3[x][y] = 19;
                game_level_object_from_playerid[x][y] = centre_owner;
            } else {
                if (code == OBJ_WALL)
                    game_level_map[x][y] = cross ? OBJ_EXPLOSION_ITEM : OBJ_EXPLOSION_2;
                else if (!shielded)
                    game_level_map[x][y] = kind;
                grid_set(game_level_map_layer3, x0, y0, 1);
                if (debug_on())
                    printf("  explosion at (%d,%d) initiated by id%d \n", x, y, o);
            }
            game_level_map_check[x][y] = 1;
        }
    }
    // The exploding bomb is gone also when its cell stands the blast (a bomb
    // on the border ring would otherwise go off again every tick).
    if (has_bomb(x0, y0))
        grid_set(game_level_map_layer3, x0, y0, 1);
    play_sound(2, 5);
}

void game_explosion_item_pick(int x, int y)
{
    tmpitemlist[0] = OBJ_FREE;
    tmpitemlist[1] = OBJ_DIAMOND;
    tmpitemlist[2] = OBJ_ITEM_BOMBRANGE;
    tmpitemlist[3] = OBJ_ITEM_MAX_BOMBS;
    tmpitemlist[4] = OBJ_ITEM_INVULNERABLE;
    if (!grid_inside(x, y))
        return;
    int pick = tmpitemlist[game_rand() % 5];
    game_level_map[x][y] = pick;
    if (pick == OBJ_DIAMOND)
        game_level_map_state[x][y] = game_rand() % 5;
}
