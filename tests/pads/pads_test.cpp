// Pads and taps: pad codes and their names, the dead zone with hysteresis,
// hat diagonals, the pump turning pushed key and pad events into the
// players' records (a tap between two polls acts once), the menus' reading
// of pads, and the bindings kept in korvadel-extras.cfg.
#include <gtest/gtest.h>

#include <SDL.h>
#include <algorithm>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/controls.h"
#include "engine/extras.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/world.h"
#include "platform/keys.h"
#include "support/sdl_test.h"
#include "support/test_dirs.h"
#include "ui/events.h"
#include "ui/pad_input.h"

namespace {

// ---------------------------------------------------------------------------
// The pure translation of pad events

sdl_event pad_ev(int type, int index, int value)
{
    sdl_event e{};
    e.type = type;
    e.index = index;
    e.value = value;
    return e;
}

// "+NAME" for a press, "-NAME" for a release, joined by spaces.
std::string actions_text(const pad_action *a, int n)
{
    std::string out;
    char name[32];
    for (int i = 0; i < n; i++) {
        pad_code_name(a[i].code, name, (int)sizeof name);
        out += (out.empty() ? "" : " ") + std::string(a[i].down ? "+" : "-") + name;
    }
    return out;
}

std::string feed(pad_state *s, int pad, const sdl_event &e)
{
    pad_action a[PAD_ACTIONS_MAX];
    return actions_text(a, pad_translate(s, pad, e, a, PAD_ACTIONS_MAX));
}

TEST(PadCodes, NamesAndRange)
{
    struct row {
        int pad, kind, index, sub;
        const char *name;
    } rows[] = {
        {0, PAD_BUTTON, 3, 0, "PAD1 BUTTON 3"},
        {1, PAD_AXIS, 1, PAD_AXIS_PLUS, "PAD2 AXIS 1+"},
        {7, PAD_AXIS, 0, PAD_AXIS_MINUS, "PAD8 AXIS 0-"},
        {0, PAD_HAT, 0, PAD_HAT_UP, "PAD1 HAT UP"},
        {2, PAD_HAT, 1, PAD_HAT_LEFT, "PAD3 HAT2 LEFT"},
        {0, PAD_BUTTON, 63, 0, "PAD1 BUTTON 63"},
    };
    char name[32];
    for (const row &r : rows) {
        int code = pad_code(r.pad, r.kind, r.index, r.sub);
        ASSERT_TRUE(pad_code_valid(code)) << r.name;
        EXPECT_GT(code, 511) << "a pad code is never a key";
        pad_code_name(code, name, (int)sizeof name);
        EXPECT_STREQ(name, r.name);
        EXPECT_EQ(pad_code_pad(code), r.pad);
        EXPECT_EQ(pad_code_on_pad(code, 5), pad_code(5, r.kind, r.index, r.sub));
    }
    const int bad[][4] = {{8, 0, 0, 0}, {-1, 0, 0, 0}, {0, 3, 0, 0}, {0, PAD_BUTTON, 64, 0},
                          {0, PAD_BUTTON, 1, 1}, {0, PAD_AXIS, 0, 2}, {0, PAD_HAT, 0, 4}};
    for (const auto &b : bad)
        EXPECT_EQ(pad_code(b[0], b[1], b[2], b[3]), -1) << b[0] << " " << b[1] << " " << b[2] << " " << b[3];
    for (int code : {0, 273, PAD_CODE_BASE - 1, PAD_CODE_LAST + 1, PAD_CODE_BASE | (0 << 12) | (1 << 8) | 2})
        EXPECT_FALSE(pad_code_valid(code)) << code;
    pad_code_name(273, name, (int)sizeof name);
    EXPECT_STREQ(name, "");
}

TEST(PadInput, AxisDeadZoneWithHysteresis)
{
    // Each step: the axis value the event brings, the presses and releases.
    struct step {
        int value;
        const char *actions;
    } steps[] = {
        {8000, ""},                                   // resting off centre
        {16383, ""},                                  // just short of half
        {16384, "+PAD1 AXIS 0+"},                     // half the range
        {13000, ""},                                  // worn stick sagging back: still held
        {32767, ""},
        {12287, "-PAD1 AXIS 0+"},                     // below the release line
        {14000, ""},                                  // no flicker on the way back up
        {-20000, "+PAD1 AXIS 0-"},
        {-12288, ""},
        {25000, "-PAD1 AXIS 0- +PAD1 AXIS 0+"},       // straight across
        {0, "-PAD1 AXIS 0+"},
    };
    pad_state s{};
    for (const step &st : steps)
        EXPECT_EQ(feed(&s, 0, pad_ev(SDL_EVENT_PAD_AXIS, 0, st.value)), st.actions) << "value " << st.value;
}

TEST(PadInput, HatDiagonalsAndRolling)
{
    struct step {
        int bits;
        const char *actions;
    } steps[] = {
        {SDL_HAT_BIT_UP, "+PAD2 HAT UP"},
        {SDL_HAT_BIT_UP | SDL_HAT_BIT_RIGHT, "+PAD2 HAT RIGHT"},
        // Rolled back to up: right is let go, up is asked for again.
        {SDL_HAT_BIT_UP, "-PAD2 HAT RIGHT +PAD2 HAT UP"},
        {SDL_HAT_BIT_DOWN | SDL_HAT_BIT_LEFT, "-PAD2 HAT UP +PAD2 HAT DOWN +PAD2 HAT LEFT"},
        {0, "-PAD2 HAT DOWN -PAD2 HAT LEFT"},
    };
    pad_state s{};
    for (const step &st : steps)
        EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_HAT, 0, st.bits)), st.actions) << "bits " << st.bits;
    // The stick and the hat of one pad roll into each other too.
    EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_HAT, 0, SDL_HAT_BIT_LEFT)), "+PAD2 HAT LEFT");
    EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_AXIS, 1, 30000)), "+PAD2 AXIS 1+");
    EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_AXIS, 1, 0)), "-PAD2 AXIS 1+ +PAD2 HAT LEFT");
    // A second hat and other axes bind but are not the layout's directions.
    EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_AXIS, 3, -30000)), "+PAD2 AXIS 3-");
    EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_AXIS, 3, 0)), "-PAD2 AXIS 3-");
    EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_BUTTON_DOWN, 2, 0)), "+PAD2 BUTTON 2");
    EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_BUTTON_DOWN, 2, 0)), "") << "a repeated down is no new press";
    EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_BUTTON_DOWN, 64, 0)), "") << "past the inputs that bind";
    pad_action a[64];
    EXPECT_EQ(actions_text(a, pad_release_all(&s, 1, a, 64)), "-PAD2 HAT LEFT -PAD2 BUTTON 2");
    EXPECT_EQ(feed(&s, 1, pad_ev(SDL_EVENT_PAD_HAT, 0, 0)), "") << "a clean state after the pad has gone";
}

TEST(PadInput, LayoutAndMenuKeys)
{
    struct row {
        int kind, index, sub;
        int control, menu_key;
    } rows[] = {
        {PAD_HAT, 0, PAD_HAT_UP, CONTROL_UP, KEY_UP},
        {PAD_HAT, 0, PAD_HAT_LEFT, CONTROL_LEFT, KEY_LEFT},
        {PAD_AXIS, 0, PAD_AXIS_PLUS, CONTROL_RIGHT, KEY_RIGHT},
        {PAD_AXIS, 1, PAD_AXIS_PLUS, CONTROL_DOWN, KEY_DOWN},
        {PAD_BUTTON, 0, 0, CONTROL_DIG, KEY_RETURN},
        {PAD_BUTTON, 1, 0, -1, KEY_F11},
        {PAD_BUTTON, 4, 0, CONTROL_PREVIOUS_ITEM, -1},
        {PAD_BUTTON, 5, 0, CONTROL_NEXT_ITEM, -1},
        {PAD_BUTTON, 7, 0, PAD_LAYOUT_MENU, -1},
        {PAD_HAT, 1, PAD_HAT_UP, -1, -1},
        {PAD_AXIS, 2, PAD_AXIS_PLUS, -1, -1},
    };
    for (const row &r : rows) {
        int code = pad_code(3, r.kind, r.index, r.sub);
        EXPECT_EQ(pad_layout_control(code), r.control) << code;
        EXPECT_EQ(pad_menu_key(code), r.menu_key < 0 ? code : r.menu_key) << code;
    }
    EXPECT_EQ(pad_layout_control(KEY_UP), -1);
}

// ---------------------------------------------------------------------------
// The pump: pushed SDL events, polled as a tick or a menu pass polls

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); }
void key(int type, int sym) { ASSERT_TRUE(test_push_key(type, sym)); }
void button(int pad, int b, int down)
{
    SDL_Event e{};
    e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    e.jbutton.type = e.type;
    e.jbutton.which = (Uint8)pad;
    e.jbutton.button = (Uint8)b;
    e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    push(e);
}
void axis(int pad, int a, int value)
{
    SDL_Event e{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.type = e.type;
    e.jaxis.which = (Uint8)pad;
    e.jaxis.axis = (Uint8)a;
    e.jaxis.value = (Sint16)value;
    push(e);
}
void hat(int pad, int value)
{
    SDL_Event e{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.type = e.type;
    e.jhat.which = (Uint8)pad;
    e.jhat.hat = 0;
    e.jhat.value = (Uint8)value;
    push(e);
}

// What dig asks for with the first item, the free cell, selected.
const int DIG = OBJ_FREE + 1;

int dir_of(int p) { return keyboard_input.players[p].dir; }
int use_of(int p) { return keyboard_input.players[p].use; }

class Pump : public testing::Test {
protected:
    void SetUp() override
    {
        test_open_video(64, 48);
        configfile_set_switches(0, 0, 0, 0);
        for (int p = 0; p < 4; p++) {
            player_set_default_keys(p);
            player_init(game_world, p, 1, 1, 1, 1);
        }
        for (int pad = 4; pad < PADS_MAX; pad++)
            pad_set_player(pad, -1);
        events_pad_raw(0);
        sdl_reset_keyboard();
        // Whatever an earlier case left held on a pad is let go.
        for (int pad = 0; pad < PADS_MAX; pad++) {
            hat(pad, 0);
            axis(pad, 0, 0);
            axis(pad, 1, 0);
            for (int b = 0; b < 8; b++)
                button(pad, b, 0);
        }
        sdl_poll_events();
        sdl_reset_keyboard();
    }
};

}  // namespace

TEST_F(Pump, ATapBetweenTwoPollsActsInOneTickOnce)
{
    // Each case: the events of one interval, then what the tick reads and
    // what the next tick reads with nothing new.
    struct tap_case {
        const char *what;
        std::vector<std::pair<int, int>> keys;  // (SDL_KEYDOWN / SDL_KEYUP, sym)
        int dir, use, dir_next, use_next;
    } cases[] = {
        {"a direction tapped", {{SDL_KEYDOWN, SDLK_RIGHT}, {SDL_KEYUP, SDLK_RIGHT}}, 2, 0, 0, 0},
        {"dig tapped", {{SDL_KEYDOWN, SDLK_RCTRL}, {SDL_KEYUP, SDLK_RCTRL}}, 0, DIG, 0, 0},
        {"tapped twice is one tick", {{SDL_KEYDOWN, SDLK_UP}, {SDL_KEYUP, SDLK_UP}, {SDL_KEYDOWN, SDLK_UP}, {SDL_KEYUP, SDLK_UP}}, 1, 0, 0, 0},
        {"tapped, then another held", {{SDL_KEYDOWN, SDLK_UP}, {SDL_KEYUP, SDLK_UP}, {SDL_KEYDOWN, SDLK_LEFT}}, 4, 0, 4, 0},
        {"pressed and held", {{SDL_KEYDOWN, SDLK_DOWN}}, 3, 0, 3, 0},
        {"Return tapped is dig too", {{SDL_KEYDOWN, SDLK_RETURN}, {SDL_KEYUP, SDLK_RETURN}}, 0, DIG, 0, 0},
    };
    for (const tap_case &c : cases) {
        sdl_reset_keyboard();
        for (const auto &k : c.keys)
            key(k.first, k.second);
        sdl_poll_events();
        EXPECT_EQ(dir_of(0), c.dir) << c.what;
        EXPECT_EQ(use_of(0), c.use) << c.what;
        sdl_poll_events();
        EXPECT_EQ(dir_of(0), c.dir_next) << c.what << " (next tick)";
        EXPECT_EQ(use_of(0), c.use_next) << c.what << " (next tick)";
        key(SDL_KEYUP, SDLK_LEFT);
        key(SDL_KEYUP, SDLK_DOWN);
        sdl_poll_events();
    }
}

TEST_F(Pump, HoldingWorksAsAlways)
{
    // A key held over a poll is released at once, as the keys always were:
    // holding right, pressing up and letting go of up stops the player.
    key(SDL_KEYDOWN, SDLK_RIGHT);
    sdl_poll_events();
    EXPECT_EQ(dir_of(0), 2);
    key(SDL_KEYDOWN, SDLK_UP);
    sdl_poll_events();
    EXPECT_EQ(dir_of(0), 1);
    key(SDL_KEYUP, SDLK_UP);
    sdl_poll_events();
    EXPECT_EQ(dir_of(0), 0);
    key(SDL_KEYUP, SDLK_RIGHT);
    sdl_poll_events();
    EXPECT_EQ(dir_of(0), 0);
}

TEST_F(Pump, PadNDrivesPlayerNBesideTheKeys)
{
    hat(1, SDL_HAT_BIT_RIGHT);
    axis(2, 1, -30000);
    button(3, 0, 1);
    sdl_poll_events();
    EXPECT_EQ(dir_of(1), 2);
    EXPECT_EQ(dir_of(2), 1);
    EXPECT_EQ(use_of(3), DIG) << "button 0 digs";
    EXPECT_EQ(dir_of(0), 0);
    // Keys and pad at once: player 2's key goes down later and wins; its
    // release stops the player, as with two keys.
    key(SDL_KEYDOWN, SDLK_s);
    sdl_poll_events();
    EXPECT_EQ(dir_of(1), 3);
    key(SDL_KEYUP, SDLK_s);
    sdl_poll_events();
    EXPECT_EQ(dir_of(1), 0);
    hat(1, 0);
    axis(2, 1, 0);
    button(3, 0, 0);
    sdl_poll_events();
    EXPECT_EQ(dir_of(2), 0);
    EXPECT_EQ(use_of(3), 0);

    // The items step on buttons 4 and 5, within the list as with the keys.
    for (int i = 0; i < 3; i++) {
        button(0, 5, 1);
        button(0, 5, 0);
    }
    sdl_poll_events();
    EXPECT_EQ(keyboard_input.players[0].item, 2);
    button(0, 4, 1);
    sdl_poll_events();
    EXPECT_EQ(keyboard_input.players[0].item, 1);

    // Start asks whether to go back to the menu, as Escape does.
    EXPECT_EQ(sdl_q_pressed(), 0);
    button(2, 7, 1);
    sdl_poll_events();
    EXPECT_EQ(sdl_q_pressed(), 1);
    EXPECT_EQ(sdl_esc_pressed(), 0);
}

TEST_F(Pump, PadTapsAndAssignment)
{
    // A hat pushed and let go between two ticks moves one step.
    hat(0, SDL_HAT_BIT_DOWN);
    hat(0, 0);
    sdl_poll_events();
    EXPECT_EQ(dir_of(0), 3);
    sdl_poll_events();
    EXPECT_EQ(dir_of(0), 0);

    // Pad 1 given to player 3, pad 5 to player 1: they drive those now.
    pad_set_player(0, 2);
    pad_set_player(4, 0);
    hat(0, SDL_HAT_BIT_LEFT);
    axis(4, 0, 32767);
    sdl_poll_events();
    EXPECT_EQ(dir_of(2), 4);
    EXPECT_EQ(dir_of(0), 2);
    // A pad driving nobody moves nobody (but still the menus).
    pad_set_player(0, -1);
    hat(0, SDL_HAT_BIT_UP);
    sdl_poll_events();
    EXPECT_EQ(dir_of(2), 4);
    EXPECT_EQ(dir_of(1), 0);
    EXPECT_EQ(dir_of(3), 0);
    // Default keys give player 1 pad 1 back.
    player_set_default_keys(0);
    EXPECT_EQ(pad_player(0), 0);
}

TEST_F(Pump, PadInputsBoundAsControls)
{
    // Player 2's dig rebound to pad 1's button 3, next item to pad 3's hat
    // down: they act for player 2 whoever the pads drive.
    int k[7];
    player_get_keys(1, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6]);
    player_set_keys(1, k[0], k[1], k[2], k[3], pad_code(0, PAD_BUTTON, 3, 0), k[5],
                    pad_code(2, PAD_HAT, 0, PAD_HAT_DOWN));
    button(0, 3, 1);
    sdl_poll_events();
    EXPECT_EQ(use_of(1), DIG);
    EXPECT_EQ(use_of(0), 0) << "button 3 is no part of pad 1's layout";
    button(0, 3, 0);
    hat(2, SDL_HAT_BIT_DOWN);
    sdl_poll_events();
    EXPECT_EQ(use_of(1), 0);
    EXPECT_EQ(keyboard_input.players[1].item, 1);
    EXPECT_EQ(dir_of(2), 3) << "pad 3 still drives player 3 by its layout";
    key(SDL_KEYDOWN, SDLK_TAB);
    sdl_poll_events();
    EXPECT_EQ(use_of(1), 0) << "the old dig key is no longer bound";
}

TEST_F(Pump, MenusReadEveryPad)
{
    // The main menu reads player 1's direction and dig; pad 3 drives
    // player 3 but moves the menus as well.
    int dx, dy, dig;
    hat(2, SDL_HAT_BIT_DOWN);
    sdl_poll_events();
    keyboard_get_dir(0, &dx, &dy, &dig);
    EXPECT_EQ(dy, 1);
    hat(2, 0);
    button(2, 0, 1);
    button(2, 0, 0);  // a tap of A between two passes selects
    sdl_poll_events();
    keyboard_get_dir(0, &dx, &dy, &dig);
    EXPECT_EQ(dy, 0);
    EXPECT_NE(dig, 0);
    sdl_poll_events();
    keyboard_get_dir(0, &dx, &dy, &dig);
    EXPECT_EQ(dig, 0);
}

TEST_F(Pump, AWaitForAKeyEndsOnAPadInput)
{
    // The event is already queued: sdl_get_key's reset would drop it, so it
    // arrives from SDL's timer thread once the wait has begun.
    SDL_InitSubSystem(SDL_INIT_TIMER);
    struct wait_case {
        int kind;  // 0 hat down, 1 button 0, 2 button 1, 3 button 3
        int raw;
        int want;
        int f11;
    } cases[] = {
        {0, 0, KEY_DOWN, 0},
        {1, 0, KEY_RETURN, 0},
        {2, 0, KEY_F11, 1},
        {3, 0, pad_code(1, PAD_BUTTON, 3, 0), 0},
        {0, 1, pad_code(1, PAD_HAT, 0, PAD_HAT_DOWN), 0},
        {2, 1, pad_code(1, PAD_BUTTON, 1, 0), 0},
    };
    for (const wait_case &c : cases) {
        static int kind;
        kind = c.kind;
        events_pad_raw(c.raw);
        SDL_TimerID t = SDL_AddTimer(
            120,
            [](Uint32, void *) -> Uint32 {
                if (kind == 0)
                    hat(1, SDL_HAT_BIT_DOWN);
                else
                    button(1, kind == 1 ? 0 : kind == 2 ? 1 : 3, 1);
                return 0;
            },
            nullptr);
        EXPECT_EQ(sdl_get_key(), c.want) << "case " << c.kind << " raw " << c.raw;
        EXPECT_EQ(sdl_esc_pressed(), c.f11) << "case " << c.kind << " raw " << c.raw;
        SDL_RemoveTimer(t);
        hat(1, 0);
        for (int b = 0; b < 4; b++)
            button(1, b, 0);
        sdl_reset_keyboard();
    }
    events_pad_raw(0);
}

TEST(PadNames, KeysAndPadInputsByName)
{
    test_open_video(64, 48);
    EXPECT_STREQ(sdl_input_name(SDLK_a), "A");
    EXPECT_STREQ(sdl_input_name(pad_code(1, PAD_AXIS, 1, PAD_AXIS_PLUS)), "PAD2 AXIS 1+");
    EXPECT_STREQ(sdl_key_name(PAD_CODE_BASE), "") << "no key: SDL is not asked";
}

// ---------------------------------------------------------------------------
// Kept controls

namespace {

std::string load_extras(const scoped_data_dir &dir, const std::string &text)
{
    dir.write("korvadel-extras.cfg", text);
    for (int p = 0; p < 4; p++)
        player_set_default_keys(p);
    testing::internal::CaptureStderr();
    extras_load();
    player_controls_load();
    return testing::internal::GetCapturedStderr();
}

int lines_of(const std::string &s) { return (int)std::count(s.begin(), s.end(), '\n'); }

std::vector<int> keys_of(int p)
{
    std::vector<int> k(7);
    player_get_keys(p, &k[0], &k[1], &k[2], &k[3], &k[4], &k[5], &k[6]);
    return k;
}

}  // namespace

TEST(KeptControls, GoodAndBadLines)
{
    scoped_data_dir dir;
    const int b3 = pad_code(0, PAD_BUTTON, 3, 0);
    struct line_case {
        std::string line;
        bool good;
    } cases[] = {
        {"player1_dig=" + std::to_string(b3), true},
        {"player2_up=273", true},
        {"pad1_player=3", true},
        {"pad6_player=1", true},
        {"pad2_player=0", true},
        {"player3_left=abc", false},
        {"player3_right=-5", false},
        {"player3_down=" + std::to_string(PAD_CODE_LAST + 1), false},
        {"pad3_player=5", false},
        {"player5_up=273", false},
        {"pad9_player=1", false},
        {"player4_up", false},
    };
    std::string file;
    int bad = 0;
    for (const line_case &c : cases) {
        file += c.line + "\n";
        bad += c.good ? 0 : 1;
    }
    std::string err = load_extras(dir, file);
    EXPECT_EQ(lines_of(err), bad) << err;
    for (const line_case &c : cases) {
        if (!c.good) {
            EXPECT_NE(err.find(c.line.substr(0, c.line.find('='))), std::string::npos) << c.line << "\n" << err;
        }
    }
    EXPECT_NE(err.find("korvadel-extras.cfg"), std::string::npos) << err;

    EXPECT_EQ(keys_of(0), (std::vector<int>{273, 275, 274, 276, b3, 35, 43}));
    EXPECT_EQ(keys_of(1)[0], 273);
    EXPECT_EQ(keys_of(2), (std::vector<int>{264, 262, 261, 260, 256, 269, 270})) << "bad lines keep the defaults";
    EXPECT_EQ(pad_player(0), 2);
    EXPECT_EQ(pad_player(1), -1);
    EXPECT_EQ(pad_player(2), 2) << "a bad pad line keeps the default";
    EXPECT_EQ(pad_player(5), 0);
    extras_reset();
    player_controls_load();
}

TEST(KeptControls, StoredAndLoadedBack)
{
    scoped_data_dir dir;
    EXPECT_EQ(load_extras(dir, ""), "");
    const int axis = pad_code(1, PAD_AXIS, 0, PAD_AXIS_MINUS);
    player_set_keys(3, 1, 2, 3, axis, 5, 6, 7);
    pad_set_player(0, 3);
    pad_set_player(7, 1);
    player_controls_store();
    ASSERT_EQ(extras_save(), 0);
    std::string text = dir.read("korvadel-extras.cfg");
    EXPECT_NE(text.find("player4_left=" + std::to_string(axis) + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("pad1_player=4\n"), std::string::npos) << text;

    // A new start: defaults first, then the file.
    extras_reset();
    for (int p = 0; p < 4; p++)
        player_set_default_keys(p);
    pad_set_player(7, -1);
    EXPECT_EQ(pad_player(0), 0);
    testing::internal::CaptureStderr();
    extras_load();
    player_controls_load();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(keys_of(3), (std::vector<int>{1, 2, 3, axis, 5, 6, 7}));
    EXPECT_EQ(pad_player(0), 3);
    EXPECT_EQ(pad_player(7), 1);
    EXPECT_EQ(keys_of(0), (std::vector<int>{273, 275, 274, 276, 305, 35, 43}));
    extras_reset();
    player_controls_load();
}
