// Falling and rolling diamonds and boulders, and the generators that emit
// them. The way is gravity_rule's (gravity_rule.h); away from the grid's
// edges gravity_cell reads its neighbours straight from the rows, at the
// edges every neighbour is read through the bounded accessors: a cell past
// the grid reads as border and is never written.
#include "engine/rules.h"

#include "engine/gravity_cell.h"
#include "engine/gravity_rule.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/world.h"

static inline int code_at(const world &w, int x, int y) { return grid_get(w.map, x, y, OBJ_BORDER); }

static inline bool bomb_at(const world &w, int x, int y) { return grid_get(w.map_layer3, x, y, 0) == OBJ_BOMB; }

// What the rule reads around (x, y), through the bounded accessors.
static inline gravity_around<gravity_one> around_of(const world &w, int x, int y)
{
    return {code_at(w, x, y + 1),    code_at(w, x - 1, y),     code_at(w, x + 1, y),
            code_at(w, x - 1, y + 1), code_at(w, x + 1, y + 1), bomb_at(w, x, y + 1),
            bomb_at(w, x - 1, y),     bomb_at(w, x + 1, y)};
}

int game_check_fall(const world &w, int x, int y)
{
    // The sides the rule would roll off to were there no bombs.
    gravity_around<gravity_one> around = around_of(w, x, y);
    around.bomb_left = around.bomb_right = 0;
    const gravity_ways<gravity_one> ways = gravity_rule(around);
    return ways.rolls_left ? -1 : (ways.rolls_right ? 1 : 0);
}

// The object of (x, y) goes to (tx, ty), which is free inside the grid.
static inline void move_object(world &w, int x, int y, int tx, int ty, int moving)
{
    w.map.at(tx, ty) = (int16_t)moving;
    w.map_state.at(tx, ty) = w.map_state.at(x, y);
    w.map_check.at(tx, ty) = 1;
    w.map.at(x, y) = OBJ_FREE;
    world_move(w, x, y, tx, ty, moving);
}

rule_reach game_gravity(world &w, int x, int y, int code)
{
    if (w.mode_ID == BOMBERDASH || !grid_inside(x, y))
        return REACH_NONE;
    // Away from the grid's edge, unless it lands on something to crush.
    if (x >= 1 && x + 1 < GRID_SIZE && y + 1 < GRID_SIZE && gravity_cell(w, x, y, code))
        return REACH_NONE;
    bool diamond = code == OBJ_DIAMOND || code == OBJ_FALLING_DIAMOND;
    int below = code_at(w, x, y + 1);

    // Only the form in motion crushes what it lands on; an invulnerable
    // player below is just an obstacle.
    if (code == OBJ_FALLING_DIAMOND || code == OBJ_FALLING_BOULDER) {
        if ((below == OBJ_PLAYER && player_get_invulnerable(w, player_get_id(w, x, y + 1)) == 0) ||
            below == OBJ_MONSTER_B) {
            game_explosion(w, x, y + 1, OBJ_EXPLOSION_1, 1);
            return REACH_ANY;
        }
        if (below == OBJ_MONSTER_F) {
            game_explosion(w, x, y + 1, OBJ_EXPLOSION_2, 1);
            return REACH_ANY;
        }
    }

    int moving = diamond ? OBJ_FALLING_DIAMOND : OBJ_FALLING_BOULDER;

    const gravity_ways<gravity_one> ways = gravity_rule(around_of(w, x, y));
    // The cell left free is no way for the next cell's object: below it
    // lies what just fell there, or the support this one rolled off.
    if (ways.falls) {
        move_object(w, x, y, x, y + 1, moving);
        w.map_soundplayed.at(x, y + 1) = 1;
        return REACH_NONE;
    }
    if (ways.rolls_left | ways.rolls_right) {
        move_object(w, x, y, x + (ways.rolls_left ? -1 : 1), y, moving);
        gravity_landing_sound(w, diamond);
        return REACH_NONE;
    }

    // Rest, with the landing sound of an object that fell into this cell.
    uint8_t &landed = w.map_soundplayed.at(x, y);
    if (landed != 0) {
        if (landed == 1 && w.frame > LANDING_SOUND_AFTER_FRAME)
            gravity_landing_sound(w, diamond);
        landed = 0;
    }
    if (code != (diamond ? OBJ_DIAMOND : OBJ_BOULDER))
        w.map.at(x, y) = diamond ? OBJ_DIAMOND : OBJ_BOULDER;
    return REACH_NONE;
}

void game_generator(world &w, int x, int y, int code)
{
    if (!grid_inside(x, y))
        return;
    if (code_at(w, x, y + 1) != OBJ_FREE || w.map_generate_amount.at(x, y) == 0)
        return;
    // code_at gave OBJ_FREE, so the cell below lies inside the grid.
    w.map.at(x, y + 1) = code == OBJ_DIAMOND_GENERATOR ? OBJ_FALLING_DIAMOND : OBJ_FALLING_BOULDER;
    w.map_check.at(x, y + 1) = 1;
    w.map_state.at(x, y + 1) = (int16_t)(game_random_next(w.random) % 4);
    w.map_generate_amount.at(x, y)--;
}
