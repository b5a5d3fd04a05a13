// The PLAYERS screen: reached from the EXTRAS screen, it shows who plays
// each seat, steps a seat through PERSON, EASY, NORMAL, HARD and EXPERT, and writes
// the extras file only on SAVE.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/computer/computer.h"
#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/player.h"
#include "menus/menu_harness.h"
#include "ui/menu.h"

namespace {

using Rows = std::vector<std::string>;

class PlayersScreen : public testing::Test {
protected:
    menu_world world;
    void SetUp() override
    {
        configfile_set_switches(0, 0, 0, 0);
        extras_reset();
        for (int p = 0; p < PLAYERS_MAX; p++)
            player_set_name(p, ("P" + std::to_string(p + 1)).c_str());
    }
    void TearDown() override { extras_reset(); }
};

}  // namespace

TEST_F(PlayersScreen, OpensFromTheExtrasAndStepsASeat)
{
    // Down past STYLE, MATCH, AUDIO and DISPLAY to PLAYERS, open it; seat 2:
    // Right four times (to EXPERT and round to PERSON with the fifth), Left
    // once; Escape back, Escape out.
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN, SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT,
                 SDLK_RIGHT, SDLK_RIGHT, SDLK_RIGHT, SDLK_LEFT, SDLK_ESCAPE, SDLK_ESCAPE});
    menu_show_extras();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t0 = menu_trace();
    ASSERT_EQ(t0.size(), 14u);
    // From the second Down on, as before the two rows above AUDIO came.
    const std::vector<menu_shown> t(t0.begin() + 2, t0.end());
    EXPECT_EQ(t[2].rows[t[2].selection], "PLAYERS");
    EXPECT_EQ(t[3].rows, (Rows{"PLAYERS", "1 P1: PERSON", "2 P2: PERSON", "3 P3: PERSON", "4 P4: PERSON", "SAVE",
                               "BACK"}));
    EXPECT_EQ(t[5].rows[2], "2 P2: EASY");
    EXPECT_EQ(t[6].rows[2], "2 P2: NORMAL");
    EXPECT_EQ(t[7].rows[2], "2 P2: HARD");
    EXPECT_EQ(t[8].rows[2], "2 P2: EXPERT");
    EXPECT_EQ(t[9].rows[2], "2 P2: PERSON") << "the strengths go round";
    EXPECT_EQ(t[10].rows[2], "2 P2: EXPERT");
    EXPECT_EQ(t[11].rows[0], "EXTRAS") << "Escape goes back to the extras screen";
    EXPECT_EQ(computer_seat(1), COMPUTER_EXPERT);
    EXPECT_EQ(computer_seat(0), COMPUTER_PERSON);
    EXPECT_FALSE(world.dir().exists("korvadel-extras.cfg")) << "nothing is written without SAVE";
}

TEST_F(PlayersScreen, SaveWritesTheSeatsAndTheyComeBack)
{
    // Up round to seat 4, twice to NORMAL; down round to seat 1, once to
    // EASY; up to SAVE, Return; down to BACK, Return.
    script_keys({SDLK_UP, SDLK_UP, SDLK_UP, SDLK_RIGHT, SDLK_RIGHT, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT,
                 SDLK_UP, SDLK_UP, SDLK_RETURN, SDLK_DOWN, SDLK_RETURN});
    menu_show_players();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_EQ(t.size(), 14u);
    EXPECT_EQ(t[12].rows[5], "SAVED");
    // The file holds every extra setting (the players' controls too).
    const std::string file = world.dir().read("korvadel-extras.cfg");
    EXPECT_EQ(file.compare(0, 9, "audio=on\n"), 0) << file;
    EXPECT_NE(file.find("\ncomputer_p1=easy\ncomputer_p2=person\ncomputer_p3=person\ncomputer_p4=normal\n"),
              std::string::npos) << file;
    extras_reset();
    EXPECT_EQ(computer_seat(3), COMPUTER_PERSON);
    extras_load();
    EXPECT_EQ(computer_seat(0), COMPUTER_EASY);
    EXPECT_EQ(computer_seat(3), COMPUTER_NORMAL);
}

TEST_F(PlayersScreen, ABadSeatLineIsSkippedWithOneMessage)
{
    world.dir().write("korvadel-extras.cfg", "computer_p2=genius\ncomputer_p3=hard\ncomputer_p4=expert\n");
    testing::internal::CaptureStderr();
    extras_load();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(computer_seat(1), COMPUTER_PERSON);
    EXPECT_EQ(computer_seat(2), COMPUTER_HARD);
    EXPECT_EQ(computer_seat(3), COMPUTER_EXPERT);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}
