// The player's turn at the grid's edge: nothing past the 512 x 512 layers is
// read or written.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/scenario.h"

namespace {

// At the grid's edge the cells ahead lie outside the 512 x 512 layers: they
// read as border, and nothing past the grid is read or written.
struct edge_case {
    const char *name;
    int ox, oy;
    const char *keys;
    const char *before;
    const char *after;
};

class GridEdgeTurn : public ::testing::TestWithParam<edge_case> {};

TEST_P(GridEdgeTurn, StaysInsideTheGrid)
{
    const edge_case &c = GetParam();
    scenario_options o = scenario_in_grid(c.ox, c.oy);
    scenario_load(c.before, o);
    std::string around = scenario_map_window(c.ox == 0 ? 509 : 0, c.oy == 0 ? 509 : 0, 3, 3);
    scenario_play({c.keys});
    EXPECT_TRUE(scenario_window_is(c.ox, c.oy, c.after));
    // The far corner, where a read past the grid would land in memory.
    EXPECT_EQ(scenario_map_window(c.ox == 0 ? 509 : 0, c.oy == 0 ? 509 : 0, 3, 3), around);
}

const edge_case edge_cases[] = {
    {"LeftFromColumnZero", 0, 0, "LLL", R"(
        a.
        ..)", R"(
        a.
        ..)"},
    {"LeftFromColumnOne", 0, 0, "LL", R"(
         a.
        ...)", R"(
        a .
        ...)"},
    {"UpFromRowZero", 0, 0, "U", R"(
        a
        .)", R"(
        a
        .)"},
    {"RightFromTheLastColumn", 510, 0, "RRR", R"(
        .a
        ..)", R"(
        .a
        ..)"},
    {"DownFromTheLastRow", 0, 510, "DD", R"(
        ..
        a.)", R"(
        ..
        a.)"},
    {"DigLeftFromColumnOne", 0, 0, "l", R"(
        .a
        ..)", R"(
         a
        ..)"},
};

INSTANTIATE_TEST_SUITE_P(PlayerTurn, GridEdgeTurn, ::testing::ValuesIn(edge_cases),
                         [](const ::testing::TestParamInfo<edge_case> &i) { return std::string(i.param.name); });

TEST(PlayerTurn, DropAtTheBottomOfTheGridRestsOnTheEdge)
{
    scenario_options o;
    o.origin_y = 510;
    o.level_w = 3;
    o.level_h = 512;
    scenario_load(R"(
        ...
        a  )", o);
    // Past row 511 of column 1 the layers go on with row 0 of column 2, a
    // free cell of this level: the diamond must still see the edge below.
    player_got_diamond(game_world, 0, 0);
    scenario_select_item(0, 2);
    scenario_play({"r"});
    EXPECT_EQ(game_world.map[1][511], OBJ_DIAMOND);
}

}  // namespace
