// Cheat placements in a turn: the selected object is put below the player
// in BOMBERDASH and ahead of it in the other modes, bombs without cost.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/scenario.h"

namespace {

// The cheat switch on, in the given mode.
scenario_options cheating(int mode)
{
    scenario_options o;
    o.mode = mode;
    o.cheats = 1;
    return o;
}

TEST(Cheats, BomberdashFillsTheCellBelowWhateverStoodThere)
{
    scenario_load(R"(
        #####
        # a #
        # * #
        # . #
        #####)", cheating(BOMBERDASH));
    scenario_select_item(0, 4);  // OBJ_WALL
    scenario_play({"!"});
    EXPECT_SCENARIO_MAP(R"(
        #####
        # a #
        # = #
        # . #
        #####)");
    EXPECT_EQ(game_world.object_from_playerid[2][1], 1);
    // Walking down with it held: the wall is placed before the step, which
    // then bumps into it.
    scenario_play({"dd"});
    EXPECT_SCENARIO_MAP(R"(
        #####
        # a #
        # = #
        # . #
        #####)");
}

TEST(Cheats, TheCellBelowIsNeverAnotherPlayer)
{
    scenario_load(R"(
        #####
        # a #
        # b #
        #####)", cheating(BOMBERDASH));
    scenario_select_item(0, 4);
    scenario_play({"!"});
    EXPECT_EQ(game_world.map[2][2], OBJ_PLAYER);
    EXPECT_EQ(player_get_id(game_world, 2, 2), 1);
}

TEST(Cheats, NothingIsPlacedBelowTheLevel)
{
    scenario_load(R"(
        ...
        .a.)", cheating(BOMBERDASH));
    scenario_select_item(0, 4);
    scenario_play({"!!!"});
    EXPECT_EQ(game_world.map[1][2], 0);  // the row below the level keeps what the clear left
    scenario_play({"DDD"});
    EXPECT_EQ(player_get_id(game_world, 1, 1), 0);
}

TEST(Cheats, BombWithoutCostOrLimit)
{
    scenario_load(R"(
        #####
        #a  #
        #####)", cheating(VERSUS));
    scenario_select_item(0, 1);
    ASSERT_EQ(player_get_bombs(game_world, 0), 0);
    scenario_play({"!"});
    EXPECT_EQ(game_world.map_layer3[1][1], OBJ_BOMB);
    EXPECT_EQ(game_world.map_state_layer3[1][1], 2);  // 1, and one tick of burning
    EXPECT_EQ(game_world.object_from_playerid[1][1], 1);
    EXPECT_EQ(player_get_bombs(game_world, 0), 0);
}

TEST(Cheats, OtherModesPlaceTheItemAhead)
{
    scenario_load(R"(
        ######
        #a   #
        #    #
        ######)", cheating(VERSUS));
    scenario_select_item(0, 8);  // OBJ_DIAMOND_GENERATOR
    scenario_play({"r"});
    EXPECT_SCENARIO_MAP(R"(
        ######
        #aG  #
        #    #
        ######)");
    EXPECT_EQ(game_world.map_generate_amount[2][1], 10);
    scenario_select_item(0, 10);  // OBJ_MOWER
    scenario_play({"d"});
    EXPECT_EQ(game_world.map[1][2], OBJ_MOWER);
    EXPECT_EQ(game_world.map_object_hold_by_player[1][2], 1000);
}

}  // namespace
