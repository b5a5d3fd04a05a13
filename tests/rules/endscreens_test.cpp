// The end-of-mappack score box and the back-to-menu question on the dummy
// video driver: where they are drawn, in which colours, and which key
// answers them. Keys come from an SDL timer, as a player's would, while
// the box waits.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/player.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "ui/events.h"
#include "platform/sdl_video.h"
#include "support/test_dirs.h"
#include "ui/endscreens.h"
#include "ui/sheets.h"
#include "ui/text.h"

namespace {

const int TILE = 32;
const int GLYPH = 16;
const int W = 640;
const int H = 480;

struct rgb {
    Uint8 r, g, b;
    bool operator==(const rgb &o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream &operator<<(std::ostream &out, const rgb &c)
{
    return out << "(" << (int)c.r << "," << (int)c.g << "," << (int)c.b << ")";
}

const rgb BOX = {0, 0, 200};
const rgb FONT_SET[5] = {{200, 0, 0}, {0, 200, 0}, {200, 200, 0}, {0, 200, 200}, {200, 0, 200}};
const rgb BLACK = {0, 0, 0};

// A sheet of cols x rows frames of size fw x fh; the font's frame rows
// are painted by colour set (four rows of sixteen glyphs per set).
void write_sheet(const scoped_data_dir &dir, const char *file, int cols, int rows, int fw, int fh, bool font)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, cols * fw, rows * fh, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    for (int r = 0; r < rows; r++) {
        rgb c = font ? FONT_SET[(r / 4) % 5] : BOX;
        SDL_Rect band = {0, (Sint16)(r * fh), (Uint16)(cols * fw), (Uint16)fh};
        SDL_FillRect(s, &band, SDL_MapRGB(s->format, c.r, c.g, c.b));
    }
    std::string path = dir.data_path(file);
    ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0) << path;
    SDL_FreeSurface(s);
}

struct key_feed {
    Uint32 start;
    Uint32 switch_at;  // ms after start
    int before;        // key pushed until then (0: none)
    int after;         // key pushed from then on
    bool before_held;  // the key before is held: its presses are the key repeat's
};

key_feed feed;

Uint32 push_key(Uint32 interval, void *)
{
    Uint32 t = SDL_GetTicks() - feed.start;
    const bool held = t < feed.switch_at && feed.before_held;
    int key = t < feed.switch_at ? feed.before : feed.after;
    if (key != 0) {
        // A press and its release, or only presses while a key is held.
        SDL_Event e;
        memset(&e, 0, sizeof e);
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = (SDLKey)key;
        SDL_PushEvent(&e);
        if (!held) {
            e.type = SDL_KEYUP;
            e.key.state = SDL_RELEASED;
            SDL_PushEvent(&e);
        }
    }
    return interval;
}

class EndScreens : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        configfile_set_switches(0, 0, 0, 0);
        for (int i = 0; i < DISPLAY_SHEETS; i++) {
            const display_sheet &s = display_sheets[i];
            write_sheet(dir, s.file, s.cols, s.rows, TILE, TILE, false);
        }
        write_sheet(dir, "gfx/RocksFont.png", 16, 20, GLYPH, GLYPH, true);
        setScreenWidth(W);
        setScreenHeight(H);
        setFullscreen(0);
        sdl_init();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0);
        display_load_titles();
        ASSERT_EQ(get_tile_width(), TILE);
        ASSERT_EQ(get_textfont_height(), GLYPH);
        SDL_Rect all = {0, 0, (Uint16)W, (Uint16)H};
        SDL_FillRect(sdl_main_display, &all, 0);
    }
    void TearDown() override
    {
        if (timer != nullptr)
            SDL_RemoveTimer(timer);
    }
    void keys(Uint32 switch_at, int before, int after, bool before_held = false)
    {
        feed = {SDL_GetTicks(), switch_at, before, after, before_held};
        timer = SDL_AddTimer(50, push_key, nullptr);
        ASSERT_NE(timer, nullptr);
    }
    rgb at(int x, int y)
    {
        SDL_Surface *s = sdl_main_display;
        SDL_LockSurface(s);
        Uint8 *p = (Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
        Uint32 v = 0;
        memcpy(&v, p, s->format->BytesPerPixel);
        SDL_UnlockSurface(s);
        rgb c;
        SDL_GetRGB(v, s->format, &c.r, &c.g, &c.b);
        return c;
    }
    scoped_data_dir dir;
    SDL_TimerID timer = nullptr;
};

}  // namespace

TEST_F(EndScreens, BackToMenuBoxTextsAndReturnAnswersYes)
{
    keys(0, 0, SDLK_RETURN);
    EXPECT_EQ(show_back_to_menu(), 1);
    // 10 x 3 inner tiles: 12 x 5 with the frame, centred.
    int left = (W - 12 * TILE) / 2;
    int top = (H - 5 * TILE) / 2;
    EXPECT_EQ(at(left, top), BOX);
    EXPECT_EQ(at(left - 1, top), BLACK);
    EXPECT_EQ(at(left, top - 1), BLACK);
    EXPECT_EQ(at(left + 12 * TILE - 1, top + 5 * TILE - 1), BOX);
    EXPECT_EQ(at(left + 12 * TILE, top + 5 * TILE - 1), BLACK);
    EXPECT_EQ(at(left + 12 * TILE - 1, top + 5 * TILE), BLACK);
    // "BACK TO MENU?" in colour 1, the answers below in colour 3, both
    // centred; the offset down is the tile width.
    int y1 = top + TILE + 2 * GLYPH;
    int y2 = top + TILE + 3 * GLYPH + 2;
    EXPECT_EQ(at(W / 2, y1 + 1), FONT_SET[1]);
    EXPECT_EQ(at(W / 2 - 13 * GLYPH / 2, y1 + 1), FONT_SET[1]);
    EXPECT_EQ(at(W / 2 - 13 * GLYPH / 2 - 1, y1 + 1), BOX);
    EXPECT_EQ(at(W / 2, y2 + 1), FONT_SET[3]);
    EXPECT_EQ(at(W / 2 - 20 * GLYPH / 2, y2 + GLYPH - 1), FONT_SET[3]);
    EXPECT_EQ(at(W / 2 + 20 * GLYPH / 2, y2 + 1), BOX);
}

TEST_F(EndScreens, BackToMenuAnyOtherKeyGoesOn)
{
    for (int key : {SDLK_ESCAPE, SDLK_SPACE, SDLK_n}) {
        keys(0, 0, key);
        EXPECT_EQ(show_back_to_menu(), 0) << key;
        SDL_RemoveTimer(timer);
        timer = nullptr;
        // The answer is not left behind in the latched flags.
        EXPECT_EQ(sdl_q_pressed(), 0) << key;
        EXPECT_EQ(sdl_space_pressed(), 0) << key;
    }
}

TEST_F(EndScreens, BackToMenuTakesNoAnswerFromAHeldEscape)
{
    // The Escape that opened the box (pressed in play) is still held: its
    // key repeat goes on for a while, then Return answers.
    SDL_Event e;
    memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&e);
    sdl_poll_events();
    keys(400, SDLK_ESCAPE, SDLK_RETURN, true);
    EXPECT_EQ(show_back_to_menu(), 1);
    SDL_RemoveTimer(timer);
    timer = nullptr;
    // Escape pressed anew is an answer.
    keys(0, 0, SDLK_ESCAPE);
    EXPECT_EQ(show_back_to_menu(), 0);
}

TEST_F(EndScreens, AnswerRuleReturnKeepsFlagsOtherKeysClearThem)
{
    sdl_key_q = 1;
    sdl_key_space = 1;
    EXPECT_EQ(endscreen_answer(SDLK_RETURN), 1);
    EXPECT_EQ(sdl_q_pressed(), 1);
    EXPECT_EQ(endscreen_answer(SDLK_ESCAPE), 0);
    EXPECT_EQ(sdl_q_pressed(), 0);
    EXPECT_EQ(sdl_space_pressed(), 0);
}

namespace {

void four_players()
{
    const char *names[] = {"ANN", "BOB", "CYD", "DEE"};
    int totals[] = {12, 40, 0, 25};
    game_set_players_num(game_world, 4);
    player_null_score(game_world);
    for (int p = 0; p < 4; p++) {
        player_set_name(p, names[p]);
        player_add_total_score(game_world, p, totals[p]);
    }
}

}  // namespace

// Return pressed while the list is first shown is ignored; the box takes
// the first key after its three seconds.
TEST_F(EndScreens, EndScoreIgnoresKeysDuringItsFirstThreeSeconds)
{
    four_players();
    configfile_set_switches(1, 0, 0, 0);
    keys(2800, SDLK_RETURN, SDLK_SPACE);
    Uint32 start = SDL_GetTicks();
    testing::internal::CaptureStderr();
    int result = show_endscore();
    std::string err = testing::internal::GetCapturedStderr();
    configfile_set_switches(0, 0, 0, 0);
    EXPECT_GE(SDL_GetTicks() - start, 3000u);
    EXPECT_EQ(result, 0);
    EXPECT_NE(err.find("ENDSCORE:\n1 BOB 40\n2 DEE 25\n3 ANN 12\n4 CYD 0\n"), std::string::npos) << err;
    EXPECT_STREQ(highscore_get_mappackendscore_player_name(0), "BOB");
    EXPECT_EQ(highscore_get_mappackendscore_player_score(4), -1);
}

TEST_F(EndScreens, EndScoreBoxRowsAndReturnAfterTheWait)
{
    four_players();
    keys(3200, 0, SDLK_RETURN);
    EXPECT_EQ(show_endscore(), 1);
    int left = (W - 18 * TILE) / 2;
    int top = (H - 7 * TILE) / 2;
    EXPECT_EQ(at(left, top), BOX);
    EXPECT_EQ(at(left - 1, top), BLACK);
    EXPECT_EQ(at(left + 18 * TILE - 1, top + 7 * TILE - 1), BOX);
    EXPECT_EQ(at(left + 18 * TILE, top + 7 * TILE - 1), BLACK);
    // "SCORE" centred in colour 3.
    EXPECT_EQ(at(W / 2, top + 8 + 2 * GLYPH + 1), FONT_SET[3]);
    EXPECT_EQ(at(W / 2 - 5 * GLYPH / 2 - 1, top + 8 + 2 * GLYPH + 1), BOX);
    // One row per player at fixed screen rows: "1. BOB" from x 72, the
    // score ending at 18 tiles - 8, both in colour 1.
    for (int i = 0; i < 4; i++) {
        int y = 208 + 16 * i;
        EXPECT_EQ(at(72, y + 1), FONT_SET[1]) << i;
        EXPECT_EQ(at(71, y + 1), BOX) << i;
        EXPECT_EQ(at(18 * TILE - 8 - 1, y + 1), FONT_SET[1]) << i;
        EXPECT_EQ(at(18 * TILE - 8, y + 1), BOX) << i;
    }
    EXPECT_EQ(at(72, 208 + 16 * 4 + 1), BOX) << "no fifth row for four players";
}
