// The tick's shortcuts against the plain way: the main pass (which skips
// cells whose rule would do nothing and tests a group again only as far as
// a rule reached) against a sweep that runs every cell's rule in order, the
// teleporter index against the table's own search, and the 64-cell search
// of a byte layer against what a cell-by-cell search finds.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/cell_scan.h"
#include "engine/menu_state.h"
#include "engine/play.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "engine/world_hash.h"

namespace {

struct world_deleter {
    void operator()(world *w) const { world_free(w); }
};
typedef std::unique_ptr<world, world_deleter> world_ptr;

struct lcg {
    uint32_t s;
    int next(int n)
    {
        s = s * 1103515245u + 12345u;
        return (int)((s >> 16) % (uint32_t)n);
    }
};

// A crowded level of w x h cells from seed, bordered unless ring is false:
// every object the main pass knows (no players: their turns always test
// the group again), lit and lying bombs, landing sounds due, generators
// with and without stock, and teleporters of states 0 to 3. A heap is
// mostly diamonds and boulders over free cells, as in a collapse: runs of
// them fall, roll and land side by side, among a few walls and monsters.
void crowd(world &wd, int mode, uint32_t seed, int w, int h, bool ring = true, bool heap = false)
{
    static const int mixed[] = {OBJ_FREE, OBJ_FREE, OBJ_FREE, OBJ_DIRT, OBJ_WALL, OBJ_DIAMOND, OBJ_DIAMOND,
                                OBJ_BOULDER, OBJ_BOULDER, OBJ_FALLING_DIAMOND, OBJ_FALLING_BOULDER,
                                OBJ_MONSTER_B, OBJ_MONSTER_F, OBJ_MONSTER_M, OBJ_MONSTER_SMALL_M,
                                OBJ_DIAMOND_GENERATOR, OBJ_BOULDER_GENERATOR, OBJ_EXPLOSION_1, OBJ_EXPLOSION_2,
                                OBJ_EXPLOSION_ITEM, OBJ_MOWER};
    static const int heaped[] = {OBJ_FREE, OBJ_FREE, OBJ_FREE, OBJ_FREE, OBJ_DIAMOND, OBJ_DIAMOND, OBJ_DIAMOND,
                                 OBJ_BOULDER, OBJ_BOULDER, OBJ_BOULDER, OBJ_BOULDER, OBJ_FALLING_DIAMOND,
                                 OBJ_FALLING_BOULDER, OBJ_FALLING_BOULDER, OBJ_WALL, OBJ_MONSTER_B, OBJ_MONSTER_F};
    const int *codes = heap ? heaped : mixed;
    const int codes_num = heap ? (int)(sizeof heaped / sizeof heaped[0]) : (int)(sizeof mixed / sizeof mixed[0]);
    setMenuGamemodeID(mode);
    world_clear(wd);
    wd.level_w = w;
    wd.level_h = h;
    wd.rows_used = h;
    wd.mode_ID = mode;
    wd.players_num = 1;
    wd.frame = 60;
    wd.diamonds = 1;
    game_random_seed(wd.random, seed);
    for (int p = 0; p < PLAYERS_MAX; p++)
        player_dead(wd, p);
    lcg r{seed};
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (ring && (x == 0 || y == 0 || x == w - 1 || y == h - 1)) {
                wd.map.at(x, y) = OBJ_BORDER;
                continue;
            }
            const int c = codes[r.next(codes_num)];
            wd.map.at(x, y) = (int16_t)c;
            wd.map_state.at(x, y) = (int16_t)r.next(4);
            if (c == OBJ_DIAMOND_GENERATOR || c == OBJ_BOULDER_GENERATOR)
                wd.map_generate_amount.at(x, y) = (uint8_t)r.next(3);
            if (r.next(8) == 0)
                wd.map_soundplayed.at(x, y) = (uint8_t)(1 + r.next(2));
            if (r.next(12) == 0) {
                wd.map_layer3.at(x, y) = OBJ_BOMB;
                wd.map_state_layer3.at(x, y) = (uint8_t)r.next(21);
                wd.object_from_playerid.at(x, y) = (uint8_t)r.next(PLAYERS_MAX + 1);
            }
            if (r.next(40) == 0 && wd.teleporters_num < TELEPORTERS_MAX) {
                const int state = r.next(4);
                wd.map_layer2.at(x, y) = OBJ_TELEPORTER;
                wd.map_state_layer2.at(x, y) = (int16_t)state;
                wd.teleporters[wd.teleporters_num++] = {x, y, state};
            }
        }
    }
}

// The main pass as a plain sweep: every cell not yet handled gets its mark
// and its rule, one after the other.
void plain_main_pass(world &w)
{
    for (int y = 0; y < w.level_h; y++) {
        for (int x = 0; x < w.level_w; x++) {
            if (w.map_check.at(x, y) == 1)
                continue;
            w.map_check.at(x, y) = 1;
            const int c = w.map.at(x, y);
            switch (c) {
            case OBJ_DIAMOND:
            case OBJ_BOULDER:
            case OBJ_FALLING_DIAMOND:
            case OBJ_FALLING_BOULDER:
                game_gravity(w, x, y, c);
                break;
            case OBJ_MONSTER_B:
            case OBJ_MONSTER_F:
                game_monster_bf(w, x, y, c);
                break;
            case OBJ_MONSTER_M:
            case OBJ_MONSTER_SMALL_M:
                game_monster_m(w, x, y, c);
                break;
            case OBJ_DIAMOND_GENERATOR:
            case OBJ_BOULDER_GENERATOR:
                game_generator(w, x, y, c);
                break;
            case OBJ_EXPLOSION_1:
                w.map.at(x, y) = OBJ_DIAMOND;
                break;
            case OBJ_EXPLOSION_2:
                w.map.at(x, y) = OBJ_FREE;
                break;
            case OBJ_EXPLOSION_ITEM:
                game_explosion_item_pick(w, x, y);
                break;
            default:
                break;
            }
        }
    }
}

// One tick either way: the pass's own steps, or the same with the plain sweep.
void tick(world &w, bool plain)
{
    game_tick_begin(w);
    w.sounds_num = 0;
    game_tick_clear_check(w);
    bomb_count_all(w);
    if (plain)
        plain_main_pass(w);
    else
        game_tick_main_pass(w);
    game_tick_teleporter_pass(w);
    game_bomb_pass(w);
    w.frame += 2;
}

struct pass_case {
    int mode;
    uint32_t seed;
    int w, h;
    bool ring = true;  // false: objects up to the grid's edges, where the rules read the border
    bool heap = false;  // a collapse's heap of diamonds and boulders
};

class MainPassShortcuts : public ::testing::TestWithParam<pass_case> {};

// The pass reads 32 cells at a time where the processor can, 16 elsewhere:
// both ways are tried.
TEST_P(MainPassShortcuts, EveryTickEndsAsThePlainSweepEnds)
{
    const pass_case &c = GetParam();
    for (bool wide : {true, false}) {
        game_tick_wide_lanes = wide;
        world_ptr fast(world_new()), plain(world_new());
        ASSERT_TRUE(fast && plain);
        crowd(*fast, c.mode, c.seed, c.w, c.h, c.ring, c.heap);
        world_copy(*plain, *fast);
        for (int t = 0; t < 40; t++) {
            tick(*fast, false);
            tick(*plain, true);
            ASSERT_EQ(world_checksum(*fast), world_checksum(*plain)) << "tick " << t << (wide ? ", wide" : "");
            ASSERT_EQ(fast->sounds_num, plain->sounds_num) << "tick " << t;
            for (int i = 0; i < fast->sounds_num; i++)
                ASSERT_EQ(fast->sounds[i].id, plain->sounds[i].id) << "tick " << t << " sound " << i;
        }
    }
    game_tick_wide_lanes = true;
}

// Widths that end a group inside the level and at the grid's edge, levels
// without a border whose first and last columns are the grid's, and heaps.
INSTANTIATE_TEST_SUITE_P(Levels, MainPassShortcuts,
                         ::testing::Values(pass_case{VERSUS, 1, 70, 40}, pass_case{VERSUS, 2, GRID_SIZE, 24},
                                           pass_case{COOP, 3, 53, 53}, pass_case{BOMBERDASH, 4, 70, 40},
                                           pass_case{BOMBERDASH, 5, GRID_SIZE, 24}, pass_case{RACE, 6, 99, 30},
                                           pass_case{VERSUS, 7, GRID_SIZE, 24, false},
                                           pass_case{COOP, 8, GRID_SIZE, 40, false},
                                           pass_case{BOMBERDASH, 9, GRID_SIZE, 24, false},
                                           pass_case{VERSUS, 10, GRID_SIZE, 40, true, true},
                                           pass_case{COOP, 11, 75, 60, false, true}));

// The pass reads a row's ways before any rule of the row has run; a rule
// that reaches further than its own cell makes the next cells read their
// way again. Here an M monster heading right shoves a boulder into the gap
// beside a second boulder, which had a free way to roll into it: the shoved
// boulder falls into the pit below the gap, and the second one, with no
// way left, stays.
TEST(MainPassShortcuts, AShoveToTheRightClosesTheWayOfTheCellThreeOn)
{
    world_ptr fast(world_new()), plain(world_new());
    ASSERT_TRUE(fast && plain);
    static const char *const rows[] = {
        "#######",
        "#MO O=#",  // M heading right
        "#== ==#",
        "#######",
    };
    crowd(*fast, VERSUS, 1, 7, 4);
    fast->teleporters_num = 0;
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 7; x++) {
            const char ch = rows[y][x];
            fast->map.at(x, y) = (int16_t)(ch == '#'   ? OBJ_BORDER
                                           : ch == '=' ? OBJ_WALL
                                           : ch == 'M' ? OBJ_MONSTER_M
                                           : ch == 'O' ? OBJ_BOULDER
                                                       : OBJ_FREE);
            fast->map_state.at(x, y) = (int16_t)(ch == 'M' ? 1 : 0);
            fast->map_layer2.at(x, y) = 0;
            fast->map_layer3.at(x, y) = 0;
            fast->map_soundplayed.at(x, y) = 0;
        }
    world_copy(*plain, *fast);
    tick(*fast, false);
    tick(*plain, true);
    EXPECT_EQ(world_checksum(*fast), world_checksum(*plain));
    EXPECT_EQ(fast->map.at(4, 1), OBJ_BOULDER);
    EXPECT_EQ(fast->map.at(3, 2), OBJ_FALLING_BOULDER);
}

// Teleporting with the index of a pass gives what the table's own search
// gives: the same destination, draws and world.
struct index_case {
    const char *what;
    teleporter_record origin;  // the table's first record
    bool origin_is_teleporter;
    int source_state;          // the sending teleporter's state
};

class TeleporterIndex : public ::testing::TestWithParam<index_case> {};

TEST_P(TeleporterIndex, SendsWhereTheTableSends)
{
    const index_case &c = GetParam();
    world_ptr a(world_new()), b(world_new());
    ASSERT_TRUE(a && b);
    crowd(*a, VERSUS, 11, 40, 20);
    a->teleporters_num = 0;
    a->teleporters[a->teleporters_num++] = c.origin;
    a->map_layer2.at(0, 0) = c.origin_is_teleporter ? OBJ_TELEPORTER : 0;
    a->map_state_layer2.at(0, 0) = (int16_t)c.origin.state;
    a->map.at(0, 0) = OBJ_FREE;
    // Free partners of both states, a second record at the origin, and
    // RACE's unused records between them.
    for (int i = 0; i < 6; i++) {
        const int x = 3 + 5 * i, y = 10, state = i % 2 == 0 ? 0 : 1;
        a->map.at(x, y) = OBJ_FREE;
        a->map_layer2.at(x, y) = OBJ_TELEPORTER;
        a->map_state_layer2.at(x, y) = (int16_t)state;
        a->teleporters[a->teleporters_num++] = {x, y, state};
        a->teleporters[a->teleporters_num++] = {0, 0, 0};
    }
    a->map.at(20, 5) = OBJ_BOULDER;
    a->map_layer2.at(20, 5) = OBJ_TELEPORTER;
    a->map_state_layer2.at(20, 5) = (int16_t)c.source_state;
    world_copy(*b, *a);

    teleporter_index index;
    teleporter_index_build(*a, index);
    teleport_object(*a, 20, 5, &index);
    teleport_object(*b, 20, 5);
    EXPECT_EQ(world_checksum(*a), world_checksum(*b)) << c.what;
    EXPECT_EQ(a->map.at(20, 5), b->map.at(20, 5)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Tables, TeleporterIndex,
                         ::testing::Values(index_case{"a real teleporter at the origin", {0, 0, 0}, true, 1},
                                           index_case{"an unused record at the origin", {0, 0, 0}, false, 1},
                                           index_case{"partner state 1", {0, 0, 1}, true, 0},
                                           index_case{"a state past the index", {0, 0, 601}, true, 600},
                                           index_case{"a state below zero", {0, 0, -1}, true, -2}));

// The 64-cell search of a byte layer: row by row, left to right, within the
// width and height asked for, and it sees what the callback wrote after
// the cell it was called for.
struct scan_case {
    const char *what;
    std::vector<int> cells;  // y * GRID_SIZE + x holding the value
    int w, h;
    int erase_after, add_after;  // the callback, at this cell, clears / sets another (-1: none)
    int erase, add;
    std::vector<int> visits;
};

class CellScan : public ::testing::TestWithParam<scan_case> {};

TEST_P(CellScan, FindsTheCellsInOrder)
{
    const scan_case &c = GetParam();
    world_ptr wd(world_new());
    ASSERT_TRUE(wd);
    world_clear(*wd);
    grid_byte &layer = wd->map_layer3;
    for (int i : c.cells)
        layer.cells[i] = OBJ_BOMB;
    std::vector<int> seen;
    scan_cells(layer, OBJ_BOMB, c.w, c.h, [&](int x, int y) {
        const int i = y * GRID_SIZE + x;
        seen.push_back(i);
        if (i == c.erase_after)
            layer.cells[c.erase] = 0;
        if (i == c.add_after)
            layer.cells[c.add] = OBJ_BOMB;
    });
    EXPECT_EQ(seen, c.visits) << c.what;
}

const int row = GRID_SIZE;

INSTANTIATE_TEST_SUITE_P(
    Layers, CellScan,
    ::testing::Values(
        scan_case{"across 64-cell steps and rows", {5, 63, 64, 511, row + 0, 3 * row + 200}, GRID_SIZE, GRID_SIZE, -1, -1, 0, 0,
                  {5, 63, 64, 511, row + 0, 3 * row + 200}},
        scan_case{"a width and height cut the search", {69, 70, row + 3, 2 * row + 1}, 70, 2, -1, -1, 0, 0, {69, row + 3}},
        scan_case{"a cell cleared further on is not met", {2, 9, 40}, GRID_SIZE, 1, 2, -1, 9, 0, {2, 40}},
        scan_case{"a cell set further on is met", {2, 40}, GRID_SIZE, 1, -1, 2, 0, 30, {2, 30, 40}},
        scan_case{"a cell set behind is not met", {30, 40}, GRID_SIZE, 1, -1, 30, 0, 10, {30, 40}},
        scan_case{"nothing asked for", {0, 1}, 0, 5, -1, -1, 0, 0, {}},
        scan_case{"sizes past the grid are the grid", {GRID_SIZE * GRID_SIZE - 1}, 4000, 4000, -1, -1, 0, 0,
                  {GRID_SIZE * GRID_SIZE - 1}}));

}  // namespace
