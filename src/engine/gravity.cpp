// Falling and rolling diamonds and boulders, and the generators that emit
// them. Every neighbour is read through the bounded accessors: a cell past
// the grid reads as border and is never written.
#include "engine/rules.h"

#include <cstdlib>

#include "engine/edge.h"
#include "engine/game.h"
#include "engine/moves.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/world.h"

static int code_at(int x, int y) { return grid_get(game_level_map, x, y, OBJ_BORDER); }

static bool bomb_at(int x, int y) { return grid_get(game_level_map_layer3, x, y, 0) == OBJ_BOMB; }

int game_check_fall(int x, int y)
{
    // Only resting diamonds and boulders, walls and the border let things
    // roll off; anything in motion below gives no roll.
    switch (code_at(x, y + 1)) {
    case OBJ_DIAMOND:
    case OBJ_BOULDER:
    case OBJ_WALL:
    case OBJ_BORDER:
        break;
    default:
        return 0;
    }
    // Left is tried first.
    if (code_at(x - 1, y) == OBJ_FREE && code_at(x - 1, y + 1) == OBJ_FREE)
        return -1;
    if (code_at(x + 1, y) == OBJ_FREE && code_at(x + 1, y + 1) == OBJ_FREE)
        return 1;
    return 0;
}

// The object of (x, y) goes to (tx, ty), which is free inside the grid.
static void move_object(int x, int y, int tx, int ty, int moving)
{
    game_level_map[tx][ty] = moving;
    game_level_map_state[tx][ty] = game_level_map_state[x][y];
    game_level_map_check[tx][ty] = 1;
    game_level_map[x][y] = OBJ_FREE;
    moves_note(x, y, tx, ty, moving);
}

void game_gravity(int x, int y, int code)
{
    if (game_mode_ID == BOMBERDASH || !grid_inside(x, y))
        return;
    bool diamond = code == OBJ_DIAMOND || code == OBJ_FALLING_DIAMOND;
    int below = code_at(x, y + 1);

    // Only the form in motion crushes what it lands on; an invulnerable
    // player below is just an obstacle.
    if (code == OBJ_FALLING_DIAMOND || code == OBJ_FALLING_BOULDER) {
        if ((below == OBJ_PLAYER && player_get_invulnerable(player_get_id(x, y + 1)) == 0) || below == OBJ_MONSTER_B) {
            game_explosion(x, y + 1, OBJ_EXPLOSION_1, 1);
            return;
        }
        if (below == OBJ_MONSTER_F) {
            game_explosion(x, y + 1, OBJ_EXPLOSION_2, 1);
            return;
        }
    }

    int moving = diamond ? OBJ_FALLING_DIAMOND : OBJ_FALLING_BOULDER;

    // Fall: a bomb in the cell below holds the object up.
    if (below == OBJ_FREE && !bomb_at(x, y + 1)) {
        move_object(x, y, x, y + 1, moving);
        game_level_map_soundplayed[x][y + 1] = 1;
        return;
    }

    // Roll off to the side, left first; a bomb beside blocks the roll.
    int side = game_check_fall(x, y);
    if (side != 0 && !bomb_at(x + side, y)) {
        move_object(x, y, x + side, y, moving);
        if (diamond)
            play_sound(3, 6);
        else
            play_sound(2, 5);
        return;
    }

    // Rest, with the landing sound of an object that fell into this cell.
    if (game_level_map_soundplayed[x][y] == 1 && game_frame > 60) {
        if (diamond)
            play_sound(3, 6);
        else
            play_sound(2, 5);
    }
    game_level_map_soundplayed[x][y] = 0;
    game_level_map[x][y] = diamond ? OBJ_DIAMOND : OBJ_BOULDER;
}

void game_generator(int x, int y, int code)
{
    if (!grid_inside(x, y))
        return;
    if (code_at(x, y + 1) != OBJ_FREE || game_level_map_generate_amount[x][y] == 0)
        return;
    // code_at gave OBJ_FREE, so the cell below lies inside the grid.
    game_level_map[x][y + 1] = code == OBJ_DIAMOND_GENERATOR ? OBJ_FALLING_DIAMOND : OBJ_FALLING_BOULDER;
    game_level_map_check[x][y + 1] = 1;
    game_level_map_state[x][y + 1] = game_rand() % 4;
    game_level_map_generate_amount[x][y]--;
}
