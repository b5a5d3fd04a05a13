// The event pump on the dummy video driver: latched flags and their odd
// pairing, Return and F1..F7 also acting as right Control, the keyboard's
// input records, key names.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/world.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/settings.h"
#include "engine/tape.h"
#include "engine/tape_recorder.h"
#include "ui/events.h"
#include "platform/sdl_video.h"
#include "support/sdl_test.h"
#include "support/test_dirs.h"

namespace {

void push_key(int type, int sym) { ASSERT_TRUE(test_push_key(type, sym)); }

void press(int sym)
{
    push_key(SDL_KEYDOWN, sym);
    sdl_poll_events();
}

void release(int sym)
{
    push_key(SDL_KEYUP, sym);
    sdl_poll_events();
}

// What the keyboard's record asks of player p's dig key.
int dig_of(int p) { return keyboard_input.players[p].use; }

// The monster freezes as the simulation holds them once the keyboard's
// records of a tick have been handed over.
int frozen_after_tick(int code)
{
    game_tick_input(game_world, keyboard_input);
    return game_world.monster_AI_disabled[code];
}

class Events : public testing::Test {
protected:
    void SetUp() override
    {
        test_open_video(64, 48);
        for (int p = 0; p < 4; p++) {
            player_set_default_keys(p);
            player_init(game_world, p, 1, 1, 1, 1);
        }
        for (int &m : game_world.monster_AI_disabled)
            m = 0;
        sdl_reset_keyboard();
    }
};

}  // namespace

TEST_F(Events, FlagsLatchWithTheirOddPairing)
{
    press(SDLK_ESCAPE);
    EXPECT_EQ(sdl_q_pressed(), 1);
    EXPECT_EQ(sdl_esc_pressed(), 0);
    release(SDLK_ESCAPE);
    EXPECT_EQ(sdl_q_pressed(), 1) << "releasing does not clear a latch";
    EXPECT_EQ(sdl_last_key, SDLK_ESCAPE);

    press(SDLK_F11);
    EXPECT_EQ(sdl_esc_pressed(), 1);
    press(SDLK_SPACE);
    EXPECT_EQ(sdl_space_pressed(), 1);
    EXPECT_EQ(sdl_last_key, SDLK_SPACE);

    sdl_reset_keyboard();
    EXPECT_EQ(sdl_q_pressed(), 0);
    EXPECT_EQ(sdl_esc_pressed(), 0);
    EXPECT_EQ(sdl_space_pressed(), 0);
    EXPECT_EQ(sdl_last_key, 0);
}

TEST_F(Events, ReturnAndF1ToF7AlsoReleaseRightControl)
{
    // Player 0's dig key is right Control (305); Return presses it too.
    press(SDLK_RETURN);
    EXPECT_NE(dig_of(0), 0);
    release(SDLK_RETURN);
    EXPECT_EQ(dig_of(0), 0);

    const int releasing[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5, SDLK_F6, SDLK_F7};
    for (int key : releasing) {
        press(SDLK_RCTRL);
        ASSERT_NE(dig_of(0), 0);
        release(key);
        EXPECT_EQ(dig_of(0), 0) << "release of " << key;
    }
    // F8 is not one of them.
    press(SDLK_RCTRL);
    release(SDLK_F8);
    EXPECT_NE(dig_of(0), 0);
}

TEST_F(Events, CheatDigitsOnlyWithCheats)
{
    configfile_set_switches(0, 0, 0, 0);
    press(SDLK_1);
    EXPECT_EQ(frozen_after_tick(OBJ_MONSTER_B), 0);
    configfile_set_switches(0, 1, 0, 0);
    press(SDLK_1);
    EXPECT_EQ(frozen_after_tick(OBJ_MONSTER_B), 1);
    press(SDLK_0);
    EXPECT_EQ(frozen_after_tick(OBJ_MONSTER_B), 0);
    EXPECT_EQ(frozen_after_tick(OBJ_MONSTER_F), 1);
    EXPECT_EQ(frozen_after_tick(OBJ_MONSTER_M), 1);
    EXPECT_EQ(frozen_after_tick(OBJ_MONSTER_SMALL_M), 1);
    // A freeze outlasts a level start.
    sdl_reset_keyboard();
    EXPECT_EQ(frozen_after_tick(OBJ_MONSTER_F), 1);
    configfile_set_switches(0, 0, 0, 0);
}

TEST_F(Events, KeyNames)
{
    struct row {
        int key;
        const char *name;
    } rows[] = {
        {SDLK_LSHIFT, "LEFT SHIFT"}, {SDLK_KP5, "(5)"},   {SDLK_BACKSLASH, "BACKSLASH"},
        {SDLK_BACKQUOTE, "APOSTROPHE"}, {SDLK_a, "A"},   {SDLK_RETURN, "RETURN"},
        {SDLK_LEFTBRACKET, "("},
    };
    for (const row &r : rows)
        EXPECT_STREQ(sdl_key_name(r.key), r.name) << r.key;
}

TEST_F(Events, GetKeyReturnsTheFirstKeyAfterTheCall)
{
    // A key pressed before the call is thrown away by its reset; the key
    // pushed while it waits is returned. The timer pushes it from SDL's
    // timer thread once the wait has begun.
    push_key(SDL_KEYDOWN, SDLK_x);
    SDL_InitSubSystem(SDL_INIT_TIMER);
    SDL_TimerID t = SDL_AddTimer(
        150,
        [](Uint32, void *) -> Uint32 {
            SDL_Event e;
            e.type = SDL_KEYDOWN;
            e.key.type = SDL_KEYDOWN;
            e.key.state = SDL_PRESSED;
            e.key.keysym.sym = SDLK_y;
            e.key.keysym.mod = KMOD_NONE;
            e.key.keysym.unicode = 0;
            e.key.keysym.scancode = 0;
            SDL_PushEvent(&e);
            return 0;
        },
        nullptr);
    EXPECT_EQ(sdl_get_key(), SDLK_y);
    SDL_RemoveTimer(t);
}

static void close_window()
{
    SDL_Event e;
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    sdl_poll_events();
}

TEST_F(Events, QuitEventEndsTheProcessWithZero)
{
    EXPECT_EXIT(close_window(), testing::ExitedWithCode(0), "");
}

TEST_F(Events, LevelSkipKeysClearTotalsButStayInsideTheMappack)
{
    // A one-level mappack: F9 on level 1 and F10 on the last level clear the
    // totals and load nothing.
    scoped_data_dir dir;
    dir.write("levels/solo/level1.lev", "diamonds 1\nlevel 1\n#####\n#EEX#\n#EE.#\n#####\n");
    load_mappacks_list();
    ASSERT_EQ(getMappacklevelsnum(0), 1);
    setMenuMappackID(0);
    game_world.level = 1;
    game_world.level_w = 17;  // a load would change the level size
    player_add_total_score(game_world, 0, 5);
    player_add_total_score(game_world, 3, 7);
    press(SDLK_F9);
    EXPECT_EQ(player_get_total_score(game_world, 0), 0);
    EXPECT_EQ(player_get_total_score(game_world, 3), 0);
    EXPECT_EQ(game_world.level, 1);
    EXPECT_EQ(game_world.level_w, 17);
    player_add_total_score(game_world, 1, 2);
    press(SDLK_F10);
    EXPECT_EQ(player_get_total_score(game_world, 1), 0);
    EXPECT_EQ(game_world.level, 1);
    EXPECT_EQ(game_world.level_w, 17);
}

// Closing the window ends the game at once; a level being played leaves
// its tape as data/last.tape with the end of going back to the menu.
TEST_F(Events, ClosingTheWindowMidLevelLeavesItsTape)
{
    scoped_data_dir dir;
    dir.write("levels/pack/level1.lev", "diamonds 1\nlevel 1\n##########\n#EEEE....#\n#..O..*.X#\n##########\n");
    load_mappacks_list();
    setMenuMappackID(0);
    setMenuGamemodeID(VERSUS);
    game_set_players_num(game_world, 1);
    game_world.level = 0;
    tape_recording = 1;
    game_level_load_next(game_world);
    tape_recording = 0;
    ASSERT_EQ(tape_active(), 1);
    EXPECT_EXIT(
        {
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            sdl_poll_events();
        },
        testing::ExitedWithCode(0), "");
    tape t;
    std::string why;
    ASSERT_EQ(tape_read_file(dir.data_path("last.tape").c_str(), &t, &why), 1) << why;
    EXPECT_EQ(t.end_reason, TAPE_END_MENU);
    EXPECT_EQ(t.level, 1u);
}
