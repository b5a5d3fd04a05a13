// The main pass's view of a row 16 or 32 cells at a time (play.cpp): which
// cells still wait for their turn and hold something whose rule may act,
// read from the layers as they are now, and the row's cells as bits.
#ifndef KORVADEL_PASS_GROUPS_H
#define KORVADEL_PASS_GROUPS_H

#include <cstdint>

#include "engine/gravity_cell.h"
#include "engine/gravity_rule.h"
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

// One cell's code against the ranges.
struct group_test {
    const code_range *r;
    explicit group_test(const code_range *ranges) : r(ranges) {}
    bool active(int c) const
    {
        return ((unsigned)(c - r[0].lo) <= (unsigned)(r[0].hi - r[0].lo)) |
               ((unsigned)(c - r[1].lo) <= (unsigned)(r[1].hi - r[1].lo)) |
               ((unsigned)(c - r[2].lo) <= (unsigned)(r[2].hi - r[2].lo));
    }
};

// A row's cells as bits, 64 to a word, with spare words for the cells a
// rule at the row's end may reach past it.
#define ROW_WORDS (GRID_SIZE / 64 + 2)
struct row_bits {
    uint64_t word[ROW_WORDS];
    void clear(int x) { word[x >> 6] &= ~(1ull << (x & 63)); }
    bool has(int x) const { return (word[x >> 6] >> (x & 63)) & 1u; }
    // Group g's 16 bits, as in bits.
    void put(int g, unsigned bits)
    {
        uint64_t &wd = word[g >> 2];
        const int at = (g & 3) * GROUP;
        wd = (wd & ~(0xffffull << at)) | (uint64_t)bits << at;
    }
    // Bits x, x + 1, ... (up to 32 of them) set, or cleared, where bits has
    // its bits 0, 1, ...: in x's word and the next.
    void set_from(int x, uint32_t bits)
    {
        const int at = x & 63;
        word[x >> 6] |= (uint64_t)bits << at;
        word[(x >> 6) + 1] |= at == 0 ? 0 : (uint64_t)bits >> (64 - at);
    }
    void clear_from(int x, uint32_t bits)
    {
        const int at = x & 63;
        word[x >> 6] &= ~((uint64_t)bits << at);
        word[(x >> 6) + 1] &= ~(at == 0 ? 0 : (uint64_t)bits >> (64 - at));
    }
};

// Each V below holds a span's codes as bytes, saturated to a signed byte,
// in a V::span: `low` the codes as they are (every code past 127 reads
// 127), `high` the codes less OBJ_FALLING_DIAMOND (the codes below it read
// -128), each active code tested in the one that keeps it apart from all
// others.
static_assert(OBJ_EXPLOSION_ITEM - OBJ_FALLING_DIAMOND < 127 && OBJ_BOULDER_GENERATOR < 127 &&
                  OBJ_FALLING_DIAMOND - 128 > OBJ_BOULDER_GENERATOR,
              "the active codes keep apart as bytes");

#if defined(__SSE2__)
#include <immintrin.h>

// Sixteen cells at a time.
namespace lanes16 {
#define LANES_FN inline __attribute__((always_inline))
struct V {
    typedef __m128i vec;
    struct span {
        vec low, high;
    };
    static constexpr int N = 16;
    static vec load(const void *p) { return _mm_loadu_si128((const __m128i *)p); }
    static void store(void *p, vec v) { _mm_storeu_si128((__m128i *)p, v); }
    static vec zero() { return _mm_setzero_si128(); }
    static vec set(int v) { return _mm_set1_epi8((char)v); }
    static vec eq(vec a, int v) { return _mm_cmpeq_epi8(a, set(v)); }
    static vec or_(vec a, vec b) { return _mm_or_si128(a, b); }
    static vec and_(vec a, vec b) { return _mm_and_si128(a, b); }
    static vec andnot(vec a, vec b) { return _mm_andnot_si128(a, b); }  // b and not a
    static unsigned mask(vec a) { return (unsigned)_mm_movemask_epi8(a); }
    // The codes as bytes, saturated: the small codes tested here keep
    // their value, every code past 127 reads 127.
    static vec codes(const int16_t *p) { return _mm_packs_epi16(load(p), load(p + 8)); }
    static vec codes_less(const int16_t *p, int less)
    {
        const __m128i l = _mm_set1_epi16((int16_t)less);
        return _mm_packs_epi16(_mm_sub_epi16(load(p), l), _mm_sub_epi16(load(p + 8), l));
    }
    static vec cells(const int16_t *p) { return codes(p); }
    static vec cells(const uint8_t *p) { return load(p); }
    // Shifted in from past the grid's left or right edge: 0.
    static vec from_left(vec v) { return _mm_slli_si128(v, 1); }
    static vec from_right(vec v) { return _mm_srli_si128(v, 1); }
    // lo <= c <= lo + span as unsigned: the saturated difference is 0.
    static vec in_range(vec c, int lo, int span)
    {
        return _mm_cmpeq_epi8(_mm_subs_epu8(_mm_sub_epi8(c, set(lo)), set(span)), zero());
    }
};
#include "engine/pass_lanes.inc"
#undef LANES_FN
}  // namespace lanes16

// Thirty-two at a time, where the processor has the wider vectors (the pass
// asks at its start, and game_tick_wide_lanes may turn them off); only for
// cells whose neighbours one to the left and one to the right lie inside the
// row.
#if defined(__x86_64__) || defined(__i386__)
#define KORVADEL_LANES32 1
namespace lanes32 {
#define LANES_TARGET __attribute__((target("avx2")))
#define LANES_FN inline __attribute__((always_inline, target("avx2")))
struct V {
    typedef __m256i vec;
    struct span {
        vec low, high;
    };
    static constexpr int N = 32;
    LANES_FN static vec load(const void *p) { return _mm256_loadu_si256((const __m256i *)p); }
    LANES_FN static void store(void *p, vec v) { _mm256_storeu_si256((__m256i *)p, v); }
    LANES_FN static vec zero() { return _mm256_setzero_si256(); }
    LANES_FN static vec set(int v) { return _mm256_set1_epi8((char)v); }
    LANES_FN static vec eq(vec a, int v) { return _mm256_cmpeq_epi8(a, set(v)); }
    LANES_FN static vec or_(vec a, vec b) { return _mm256_or_si256(a, b); }
    LANES_FN static vec and_(vec a, vec b) { return _mm256_and_si256(a, b); }
    LANES_FN static vec andnot(vec a, vec b) { return _mm256_andnot_si256(a, b); }
    LANES_FN static unsigned mask(vec a) { return (unsigned)_mm256_movemask_epi8(a); }
    // Packing works within each half: the quarters are put back in order.
    LANES_FN static vec pack(vec a, vec b) { return _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xd8); }
    LANES_FN static vec codes(const int16_t *p) { return pack(load(p), load(p + 16)); }
    LANES_FN static vec codes_less(const int16_t *p, int less)
    {
        const vec l = _mm256_set1_epi16((int16_t)less);
        return pack(_mm256_sub_epi16(load(p), l), _mm256_sub_epi16(load(p + 16), l));
    }
    LANES_FN static vec cells(const int16_t *p) { return codes(p); }
    LANES_FN static vec cells(const uint8_t *p) { return load(p); }
    // Shifted in from past the grid's left or right edge: 0 (across the
    // halves).
    LANES_FN static vec from_left(vec v) { return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15); }
    LANES_FN static vec from_right(vec v) { return _mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, 1); }
    LANES_FN static vec in_range(vec c, int lo, int span)
    {
        return _mm256_cmpeq_epi8(_mm256_subs_epu8(_mm256_sub_epi8(c, set(lo)), set(span)), zero());
    }
};
#define GRAVITY_RULE_FN LANES_FN
#include "engine/gravity_rule.inc"
#undef GRAVITY_RULE_FN
#include "engine/pass_lanes.inc"

// Cells x0 to x1 - 1 of row y, 32 at a time (x0 >= 1, x1 < GRID_SIZE, both
// inside the level): the waiting ones less those at rest set in todo (which
// holds 0 there before), the planned ones in planned, their ways in way[x].
template <bool gravity>
LANES_TARGET void read_spans(const world &w, int y, int x0, int x1, row_bits &todo, row_bits &planned, uint8_t *way)
{
    const int16_t *map = w.map.row(y);
    const uint8_t *check = w.map_check.row(y);
    const bool rests = y + 1 < GRID_SIZE;
    for (int x = x0; x < x1; x += V::N) {
        V::span codes;
        unsigned bits = waiting<gravity>(map + x, check + x, &codes);
        unsigned plan = 0;
        if (rests && bits != 0)
            bits &= ~stable<gravity, false>(w, x, y, codes, gravity ? way + x : nullptr, &plan);
        todo.set_from(x, bits);
        planned.set_from(x, plan & bits);
    }
}
#undef LANES_FN
#undef LANES_TARGET
}  // namespace lanes32
#endif

#else
// Without vectors: the same tests cell by cell, and no plans (every
// diamond and boulder runs its rule).
namespace lanes16 {
struct V {
    typedef int vec;
    struct span {
        int low, high;
    };
};
template <bool gravity>
inline unsigned waiting(const int16_t *map, const uint8_t *check, V::span *)
{
    const group_test test(active_codes[gravity ? 0 : 1]);
    unsigned bits = 0;
    for (int i = 0; i < GROUP; i++)
        bits |= (unsigned)(test.active(map[i]) && check[i] != 1) << i;
    return bits;
}
template <bool gravity, bool edges>
inline unsigned stable(const world &w, int x0, int y, const V::span &, uint8_t *, unsigned *planned)
{
    if (planned != nullptr)
        *planned = 0;
    unsigned bits = 0;
    for (int i = 0; i < GROUP; i++) {
        const int x = x0 + i;
        const int c = w.map.at(x, y), b = w.map.at(x, y + 1);
        const bool generator = c == OBJ_DIAMOND_GENERATOR || c == OBJ_BOULDER_GENERATOR;
        bool idle = generator && (b != OBJ_FREE || w.map_generate_amount.at(x, y) == 0);
        if (gravity) {
            const bool resting = c == OBJ_DIAMOND || c == OBJ_BOULDER;
            const gravity_ways<gravity_one> ways = gravity_rule<gravity_one>(
                {b, grid_get(w.map, x - 1, y), grid_get(w.map, x + 1, y), grid_get(w.map, x - 1, y + 1),
                 grid_get(w.map, x + 1, y + 1), w.map_layer3.at(x, y + 1) == OBJ_BOMB,
                 grid_get(w.map_layer3, x - 1, y, 0) == OBJ_BOMB, grid_get(w.map_layer3, x + 1, y, 0) == OBJ_BOMB});
            const bool quiet = w.map_soundplayed.at(x, y) == 0;
            idle = idle || (resting && !(ways.falls | ways.rolls_left | ways.rolls_right) && quiet);
        }
        bits |= (unsigned)idle << i;
    }
    return bits;
}
}  // namespace lanes16
#endif

#endif
