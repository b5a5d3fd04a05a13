// Computer players on small ASCII levels: each case sets up one danger or
// one task and plays the computer through the real tick.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"
#include "support/scenario.h"

namespace {

scenario_options in_mode(int mode, int diamonds = 1)
{
    scenario_options o;
    o.mode = mode;
    o.diamonds = diamonds;
    return o;
}

// n ticks with seat 0 played by the computer at strength (the other seats
// hold nothing); calls each(tick) after every tick. Returns the ticks run.
template <typename F>
int play(int n, int strength, F each)
{
    computer_set_seat(0, strength);
    computer_begin_level(7);
    int k = 0;
    for (; k < n; k++) {
        tick_input in = {};
        computer_fill(game_world, &in);
        game_tick_input(game_world, in);
        int end = scenario_tick();
        each(k);
        if (end != TICK_GO_ON)
            break;
    }
    computer_set_seat(0, COMPUTER_PERSON);
    return k;
}

int play(int n, int strength)
{
    return play(n, strength, [](int) {});
}

class ComputerScenario : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(ComputerScenario, DigsThroughEarthToADiamond)
{
    scenario_load(R"(
        #########
        #a......#
        #.......#
        #.....*.#
        #########)", in_mode(VERSUS, 2));
    play(40, GetParam(), [](int k) {
        if (getenv("SHOW"))
            printf("%d\n%s\n", k, scenario_map().c_str());
    });
    EXPECT_EQ(player_get_score(game_world, 0), 1);
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
}

TEST_P(ComputerScenario, StepsOutFromUnderAFallingBoulder)
{
    const char *map = R"(
        #####
        #.o.#
        #. .#
        #.a.#
        #...#
        #####)";
    // Standing still, the boulder lands on the player.
    scenario_load(map, in_mode(VERSUS, 5));
    scenario_run(4);
    ASSERT_EQ(player_get_dead(game_world, 0), 1) << "the case is not deadly";

    scenario_load(map, in_mode(VERSUS, 5));
    if (GetParam() != COMPUTER_HARD)
        return;  // the weaker ones may hesitate at the wrong moment
    play(12, GetParam());
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
}

TEST_P(ComputerScenario, GoesAroundADeadlyMonsterToTheDiamond)
{
    // The monster walks the top corridor; the way round through the earth
    // below is longer but safe.
    scenario_load(R"(
        ###########
        #a   B   *#
        #.=======.#
        #.........#
        ###########)", in_mode(VERSUS, 2));
    int died = -1;
    play(150, COMPUTER_HARD, [&](int k) {
        if (died < 0 && player_get_dead(game_world, 0))
            died = k;
        if (getenv("SHOW"))
            printf("%d\n%s\n", k, scenario_map().c_str());
    });
    EXPECT_EQ(died, -1);
    EXPECT_EQ(player_get_score(game_world, 0), 1) << "the diamond behind the monster is taken";
}

TEST_P(ComputerScenario, LeavesABombsArmBeforeItGoesOff)
{
    // The bomb belongs to player 1 (far away, walled in) whose blast
    // reaches three cells: player 0 must turn the corner.
    scenario_load(R"(
        ########
        #j  a  #
        ##### ##
        #     ##
        ########
        #b######
        ########)", in_mode(BOMBERDASH));
    player_set_bombrange(game_world, 1, 5);
    game_world.object_from_playerid[1][1] = 2;
    game_world.map_state_layer3[1][1] = 6;
    int strength = GetParam();
    bool blown = false;
    play(30, strength, [&](int k) {
        if (game_world.map_layer3[1][1] != OBJ_BOMB)
            blown = true;
        if (getenv("SHOW"))
            printf("%d\n%s\n", k, scenario_map().c_str());
    });
    EXPECT_TRUE(blown);
    if (strength == COMPUTER_HARD) {
        EXPECT_EQ(player_get_dead(game_world, 0), 0);
    }
}

TEST_P(ComputerScenario, LaysNoBombWhereItCannotEscape)
{
    // Range 1 in a corridor of two cells: the other cell is in the blast.
    scenario_load(R"(
        ######
        #=a =#
        ######)", in_mode(BOMBERDASH));
    bool laid = false;
    play(60, GetParam(), [&](int) {
        for (int x = 1; x <= 4; x++)
            if (game_world.map_layer3[x][1] == OBJ_BOMB)
                laid = true;
    });
    EXPECT_FALSE(laid);
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
}

TEST_P(ComputerScenario, LaysABombAtAWallAndStepsAway)
{
    scenario_load(R"(
        #######
        #=a  =#
        #######)", in_mode(BOMBERDASH));
    bool laid = false;
    play(40, GetParam(), [&](int) {
        if (game_world.map_layer3[2][1] == OBJ_BOMB)
            laid = true;
    });
    EXPECT_TRUE(laid);
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
    EXPECT_NE(game_world.map[1][1], OBJ_WALL) << "the wall was blown up";
}

TEST_P(ComputerScenario, UsesATeleporterToReachTheExit)
{
    // SPEEDRUN: the exit is open, and only the teleporter leads there.
    scenario_load(R"(
        ########
        #a  0  #
        ########
        #X   1 #
        ########)", in_mode(SPEEDRUN));
    int end = TICK_GO_ON;
    game_playback = 1;  // a finished level loads nothing
    computer_set_seat(0, GetParam());
    computer_begin_level(7);
    for (int k = 0; k < 60 && end == TICK_GO_ON; k++) {
        tick_input in = {};
        game_tick_begin(game_world);
        computer_fill(game_world, &in);
        game_tick_input(game_world, in);
        end = game_tick_simulate(game_world);
        game_tick_frame_done(game_world);
        game_tick_frame_done(game_world);
    }
    computer_set_seat(0, COMPUTER_PERSON);
    game_playback = 0;
    EXPECT_EQ(end, TICK_LEVEL_FINISHED);
}

INSTANTIATE_TEST_SUITE_P(Strengths, ComputerScenario,
                         ::testing::Values(COMPUTER_EASY, COMPUTER_NORMAL, COMPUTER_HARD),
                         [](const ::testing::TestParamInfo<int> &i) {
                             return std::string(i.param == COMPUTER_EASY ? "Easy"
                                                : i.param == COMPUTER_NORMAL ? "Normal" : "Hard");
                         });
