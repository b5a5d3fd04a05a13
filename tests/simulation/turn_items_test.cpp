// The player's items in a turn: dropping a diamond, laying a bomb on the
// walk, invulnerability (and god mode), picking items up.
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

// One row of the drop table. Each letter of keys is one tick of a held direction, in lower case
// with DIG held as well. In the maps * is a diamond at rest and + a falling one.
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
    // A drop needs a diamond in stock, so player 0 is given one of colour 2 without the map having
    // to hold it.
    player_got_diamond(game_world, 0, 2);
    scenario_select_item(0, 2);
    scenario_play({c.keys});
    EXPECT_SCENARIO_MAP(c.after);
}

// The target cell must be free, so earth refuses the drop. Sideways, the cell under the target
// decides: a free one gives a falling diamond, a wall one at rest. Upwards, the diamond lies on
// the player and so rests.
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
    player_got_diamond(game_world, 0, 4);
    player_got_diamond(game_world, 0, 1);
    // The two diamonds just meet the level's quota of 2, and success is set by hand so that the
    // exit is open before the drop.
    player_set_success(game_world, 0);
    scenario_select_item(0, 2);
    scenario_play({"u"});
    int colour = game_world.map_state[1][1];
    // Which of the two colours goes is left open, so the next check follows the colour found in
    // the cell. Its count falls from 1 to 0 and the score from 2 to 1, below the quota, which
    // takes success back.
    EXPECT_TRUE(colour == 4 || colour == 1) << colour;
    EXPECT_EQ(player_get_diamonds_by_colourid(game_world, 0, colour), 0);
    EXPECT_EQ(player_get_score(game_world, 0), 1);
    EXPECT_EQ(player_get_success(game_world, 0), 0);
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
    EXPECT_EQ(game_world.map[1][1], OBJ_FREE);
    // The refused drop must not push the score below zero.
    EXPECT_EQ(player_get_score(game_world, 0), 0);
}

TEST(PlayerTurn, WalkingWithTheBombSelectedLeavesItBehind)
{
    scenario_load(R"(
        #####
        #a  #
        #####)");
    player_set_bombs(game_world, 0, 2);
    scenario_select_item(0, 1);
    scenario_play({"r"});
    EXPECT_SCENARIO_MAP(R"(
        #####
        #Ia #
        #####)");
    EXPECT_EQ(player_get_bombs(game_world, 0), 1);  // VERSUS takes it from the stock
    EXPECT_EQ(game_world.object_from_playerid[1][1], 1);
    EXPECT_EQ(game_world.lit_bombs[0], 0);  // counted before it was laid
    // An idle tick: its count of lit bombs runs with the bomb already laid, so it finds one.
    scenario_play({"."});
    EXPECT_EQ(game_world.lit_bombs[0], 1);
}

TEST(PlayerTurn, InvulnerabilityLastsAHundredTurns)
{
    scenario_load(R"(
        ####
        #a #
        ####)");
    player_invulnerable(game_world, 0);
    // The count starts at 100 and loses one a turn, so 99 turns leave 1 and the next gives 0. The
    // five turns after that check that it stops there and does not reach -1, the value god mode
    // keeps.
    scenario_run(99);
    EXPECT_EQ(player_get_invulnerable(game_world, 0), 1);
    scenario_run(1);
    EXPECT_EQ(player_get_invulnerable(game_world, 0), 0);
    scenario_run(5);
    EXPECT_EQ(player_get_invulnerable(game_world, 0), 0);
}

TEST(PlayerTurn, GodModeKeepsInvulnerability)
{
    scenario_options o;
    o.godmode = 1;
    scenario_load(R"(
        #####
        #a b#
        #####)", o);
    EXPECT_EQ(player_get_invulnerable(game_world, 0), -1);
    // Player 1 gets the timed kind, 100 turns. The 150 turns would use it up, but in god mode
    // neither this count nor player 0's -1 moves.
    player_invulnerable(game_world, 1);
    scenario_run(150);
    EXPECT_EQ(player_get_invulnerable(game_world, 0), -1);
    EXPECT_EQ(player_get_invulnerable(game_world, 1), 100);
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
    EXPECT_EQ(player_get_bombrange(game_world, 0), 2);
    EXPECT_EQ(player_get_max_active_bombs(game_world, 0), 2);
    // Still the full 100: the tick that picks the item up takes nothing off the count.
    EXPECT_EQ(player_get_invulnerable(game_world, 0), 100);
    EXPECT_EQ(edge_sound_count(9, -1), 3);
    EXPECT_SCENARIO_MAP(R"(
        ######
        #   a#
        ######)");
}

}  // namespace
