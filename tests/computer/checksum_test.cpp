// The computer players make the same moves on every build: their records
// over a set of games, hashed, are a committed number. Another compiler or
// standard library that orders a choice differently plays another game and
// fails here. (When the players are changed on purpose, the number is
// written anew from this test's message.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "computer/game_runner.h"
#include "engine/computer/computer.h"
#include "engine/objects.h"

namespace {

struct checked_game {
    const char *pack;
    int level, mode, players;
    int seats[4];
};

// Every mode and every strength, the seats mixed.
const checked_game games[] = {
    {"1-first-steps", 3, VERSUS, 2, {COMPUTER_EASY, COMPUTER_EXPERT, 0, 0}},
    {"5-deep-mines", 2, COOP, 3, {COMPUTER_NORMAL, COMPUTER_HARD, COMPUTER_EASY, 0}},
    {"5-deep-mines", 8, VERSUS, 4, {COMPUTER_HARD, COMPUTER_HARD, COMPUTER_EXPERT, COMPUTER_NORMAL}},
    {"6-race-tracks", 2, RACE, 2, {COMPUTER_HARD, COMPUTER_NORMAL, 0, 0}},
    {"1-first-steps", 7, SPEEDRUN, 1, {COMPUTER_EXPERT, 0, 0, 0}},
    {"7-arenas", 3, BOMBERDASH, 4, {COMPUTER_EASY, COMPUTER_NORMAL, COMPUTER_HARD, COMPUTER_EXPERT}},
};

const uint64_t committed = 0x4276dd45478abed2ull;

uint64_t fnv(uint64_t h, uint8_t byte) { return (h ^ byte) * 0x100000001b3ull; }

}  // namespace

TEST(ComputerChecksum, TheRecordsOfASetOfGamesAreTheCommittedOnes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    int ticks = 0;
    for (const checked_game &g : games) {
        game_setup s;
        s.pack = g.pack;
        s.level = g.level;
        s.mode = g.mode;
        s.players = g.players;
        for (int p = 0; p < 4; p++)
            s.seats[p] = g.seats[p];
        s.seed = 77;
        s.max_ticks = 600;
        game_outcome o = play_game(s);
        ASSERT_TRUE(o.why.empty()) << g.pack << " " << g.level << ": " << o.why;
        for (const tick_input &in : o.inputs)
            for (int p = 0; p < g.players; p++) {
                h = fnv(h, in.players[p].dir);
                h = fnv(h, in.players[p].use);
                h = fnv(h, in.players[p].item);
            }
        ticks += (int)o.inputs.size();
    }
    EXPECT_GT(ticks, 600);
    char got[32];
    snprintf(got, sizeof got, "0x%016llxull", (unsigned long long)h);
    EXPECT_EQ(h, committed) << "the records hash to " << got << " over " << ticks << " ticks";
}
