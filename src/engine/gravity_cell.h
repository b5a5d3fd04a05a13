// The gravity rule of a diamond or boulder away from the grid's edges, for
// the main pass to run in place (play.cpp) and for the rule itself
// (gravity.cpp), its neighbours read straight from the rows, each way of
// it on its own; and the way the main pass planned, written in one go.
#ifndef KORVADEL_GRAVITY_CELL_H
#define KORVADEL_GRAVITY_CELL_H

#include "engine/objects.h"
#include "engine/rules.h"
#include "engine/world.h"

// Sound 3 on channel 6 for a diamond, 2 on 5 for a boulder.
inline void gravity_landing_sound(world &w, bool diamond)
{
    world_sound(w, 2 + (int)diamond, 5 + (int)diamond);
}

// The ways of the rule for `code` (a diamond or boulder, resting or in
// motion) in (x, y), y + 1 < GRID_SIZE, each once its tests have picked it
// (a roll's cell lies inside the grid).
inline bool gravity_diamond(int code) { return (code == OBJ_DIAMOND) | (code == OBJ_FALLING_DIAMOND); }

// Down into the free cell below.
__attribute__((always_inline)) inline void gravity_fall(world &w, int x, int y, int code)
{
    int16_t *m = w.map.row(y) + x;
    int16_t *state = w.map_state.row(y) + x;
    const int moving = gravity_diamond(code) ? OBJ_FALLING_DIAMOND : OBJ_FALLING_BOULDER;
    m[GRID_SIZE] = (int16_t)moving;
    state[GRID_SIZE] = *state;
    w.map_check.row(y + 1)[x] = 1;
    w.map_soundplayed.row(y + 1)[x] = 1;
    *m = OBJ_FREE;
    world_move(w, x, y, x, y + 1, moving);
}

// Off to the side (-1 left, +1 right) into the free cell there.
__attribute__((always_inline)) inline void gravity_roll(world &w, int x, int y, int code, int side)
{
    int16_t *m = w.map.row(y) + x;
    int16_t *state = w.map_state.row(y) + x;
    const bool diamond = gravity_diamond(code);
    const int moving = diamond ? OBJ_FALLING_DIAMOND : OBJ_FALLING_BOULDER;
    m[side] = (int16_t)moving;
    state[side] = *state;
    w.map_check.row(y)[x + side] = 1;
    *m = OBJ_FREE;
    world_move(w, x, y, x + side, y, moving);
    gravity_landing_sound(w, diamond);
}

// The ways, as the main pass plans them beforehand (pass_groups.h).
enum plan_way : uint8_t { PLAN_NONE = 0, PLAN_FALL = 1, PLAN_ROLL_LEFT = 2, PLAN_ROLL_RIGHT = 3, PLAN_REST = 4 };

// A planned way (PLAN_FALL to PLAN_REST), written as gravity_fall,
// gravity_roll and gravity_rest write it, without a branch on which: the
// cell it goes to (its own at rest), what is written there, the fall's mark
// on the landing sound and the rest's clearing of it, the sound of a roll
// or of a landing.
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
    world_sound_if(w, roll | (rest & (landed == 1) & (w.frame > 60)), 2 + (int)diamond, 5 + (int)diamond);
}

// At rest, with the landing sound of an object that fell into this cell.
// (Cells are written only when they change: the main pass reads them again
// right after.)
__attribute__((always_inline)) inline void gravity_rest(world &w, int x, int y, int code)
{
    const bool diamond = gravity_diamond(code);
    uint8_t &landed = w.map_soundplayed.row(y)[x];
    if (landed != 0) {
        if (landed == 1 && w.frame > 60)
            gravity_landing_sound(w, diamond);
        landed = 0;
    }
    const int resting = diamond ? OBJ_DIAMOND : OBJ_BOULDER;
    if (code != resting)
        w.map.row(y)[x] = (int16_t)resting;
}

// The whole rule, 1 <= x < GRID_SIZE - 1: it falls, rolls off or rests,
// and reaches no further than its own cell. False, with nothing done, when it is in motion and lands on
// a player or a B or F monster: that is game_gravity's to settle.
__attribute__((always_inline)) inline bool gravity_cell(world &w, int x, int y, int code)
{
    const int16_t *m = w.map.row(y) + x;
    const uint8_t *l3 = w.map_layer3.row(y) + x;
    const int below = m[GRID_SIZE];
    // Fall: a bomb in the cell below holds the object up.
    if ((below == OBJ_FREE) & (l3[GRID_SIZE] != OBJ_BOMB)) {
        gravity_fall(w, x, y, code);
        return true;
    }
    const int resting = gravity_diamond(code) ? OBJ_DIAMOND : OBJ_BOULDER;
    if (code != resting && ((below == OBJ_PLAYER) | (below == OBJ_MONSTER_B) | (below == OBJ_MONSTER_F)))
        return false;
    // Roll off to the side, left first, from resting diamonds and boulders,
    // walls and the border; a bomb beside blocks the roll. The neighbours
    // are read at once and the way is picked without a branch for each test.
    const bool support = (unsigned)below <= OBJ_BOULDER && ((0x39u >> below) & 1u);
    const bool left = support & (m[-1] == OBJ_FREE) & (m[GRID_SIZE - 1] == OBJ_FREE);
    const bool right = support & !left & (m[1] == OBJ_FREE) & (m[GRID_SIZE + 1] == OBJ_FREE);
    if ((left & (l3[-1] != OBJ_BOMB)) | (right & (l3[1] != OBJ_BOMB))) {
        gravity_roll(w, x, y, code, left ? -1 : 1);
        return true;
    }
    gravity_rest(w, x, y, code);
    return true;
}

#endif
