// The world checksums: known answers of both versions, the lanes' fast path
// against the plain sum written out word by word, and a change of any cell
// of any layer, or of any value around them, changes the latest one.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/objects.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "engine/world_hash.h"

namespace {

// Holds the world checksum to stored answers for fixed worlds, compares lanes_hash with a slow
// reference sum, and makes single edits that must each alter the result. filled_world gives the
// same world for the same size and seed, which is what lets the answers be stored. lanes_hash_wide
// is a switch shared by the whole process: the tests that turn it off set it back to true at their
// end, so that later tests do not inherit the other path.
struct world_deleter {
    void operator()(world *w) const { world_free(w); }
};
typedef std::unique_ptr<world, world_deleter> world_ptr;

// A small deterministic generator for the fixtures.
struct fixture_random {
    uint64_t s;
    // The arithmetic wraps at 64 bits. The shift keeps the upper 31 bits, because the low bits of
    // such a generator repeat after short periods.
    uint64_t next()
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return s >> 33;
    }
};

// A world of w x h cells with every layer filled from seed, values in range
// of each layer's type.
world_ptr filled_world(int w, int h, uint64_t seed)
{
    world_ptr wd(world_new());
    world_clear(*wd);
    wd->level_w = w;
    wd->level_h = h;
    wd->rows_used = h;
    wd->players_num = 2;
    wd->diamonds = 4;
    game_random_seed(wd->random, 11);
    fixture_random r{seed};
    // One generator runs through all the layers, so the order of layers, rows and cells decides
    // which cell gets which number. Changing that order changes the stored answers even if the
    // hash stays the same.
    world_for_each_layer(*wd, [&](auto &layer) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                layer.at(x, y) = (typename std::remove_reference<decltype(layer)>::type::value_type)r.next();
    });
    wd->teleporters_num = 2;
    wd->teleporters[0] = {1, 1, 3};
    wd->teleporters[1] = {2, 1, 3};
    wd->players[0].x = 1;
    wd->players[1].bombs = 2;
    return wd;
}

// The lanes written out word by word, as the header describes them.
uint64_t plain_lanes(uint64_t seed, const unsigned char *first, size_t row_bytes, size_t stride, int rows)
{
    // 128 keys of 8 bytes cover 1024 bytes of a row; a longer row starts over at the first key.
    uint64_t keys[128], s = 0x4b6f72766164656cull;
    for (uint64_t &v : keys) {
        s += 0x9e3779b97f4a7c15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        v = z ^ (z >> 31);
    }
    uint64_t acc[8];
    for (int j = 0; j < 8; j++)
        acc[j] = seed + (uint64_t)(j + 1) * 0x9e3779b97f4a7c15ull;
    // A short last word is padded with zeros, so rows of 9 and 10 bytes that end in zeros give the
    // same words. Only the length added here tells them apart.
    acc[0] += row_bytes;
    for (int y = 0; y < rows; y++) {
        for (size_t i = 0; i * 8 < row_bytes; i++) {
            unsigned char b[8] = {};
            const size_t n = row_bytes - i * 8 < 8 ? row_bytes - i * 8 : 8;
            memcpy(b, first + y * stride + i * 8, n);
            uint64_t v = 0;
            // Building the word from the highest byte down reads it as little-endian on any
            // machine.
            for (int k = 7; k >= 0; k--)
                v = v << 8 | b[k];
            const uint64_t d = v ^ keys[i % 128];
            acc[i % 8] += (d & 0xffffffffu) * (d >> 32);
            // The product above is 0 whenever one half of d is 0, whatever the other half holds.
            // Adding the plain word to the paired lane (0 with 1, 2 with 3) makes it count even
            // then.
            acc[(i % 8) ^ 1] += v;
        }
        // Each row uses the same keys and only adds to the lanes, so without this mixing after
        // every row two swapped rows would give the same sum.
        for (int j = 0; j < 8; j++) {
            acc[j] ^= acc[j] >> 47;
            acc[j] ^= keys[j];
            acc[j] *= 0x9e3779b1u;
        }
    }
    uint64_t h = seed;
    auto add = [&](uint64_t v) {
        h ^= v;
        h *= 0x100000001b3ull;
        h ^= h >> 29;
    };
    add((uint64_t)(int64_t)rows);
    for (uint64_t a : acc)
        add(a);
    return h;
}

}  // namespace

TEST(WorldChecksum, KnownAnswers)
{
    // Widths that use the tail, the odd words and the full stripes of a row.
    struct answer {
        int w, h;
        uint64_t v1, v2;
    };
    // In a layer of two-byte cells, 37 cells are 74 bytes: one stripe of 8 words, one odd word and
    // a tail of 2 bytes. 512 cells are 1024 bytes, which is full stripes only.
    const answer answers[] = {
        {37, 5, 10564650184043592493ull, 12391880085149389819ull},
        {512, 3, 12980933839995998228ull, 8470337068480446887ull},
        {512, 512, 14043073591246955850ull, 10344680694845926741ull},
    };
    for (bool wide : {true, false}) {
        lanes_hash_wide = wide;
        for (const answer &a : answers) {
            world_ptr wd = filled_world(a.w, a.h, 5);
            EXPECT_EQ(world_checksum(*wd, WORLD_CHECKSUM_V1), a.v1) << a.w << "x" << a.h;
            EXPECT_EQ(world_checksum(*wd, WORLD_CHECKSUM_V2), a.v2) << a.w << "x" << a.h << (wide ? ", wide" : "");
            EXPECT_EQ(world_checksum(*wd), a.v2) << "the latest is version 2";
        }
    }
    lanes_hash_wide = true;
    const unsigned char none[1] = {0};
    EXPECT_EQ(lanes_hash(HASH_SEED, none, 0, 0, 0), 5577101030992584379ull);
}

TEST(WorldChecksum, TheLanesMatchTheWordByWordSum)
{
    fixture_random r{99};
    // Four rows at the stride of 2048 used below; the longest row fills its stride to the last
    // byte.
    std::vector<unsigned char> bytes(2048 * 4);
    for (unsigned char &b : bytes)
        b = (unsigned char)r.next();
    for (bool wide : {true, false}) {
        lanes_hash_wide = wide;
        // The lengths lie on and beside the edges of a word (8), a stripe (64) and the key table
        // (1024). 1031 is 128 words and 7 bytes, and 2048 goes through the keys twice.
        for (size_t row : {0, 1, 7, 8, 9, 63, 64, 65, 127, 200, 511, 512, 1023, 1024, 1031, 2048})
            for (int rows : {1, 2, 4})
                EXPECT_EQ(lanes_hash(77, bytes.data(), row, 2048, rows), plain_lanes(77, bytes.data(), row, 2048, rows))
                    << row << " bytes, " << rows << " rows" << (wide ? ", wide" : "");
    }
    lanes_hash_wide = true;
}

TEST(WorldChecksum, AnyCellOfAnyLayerChangesIt)
{
    for (int w : {37, 512}) {
        world_ptr base = filled_world(w, 4, 21);
        world_ptr b(world_new());
        const uint64_t sum = world_checksum(*base);
        const int xs[] = {0, 1, w / 2, w - 2, w - 1};
        int layer_index = 0;
        world_for_each_layer(*base, [&](const auto &) {
            for (int x : xs)
                for (int y : {0, 3})
                    for (int delta : {1, 128}) {
                        world_copy(*b, *base);
                        int k = 0;
                        world_for_each_layer(*b, [&](auto &layer) {
                            // The outer loop only supplies layer_index; k counts the same layers
                            // in b, so it has to advance on the ones that are passed over too.
                            // Neither 1 nor 128 is a multiple of 256, so the cell still differs
                            // after the cast, even in a one-byte layer.
                            if (k++ == layer_index)
                                layer.at(x, y) = (typename std::remove_reference<decltype(layer)>::type::value_type)(
                                    layer.at(x, y) + delta);
                        });
                        EXPECT_NE(world_checksum(*b), sum)
                            << "layer " << layer_index << " cell " << x << "," << y << " +" << delta << ", width " << w;
                    }
            layer_index++;
        });
        EXPECT_EQ(layer_index, 14);

        // Two cells that swap places, two rows that swap, and the values
        // around the layers.
        struct change_case {
            const char *name;
            void (*change)(world &);
        };
        const change_case cases[] = {
            {"swapped cells", [](world &d) { std::swap(d.map.at(0, 1), d.map.at(1, 1)); }},
            {"swapped rows",
             [](world &d) {
                 for (int x = 0; x < d.level_w; x++)
                     std::swap(d.map_state.at(x, 0), d.map_state.at(x, 1));
             }},
            {"level value", [](world &d) { d.diamonds++; }},
            {"teleporter", [](world &d) { d.teleporters[1].state++; }},
            {"player value", [](world &d) { d.players[1].bombs++; }},
            {"generator", [](world &d) { game_random_next(d.random); }},
            {"frame", [](world &d) { d.frame++; }},
        };
        for (const change_case &c : cases) {
            world_copy(*b, *base);
            c.change(*b);
            EXPECT_NE(world_checksum(*b), sum) << c.name << ", width " << w;
        }
        // A cell outside the level is no part of it.
        if (w < GRID_SIZE) {
            // At width 37 this is column 37, the first beyond the level. A level as wide as the
            // grid has no such column.
            world_copy(*b, *base);
            b->map.at(w, 0) = 5;
            EXPECT_EQ(world_checksum(*b), sum);
        }
    }
}
