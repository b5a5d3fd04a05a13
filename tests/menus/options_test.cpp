// The options screens: names through the line editor, key definition,
// volumes and the display settings.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstring>

#include "engine/configfile.h"
#include "engine/player.h"
#include "menus/menu_harness.h"
#include "platform/sdl_video.h"
#include "platform/sound.h"
#include "ui/menu.h"

namespace {

// Runs the options screens from a key script and checks what they showed at each wait and what the
// engine holds afterwards. Each test builds a menu_world, loads the script, calls the screen,
// which returns once a key leaves it, and then reads the trace. Pass n in the trace is the picture
// after n keys, so pass 0 is the screen as it opened. keys_left() being 0 shows that the screen
// did not close early, and a screen that asks for too many keys fails in the harness. The line
// editor is tested directly, without a screen.
struct keyset {
    int up, right, down, left, dig, previous_item, next_item;
    // Comparing bytes is enough because seven ints leave no padding between them.
    bool operator==(const keyset &o) const { return memcmp(this, &o, sizeof o) == 0; }
};

// p counts from 0, while the screens show it from 1. The order up, right, down, left is that of
// player_get_keys and not the order in which the screen asks.
keyset keys_of(int p)
{
    keyset k;
    player_get_keys(p, &k.up, &k.right, &k.down, &k.left, &k.dig, &k.previous_item, &k.next_item);
    return k;
}

// at() throws on a missing pass or row, so a screen that waited too few times fails the test
// instead of reading past the end.
std::string row_of(size_t pass, int row) { return menu_trace().at(pass).rows.at(row); }

}  // namespace

// ---------------------------------------------------------------------------
// The line editor

TEST(LineEditor, FollowsItsRules)
{
    const std::string thirty(30, 'X');
    const std::string twentynine(29, 'X');
    // c is the character typed, 0 for none, and key the key pressed. edit tells whether editing
    // has begun: with 0 the first character replaces the old text, with 1 it is appended. result
    // is 1 only where Return ends the editing.
    struct edit_case {
        const char *what;
        std::string text;
        int edit, c, key;
        std::string text_after;
        int edit_after, result;
    } cases[] = {
        {"a character replaces the text", "ALICE", 0, 'A', SDLK_a, "A", 1, 0},
        {"Return empties and starts", "ALICE", 0, 0, SDLK_RETURN, "", 1, 0},
        {"Backspace empties and starts", "ALICE", 0, 0, SDLK_BACKSPACE, "", 1, 0},
        {"a key typing nothing does nothing", "ALICE", 0, 0, SDLK_DOWN, "ALICE", 0, 0},
        {"Return finishes", "BOB", 1, 0, SDLK_RETURN, "BOB", 0, 1},
        {"Backspace removes the last character", "BOB", 1, 0, SDLK_BACKSPACE, "BO", 1, 0},
        {"Backspace on an empty text", "", 1, 0, SDLK_BACKSPACE, "", 1, 0},
        {"a character is appended", "BO", 1, 'B', SDLK_b, "BOB", 1, 0},
        {"the 30th character is taken", twentynine, 1, 'X', SDLK_x, thirty, 1, 0},
        {"a 31st character is not", thirty, 1, 'Y', SDLK_y, thirty, 1, 0},
    };
    for (const edit_case &c : cases) {
        char buf[80];
        snprintf(buf, sizeof buf, "%s", c.text.c_str());
        int edit = c.edit;
        // Text and edit flag are both changed in place, so each case works on its own copies.
        int result = menu_edit_line(buf, &edit, c.c, c.key);
        // text_after is a std::string, so this compares characters and not pointers.
        EXPECT_EQ(buf, c.text_after) << c.what;
        EXPECT_EQ(edit, c.edit_after) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Player menu

class PlayerMenu : public testing::Test {
protected:
    // Built before SetUp runs, so the name is set after player_init has prepared the player.
    menu_world world;
    void SetUp() override { player_set_name(0, "ALICE"); }
};

TEST_F(PlayerMenu, TypingReplacesTheNameAndReturnStoresItWithoutLeaving)
{
    // Down twice to NAME; a, b, keypad 5, space, 1; Return stores and
    // selects BACK; Return there leaves.
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_a, SDLK_b, SDLK_KP5, SDLK_SPACE, SDLK_1, SDLK_RETURN, SDLK_RETURN});
    menu_show_player_menu(0);
    EXPECT_EQ(keys_left(), 0u);
    // Nine keys make nine waits: the last Return leaves from BACK, so there is no tenth picture.
    ASSERT_EQ(menu_trace().size(), 9u);
    EXPECT_EQ(menu_trace()[0].rows,
              (std::vector<std::string>{"PLAYER 1", "SET KEYS", "SET DEFAULT KEYS", "NAME: ALICE", "BACK"}));
    EXPECT_EQ(row_of(2, 3), "NAME: ALICE") << "moving onto the row types nothing";
    EXPECT_EQ(row_of(3, 3), "NAME: A_") << "the lower-case key types the capital";
    EXPECT_EQ(row_of(4, 3), "NAME: AB_");
    // Passes 4 and 5 are equal because the keypad key between them adds no character.
    EXPECT_EQ(row_of(5, 3), "NAME: AB_") << "keypad 5 is named (5) and types nothing";
    EXPECT_EQ(row_of(6, 3), "NAME: AB _");
    EXPECT_EQ(row_of(7, 3), "NAME: AB 1_");
    EXPECT_EQ(row_of(8, 3), "NAME: AB 1");
    EXPECT_EQ(menu_trace()[8].selection, 4) << "editing done: BACK selected, screen still open";
    EXPECT_STREQ(player_get_name(0), "AB 1");
}

TEST_F(PlayerMenu, ReturnEmptiesTheNameAndAThirtyFirstCharacterIsIgnored)
{
    // The screen opens on row 1, so two Ups reach NAME by way of BACK, which also tests the wrap.
    std::vector<int> keys = {SDLK_UP, SDLK_UP, SDLK_RETURN};  // Up from 1 wraps to BACK, then NAME
    // 31 characters alternate, '.' at even i and '-' at odd i, so a lost or doubled one would
    // show. The last, i = 30, is the '.' that must be dropped.
    for (int i = 0; i < 31; i++)
        keys.push_back(i % 2 ? SDLK_MINUS : SDLK_PERIOD);
    // The first Return stores the name and selects BACK, the second leaves.
    keys.push_back(SDLK_RETURN);
    keys.push_back(SDLK_RETURN);
    script_keys(keys);
    menu_show_player_menu(0);
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_EQ(row_of(2, 3), "NAME: ALICE");
    EXPECT_EQ(row_of(3, 3), "NAME: _") << "Return on the row empties it";
    std::string expected;
    for (int i = 0; i < 30; i++)
        expected += i % 2 ? '-' : '.';
    EXPECT_EQ(player_get_name(0), expected);
}

TEST_F(PlayerMenu, FinishingWithAnEmptyNameKeepsTheOldOne)
{
    // Return starts editing with an empty text, Return again ends it: the
    // old name stays rather than a blank (Backspace on a typed letter too).
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_RETURN, SDLK_RETURN, SDLK_UP, SDLK_z, SDLK_BACKSPACE, SDLK_RETURN,
                 SDLK_RETURN});
    // Two edits in one visit: passes 3 and 4 show the name emptied and finished at once, passes 5
    // to 8 show Up back to NAME, Z typed, Z removed and the old name returned.
    menu_show_player_menu(0);
    EXPECT_EQ(keys_left(), 0u);
    ASSERT_EQ(menu_trace().size(), 9u);
    EXPECT_EQ(row_of(3, 3), "NAME: _");
    EXPECT_EQ(row_of(4, 3), "NAME: ALICE");
    EXPECT_EQ(menu_trace()[4].selection, 4) << "editing done: BACK selected";
    EXPECT_EQ(row_of(7, 3), "NAME: _");
    EXPECT_EQ(row_of(8, 3), "NAME: ALICE");
    EXPECT_STREQ(player_get_name(0), "ALICE");
}

TEST_F(PlayerMenu, F11OrEscapeWhileEditingLeavesAndKeepsTheOldName)
{
    for (int leave : {SDLK_F11, SDLK_ESCAPE}) {
        // A new script clears the trace, so the pass numbers below count from this round's
        // opening.
        script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_z, leave});
        menu_show_player_menu(0);
        SCOPED_TRACE(leave);
        EXPECT_EQ(keys_left(), 0u);
        EXPECT_EQ(row_of(3, 3), "NAME: Z_");
        EXPECT_STREQ(player_get_name(0), "ALICE");
    }
}

TEST_F(PlayerMenu, SetDefaultKeysRestoresTheBindings)
{
    // menu_world has given each player the default keys, so these are the values to come back to.
    keyset defaults = keys_of(2);
    // Other bindings are set first, or the test would pass without the row doing anything.
    player_set_keys(2, 'w', 'd', 's', 'a', 'q', 'e', 'r');
    // Down moves from SET KEYS to SET DEFAULT KEYS, Return runs it, and F11 leaves.
    script_keys({SDLK_DOWN, SDLK_RETURN, SDLK_F11});
    menu_show_player_menu(2);
    EXPECT_EQ(menu_trace()[0].rows[0], "PLAYER 3");
    EXPECT_TRUE(keys_of(2) == defaults);
}

// ---------------------------------------------------------------------------
// Key definition

TEST(PlayerKeys, SevenKeysAreStoredTogether)
{
    menu_world world;
    // Kept to show that the bindings stay untouched until the last key.
    keyset before = keys_of(1);
    // Escape, Return and the cursor keys can all be bound.
    script_keys({SDLK_ESCAPE, SDLK_RETURN, SDLK_UP, SDLK_DOWN, SDLK_q, SDLK_e, SDLK_r});
    std::vector<keyset> seen;
    // The probe runs inside each wait, before that wait's key is taken, so seen[i] holds the
    // stored bindings after i keys.
    set_probe([&] {
        seen.push_back(keys_of(1));
        return std::string();
    });
    menu_show_player_keys(1);
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    // No key is needed to leave: the seventh one stores the set and closes the screen.
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0].rows[0], "DEFINE PLAYER 2 KEYS");
    for (size_t i = 0; i < 7; i++) {
        EXPECT_EQ(t[i].selection, (int)i + 1) << "each key moves on one row";
        EXPECT_TRUE(seen[i] == before) << "nothing is stored before the seventh key";
    }
    // The first key went to LEFT and shows one pass later, when the screen waits for the second.
    EXPECT_EQ(t[1].rows[1], "LEFT: ESCAPE");
    EXPECT_EQ(t[6].rows[4], "DOWN: DOWN");
    // Only the start of the row is compared; what follows the key's name is left open.
    EXPECT_EQ(t[6].rows[5].rfind("DIG: Q", 0), 0u) << t[6].rows[5];
    // The screen asks for left, right, up, down, dig, previous and next item, but keyset begins
    // up, right, down, left. The first key of the script, Escape, is therefore fourth here.
    keyset expected = {SDLK_UP, SDLK_RETURN, SDLK_DOWN, SDLK_ESCAPE, SDLK_q, SDLK_e, SDLK_r};
    EXPECT_TRUE(keys_of(1) == expected);
}

TEST(PlayerKeys, F11KeepsEveryOldBinding)
{
    menu_world world;
    keyset before = keys_of(0);
    // Five of the seven keys are given, then F11 breaks off at the sixth.
    script_keys({SDLK_a, SDLK_d, SDLK_w, SDLK_s, SDLK_x, SDLK_F11});
    menu_show_player_keys(0);
    EXPECT_EQ(keys_left(), 0u);
    // The last entry is the wait that took F11, so it shows the five new keys while the stored
    // ones are still the old.
    EXPECT_EQ(menu_trace().back().rows[1], "LEFT: A") << "the working copies changed";
    EXPECT_TRUE(keys_of(0) == before);
}

// ---------------------------------------------------------------------------
// Sound options

TEST(SoundOptions, VolumesStayWithinTheMixerRangeAndAreHeardAtOnce)
{
    menu_world world;
    // Each volume starts one step from an end of the range 0 to 128, so the first press reaches
    // the limit and the second has to stop there.
    set_sound_volume(1);
    set_music_volume(127);
    set_probe([] { return std::to_string(get_sound_volume()) + "/" + std::to_string(get_music_volume()); });
    // Sound goes 1, 0, 0, 1; Down moves to music, which goes 127, 128, 128, 127; Down and Return
    // then leave.
    script_keys({SDLK_LEFT, SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_RIGHT, SDLK_RIGHT, SDLK_LEFT, SDLK_DOWN,
                 SDLK_RETURN});
    menu_show_options_sound();
    EXPECT_EQ(keys_left(), 0u);
    std::vector<std::string> shown, heard;
    for (const menu_shown &m : menu_trace()) {
        shown.push_back(m.rows[1] + " " + m.rows[2]);
        heard.push_back(m.probe);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "SOUND VOLUME: 1 MUSIC VOLUME: 127",
                         "SOUND VOLUME: 0 MUSIC VOLUME: 127",
                         "SOUND VOLUME: 0 MUSIC VOLUME: 127",
                         "SOUND VOLUME: 1 MUSIC VOLUME: 127",
                         "SOUND VOLUME: 1 MUSIC VOLUME: 127",
                         "SOUND VOLUME: 1 MUSIC VOLUME: 128",
                         "SOUND VOLUME: 1 MUSIC VOLUME: 128",
                         "SOUND VOLUME: 1 MUSIC VOLUME: 127",
                         "SOUND VOLUME: 1 MUSIC VOLUME: 127",
                     }));
    // Read at the same waits as the rows, so a volume applied only on leaving would differ from
    // the second entry on.
    EXPECT_EQ(heard, (std::vector<std::string>{"1/127", "0/127", "0/127", "1/127", "1/127", "1/128", "1/128",
                                               "1/127", "1/127"}))
        << "the number shown is the volume in effect";
}

// ---------------------------------------------------------------------------
// Display options

TEST(DisplayOptions, FindsTheOpenSizeInTheList)
{
    // The cases cover a size inside the list, one that is not in it, and both ends. The ends do
    // not wrap: Left on 640x480 and Right on 1920x1080 change nothing. 700x500 is put behind the
    // list, so Right stays on it and Left goes to 1920x1080.
    struct open_case {
        int w, h;
        const char *first;            // row 1 on opening
        std::vector<int> keys;        // on row 1, then F11
        std::vector<std::string> rows;  // row 1 after each key
    } cases[] = {
        {1024, 768, "1024x768", {SDLK_RIGHT, SDLK_LEFT, SDLK_LEFT}, {"1280x1024", "1024x768", "1024x600"}},
        {700, 500, "700x500", {SDLK_RIGHT, SDLK_LEFT, SDLK_LEFT}, {"700x500", "1920x1080", "1680x1050"}},
        {640, 480, "640x480", {SDLK_LEFT, SDLK_RIGHT}, {"640x480", "800x600"}},
        {1920, 1080, "1920x1080", {SDLK_RIGHT, SDLK_RIGHT}, {"1920x1080", "1920x1080"}},
    };
    for (const open_case &c : cases) {
        menu_world world(c.w, c.h);
        // A copy, because F11 is added and the checks below count the case's own keys.
        std::vector<int> keys = c.keys;
        keys.push_back(SDLK_F11);
        script_keys(keys);
        menu_show_options_display();
        SCOPED_TRACE(c.first);
        // One wait for each key of the case and one for F11.
        ASSERT_EQ(menu_trace().size(), c.keys.size() + 1);
        EXPECT_EQ(row_of(0, 1), c.first);
        // Pass 0 is the opening picture, so the row after key i is in pass i + 1.
        for (size_t i = 0; i < c.rows.size(); i++)
            EXPECT_EQ(row_of(i + 1, 1), c.rows[i]);
        EXPECT_EQ(getScreenWidth(), c.w) << "nothing is applied without Return";
        EXPECT_EQ(getScreenHeight(), c.h);
    }
}

TEST(DisplayOptions, DebugPrintsTheIndexFound)
{
    struct debug_case {
        int w, h;
        const char *out;
    } cases[] = {
        {1024, 768, "use_resolution=3\nk=3\nres=1024x768\n"},
        {700, 500, "use_resolution=8\nk=8\nres=700x500\n"},
    };
    // The listed sizes have the indices 0 to 7, with 1024x768 at 3. 700x500 matches none of them
    // and gets index 8, the place behind the last.
    for (const debug_case &c : cases) {
        menu_world world(c.w, c.h);
        configfile_set_switches(1, 0, 0, 0);
        script_keys({SDLK_F11});
        // Capturing starts after the world is built, so only what the screen prints is compared.
        // The match is exact, and one more line would fail it.
        testing::internal::CaptureStdout();
        menu_show_options_display();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    }
}

TEST(DisplayOptions, FullscreenTogglesOnlyOnScreenUntilReturn)
{
    menu_world world;
    // Left and Right both flip the value: from 0 the three presses give 1, 0, 1. F11 therefore
    // leaves with 1 on the screen, which differs from the setting in effect.
    script_keys({SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_LEFT, SDLK_F11});
    menu_show_options_display();
    ASSERT_EQ(menu_trace().size(), 5u);
    EXPECT_EQ(row_of(1, 2), "FULLSCREEN 0");
    EXPECT_EQ(row_of(2, 2), "FULLSCREEN 1");
    EXPECT_EQ(row_of(3, 2), "FULLSCREEN 0");
    EXPECT_EQ(row_of(4, 2), "FULLSCREEN 1");
    EXPECT_EQ(getFullscreen(), 0) << "left with F11: nothing applied";
}

TEST(DisplayOptions, ReturnAppliesTheChosenModeAndReopensTheVideo)
{
    menu_world world;
    // Reads the settings and the size of the real surface together, so a mode that was stored
    // without reopening the video would show. sdl_main_display is read anew at each wait, since
    // reopening may replace the surface.
    set_probe([] {
        return std::to_string(getScreenWidth()) + "x" + std::to_string(getScreenHeight()) + " fs " +
               std::to_string(getFullscreen()) + " surface " + std::to_string(sdl_main_display->w) + "x" +
               std::to_string(sdl_main_display->h);
    });
    // 800x600 on row 1 and full screen on row 2, Return on row 2 applies
    // both; back on row 1 640x480 is applied with Return there.
    script_keys({SDLK_RIGHT, SDLK_DOWN, SDLK_RIGHT, SDLK_RETURN, SDLK_UP, SDLK_LEFT, SDLK_RETURN, SDLK_F11});
    menu_show_options_display();
    EXPECT_EQ(keys_left(), 0u);
    const auto &t = menu_trace();
    ASSERT_EQ(t.size(), 8u);
    // Pass 3 comes after both choices and before Return, so the old mode must still be in effect.
    EXPECT_EQ(t[3].probe, "640x480 fs 0 surface 640x480") << "choosing alone applies nothing";
    // The wait right after Return: the screen is still open, now on the new surface.
    EXPECT_EQ(t[4].probe, "800x600 fs 1 surface 800x600");
    EXPECT_EQ(row_of(4, 1), "800x600");
    // Return on row 1 applies the size again, and full screen stays 1 because that row was not
    // touched since.
    EXPECT_EQ(t[7].probe, "640x480 fs 1 surface 640x480");
}
