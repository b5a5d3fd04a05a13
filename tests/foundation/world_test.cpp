// World grid: accessor defaults outside the level, bounded cell helpers.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/world.h"

namespace {

// Checks reads, writes and searches at and beyond the edges of the world grid, and the lookup of
// object codes. The grid tests share the one game_world and leave their changes in it, so those
// that place cells for a getter or a search call world_clear first. StartsAsA512LevelOfBorder
// instead reads the values the process began with, and holds only while no earlier test has
// changed them. The accessors table pairs each getter with its layer number, so that one loop can
// write through the layer and read through the getter.
struct accessor_row {
    const char *name;
    int (*get)(const world &, int, int);
    int layer;  // world_layer_get's number
    // What the getter gives beyond the level: 1, which is OBJ_FREE, for the object layers and 0
    // for states and amounts.
    int outside;
};

const accessor_row accessors[] = {
    {"title", game_get_map_title, 0, 1},
    {"layer2", game_get_map_layer2, 2, 1},
    {"layer3", game_get_map_layer3, 4, 1},
    {"state", game_get_map_state, 1, 0},
    {"state2", game_get_map_state_layer2, 3, 0},
    {"state3", game_get_map_state_layer3, 5, 0},
    {"amount", game_get_map_generate_amount, 8, 0},
};

}  // namespace

TEST(WorldGrid, StartsAsA512LevelOfBorder)
{
    // Before any level is loaded the whole grid is a level of zeros.
    EXPECT_EQ(game_world.level_w, 512);
    EXPECT_EQ(game_world.level_h, 512);
    EXPECT_EQ(game_get_map_title(game_world, 0, 0), OBJ_BORDER);
    EXPECT_EQ(game_get_map_title(game_world, 511, 511), OBJ_BORDER);
    // Column 512 is the first one outside. It reads as free, although the zeros inside read as
    // border.
    EXPECT_EQ(game_get_map_title(game_world, 512, 0), OBJ_FREE);
    EXPECT_EQ(game_world.level, 1);
    EXPECT_EQ(game_world.diamonds, 1);
    EXPECT_STREQ(get_leveldesigner(game_world), "");
    EXPECT_EQ(autoteleportertime_max, 40);
}

TEST(WorldGrid, AccessorDefaultsAtEveryEdgeEvenOverOldData)
{
    world_clear(game_world);
    game_world.level_w = 10;
    game_world.level_h = 6;
    for (const accessor_row &a : accessors) {
        // Data of an earlier, larger level still lies beyond the edges.
        world_layer_set(game_world, a.layer, 10, 3, 77);
        world_layer_set(game_world, a.layer, 3, 6, 77);
        // The last cell inside a 10 x 6 level, so a bound that is one too small fails as well.
        world_layer_set(game_world, a.layer, 9, 5, 55);
        EXPECT_EQ(a.get(game_world, -1, 0), a.outside) << a.name;
        EXPECT_EQ(a.get(game_world, 0, -1), a.outside) << a.name;
        EXPECT_EQ(a.get(game_world, 10, 3), a.outside) << a.name;
        EXPECT_EQ(a.get(game_world, 3, 6), a.outside) << a.name;
        EXPECT_EQ(a.get(game_world, 100000, -100000), a.outside) << a.name;
        EXPECT_EQ(a.get(game_world, 9, 5), 55) << a.name;
    }
    int w = 0, h = 0;
    game_get_map_dimen(game_world, &w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 6);

    // During a load the size is 0 x 0 and everything reads as its default.
    game_world.level_w = 0;
    game_world.level_h = 0;
    for (const accessor_row &a : accessors)
        EXPECT_EQ(a.get(game_world, 0, 0), a.outside) << a.name;
}

TEST(WorldGrid, ClearZeroesAllLayersAndTeleporters)
{
    game_world.map_race[511][511] = 5;
    game_world.map_soundplayed[0][0] = 1;
    // Entry 999 lies far beyond the 7 in use, so clearing only the used entries would leave it
    // behind.
    game_world.teleporters[999] = {1, 2, 3};
    game_world.teleporters_num = 7;
    game_world.teleporter_state = 3;
    world_clear(game_world);
    EXPECT_EQ(game_world.map_race[511][511], 0);
    EXPECT_EQ(game_world.map_soundplayed[0][0], 0);
    EXPECT_EQ(game_world.teleporters[999].x + game_world.teleporters[999].y + game_world.teleporters[999].state, 0);
    EXPECT_EQ(game_world.teleporters_num, 0);
    EXPECT_EQ(game_world.teleporter_state, 0);
}

TEST(WorldGrid, BoundedHelpersNeverTouchOutside)
{
    world_clear(game_world);
    // Layers lie next to each other in memory: a stray write past one would
    // land in another.
    grid_set(game_world.map, -1, 0, 9);
    // Counted in row order, this is 511 * 512 + 512 = 262144, one past the last cell. The next
    // call, 512 * 512 + 0, comes to the same index.
    grid_set(game_world.map, 512, 511, 9);
    grid_set(game_world.map, 0, 512, 9);
    EXPECT_EQ(game_world.map_state[0][0], 0);
    // Pulling the bad coordinates back to the nearest cell would have written the 9 here.
    EXPECT_EQ(game_world.map[511][511], 0);
    // The fallback here is OBJ_BORDER, not the OBJ_FREE of the game_get_map getters, and the bound
    // is the grid, not the level. A fourth argument replaces the fallback.
    EXPECT_EQ(grid_get(game_world.map, -1, 5), OBJ_BORDER);
    EXPECT_EQ(grid_get(game_world.map, 5, 512), OBJ_BORDER);
    EXPECT_EQ(grid_get(game_world.map_state, 5, -1, 0), 0);
    grid_set(game_world.map, 511, 511, OBJ_DIRT);
    EXPECT_EQ(grid_get(game_world.map, 511, 511), OBJ_DIRT);
    EXPECT_EQ(get_teleporter_status(game_world, -1, 600), 0);
}

TEST(ObjectTable, RowsMatchTheirCodes)
{
    const int codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                         998, 1000, 1001, 1002, 1003, 1004, 1005, 2000, 2001, 2002};
    for (int c : codes) {
        const object_info *row = object_lookup(c);
        // Has to stop the test on null, since the next line reads through row.
        ASSERT_NE(row, nullptr) << c;
        EXPECT_EQ(row->code, c);
    }
    // 18 is the first code in the gap after 17; a code without a row gives null, not a
    // neighbouring row.
    EXPECT_EQ(object_lookup(18), nullptr);
    EXPECT_STREQ(object_name(OBJ_MOWER), "OBJ_MOWER");
    EXPECT_TRUE(object_has(OBJ_WALL, TRAIT_ROUNDED));
    EXPECT_FALSE(object_has(OBJ_FALLING_BOULDER, TRAIT_ROUNDED));
    EXPECT_TRUE(object_has(OBJ_FALLING_BOULDER, TRAIT_FALLS));
}

TEST(WorldGrid, FindCellsGivesRowMajorOrderInsideTheLevel)
{
    world_clear(game_world);
    // Room for every cell of the grid, so no search can overrun it. Static because 262144 ints are
    // too much for many stacks.
    static int cells[GRID_SIZE * GRID_SIZE];
    game_world.map_layer2[3][0] = OBJ_TELEPORTER;
    game_world.map_layer2[0][1] = OBJ_TELEPORTER;
    game_world.map_layer2[2][1] = OBJ_TELEPORTER;
    game_world.map_layer2[1][0] = OBJ_TELEPORTER;
    game_world.map_layer2[9][9] = OBJ_TELEPORTER;  // outside a 5 x 5 level
    int n = world_find_cells(game_world.map_layer2, OBJ_TELEPORTER, 5, 5, cells);
    ASSERT_EQ(n, 4);
    // The pairs are x, y. A found cell is stored as y * GRID_SIZE + x, while the layers are
    // indexed [x][y], so map_layer2[3][0] is column 3 of row 0 and comes before column 0 of row 1.
    const int want[][2] = {{1, 0}, {3, 0}, {0, 1}, {2, 1}};
    for (int i = 0; i < n; i++) {
        EXPECT_EQ(cells[i] % GRID_SIZE, want[i][0]) << i;
        EXPECT_EQ(cells[i] / GRID_SIZE, want[i][1]) << i;
    }
    // Sizes beyond the grid are clipped to it; empty sizes find nothing.
    game_world.map_layer2[511][511] = OBJ_TELEPORTER;
    // The four from before, the one at 9, 9 that the 5 x 5 search left out, and the new one in the
    // last corner.
    EXPECT_EQ(world_find_cells(game_world.map_layer2, OBJ_TELEPORTER, 4000, 4000, cells), 6);
    EXPECT_EQ(cells[5], 511 * GRID_SIZE + 511);
    EXPECT_EQ(world_find_cells(game_world.map_layer2, OBJ_TELEPORTER, 0, -3, cells), 0);
}
