// The player's turn: at most one step in the held direction, with what the
// step brings about (digging, collecting, shoving, the exit, monsters, the
// mower) and the use of the selected item while DIG is held. The cells ahead
// are read through the bounded accessors, so a player at the grid's edge
// never reads or writes past it.
#include "engine/rules.h"

#include <cstdio>
#include <cstdlib>

#include "engine/configfile.h"
#include "engine/edge.h"
#include "engine/game.h"
#include "engine/moves.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/utils.h"
#include "engine/world.h"

static int debug_on() { return get_config_bool_debug() == 1; }

static int code_at(const world &w, int x, int y) { return grid_get(w.map, x, y, OBJ_BORDER); }

static bool is_item(int code)
{
    return code == OBJ_ITEM_BOMBRANGE || code == OBJ_ITEM_MAX_BOMBS || code == OBJ_ITEM_INVULNERABLE;
}

static bool is_player_cell(int code) { return code == OBJ_PLAYER || code == OBJ_PLAYER_DOOR; }

static bool in_level(const world &w, int x, int y)
{
    return x >= 0 && y >= 0 && x < w.level_w && y < w.level_h && grid_inside(x, y);
}

static void debug_dig(const world &w, int p, int tx, int ty, int t, int l2)
{
    printf("player%d digs at (%d,%d):%d with layer1state %d & layer2state %d and holds %d\n", p, tx, ty, t,
           grid_get(w.map_state, tx, ty, 0), grid_get(w.map_state_layer2, tx, ty, 0),
           grid_get(w.map_object_hold_by_player, tx, ty, 0));
    if (l2 != OBJ_TELEPORTER)
        return;
    int s = grid_get(w.map_state_layer2, tx, ty, 0);
    printf("player%d digs at (%d,%d):TELEPORTER with state %d\n", p, tx, ty, s);
    printf("->destinations: ");
    int d = s % 2 == 0 ? s + 1 : s - 1;
    int num = w.teleporters_num < TELEPORTERS_MAX ? w.teleporters_num : TELEPORTERS_MAX;
    for (int i = 0; i < num; i++)
        if (w.teleporters[i].state == d)
            printf("%dx%d ", w.teleporters[i].x, w.teleporters[i].y);
    printf("\n");
}

// Drops one of p's diamonds into T (free), at rest when dropped upwards or
// onto something, else falling.
static void drop_diamond(world &w, int p, int tx, int ty, int dy)
{
    // The score is the sum of the colour counts; without a colour to give
    // the drawing loop below would never end.
    bool any = false;
    for (int k = 0; k < 5; k++)
        if (player_get_diamonds_by_colourid(w, p, k) >= 1)
            any = true;
    if (!any)
        return;
    bool rests = dy == -1 || code_at(w, tx, ty + 1) != OBJ_FREE;
    grid_set(w.map, tx, ty, rests ? OBJ_DIAMOND : OBJ_FALLING_DIAMOND);
    int k = game_random_next(w.random) % 5;
    while (player_get_diamonds_by_colourid(w, p, k) < 1)
        k = game_random_next(w.random) % 5;
    grid_set(w.map_state, tx, ty, k);
    player_lost_diamond(w, p, k);
    if (player_get_score(w, p) < w.diamonds)
        player_remove_success(w, p);
}

int game_player_turn(world &w, int x, int y)
{
    int p = player_get_id(w, x, y);

    if (player_get_invulnerable(w, p) > 0 && get_config_bool_cheats_godmode() != 1)
        player_decrease_invulnerable_time(w, p);

    w.living_count++;

    int dx = 0, dy = 0, dig = 0;
    player_get_dir(w, p, &dx, &dy, &dig);
    int tx = x + dx;
    int ty = y + dy;
    int t = code_at(w, tx, ty);
    int t2 = code_at(w, x + 2 * dx, y + 2 * dy);
    int l2 = grid_get(w.map_layer2, tx, ty, 0);
    int l3 = grid_get(w.map_layer3, tx, ty, 0);
    int cheats = get_config_bool_cheats() == 1;

    // Cheat placements.
    if (cheats && dig != 0) {
        if (dig != OBJ_BOMB + 1 && w.mode_ID == BOMBERDASH) {
            // Whatever stood below goes, except another player (its record
            // would live on without its cell); and only inside the level, or
            // the player could dig its way out of it.
            if (in_level(w, x, y + 1) && !is_player_cell(code_at(w, x, y + 1)))
                w.map[x][y + 1] = dig - 1;
        }
        if (dig == OBJ_BOMB + 1) {
            bomb_cell_set(w, x, y, OBJ_BOMB);
            bomb_fuse_set(w, x, y, BOMB_FUSE_LIT);
            bomb_owner_set(w, x, y, p + 1);
        }
        bomb_owner_set(w, x, y, p + 1);
    }

    // The count kept by every write to the bomb layers, equal to counting
    // the level's cells now.
    w.lit_bombs[p] = w.bombs_of[p + 1];
    game_bomb_lay(w, p, x, y, dig, w.lit_bombs[p], tx, ty);

    if (dx == 0 && dy == 0)
        return 0;

    if (dig != 0 && t == OBJ_MOWER)
        game_mower_grab(w, p, tx, ty);

    if (debug_on() && dig != 0)
        debug_dig(w, p, tx, ty, t, l2);

    int holds = player_get_holds_object(w, p);
    int fuse = grid_get(w.map_state_layer3, tx, ty, 0);
    bool lying_bomb = l3 == OBJ_BOMB && fuse == 0;

    bool act = false;
    if (t == OBJ_FREE || t == OBJ_DIRT) {
        act = true;
    } else if (holds == 0 && (t == OBJ_DIAMOND || is_item(t) || (lying_bomb && !is_player_cell(t)))) {
        // A lying bomb lets the player in, but never into another player.
        act = true;
    } else if (dy == 0 && dig == 0 && t == OBJ_BOULDER && code_at(w, x + 2 * dx, y) == OBJ_FREE && utils_rnd(w.random, 3) == 0) {
        act = true;
    } else if (t == OBJ_EXIT && dig == 0 && player_get_success(w, p) == 1) {
        act = true;
    } else if (dig == 0 && holds == OBJ_MOWER && t == OBJ_MOWER &&
               grid_get(w.map_object_hold_by_player, tx, ty, -1) == p) {
        // Following the own mower. (The holder layer is 0 in every cell
        // that never held a mower, so without the code test player 0 would
        // "act" on walls, monsters and the world past the level.)
        act = true;
    }

    if (!act) {
        // Running into a B or F monster sets it off, with the player inside.
        if (t == OBJ_MONSTER_B)
            game_explosion(w, tx, ty, OBJ_EXPLOSION_1, 1);
        else if (t == OBJ_MONSTER_F)
            game_explosion(w, tx, ty, OBJ_EXPLOSION_2, 1);
        player_can_move(w, p, 0);
        return 0;
    }

    if (t == OBJ_EXIT && holds == 0) {
        game_level_finish(w, p);
        return 1;
    }

    if (holds == 0) {
        if (t == OBJ_ITEM_BOMBRANGE) {
            player_bombrange_levelup(w, p);
            if (debug_on())
                fprintf(stderr, "PLAYER%d got BOMBRANGE_LEVELUP now at %d\n", p, player_get_bombrange(w, p));
            world_sound(w, 9, -1);
        } else if (t == OBJ_ITEM_MAX_BOMBS) {
            player_max_active_bombs_levelup(w, p);
            if (debug_on())
                fprintf(stderr, "PLAYER%d got MAX_ACTIVE_BOMBS_LEVELUP now at %d\n", p, player_get_max_active_bombs(w, p));
            world_sound(w, 9, -1);
        } else if (t == OBJ_ITEM_INVULNERABLE) {
            player_invulnerable(w, p);
            world_sound(w, 9, -1);
        }
        if (t == OBJ_DIAMOND)
            game_diamond_pickup(w, p, tx, ty);
        if (lying_bomb)
            game_bomb_pickup(w, p, tx, ty);
    }

    if (debug_on())
        fprintf(stderr, "gamemode%d player%d player_get_score: %d game diamonds: %d\n", w.mode_ID, p,
                player_get_score(w, p), w.diamonds);

    // The boulder shove goes only where the boulder can land: sideways into
    // the free cell beyond. (A lying bomb under a boulder lets the player act
    // on it without the shove's own test; the boulder must not then land on
    // the player or on whatever stands beyond.)
    if (t == OBJ_BOULDER && holds == 0 && dy == 0 && code_at(w, x + 2 * dx, y) == OBJ_FREE) {
        int bx = x + 2 * dx;
        w.map[bx][y] = OBJ_BOULDER;
        w.map_check[bx][y] = 1;
        w.map_state[bx][y] = w.map_state[x][y];
        world_move(w, tx, y, bx, y, OBJ_BOULDER);
    }

    player_can_move(w, p, 1);
    grid_set(w.map_check, tx, ty, 1);

    if (dig != 0 && w.mode_ID != BOMBERDASH && dig != OBJ_BOMB + 1) {
        // Use the selected item on T; the player stays where it is.
        grid_set(w.map_state, tx, ty, 0);
        grid_set(w.map_object_hold_by_player, tx, ty, MOWER_FREE);
        if (cheats) {
            grid_set(w.map, tx, ty, dig - 1);
            grid_set(w.map_state, tx, ty, 0);
            grid_set(w.map_check, tx, ty, 1);
            if (dig == OBJ_DIAMOND + 1)
                grid_set(w.map_state, tx, ty, game_random_next(w.random) % 4);
            if (dig == OBJ_DIAMOND_GENERATOR + 1 || dig == OBJ_BOULDER_GENERATOR + 1)
                grid_set(w.map_generate_amount, tx, ty, GENERATOR_CHEAT_STOCK);
        }
        if (dig == OBJ_FREE + 1) {
            grid_set(w.map, tx, ty, OBJ_FREE);
            grid_set(w.map_state, tx, ty, 0);
        }
        if (t == OBJ_FREE && dig == OBJ_DIAMOND + 1 && player_get_score(w, p) > 0)
            drop_diamond(w, p, tx, ty, dy);
    } else {
        if (dig == 0 && holds == OBJ_MOWER && t != OBJ_MOWER) {
            // Mowing ahead: the mower goes into T, the player stays.
            if (t == OBJ_FREE || t == OBJ_DIRT)
                player_pushes_object(w, p, x, y, dx, dy, 1, OBJ_MOWER);
        } else {
            w.map[x][y] = OBJ_FREE;
            grid_set(w.map, tx, ty, OBJ_PLAYER);
            player_move(w, p);
            if (dig == 0 && holds == OBJ_MOWER && t == OBJ_MOWER &&
                grid_get(w.map_object_hold_by_player, tx, ty, -1) == p && l2 != OBJ_TELEPORTER)
                game_mower_follow(w, p, x, y, dx, dy, t2);
        }
        if (debug_on())
            fprintf(stderr, "player%d at %d,%d holds %d removed %d state:%d hold by player%d\n", p, x, y,
                    player_get_holds_object(w, p), t, grid_get(w.map_state, tx, ty, 0),
                    grid_get(w.map_object_hold_by_player, tx, ty, 0));
    }
    return 0;
}
