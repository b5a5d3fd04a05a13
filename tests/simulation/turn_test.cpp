// The player's turn, played through held keys: walking, digging and
// collecting, using the selected item, the exit, running into monsters.
// The boulder shove, dropping and items, cheat placements and the grid's
// edge have files of their own (turn_*_test.cpp).
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/scenario.h"

namespace {

// Options for a level in mode m, with everything else left at the scenario's defaults.
scenario_options mode(int m)
{
    scenario_options o;
    o.mode = m;
    return o;
}

// One row of the turn table: the map before, the keys player 0 holds, one letter a tick, and the
// map expected once the last of those ticks is over.
struct turn_case {
    const char *name;
    int mode;
    int item;  // item index selected before the keys
    const char *keys;
    const char *before;
    const char *after;
};

class Turn : public ::testing::TestWithParam<turn_case> {};

TEST_P(Turn, MapAfterTheKeys)
{
    const turn_case &c = GetParam();
    scenario_load(c.before, mode(c.mode));
    // A negative item keeps the selection the level starts with. This matters in BOMBERDASH, where
    // the key r lays a bomb with that selection but only walks with item 0.
    if (c.item >= 0)
        scenario_select_item(0, c.item);
    scenario_play({c.keys});
    EXPECT_SCENARIO_MAP(c.after);
}

// Upper-case keys walk, lower-case ones hold DIG too; in VERSUS, DIG with item 0 works on the
// neighbouring cell while the player stays put. The boulder cases hold their key for twelve ticks
// because a permitted shove succeeds only when a draw from three gives 0. With even draws, twelve
// failures in a row have a chance of (2/3)^12, under 1 percent, so an unchanged map points to the
// rule and not to luck. In GeneratorBlocks the falling diamond comes to rest on the wall below it,
// which shows that the tick ran.
const turn_case turn_cases[] = {
    {"WalksThroughEarth", VERSUS, -1, "RR", R"(
        #####
        #a..#
        #####)", R"(
        #####
        #  a#
        #####)"},
    {"StepsUpAndLeftOncePerTick", VERSUS, -1, "LU", R"(
        #####
        #   #
        #  a#
        #####)", R"(
        #####
        # a #
        #   #
        #####)"},
    {"WallBlocks", VERSUS, -1, "R", R"(
        ####
        #a=#
        ####)", R"(
        ####
        #a=#
        ####)"},
    {"GeneratorBlocks", VERSUS, -1, "R", R"(
        #######
        #aG=+ #
        #=====#
        #######)", R"(
        #######
        #aG=* #
        #=====#
        #######)"},
    {"WalkCollectsADiamond", VERSUS, -1, "R", R"(
        ####
        #a*#
        ####)", R"(
        ####
        # a#
        ####)"},
    {"DigTakesEarthWithoutMoving", VERSUS, 0, "r", R"(
        ####
        #a.#
        ####)", R"(
        ####
        #a #
        ####)"},
    {"DigCollectsADiamondWithoutMoving", VERSUS, 0, "r", R"(
        ####
        #a*#
        ####)", R"(
        ####
        #a #
        ####)"},
    {"DigCollectsALyingBombWithoutMoving", VERSUS, 0, "r", R"(
        ####
        #ai#
        ####)", R"(
        ####
        #a #
        ####)"},
    {"DigIntoAWallDoesNothing", VERSUS, 0, "r", R"(
        ####
        #a=#
        ####)", R"(
        ####
        #a=#
        ####)"},
    {"ClosedExitBlocks", VERSUS, -1, "R", R"(
        ####
        #aX#
        ####)", R"(
        ####
        #aX#
        ####)"},
    {"UpAgainstABoulderNeverShoves", VERSUS, -1, "UUUUUUUUUUUU", R"(
        ###
        # #
        #O#
        #a#
        ###)", R"(
        ###
        # #
        #O#
        #a#
        ###)"},
    {"DigHeldNeverShoves", VERSUS, 0, "rrrrrrrrrrrr", R"(
        #####
        #aO #
        #####)", R"(
        #####
        #aO #
        #####)"},
    {"NoShoveWithoutAFreeCellBeyond", VERSUS, -1, "RRRRRRRRRRRR", R"(
        #####
        #aO.#
        #####)", R"(
        #####
        #aO.#
        #####)"},
    {"BomberdashDigLaysABombAndWalks", BOMBERDASH, -1, "r", R"(
        #####
        #a  #
        #####)", R"(
        #####
        #Ia #
        #####)"},
    {"BomberdashDigWithFloorSelectedWalksIntoEarth", BOMBERDASH, 0, "r", R"(
        #####
        #a. #
        #####)", R"(
        #####
        # a #
        #####)"},
};

INSTANTIATE_TEST_SUITE_P(PlayerTurn, Turn, ::testing::ValuesIn(turn_cases),
                         [](const ::testing::TestParamInfo<turn_case> &i) { return std::string(i.param.name); });

TEST(PlayerTurn, StepPlaysTheStepSoundAndMovesTheRecord)
{
    scenario_load(R"(
        #####
        #a. #
        #####)");
    scenario_play({"R"});
    int x = 0, y = 0;
    player_get_position(game_world, 0, &x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(edge_sound_count(5, -1), 1);
    // The view glides after the record within the tick's two frames.
    double vx = 0, vy = 0;
    // The view moves up to 0.85 cells a frame, so from column 1 it passes 1.85 and is held at 2 in
    // the second frame.
    player_get_view_position(game_world, 0, &vx, &vy);
    EXPECT_DOUBLE_EQ(vx, 2.0);
}

TEST(PlayerTurn, BlockedStepPlaysTheStepSoundToo)
{
    scenario_load(R"(
        ####
        #a=#
        ####)");
    // The sound follows the attempt, not the movement: three ticks against the wall give three
    // sounds.
    scenario_play({"RRR"});
    EXPECT_EQ(edge_sound_count(5, -1), 3);
}

TEST(PlayerTurn, StandingStillPlaysNothing)
{
    scenario_load(R"(
        ####
        #a #
        ####)");
    scenario_run(3);
    EXPECT_EQ(edge_sound_count(5), 0);
}

TEST(PlayerTurn, CollectingCountsTheColourAndOpensTheExit)
{
    scenario_options o;
    o.diamonds = 2;
    scenario_load(R"(
        ######
        #a**X#
        ######)", o);
    // A diamond's cell state is its colour. Setting it to 3 lets the count by colour be told apart
    // from the plain score.
    game_world.map_state[2][1] = 3;
    scenario_play({"R"});
    EXPECT_EQ(player_get_score(game_world, 0), 1);
    EXPECT_EQ(player_get_diamonds_by_colourid(game_world, 0, 3), 1);
    EXPECT_EQ(player_get_success(game_world, 0), 0);
    // The second diamond brings the score to the quota of 2, and success is set in that same tick;
    // one diamond was not enough.
    scenario_play({"R"});
    EXPECT_EQ(player_get_score(game_world, 0), 2);
    EXPECT_EQ(player_get_success(game_world, 0), 1);
}

TEST(PlayerTurn, WalkPicksUpALyingBombButNotALitOne)
{
    scenario_load(R"(
        ######
        #ai j#
        ######)");
    // The first step takes the lying bomb in column 2, the second ends in column 3. The lit bomb
    // in column 4 stays on the map and adds nothing to the stock.
    scenario_play({"RR"});
    EXPECT_EQ(player_get_bombs(game_world, 0), 1);
    EXPECT_EQ(edge_sound_count(10, -1), 1);
    EXPECT_EQ(game_world.map_layer3[2][1], 1);
    EXPECT_SCENARIO_MAP(R"(
        ######
        #  aI#
        ######)");
}

TEST(PlayerTurn, OpenExitEndsTheLevelOnlyWithDigReleased)
{
    scenario_load(R"(
        ####
        #aX#
        ####)");
    // With success set the exit is open, so the held DIG is what keeps the player in its cell and
    // sound 4 silent.
    player_set_success(game_world, 0);
    scenario_play({"r"});
    EXPECT_EQ(game_world.map[1][1], OBJ_PLAYER);
    EXPECT_EQ(edge_sound_count(4, 0), 0);
}

TEST(PlayerTurn, HoldingTheMowerKeepsThePlayerFromTheExit)
{
    scenario_load(R"(
        ####
        #aX#
        ####)");
    player_set_success(game_world, 0);
    // The exit is open and DIG is not held, which leaves the mower as the only thing in the way.
    // TICK_GO_ON confirms that the level did not end.
    player_set_holds_object(game_world, 0, OBJ_MOWER);
    EXPECT_EQ(scenario_play({"R"}), TICK_GO_ON);
    EXPECT_SCENARIO_MAP(R"(
        ####
        #aX#
        ####)");
}

TEST(PlayerTurn, RunningIntoBSetsItOffAroundTheMonster)
{
    scenario_load(R"(
        #####
        #   #
        #aB #
        #   #
        #####)");
    // Invulnerable: the monster does not blow up by contact, only because
    // the player runs into it; the player keeps its cell.
    player_invulnerable(game_world, 0);
    scenario_play({"R"});
    // The blast covers the 3 x 3 cells around the monster in column 2, not around the player. The
    // player stands inside that block, in column 1, so eight of the nine cells change and its own
    // does not.
    EXPECT_SCENARIO_MAP(R"(
        #####
        #$$$#
        #a$$#
        #$$$#
        #####)");
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
}

TEST(PlayerTurn, RunningIntoFKillsAVulnerablePlayer)
{
    scenario_load(R"(
        ######
        #aF  #
        ######)");
    // The player counted itself at the start of its turn: the level starts
    // over in the next tick.
    EXPECT_EQ(scenario_play({"R"}), TICK_GO_ON);
    EXPECT_EQ(player_get_dead(game_world, 0), 1);
    // Here the player's cell is part of the blast: centred on F in column 2 it takes columns 1 to
    // 3, while column 4 stays free and the border above and below holds.
    EXPECT_SCENARIO_MAP(R"(
        ######
        #%%% #
        ######)");
    EXPECT_EQ(scenario_tick(), TICK_RELOADED);
}

TEST(PlayerTurn, FaceToFaceWithAnInvulnerableBNothingHappensWithoutAStep)
{
    scenario_load(R"(
        #####
        #=a=#
        #=B=#
        #####)");
    // Invulnerability rules out the blast by contact, and the walls on both sides keep the monster
    // next to the player for all three ticks. With no key held there is no running into it either,
    // so nothing may change.
    player_invulnerable(game_world, 0);
    scenario_run(3);
    EXPECT_SCENARIO_MAP(R"(
        #####
        #=a=#
        #=B=#
        #####)");
}

}  // namespace
