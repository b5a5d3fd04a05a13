// The sub-menu loop through its real screens: the full-screen frame, the
// selection wrap past the title, BACK and F11, the options tree and the
// hidden menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/configfile.h"
#include "menus/menu_harness.h"
#include "platform/sdl_video.h"
#include "ui/menu.h"
#include "ui/text.h"

namespace {

using Rows = std::vector<std::string>;

// Reduces the trace to one number per shown screen. An entry is the row selected when a key was
// about to be read, so entry 0 comes before the first key, and the effect of a key shows in the
// entry after it.
std::vector<int> selections()
{
    std::vector<int> s;
    for (const menu_shown &m : menu_trace())
        s.push_back(m.selection);
    return s;
}

}  // namespace

TEST(MenuFrame, FillsTheScreenInCurtainTiles)
{
    struct frame_case {
        int w, h;
    } cases[] = {{640, 480}, {650, 490}, {800, 600}, {1366, 768}};
    for (const frame_case &c : cases) {
        menu_world world(c.w, c.h);
        int ctw = sdl_sprite_width(tile_curtain);
        menu_draw_fullscreen_frame();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The box is measured inside the border: one tile on either side goes off the whole tiles
        // that fit. With 32-pixel tiles, 650x490 would give 650 / 32 - 2 = 18 columns and (490 +
        // 31) / 32 - 2 = 14 rows.
        EXPECT_EQ(txtbox_w, c.w / ctw - 2);
        EXPECT_EQ(txtbox_h, (c.h + ctw - 1) / ctw - 2) << "rounded up, in tile widths";
        // The width rounds down, so up to one tile less a pixel is left over, and the frame is
        // centred on it. The height rounds up instead, which is why the frame can start at 0 and
        // still reach the bottom edge.
        EXPECT_EQ(txtbox_x, (c.w - (txtbox_w + 2) * ctw) / 2);
        EXPECT_EQ(txtbox_y, 0);
    }
}

TEST(OptionsMenu, WithoutTheSwitchExtrasFollowsBack)
{
    // The selection wraps past the title onto the last row, EXTRAS; BACK
    // stays row 5 and leaves with Return.
    menu_world world;
    configfile_set_switches(0, 0, 0, 0);
    script_keys({SDLK_UP, SDLK_UP, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_RETURN});
    menu_show_options_menu();
    EXPECT_EQ(keys_left(), 0u) << "Return on BACK leaves";
    ASSERT_FALSE(menu_trace().empty());
    EXPECT_EQ(menu_trace()[0].rows,
              (Rows{"OPTIONS", "PLAYER", "RESOLUTION", "SOUND", "SAVE OPTIONS", "BACK", "EXTRAS"}));
    // Row 0 is the title and is stepped over both ways: Up from 1 lands on 6, Down from 6 lands on
    // 1. The ninth entry, 5, is the row that takes Return.
    EXPECT_EQ(selections(), (std::vector<int>{1, 6, 5, 6, 1, 2, 1, 6, 5}));
}

TEST(OptionsMenu, WithTheSwitchHidmenuIsRowSixAndOpensTheHiddenMenu)
{
    menu_world world;
    // The third switch is the one that adds the HIDMENU row; it pushes EXTRAS from row 6 to row 7
    // and leaves BACK on row 5.
    configfile_set_switches(0, 0, 1, 0);
    // Up to EXTRAS, up to HIDMENU, open it, F11 back to the options, Up to
    // BACK, leave.
    script_keys({SDLK_UP, SDLK_UP, SDLK_RETURN, SDLK_F11, SDLK_UP, SDLK_RETURN});
    menu_show_options_menu();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    // Six keys give six entries, the hidden menu's screen among them. The check is an ASSERT
    // because the lines below index up to t[5].
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0].rows,
              (Rows{"OPTIONS", "PLAYER", "RESOLUTION", "SOUND", "SAVE OPTIONS", "BACK", "HIDMENU", "EXTRAS"}));
    EXPECT_EQ(t[1].selection, 7);
    EXPECT_EQ(t[2].selection, 6);
    EXPECT_EQ(t[3].rows[0], "HIDMENU");
    EXPECT_EQ(t[4].rows[0], "OPTIONS") << "one F11 leaves one screen only";
    EXPECT_EQ(t[4].selection, 6);
    EXPECT_EQ(t[5].selection, 5);
}

TEST(OptionsMenu, TheExtraGapStandsBeforeTheLastSpecifiedRowAndExtrasKeepsTheStep)
{
    menu_world world;
    int fh = get_textfont_height();
    for (int hidmenu : {0, 1}) {
        configfile_set_switches(0, 0, hidmenu, 0);
        std::vector<int> ys;
        // The probe appends to this pass's ys, which it holds by reference, so each pass sets its
        // own. The script has a single key because a second shown screen would append the rows
        // again and break the exact comparison.
        set_probe([&] {
            for (int i = 0; i <= menu_active_screen->last_row; i++)
                ys.push_back(menu_row_y(menu_active_screen, i, fh));
            return std::string();
        });
        script_keys({SDLK_F11});
        menu_show_options_menu();
        std::vector<int> expected;
        int last = hidmenu ? 6 : 5;
        // Row 0 has no gap, the rows after it carry 8 pixels, and the last specified row another
        // 8. With a font height of 16 and no HIDMENU that makes 180, 206, 224, 242, 260, 286, and
        // then 304 for EXTRAS, which keeps the 16 without adding more.
        for (int i = 0; i <= last; i++)
            expected.push_back(180 + i * (fh + 2) + (i > 0 ? 8 : 0) + (i == last ? 8 : 0));
        expected.push_back(180 + (last + 1) * (fh + 2) + 16);  // EXTRAS
        EXPECT_EQ(ys, expected) << "hidmenu " << hidmenu;
    }
}

TEST(OptionsMenu, EscapeAndF11EachLeaveOneScreen)
{
    menu_world world;
    configfile_set_switches(0, 0, 0, 0);
    // PLAYER opens the player choice; Escape goes back to the options; Down
    // there; PLAYER again; F11 back; F11 leaves the options.
    script_keys({SDLK_RETURN, SDLK_ESCAPE, SDLK_DOWN, SDLK_UP, SDLK_RETURN, SDLK_F11, SDLK_F11});
    menu_show_options_menu();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[1].rows, (Rows{"OPTIONS - PLAYER", "PLAYER 1", "PLAYER 2", "PLAYER 3", "PLAYER 4", "BACK"}));
    EXPECT_EQ(t[2].rows[0], "OPTIONS") << "one Escape leaves one screen only";
    // The selection is still on PLAYER after the sub-menu closes. The Down and Up that follow move
    // it to 2 and back to 1, so the second Return opens the same screen as the first.
    EXPECT_EQ(t[2].selection, 1);
    EXPECT_EQ(t[3].selection, 2);
    EXPECT_EQ(t[5].rows[0], "OPTIONS - PLAYER");
    EXPECT_EQ(t[6].rows[0], "OPTIONS");
}

TEST(SubMenus, EscapeLeavesEveryScreenButTheKeyDefinition)
{
    // The title serves both as the expected row 0 and as the label of a failure. Screens that need
    // an argument are wrapped in a lambda without captures, which converts to the plain function
    // pointer; player numbers count from 0, so 1 shows PLAYER 2.
    struct screen_case {
        const char *title;
        void (*show)();
    } cases[] = {
        {"OPTIONS", menu_show_options_menu},
        {"OPTIONS - PLAYER", menu_show_options_player},
        {"PLAYER 2", [] { menu_show_player_menu(1); }},
        {"OPTIONS - SOUND", menu_show_options_sound},
        {"OPTIONS - DISPLAY", menu_show_options_display},
        {"HIGHSCORE", menu_show_highscore_menu},
        {"HIDMENU", menu_show_hidmenu},
        {"EXTRAS", menu_show_extras},
    };
    for (const screen_case &c : cases) {
        menu_world world;
        world.add_mappack("alpha", 1);
        configfile_set_switches(0, 0, 0, 0);
        // Down comes first to show that an ordinary key keeps the screen open; Escape must then be
        // the key that ends it, which makes two trace entries.
        script_keys({SDLK_DOWN, SDLK_ESCAPE});
        c.show();
        SCOPED_TRACE(c.title);
        EXPECT_EQ(keys_left(), 0u);
        ASSERT_EQ(menu_trace().size(), 2u) << "left on Escape";
        EXPECT_EQ(menu_trace()[0].rows.at(0), c.title);
    }
    // The key definition binds Escape like any key and goes on.
    menu_world world;
    // Escape is taken as the key for LEFT and the selection moves on to row 2, so a second key,
    // F11, is needed to get out.
    script_keys({SDLK_ESCAPE, SDLK_F11});
    menu_show_player_keys(0);
    EXPECT_EQ(keys_left(), 0u);
    ASSERT_EQ(menu_trace().size(), 2u);
    EXPECT_EQ(menu_trace()[1].rows[1], "LEFT: ESCAPE");
    EXPECT_EQ(menu_trace()[1].selection, 2);
}

TEST(OptionsMenu, SaveOptionsWritesTheFileAndStays)
{
    menu_world world;
    configfile_set_switches(0, 0, 0, 0);
    // Three Downs reach row 4, SAVE OPTIONS. If Return left the menu there, the last Down and
    // Return would stay unread and keys_left() would be 2.
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN, SDLK_DOWN, SDLK_RETURN});
    menu_show_options_menu();
    EXPECT_EQ(keys_left(), 0u);
    std::string cfg = world.dir().read("korvadel.cfg");
    // The newline belongs to the match, so a longer number that merely starts with 640 does not
    // pass.
    EXPECT_NE(cfg.find("screen_width=640\n"), std::string::npos) << cfg;
    EXPECT_NE(cfg.find("fullscreen=0\n"), std::string::npos) << cfg;
}

TEST(HiddenMenu, ShowsTheStoredValuesAndTogglesWithLeftOrRight)
{
    menu_world world;
    configfile_set_switches(2, 0, 1, 1);
    script_keys({SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_LEFT, SDLK_DOWN, SDLK_RIGHT, SDLK_DOWN, SDLK_RETURN});
    menu_show_hidmenu();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ(t[0].rows, (Rows{"HIDMENU", "DEBUG: 2", "CHEATS: 0", "GODMODE: 1", "BACK"}));
    EXPECT_EQ(t[1].rows[1], "DEBUG: 3") << "2 XOR 1, still off";
    EXPECT_EQ(t[3].rows[2], "CHEATS: 1");
    EXPECT_EQ(t[4].rows[2], "CHEATS: 0") << "two presses restore the value";
    EXPECT_EQ(t[6].rows[3], "GODMODE: 0");
    // A toggle flips the lowest bit only, so 2 becomes 3 and never 0 or 1. The raw getter returns
    // that stored 3, while the bool getter still reports 0 for it.
    EXPECT_EQ(get_config_debug_value(), 3);
    EXPECT_EQ(get_config_bool_debug(), 0);
    EXPECT_EQ(get_config_cheats_value(), 0);
    EXPECT_EQ(get_config_godmode_value(), 0);
}
