// The waits of STYLE MODERN with scripted keys: P pauses and F1 shows the
// help in a local game until any key (not with STYLE CLASSIC, not in a
// network game, P not when a player has it as a control); a result box
// goes on with a playing seat's dig key only.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/game_world.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/match.h"
#include "engine/player.h"
#include "engine/world.h"
#include "menus/menu_harness.h"
#include "ui/events.h"
#include "ui/match_screens.h"

namespace {

class Waits : public testing::Test {
protected:
    menu_world world;
    void SetUp() override
    {
        extras_reset();
        for (int p = 0; p < 4; p++)
            player_set_default_keys(p);
        game_set_players_num(game_world, 2);
    }
    void TearDown() override
    {
        match_local_game = 0;
        match_net_game = MATCH_NET_NONE;
        for (int p = 0; p < 4; p++)
            player_set_default_keys(p);
        extras_reset();
    }
};

}  // namespace

TEST_F(Waits, PauseAndHelpHoldALocalModernGameUntilAKey)
{
    const struct {
        const char *what;
        int modern, local, net, p_bound, pause, help;
        int shown;
    } cases[] = {
        {"P, modern, local", 1, 1, MATCH_NET_NONE, 0, 1, 0, 1},
        {"F1, modern, local", 1, 1, MATCH_NET_NONE, 0, 0, 1, 1},
        {"P bound as a control", 1, 1, MATCH_NET_NONE, 1, 1, 0, 0},
        {"F1 with P bound", 1, 1, MATCH_NET_NONE, 1, 0, 1, 1},
        {"classic", 0, 1, MATCH_NET_NONE, 0, 1, 1, 0},
        {"network game", 1, 0, MATCH_NET_HOST, 0, 1, 1, 0},
        {"no key", 1, 1, MATCH_NET_NONE, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        extras_set(setting::style, c.modern);
        match_local_game = c.local;
        match_net_game = c.net;
        player_set_default_keys(3);
        if (c.p_bound)
            player_set_keys(3, 'p', 'l', 'k', 'j', 'n', 'u', 'o');
        script_keys(c.shown ? std::vector<int>{SDLK_x} : std::vector<int>{});
        sdl_key_pause = c.pause;
        sdl_key_help = c.help;
        EXPECT_EQ(match_pause_or_help(), c.shown);
        EXPECT_EQ(keys_left(), 0u) << "any key goes on";
        if (c.shown) {
            EXPECT_EQ(sdl_key_pause, 0) << "the key's flags are dropped";
            EXPECT_EQ(sdl_key_help, 0);
        }
    }
}

TEST_F(Waits, AResultBoxGoesOnWithAPlayingSeatsDigKey)
{
    extras_set(setting::style, 1);
    match_local_game = 1;
    // X, player 3's dig key (seat 3 does not play) and Up do not go on;
    // player 2's dig key (Tab) does.
    int calls = 0;
    static int *drawn = nullptr;
    drawn = &calls;
    script_keys({SDLK_x, SDLK_KP0, SDLK_UP, SDLK_TAB});
    EXPECT_EQ(match_wait_go_on([] { ++*drawn; }), 0);
    EXPECT_EQ(keys_left(), 0u);
    EXPECT_EQ(calls, 4) << "drawn again before every wait";
    script_keys({SDLK_RETURN});
    EXPECT_EQ(match_wait_go_on([] {}), 0) << "Return (a pad's first button) goes on";
    EXPECT_EQ(keys_left(), 0u);
}
