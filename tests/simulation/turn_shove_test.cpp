// The player's shove of a boulder: the draw that decides it, where the
// boulder comes to rest, and a lying bomb under what is shoved or stepped on.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "engine/utils.h"
#include "support/scenario.h"
#include "support/seed.h"

namespace {

// The shove of a boulder succeeds exactly when the draw utils_rnd (3) gives 0.
TEST(PlayerTurn, ShoveSucceedsOnlyWithTheDraw)
{
    int shoved = 0, stayed = 0;
    for (unsigned seed = 1; seed <= 30; seed++) {
        test_seed(seed);
        bool draw = utils_rnd(game_world.random, 3) == 0;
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
        if (utils_rnd(game_world.random, 3) == 0)
            break;
    }
    scenario_load(R"(
        ######
        #  Oa#
        #=== #
        ######)", o);
    game_world.map_state[4][1] = 7;
    scenario_play({"L"});
    EXPECT_EQ(game_world.map[2][1], OBJ_BOULDER);
    EXPECT_EQ(game_world.map_state[2][1], 7);
    EXPECT_EQ(game_world.map_check[2][1], 1);
    EXPECT_EQ(player_get_id(game_world, 3, 1), 0);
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
        int next = game_random_next(game_world.random);
        test_seed(1);
        int first = game_random_next(game_world.random);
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
    game_world.map_layer3[2][1] = OBJ_BOMB;
    game_world.map_state_layer3[2][1] = 0;
    scenario_play({"RRR"});
    EXPECT_EQ(player_get_id(game_world, 1, 1), 0);
    EXPECT_EQ(player_get_id(game_world, 2, 1), 1);
    EXPECT_EQ(player_get_bombs(game_world, 0), 0);
}

TEST(PlayerTurn, BoulderOnALyingBombIsNotShovedOntoWhatStandsBeyond)
{
    scenario_load(R"(
        ######
        #aOb #
        ######)");
    game_world.map_layer3[2][1] = OBJ_BOMB;
    game_world.map_state_layer3[2][1] = 0;
    scenario_play({"R"});
    EXPECT_EQ(player_get_bombs(game_world, 0), 1);
    EXPECT_EQ(game_world.map[3][1], OBJ_PLAYER);
    EXPECT_EQ(player_get_id(game_world, 3, 1), 1);
    EXPECT_EQ(player_get_id(game_world, 2, 1), 0);
}

}  // namespace
