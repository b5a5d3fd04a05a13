// The player's turn, played through held keys: walking, digging and
// collecting, using the selected item, the boulder shove, the exit, running
// into monsters, cheat placements, invulnerability, the grid's edge.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/utils.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/scenario.h"
#include "support/seed.h"

namespace {

scenario_options mode(int m)
{
    scenario_options o;
    o.mode = m;
    return o;
}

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
    if (c.item >= 0)
        scenario_select_item(0, c.item);
    scenario_play({c.keys});
    EXPECT_SCENARIO_MAP(c.after);
}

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
    player_get_position(0, &x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(edge_sound_count(5, -1), 1);
    // The view glides after the record within the tick's two frames.
    double vx = 0, vy = 0;
    player_get_view_position(0, &vx, &vy);
    EXPECT_DOUBLE_EQ(vx, 2.0);
}

TEST(PlayerTurn, BlockedStepPlaysTheStepSoundToo)
{
    scenario_load(R"(
        ####
        #a=#
        ####)");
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
    game_level_map_state[2][1] = 3;
    scenario_play({"R"});
    EXPECT_EQ(player_get_score(0), 1);
    EXPECT_EQ(player_get_diamonds_by_colourid(0, 3), 1);
    EXPECT_EQ(player_get_success(0), 0);
    scenario_play({"R"});
    EXPECT_EQ(player_get_score(0), 2);
    EXPECT_EQ(player_get_success(0), 1);
}

TEST(PlayerTurn, WalkPicksUpALyingBombButNotALitOne)
{
    scenario_load(R"(
        ######
        #ai j#
        ######)");
    scenario_play({"RR"});
    EXPECT_EQ(player_get_bombs(0), 1);
    EXPECT_EQ(edge_sound_count(10, -1), 1);
    EXPECT_EQ(game_level_map_layer3[2][1], 1);
    EXPECT_SCENARIO_MAP(R"(
        ######
        #  aI#
        ######)");
}

// The shove of a boulder succeeds exactly when the draw utils_rnd (3) gives 0.
TEST(PlayerTurn, ShoveSucceedsOnlyWithTheDraw)
{
    int shoved = 0, stayed = 0;
    for (unsigned seed = 1; seed <= 30; seed++) {
        test_seed(seed);
        bool draw = utils_rnd(3) == 0;
        scenario_options o;
        o.seed = seed;
        scenario_load(R"(
            ######
            #aO  #
            ######)", o);
        scenario_play({"R"});
        if (draw) {
            shoved++;
            EXPECT_SCENARIO_MAP(R"(
                ######
                # aO #
                ######)") << "seed " << seed;
        } else {
            stayed++;
            EXPECT_SCENARIO_MAP(R"(
                ######
                #aO  #
                ######)") << "seed " << seed;
        }
    }
    EXPECT_GT(shoved, 3);
    EXPECT_GT(stayed, 3);
}

TEST(PlayerTurn, ShovedBoulderRestsAndTakesTheStateOfThePlayersCell)
{
    scenario_options o;
    // A seed whose first draw shoves.
    for (o.seed = 1; o.seed < 100; o.seed++) {
        test_seed(o.seed);
        if (utils_rnd(3) == 0)
            break;
    }
    scenario_load(R"(
        ######
        #  Oa#
        #=== #
        ######)", o);
    game_level_map_state[4][1] = 7;
    scenario_play({"L"});
    EXPECT_EQ(game_level_map[2][1], OBJ_BOULDER);
    EXPECT_EQ(game_level_map_state[2][1], 7);
    EXPECT_EQ(game_level_map_check[2][1], 1);
    EXPECT_EQ(player_get_id(3, 1), 0);
}

TEST(PlayerTurn, TheShoveDrawIsTakenOnlyWhenEverythingElseAllowsIt)
{
    struct draw_case {
        const char *map;
        const char *keys;
        bool draws;
    } cases[] = {
        {"###\n#O#\n#a#\n###", "U", false},        // up against a boulder
        {"#####\n#aO #\n#####", "r", false},        // DIG held
        {"#####\n#aO.#\n#####", "R", false},        // no room beyond
        {"#####\n#aO #\n#####", "R", true},         // a real attempt
    };
    for (const draw_case &c : cases) {
        scenario_load(c.map);  // seeds the generator with 1
        scenario_play({c.keys});
        int next = game_rand();
        test_seed(1);
        int first = game_rand();
        if (c.draws)
            EXPECT_NE(next, first) << c.map;
        else
            EXPECT_EQ(next, first) << c.map;
    }
}

// A lying bomb can end up under something else (a monster M shoves a
// boulder onto it, a player holding the mower walks onto it). It lets the
// player pick it up, but never into another player's cell, and a boulder on
// it is never shoved onto what stands beyond.
TEST(PlayerTurn, LyingBombUnderAnotherPlayerDoesNotLetAnyoneIn)
{
    scenario_load(R"(
        #####
        #ab #
        #####)");
    game_level_map_layer3[2][1] = OBJ_BOMB;
    game_level_map_state_layer3[2][1] = 0;
    scenario_play({"RRR"});
    EXPECT_EQ(player_get_id(1, 1), 0);
    EXPECT_EQ(player_get_id(2, 1), 1);
    EXPECT_EQ(player_get_bombs(0), 0);
}

TEST(PlayerTurn, BoulderOnALyingBombIsNotShovedOntoWhatStandsBeyond)
{
    scenario_load(R"(
        ######
        #aOb #
        ######)");
    game_level_map_layer3[2][1] = OBJ_BOMB;
    game_level_map_state_layer3[2][1] = 0;
    scenario_play({"R"});
    EXPECT_EQ(player_get_bombs(0), 1);
    EXPECT_EQ(game_level_map[3][1], OBJ_PLAYER);
    EXPECT_EQ(player_get_id(3, 1), 1);
    EXPECT_EQ(player_get_id(2, 1), 0);
}

TEST(PlayerTurn, OpenExitEndsTheLevelOnlyWithDigReleased)
{
    scenario_load(R"(
        ####
        #aX#
        ####)");
    player_set_success(0);
    scenario_play({"r"});
    EXPECT_EQ(game_level_map[1][1], OBJ_PLAYER);
    EXPECT_EQ(edge_sound_count(4, 0), 0);
}

TEST(PlayerTurn, HoldingTheMowerKeepsThePlayerFromTheExit)
{
    scenario_load(R"(
        ####
        #aX#
        ####)");
    player_set_success(0);
    player_set_holds_object(0, OBJ_MOWER);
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
    player_invulnerable(0);
    scenario_play({"R"});
    EXPECT_SCENARIO_MAP(R"(
        #####
        #$$$#
        #a$$#
        #$$$#
        #####)");
    EXPECT_EQ(player_get_dead(0), 0);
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
    EXPECT_EQ(player_get_dead(0), 1);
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
    player_invulnerable(0);
    scenario_run(3);
    EXPECT_SCENARIO_MAP(R"(
        #####
        #=a=#
        #=B=#
        #####)");
}

struct drop_case {
    const char *name;
    const char *keys;
    const char *before;
    const char *after;
};

class DropDiamond : public ::testing::TestWithParam<drop_case> {};

TEST_P(DropDiamond, MapAfterTheDrop)
{
    const drop_case &c = GetParam();
    scenario_load(c.before);
    player_got_diamond(0, 2);
    scenario_select_item(0, 2);
    scenario_play({c.keys});
    EXPECT_SCENARIO_MAP(c.after);
}

const drop_case drop_cases[] = {
    {"UpwardsAlwaysAtRest", "u", R"(
        ####
        #  #
        #a #
        #  #
        ####)", R"(
        ####
        #* #
        #a #
        #  #
        ####)"},
    {"SidewaysOverAnEmptyCellFalling", "r", R"(
        ####
        #a #
        #  #
        ####)", R"(
        ####
        #a+#
        #  #
        ####)"},
    {"SidewaysOntoSomethingAtRest", "r", R"(
        ####
        #a #
        #=.#
        ####)", R"(
        ####
        #a*#
        #=.#
        ####)"},
    {"NeverIntoEarth", "r", R"(
        ####
        #a.#
        ####)", R"(
        ####
        #a.#
        ####)"},
};

INSTANTIATE_TEST_SUITE_P(PlayerTurn, DropDiamond, ::testing::ValuesIn(drop_cases),
                         [](const ::testing::TestParamInfo<drop_case> &i) { return std::string(i.param.name); });

TEST(PlayerTurn, DropGivesAColourThePlayerHoldsAndClosesTheExit)
{
    scenario_options o;
    o.diamonds = 2;
    scenario_load(R"(
        #####
        #   #
        #a  #
        #####)", o);
    player_got_diamond(0, 4);
    player_got_diamond(0, 1);
    player_set_success(0);
    scenario_select_item(0, 2);
    scenario_play({"u"});
    int colour = game_level_map_state[1][1];
    EXPECT_TRUE(colour == 4 || colour == 1) << colour;
    EXPECT_EQ(player_get_diamonds_by_colourid(0, colour), 0);
    EXPECT_EQ(player_get_score(0), 1);
    EXPECT_EQ(player_get_success(0), 0);
}

TEST(PlayerTurn, NoDropWithoutDiamonds)
{
    scenario_load(R"(
        ####
        #  #
        #a #
        ####)");
    scenario_select_item(0, 2);
    scenario_play({"u"});
    EXPECT_EQ(game_level_map[1][1], OBJ_FREE);
    EXPECT_EQ(player_get_score(0), 0);
}

TEST(PlayerTurn, WalkingWithTheBombSelectedLeavesItBehind)
{
    scenario_load(R"(
        #####
        #a  #
        #####)");
    player_set_bombs(0, 2);
    scenario_select_item(0, 1);
    scenario_play({"r"});
    EXPECT_SCENARIO_MAP(R"(
        #####
        #Ia #
        #####)");
    EXPECT_EQ(player_get_bombs(0), 1);  // VERSUS takes it from the stock
    EXPECT_EQ(game_level_object_from_playerid[1][1], 1);
    EXPECT_EQ(game_lit_bombs[0], 0);  // counted before it was laid
    scenario_play({"."});
    EXPECT_EQ(game_lit_bombs[0], 1);
}

TEST(PlayerTurn, InvulnerabilityLastsAHundredTurns)
{
    scenario_load(R"(
        ####
        #a #
        ####)");
    player_invulnerable(0);
    scenario_run(99);
    EXPECT_EQ(player_get_invulnerable(0), 1);
    scenario_run(1);
    EXPECT_EQ(player_get_invulnerable(0), 0);
    scenario_run(5);
    EXPECT_EQ(player_get_invulnerable(0), 0);
}

TEST(PlayerTurn, GodModeKeepsInvulnerability)
{
    scenario_options o;
    o.godmode = 1;
    scenario_load(R"(
        #####
        #a b#
        #####)", o);
    EXPECT_EQ(player_get_invulnerable(0), -1);
    player_invulnerable(1);
    scenario_run(150);
    EXPECT_EQ(player_get_invulnerable(0), -1);
    EXPECT_EQ(player_get_invulnerable(1), 100);
}

TEST(PlayerTurn, PickingUpItems)
{
    scenario_options o;
    o.mode = BOMBERDASH;
    scenario_load(R"(
        ######
        #arnv#
        ######)", o);
    scenario_play({"RRR"});
    EXPECT_EQ(player_get_bombrange(0), 2);
    EXPECT_EQ(player_get_max_active_bombs(0), 2);
    EXPECT_EQ(player_get_invulnerable(0), 100);
    EXPECT_EQ(edge_sound_count(9, -1), 3);
    EXPECT_SCENARIO_MAP(R"(
        ######
        #   a#
        ######)");
}

TEST(Cheats, BomberdashFillsTheCellBelowWhateverStoodThere)
{
    scenario_options o;
    o.mode = BOMBERDASH;
    o.cheats = 1;
    scenario_load(R"(
        #####
        # a #
        # * #
        # . #
        #####)", o);
    scenario_select_item(0, 4);  // OBJ_WALL
    scenario_play({"!"});
    EXPECT_SCENARIO_MAP(R"(
        #####
        # a #
        # = #
        # . #
        #####)");
    EXPECT_EQ(game_level_object_from_playerid[2][1], 1);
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
    scenario_options o;
    o.mode = BOMBERDASH;
    o.cheats = 1;
    scenario_load(R"(
        #####
        # a #
        # b #
        #####)", o);
    scenario_select_item(0, 4);
    scenario_play({"!"});
    EXPECT_EQ(game_level_map[2][2], OBJ_PLAYER);
    EXPECT_EQ(player_get_id(2, 2), 1);
}

TEST(Cheats, NothingIsPlacedBelowTheLevel)
{
    scenario_options o;
    o.mode = BOMBERDASH;
    o.cheats = 1;
    scenario_load(R"(
        ...
        .a.)", o);
    scenario_select_item(0, 4);
    scenario_play({"!!!"});
    EXPECT_EQ(game_level_map[1][2], 0);  // the row below the level keeps what the clear left
    scenario_play({"DDD"});
    EXPECT_EQ(player_get_id(1, 1), 0);
}

TEST(Cheats, BombWithoutCostOrLimit)
{
    scenario_options o;
    o.cheats = 1;
    scenario_load(R"(
        #####
        #a  #
        #####)", o);
    scenario_select_item(0, 1);
    ASSERT_EQ(player_get_bombs(0), 0);
    scenario_play({"!"});
    EXPECT_EQ(game_level_map_layer3[1][1], OBJ_BOMB);
    EXPECT_EQ(game_level_map_state_layer3[1][1], 2);  // 1, and one tick of burning
    EXPECT_EQ(game_level_object_from_playerid[1][1], 1);
    EXPECT_EQ(player_get_bombs(0), 0);
}

TEST(Cheats, OtherModesPlaceTheItemAhead)
{
    scenario_options o;
    o.cheats = 1;
    scenario_load(R"(
        ######
        #a   #
        #    #
        ######)", o);
    scenario_select_item(0, 8);  // OBJ_DIAMOND_GENERATOR
    scenario_play({"r"});
    EXPECT_SCENARIO_MAP(R"(
        ######
        #aG  #
        #    #
        ######)");
    EXPECT_EQ(game_level_map_generate_amount[2][1], 10);
    scenario_select_item(0, 10);  // OBJ_MOWER
    scenario_play({"d"});
    EXPECT_EQ(game_level_map[1][2], OBJ_MOWER);
    EXPECT_EQ(game_level_map_object_hold_by_player[1][2], 1000);
}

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
    scenario_options o;
    o.origin_x = c.ox;
    o.origin_y = c.oy;
    o.level_w = 512;
    o.level_h = 512;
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
    player_got_diamond(0, 0);
    scenario_select_item(0, 2);
    scenario_play({"r"});
    EXPECT_EQ(game_level_map[1][511], OBJ_DIAMOND);
}

}  // namespace
