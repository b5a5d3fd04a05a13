// Monsters: B and F blow up when a player touches them or something falls
// on them, M and m shove diamonds and boulders sideways; all four follow
// walls with monster_move. Each kind's movement can be frozen by a cheat.
#include "engine/rules.h"

#include <cstdio>
#include <cstdlib>

#include "engine/configfile.h"
#include "engine/moves.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/world.h"

// 1 = monsters of that code do not move. Never reset: a frozen kind stays
// frozen across levels and games until it is switched again.
int (&monster_AI_disabled)[100] = game_world.monster_AI_disabled;

static int debug_on() { return get_config_bool_debug() == 1; }

static bool ai_disabled(const world &w, int code)
{
    return code >= 0 && code < 100 && w.monster_AI_disabled[code] != 0;
}

static bool falling(int code)
{
    return code == OBJ_FALLING_DIAMOND || code == OBJ_FALLING_BOULDER;
}

// Away from the grid's edge a neighbour is read without the bounds test.
static bool inside_ring(int x, int y) { return x >= 1 && y >= 1 && x + 1 < GRID_SIZE && y + 1 < GRID_SIZE; }

rule_reach game_monster_bf(world &w, int x, int y, int code)
{
    static const int side[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, above, below
    bool explode = false;
    bool player_near;
    if (inside_ring(x, y)) {
        const int16_t *row = w.map.row(y) + x;
        player_near = (row[-1] == OBJ_PLAYER) | (row[1] == OBJ_PLAYER) | (row[-GRID_SIZE] == OBJ_PLAYER) |
                      (row[GRID_SIZE] == OBJ_PLAYER);
    } else {
        player_near = true;
    }
    if (player_near) {
        for (const auto &s : side) {
            int nx = x + s[0];
            int ny = y + s[1];
            if (grid_get(w.map, nx, ny) == OBJ_PLAYER && player_get_invulnerable(w, player_get_id(w, nx, ny)) == 0) {
                explode = true;
                break;
            }
        }
    }
    if (!explode && falling(grid_get(w.map, x, y - 1)))
        explode = true;
    if (explode) {
        game_explosion(w, x, y, code == OBJ_MONSTER_B ? OBJ_EXPLOSION_1 : OBJ_EXPLOSION_2, 1);
        return REACH_ANY;
    }
    if (!ai_disabled(w, code) && monster_move(w, x, y, code, +1))
        return REACH_NEXT;
    return REACH_NONE;
}

// Moves the resting object at (x + s, y) to (x + 2s, y) when that is free.
static bool shove(world &w, int x, int y, int s, int object, bool keep_state)
{
    if (grid_get(w.map, x + s, y) != object || grid_get(w.map, x + 2 * s, y) != OBJ_FREE)
        return false;
    w.map[x + s][y] = OBJ_FREE;
    w.map[x + 2 * s][y] = object;
    if (keep_state)
        w.map_state[x + 2 * s][y] = w.map_state[x + s][y];
    world_move(w, x + s, y, x + 2 * s, y, object);
    return true;
}

rule_reach game_monster_m(world &w, int x, int y, int code)
{
    int heading = grid_get(w.map_state, x, y, 0);
    if (debug_on())
        printf("MONSTER_STATE[%i][%i] %i\n", x, y, heading);
    // Heading right shoves right; every other heading shoves left.
    int s = heading == 1 ? 1 : -1;
    if (debug_on())
        printf("DIRECTION=%i\n", s);
    // A shove to the left only changes cells already done.
    bool shoved = shove(w, x, y, s, OBJ_DIAMOND, true);
    shoved |= shove(w, x, y, s, OBJ_BOULDER, false);
    rule_reach reach = shoved ? (s > 0 ? REACH_TWO : REACH_NEXT) : REACH_NONE;
    if (ai_disabled(w, code))
        return reach;
    bool moved;
    if (code == OBJ_MONSTER_M)
        moved = monster_move(w, x, y, OBJ_MONSTER_M, -1);
    else
        moved = monster_move(w, x, y, OBJ_MONSTER_SMALL_M, +1);
    return moved && reach == REACH_NONE ? REACH_NEXT : reach;
}

static bool open_space(const world &w, int x, int y)
{
    if (inside_ring(x, y)) {
        // Inside the grid: all eight neighbours at once, without a branch each.
        const int16_t *up = w.map.row(y - 1) + x - 1, *mid = w.map.row(y) + x - 1, *down = w.map.row(y + 1) + x - 1;
        return ((up[0] == OBJ_FREE) & (up[1] == OBJ_FREE) & (up[2] == OBJ_FREE) & (mid[0] == OBJ_FREE) &
                (mid[2] == OBJ_FREE) & (down[0] == OBJ_FREE) & (down[1] == OBJ_FREE) & (down[2] == OBJ_FREE)) != 0;
    }
    for (int dy = -1; dy <= 1; dy++)
        for (int dx = -1; dx <= 1; dx++)
            if ((dx != 0 || dy != 0) && grid_get(w.map, x + dx, y + dy) != OBJ_FREE)
                return false;
    return true;
}

// Can a monster step into (x, y)?
static bool way_free(const world &w, int x, int y)
{
    return grid_get(w.map, x, y) == OBJ_FREE && grid_get(w.map_layer3, x, y, 0) != OBJ_BOMB;
}

// Bit k: the cell in direction k of step[][] from (x, y) is free (in
// *open) and a monster can step into it (no bomb there; returned).
template <bool interior>
static unsigned free_ways(const world &w, int x, int y, const int (*step)[2], unsigned *open)
{
    if (interior || inside_ring(x, y)) {
        const int16_t *m = w.map.row(y) + x;
        const uint8_t *b = w.map_layer3.row(y) + x;
        const ptrdiff_t up = -GRID_SIZE, down = GRID_SIZE;
        *open = (unsigned)(m[up] == OBJ_FREE) | (unsigned)(m[1] == OBJ_FREE) << 1 | (unsigned)(m[down] == OBJ_FREE) << 2 |
                (unsigned)(m[-1] == OBJ_FREE) << 3;
        const unsigned bombs = (unsigned)(b[up] == OBJ_BOMB) | (unsigned)(b[1] == OBJ_BOMB) << 1 |
                               (unsigned)(b[down] == OBJ_BOMB) << 2 | (unsigned)(b[-1] == OBJ_BOMB) << 3;
        return *open & ~bombs;
    }
    unsigned ways = 0;
    *open = 0;
    for (int k = 0; k < 4; k++) {
        ways |= (unsigned)way_free(w, x + step[k][0], y + step[k][1]) << k;
        *open |= (unsigned)(grid_get(w.map, x + step[k][0], y + step[k][1]) == OBJ_FREE) << k;
    }
    return ways;
}

// The heading a monster takes, by its turn (0: -1, 1: +1), the heading d
// it tries first and its free ways (bit k: heading k): the headings d,
// d - turn, d - 2 turn and d - 3 turn are tried in order. Bits 0-1 hold the
// first free one, bit 2 says one was found; with none, the last one tried.
struct heading_table {
    uint8_t pick[2][4][16];
    constexpr heading_table() : pick()
    {
        for (int t = 0; t < 2; t++)
            for (int d = 0; d < 4; d++)
                for (int ways = 0; ways < 16; ways++) {
                    const int turn = t == 0 ? -1 : 1;
                    int found = ((d - 3 * turn) % 4 + 4) % 4;
                    for (int attempt = 3; attempt >= 0; attempt--) {
                        const int k = ((d - attempt * turn) % 4 + 4) % 4;
                        if ((ways >> k) & 1)
                            found = k | 4;
                    }
                    pick[t][d][ways] = (uint8_t)found;
                }
    }
};
static constexpr heading_table headings;

// monster_move, for a cell inside the grid (interior: one away from its
// edges as well).
template <bool interior>
static inline bool monster_step(world &w, int x, int y, int kind, int turn)
{
    static const int step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    int16_t &state = w.map_state.at(x, y);
    int d = (state + turn) & 3;
    w.map_check.at(x, y) = 1;
    // Something coming down right below: stay and face left.
    if (falling(interior ? w.map.row(y)[x + GRID_SIZE] : grid_get(w.map, x, y + 1))) {
        state = 3;
        return false;
    }
    // Nothing around the monster changes while it looks for a way: the
    // free ways and the open space are judged once. The headings are tried
    // in turn, each one turned back by `turn` from the one before.
    unsigned free_sides;
    const unsigned ways = free_ways<interior>(w, x, y, step, &free_sides);
    int tried = d;
    if (free_sides != 15 || !open_space(w, x, y)) {
        const int pick = headings.pick[turn > 0][d][ways];
        tried = pick & 3;
        if ((pick & 4) == 0) {
            state = (int16_t)tried;
            return false;
        }
        d = tried;
    } else {
        // In open space the step stays, the heading is drawn anew.
        for (int attempt = 0;; attempt++) {
            tried = d;
            d = game_random_next(w.random) % 3;
            if ((ways >> tried) & 1u)
                break;
            if (attempt == 3) {
                state = (int16_t)tried;
                return false;
            }
            d = ((d + 4 - turn) % 4 + 4) % 4;
        }
    }
    const int tx = x + step[tried][0];
    const int ty = y + step[tried][1];
    state = (int16_t)tried;
    w.map.at(x, y) = OBJ_FREE;
    w.map.at(tx, ty) = (int16_t)kind;
    w.map_check.at(tx, ty) = 1;
    w.map_state.at(tx, ty) = (int16_t)d;
    world_move(w, x, y, tx, ty, kind);
    if (debug_on())
        printf("MONSTER_MOVE[%i][%i] %i\n", tx, ty, d);
    return true;
}

bool monster_move(world &w, int x, int y, int kind, int turn)
{
    return grid_inside(x, y) && monster_step<false>(w, x, y, kind, turn);
}

rule_reach game_monster(world &w, int x, int y, int code)
{
    const bool bf = code == OBJ_MONSTER_B || code == OBJ_MONSTER_F;
    if (!inside_ring(x, y))
        return bf ? game_monster_bf(w, x, y, code) : game_monster_m(w, x, y, code);
    // Both kinds' first tests at once, without a branch each: B and F meet
    // a player beside or something falling from above, M and m find
    // something to shove on their heading's side.
    const int16_t *m = w.map.row(y) + x;
    const bool contact = (m[-1] == OBJ_PLAYER) | (m[1] == OBJ_PLAYER) | (m[-GRID_SIZE] == OBJ_PLAYER) |
                         (m[GRID_SIZE] == OBJ_PLAYER) | falling(m[-GRID_SIZE]);
    const int s = w.map_state.at(x, y) == 1 ? 1 : -1;
    const int next = s > 0 ? m[1] : m[-1];
    const bool shoves = ((next == OBJ_DIAMOND) | (next == OBJ_BOULDER)) & (grid_get(w.map, x + 2 * s, y) == OBJ_FREE);
    const bool shover = !bf;
    if ((bf & contact) | (shover & (shoves | (debug_on() != 0))))
        return bf ? game_monster_bf(w, x, y, code) : game_monster_m(w, x, y, code);
    // Neither: only the movement.
    if (ai_disabled(w, code))
        return REACH_NONE;
    return monster_step<true>(w, x, y, code, code == OBJ_MONSTER_M ? -1 : +1) ? REACH_NEXT : REACH_NONE;
}

void switch_AI(int code)
{
    if (code >= 0 && code < 100)
        monster_AI_disabled[code] ^= 1;
}

int monster_frame(int x, int y, int frame, int block, int frames, int row)
{
    const world &w = game_world;
    int k = frames > 0 && frame >= 0 ? (frame / 2) % frames : 0;
    int base = k + row * frames;
    switch (grid_get(w.map_state, x, y, 0)) {
    case 2:
        return base;
    case 3:
        return base + block;
    case 1:
        return base + 2 * block;
    default:
        return base + 3 * block;
    }
}
