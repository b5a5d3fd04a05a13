// The world checksum; see world_hash.h.
#include "engine/world_hash.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__SSE2__)
#include <immintrin.h>
#define KORVADEL_HASH_AVX2 1
#endif

bool lanes_hash_wide = true;

#include "engine/game.h"
#include "engine/play.h"
#include "engine/player_record.h"
#include "engine/random.h"
#include "engine/rules.h"
#include "engine/world.h"

uint64_t hash_bytes(uint64_t h, const void *bytes, size_t n)
{
    const unsigned char *b = (const unsigned char *)bytes;
    for (size_t i = 0; i < n; i++) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

namespace {

// Word-wise mixing for the layers: one multiply per cell.
struct mixer {
    uint64_t h = HASH_SEED;
    void add(int64_t v)
    {
        h ^= (uint64_t)v;
        h *= 0x100000001b3ull;
        h ^= h >> 29;
    }
};

// The lanes' keys: word i of a row is mixed with key i % 128 (a row of the
// widest layer is 128 words), so equal words in different places of a row
// add different amounts. Drawn once from a fixed splitmix64 sequence.
struct lane_keys {
    uint64_t k[128];
    lane_keys()
    {
        uint64_t s = 0x4b6f72766164656cull;
        for (uint64_t &v : k) {
            s += 0x9e3779b97f4a7c15ull;
            uint64_t z = s;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            v = z ^ (z >> 31);
        }
    }
};
const lane_keys keys;

inline uint64_t load_word(const unsigned char *p)
{
    uint64_t v;
    memcpy(&v, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
}

// Word i of a row goes into lane i % 8 as the product of its key-mixed
// halves, and as itself into the neighbouring lane, so no word is lost when
// a product is zero; the lanes do not wait for each other.
inline void lane_word(uint64_t (&acc)[8], unsigned i, uint64_t v)
{
    const uint64_t d = v ^ keys.k[i & 127];
    acc[i & 7] += (d & 0xffffffffu) * (d >> 32);
    acc[(i & 7) ^ 1] += v;
}

// Version 2's layers: the level's rectangle of each layer, row by row.
template <typename T>
uint64_t layer_lanes(uint64_t h, const grid_plane<T> &layer, int w, int rows)
{
    return lanes_hash(h, (const unsigned char *)layer.cells, (size_t)w * sizeof(T), GRID_SIZE * sizeof(T), rows);
}

#if defined(KORVADEL_HASH_AVX2)
// The stripes of one row four lanes at a time, where the processor has the
// wider vectors: the same sums as the loop in lanes_hash.
__attribute__((target("avx2"))) void stripes_avx2(uint64_t (&acc)[8], const unsigned char *p, size_t stripes)
{
    __m256i a0 = _mm256_loadu_si256((const __m256i *)acc), a1 = _mm256_loadu_si256((const __m256i *)(acc + 4));
    for (size_t s = 0; s < stripes; s++) {
        const size_t i = s * 8;
        const __m256i v0 = _mm256_loadu_si256((const __m256i *)(p + i * 8));
        const __m256i v1 = _mm256_loadu_si256((const __m256i *)(p + i * 8 + 32));
        const __m256i d0 = _mm256_xor_si256(v0, _mm256_loadu_si256((const __m256i *)(keys.k + (i & 127))));
        const __m256i d1 = _mm256_xor_si256(v1, _mm256_loadu_si256((const __m256i *)(keys.k + (i & 127) + 4)));
        a0 = _mm256_add_epi64(a0, _mm256_mul_epu32(d0, _mm256_srli_epi64(d0, 32)));
        a1 = _mm256_add_epi64(a1, _mm256_mul_epu32(d1, _mm256_srli_epi64(d1, 32)));
        a0 = _mm256_add_epi64(a0, _mm256_shuffle_epi32(v0, _MM_SHUFFLE(1, 0, 3, 2)));
        a1 = _mm256_add_epi64(a1, _mm256_shuffle_epi32(v1, _MM_SHUFFLE(1, 0, 3, 2)));
    }
    _mm256_storeu_si256((__m256i *)acc, a0);
    _mm256_storeu_si256((__m256i *)(acc + 4), a1);
}
#endif

}  // namespace

uint64_t lanes_hash(uint64_t seed, const unsigned char *first, size_t row_bytes, size_t row_stride, int rows)
{
    uint64_t acc[8];
    for (int j = 0; j < 8; j++)
        acc[j] = seed + (uint64_t)(j + 1) * 0x9e3779b97f4a7c15ull;
    acc[0] += row_bytes;
    const size_t words = row_bytes / 8, stripes = words / 8;
#if defined(KORVADEL_HASH_AVX2)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const bool wide = avx2 && lanes_hash_wide;
#endif
    for (int y = 0; y < rows; y++) {
        const unsigned char *p = first + (size_t)y * row_stride;
#if defined(KORVADEL_HASH_AVX2)
        if (wide)
            stripes_avx2(acc, p, stripes);
        else
#endif
#if defined(__SSE2__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        {
            // The same sums two lanes at a time: a word's neighbour lane is the
            // other half of its register.
            __m128i a[4];
            for (int j = 0; j < 4; j++)
                a[j] = _mm_loadu_si128((const __m128i *)(acc + 2 * j));
            for (size_t s = 0; s < stripes; s++) {
#pragma GCC unroll 4
                for (int j = 0; j < 4; j++) {
                    const size_t i = s * 8 + 2 * j;
                    const __m128i v = _mm_loadu_si128((const __m128i *)(p + i * 8));
                    const __m128i d = _mm_xor_si128(v, _mm_loadu_si128((const __m128i *)(keys.k + (i & 127))));
                    a[j] = _mm_add_epi64(a[j], _mm_mul_epu32(d, _mm_srli_epi64(d, 32)));
                    a[j] = _mm_add_epi64(a[j], _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
                }
            }
            for (int j = 0; j < 4; j++)
                _mm_storeu_si128((__m128i *)(acc + 2 * j), a[j]);
        }
#else
        for (size_t s = 0; s < stripes; s++)
            for (unsigned j = 0; j < 8; j++)
                lane_word(acc, (unsigned)(s * 8 + j), load_word(p + (s * 8 + j) * 8));
#endif
        for (size_t i = stripes * 8; i < words; i++)
            lane_word(acc, (unsigned)i, load_word(p + i * 8));
        if (row_bytes % 8) {
            unsigned char tail[8] = {};
            memcpy(tail, p + words * 8, row_bytes % 8);
            lane_word(acc, (unsigned)words, load_word(tail));
        }
        // Each row ends with a stir of every lane (a bijection), so rows
        // that swap places give another sum.
        for (int j = 0; j < 8; j++) {
            acc[j] ^= acc[j] >> 47;
            acc[j] ^= keys.k[j];
            acc[j] *= 0x9e3779b1u;
        }
    }
    mixer m;
    m.h = seed;
    m.add(rows);
    for (uint64_t a : acc)
        m.add((int64_t)a);
    return m.h;
}


uint64_t world_checksum(const world &wd, int version)
{
    mixer m;
    const int w = wd.level_w < 0 ? 0 : (wd.level_w > GRID_SIZE ? GRID_SIZE : wd.level_w);
    const int h = wd.level_h < 0 ? 0 : (wd.level_h > GRID_SIZE ? GRID_SIZE : wd.level_h);
    m.add(wd.level_w);
    m.add(wd.level_h);
    m.add(wd.level);
    m.add(wd.diamonds);
    if (version == WORLD_CHECKSUM_V1) {
        world_for_each_layer(wd, [&](const auto &layer) {
            for (int x = 0; x < w; x++)
                for (int y = 0; y < h; y++)
                    m.add(layer[x][y]);
        });
    } else {
        world_for_each_layer(wd, [&](const auto &layer) { m.h = layer_lanes(m.h, layer, w, h); });
    }
    m.add(wd.teleporters_num);
    m.add(wd.teleporter_state);
    for (int i = 0; i < wd.teleporters_num && i < TELEPORTERS_MAX; i++) {
        m.add(wd.teleporters[i].x);
        m.add(wd.teleporters[i].y);
        m.add(wd.teleporters[i].state);
    }
    m.add(wd.players_num);
    m.add(wd.mode_ID);
    m.add(wd.frame);
    m.add(wd.speedrun_set);
    m.add(wd.mappack_end_reaced);
    m.add(wd.living_count);
    // The monster freezes (the only codes a freeze key switches). The lit
    // bomb counts and the list of blast picks are scratch values, written
    // right before each use, and stay out.
    static const int frozen_codes[] = {OBJ_MONSTER_B, OBJ_MONSTER_F, OBJ_MONSTER_M, OBJ_MONSTER_SMALL_M};
    for (int code : frozen_codes)
        m.add(wd.monster_AI_disabled[code]);
    // The records of the players who play; the others' records are left
    // over from earlier levels and games, and nothing in a level reads them.
    const int playing = wd.players_num < 0 ? 0 : (wd.players_num > PLAYERS_MAX ? PLAYERS_MAX : wd.players_num);
    for (int p = 0; p < playing; p++) {
        const player_record &r = wd.players[p];
        const int fields[] = {r.score, r.total_score, r.x, r.y, r.dir, r.dig, r.flash,
                              r.success, r.dead, r.holds_object, r.was_teleported, r.bombs,
                              r.active_item, r.active_item_index, r.bombrange, r.max_active_bombs,
                              r.invulnerable, r.diamonds[0], r.diamonds[1], r.diamonds[2],
                              r.diamonds[3], r.diamonds[4]};
        for (int v : fields)
            m.add(v);
        const char *name = player_bindings[p].name;
        m.h = hash_bytes(m.h, name, strnlen(name, sizeof player_bindings[p].name));
    }
    for (uint32_t word : wd.random.words)
        m.add(word);
    m.add(wd.random.front);
    m.add(wd.random.back);
    return m.h;
}
