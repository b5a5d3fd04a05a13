// The highscore browser: where it starts, the limits of its arrows, the
// level reset on a mappack or mode change, and the tables it loads.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <cstring>

#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/highscore.h"
#include "engine/mappack.h"
#include "engine/tape.h"
#include "menus/menu_harness.h"
#include "ui/menu.h"
#include "ui/text.h"

namespace {

using Rows = std::vector<std::string>;

// Each mappack is picked for a case: alpha has three levels, so level 2 has a neighbour on both
// sides, beta has none and gamma has two. Their ids are 0, 1 and 2 in that order. A test scripts
// all its keys first, then runs the browser until a key leaves it, and reads what was shown from
// the trace afterwards.
class Browser : public testing::Test {
protected:
    menu_world world;
    void SetUp() override
    {
        configfile_set_switches(0, 0, 0, 0);
        world.add_mappack("alpha", 3);
        world.add_mappack("beta", 0);
        world.add_mappack("gamma", 2);
        load_mappacks_list();
        // A fatal failure in SetUp makes googletest skip the test body, so no test checks its rows
        // against a wrong catalogue.
        ASSERT_EQ(getMappackEntries(), 3);
    }
    // Pass n is what the screen showed after n keys: rows_at(0) is the opening view, and the key
    // that leaves adds no pass. at() throws if the browser ended early, which fails the test
    // instead of reading past the end.
    std::vector<std::string> rows_at(size_t pass) { return menu_trace().at(pass).rows; }
};

}  // namespace

TEST_F(Browser, StartsOnTheFirstMappackInVersusWhateverTheMainMenuChose)
{
    // The main menu is set to gamma and BOMBERDASH, the far ends of both lists, so a browser that
    // borrowed or changed that choice would be noticed.
    setMenuMappackID(2);
    setMenuGamemodeID(4);
    script_keys({SDLK_F11});
    menu_show_highscore_menu();
    // An arrow that cannot be used is drawn as a space, which is why two spaces stand before
    // alpha. The expected texts have to keep them.
    EXPECT_EQ(rows_at(0), (Rows{"HIGHSCORE", "MAPPACK:  alpha >", "GAMEMODE:  VERSUS >", "LEVEL:  1/3 >",
                                "TYPE: MAP", "BACK"}));
    EXPECT_EQ(menu_trace()[0].selection, 1);
    EXPECT_EQ(getMenuMappackID(), 2) << "the main menu's choice is left alone";
    EXPECT_EQ(getMenuGamemodeID(), 4);
}

// Each limit is tested by one press more than there are steps: from alpha two Rights reach gamma,
// and the third must leave the row as it was.
TEST_F(Browser, ArrowsStopAtTheLimits)
{
    script_keys({SDLK_LEFT,                                  // mappack 0: nothing
                 SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT,         // to gamma, then nothing
                 SDLK_DOWN, SDLK_LEFT,                       // mode 0: nothing
                 SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT,  // to BOMBERDASH, then nothing
                 SDLK_DOWN, SDLK_LEFT,                       // level 1: nothing
                 SDLK_RIGHT, SDLK_RIGHT,                     // level 2 of 2, then nothing
                 SDLK_F11});
    menu_show_highscore_menu();
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_EQ(rows_at(1)[1], "MAPPACK:  alpha >");
    EXPECT_EQ(rows_at(2)[1], "MAPPACK: < beta >");
    EXPECT_EQ(rows_at(3)[1], "MAPPACK: < gamma ");
    EXPECT_EQ(rows_at(4)[1], "MAPPACK: < gamma ");
    // Passes 5 and 12 follow a Down and change no value, so they are not checked. Pass 6 follows
    // the Left on mode 0, and passes 7 to 10 go through modes 1 to 4.
    EXPECT_EQ(rows_at(6)[2], "GAMEMODE:  VERSUS >");
    EXPECT_EQ(rows_at(7)[2], "GAMEMODE: < COOP >");
    EXPECT_EQ(rows_at(10)[2], "GAMEMODE: < BOMBERDASH ");
    EXPECT_EQ(rows_at(11)[2], "GAMEMODE: < BOMBERDASH ");
    EXPECT_EQ(rows_at(13)[3], "LEVEL:  1/2 >");
    EXPECT_EQ(rows_at(14)[3], "LEVEL: < 2/2 ");
    EXPECT_EQ(rows_at(15)[3], "LEVEL: < 2/2 ");
}

TEST_F(Browser, AMappackOrModeChangeStartsAgainAtLevel1)
{
    // The level is moved off 1 before each change, to 3 before the mode change and to 2 before the
    // mappack change, because a reset could not be seen from level 1.
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT,  // alpha level 3
                 SDLK_UP, SDLK_RIGHT,                           // COOP: level 1
                 SDLK_DOWN, SDLK_RIGHT,                         // level 2
                 SDLK_UP, SDLK_UP, SDLK_RIGHT,                  // beta: level 1 of 0
                 SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT,              // no level to go to
                 SDLK_F11});
    menu_show_highscore_menu();
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_EQ(rows_at(4)[3], "LEVEL: < 3/3 ");
    EXPECT_EQ(rows_at(6)[3], "LEVEL:  1/3 >");
    EXPECT_EQ(rows_at(6)[2], "GAMEMODE: < COOP >");
    EXPECT_EQ(rows_at(8)[3], "LEVEL: < 2/3 >");
    EXPECT_EQ(rows_at(11)[1], "MAPPACK: < beta >");
    // With no levels the number stays at 1 beside a count of 0 and neither arrow is drawn.
    EXPECT_EQ(rows_at(11)[3], "LEVEL:  1/0 ");
    EXPECT_EQ(rows_at(14)[3], "LEVEL:  1/0 ");
}

TEST_F(Browser, LoadsTheTablesOfWhatIsBrowsedAndCreatesMissingFiles)
{
    // The last number in a file name is the mode, counted from 0: level2_1.his is level 2 in COOP,
    // highscore0.his the mappack table for VERSUS.
    world.dir().write("levels/alpha/level1_0.his", his_file({{"ZED", 500}, {"YOU", 300}}));
    world.dir().write("levels/alpha/highscore0.his", his_file({{"PACKER", 9000}}));
    world.dir().write("levels/alpha/level2_1.his", his_file({{"COOPER", 70}}));
    std::vector<std::string> seen;
    // The probe runs at each wait for a key and its text is kept with that pass, so the tables are
    // read while they are the loaded ones.
    set_probe([] {
        return std::string(highscore_get_map_player_name(0)) + " " +
               std::to_string(highscore_get_map_player_score(0)) + " / " + highscore_get_mappack_player_name(0) +
               " " + std::to_string(highscore_get_mappack_player_score(0));
    });
    script_keys({SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_RIGHT, SDLK_F11});
    menu_show_highscore_menu();
    const auto &t = menu_trace();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0].probe, "ZED 500 / PACKER 9000");
    EXPECT_EQ(t[2].probe, "- 0 / - 0") << "COOP of alpha: new empty tables";
    EXPECT_EQ(t[4].probe, "COOPER 70 / - 0") << "level 2 in COOP";
    EXPECT_EQ(t[6].rows[4], "TYPE: MAPPACK");
    EXPECT_TRUE(world.dir().exists("levels/alpha/level1_1.his"));
    EXPECT_TRUE(world.dir().exists("levels/alpha/highscore1.his"));
    // A new table is written at full length, 16 * 68 = 1088 bytes, although it holds no score yet.
    EXPECT_EQ(world.dir().read("levels/alpha/level1_1.his").size(), 16u * 68u);
    EXPECT_FALSE(world.dir().exists("levels/alpha/level3_1.his")) << "never browsed";
}

TEST_F(Browser, DebugDumpsTheTablesAsTheyLoad)
{
    configfile_set_switches(1, 0, 0, 0);
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_F11});
    testing::internal::CaptureStderr();
    menu_show_highscore_menu();
    std::string err = testing::internal::GetCapturedStderr();
    size_t map1 = err.find("#####DEBUG MAP HISCORE#####");
    size_t pack = err.find("#####DEBUG MAPPACK HISCORE#####");
    ASSERT_NE(map1, std::string::npos) << err;
    ASSERT_NE(pack, std::string::npos) << err;
    EXPECT_LT(map1, pack) << "the level dump comes first on entry";
    // The search starts at the mappack dump, so the level dump made on entry cannot satisfy it;
    // only the Right to level 2 can.
    EXPECT_NE(err.find("#####DEBUG MAP HISCORE#####", pack), std::string::npos) << "level 2: the level dump";
}

// Does without the fixture, whose SetUp adds mappacks. Right is pressed on the mappack, mode and
// level rows in turn, so each has to cope with an empty catalogue.
TEST(BrowserWithoutMappacks, ShowsEmptyTablesAndWritesNoFiles)
{
    menu_world world;
    load_mappacks_list();
    ASSERT_EQ(getMappackEntries(), 0);
    script_keys({SDLK_RIGHT, SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_RIGHT, SDLK_F11});
    menu_show_highscore_menu();
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_EQ(menu_trace()[0].rows[1], "MAPPACK:   ");
    EXPECT_EQ(menu_trace()[0].rows[3], "LEVEL:  1/0 ");
    EXPECT_EQ(highscore_get_map_player_score(0), 0);
    EXPECT_STREQ(highscore_get_map_player_name(0), "-");
    // A highscore file in levels/ itself would become a mappack of its own.
    load_mappacks_list();
    EXPECT_EQ(getMappackEntries(), 0);
}

TEST_F(Browser, PlaysItsOwnTuneAndGivesTheMenuTuneBack)
{
    // With debug on every track load is reported on standard output.
    configfile_set_switches(1, 0, 0, 0);
    std::string during;
    // Only one capture of standard output can be open at a time, so each wait closes the running
    // one, keeps its text and opens the next.
    set_probe([&during] {
        during += testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        return std::string();
    });
    // Up from the first row wraps to BACK, where Return leaves.
    script_keys({SDLK_UP, SDLK_RETURN});
    testing::internal::CaptureStdout();
    menu_show_highscore_menu();
    // Closes the capture opened at the last wait, so it holds only what was printed after the
    // final key.
    std::string after = testing::internal::GetCapturedStdout();
    EXPECT_NE(during.find("loading musicfile /music/highscore.mod\n"), std::string::npos) << during;
    EXPECT_EQ(during.find("keyboard_sid"), std::string::npos) << during;
    EXPECT_NE(after.find("loading musicfile /music/00 keyboard_sid.mod\n"), std::string::npos)
        << "BACK brings the main menu tune back: " << after;
}

namespace {

std::vector<std::string> written;

// Every text the browser writes while it runs the scripted keys.
std::vector<std::string> texts_of_run(const std::vector<int> &keys)
{
    written.clear();
    text_written = [](const char *text, int, int, int, int) { written.push_back(text); };
    script_keys(keys);
    menu_show_highscore_menu();
    // Without this, texts drawn by later tests would still be collected.
    text_written = nullptr;
    return written;
}

// Compares whole texts: "2. ANN" is not found if the screen wrote "2. ANN (CPU)". The check for an
// unmarked row rests on this.
bool has(const std::vector<std::string> &texts, const std::string &text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

// A row whose tape says a computer seat scored it is marked in both styles;
// the stored name stays as it is.
TEST_F(Browser, ARunAComputerSeatMadeIsMarked)
{
    const std::string his = his_file({{"BOB", 5}, {"ANN", 3}});
    world.dir().write("levels/alpha/level1_0.his", his);
    // Both rows get a tape of the same run, in which seat 1 (BOB, 5 points) is the computer. ANN's
    // tape therefore has a computer seat too, yet her row must stay unmarked: the mark goes by who
    // scored the row, not by who took part.
    for (int row : {1, 2}) {
        tape t;
        t.mappack = "alpha";
        t.level = 1;
        t.players = 2;
        t.names[0] = "ANN";
        t.names[1] = "BOB";
        t.ends[0].score = 3;
        t.ends[1].score = 5;
        t.switches = TAPE_COMPUTER_SEAT(1);
        t.end_reason = TAPE_END_EXIT;
        ASSERT_EQ(tape_write_file(world.dir().data_path("levels/alpha/level1_0_" + std::to_string(row) + ".tape").c_str(), t), 0);
    }
    for (int style : {0, 1}) {
        extras_set(setting::style, style);
        const auto texts = texts_of_run({SDLK_F11});
        EXPECT_TRUE(has(texts, "1. BOB (CPU)")) << style;
        EXPECT_TRUE(has(texts, "2. ANN")) << "a person's run is not marked";
    }
    extras_reset();
    EXPECT_EQ(world.dir().read("levels/alpha/level1_0.his"), his);
}

// With STYLE MODERN a SPEEDRUN level's TYPE goes MAP, TIMES, MAPPACK; the
// times page shows the best runs, a damaged file an empty page and one
// line. With CLASSIC there is no such page.
TEST_F(Browser, ModernSpeedrunHasATimesPage)
{
    // The first number is the time in tenths of a second: 46 is shown as 00:04.6 and 194 as
    // 00:19.4. The second is 1 for a run marked (CPU) and 0 for a person's.
    world.dir().write("levels/alpha/level1_2.times", "korvadel times 1\n46 1 BOB\n194 0 ANN\n");
    world.dir().write("levels/alpha/level2_2.times", "korvadel times 1\n46 1 BOB\nrubbish\n");
    // Two Rights reach SPEEDRUN, the next three arrows step through TYPE, and Up and Right go to
    // level 2. In MODERN the TIMES page is still chosen then, so the damaged file gets read.
    const std::vector<int> keys = {SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT,
                                   SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_F11};
    extras_set(setting::style, 0);
    texts_of_run(keys);
    EXPECT_EQ(menu_trace().at(6).rows[4], "TYPE: MAPPACK") << "CLASSIC: no times page";
    extras_set(setting::style, 1);
    testing::internal::CaptureStderr();
    const auto texts = texts_of_run(keys);
    const std::string said = testing::internal::GetCapturedStderr();
    const auto &t = menu_trace();
    EXPECT_EQ(t.at(3).rows[2], "GAMEMODE: < SPEEDRUN >");
    EXPECT_EQ(t.at(6).rows[4], "TYPE: TIMES");
    EXPECT_EQ(t.at(7).rows[4], "TYPE: MAPPACK");
    EXPECT_EQ(t.at(8).rows[4], "TYPE: TIMES");
    EXPECT_EQ(t.at(10).rows[3], "LEVEL: < 2/3 >");
    EXPECT_TRUE(has(texts, "1. BOB (CPU)"));
    EXPECT_TRUE(has(texts, "00:04.6"));
    EXPECT_TRUE(has(texts, "2. ANN"));
    EXPECT_TRUE(has(texts, "00:19.4"));
    // Level 2's file is damaged: one line, and the page is empty.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("level2_2.times: damaged"), std::string::npos) << said;
    EXPECT_TRUE(has(texts, "--:--.-"));
    extras_reset();
}
