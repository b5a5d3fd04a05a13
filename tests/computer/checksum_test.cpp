// The computer players make the same moves on every build: their records
// over a set of games, hashed, are a committed number. Another compiler or
// standard library that orders a choice differently plays another game and
// fails here. (When the players are changed on purpose, the number is
// written anew from this test's message.)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "computer/tournament.h"
#include "engine/computer/computer.h"
#include "engine/objects.h"

namespace {

const uint64_t committed = 0x5961e2797865d591ull;

}  // namespace

TEST(ComputerChecksum, TheRecordsOfASetOfGamesAreTheCommittedOnes)
{
    int ticks = 0;
    std::string why;
    uint64_t h = computer_records_checksum(&ticks, &why);
    ASSERT_TRUE(why.empty()) << why;
    EXPECT_GT(ticks, 600);
    char got[32];
    snprintf(got, sizeof got, "0x%016llxull", (unsigned long long)h);
    EXPECT_EQ(h, committed) << "the records hash to " << got << " over " << ticks << " ticks";
}
