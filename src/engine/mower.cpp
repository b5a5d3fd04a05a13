// The mower: a tool a player grabs with DIG, pushes ahead of itself through
// earth, follows and lets go again. All cells around the player are reached
// through the bounded accessors, so a player at the grid's edge never makes
// the mower read or write past it.
#include "engine/rules.h"

#include <cstdio>

#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/moves.h"
#include "engine/player.h"
#include "engine/world.h"

static int debug_on() { return get_config_bool_debug() == 1; }

static int code_at(const world &w, int x, int y) { return grid_get(w.map, x, y, OBJ_BORDER); }

// Where the mower stood when the player followed it into its cell (the
// player stands there now), as y * GRID_SIZE + x; -1 otherwise. Only for
// the moves list of the display.
static int followed_mower = -1;

void player_pushes_object(world &w, int player, int x, int y, int dx, int dy, int distance, int code)
{
    int facing = 0;  // down, and for any vector that is not a plain step
    if (dx == 0 && dy == -1)
        facing = 3;
    else if (dx == 1 && dy == 0)
        facing = 1;
    else if (dx == -1 && dy == 0)
        facing = 2;

    // The player's mower leaves its place beside the player.
    int from = followed_mower;
    for (int j = y - 1; j <= y + 1; j++)
        for (int i = x - 1; i <= x + 1; i++)
            if (code_at(w, i, j) == OBJ_MOWER && grid_get(w.map_object_hold_by_player, i, j, -1) == player) {
                grid_set(w.map, i, j, OBJ_FREE);
                from = j * GRID_SIZE + i;
            }

    int tx = x + distance * dx;
    int ty = y + distance * dy;
    grid_set(w.map, tx, ty, code);
    grid_set(w.map_state, tx, ty, facing);
    grid_set(w.map_object_hold_by_player, tx, ty, player);
    if (from >= 0)
        world_move(w, from % GRID_SIZE, from / GRID_SIZE, tx, ty, code);
}

void game_mower_grab(world &w, int p, int tx, int ty)
{
    int holder = grid_get(w.map_object_hold_by_player, tx, ty, -1);
    if (holder > w.players_num - 1 && player_get_holds_object(w, p) != OBJ_MOWER) {
        player_set_holds_object(w, p, OBJ_MOWER);
        grid_set(w.map_object_hold_by_player, tx, ty, p);
    } else if (holder == p) {
        player_set_holds_object(w, p, 0);
        grid_set(w.map_object_hold_by_player, tx, ty, MOWER_FREE + w.players_num);
    }
}

void game_mower_follow(world &w, int p, int x, int y, int dx, int dy, int t2)
{
    if (debug_on())
        fprintf(stderr, "move %d %d %d %d\n", x, y, dx, dy);
    int tx = x + dx;
    int ty = y + dy;
    followed_mower = ty * GRID_SIZE + tx;
    auto open = [](int code) { return code == OBJ_FREE || code == OBJ_DIRT; };
    // Two cells ahead as they stood at the start of the turn, else around
    // the player's new cell: below, right, above, left.
    if (open(t2)) {
        player_pushes_object(w, p, x, y, dx, dy, 2, OBJ_MOWER);
        if (debug_on())
            fprintf(stderr, "free\n");
    } else if (open(code_at(w, tx, ty + 1))) {
        player_pushes_object(w, p, x, y, dx, dy + 1, 1, OBJ_MOWER);
        if (debug_on())
            fprintf(stderr, "notfree4\n");
    } else if (open(code_at(w, tx + 1, ty))) {
        player_pushes_object(w, p, x, y, dx + 1, dy, 1, OBJ_MOWER);
        if (debug_on())
            fprintf(stderr, "notfree2\n");
    } else if (open(code_at(w, tx, ty - 1))) {
        player_pushes_object(w, p, x, y, dx, dy - 1, 1, OBJ_MOWER);
        if (debug_on())
            fprintf(stderr, "notfree3\n");
    } else if (open(code_at(w, tx - 1, ty))) {
        player_pushes_object(w, p, x, y, dx - 1, dy, 1, OBJ_MOWER);
        if (debug_on())
            fprintf(stderr, "notfree1\n");
    }
    followed_mower = -1;
}
