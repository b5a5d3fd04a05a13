// Monsters: B and F blow up when a player touches them or something falls
// on them, M and m shove diamonds and boulders sideways; all four follow
// walls with monster_move. Each kind's movement can be frozen by a cheat.
#include "engine/rules.h"

#include <cstdio>
#include <cstdlib>

#include "engine/configfile.h"
#include "engine/monster_cells.h"
#include "engine/moves.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/world.h"

// 1 = monsters of that code do not move. Never reset: a frozen kind stays
// frozen across levels and games until it is switched again.

static int debug_on() { return get_config_bool_debug() == 1; }

static bool ai_disabled(const world &w, int code)
{
    return code >= 0 && code < 100 && w.monster_AI_disabled[code] != 0;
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
    if (!explode && monster_cell_falls(grid_get(w.map, x, y - 1)))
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

// v, kept whole: the compiler would otherwise split the code after it by
// v's cases (the walk copied for each turn, open space tested neighbour by
// neighbour), with a branch that goes either way about as often.
template <typename T>
static inline T unsplit(T v)
{
    asm("" : "+r"(v));
    return v;
}

static const int step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // by heading
// The cell a pick's step goes to (bits 0-2 of a pick, below), from the monster's.
static constexpr ptrdiff_t pick_offset[8] = {0, 0, 0, 0, -GRID_SIZE, 1, GRID_SIZE, -1};
static constexpr int heading_lane[4] = {LANE_UP, LANE_RIGHT, LANE_DOWN, LANE_LEFT};

// Open space: the four neighbours are free; are the four diagonal ones as well?
static bool open_corners(const world &w, int x, int y)
{
    return grid_get(w.map, x - 1, y - 1) == OBJ_FREE && grid_get(w.map, x + 1, y - 1) == OBJ_FREE &&
           grid_get(w.map, x - 1, y + 1) == OBJ_FREE && grid_get(w.map, x + 1, y + 1) == OBJ_FREE;
}

// The same for a cell one away from the grid's edges (index i).
static inline bool open_corners_inside(const world &w, ptrdiff_t i)
{
    const int16_t *m = w.map.cells + i;
    return ((m[-GRID_SIZE - 1] == OBJ_FREE) & (m[-GRID_SIZE + 1] == OBJ_FREE) & (m[GRID_SIZE - 1] == OBJ_FREE) &
            (m[GRID_SIZE + 1] == OBJ_FREE)) != 0;
}

// The heading a monster takes, by its turn (0: -1, 1: +1), its state s
// (heading d = s + turn is tried first) and its free ways (the neighbour
// lanes it can step into, shifted down by LANE_LEFT): the headings d,
// d - turn, d - 2 turn and d - 3 turn are tried in order. Bits 0-1 hold the
// first free one, bit 2 says one was found and bits 3-4 repeat the heading
// (the one the monster keeps); with none, bits 0-1 and 3-4 hold the last
// one tried.
constexpr int WAYS = 1 << (LANE_DOWN - LANE_LEFT + 1);
static_assert(LANE_LEFT <= LANE_RIGHT && LANE_RIGHT <= LANE_UP && LANE_UP <= LANE_DOWN, "ways index the table");
struct heading_table {
    uint8_t pick[2][4][WAYS];
    constexpr heading_table() : pick()
    {
        for (int t = 0; t < 2; t++)
            for (int s = 0; s < 4; s++)
                for (int ways = 0; ways < WAYS; ways++) {
                    const int turn = t == 0 ? -1 : 1;
                    const int d = (s + turn + 4) % 4;
                    const int last = ((d - 3 * turn) % 4 + 4) % 4;
                    int found = last | last << 3;
                    for (int attempt = 3; attempt >= 0; attempt--) {
                        const int k = ((d - attempt * turn) % 4 + 4) % 4;
                        if ((ways >> (heading_lane[k] - LANE_LEFT)) & 1)
                            found = k | 4 | k << 3;
                    }
                    pick[t][s][ways] = (uint8_t)found;
                }
    }
};
static constexpr heading_table headings;

// In open space the step stays and the heading is drawn anew: the heading
// of the step (bits 0-1; bit 2 when one was free) and the one drawn for
// the cell it goes to (bits 3-4). ways: the lanes it can step into.
static int open_space_pick(world &w, int d, unsigned ways, int turn)
{
    for (int attempt = 0;; attempt++) {
        const int tried = d;
        d = game_random_next(w.random) % 3;
        if ((ways >> heading_lane[tried]) & 1u)
            return tried | 4 | d << 3;
        if (attempt == 3)
            return tried | tried << 3;
        d = ((d + 4 - turn) % 4 + 4) % 4;
    }
}

// The start of a walk from (x, y): the cell is done this tick. False when
// something is coming down right below: the monster stays and faces left.
static inline __attribute__((always_inline)) bool monster_walks(world &w, ptrdiff_t i, const monster_cells &c)
{
    w.map_check.cells[i] = 1;
    if ((c.player_falling >> (8 + LANE_DOWN)) & 1) {
        w.map_state.cells[i] = 3;
        return false;
    }
    return true;
}

// The end of a walk: the heading picked is taken, the step with it when it
// found one. Without a branch on which: a monster that stays "steps" into
// its own cell. True when it stepped.
static inline __attribute__((always_inline)) bool monster_take(world &w, int x, int y, int kind, int pick)
{
    const ptrdiff_t i = (ptrdiff_t)y * GRID_SIZE + x;
    const int tried = pick & 3;
    const bool found = (pick & 4) != 0;
    const ptrdiff_t to = i + pick_offset[pick & 7];
    w.map_state.cells[i] = (int16_t)tried;
    w.map.cells[i] = OBJ_FREE;
    w.map.cells[to] = (int16_t)kind;
    w.map_check.cells[to] = 1;
    w.map_state.cells[to] = (int16_t)(pick >> 3);
    world_move_if(w, found, x, y, x + step[tried][0], y + step[tried][1], kind);
    return found;
}

bool monster_move(world &w, int x, int y, int kind, int turn)
{
    if (!grid_inside(x, y))
        return false;
    const ptrdiff_t i = (ptrdiff_t)y * GRID_SIZE + x;
    // The walk reads no further than the neighbours.
    const monster_cells c = inside_ring(x, y) ? monster_cells_inside(w, x, y) : monster_cells_at(w, x, y);
    const int s = w.map_state.cells[i] & 3;
    if (!monster_walks(w, i, c))
        return false;
    // Nothing around the monster changes while it looks for a way: the
    // free ways and the open space are judged once. The headings are tried
    // in turn, each one turned back by `turn` from the one before.
    const unsigned open = c.free_bomb & NEIGHBOUR_LANES;
    const unsigned ways = open & ~(c.free_bomb >> 8);
    const int pick = open == NEIGHBOUR_LANES && open_corners(w, x, y) ? open_space_pick(w, (s + turn) & 3, ways, turn)
                                                                      : headings.pick[turn > 0][s][ways >> LANE_LEFT];
    if (!monster_take(w, x, y, kind, pick))
        return false;
    if (debug_on())
        printf("MONSTER_MOVE[%i][%i] %i\n", x + step[pick & 3][0], y + step[pick & 3][1], pick >> 3);
    return true;
}

rule_reach game_monster(world &w, int x, int y, int code)
{
    const bool bf = code == OBJ_MONSTER_B || code == OBJ_MONSTER_F;
    if (!inside_ring(x, y))
        return bf ? game_monster_bf(w, x, y, code) : game_monster_m(w, x, y, code);
    const ptrdiff_t i = (ptrdiff_t)y * GRID_SIZE + x;
    const monster_cells c = monster_cells_inside(w, x, y);
    const int state = w.map_state.cells[i];
    // Both kinds' first tests at once, without a branch each: B and F meet
    // a player beside or something falling from above, M and m find
    // something to shove on their heading's side (right when heading
    // right, else left) with a free cell beyond. Either sends the monster
    // to its own rule, which looks again (a shove found where the cell
    // beyond lies outside the grid is none); so does the debug output.
    const bool contact = ((c.player_falling & NEIGHBOUR_LANES) | (c.player_falling & 1u << (8 + LANE_UP))) != 0;
    const unsigned shove_sides = (c.shovable & c.free_bomb << 1 & 1u << LANE_LEFT) |
                                 (c.shovable & c.free_bomb >> 1 & 1u << LANE_RIGHT);
    static_assert(LANE_LEFT2 + 1 == LANE_LEFT && LANE_RIGHT + 1 == LANE_RIGHT2 && LANE_LEFT + 2 == LANE_RIGHT,
                  "a side and the cell beyond it are lanes apart");
    const bool shoves = (shove_sides >> (LANE_LEFT + 2 * (state == 1))) & 1;
    if ((bf & contact) | (!bf & shoves) | (debug_on() != 0))
        return bf ? game_monster_bf(w, x, y, code) : game_monster_m(w, x, y, code);
    // Neither: only the movement.
    if (ai_disabled(w, code))
        return REACH_NONE;
    const int t = unsplit((int)(code != OBJ_MONSTER_M));
    if (!monster_walks(w, i, c))
        return REACH_NONE;
    const unsigned open = unsplit(c.free_bomb & NEIGHBOUR_LANES);
    // Open space: the whole walk, with its draws.
    if (open == NEIGHBOUR_LANES && open_corners_inside(w, i))
        return monster_move(w, x, y, code, 2 * t - 1) ? REACH_NEXT : REACH_NONE;
    const unsigned ways = open & ~(c.free_bomb >> 8);
    return monster_take(w, x, y, code, headings.pick[t][state & 3][ways >> LANE_LEFT]) ? REACH_NEXT : REACH_NONE;
}

void switch_AI(world &w, int code)
{
    if (code >= 0 && code < 100)
        w.monster_AI_disabled[code] ^= 1;
}

int monster_frame(const world &w, int x, int y, int frame, int block, int frames, int row)
{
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
