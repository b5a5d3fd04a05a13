// When the computer players act on a danger: each strength steps out of a
// blast exactly as many ticks ahead as it looks, and acts on a danger that
// appears only after its delay.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/scenario.h"

namespace {

// Seat 0 in a corridor closed by the border; the bomb's arm (range 3)
// reaches it, and the cell below it is out of the arm. There is nothing to
// go for, so it moves only to get away.
const char *const corridor = R"(
    ######
    #a   #
    # ####
    ######)";

const int bomb_x = 3, bomb_y = 1;

void light_bomb(int fuse)
{
    bomb_owner_set(game_world, bomb_x, bomb_y, 2);
    bomb_cell_set(game_world, bomb_x, bomb_y, OBJ_BOMB);
    bomb_fuse_set(game_world, bomb_x, bomb_y, fuse);
    game_world.map.at(bomb_x, bomb_y) = OBJ_OUTSIDE;
}

struct first_move {
    int tick = -1;        // the tick its record first had a direction
    int ticks_left = -1;  // the bomb's ticks left then
    bool dead = false;
};

// Plays seat 0 at strength for n ticks; the bomb is lit with fuse at
// tick light_at.
first_move play(int strength, int light_at, int fuse, int n)
{
    scenario_options o;
    o.mode = BOMBERDASH;
    o.players = 2;
    scenario_load(corridor, o);
    player_set_bombrange(game_world, 1, 3);
    computer_set_seat(0, strength);
    computer_begin_level(6);  // EASY makes no blunder in these ticks
    first_move m;
    for (int k = 0; k < n; k++) {
        if (k == light_at)
            light_bomb(fuse);
        tick_input in = {};
        computer_fill(game_world, &in);
        if (m.tick < 0 && in.players[0].dir != 0) {
            m.tick = k;
            m.ticks_left = bomb_ticks_left(game_world, game_world.map_state_layer3.at(bomb_x, bomb_y));
        }
        game_tick_input(game_world, in);
        scenario_tick();
    }
    m.dead = player_get_dead(game_world, 0) != 0;
    computer_set_seat(0, COMPUTER_PERSON);
    return m;
}

struct strength_case {
    int strength;
    const char *name;
    int looks;  // ticks ahead it heeds a blast
    int delay;  // ticks before it acts on a danger it has just seen
};

const strength_case strengths[] = {
    {COMPUTER_EASY, "Easy", 4, 5},
    {COMPUTER_NORMAL, "Normal", 6, 3},
    {COMPUTER_HARD, "Hard", 8, 1},
    {COMPUTER_EXPERT, "Expert", 10, 0},
};

class DangerTiming : public ::testing::TestWithParam<strength_case> {};

}  // namespace

TEST_P(DangerTiming, StepsOutOfABlastAsManyTicksAheadAsItLooks)
{
    // The bomb is lit from the start, 16 ticks from going off: the seat has
    // long known it and moves when it comes into its sight, not before.
    const strength_case &c = GetParam();
    first_move m = play(c.strength, 0, 5, 24);
    ASSERT_GE(m.tick, 0) << "it never moved";
    EXPECT_EQ(m.ticks_left, c.looks);
    EXPECT_FALSE(m.dead);
}

TEST_P(DangerTiming, ActsOnANewDangerAfterItsDelay)
{
    // The bomb appears at tick 10, 7 ticks from going off: the seat acts
    // after its delay, or when the bomb comes into its sight if that is later.
    const strength_case &c = GetParam();
    first_move m = play(c.strength, 10, 14, 24);
    ASSERT_GE(m.tick, 0) << "it never moved";
    EXPECT_EQ(m.tick - 10, std::max(c.delay, 7 - c.looks));
    if (c.strength == COMPUTER_EASY) {
        EXPECT_GE(m.tick - 10, 4) << "400 ms at the least";
    }
}

INSTANTIATE_TEST_SUITE_P(Strengths, DangerTiming, ::testing::ValuesIn(strengths),
                         [](const ::testing::TestParamInfo<strength_case> &i) { return std::string(i.param.name); });
