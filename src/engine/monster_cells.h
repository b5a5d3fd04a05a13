// What a monster's rule asks of the cells around it (x, y), found for all
// of them at once: which are free, which hold a player, a bomb, something
// falling, a diamond or boulder at rest. Each answer is a set of lanes, bit
// `lane` of its field, one lane per cell read.
#ifndef KORVADEL_MONSTER_CELLS_H
#define KORVADEL_MONSTER_CELLS_H

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/objects.h"
#include "engine/world.h"

enum monster_lane {
    LANE_LEFT2 = 0,   // (x - 2, y)
    LANE_LEFT = 1,    // (x - 1, y)
    LANE_SELF = 2,    // (x, y)
    LANE_RIGHT = 3,   // (x + 1, y)
    LANE_RIGHT2 = 4,  // (x + 2, y)
    LANE_UP = 5,      // (x, y - 1)
    LANE_DOWN = 6,    // (x, y + 1)
    LANES = 7,
};
// The four cells a monster can step into or touch.
constexpr unsigned NEIGHBOUR_LANES = 1u << LANE_LEFT | 1u << LANE_RIGHT | 1u << LANE_UP | 1u << LANE_DOWN;

struct monster_cells {
    unsigned free_bomb;       // bit lane: OBJ_FREE; bit 8 + lane: a bomb in layer 3 (neighbours only)
    unsigned player_falling;  // bit lane: OBJ_PLAYER (neighbours); bit 8 + lane: falling diamond or boulder (up, down)
    unsigned shovable;        // bit lane: a diamond or boulder at rest (left, right)
};
// Only the bits named are answers; the others may hold anything.

inline bool monster_cell_falls(int code) { return code == OBJ_FALLING_DIAMOND || code == OBJ_FALLING_BOULDER; }

// The cells around (x, y), read through the bounded accessors: outside the
// grid is the border.
inline monster_cells monster_cells_at(const world &w, int x, int y)
{
    static const int dx[LANES] = {-2, -1, 0, 1, 2, 0, 0}, dy[LANES] = {0, 0, 0, 0, 0, -1, 1};
    monster_cells c = {0, 0, 0};
    for (int lane = 0; lane < LANES; lane++) {
        const int code = grid_get(w.map, x + dx[lane], y + dy[lane]);
        const bool bomb = grid_get(w.map_layer3, x + dx[lane], y + dy[lane], 0) == OBJ_BOMB;
        c.free_bomb |= (unsigned)(code == OBJ_FREE) << lane | (unsigned)bomb << (8 + lane);
        c.player_falling |= (unsigned)(code == OBJ_PLAYER) << lane | (unsigned)monster_cell_falls(code) << (8 + lane);
        c.shovable |= (unsigned)(code == OBJ_DIAMOND || code == OBJ_BOULDER) << lane;
    }
    return c;
}

// The same for (x, y) one away from the grid's edges, without a bounds
// test: the same answers, except that (x - 2, y) and (x + 2, y) are read
// unbounded, so at x = 1 and x = GRID_SIZE - 2 they hold whatever cell of
// the row above or below lies there (an answer there is only a maybe).
inline monster_cells monster_cells_inside(const world &w, int x, int y)
{
#if defined(__SSE2__)
    // The codes of the seven cells as eight 16-bit lanes (the row from x - 2
    // to x + 5, the cells above and below put in over x + 3 and x + 4),
    // and the bombs of layer 3 as bytes in the same lanes (x - 2 to x + 1,
    // then the pairs (x - 1, y - 1), (x, y - 1) and (x, y + 1), (x + 1, y + 1)).
    const ptrdiff_t i = (ptrdiff_t)y * GRID_SIZE + x;
    const int16_t *m = w.map.cells + i;
    const uint8_t *b = w.map_layer3.cells + i;
    __m128i codes = _mm_loadu_si128((const __m128i *)(m - 2));
    codes = _mm_insert_epi16(codes, m[-GRID_SIZE], LANE_UP);
    codes = _mm_insert_epi16(codes, m[GRID_SIZE], LANE_DOWN);
    uint16_t above, below;
    memcpy(&above, b - GRID_SIZE - 1, 2);
    memcpy(&below, b + GRID_SIZE, 2);
    __m128i bombs = _mm_loadl_epi64((const __m128i *)(b - 2));
    bombs = _mm_insert_epi16(bombs, above, LANE_UP / 2);
    bombs = _mm_insert_epi16(bombs, below, LANE_DOWN / 2);
    // Bytes 0-7: the codes, 8-15: the codes less OBJ_FALLING_DIAMOND, each
    // saturated to a signed byte, which keeps every value tested below
    // apart from all others.
    const __m128i packed = _mm_packs_epi16(codes, _mm_sub_epi16(codes, _mm_set1_epi16(OBJ_FALLING_DIAMOND)));
    const __m128i free_bomb = _mm_unpacklo_epi64(packed, bombs);
    const char F = OBJ_FREE, B = OBJ_BOMB, P = OBJ_PLAYER, D = OBJ_DIAMOND, O = OBJ_BOULDER;
    const char FD = 0, FB = OBJ_FALLING_BOULDER - OBJ_FALLING_DIAMOND;
    monster_cells c;
    c.free_bomb = (unsigned)_mm_movemask_epi8(
        _mm_cmpeq_epi8(free_bomb, _mm_setr_epi8(F, F, F, F, F, F, F, F, B, B, B, B, B, B, B, B)));
    c.player_falling = (unsigned)_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(packed, _mm_setr_epi8(P, P, P, P, P, P, P, P, FD, FD, FD, FD, FD, FD, FD, FD)),
                     _mm_cmpeq_epi8(packed, _mm_setr_epi8(P, P, P, P, P, P, P, P, FB, FB, FB, FB, FB, FB, FB, FB))));
    c.shovable = (unsigned)_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(packed, _mm_set1_epi8(D)), _mm_cmpeq_epi8(packed, _mm_set1_epi8(O))));
    return c;
#else
    return monster_cells_at(w, x, y);
#endif
}

static_assert(LANE_UP == 5 && LANE_DOWN == 6, "the bomb bytes above and below are read in pairs ending and starting there");
static_assert(OBJ_FREE < 128 && OBJ_BOMB < 128 && OBJ_PLAYER < 128 && OBJ_DIAMOND < 128 && OBJ_BOULDER < 128,
              "the codes tested as bytes fit a signed byte");
static_assert(OBJ_FALLING_BOULDER - OBJ_FALLING_DIAMOND < 128, "both falling codes fit a byte apart");

#endif
