// The gravity rule of a diamond or boulder away from the grid's edges, for
// the main pass to run in place (play.cpp) and for the rule itself
// (gravity.cpp), its neighbours read straight from the rows; and the one
// writer of the way it takes, which the main pass also runs for the ways it
// planned.
#ifndef KORVADEL_GRAVITY_CELL_H
#define KORVADEL_GRAVITY_CELL_H

#include "engine/gravity_rule.h"
#include "engine/objects.h"
#include "engine/rule_numbers.h"
#include "engine/rules.h"
#include "engine/world.h"

// Sound 3 on channel 6 for a diamond, 2 on 5 for a boulder, when asked
// (without a branch on it).
inline void gravity_landing_sound(world &w, bool diamond, bool asked = true)
{
    world_sound_if(w, asked, 2 + (int)diamond, 5 + (int)diamond);
}

inline bool gravity_diamond(int code) { return (code == OBJ_DIAMOND) | (code == OBJ_FALLING_DIAMOND); }

// The ways of the rule (the main pass plans them beforehand, pass_groups.h).
enum plan_way : uint8_t { PLAN_NONE = 0, PLAN_FALL = 1, PLAN_ROLL_LEFT = 2, PLAN_ROLL_RIGHT = 3, PLAN_REST = 4 };

// Way PLAN_FALL to PLAN_REST of `code` (a diamond or boulder, resting or in
// motion) in (x, y), y + 1 < GRID_SIZE, once its tests have picked it (a
// roll's cell lies inside the grid), without a branch on which: down into
// the free cell below, marked for the landing sound; off to the side into
// the free cell there, with the sound; or at rest in its cell, with the
// landing sound of an object that fell into it.
__attribute__((always_inline)) inline void gravity_planned(world &w, int x, int y, int code, int way)
{
    static constexpr int dx[8] = {0, 0, -1, 1, 0, 0, 0, 0};
    const bool fall = way == PLAN_FALL, rest = way == PLAN_REST, roll = !fall & !rest, diamond = gravity_diamond(code);
    const int tx = x + dx[way & 7], ty = y + (int)fall;
    const ptrdiff_t i = (ptrdiff_t)y * GRID_SIZE + x, to = (ptrdiff_t)ty * GRID_SIZE + tx;
    const uint8_t landed = w.map_soundplayed.cells[i];
    static constexpr int16_t written[4] = {OBJ_FALLING_BOULDER, OBJ_FALLING_DIAMOND, OBJ_BOULDER, OBJ_DIAMOND};
    const int what = written[(int)rest << 1 | (int)diamond];
    w.map.cells[i] = OBJ_FREE;
    w.map.cells[to] = (int16_t)what;
    w.map_state.cells[to] = w.map_state.cells[i];
    w.map_check.cells[to] |= (uint8_t)!rest;
    w.map_soundplayed.cells[to] = (uint8_t)((w.map_soundplayed.cells[to] & (roll ? 0xff : 0)) | (int)fall);
    world_move_if(w, !rest, x, y, tx, ty, what);
    gravity_landing_sound(w, diamond, roll | (rest & (landed == 1) & (w.frame > LANDING_SOUND_AFTER_FRAME)));
}

// The whole rule, 1 <= x < GRID_SIZE - 1, y + 1 < GRID_SIZE: it falls,
// rolls off or rests, and reaches no further than its own cell. False, with
// nothing done, when it is in motion and lands on a player or a B or F
// monster: that is game_gravity's to settle.
__attribute__((always_inline)) inline bool gravity_cell(world &w, int x, int y, int code)
{
    const int16_t *m = w.map.row(y) + x;
    const uint8_t *l3 = w.map_layer3.row(y) + x;
    const int below = m[GRID_SIZE];
    // The neighbours are read at once and the way is picked without a
    // branch for each test.
    const gravity_around<gravity_one> around = {
        below, m[-1], m[1], m[GRID_SIZE - 1], m[GRID_SIZE + 1], l3[GRID_SIZE] == OBJ_BOMB, l3[-1] == OBJ_BOMB,
        l3[1] == OBJ_BOMB};
    const gravity_ways<gravity_one> ways = gravity_rule(around);
    if (ways.falls) {
        gravity_planned(w, x, y, code, PLAN_FALL);
        return true;
    }
    const int resting = gravity_diamond(code) ? OBJ_DIAMOND : OBJ_BOULDER;
    if (code != resting && ((below == OBJ_PLAYER) | (below == OBJ_MONSTER_B) | (below == OBJ_MONSTER_F)))
        return false;
    gravity_planned(w, x, y, code,
                    ways.rolls_left ? PLAN_ROLL_LEFT : (ways.rolls_right ? PLAN_ROLL_RIGHT : PLAN_REST));
    return true;
}

#endif
