// The main pass's view of the level 16 cells at a time (play.cpp): which
// cells of a group still wait for their turn and hold something whose rule
// may act, read from the layers as they are now.
#ifndef KORVADEL_PASS_GROUPS_H
#define KORVADEL_PASS_GROUPS_H

#include <cstdint>

#include "engine/gravity_cell.h"
#include "engine/objects.h"
#include "engine/world.h"

// The codes whose rule may do something, as ranges lo..hi: in BOMBERDASH
// diamonds and boulders stay where they are.
struct code_range {
    int16_t lo, hi;
};
static const code_range active_codes[2][3] = {
    {{OBJ_DIAMOND, OBJ_BOULDER}, {OBJ_MONSTER_B, OBJ_BOULDER_GENERATOR}, {OBJ_FALLING_DIAMOND, OBJ_EXPLOSION_ITEM}},
    {{OBJ_MONSTER_B, OBJ_BOULDER_GENERATOR}, {OBJ_EXPLOSION_1, OBJ_EXPLOSION_2}, {OBJ_PLAYER_DOOR, OBJ_EXPLOSION_ITEM}},
};

// The main pass reads a row 16 cells (a group) at a time: which of them
// still wait for their turn (check != 1) and hold a code whose rule may
// act. It reads them before the row's first rule runs, and again as far as
// a rule may have changed that (rule_reach, engine/rules.h), so a rule that
// moves something into a later cell is seen as the cell by cell sweep would
// see it. The other cells only get their check mark, which is all the sweep
// did with them.
#define GROUP 16

// What the gravity rule of each diamond or boulder of a group will do, read
// with the rest test from the layers as they are (play.cpp runs it without
// testing again while nothing it read has changed): bit i of bits says
// way[i] holds cell x0 + i's way (a plan_way, gravity_cell.h).
struct gravity_plan {
    uint8_t *way;  // GROUP bytes
    unsigned bits;
};

#if defined(__SSE2__)
#include <emmintrin.h>

struct group_test {
    __m128i lo[3], span[3];
    // The same ranges on codes as bytes (rest_test::codes): every code past
    // 127 reads 127, so an inactive one there (an item, say) is taken for
    // active, and its rule does nothing.
    __m128i lo8[3], span8[3];
    const code_range *r;
    explicit group_test(const code_range *ranges) : r(ranges)
    {
        for (int i = 0; i < 3; i++) {
            lo[i] = _mm_set1_epi16(r[i].lo);
            span[i] = _mm_set1_epi16((int16_t)(r[i].hi - r[i].lo));
            const int lo_byte = r[i].lo < 127 ? r[i].lo : 127, hi_byte = r[i].hi < 127 ? r[i].hi : 127;
            lo8[i] = _mm_set1_epi8((char)lo_byte);
            span8[i] = _mm_set1_epi8((char)(hi_byte - lo_byte));
        }
    }
    // Bit i: cell i of the group (its codes as bytes) waits and may act.
    unsigned waiting_packed(__m128i c, const uint8_t *check) const
    {
        __m128i act = _mm_setzero_si128();
#pragma GCC unroll 3
        for (int i = 0; i < 3; i++)
            act = _mm_or_si128(act, _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(c, lo8[i]), span8[i]), _mm_setzero_si128()));
        const __m128i done = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)check), _mm_set1_epi8(1));
        return (unsigned)_mm_movemask_epi8(_mm_andnot_si128(done, act));
    }
    __m128i active8(const int16_t *codes) const
    {
        const __m128i c = _mm_loadu_si128((const __m128i *)codes);
        __m128i any = _mm_setzero_si128();
#pragma GCC unroll 3
        for (int i = 0; i < 3; i++) {
            // c - lo <= hi - lo as unsigned: the saturated difference is 0.
            __m128i over = _mm_subs_epu16(_mm_sub_epi16(c, lo[i]), span[i]);
            any = _mm_or_si128(any, _mm_cmpeq_epi16(over, _mm_setzero_si128()));
        }
        return any;
    }
    // One cell's code.
    bool active(int c) const
    {
        return ((unsigned)(c - r[0].lo) <= (unsigned)(r[0].hi - r[0].lo)) |
               ((unsigned)(c - r[1].lo) <= (unsigned)(r[1].hi - r[1].lo)) |
               ((unsigned)(c - r[2].lo) <= (unsigned)(r[2].hi - r[2].lo));
    }
    // Bit i: cell i of the group waits and may act.
    unsigned waiting(const int16_t *codes, const uint8_t *check) const
    {
        const __m128i act = _mm_packs_epi16(active8(codes), active8(codes + 8));
        const __m128i done = _mm_cmpeq_epi8(_mm_loadu_si128((const __m128i *)check), _mm_set1_epi8(1));
        return (unsigned)_mm_movemask_epi8(_mm_andnot_si128(done, act));
    }
};

// Cells whose rule would change nothing: generators with no free cell
// below or an empty stock, and (with gravity) resting diamonds and boulders
// with nothing free (or only a free cell under a bomb) below, no roll to a
// side (the gravity rule's own tests: the support below, left then right, a
// bomb beside blocks), and no landing sound due. Bit i for cell x0 + i of
// row y (x0 a multiple of GROUP, y + 1 < GRID_SIZE); past the grid's left
// and right edges the neighbours read as the border, as the rules read them.
struct rest_test {
    // Sixteen codes as bytes, saturated: the small codes tested here keep
    // their value, every code past 127 reads 127.
    static __m128i codes(const int16_t *p)
    {
        return _mm_packs_epi16(_mm_loadu_si128((const __m128i *)p), _mm_loadu_si128((const __m128i *)(p + 8)));
    }
    static __m128i bytes(const uint8_t *p) { return _mm_loadu_si128((const __m128i *)p); }
    static __m128i eq(__m128i a, int v) { return _mm_cmpeq_epi8(a, _mm_set1_epi8((char)v)); }
    // The same of the cells one to the left and one to the right of p's
    // (v, read from p); past the grid's edge a cell reads 0, the border's
    // code and no bomb.
    static __m128i left_codes(__m128i v, const int16_t *p, int x0) { return x0 == 0 ? _mm_slli_si128(v, 1) : codes(p - 1); }
    static __m128i right_codes(__m128i v, const int16_t *p, int x0)
    {
        return x0 + GROUP == GRID_SIZE ? _mm_srli_si128(v, 1) : codes(p + 1);
    }
    static __m128i left_bytes(__m128i v, const uint8_t *p, int x0) { return x0 == 0 ? _mm_slli_si128(v, 1) : bytes(p - 1); }
    static __m128i right_bytes(__m128i v, const uint8_t *p, int x0)
    {
        return x0 + GROUP == GRID_SIZE ? _mm_srli_si128(v, 1) : bytes(p + 1);
    }
    template <bool gravity>
    __attribute__((always_inline)) static unsigned stable(const world &w, int x0, int y, gravity_plan *plan = nullptr,
                                                          const __m128i *packed = nullptr)
    {
        const int16_t *row = w.map.row(y) + x0, *below = w.map.row(y + 1) + x0;
        const __m128i c = packed != nullptr ? *packed : codes(row), b = codes(below);
        const __m128i generator = _mm_or_si128(eq(c, OBJ_DIAMOND_GENERATOR), eq(c, OBJ_BOULDER_GENERATOR));
        const __m128i stocked = _mm_andnot_si128(eq(bytes(w.map_generate_amount.row(y) + x0), 0), _mm_set1_epi8(-1));
        __m128i idle = _mm_andnot_si128(_mm_and_si128(eq(b, OBJ_FREE), stocked), generator);
        if (gravity) {
            static_assert(OBJ_BORDER == 0 && OBJ_BOMB != 0, "the edge reads 0 as the border and as no bomb");
            const __m128i l = left_codes(c, row, x0), r = right_codes(c, row, x0);
            const __m128i bl = left_codes(b, below, x0), br = right_codes(b, below, x0);
            const uint8_t *l3 = w.map_layer3.row(y) + x0, *l3_below = w.map_layer3.row(y + 1) + x0;
            const __m128i bombs = bytes(l3);
            const __m128i bomb_below = eq(bytes(l3_below), OBJ_BOMB);
            const __m128i bomb_left = eq(left_bytes(bombs, l3, x0), OBJ_BOMB);
            const __m128i bomb_right = eq(right_bytes(bombs, l3, x0), OBJ_BOMB);
            const __m128i quiet = eq(bytes(w.map_soundplayed.row(y) + x0), 0);

            const __m128i resting = _mm_or_si128(eq(c, OBJ_DIAMOND), eq(c, OBJ_BOULDER));
            const __m128i falls = _mm_andnot_si128(bomb_below, eq(b, OBJ_FREE));
            const __m128i support = _mm_or_si128(_mm_or_si128(eq(b, OBJ_BORDER), eq(b, OBJ_WALL)),
                                                 _mm_or_si128(eq(b, OBJ_DIAMOND), eq(b, OBJ_BOULDER)));
            const __m128i left = _mm_and_si128(eq(l, OBJ_FREE), eq(bl, OBJ_FREE));
            const __m128i right = _mm_and_si128(eq(r, OBJ_FREE), eq(br, OBJ_FREE));
            const __m128i roll_left = _mm_andnot_si128(bomb_left, left);
            const __m128i roll_right = _mm_andnot_si128(left, _mm_andnot_si128(bomb_right, right));
            const __m128i rolls = _mm_and_si128(support, _mm_or_si128(roll_left, roll_right));
            const __m128i moves = _mm_or_si128(falls, rolls);
            idle = _mm_or_si128(idle, _mm_and_si128(_mm_andnot_si128(moves, resting), quiet));
            if (plan != nullptr) {
                // The same tests give each diamond or boulder its way; one in
                // motion above a player or a B or F monster is left to the
                // rule (it may crush).
                const __m128i moving = _mm_packs_epi16(moving16(row), moving16(row + 8));
                const __m128i object = _mm_or_si128(resting, moving);
                const __m128i crush = _mm_and_si128(
                    moving, _mm_or_si128(eq(b, OBJ_PLAYER), _mm_or_si128(eq(b, OBJ_MONSTER_B), eq(b, OBJ_MONSTER_F))));
                const __m128i fall = _mm_and_si128(object, falls);
                const __m128i rolled = _mm_andnot_si128(falls, _mm_and_si128(object, rolls));
                const __m128i left_roll = _mm_and_si128(rolled, roll_left);
                const __m128i rest = _mm_andnot_si128(_mm_or_si128(moves, crush), object);
                __m128i way = _mm_and_si128(fall, _mm_set1_epi8(PLAN_FALL));
                way = _mm_or_si128(way, _mm_and_si128(left_roll, _mm_set1_epi8(PLAN_ROLL_LEFT)));
                way = _mm_or_si128(way, _mm_and_si128(_mm_andnot_si128(left_roll, rolled), _mm_set1_epi8(PLAN_ROLL_RIGHT)));
                way = _mm_or_si128(way, _mm_and_si128(rest, _mm_set1_epi8(PLAN_REST)));
                _mm_storeu_si128((__m128i *)plan->way, way);
                plan->bits = (unsigned)_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(fall, rolled), rest));
            }
        }
        return (unsigned)_mm_movemask_epi8(idle);
    }
    static __m128i moving16(const int16_t *p)
    {
        const __m128i v = _mm_loadu_si128((const __m128i *)p);
        return _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(OBJ_FALLING_DIAMOND)),
                            _mm_cmpeq_epi16(v, _mm_set1_epi16(OBJ_FALLING_BOULDER)));
    }
};
#else
struct group_test {
    const code_range *r;
    explicit group_test(const code_range *ranges) : r(ranges) {}
    bool active(int c) const
    {
        bool act = false;
        for (int k = 0; k < 3; k++)
            act |= c >= r[k].lo && c <= r[k].hi;
        return act;
    }
    unsigned waiting(const int16_t *codes, const uint8_t *check) const
    {
        unsigned bits = 0;
        for (int i = 0; i < GROUP; i++) {
            const int c = codes[i];
            bool act = false;
            for (int k = 0; k < 3; k++)
                act |= c >= r[k].lo && c <= r[k].hi;
            bits |= (unsigned)(act && check[i] != 1) << i;
        }
        return bits;
    }
};

struct rest_test {
    template <bool gravity>
    static unsigned stable(const world &w, int x0, int y, gravity_plan *plan = nullptr)
    {
        // Without the vector test every cell runs its rule.
        if (plan != nullptr)
            plan->bits = 0;
        unsigned bits = 0;
        for (int i = 0; i < GROUP; i++) {
            const int x = x0 + i;
            const int c = w.map.at(x, y), b = w.map.at(x, y + 1);
            const bool generator = c == OBJ_DIAMOND_GENERATOR || c == OBJ_BOULDER_GENERATOR;
            bool idle = generator && (b != OBJ_FREE || w.map_generate_amount.at(x, y) == 0);
            if (gravity) {
                const bool resting = c == OBJ_DIAMOND || c == OBJ_BOULDER;
                const bool falls = b == OBJ_FREE && w.map_layer3.at(x, y + 1) != OBJ_BOMB;
                const bool support = b == OBJ_BORDER || b == OBJ_WALL || b == OBJ_DIAMOND || b == OBJ_BOULDER;
                const bool left = grid_get(w.map, x - 1, y) == OBJ_FREE && grid_get(w.map, x - 1, y + 1) == OBJ_FREE;
                const bool right = grid_get(w.map, x + 1, y) == OBJ_FREE && grid_get(w.map, x + 1, y + 1) == OBJ_FREE;
                const bool rolls = support && ((left && grid_get(w.map_layer3, x - 1, y, 0) != OBJ_BOMB) ||
                                               (!left && right && grid_get(w.map_layer3, x + 1, y, 0) != OBJ_BOMB));
                const bool quiet = w.map_soundplayed.at(x, y) == 0;
                idle = idle || (resting && !falls && !rolls && quiet);
            }
            bits |= (unsigned)idle << i;
        }
        return bits;
    }
};
#endif

#endif
