// The controllers screen and the key definition with pads, headless, with
// two virtual pads preloaded (virtual_pads.c): each menu wait takes the
// next input of a script, a key or a pad input pushed as its SDL event.
#include <gtest/gtest.h>

#include <SDL.h>
#include <deque>
#include <string>
#include <vector>

#include "engine/configfile.h"
#include "engine/controls.h"
#include "engine/player.h"
#include "menus/menu_harness.h"
#include "platform/sdl_joystick.h"
#include "ui/events.h"
#include "ui/menu.h"

namespace {

using Rows = std::vector<std::string>;

std::deque<int> script;
std::vector<Rows> shown;

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }

// A pad input's press and release, as SDL 1.2 events of that pad.
void push_pad_input(int code)
{
    const Uint8 pad = (Uint8)pad_code_pad(code), index = (Uint8)pad_code_index(code);
    const int sub = pad_code_sub(code);
    SDL_Event e{};
    switch (pad_code_kind(code)) {
    case PAD_BUTTON:
        e.type = e.jbutton.type = SDL_JOYBUTTONDOWN;
        e.jbutton.which = pad;
        e.jbutton.button = index;
        push(e);
        e.type = e.jbutton.type = SDL_JOYBUTTONUP;
        push(e);
        break;
    case PAD_AXIS:
        e.type = e.jaxis.type = SDL_JOYAXISMOTION;
        e.jaxis.which = pad;
        e.jaxis.axis = index;
        e.jaxis.value = sub == PAD_AXIS_PLUS ? 32767 : -32768;
        push(e);
        e.jaxis.value = 0;
        push(e);
        break;
    default:
        e.type = e.jhat.type = SDL_JOYHATMOTION;
        e.jhat.which = pad;
        e.jhat.hat = index;
        e.jhat.value = (Uint8)(1 << sub);
        push(e);
        e.jhat.value = 0;
        push(e);
        break;
    }
}

int scripted_input()
{
    sdl_reset_keyboard();
    Rows rows;
    char text[MENU_TEXT_MAX];
    for (int i = 0; menu_active_screen != nullptr && i <= menu_active_screen->last_row; i++) {
        menu_row_text(menu_active_screen, i, text, (int)sizeof text);
        rows.push_back(text);
    }
    shown.push_back(rows);
    int in = SDLK_F11;
    if (script.empty())
        ADD_FAILURE() << "a menu asked for input after the script ran out";
    else {
        in = script.front();
        script.pop_front();
    }
    if (pad_code_valid(in)) {
        push_pad_input(in);
    } else {
        push_key(SDL_KEYDOWN, in);
        push_key(SDL_KEYUP, in);
    }
    for (int i = 0; i < 100 && sdl_pressed_key() == 0; i++)
        sdl_poll_events();
    return sdl_pressed_key();
}

class PadMenus : public testing::Test {
protected:
    menu_world world;
    void SetUp() override
    {
        configfile_set_switches(0, 0, 0, 0);
        pads_rescan();
        script.clear();
        shown.clear();
        menu_get_key = scripted_input;
    }
    void TearDown() override { pads_close(); }
};

int hat(int pad, int sub) { return pad_code(pad, PAD_HAT, 0, sub); }
int btn(int pad, int b) { return pad_code(pad, PAD_BUTTON, b, 0); }
int axis(int pad, int a, int sub) { return pad_code(pad, PAD_AXIS, a, sub); }

}  // namespace

TEST_F(PadMenus, ControllersListThePadsAndChangeWhoTheyDrive)
{
    ASSERT_EQ(sdl_joystick_count(), 2) << "run with the virtual pads preloaded";
    // Pad 1 moves the screen: down to pad 2's row, right twice (player 3,
    // player 4), the keyboard's Right once more (nobody), then button 1
    // leaves as F11 does.
    script = {hat(0, PAD_HAT_DOWN), hat(0, PAD_HAT_RIGHT), axis(0, 0, PAD_AXIS_PLUS), SDLK_RIGHT, btn(0, 1)};
    menu_show_controllers();
    EXPECT_TRUE(script.empty());
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0], (Rows{"CONTROLLERS", "PAD1 VIRTUAL CONTROLLER: PLAYER 1", "PAD2 VIRTUAL CONTROLLER: PLAYER 2",
                              "DEFINE PLAYER < 1 > KEYS", "LOOK FOR PADS", "BACK"}));
    EXPECT_EQ(shown[2][2], "PAD2 VIRTUAL CONTROLLER: PLAYER 3");
    EXPECT_EQ(shown[3][2], "PAD2 VIRTUAL CONTROLLER: PLAYER 4");
    EXPECT_EQ(shown[4][2], "PAD2 VIRTUAL CONTROLLER: NOBODY");
    EXPECT_EQ(pad_player(1), -1);
    EXPECT_EQ(pad_player(0), 0);
    player_set_default_keys(1);
    EXPECT_EQ(pad_player(1), 1) << "default keys give player 2 pad 2 back";
}

TEST_F(PadMenus, KeyDefinitionTakesPadInputs)
{
    // Row by row: left, right, up, down, dig, previous, next. Button 1 is a
    // binding here, not a way out; only F11 cancels.
    script = {hat(0, PAD_HAT_LEFT), SDLK_d, axis(0, 1, PAD_AXIS_MINUS), axis(1, 1, PAD_AXIS_PLUS),
              btn(0, 3), btn(0, 1), SDLK_o};
    menu_show_player_keys(1);
    EXPECT_TRUE(script.empty());
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[6], (Rows{"DEFINE PLAYER 2 KEYS", "LEFT: PAD1 HAT LEFT", "RIGHT: D", "UP: PAD1 AXIS 1-",
                              "DOWN: PAD2 AXIS 1+", "DIG: PAD1 BUTTON 3", "PREVIOUS ITEM: PAD1 BUTTON 1",
                              "NEXT ITEM: E"}));
    std::vector<int> k(7);
    player_get_keys(1, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6]);
    EXPECT_EQ(k, (std::vector<int>{axis(0, 1, PAD_AXIS_MINUS), 100, axis(1, 1, PAD_AXIS_PLUS), hat(0, PAD_HAT_LEFT),
                                   btn(0, 3), btn(0, 1), 111}));
    // After the screen pad inputs are menu keys again.
    script = {btn(1, 1)};
    menu_show_controllers();
    EXPECT_TRUE(script.empty());
    player_set_default_keys(1);
}

TEST_F(PadMenus, F11CancelsTheKeyDefinitionAmidPadInputs)
{
    script = {btn(0, 2), hat(1, PAD_HAT_UP), SDLK_F11};
    menu_show_player_keys(0);
    EXPECT_TRUE(script.empty());
    std::vector<int> k(7);
    player_get_keys(0, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6]);
    EXPECT_EQ(k, (std::vector<int>{273, 275, 274, 276, 305, 35, 43}));
}
