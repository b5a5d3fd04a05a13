// The moves the rules report for the display: one case per kind of thing
// that moves, each a small level and a few ticks of keys, with the moves of
// the last tick expected exactly; and what is no move (a teleport, a blast).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_world.h"
#include "engine/moves.h"
#include "engine/objects.h"
#include "engine/utils.h"
#include "engine/world.h"
#include "support/scenario.h"
#include "support/seed.h"

namespace {

using move = std::tuple<int, int, int, int, int>;  // from x, y, to x, y, what

std::vector<move> last_moves()
{
    std::vector<move> out;
    for (int i = 0; i < moves_count(); i++) {
        const move_record &m = moves_list()[i];
        out.emplace_back(m.from_x, m.from_y, m.to_x, m.to_y, m.what);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct moves_case {
    const char *name;
    const char *map;
    std::vector<std::string> keys;
    std::vector<move> expected;  // sorted
};

class Moves : public ::testing::TestWithParam<moves_case> {};

TEST_P(Moves, TheLastTickReportsExactlyTheseMoves)
{
    const moves_case &c = GetParam();
    scenario_load(c.map);
    scenario_play(c.keys);
    EXPECT_EQ(last_moves(), c.expected);
}

const moves_case moves_cases[] = {
    {"PlayerWalks", R"(
        #####
        #a. #
        #####)", {"R"}, {{1, 1, 2, 1, OBJ_PLAYER}}},
    {"StandingPlayerAndRestingThingsDoNotMove", R"(
        #####
        #aO*#
        #===#
        #####)", {"."}, {}},
    {"BoulderFalls", R"(
        ####
        #aO#
        #= #
        #= #
        ####)", {"."}, {{2, 1, 2, 2, OBJ_FALLING_BOULDER}}},
    {"DiamondRollsOffToTheLeft", R"(
        #####
        #a *#
        #= O#
        #####)", {"."}, {{3, 1, 2, 1, OBJ_FALLING_DIAMOND}}},
    {"DiamondRollsOffToTheRight", R"(
        #####
        #* a#
        #O  #
        #####)", {"."}, {{1, 1, 2, 1, OBJ_FALLING_DIAMOND}}},
    {"ALandingIsNoMove", R"(
        ####
        #aO#
        #= #
        #==#
        ####)", {".."}, {}},
    {"TwoFallInOneTick", R"(
        #####
        #O*a#
        #  =#
        #####)", {"."}, {{1, 1, 1, 2, OBJ_FALLING_BOULDER}, {2, 1, 2, 2, OBJ_FALLING_DIAMOND}}},
    {"FlutteringMonsterWalks", R"(
        #######
        #a=   #
        #==F  #
        #######)", {"."}, {{3, 2, 4, 2, OBJ_MONSTER_F}}},
    {"PusherShovesADiamondAndWalks", R"(
        #######
        #a=   #
        #= *M #
        #######)", {"."}, {{3, 2, 2, 2, OBJ_DIAMOND}, {4, 2, 3, 2, OBJ_MONSTER_M}}},
    {"MowerGoesAheadOfItsPlayer", R"(
        #######
        #aR.  #
        #######)", {"rR"}, {{1, 1, 2, 1, OBJ_PLAYER}, {2, 1, 3, 1, OBJ_MOWER}}},
    {"MowerMowsAheadWhileThePlayerStays", R"(
        #####
        #aR #
        #.. #
        #####)", {"rD"}, {{2, 1, 1, 2, OBJ_MOWER}}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, Moves, ::testing::ValuesIn(moves_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The shove depends on a draw: find a seed whose first draw shoves.
TEST(MovesShove, TheShovedBoulderAndThePlayerBothMove)
{
    unsigned seed = 1;
    for (; seed < 100; seed++) {
        test_seed(seed);
        if (utils_rnd(game_world.random, 3) == 0)
            break;
    }
    scenario_options o;
    o.seed = seed;
    scenario_load(R"(
        ######
        #aO  #
        ######)", o);
    scenario_play({"R"});
    ASSERT_SCENARIO_MAP(R"(
        ######
        # aO #
        ######)");
    EXPECT_EQ(last_moves(), (std::vector<move>{{1, 1, 2, 1, OBJ_PLAYER}, {2, 1, 3, 1, OBJ_BOULDER}}));
}

// A player who walks onto a teleporter is sent on in the same tick: the
// walk is a move, the beam is not, and the cell the walk ended in is empty.
TEST(MovesTeleport, TheBeamIsNoMove)
{
    scenario_load(R"(
        ########
        #a0  1 #
        ########)");
    scenario_play({"R"});
    ASSERT_EQ(game_world.map[2][1], OBJ_FREE);
    EXPECT_EQ(last_moves(), (std::vector<move>{{1, 1, 2, 1, OBJ_PLAYER}}));
}

// A boulder that lands on a monster blows it up instead of moving.
TEST(MovesBlast, ACrushIsNoMove)
{
    scenario_load(R"(
        #####
        #a=o#
        #==B#
        #####)");
    scenario_play({"."});
    EXPECT_NE(game_world.map[3][1], OBJ_FALLING_BOULDER);
    EXPECT_EQ(last_moves(), std::vector<move>{});
}

// Each tick starts a new list.
TEST(MovesTick, TheListIsEmptiedAtTheStartOfEveryTick)
{
    scenario_load(R"(
        ######
        #a.  #
        ######)");
    scenario_play({"RR."});
    EXPECT_EQ(last_moves(), std::vector<move>{});
}

// More moves than the list holds: the first ones are kept, the rest counted.
TEST(MovesFull, OverflowIsCountedNotWritten)
{
    moves_clear();
    for (int i = 0; i < MOVES_MAX + 5; i++)
        moves_note(i % 100, 0, i % 100, 1, OBJ_BOULDER);
    EXPECT_EQ(moves_count(), MOVES_MAX);
    EXPECT_EQ(moves_dropped(), 5);
    moves_clear();
    EXPECT_EQ(moves_count(), 0);
    EXPECT_EQ(moves_dropped(), 0);
}

}  // namespace
