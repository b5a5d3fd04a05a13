// The main menu pass by pass, driven by the first player's held keys as the
// event pump leaves them, and the quit box.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/mappack.h"
#include "menus/menu_harness.h"
#include "ui/events.h"
#include "platform/sdl_video.h"
#include "ui/menu.h"
#include "engine/world.h"

namespace {

std::string main_row(int row)
{
    char text[MENU_TEXT_MAX];
    menu_main_row_text(row, text, (int)sizeof text);
    return text;
}

// The menu's time in milliseconds, moved only by the tests, so key repeat does not depend on how
// fast they run. It keeps its value from one test to the next; a test that measures time sets it
// first.
unsigned fake_now = 0;
unsigned fake_clock() { return fake_now; }

// Runs the main menu one pass at a time, without its loop. The menu's choices, the held keys and
// the clock are globals that outlive a test, so SetUp puts each of them in a known state.
class MainMenu : public testing::Test {
protected:
    menu_world world;
    // The selected row, which each pass may change: 0 players, 1 mappack, 2 START, 3 game mode, 4
    // options, 5 highscore, 6 EXIT.
    int selection = 0;
    // Left on fake_clock, the menu's time would stand still for later tests in the same program.
    void TearDown() override { menu_clock = sdl_get_ticks; }
    void SetUp() override
    {
        menu_clock = fake_clock;
        configfile_set_switches(0, 0, 0, 0);
        world.add_mappack("alpha", 2);
        world.add_mappack("beta", 1);
        world.add_mappack("gamma", 1);
        load_mappacks_list();
        ASSERT_EQ(getMappackEntries(), 3);
        setMenuMappackID(0);
        setMenuGamemodeID(4);
        menu_players_num = 1;
        game_set_players_num(game_world, 1);
        sdl_reset_keyboard();
        // Drops keys left over from an earlier test, which could otherwise answer a screen opened
        // by this one.
        script_keys({});
    }
    // One pass with the key held, then released before the next pass.
    int tap(int sym) { return main_pass_with(&selection, sym); }
};

}  // namespace

TEST_F(MainMenu, PlayerCountCyclesBothWaysAndReachesTheGame)
{
    std::vector<int> seen, passed;
    for (int i = 0; i < 4; i++) {
        tap(SDLK_RIGHT);
        seen.push_back(menu_players_num);
        // The game's own count is read after every pass, so it has to follow each step and not
        // just the last one.
        passed.push_back(game_world.players_num);
    }
    for (int i = 0; i < 4; i++) {
        tap(SDLK_LEFT);
        seen.push_back(menu_players_num);
        passed.push_back(game_world.players_num);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 1, 4, 3, 2, 1}));
    EXPECT_EQ(passed, seen);
    EXPECT_EQ(main_row(0), "< 1 PLAYERS >");
    EXPECT_EQ(selection, 0);
}

TEST_F(MainMenu, AHeldKeyActsOnceThenRepeatsEveryPassAfter300Ms)
{
    // Passes every 75 ms with Right held from t = 0: it acts at once, then
    // not until the key has been held for 300 ms, then on every pass.
    fake_now = 1000;
    push_key(SDL_KEYDOWN, SDLK_RIGHT);
    std::vector<int> counts;
    for (int i = 0; i < 7; i++) {
        menu_main_pass(&selection);
        counts.push_back(menu_players_num);
        fake_now += 75;
    }
    // The passes fall at 0, 75, 150, 225, 300, 375 and 450 ms after the press. The first acts, the
    // next three are too early, and the last three each add one, with 4 wrapping to 1.
    EXPECT_EQ(counts, (std::vector<int>{2, 2, 2, 2, 3, 4, 1}));
    push_key(SDL_KEYUP, SDLK_RIGHT);
    menu_main_pass(&selection);
    menu_main_pass(&selection);
    EXPECT_EQ(menu_players_num, 1) << "nothing held does nothing";
    EXPECT_EQ(selection, 0);
}

// The second pass comes 75 ms after the press, well short of the 300 ms for repeating, so it must
// not move the selection again.
TEST_F(MainMenu, AnOrdinaryPressMovesOneRow)
{
    // A press of about 100 ms is seen held by two passes: one row down.
    fake_now = 5000;
    for (int press = 0; press < 3; press++) {
        push_key(SDL_KEYDOWN, SDLK_DOWN);
        menu_main_pass(&selection);
        fake_now += 75;
        menu_main_pass(&selection);
        push_key(SDL_KEYUP, SDLK_DOWN);
        fake_now += 75;
        menu_main_pass(&selection);
        fake_now += 75;
    }
    EXPECT_EQ(selection, 3);
}

TEST_F(MainMenu, AKeyReleasedAndPressedAgainBetweenTwoPassesActsAgain)
{
    // Up, Left or Right tapped twice within one pass's time still counts
    // twice: the second press is seen even though the key looks held.
    fake_now = 100;
    std::vector<int> rows;
    // No pass runs between a release and the next press, so no pass ever sees the key up. The
    // presses are only 10 ms apart, so key repeat cannot account for the moves either.
    for (int i = 0; i < 3; i++) {
        push_key(SDL_KEYDOWN, SDLK_UP);
        menu_main_pass(&selection);
        push_key(SDL_KEYUP, SDLK_UP);
        fake_now += 10;
        rows.push_back(selection);
    }
    EXPECT_EQ(rows, (std::vector<int>{6, 5, 4}));
}

TEST_F(MainMenu, TheDigKeyStillHeldAfterTheOptionsDoesNotOpenThemAgain)
{
    fake_now = 0;
    selection = 4;
    // The options screen runs inside the pass that opens it, so the key that leaves it has to be
    // scripted beforehand.
    script_keys({SDLK_F11});
    push_key(SDL_KEYDOWN, SDLK_RCTRL);
    menu_main_pass(&selection);
    EXPECT_EQ(menu_trace().size(), 1u) << "the options opened once";
    EXPECT_EQ(selection, 0);
    selection = 4;  // back on OPTIONS with the key still down
    fake_now += 75;
    menu_main_pass(&selection);
    EXPECT_EQ(menu_trace().size(), 1u);
    // Lets go of the key so that it is not still held when the next test begins.
    push_key(SDL_KEYUP, SDLK_RCTRL);
}

TEST_F(MainMenu, TheSelectionWrapsBothWays)
{
    tap(SDLK_UP);
    EXPECT_EQ(selection, 6) << "UP from PLAYERS selects EXIT";
    tap(SDLK_DOWN);
    EXPECT_EQ(selection, 0);
    tap(SDLK_DOWN);
    EXPECT_EQ(selection, 1);
    EXPECT_EQ(menu_players_num, 1) << "a move triggers nothing else";
}

TEST_F(MainMenu, TheMappackStopsAtBothEnds)
{
    selection = 1;
    tap(SDLK_LEFT);
    EXPECT_EQ(getMenuMappackID(), 0);
    EXPECT_EQ(main_row(1), "MAPPACK:  alpha >");
    std::vector<int> ids;
    for (int i = 0; i < 3; i++) {
        tap(SDLK_RIGHT);
        ids.push_back(getMenuMappackID());
    }
    // Ids run from 0 to 2, so the third Right has nowhere to go.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(main_row(1), "MAPPACK: < gamma ");
    tap(SDLK_LEFT);
    EXPECT_EQ(main_row(1), "MAPPACK: < beta >");
}

TEST_F(MainMenu, AMappackIdOutsideTheCatalogueIsBroughtBack)
{
    struct range_case {
        int id, shown;
    } cases[] = {{7, 2}, {3, 2}, {-3, 0}};
    // The pass itself corrects the id, with no key needed. 3 is the first id past the end and 7
    // lies well beyond it; both come back to 2, the last one, while -3 comes back to 0.
    for (const range_case &c : cases) {
        setMenuMappackID(c.id);
        tap(0);
        EXPECT_EQ(getMenuMappackID(), c.shown) << c.id;
    }
}

// With an empty catalogue there is no last mappack to fall back to, so an id of 1 must end at 0
// and two Rights must not raise it.
TEST(MainMenuEmpty, WithoutMappacksTheIdStaysAtZeroWithoutArrows)
{
    menu_world world;
    load_mappacks_list();
    ASSERT_EQ(getMappackEntries(), 0);
    setMenuMappackID(1);
    int selection = 1;
    main_pass_with(&selection, SDLK_RIGHT);
    main_pass_with(&selection, SDLK_RIGHT);
    EXPECT_EQ(getMenuMappackID(), 0);
    std::string row = [] {
        char text[MENU_TEXT_MAX];
        menu_main_row_text(1, text, (int)sizeof text);
        return std::string(text);
    }();
    EXPECT_EQ(row.find('<'), std::string::npos) << row;
    EXPECT_EQ(row.find('>'), std::string::npos) << row;
}

TEST_F(MainMenu, TheGameModeStopsAtBothEndsWithoutWrapping)
{
    selection = 3;
    tap(SDLK_RIGHT);
    EXPECT_EQ(getMenuGamemodeID(), 4);
    EXPECT_EQ(main_row(3), "GAMEMODE: < BOMBERDASH ");
    std::vector<int> modes;
    for (int i = 0; i < 5; i++) {
        tap(SDLK_LEFT);
        modes.push_back(getMenuGamemodeID());
    }
    // Four Lefts go from mode 4 to 0; the fifth would show a wrap to 4 if there were one.
    EXPECT_EQ(modes, (std::vector<int>{3, 2, 1, 0, 0}));
    EXPECT_EQ(main_row(3), "GAMEMODE:  VERSUS >");
}

TEST_F(MainMenu, StartLeavesOnTheDigKeyOrReturn)
{
    for (int key : {SDLK_RCTRL, SDLK_RETURN}) {
        selection = 2;
        EXPECT_EQ(tap(key), 1) << key;
        EXPECT_EQ(selection, 2);
    }
    selection = 1;
    // Return counts as the dig key, but it ends the menu only from START.
    EXPECT_EQ(tap(SDLK_RETURN), 0) << "the dig key does nothing on the mappack row";
}

TEST_F(MainMenu, OptionsAndHighscoreOpenTheirScreensAndComeBackToRowZero)
{
    struct open_case {
        int row;
        const char *title;
    } cases[] = {{4, "OPTIONS"}, {5, "HIGHSCORE"}};
    for (const open_case &c : cases) {
        selection = c.row;
        script_keys({SDLK_F11});
        EXPECT_EQ(tap(SDLK_RETURN), 0);
        ASSERT_EQ(menu_trace().size(), 1u);
        EXPECT_EQ(menu_trace()[0].rows[0], c.title);
        EXPECT_EQ(selection, 0);
        // A leftover F11 would open the quit box on the next pass.
        EXPECT_EQ(sdl_esc_pressed(), 0) << "the F11 that left is used up";
    }
}

TEST_F(MainMenu, EscapeOrF11OpensTheQuitBoxAndAnyOtherKeyDeclines)
{
    for (int opener : {SDLK_ESCAPE, SDLK_F11}) {
        // This Escape answers the box and declines; the opener is the key held during the pass.
        script_keys({SDLK_ESCAPE});
        tap(opener);
        EXPECT_EQ(keys_left(), 0u) << "the quit box waited for a key";
        EXPECT_EQ(sdl_q_pressed(), 0);
        EXPECT_EQ(sdl_esc_pressed(), 0);
        tap(0);  // no key: the box does not open again (the script is empty)
    }
}

TEST_F(MainMenu, ExitOpensTheQuitBoxAndStaysOnExit)
{
    selection = 6;
    script_keys({SDLK_n});
    tap(SDLK_RETURN);
    EXPECT_EQ(keys_left(), 0u);
    // Declining keeps the row, unlike the options and highscore screens, which come back to row 0.
    EXPECT_EQ(selection, 6);
}

// The fake clock stands still here and no key is held, so the curtain moves by passes and not by
// time.
TEST_F(MainMenu, TheCurtainStepsOnePerPass)
{
    borderframe = 0;
    tap(0);
    tap(0);
    tap(0);
    EXPECT_EQ(borderframe, 3);
}

namespace {

// Meant for a child process, since accepting the box ends the whole program. Return opens the box
// only from EXIT, so that case starts on row 6, while Escape opens it from row 0.
void quit_from_the_menu(int opener)
{
    menu_world world;
    script_keys({SDLK_RETURN});
    int selection = opener == SDLK_RETURN ? 6 : 0;
    main_pass_with(&selection, opener);
    // Declined or never opened: the child must not end well.
    exit(3);
}

}  // namespace

TEST(QuitBox, ReturnEndsTheProgramWithStatusZero)
{
    // The status tells the outcomes apart: 0 when the box ended the program, 3 when control came
    // back from the pass.
    EXPECT_EXIT(quit_from_the_menu(SDLK_ESCAPE), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(quit_from_the_menu(SDLK_RETURN), testing::ExitedWithCode(0), "");
}

TEST(MainMenuVisit, EnteringLoadsTheSheetsAndLeavingFreesThem)
{
    menu_world world;
    // The sheets are freed and cleared first, so finding them set afterwards proves that
    // menu_main_enter loaded them.
    sdl_sprite_free(logo);
    sdl_sprite_free(tile_curtain);
    logo = tile_curtain = nullptr;
    int selection = 4;
    // Debug makes a track load print a line, which is how the tune is checked.
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStdout();
    menu_main_enter(&selection);
    std::string out = testing::internal::GetCapturedStdout();
    configfile_set_switches(0, 0, 0, 0);
    EXPECT_NE(out.find("loading musicfile /music/00 keyboard_sid.mod\n"), std::string::npos) << out;
    EXPECT_EQ(selection, 0);
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(tile_curtain, nullptr);
    EXPECT_EQ(tile_curtain->frames_num, 4);
    EXPECT_EQ(logo->frames_num, 1);
    selection = 2;
    EXPECT_EQ(main_pass_with(&selection, SDLK_RETURN), 1);
    menu_main_leave();
    EXPECT_EQ(logo, nullptr);
    EXPECT_EQ(tile_curtain, nullptr);
}

// With STYLE MODERN, START keeps the players, mappack and mode, and the
// next run's first menu opens on them; with CLASSIC nothing is written.
TEST_F(MainMenu, ModernStartIsRememberedForTheNextRun)
{
    // CLASSIC has to come first: both rounds share one folder, and its check expects that nothing
    // has been written there.
    for (int style : {0, 1}) {
        SCOPED_TRACE(style);
        extras_reset();
        extras_set(setting::style, style);
        selection = 0;
        menu_players_num = 1;
        setMenuMappackID(0);
        setMenuGamemodeID(4);
        tap(SDLK_RIGHT);
        tap(SDLK_RIGHT);  // 3 players
        tap(SDLK_DOWN);
        tap(SDLK_RIGHT);  // beta
        tap(SDLK_DOWN);
        tap(SDLK_DOWN);
        tap(SDLK_LEFT);
        tap(SDLK_LEFT);  // SPEEDRUN
        tap(SDLK_UP);
        ASSERT_EQ(main_row(selection), "START");
        // By now the choices are 3 players, beta (id 1) and SPEEDRUN (mode 4 less two Lefts is 2),
        // and START is what saves them.
        EXPECT_EQ(tap(SDLK_RETURN), 1);
        const std::string file = world.dir().read("korvadel-extras.cfg");
        if (style == 0) {
            EXPECT_EQ(file, "");
            continue;
        }
        // The mappack and mode are stored by name, not by id. The leading line break makes the
        // match start at the beginning of a line.
        EXPECT_NE(file.find("\nmenu_mappack=beta\nmenu_mode=speedrun\nmenu_players=3\n"), std::string::npos) << file;
    }
    // The next run: the defaults until the first menu.
    extras_reset();
    // Stands in for a restart: the settings in memory are dropped and read back from the file. The
    // menu's own values are then set to defaults, so only menu_main_recall can bring the saved
    // ones back.
    extras_load();
    menu_players_num = 1;
    game_set_players_num(game_world, 1);
    setMenuMappackID(0);
    setMenuGamemodeID(4);
    menu_main_recall();
    EXPECT_EQ(menu_players_num, 3);
    EXPECT_EQ(game_world.players_num, 3);
    EXPECT_EQ(getMenuMappackID(), 1);
    EXPECT_EQ(getMenuGamemodeID(), 2);
    EXPECT_EQ(main_row(2), "START") << "START stays where it is";
    // A mappack that is gone leaves the first one chosen.
    extras_set(setting::menu_mappack, "gone");
    setMenuMappackID(0);
    menu_main_recall();
    EXPECT_EQ(getMenuMappackID(), 0);
    extras_reset();
}
