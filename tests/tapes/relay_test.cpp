// The planner in COOP: when the walking player finds no diamond left to
// take, the walk passes to the next player, so a level whose halves are
// sealed from each other gets a win for two; alone it gets none.
#include <gtest/gtest.h>

#include <string>

#include "app/game_world.h"
#include "engine/tape_player.h"
#include "engine/world.h"
#include "search.h"
#include "support/test_dirs.h"

namespace {

// Two entries, one diamond and one exit in each half; stone between them.
// Open floor, no earth: a half is searched through in a few states.
const char *const twin_halves =
    "diamonds 2\n"
    "level 1\n"
    "###########\n"
    "#E  X#X  E#\n"
    "#    #    #\n"
    "#E  *#*  E#\n"
    "###########\n";

// The level seeds tried: the entries they give decide whether the two
// players start in different halves (seed 1 puts both in one half, seed 2
// one in each).
const uint32_t SEEDS = 3;

struct relay_fixture : ::testing::Test {
    scoped_data_dir dir;
    void SetUp() override { dir.write("levels/pack/level1.lev", twin_halves); }
    void TearDown() override { tape_player_stop(game_world); }

    // A walker who finds no diamond left searches its half through before
    // it hands on (some 60,000 states), hence the budget.
    static plan_result plan(int mode, int players, uint32_t seed, long budget = 1500000)
    {
        plan_request rq;
        rq.mappack = "pack";
        rq.level = 1;
        rq.mode = mode;
        rq.players = players;
        rq.seed = seed;
        rq.budget = budget;
        plan_result r;
        plan_level(rq, &r);
        return r;
    }

    // The ticks in which player p holds a direction.
    static int walking(const plan_result &r, int p)
    {
        int n = 0;
        for (const tick_input &in : r.ticks)
            n += in.players[p].dir != 0;
        return n;
    }
};

TEST_F(relay_fixture, TwoPlayersWinSealedHalvesInCoopEachWalkingItsOwn)
{
    int wins = 0;
    for (uint32_t seed = 1; seed <= SEEDS; seed++) {
        const plan_result r = plan(1, 2, seed);  // COOP
        if (!r.won)
            continue;
        wins++;
        EXPECT_GT(walking(r, 0), 0) << "seed " << seed;
        EXPECT_GT(walking(r, 1), 0) << "seed " << seed;
        // Player 1 walks first and hands on; player 2 finishes.
        EXPECT_EQ(r.winner, 1) << "seed " << seed;
        size_t last_first = 0, first_second = r.ticks.size();
        for (size_t k = 0; k < r.ticks.size(); k++) {
            if (r.ticks[k].players[0].dir != 0)
                last_first = k;
            if (r.ticks[k].players[1].dir != 0 && k < first_second)
                first_second = k;
        }
        EXPECT_LT(last_first, first_second) << "seed " << seed;
    }
    EXPECT_GE(wins, 1);
}

TEST_F(relay_fixture, NobodyWinsTheHalvesAloneNorPassesTheWalkOutsideCoop)
{
    // VERSUS for two needs one diamond each: the own half is enough, and
    // the walker never hands on.
    for (uint32_t seed = 1; seed <= 2; seed++) {
        EXPECT_FALSE(plan(1, 1, seed, 300000).won) << "COOP alone, seed " << seed;
        EXPECT_FALSE(plan(0, 1, seed, 300000).won) << "VERSUS alone, seed " << seed;
        const plan_result v = plan(0, 2, seed);
        ASSERT_TRUE(v.won) << v.why;
        EXPECT_EQ(walking(v, 1 - v.winner), 0) << "seed " << seed;
    }
}

}  // namespace
