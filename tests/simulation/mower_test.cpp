// The mower: grabbed with DIG, pushed ahead through earth, followed, put
// down two cells ahead or beside the player, let go again.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/scenario.h"

namespace {

TEST(Mower, GrabbedWithDigAndThePlayerStays)
{
    scenario_load(R"(
        ######
        #aR  #
        ######)");
    scenario_play({"r"});
    EXPECT_SCENARIO_MAP(R"(
        ######
        #aR  #
        ######)");
    EXPECT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
    EXPECT_EQ(game_world.map_object_hold_by_player[2][1], 0);
}

TEST(Mower, FollowedItGoesTwoCellsAhead)
{
    scenario_load(R"(
        #######
        #aR.  #
        #######)");
    scenario_play({"rR"});
    EXPECT_SCENARIO_MAP(R"(
        #######
        # aR  #
        #######)");
    EXPECT_EQ(game_world.map_state[3][1], 1);  // facing right
    EXPECT_EQ(game_world.map_object_hold_by_player[3][1], 0);
    scenario_play({"RR"});
    EXPECT_SCENARIO_MAP(R"(
        #######
        #   aR#
        #######)");
}

TEST(Mower, MowsAheadThroughEarthWhileThePlayerStays)
{
    scenario_load(R"(
        #####
        #aR #
        #.. #
        #####)");
    scenario_play({"rD"});
    EXPECT_SCENARIO_MAP(R"(
        #####
        #a  #
        #R. #
        #####)");
    EXPECT_EQ(game_world.map_state[1][2], 0);  // facing down
    EXPECT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
}

TEST(Mower, FollowedIntoACornerItGoesBesideThePlayer)
{
    // Two ahead is border, below is border: right of the new cell is next.
    scenario_load(R"(
        #####
        #aR #
        #.. #
        #####)");
    scenario_play({"rDD"});
    EXPECT_SCENARIO_MAP(R"(
        #####
        #   #
        #aR #
        #####)");
}

struct place_case {
    const char *name;
    const char *before;  // the player holds the mower right of it
    const char *after;
};

class MowerPlacement : public ::testing::TestWithParam<place_case> {};

TEST_P(MowerPlacement, AfterFollowingRight)
{
    const place_case &c = GetParam();
    scenario_load(c.before);
    scenario_play({"r"});
    ASSERT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
    scenario_play({"R"});
    EXPECT_SCENARIO_MAP(c.after);
}

const place_case place_cases[] = {
    {"TwoAheadWhenFree", R"(
        ######
        #=====
        #aR  #
        #=====
        ######)", R"(
        ######
        #=====
        # aR #
        #=====
        ######)"},
    {"TwoAheadOverEarth", R"(
        ######
        #=====
        #aR. #
        #=====
        ######)", R"(
        ######
        #=====
        # aR #
        #=====
        ######)"},
    {"BelowWhenAheadIsBlocked", R"(
        ######
        #=====
        #aR= #
        #=. ==
        ######)", R"(
        ######
        #=====
        # a= #
        #=R ==
        ######)"},
    {"AboveWhenAheadAndBelowAreBlocked", R"(
        ######
        #= .==
        #aR= #
        #=====
        ######)", R"(
        ######
        #=R.==
        # a= #
        #=====
        ######)"},
    {"LeftIsTheCellJustLeft", R"(
        ######
        #=====
        #aR= #
        #=====
        ######)", R"(
        ######
        #=====
        #Ra= #
        #=====
        ######)"},
};

INSTANTIATE_TEST_SUITE_P(Mower, MowerPlacement, ::testing::ValuesIn(place_cases),
                         [](const ::testing::TestParamInfo<place_case> &i) { return std::string(i.param.name); });

TEST(Mower, ReleasedWithDigAndThenItBlocks)
{
    scenario_load(R"(
        ######
        #aR  #
        ######)");
    scenario_play({"rR"});
    ASSERT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
    scenario_play({"."});
    scenario_play({"r"});  // DIG towards it again: let go
    EXPECT_EQ(player_get_holds_object(game_world, 0), 0);
    EXPECT_EQ(game_world.map_object_hold_by_player[3][1], 1000 + 1);
    scenario_play({"RRR"});
    EXPECT_SCENARIO_MAP(R"(
        ######
        # aR #
        ######)");
}

TEST(Mower, SomeoneElsesMowerCannotBeTaken)
{
    scenario_load(R"(
        #######
        #aR b #
        #######)");
    scenario_play({"r"});
    ASSERT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
    scenario_play({".", "L"});  // player 1 steps next to it
    scenario_play({".", "l"});  // and tries to grab it
    EXPECT_EQ(player_get_holds_object(game_world, 1), 0);
    EXPECT_EQ(game_world.map_object_hold_by_player[2][1], 0);
    EXPECT_EQ(player_get_id(game_world, 3, 1), 1);
}

TEST(Mower, WhileHeldNothingIsPickedUpOrShoved)
{
    scenario_load(R"(
        ######
        #R   #
        #aO  #
        #*===#
        ######)");
    scenario_play({"u"});
    ASSERT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
    scenario_play({"RRRRRRRRRRRRDDD"});
    EXPECT_EQ(player_get_score(game_world, 0), 0);
    EXPECT_SCENARIO_MAP(R"(
        ######
        #R   #
        #aO  #
        #*===#
        ######)");
}

TEST(Mower, HoldingItPlayerZeroStillBumpsIntoThings)
{
    // The holder layer is 0 wherever no mower ever was; that must not read
    // as "player 0's mower" and let player 0 act on any cell.
    scenario_load(R"(
        ######
        #    #
        #aB  #
        #    #
        ######)");
    player_invulnerable(game_world, 0);
    player_set_holds_object(game_world, 0, OBJ_MOWER);
    scenario_play({"R"});
    EXPECT_SCENARIO_MAP(R"(
        ######
        #$$$ #
        #a$$ #
        #$$$ #
        ######)");
}

TEST(Mower, HoldingItAtTheLevelsEdgeMarksNothingOutside)
{
    scenario_load(R"(
        ..
        .a)");
    player_set_holds_object(game_world, 0, OBJ_MOWER);
    scenario_play({"RDR"});
    EXPECT_EQ(game_world.map_check[2][1], 0);
    EXPECT_EQ(game_world.map_check[1][2], 0);
}

TEST(Mower, NeverSentByATeleporter)
{
    scenario_load(R"(
        #######
        #aR0 1#
        #######)");
    scenario_play({"rR."});
    // Followed onto the free floor of the '0': it lies there, still.
    EXPECT_EQ(game_world.map[3][1], OBJ_MOWER);
    scenario_run(3);
    EXPECT_EQ(game_world.map[3][1], OBJ_MOWER);
    EXPECT_EQ(game_world.map[5][1], OBJ_FREE);
}

TEST(Mower, FollowedOntoATeleporterItIsLeftBehindAndComesBack)
{
    scenario_load(R"(
        ########
        #aR   1#
        ########)");
    // The mower lies on a teleporter: the player follows it in and is sent on.
    game_world.map_layer2[2][1] = OBJ_TELEPORTER;
    game_world.map_state_layer2[2][1] = 0;
    game_world.teleporters[1] = {2, 1, 0};
    game_world.teleporters_num = 2;
    scenario_play({"r"});
    ASSERT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
    scenario_play({"R"});
    EXPECT_SCENARIO_MAP(R"(
        ########
        # 0   a#
        ########)");
    EXPECT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
    // The next mowing move brings it back beside the player.
    scenario_play({"L"});
    EXPECT_SCENARIO_MAP(R"(
        ########
        # 0  Ra#
        ########)");
    EXPECT_EQ(game_world.map_state[5][1], 2);  // facing left
}

TEST(Mower, BeamedPlayerTakesItsMowerAwayFromAroundItsOldCell)
{
    scenario_load(R"(
        #########
        #R R0R 1#
        #########)");
    game_world.map[4][1] = OBJ_PLAYER;
    player_init(game_world, 0, 4, 1, 4, 1);
    player_set_holds_object(game_world, 0, OBJ_MOWER);
    game_world.map_object_hold_by_player[1][1] = 0;  // the player's, but out of reach
    game_world.map_object_hold_by_player[3][1] = 0;  // the player's, beside it
    scenario_tick();
    EXPECT_SCENARIO_MAP(R"(
        #########
        #R  0R a#
        #########)");
    EXPECT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
}

TEST(Mower, DebugLinesOfTheMoves)
{
    scenario_options o;
    o.debug = 1;
    scenario_load(R"(
        #####
        #aR #
        #.. #
        #####)", o);
    scenario_play({"rD"});
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    scenario_play({"D"});
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("move 1 1 0 1\nnotfree2\n"), std::string::npos) << err;
    EXPECT_NE(err.find("player0 at 1,1 holds 15 removed 15 state:0 hold by player0\n"), std::string::npos) << err;
    EXPECT_NE(err.find("gamemode0 player0 player_get_score: 0 game diamonds: 1\n"), std::string::npos) << err;

    // DIG towards the mower: let go first, then the line tells the holder.
    testing::internal::CaptureStdout();
    scenario_play({"r"});
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("player0 digs at (2,2):15 with layer1state 0 & layer2state 0 and holds 1001\n"), std::string::npos)
        << out;
}

TEST(Mower, PushesObjectFacingAndRemovalOnlyAroundThePlayer)
{
    scenario_load(R"(
        #######
        #R    #
        #  a  #
        #    R#
        #######)");
    game_world.map_object_hold_by_player[1][1] = 0;
    game_world.map_object_hold_by_player[5][3] = 0;
    player_pushes_object(game_world, 0, 3, 2, 0, -1, 1, OBJ_MOWER);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[3][1], OBJ_MOWER);
    EXPECT_EQ(game_world.map_state[3][1], 3);  // up
    EXPECT_EQ(game_world.map_object_hold_by_player[3][1], 0);
    EXPECT_EQ(game_world.map[1][1], OBJ_MOWER);  // two columns away: stays
    EXPECT_EQ(game_world.map[5][3], OBJ_MOWER);

    player_pushes_object(game_world, 0, 4, 2, 0, 1, 1, OBJ_MOWER);  // (3, 1) and (5, 3) are around (4, 2)
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[3][1], OBJ_FREE);
    EXPECT_EQ(game_world.map[5][3], OBJ_FREE);
    EXPECT_EQ(game_world.map[4][3], OBJ_MOWER);
    EXPECT_EQ(game_world.map_state[4][3], 0);  // down

    player_pushes_object(game_world, 0, 5, 2, -1, 0, 1, OBJ_MOWER);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[4][3], OBJ_FREE);
    EXPECT_EQ(game_world.map_state[4][2], 2);  // left

    player_pushes_object(game_world, 0, 1, 2, 1, 1, 1, OBJ_MOWER);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[1][1], OBJ_FREE);
    EXPECT_EQ(game_world.map_state[2][3], 0);  // a diagonal faces down
    EXPECT_EQ(game_world.map[4][2], OBJ_MOWER);  // another holder's cell is not this one's
}

TEST(Mower, FollowedAtTheGridEdgeItGoesBelow)
{
    scenario_options o = scenario_in_grid(0, 0);
    scenario_load(R"(
        Ra 
        ...)", o);
    scenario_play({"l"});
    ASSERT_EQ(player_get_holds_object(game_world, 0), OBJ_MOWER);
    scenario_play({"L"});
    // Two ahead lies outside the grid and reads as border.
    EXPECT_TRUE(scenario_window_is(0, 0, R"(
        a  
        R..)"));
    // Nothing past the grid is written, whatever a caller passes.
    player_pushes_object(game_world, 0, 0, 0, -1, -1, 1, OBJ_MOWER);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[0][1], OBJ_FREE);  // the player's mower left its side
    EXPECT_EQ(game_world.map[0][0], OBJ_PLAYER);
}

}  // namespace
