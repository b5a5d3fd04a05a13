// Utilities: trimming, key=value lines, bounded random numbers, sorting.
#include <gtest/gtest.h>

#include <climits>
#include <sys/resource.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/utils.h"
#include "engine/world.h"
#include "support/seed.h"

// Runs the text, number and sort helpers over tables of inputs and picked edge values. Each test
// makes its own buffers, and the random test calls test_seed before it draws from
// game_world.random, so its counts repeat from run to run. Where a helper hands back a pointer,
// the address is checked as well as the text.
TEST(UtilsTrim, CasesFromATable)
{
    struct row {
        const char *in;
        const char *out;
    } rows[] = {
        {" \t \n", ""}, {"", ""}, {"  ab c \r\n", "ab c"}, {"x", "x"}, {"\va b\f", "a b"},
    };
    for (const row &r : rows) {
        char buf[64];
        strcpy(buf, r.in);
        char *t = utils_trim(buf);
        EXPECT_STREQ(t, r.out) << "input '" << r.in << "'";
        EXPECT_GE(t, buf);
        EXPECT_LT(t, buf + sizeof buf);
    }
}

TEST(UtilsGetParam, DiamondsLines)
{
    struct row {
        const char *line;
        int result;
        int value;  // value afterwards; 99 = untouched
    } rows[] = {
        {"diamonds 12", 1, 12}, {"diamonds=12", 1, 12}, {"diamonds", 0, 99},  {"diamonds x", 1, 0},
        {"diamondsx 3", 0, 99}, {"diamonds -7", 1, 7},  {"diamonds 4 5", 1, 4}, {"diamonds3", 1, 3},
        {"Diamonds 3", 0, 99},  {"diamonds\t9", 1, 9},
    };
    for (const row &r : rows) {
        // Reset for each row, so a 99 left over shows that nothing was stored. A key with a
        // separator but no number still counts as found: "diamonds x" gives 1 and stores 0. A
        // minus sign is dropped, so -7 reads as 7.
        int v = 99;
        EXPECT_EQ(utils_get_param(r.line, "diamonds", &v), r.result) << r.line;
        EXPECT_EQ(v, r.value) << r.line;
    }
}

TEST(UtilsGetParam, LevelKeyRule)
{
    int v = 0;
    EXPECT_EQ(utils_get_param("level 3", "level", &v), 1);
    EXPECT_EQ(utils_get_param("level=3", "level", &v), 1);
    EXPECT_EQ(utils_get_param("level3", "level", &v), 1);
    // Digits may follow the key directly but letters may not, or this line would be taken for a
    // level.
    EXPECT_EQ(utils_get_param("leveldesigner=Ann", "level", &v), 0);
    EXPECT_EQ(utils_get_param("level", "level", &v), 0);
}

TEST(UtilsGetParam, LongDigitRunSaturatesInsteadOfOverflowing)
{
    int v = 0;
    EXPECT_EQ(utils_get_param("diamonds 99999999999999999999999", "diamonds", &v), 1);
    EXPECT_EQ(v, INT_MAX);
    EXPECT_EQ(utils_get_param("diamonds 2147483647", "diamonds", &v), 1);
    EXPECT_EQ(v, INT_MAX);
    // One below INT_MAX must come through exactly, so the clamp cannot start early.
    EXPECT_EQ(utils_get_param("diamonds 2147483646", "diamonds", &v), 1);
    EXPECT_EQ(v, 2147483646);
}

TEST(UtilsGetParamStr, ValuePointsIntoTheLine)
{
    char a[] = "leveldesigner==Bob";
    char *v = nullptr;
    EXPECT_EQ(utils_get_param_str(a, "leveldesigner", &v), 1);
    EXPECT_STREQ(v, "Bob");
    // The key has 13 letters and both equals signs are skipped: 13 + 2 = 15.
    EXPECT_EQ(v, a + 15);

    char b[] = "leveldesigner=";
    EXPECT_EQ(utils_get_param_str(b, "leveldesigner", &v), 1);
    EXPECT_STREQ(v, "");

    char c[] = "leveldesigner Ann";
    EXPECT_EQ(utils_get_param_str(c, "leveldesigner", &v), 1);
    // A space may follow the key too but, unlike an equals sign, it stays in the value.
    EXPECT_STREQ(v, " Ann");

    char d[] = "leveldesignerX";
    char *untouched = d;
    v = untouched;
    EXPECT_EQ(utils_get_param_str(d, "leveldesigner", &v), 0);
    EXPECT_EQ(v, untouched);
}

TEST(UtilsRnd, StaysInRangeAndSpreadsEvenly)
{
    test_seed(1234);
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 30000; i++) {
        int r = utils_rnd(game_world.random, 3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        counts[r]++;
    }
    // 30000 draws over 3 values give about 10000 each; the band leaves 1000 either way.
    for (int c : counts) {
        EXPECT_GT(c, 9000);
        EXPECT_LT(c, 11000);
    }
    EXPECT_EQ(utils_rnd(game_world.random, 0), 0);
    EXPECT_EQ(utils_rnd(game_world.random, -5), 0);
    EXPECT_EQ(utils_rnd(game_world.random, 1), 0);
}

TEST(UtilsSortarray, ByteOrderSwappingContents)
{
    char bufs[5][260] = {"b", "B", "a", "10", "9"};
    char *ptrs[5];
    for (int i = 0; i < 5; i++)
        ptrs[i] = bufs[i];
    sortarray(ptrs, 5);
    // Order by byte value: "10" comes before "9", and capitals before small letters.
    const char *want[] = {"10", "9", "B", "a", "b"};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(ptrs[i], bufs[i]) << "pointers keep their places";
        EXPECT_STREQ(bufs[i], want[i]);
    }
}

TEST(UtilsFullname, DataPrefixInOneBuffer)
{
    char *a = utils_fullname("gfx/empty.jpg");
    EXPECT_STREQ(a, "data/gfx/empty.jpg");
    // This call reuses the buffer behind a, so a's text has to be checked before it.
    char *b = utils_fullname("korvadel.cfg");
    EXPECT_EQ(a, b);
    EXPECT_STREQ(b, "data/korvadel.cfg");
    std::string longname(3000, 'x');
    char *c = utils_fullname(longname.c_str());
    // 5 + 3000 characters are cut to 1023, which leaves room for the final zero byte.
    EXPECT_EQ(strlen(c), 1023u) << "cut to the buffer, never past it";
}

