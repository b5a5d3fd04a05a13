// The SPEEDRUN times table: its file read strictly (a damaged file is an
// empty table and one line), runs put in order, written atomically.
#include <gtest/gtest.h>

#include <string>

#include "engine/times_file.h"
#include "support/test_dirs.h"

namespace {

// Parses an image from memory. Pass why only for an image that should fail, since text starts out
// unset and is copied whatever the result.
times_table parsed(const std::string &image, int *result, std::string *why = nullptr)
{
    times_table t;
    t.rows_num = 5;  // whatever was there goes
    char text[80];
    *result = times_parse(image.data(), image.size(), &t, text, sizeof text);
    if (why != nullptr)
        *why = text;
    return t;
}

}  // namespace

TEST(TimesFile, GoodFilesReadAsWritten)
{
    // Two runs of 46 ticks show that equal times are in order. The name is the rest of the line,
    // so it may hold spaces.
    const std::string image = "korvadel times 1\n46 0 ANN\n46 1 BOB THE SECOND\n194 0 CY\n";
    int result = -1;
    times_table t = parsed(image, &result);
    ASSERT_EQ(result, 0);
    ASSERT_EQ(t.rows_num, 3);
    EXPECT_EQ(t.rows[1].ticks, 46);
    EXPECT_EQ(t.rows[1].cpu, 1);
    EXPECT_STREQ(t.rows[1].name, "BOB THE SECOND");
    EXPECT_STREQ(t.rows[2].name, "CY");
    // One byte more than the largest file, for the closing null, which the returned length does
    // not count.
    char out[TIMES_FILE_MAX + 1];
    EXPECT_EQ(times_format(t, out, sizeof out), image.size());
    EXPECT_EQ(std::string(out), image);
    // An empty table is the header alone.
    EXPECT_EQ(parsed("korvadel times 1\n", &result).rows_num, 0);
    EXPECT_EQ(result, 0);
}

TEST(TimesFile, DamagedFilesAreEmptyTablesWithAReason)
{
    const std::string head = "korvadel times 1\n";
    std::string eleven = head;
    for (int i = 0; i < 11; i++)
        eleven += std::to_string(10 + i) + " 0 P\n";
    // Each image has one thing wrong, and the reason must name the line and the field. The second
    // space in "12  0 ANN" leaves the computer mark empty. The last image is refused for its size
    // before its lines are read, so its reason has no line number.
    const struct {
        std::string image, why;
    } cases[] = {
        {"", "line 1: not a times file"},
        {"korvadel times 2\n", "line 1: not a times file"},
        {"korvadel times 1", "line 1: not a times file"},
        {head + "12 0 ANN", "line 2: no end of line"},
        {head + "0 0 ANN\n", "line 2: bad time"},
        {head + "-5 0 ANN\n", "line 2: bad time"},
        {head + "012 0 ANN\n", "line 2: bad time"},
        {head + "10000000 0 ANN\n", "line 2: bad time"},
        {head + "12  0 ANN\n", "line 2: bad computer mark"},
        {head + "12 2 ANN\n", "line 2: bad computer mark"},
        {head + "12 0 \n", "line 2: bad name length"},
        {head + "12 0 " + std::string(64, 'A') + "\n", "line 2: bad name length"},
        {head + "12 0 AN\tN\n", "line 2: bad character in name"},
        {head + "12 0 AN\rN\n", "line 2: bad character in name"},
        {head + "20 0 ANN\n12 0 BOB\n", "line 3: runs out of order"},
        {eleven, "line 12: more than 10 runs"},
        {head + std::string(TIMES_FILE_MAX, '\n'), "longer than 2048 bytes"},
    };
    for (const auto &c : cases) {
        // Starts at 0, so the -1 below has to come from the parser.
        int result = 0;
        std::string why;
        times_table t = parsed(c.image, &result, &why);
        EXPECT_EQ(result, -1) << c.why;
        EXPECT_EQ(t.rows_num, 0) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

TEST(TimesFile, RunsTakeTheirPlaceAndTheSlowestDropsOut)
{
    // times_add returns the row the run took, counted from 0, or -1 if it was not entered. BOB's
    // 30 moves ANN's 50 down to row 1, so CY's 50 goes to row 2.
    times_table t;
    EXPECT_EQ(times_add(t, "ANN", 50, 0), 0);
    EXPECT_EQ(times_add(t, "BOB", 30, 1), 0);
    EXPECT_EQ(times_add(t, "CY", 50, 0), 2) << "after the runs as fast";
    // Seven more runs, 60 to 66, fill the ten rows.
    for (int i = 0; i < 7; i++)
        times_add(t, "DEE", 60 + i, 0);
    ASSERT_EQ(t.rows_num, TIMES_ROWS);
    EXPECT_EQ(times_add(t, "LATE", 99, 0), -1) << "not among the ten";
    // 31 goes in just after BOB's 30 and pushes out the 66, which leaves 65 as the slowest.
    EXPECT_EQ(times_add(t, "FAST", 31, 0), 1);
    EXPECT_EQ(t.rows_num, TIMES_ROWS);
    EXPECT_EQ(t.rows[TIMES_ROWS - 1].ticks, 65) << "the slowest went";
    // A time of 0 and an empty name are refused here because the parser would reject a file that
    // held them.
    EXPECT_EQ(times_add(t, "BAD", 0, 0), -1);
    EXPECT_EQ(times_add(t, "", 10, 0), -1);
    // What is added always reads back.
    EXPECT_EQ(times_add(t, "TAB\tNAME", 1, 0), 0);
    EXPECT_STREQ(t.rows[0].name, "TAB?NAME");
    char out[TIMES_FILE_MAX + 1];
    const size_t n = times_format(t, out, sizeof out);
    times_table back;
    // The parser takes a null buffer of size 0 from a caller that does not want the reason.
    ASSERT_EQ(times_parse(out, n, &back, nullptr, 0), 0);
    EXPECT_EQ(back.rows_num, TIMES_ROWS);
}

TEST(TimesFile, SavedAtomicallyAndADamagedFileGivesOneLine)
{
    scoped_data_dir dir;
    dir.write("levels/pack/level3.lev", "");
    times_table t;
    times_add(t, "ANN", 46, 0);
    times_add(t, "BOB", 194, 1);
    ASSERT_EQ(times_save("pack", 3, t), 0);
    EXPECT_EQ(dir.read("levels/pack/level3_2.times"), "korvadel times 1\n46 0 ANN\n194 1 BOB\n");
    // The temporary file must be gone once the save has succeeded.
    EXPECT_FALSE(dir.exists("levels/pack/level3_2.times.tmp"));
    times_table back;
    testing::internal::CaptureStderr();
    times_load("pack", 3, &back);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(back.rows_num, 2);
    // No file: an empty table, nothing said.
    testing::internal::CaptureStderr();
    // back still holds the two runs loaded before, so 0 rows shows that a missing file empties the
    // table.
    times_load("pack", 4, &back);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(back.rows_num, 0);
    dir.write("levels/pack/level3_2.times", "korvadel times 1\n46 0 ANN\nrubbish\n");
    testing::internal::CaptureStderr();
    times_load("pack", 3, &back);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(back.rows_num, 0);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("level3_2.times: damaged (line 3: bad time)"), std::string::npos) << said;
}

TEST(TimesFile, ClockTextIsMinutesSecondsTenths)
{
    const struct {
        int ticks;
        const char *text;
    } cases[] = {{0, "00:00.0"}, {-3, "00:00.0"}, {9, "00:00.9"}, {10, "00:01.0"}, {599, "00:59.9"},
                 {600, "01:00.0"}, {6123, "10:12.3"}, {60000, "100:00.0"}};
    // Ten ticks make a second: 6123 ticks are 612 seconds and 3 tenths, or 10:12.3. Negative ticks
    // show as zero. Minutes do not turn into hours and may take three digits, as in 100:00.0.
    for (const auto &c : cases) {
        char out[16];
        times_clock_text(c.ticks, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.ticks;
    }
}
