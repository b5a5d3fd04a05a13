// The EXTRAS screen: reached from the options menu's last row, it shows
// each extra setting with its value, changes it with Left / Right or
// Return, writes the file only on SAVE and leaves on BACK, Escape or F11.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/settings.h"
#include "menus/menu_harness.h"
#include "ui/menu.h"

namespace {

using Rows = std::vector<std::string>;

const char *const extras_path = "korvadel-extras.cfg";

class ExtrasScreen : public testing::Test {
protected:
    menu_world world;
    void SetUp() override
    {
        configfile_set_switches(0, 0, 0, 0);
        extras_reset();
    }
};

}  // namespace

TEST_F(ExtrasScreen, OpensFromTheOptionsAndChangesAudioWithoutWriting)
{
    // Up from PLAYER to EXTRAS, open it; Right, Left, Return each flip the
    // audio row; Escape goes back to the options, F11 leaves them.
    // (Down past STYLE and MATCH to AUDIO first.)
    script_keys({SDLK_UP, SDLK_RETURN, SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_LEFT, SDLK_RETURN, SDLK_ESCAPE, SDLK_F11});
    menu_show_options_menu();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_EQ(t.size(), 9u);
    EXPECT_EQ(t[1].selection, 6);
    EXPECT_EQ(t[2].rows, (Rows{"EXTRAS", "STYLE: CLASSIC", "MATCH: MAPPACK", "AUDIO: ON", "DISPLAY", "PLAYERS",
                               "CONTROLLERS", "NETWORK", "SAVE", "BACK"}));
    EXPECT_EQ(t[2].selection, 1);
    EXPECT_EQ(t[4].selection, 3);
    EXPECT_EQ(t[5].rows[3], "AUDIO: OFF");
    EXPECT_EQ(t[6].rows[3], "AUDIO: ON");
    EXPECT_EQ(t[7].rows[3], "AUDIO: OFF");
    EXPECT_EQ(t[8].rows[0], "OPTIONS") << "Escape leaves the extras screen";
    EXPECT_EQ(extras_get(setting::audio), 0) << "the change holds for the running game";
    EXPECT_FALSE(world.dir().exists(extras_path)) << "nothing is written without SAVE";
    EXPECT_FALSE(world.dir().exists("korvadel.cfg"));
}

TEST_F(ExtrasScreen, SaveWritesTheFileAndSaysSo)
{
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_LEFT, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN,
                 SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN,
                 SDLK_DOWN, SDLK_DOWN, SDLK_RETURN});
    menu_show_extras();
    EXPECT_EQ(keys_left(), 0u) << "Return on BACK leaves";
    const auto &t = menu_trace();
    ASSERT_EQ(t.size(), 22u);
    EXPECT_EQ(t[8].rows[8], "SAVE");
    EXPECT_EQ(t[9].rows[8], "SAVED: KORVADEL-EXTRAS.CFG") << "says what it saved";
    EXPECT_EQ(t[15].rows[8], "SAVE") << "a change after saving is not in the file";
    // The players' controls and the network's settings are kept in the
    // same file; beside them:
    std::string file = world.dir().read(extras_path), others;
    for (size_t at = 0, end; at < file.size(); at = end + 1) {
        end = file.find('\n', at);
        std::string line = file.substr(at, end - at);
        if (line.compare(0, 3, "pad") != 0 && line.compare(0, 6, "player") != 0 && line.compare(0, 4, "net_") != 0)
            others += line + "\n";
    }
    EXPECT_EQ(others, "audio=off\ncomputer_p1=person\ncomputer_p2=person\ncomputer_p3=person\n"
                      "computer_p4=person\nmatch_length=mappack\nmenu_mappack=\nmenu_mode=bomberdash\n"
                      "menu_players=1\npixel_scale=1x\nsmooth_motion=off\nstyle=classic\n");
    EXPECT_FALSE(world.dir().exists("korvadel.cfg")) << "the nine-line file is not touched";
}

TEST_F(ExtrasScreen, F11LeavesAndTheSelectionWrapsPastTheTitle)
{
    script_keys({SDLK_UP, SDLK_DOWN, SDLK_DOWN, SDLK_F11});
    menu_show_extras();
    EXPECT_EQ(keys_left(), 0u);
    std::vector<int> seen;
    for (const menu_shown &m : menu_trace())
        seen.push_back(m.selection);
    EXPECT_EQ(seen, (std::vector<int>{1, 9, 1, 2}));
}

// A save that cannot be written (its temporary file's name taken by a
// folder) turns the SAVE row into NOT SAVED; the reason goes to stderr.
TEST(ExtrasSave, AFailedSaveSaysNotSavedOnItsRow)
{
    struct save_case {
        const char *screen;
        void (*show)();
        int downs;       // from the first row to the SAVE row
        const char *before;
        const char *blocked;  // the temporary file made a folder
    } cases[] = {
        {"extras", menu_show_extras, 7, "SAVE", "korvadel-extras.cfg.tmp"},
        {"display", menu_show_display_extras, 3, "SAVE", "korvadel-extras.cfg.tmp"},
        {"players", menu_show_players, 4, "SAVE", "korvadel-extras.cfg.tmp"},
        {"options, the nine lines", menu_show_options_menu, 3, "SAVE OPTIONS", "korvadel.cfg.tmp"},
        {"options, the keys", menu_show_options_menu, 3, "SAVE OPTIONS", "korvadel-extras.cfg.tmp"},
    };
    for (const save_case &c : cases) {
        SCOPED_TRACE(c.screen);
        menu_world w;
        configfile_set_switches(0, 0, 0, 0);
        extras_reset();
        ASSERT_EQ(mkdir(w.dir().data_path(c.blocked).c_str(), 0755), 0);
        std::vector<int> keys(c.downs, SDLK_DOWN);
        keys.push_back(SDLK_RETURN);
        keys.push_back(SDLK_F11);
        script_keys(keys);
        testing::internal::CaptureStderr();
        c.show();
        std::string err = testing::internal::GetCapturedStderr();
        const auto &t = menu_trace();
        ASSERT_EQ(t.size(), keys.size());
        const int row = c.downs + 1;
        EXPECT_EQ(t[c.downs].rows[row], c.before);
        EXPECT_EQ(t[c.downs + 1].rows[row], "NOT SAVED");
        EXPECT_NE(err.find("Error"), std::string::npos) << err;
    }
}

// DISPLAY: FULL SCREEN on, then SAVE: the row says where it went, the
// extras file has the other two rows, korvadel.cfg's own line holds full
// screen (the rest of that file as it was), and the next start reads it.
TEST_F(ExtrasScreen, DisplaySaveKeepsFullScreenInTheConfigurationFile)
{
    world.dir().write("korvadel.cfg", "name_player1=ANN\nscreen_width=640\nscreen_height=480\nfullscreen=0\n");
    configfile_load();
    ASSERT_EQ(getFullscreen(), 0);
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_RETURN, SDLK_UP, SDLK_LEFT, SDLK_F11});
    menu_show_display_extras();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[3].rows[3], "FULL SCREEN: ON");
    EXPECT_EQ(t[4].rows[4], "SAVE");
    EXPECT_EQ(t[5].rows[4], "SAVED: EXTRAS AND KORVADEL.CFG");
    EXPECT_EQ(t[7].rows[4], "SAVE") << "full screen off again is not in the file";
    EXPECT_EQ(world.dir().read("korvadel.cfg"),
              "name_player1=ANN\nscreen_width=640\nscreen_height=480\nfullscreen=1\n");
    const std::string extras = world.dir().read(extras_path);
    EXPECT_NE(extras.find("smooth_motion="), std::string::npos) << extras;
    EXPECT_EQ(extras.find("fullscreen"), std::string::npos) << "one setting, one file: " << extras;
    // The next start.
    setFullscreen(0);
    configfile_load();
    EXPECT_EQ(getFullscreen(), 1);
    setFullscreen(0);
}
