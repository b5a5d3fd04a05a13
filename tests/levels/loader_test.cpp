// The level file reader: parameter lines, the character table, the border,
// row lengths and map endings, diamond targets, RACE copies and every refusal.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "app/game_world.h"
#include "engine/objects.h"
#include "levels/levels_support.h"
#include "support/seed.h"

namespace {

// The tests share the global game_world, so SetUp puts mode and random seed back before each one.
// A test that needs another mode, such as RACE, sets it itself before it reads a text.
class LoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        levels_setup(VERSUS, 1);
        // Diamond colours are drawn at random while a map is read, so a fixed seed keeps the runs
        // repeatable.
        test_seed(7);
    }
};

// The expected contents of one cell, one number for each parallel grid of the world. A 0 in layer2
// or layer3 means nothing lies in that layer; state2 is the digit of a teleporter, and holder is
// the value kept for the player who holds the object.
struct cell_row {
    std::string ch;
    int base, state, layer2, state2, layer3, state3, amount, holder;
};

// The same small map is read once per row, with the character under test at column 2, row 2. All
// grids are compared, not only the base, because one character can fill several: "7" leaves the
// base free and puts a teleporter with state 7 into layer 2, while "I" and "i" differ both in base
// and in the state of the bomb in layer 3.
TEST_F(LoaderTest, CharacterTable)
{
    const cell_row rows[] = {
        {"w", OBJ_OUTSIDE, 0, 0, 0, 0, 0, 0, 0},
        {" ", OBJ_FREE, 0, 0, 0, 0, 0, 0, 0},
        {"#", OBJ_BORDER, 0, 0, 0, 0, 0, 0, 0},
        {".", OBJ_DIRT, 0, 0, 0, 0, 0, 0, 0},
        {"=", OBJ_WALL, 0, 0, 0, 0, 0, 0, 0},
        {"O", OBJ_BOULDER, 0, 0, 0, 0, 0, 0, 0},
        {"E", OBJ_ENTRY, 0, 0, 0, 0, 0, 0, 0},
        {"X", OBJ_EXIT, 0, 0, 0, 0, 0, 0, 0},
        {"B", OBJ_MONSTER_B, 3, 0, 0, 0, 0, 0, 0},
        {"F", OBJ_MONSTER_F, 1, 0, 0, 0, 0, 0, 0},
        {"M", OBJ_MONSTER_M, 3, 0, 0, 0, 0, 0, 0},
        {"m", OBJ_MONSTER_SMALL_M, 1, 0, 0, 0, 0, 0, 0},
        {"G", OBJ_DIAMOND_GENERATOR, 0, 0, 0, 0, 0, 30, 0},
        {"S", OBJ_BOULDER_GENERATOR, 0, 0, 0, 0, 0, 30, 0},
        {"R", OBJ_MOWER, 0, 0, 0, 0, 0, 0, 1000},
        {"0", OBJ_FREE, 0, OBJ_TELEPORTER, 0, 0, 0, 0, 0},
        {"7", OBJ_FREE, 0, OBJ_TELEPORTER, 7, 0, 0, 0, 0},
        {"9", OBJ_FREE, 0, OBJ_TELEPORTER, 9, 0, 0, 0, 0},
        {"I", OBJ_OUTSIDE, 0, 0, 0, OBJ_BOMB, 1, 0, 0},
        {"i", OBJ_FREE, 0, 0, 0, OBJ_BOMB, 0, 0, 0},
        // Everything else is border: letters not in the table, bytes above
        // 'w', control bytes and bytes of 128 and more.
        {"x", OBJ_BORDER, 0, 0, 0, 0, 0, 0, 0},
        {"~", OBJ_BORDER, 0, 0, 0, 0, 0, 0, 0},
        {"e", OBJ_BORDER, 0, 0, 0, 0, 0, 0, 0},
        {"\r", OBJ_BORDER, 0, 0, 0, 0, 0, 0, 0},
        {"\x80", OBJ_BORDER, 0, 0, 0, 0, 0, 0, 0},
        {"\xff", OBJ_BORDER, 0, 0, 0, 0, 0, 0, 0},
        {"\xe9", OBJ_BORDER, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const cell_row &r : rows) {
        // The cast matters where char is signed: the byte 0x80 is then reported as 128 and not as
        // -128.
        SCOPED_TRACE("character code " + std::to_string((unsigned char)r.ch[0]));
        read_level_text(map_with_cell(r.ch));
        EXPECT_EQ(game_world.level_w, 7);
        EXPECT_EQ(game_world.level_h, 4);
        // The grids are indexed by column first and row second, here and in all tests below.
        EXPECT_EQ(game_world.map[2][2], r.base);
        EXPECT_EQ(game_world.map_state[2][2], r.state);
        EXPECT_EQ(game_world.map_layer2[2][2], r.layer2);
        EXPECT_EQ(game_world.map_state_layer2[2][2], r.state2);
        EXPECT_EQ(game_world.map_layer3[2][2], r.layer3);
        EXPECT_EQ(game_world.map_state_layer3[2][2], r.state3);
        EXPECT_EQ(game_world.map_generate_amount[2][2], r.amount);
        EXPECT_EQ(game_world.map_object_hold_by_player[2][2], r.holder);
        // Reads follow each other in one world, so a count of 1 for "0", "7" and "9" in turn also
        // shows that the teleporter list starts anew with each map. Without that the third digit
        // would give 3.
        EXPECT_EQ(game_world.teleporters_num, r.layer2 == OBJ_TELEPORTER ? 1 : 0);
        if (r.layer2 == OBJ_TELEPORTER) {
            EXPECT_EQ(game_world.teleporters[0].x, 2);
            EXPECT_EQ(game_world.teleporters[0].y, 2);
            EXPECT_EQ(game_world.teleporters[0].state, r.state2);
        }
    }
}

// The test finds the expected colour by drawing it itself, then sets the seed back so that the
// read draws the same number. It therefore holds only while the diamond's colour is the first draw
// a read makes.
TEST_F(LoaderTest, DiamondColourByMode)
{
    const int modes[] = {VERSUS, COOP, BOMBERDASH, SPEEDRUN};
    for (int mode : modes) {
        SCOPED_TRACE(mode);
        game_world.mode_ID = mode;
        // Seeding again inside the loop makes the modes independent of how many numbers the
        // previous read used.
        test_seed(11);
        const int drawn = game_random_next(game_world.random) % 5;
        test_seed(11);
        read_level_text(map_with_cell("*"));
        EXPECT_EQ(game_world.map[2][2], OBJ_DIAMOND);
        // SPEEDRUN gives the fixed colour 4 whatever the generator yields; the other three modes
        // take the drawn one, 0 to 4.
        EXPECT_EQ(game_world.map_state[2][2], mode == SPEEDRUN ? 4 : drawn);
    }
}

// Reads a complete file from disk instead of a text built in the test, and samples the designer,
// the target, the size and single cells from it.
TEST_F(LoaderTest, ExampleFile)
{
    read_fixture("example.lev");
    EXPECT_STREQ(get_leveldesigner(game_world), "Maren Holt");
    EXPECT_EQ(game_world.diamonds, 6);
    EXPECT_EQ(game_world.level_w, 10);
    EXPECT_EQ(game_world.level_h, 6);
    EXPECT_EQ(game_world.map[1][1], OBJ_ENTRY);
    EXPECT_EQ(game_world.map[8][2], OBJ_DIAMOND_GENERATOR);
    EXPECT_EQ(game_world.map[7][4], OBJ_EXIT);
    EXPECT_EQ(game_world.teleporters_num, 2);
    EXPECT_EQ(game_world.teleporters[1].x, 6);
    EXPECT_EQ(game_world.teleporters[1].y, 3);
    EXPECT_EQ(game_world.teleporters[1].state, 1);
    EXPECT_EQ(game_world.teleporter_state, 1);
}

// The outermost cells are forced to border after their characters have been read, with exits and
// generators as the exceptions. Only the base layer is replaced. The map is 8 by 4, so the ring is
// columns 0 and 7 and rows 0 and 3.
TEST_F(LoaderTest, BorderRing)
{
    read_fixture("ring.lev");
    // The cell coordinates below make sense only for this size, hence ASSERT, which ends the test
    // at once, in place of EXPECT.
    ASSERT_EQ(game_world.level_w, 8);
    ASSERT_EQ(game_world.level_h, 4);
    struct ring_cell {
        int x, y, base;
    };
    const ring_cell cells[] = {
        {1, 0, OBJ_BORDER},            // an entry on the ring vanishes
        {2, 0, OBJ_BORDER},            // a teleporter digit: base becomes border
        {3, 0, OBJ_EXIT},              // exits stay
        {4, 0, OBJ_DIAMOND_GENERATOR}, // generators stay
        {5, 0, OBJ_BOULDER_GENERATOR},
        {6, 0, OBJ_BORDER},
        {7, 0, OBJ_BORDER},
        {0, 1, OBJ_BORDER},
        {7, 1, OBJ_BORDER},
        {0, 3, OBJ_BORDER},
        {2, 3, OBJ_EXIT},
        {6, 3, OBJ_BORDER},
        // inside stays as read
        {1, 1, OBJ_DIRT},
        {2, 1, OBJ_ENTRY},
        {6, 2, OBJ_WALL},
        {1, 3, OBJ_BORDER},
    };
    // Naming the cell in the message is needed because all cells are compared by one and the same
    // line.
    for (const ring_cell &c : cells)
        EXPECT_EQ(game_world.map[c.x][c.y], c.base) << c.x << "x" << c.y;
    // The other layers of ring cells keep what the character gave them.
    EXPECT_EQ(game_world.map_layer2[2][0], OBJ_TELEPORTER);
    // The second teleporter sits on the bottom row at column 6. It keeps its state 1 and its place
    // in the list, although the base under it is now border.
    EXPECT_EQ(game_world.map_layer2[6][3], OBJ_TELEPORTER);
    EXPECT_EQ(game_world.map_state_layer2[6][3], 1);
    EXPECT_EQ(game_world.teleporters_num, 2);
    EXPECT_EQ(game_world.teleporters[0].x, 2);
    EXPECT_EQ(game_world.teleporters[0].y, 0);
    // The top right corner came from an "I" and the bottom left one from an "i", as the states 1
    // and 0 show. Their bases, outside and free, have become border while the bombs remain.
    EXPECT_EQ(game_world.map_layer3[7][0], OBJ_BOMB);
    EXPECT_EQ(game_world.map_state_layer3[7][0], 1);
    EXPECT_EQ(game_world.map_layer3[0][3], OBJ_BOMB);
    EXPECT_EQ(game_world.map_state_layer3[0][3], 0);
    EXPECT_EQ(game_world.map_generate_amount[4][0], 30);
}

// The first row sets the width for the whole map, measured after blanks and tabs are trimmed from
// both ends. Later rows are trimmed the same way, then cut or filled up to that width. The two E
// of the second row and the two of the third make the four entries a map needs, so the text is not
// refused.
TEST_F(LoaderTest, ShortLongAndBlankPaddedRows)
{
    read_level_text("diamonds 1\nlevel 1\n"
                    "  #####   \n"   // width 5: leading blanks shift, trailing ones are cut
                    "#EE\n"          // short: the rest is outside
                    "#EEX#....\n"    // long: cut at the width
                    "\t#. \t\n"      // shifted left, and short after trimming
                    "#####\n");
    EXPECT_EQ(game_world.level_w, 5);
    EXPECT_EQ(game_world.level_h, 5);
    EXPECT_EQ(game_world.map[0][1], OBJ_BORDER);
    EXPECT_EQ(game_world.map[2][1], OBJ_ENTRY);
    // The row "#EE" ends at column 2. Column 3 is filled as outside, and column 4 would be too if
    // it did not belong to the ring.
    EXPECT_EQ(game_world.map[3][1], OBJ_OUTSIDE);
    EXPECT_EQ(game_world.map[4][1], OBJ_BORDER); // ring
    EXPECT_EQ(game_world.map[3][2], OBJ_EXIT);
    EXPECT_EQ(game_world.map[5][2], OBJ_BORDER); // never written: past the width
    EXPECT_EQ(game_world.map[1][3], OBJ_DIRT);
    EXPECT_EQ(game_world.map[2][3], OBJ_OUTSIDE);
    EXPECT_EQ(game_world.map[3][3], OBJ_OUTSIDE);
}

// A map ends at the end of the file or at a line that is empty once trimmed, and parameter lines
// are accepted again after it. All cases hold the same 5 by 4 map, so size and cells must come out
// equal whatever follows the last row.
TEST_F(LoaderTest, MapEndings)
{
    // Four entries and one exit, the least a map may have. The last row has no line feed, so that
    // each case can add its own ending.
    const std::string rows = "#####\n#EEX#\n#EE.#\n#####";
    struct ending {
        const char *name;
        std::string text;
        int h;
        const char *designer;
        int diamonds;
    };
    // The designer goes back to "none" with each read: the blank row case follows the one that set
    // "Bo" and names nobody. In the CR LF case a carriage return that was not trimmed would make
    // the first row 6 wide instead of 5. In the last case the later name replaces "A", and the
    // doubled equals sign does not become part of it.
    const ending cases[] = {
        {"end of file, no line feed", "diamonds 3\nlevel 1\n" + rows, 4, "none", 3},
        {"line feed at the end", "diamonds 3\nlevel 1\n" + rows + "\n", 4, "none", 3},
        {"blank line at the end", "diamonds 3\nlevel 1\n" + rows + "\n\n", 4, "none", 3},
        {"parameters after a blank line", "level 1\n" + rows + "\n\nleveldesigner=Bo\ndiamonds 9\n", 4, "Bo", 9},
        {"a row of blanks ends the map", "level 1\n" + rows + "\n   \t \ndiamonds 2\n", 4, "none", 2},
        {"CR LF line ends", "diamonds 3\r\nlevel 1\r\n#####\r\n#EEX#\r\n#EE.#\r\n#####\r\n\r\nleveldesigner=Cy\r\n", 4,
         "Cy", 3},
        {"designer given twice", "leveldesigner=A\nlevel 1\n" + rows + "\n\nleveldesigner==B\ndiamonds 1\n", 4, "B", 1},
    };
    for (const ending &c : cases) {
        SCOPED_TRACE(c.name);
        // An impossible value, so that a read which leaves the target alone cannot pass with the 3
        // of the case before.
        game_world.diamonds = -1;
        testing::internal::CaptureStderr();
        read_level_text(c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(game_world.level_w, 5);
        EXPECT_EQ(game_world.level_h, c.h);
        EXPECT_EQ(game_world.map[3][1], OBJ_EXIT);
        EXPECT_EQ(game_world.map[4][2], OBJ_BORDER);
        EXPECT_STREQ(get_leveldesigner(game_world), c.designer);
        EXPECT_EQ(game_world.diamonds, c.diamonds);
    }
}

// The first map is 9 wide with teleporters at columns 5 and 7 and a full row of diamonds; the
// second is only 6 wide. Clearing just the new map's area would leave old cells to the right of
// it, so cells beyond the new width are checked as well.
TEST_F(LoaderTest, SecondLevelLineReplacesTheMap)
{
    read_level_text("diamonds 1\nlevel 1\n#########\n#EEEE0X1#\n#*******#\n#########\n\n"
                    "level 2\n######\n#EEEE#\n#X...#\n#....#\n######\n");
    EXPECT_EQ(game_world.level_w, 6);
    EXPECT_EQ(game_world.level_h, 5);
    EXPECT_EQ(game_world.teleporters_num, 0);
    EXPECT_EQ(game_world.map_layer2[5][1], 0);
    EXPECT_EQ(game_world.map[7][2], OBJ_BORDER); // the first map's diamonds are gone
    EXPECT_EQ(game_world.map_state[3][2], 0);
    EXPECT_EQ(game_world.map[1][2], OBJ_EXIT);
}

// A line is skipped when its keyword is unknown or its value is missing, and reading goes on with
// the next one. "levels 3" must not pass as a "level" line. A bare "level" does not start a map
// either, since "hello" after it is still reported as a parameter line, with its trailing blanks
// gone.
TEST_F(LoaderTest, UnparsableLinesAreReportedAndSkipped)
{
    testing::internal::CaptureStderr();
    read_level_text("levels 3\ndiamonds\nlevel\nhello  \nleveldesigner\ndiamonds 4\nlevel 1\n#####\n#EEX#\n#EE.#\n#####\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Can not parse level line:\nlevels 3\nCan not parse level line:\ndiamonds\n"
              "Can not parse level line:\nlevel\nCan not parse level line:\nhello\n"
              "Can not parse level line:\nleveldesigner\n");
    EXPECT_EQ(game_world.diamonds, 4);
    EXPECT_EQ(game_world.level_h, 4);
}

// A caller that collects the warnings gets them in order, and stderr stays
// quiet; a taken level leaves no refusal behind.
TEST_F(LoaderTest, WarningsCanBeCollected)
{
    // The stream from fmemopen works directly on this buffer, so the string has to stay unchanged
    // and alive until fclose.
    std::string text = "hello\ndiamonds 4\nlevel 1\n#####\n#EEX#\n#EE.#\n#####\n\nlevels 3\n";
    FILE *f = fmemopen(&text[0], text.size(), "rb");
    ASSERT_NE(f, nullptr);
    // A text left in error beforehand shows that a successful read empties it.
    std::string error = "left over", warnings;
    testing::internal::CaptureStderr();
    // The result is kept in a variable so that the stream is closed and the capture ended before
    // any check can report a failure.
    const bool read = game_level_read_params(game_world, f, error, &warnings);
    fclose(f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(read);
    EXPECT_EQ(error, "");
    // One bad line stands before the map and one after it, so both stretches of parameter lines
    // must reach the same string.
    EXPECT_EQ(warnings, "Can not parse level line:\nhello\nCan not parse level line:\nlevels 3\n");
    EXPECT_EQ(game_world.level_h, 4);
}

// VERSUS and BOMBERDASH share the target among the players, rounded up: 10 diamonds for 3 players
// give 4 each, and for 4 players 3 each. COOP and RACE keep the full number, and SPEEDRUN sets the
// target to 0.
TEST_F(LoaderTest, DiamondTargetByModeAndPlayers)
{
    const int n = 10;
    struct row {
        int mode;
        int expected[4]; // for 1..4 players
    };
    const row rows[] = {
        {VERSUS, {10, 5, 4, 3}},
        {COOP, {10, 10, 10, 10}},
        {SPEEDRUN, {0, 0, 0, 0}},
        {RACE, {10, 10, 10, 10}},
        {BOMBERDASH, {10, 5, 4, 3}},
    };
    for (const row &r : rows) {
        for (int players = 1; players <= 4; players++) {
            SCOPED_TRACE(testing::Message() << "mode " << r.mode << " players " << players);
            game_world.mode_ID = r.mode;
            game_world.players_num = players;
            // Set to 1 before each read, because only a read in SPEEDRUN may put it back to 0.
            game_world.speedrun_set = 1;
            // A text without any "level" line is accepted; the demand for entries and exits comes
            // with a map.
            read_level_text("diamonds " + std::to_string(n) + "\n");
            EXPECT_EQ(game_world.diamonds, r.expected[players - 1]);
            EXPECT_EQ(game_world.speedrun_set, r.mode == SPEEDRUN ? 0 : 1);
        }
    }
    // A huge number is split without overflowing.
    game_world.mode_ID = VERSUS;
    game_world.players_num = 2;
    read_level_text("diamonds 99999999999\n");
    // The number is first limited to INT_MAX, then halved and rounded up, which gives 1073741824.
    // The long long constant keeps the addition in this check from overflowing int.
    EXPECT_EQ(game_world.diamonds, (int)((INT_MAX + 1LL) / 2));
}

// A RACE map is laid out four times side by side, copy n shifted right by n times the width, here
// 20. Teleporters of copy n use the slots from 100 * n and have 100 * n added to their state, so
// each player is sent around within his own copy. For example, teleporter 1 at 2x2 appears in copy
// 2 as slot 201 at 42x2 with state 201.
TEST_F(LoaderTest, RaceCopiesTheMapFourTimes)
{
    game_world.mode_ID = RACE;
    game_world.players_num = 4;
    read_fixture("race.lev");
    ASSERT_EQ(game_world.level_w, 80);
    ASSERT_EQ(game_world.level_h, 6);
    // This counts slots, not teleporters. The three of the map become twelve, spread over blocks
    // of 100.
    EXPECT_EQ(game_world.teleporters_num, 500);
    const int tx[3] = {9, 2, 9}, ty[3] = {1, 2, 3};
    for (int n = 0; n < 4; n++) {
        SCOPED_TRACE(n);
        // The column where copy n begins.
        const int o = 20 * n;
        for (int t = 0; t < 3; t++) {
            const teleporter_record &r = game_world.teleporters[t + 100 * n];
            EXPECT_EQ(r.x, tx[t] + o);
            EXPECT_EQ(r.y, ty[t]);
            EXPECT_EQ(r.state, t + 100 * n);
            EXPECT_EQ(game_world.map_layer2[tx[t] + o][ty[t]], OBJ_TELEPORTER);
            EXPECT_EQ(game_world.map_state_layer2[tx[t] + o][ty[t]], t + 100 * n);
        }
        // The slot after a copy's last teleporter must be all zero, although it lies within the
        // counted range.
        const teleporter_record &gap = game_world.teleporters[3 + 100 * n];
        EXPECT_EQ(gap.x + gap.y + gap.state, 0);
        // One entry per copy: the first of the map; the later ones are earth.
        EXPECT_EQ(game_world.map[2 + o][1], OBJ_ENTRY);
        EXPECT_EQ(game_world.map[15 + o][1], OBJ_DIRT);
        EXPECT_EQ(game_world.map[16 + o][3], OBJ_DIRT);
        EXPECT_EQ(game_world.map[1 + o][4], OBJ_DIRT);
        // Diamonds of copy n have colour n.
        EXPECT_EQ(game_world.map[5 + o][1], OBJ_DIAMOND);
        // The colour is the copy's number, not a random draw as in VERSUS, so a diamond tells
        // whose track it belongs to.
        EXPECT_EQ(game_world.map_state[5 + o][1], n);
        EXPECT_EQ(game_world.map_state[7 + o][4], n);
        // Monsters: their heading in copy 0 only.
        EXPECT_EQ(game_world.map[12 + o][1], OBJ_MONSTER_B);
        EXPECT_EQ(game_world.map_state[12 + o][1], n == 0 ? 3 : 0);
        EXPECT_EQ(game_world.map_state[6 + o][2], n == 0 ? 1 : 0);
        // Mower holder and generator stock are copied.
        EXPECT_EQ(game_world.map[13 + o][2], OBJ_MOWER);
        EXPECT_EQ(game_world.map_object_hold_by_player[13 + o][2], 1000);
        EXPECT_EQ(game_world.map_generate_amount[3 + o][3], 30);
        // Bombs exist in copy 0 only.
        EXPECT_EQ(game_world.map[16 + o][2], OBJ_FREE);
        EXPECT_EQ(game_world.map_layer3[16 + o][2], n == 0 ? OBJ_BOMB : 0);
        // Borders of every copy.
        EXPECT_EQ(game_world.map[o][2], OBJ_BORDER);
        EXPECT_EQ(game_world.map[19 + o][2], OBJ_BORDER);
        EXPECT_EQ(game_world.map[14 + o][4], OBJ_EXIT);
    }
    // Column 80 is the first one past the fourth copy and must not have been written.
    EXPECT_EQ(game_world.map[80][2], 0);
}

// The map is 6 wide, so copy 3 starts at column 18 and the teleporter at 2x2 lands at 20x2 in slot
// 300. The cloning messages go to standard output but the finding of a teleporter to standard
// error, hence the two captures.
TEST_F(LoaderTest, RaceDebugLinesGoToStandardOutput)
{
    game_world.mode_ID = RACE;
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    read_level_text("diamonds 1\nlevel 1\n######\n#EEEE#\n#X0..#\n######\n");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("cloning teleporter0 at 2x2 with state 0 to teleporter300 at 20x2 with tdest_state 300 "
                       "for player3 (j=300)\n"),
              std::string::npos);
    EXPECT_NE(out.find("..there are now 500 teleporters!\n"), std::string::npos);
    EXPECT_NE(err.find("Found Teleporter 0 at 2x2 (state=0)\n"), std::string::npos);
}

TEST_F(LoaderTest, HostileBytesStayInsideTheGrid)
{
    // NUL bytes end a row where they stand; the rest of that read is dropped.
    std::string nul_row = "diamonds 1\nlevel 1\n#######\n#EEEEX#\n#.";
    // The explicit length is needed because a string built from the bare literal would end at its
    // first NUL. The 7 bytes are two NULs, three dots, the border and the line feed.
    nul_row += std::string("\0\0...#\n", 7);
    nul_row += "#######\n";
    read_level_text(nul_row);
    EXPECT_EQ(game_world.level_h, 4);
    EXPECT_EQ(game_world.map[2][2], OBJ_OUTSIDE);

    // A row longer than one read goes on as the next rows; the width holds.
    std::string long_row = "diamonds 1\nlevel 1\n#######\n#EEEEX#\n" + std::string(2500, '.') + "\n#######\n";
    read_level_text(long_row);
    EXPECT_EQ(game_world.level_w, 7);
    // The 2500 dots arrive in three reads and so count as three rows: 2 before them, 3 from them
    // and 1 after make 6.
    EXPECT_EQ(game_world.level_h, 6);
    EXPECT_EQ(game_world.map[7][2], 0);

    // Exactly 512 rows of 512 columns fill the grid and are accepted.
    std::string full = "diamonds 1\nlevel 1\n" + std::string(512, '#') + "\n#EEEEX" + std::string(505, '.') + "#\n";
    // Two rows are already there, so the loop adds rows 2 to 511. The byte 0xff is border, and is
    // -1 where char is signed.
    for (int y = 2; y < 512; y++)
        full += std::string(512, '\xff') + "\n";
    full += "\n";
    read_level_text(full);
    EXPECT_EQ(game_world.level_w, 512);
    EXPECT_EQ(game_world.level_h, 512);
    EXPECT_EQ(game_world.map[511][511], OBJ_BORDER);
    EXPECT_EQ(game_world.map[5][1], OBJ_EXIT);
}

// ---- refusals, each in a child process ----

struct fatal_case {
    const char *name;
    int mode;
    std::string text;
    const char *message;
};

// Repeats a row the given number of times, each with its line feed; a count of 0 gives an empty
// string.
std::string rows_of(int count, const std::string &row)
{
    std::string s;
    for (int i = 0; i < count; i++)
        s += row + "\n";
    return s;
}

// Gives the run 0123456789012 and so on, count characters long. Every digit is a teleporter in a
// map, so count is also the number of teleporters the row adds.
std::string digits(int count)
{
    std::string s;
    for (int i = 0; i < count; i++)
        s += (char)('0' + i % 10);
    return s;
}

// Each case goes just past one limit where it can: 513 columns or rows against 512, 1001
// teleporters against 1000, three entries against four. In RACE the limits are smaller because of
// the four copies: 129 columns would need 516, and a 101st teleporter would run into the next
// copy's block of slots. A map without rows lacks both entries and exits and gets the message
// about entries, which shows the order of the checks.
TEST_F(LoaderTest, Refusals)
{
    const std::string head = "diamonds 1\nlevel 1\n";
    // This row is 507 wide, enough for the rows of 500 digits and their two borders, so the
    // teleporter limit is met before any width problem.
    const std::string wide_top = "#EEEEX" + std::string(500, '.') + "#\n";
    const fatal_case cases[] = {
        {"first row of 513", VERSUS, head + std::string(513, '#') + "\n#EEEEX#\n", "^Level ist 1 too wide!\n$"},
        {"first row longer than one read", VERSUS, head + std::string(1500, '#') + "\n", "^Level ist 1 too wide!\n$"},
        {"RACE map of 129 columns", RACE, head + std::string(129, '#') + "\n#EEEEX#\n", "^Level ist 1 too wide!\n$"},
        {"three entries", VERSUS, head + "#####\n#EEX#\n#E..#\n#####\n",
         "^Number of map entrys must at least four\\.\n$"},
        {"no map rows", VERSUS, head, "^Number of map entrys must at least four\\.\n$"},
        {"no exit", VERSUS, head + "#####\n#EE.#\n#EE.#\n#####\n", "^Number of map exits must be at least one\\.\n$"},
        {"513 rows", VERSUS, head + "#EEEEX#\n" + rows_of(512, "#.....#"), "^Level 1 too tall\n$"},
        {"1001 teleporters", VERSUS, head + wide_top + rows_of(2, "#" + digits(500) + "#") + "#0#\n",
         "^Level 1 has more than 1000 teleporters\\.\n$"},
        {"101 teleporters in RACE", RACE, head + "#EEEEX......\n" + rows_of(10, "#" + digits(10) + "#") + "#0#\n",
         "^Level 1 has more than 100 teleporters\\.\n$"},
    };
    for (const fatal_case &c : cases) {
        SCOPED_TRACE(c.name);
        game_world.mode_ID = c.mode;
        // The reading helper ends the process on a refusal, so it has to run in a child; what it
        // does to game_world there is not seen here.
        EXPECT_EXIT(read_level_text(c.text), testing::ExitedWithCode(1), c.message);
        // In the caller's own process: the refusal comes back as the value
        // the game prints, and nothing is printed meanwhile.
        std::string text = c.text, error;
        FILE *f = fmemopen(&text[0], text.size(), "rb");
        ASSERT_NE(f, nullptr);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(game_level_read_params(game_world, f, error));
        fclose(f);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(testing::internal::RE::FullMatch(error, testing::internal::RE(c.message))) << error;
    }
}

// The counterpart of the refusals: the largest values that must still be taken.
TEST_F(LoaderTest, LimitsThatStillFit)
{
    // 1000 teleporters and a 128-column RACE map are within the limits.
    read_level_text("diamonds 1\nlevel 1\n#EEEEX" + std::string(500, '.') + "#\n" + rows_of(2, "#" + digits(500) + "#"));
    EXPECT_EQ(game_world.teleporters_num, 1000);
    // Digit i of a row stands at column i + 1. Teleporter 999 is digit 499 of the second digit
    // row, hence column 500 in row 2.
    EXPECT_EQ(game_world.teleporters[999].x, 500);
    EXPECT_EQ(game_world.teleporters[999].y, 2);

    game_world.mode_ID = RACE;
    read_level_text("diamonds 1\nlevel 1\n" + std::string(128, '#') + "\n#EEEEX" + digits(100) + "\n#\n");
    EXPECT_EQ(game_world.level_w, 512);
    // The 100 digits start at column 6, so the last is at column 105 with state 9. Copy 3 adds 3 *
    // 128 = 384 to the column, 300 to the slot and 300 to the state.
    EXPECT_EQ(game_world.teleporters[399].x, 105 + 384);
    EXPECT_EQ(game_world.teleporters[399].state, 9 + 300);
}

} // namespace
