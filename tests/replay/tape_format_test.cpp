// Tape files: what is written reads back the same, and whatever is wrong
// with a file (empty, cut short, foreign, newer, absurd, damaged) is refused
// with a reason, never a crash or a huge allocation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/tape.h"
#include "engine/world_hash.h"

namespace {

tape sample()
{
    tape t;
    t.mappack = "1-first-steps";
    t.level = 3;
    t.level_hash = 0x0123456789abcdefull;
    t.mode = 2;
    t.players = 2;
    t.names[0] = "ANN";
    t.names[1] = "BOB";
    t.names[2] = "P3";
    t.names[3] = "P4";
    t.switches = TAPE_CHEATS | TAPE_COMPUTER_SEAT(1);
    t.seed = 0xdeadbeef;
    t.start_totals[1] = 17;
    t.start_speedrun_set = 1;
    t.start_restart = 1;
    t.start_begin = 0;
    for (int k = 0; k < 140; k++) {
        tick_input in{};
        in.players[0].dir = (uint8_t)(k / 30 % 5);
        in.players[1].use = k % 7 == 0 ? 18 : 0;
        in.players[1].item = (uint8_t)(k / 50);
        in.frozen = k > 100 ? FREEZE_MONSTER_F : 0;
        t.ticks.push_back(in);
    }
    t.checkpoints = {{50, 11}, {100, 22}};
    t.end_reason = TAPE_END_EXIT;
    t.end_begin = 0;
    t.ends[0] = {5, 25, 1};
    t.ends[1] = {-2, 15, 0};
    t.end_checksum = 0xfeedface12345678ull;
    return t;
}

// Rewrites the trailing hash so that a change further in is what is tested.
void rehash(std::vector<unsigned char> &b)
{
    uint64_t h = hash_bytes(HASH_SEED, b.data(), b.size() - 8);
    for (int i = 0; i < 8; i++)
        b[b.size() - 8 + i] = (unsigned char)(h >> (8 * i));
}

std::string refusal(const std::vector<unsigned char> &b)
{
    tape t;
    std::string why;
    EXPECT_EQ(tape_decode(b.data(), b.size(), &t, &why), 0);
    return why;
}

}  // namespace

TEST(TapeFormat, WhatIsWrittenReadsBackTheSame)
{
    const tape t = sample();
    std::vector<unsigned char> bytes = tape_encode(t);
    ASSERT_EQ(memcmp(bytes.data(), "KORVTAPE", 8), 0);
    tape back;
    std::string why;
    ASSERT_EQ(tape_decode(bytes.data(), bytes.size(), &back, &why), 1) << why;
    EXPECT_EQ(back.mappack, t.mappack);
    EXPECT_EQ(back.level, t.level);
    EXPECT_EQ(back.level_hash, t.level_hash);
    EXPECT_EQ(back.mode, t.mode);
    EXPECT_EQ(back.players, t.players);
    for (int p = 0; p < PLAYERS_MAX; p++) {
        EXPECT_EQ(back.names[p], t.names[p]);
        EXPECT_EQ(back.start_totals[p], t.start_totals[p]);
        EXPECT_EQ(back.ends[p].score, t.ends[p].score);
        EXPECT_EQ(back.ends[p].total_score, t.ends[p].total_score);
        EXPECT_EQ(back.ends[p].success, t.ends[p].success);
    }
    EXPECT_EQ(back.switches, t.switches);
    EXPECT_EQ(back.seed, t.seed);
    EXPECT_EQ(back.start_speedrun_set, 1);
    EXPECT_EQ(back.start_restart, 1);
    EXPECT_EQ(back.start_begin, 0);
    ASSERT_EQ(back.ticks.size(), t.ticks.size());
    for (size_t k = 0; k < t.ticks.size(); k++)
        ASSERT_TRUE(back.ticks[k] == t.ticks[k]) << "tick " << k;
    ASSERT_EQ(back.checkpoints.size(), 2u);
    EXPECT_EQ(back.checkpoints[1].tick, 100u);
    EXPECT_EQ(back.checkpoints[1].checksum, 22u);
    EXPECT_EQ(back.end_reason, TAPE_END_EXIT);
    EXPECT_EQ(back.end_checksum, t.end_checksum);
    // The same tape gives the same bytes.
    EXPECT_EQ(tape_encode(back), bytes);

    // Held keys repeat: the records are stored as runs, so a minute of one
    // key held takes a few bytes, not a record a tick.
    tape held = sample();
    held.ticks.assign(600, held.ticks[40]);
    held.checkpoints.clear();
    EXPECT_LT(tape_encode(held).size(), 200u);
}

// A run holds at most 65,535 equal ticks: a player standing still for
// hours reads back with every tick, whatever the run lengths come to.
TEST(TapeFormat, LongRunsOfEqualTicksReadBackWhole)
{
    const tape base = sample();
    const tick_input still = base.ticks[0];
    tick_input moved = still;
    moved.players[0].dir = 3;
    for (size_t equal : {65535u, 65536u, 65537u, 131070u, 131071u, 131072u, 200000u}) {
        SCOPED_TRACE(std::to_string(equal) + " equal ticks");
        tape t = base;
        t.ticks.assign(equal, still);
        t.ticks.push_back(moved);
        t.checkpoints.clear();
        std::vector<unsigned char> bytes = tape_encode(t);
        tape back;
        std::string why;
        ASSERT_EQ(tape_decode(bytes.data(), bytes.size(), &back, &why), 1) << why;
        ASSERT_EQ(back.ticks.size(), t.ticks.size());
        EXPECT_TRUE(back.ticks[equal - 1] == still);
        EXPECT_TRUE(back.ticks[equal] == moved);
        EXPECT_EQ(tape_encode(back), bytes);
    }
}

TEST(TapeFormat, BadFilesAreRefusedWithAReason)
{
    const std::vector<unsigned char> good = tape_encode(sample());
    struct bad_case {
        const char *name;
        std::vector<unsigned char> bytes;
        const char *reason;  // a part of the reason given
    };
    std::vector<bad_case> cases;
    cases.push_back({"empty", {}, "empty"});
    cases.push_back({"foreign", std::vector<unsigned char>(good.size(), 'x'), "magic"});
    {
        auto b = good;
        b[8] = TAPE_VERSION + 1;  // a version after this one
        rehash(b);
        cases.push_back({"newer", b, "newer version"});
    }
    {
        auto b = good;
        b.back() ^= 1;
        cases.push_back({"damaged", b, "damaged"});
    }
    {
        auto b = good;
        b.push_back(0);
        cases.push_back({"longer", b, "after the end"});
    }
    {
        // The tick count (after the 12-byte head, the mappack name, the
        // level fields and the names) made absurd.
        auto b = good;
        size_t at = 12 + 1 + 13 + 4 + 8 + 1 + 1 + 4 + 3 + 3 + 2 + 2 + 1 + 4 + 16 + 3;
        b[at + 3] = 0x7f;
        rehash(b);
        cases.push_back({"absurd ticks", b, "absurd"});
    }
    {
        auto b = good;
        b[12 + 1 + 13 + 4 + 8] = 9;  // mode 9
        rehash(b);
        cases.push_back({"mode", b, "game mode"});
    }
    {
        auto b = good;
        b[12 + 1 + 13 + 4 + 8 + 1 + 1 + 14] = 0x40;  // a switch no game has
        rehash(b);
        cases.push_back({"switches", b, "bad switches"});
    }
    {
        auto b = good;
        b[12] = 200;  // a mappack name longer than any
        rehash(b);
        cases.push_back({"long name", b, "too long"});
    }
    for (const bad_case &c : cases) {
        std::string why = refusal(c.bytes);
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
    // Every cut of a good file is refused, whatever the length.
    for (size_t n = 0; n < good.size(); n++) {
        std::vector<unsigned char> cut(good.begin(), good.begin() + (long)n);
        tape t;
        std::string why;
        ASSERT_EQ(tape_decode(cut.data(), cut.size(), &t, &why), 0) << n;
        ASSERT_FALSE(why.empty()) << n;
    }
}

TEST(TapeFormat, RecordsOutOfRangeAreRefused)
{
    struct field {
        const char *name;
        void (*spoil)(tick_input &);
    } fields[] = {
        {"direction 5", [](tick_input &in) { in.players[2].dir = 5; }},
        {"use past the items", [](tick_input &in) { in.players[0].use = 200; }},
        {"item 11", [](tick_input &in) { in.players[3].item = PLAYER_ITEMS; }},
        {"freeze bit 4", [](tick_input &in) { in.frozen = 16; }},
    };
    for (const field &f : fields) {
        tape t = sample();
        f.spoil(t.ticks[70]);
        std::vector<unsigned char> b = tape_encode(t);
        EXPECT_NE(refusal(b).find("out of range"), std::string::npos) << f.name;
    }
}

TEST(TapeFormat, FilesThatCannotBeReadSayWhy)
{
    tape t;
    std::string why;
    EXPECT_EQ(tape_read_file("/nonexistent/korvadel.tape", &t, &why), 0);
    EXPECT_NE(why.find("No such file"), std::string::npos) << why;
    EXPECT_EQ(tape_read_file("/", &t, &why), 0);
    EXPECT_NE(why.find("directory"), std::string::npos) << why;
}
