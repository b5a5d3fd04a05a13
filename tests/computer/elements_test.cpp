// Computer players using what lies about: stepping away from a fuse and
// coming back after the blast, shoving a boulder out of the way, sharing
// the diamonds in COOP, and not walking to and fro where the way is shut.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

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

scenario_options in_mode(int mode, int diamonds, int players = 0)
{
    scenario_options o;
    o.mode = mode;
    o.diamonds = diamonds;
    o.players = players;
    return o;
}

// n ticks with the given seats played by the computer at strength; each(k)
// after every tick. Returns the ticks run.
int play(int n, int strength, int seats, const std::function<void(int)> &each = [](int) {})
{
    for (int p = 0; p < seats; p++)
        computer_set_seat(p, strength);
    computer_begin_level(3);
    int k = 0;
    game_playback = 1;  // a finished level loads nothing
    for (; k < n; k++) {
        tick_input in = {};
        computer_fill(game_world, &in);
        game_tick_input(game_world, in);
        int end = scenario_tick();
        if (getenv("SHOW"))
            printf("%d: %d,%d %d,%d\n%s\n", k, in.players[0].dir, in.players[0].use, in.players[1].dir, in.players[1].use, scenario_map().c_str());
        each(k);
        if (end != TICK_GO_ON)
            break;
    }
    game_playback = 0;
    for (int p = 0; p < seats; p++)
        computer_set_seat(p, COMPUTER_PERSON);
    return k;
}

class ComputerElements : public ::testing::TestWithParam<int> {};

std::string strength_name(const ::testing::TestParamInfo<int> &i)
{
    const char *names[] = {"", "Easy", "Normal", "Hard", "Expert"};
    return names[i.param];
}

}  // namespace

TEST_P(ComputerElements, StepsAwayFromAFuseAndComesBackAfterTheBlast)
{
    // A lit bomb beside the seat, a diamond behind it: the seat leaves the
    // blast, and takes the diamond when the way is open.
    scenario_load(R"(
        #######
        # aj *#
        #######)", in_mode(BOMBERDASH, 5));
    bool away = false;
    play(60, GetParam(), 1, [&](int) {
        int x, y;
        player_get_position(game_world, 0, &x, &y);
        if (game_world.map_layer3.at(3, 1) == OBJ_BOMB && x == 1)
            away = true;
    });
    EXPECT_TRUE(away) << "it stepped out of the blast";
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
    EXPECT_NE(game_world.map_layer3.at(3, 1), OBJ_BOMB) << "the bomb went off";
    EXPECT_EQ(player_get_score(game_world, 0), 1) << "the diamond behind the bomb is taken";
}

TEST_P(ComputerElements, ShovesABoulderOffTheExit)
{
    // The open exit lies below a boulder in the corridor: only a shove
    // frees the way.
    scenario_load(R"(
        ########
        #a O   #
        ###X####
        ########)", in_mode(SPEEDRUN, 1));
    int end_tick = play(80, GetParam(), 1);
    EXPECT_LT(end_tick, 80) << "the level was finished";
    EXPECT_EQ(game_world.map.at(4, 1), OBJ_BOULDER) << "by shoving the boulder right";
}

TEST_P(ComputerElements, CoopSeatsTakeOneDiamondEach)
{
    // Both seats are nearer the diamond below seat 1 than the far one: the
    // second leaves it to the first and takes the far one (and the first,
    // done, does not take it from the second).
    scenario_load(R"(
        ##########
        #ab     *#
        #*.......#
        ##########)", in_mode(COOP, 5, 2));
    bool at[2][2] = {};  // [seat][near diamond's cell, far one's]
    play(60, GetParam(), 2, [&](int) {
        for (int p = 0; p < 2; p++) {
            int x, y;
            player_get_position(game_world, p, &x, &y);
            at[p][0] = at[p][0] || (x == 1 && y == 2);
            at[p][1] = at[p][1] || (x == 8 && y == 1);
        }
    });
    // (A seat that hesitates at the start may leave the near one to the
    // other.)
    EXPECT_TRUE(at[0][0] != at[0][1] && at[1][0] != at[1][1] && at[0][0] != at[1][0])
        << "each seat goes to one diamond, and not both to the same";
    EXPECT_NE(game_world.map.at(1, 2), OBJ_DIAMOND);
    EXPECT_NE(game_world.map.at(8, 1), OBJ_DIAMOND);
}

// The most ticks in a row the seat walked to and fro in n ticks (moving at
// least one tick in four, never more than two cells from where it began);
// dead is set when it died.
int longest_to_and_fro(int n, int strength, bool *dead)
{
    int sx = -1, sy = -1, px = 1, py = 1, since = 0, moves = 0, longest = 0;
    int ran = play(n, strength, 1, [&](int k) {
        int x, y;
        player_get_position(game_world, 0, &x, &y);
        if (std::abs(x - sx) > 2 || std::abs(y - sy) > 2 || moves * 4 < k - since - 8) {
            sx = x;
            sy = y;
            since = k;
            moves = 0;
        } else if (x != px || y != py) {
            moves++;
        }
        px = x;
        py = y;
        if (moves >= 4 && k - since > longest)
            longest = k - since;
    });
    *dead = player_get_dead(game_world, 0) != 0;
    EXPECT_EQ(ran, n) << "the level ended";
    return longest;
}

TEST_P(ComputerElements, DoesNotWalkToAndFroWhereTheWayIsShut)
{
    // The seat cannot get what it goes for: it goes as near as it can, then
    // gives it up and waits instead of stepping about by the wall.
    struct shut_case {
        const char *what;
        const char *map;
        int mode;
        int diamonds;
    } cases[] = {
        {"the only diamond walled in", R"(
        ###########
        #a     =*=#
        #      ===#
        #         #
        ###########)", VERSUS, 1},
        {"a pocket it cannot leave, the exit outside", R"(
        ###########
        #a  =     #
        #   =   X #
        #====     #
        ###########)", SPEEDRUN, 0},
    };
    for (const shut_case &c : cases) {
        scenario_load(c.map, in_mode(c.mode, c.diamonds));
        bool dead = false;
        EXPECT_LE(longest_to_and_fro(900, GetParam(), &dead), 100) << c.what << ": ticks of walking to and fro";
        EXPECT_FALSE(dead) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Strengths, ComputerElements,
                         ::testing::Values(COMPUTER_EASY, COMPUTER_NORMAL, COMPUTER_HARD, COMPUTER_EXPERT),
                         strength_name);
