// The boxes of STYLE MODERN drawn with the shipped sheets over a level's
// frame, compared pixel by pixel with the references in
// tests/match/golden/: the level result (two and four seats, a death,
// computer seats), the podium, the pause box, the help screen and the
// SPEEDRUN clock. A failing case writes what it drew beside the reference
// as <name>.actual.png.
//
// To regenerate the references after a deliberate change of the drawing:
//
//   KORVADEL_UPDATE_GOLDEN=1 build/tests/match/test_match_golden
//
// (with your build directory in place of build/), then look at them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/match.h"
#include "engine/player.h"
#include "engine/world.h"
#include "platform/sdl_video.h"
#include "render.h"
#include "support/test_dirs.h"
#include "ui/match_screens.h"
#include "ui/playfield.h"
#include "ui/screen.h"
#include "ui/sheets.h"
#include "ui/text.h"

namespace fs = std::filesystem;

namespace {

// A small mine with four players and an open exit.
const std::vector<std::string> mine = {
    "##########################",
    "#P.......=...*..=.......P#",
    "#..*.....=..O...=....*...#",
    "#....O...===..===..O.....#",
    "#....*............X.*....#",
    "#=====.....  ......=====.#",
    "#....*..............*..i.#",
    "#...O....===..===..O.....#",
    "#..*.....=......=....*...#",
    "#P.......=......=.......P#",
    "##########################",
};

const char *const names[] = {"ANN", "BOB", "CY", "DEE"};

// The level of `players` seats in `mode` at frame 80, as the play loop
// leaves it on the screen.
void draw_level(int mode, int players, const char *style)
{
    render_open_display(640, 480);
    render_setup_game(mode, players, 0);
    extras_reset();
    extras_set(setting::style, std::string(style) == "modern" ? 1 : 0);
    display_load_titles();
    text_font_unload();
    render_load_scene(mine, 12, "Golden Tester");
    player_null_score(game_world);
    for (int p = 0; p < 4; p++) {
        player_set_name(p, names[p]);
        player_set_default_keys(p);
    }
    game_world.level = 3;
    render_play_frames(80);
}

match_level_result result(int players, int winner, std::vector<int> dead, std::vector<int> cpu)
{
    match_level_result r{};
    r.winner = winner;
    r.ticks = 463;
    r.players = players;
    r.mode = VERSUS;
    const int diamonds[] = {4, 12, 0, 7}, totals[] = {4, 31, 9, 107};
    for (int p = 0; p < players; p++) {
        snprintf(r.rows[p].name, sizeof r.rows[p].name, "%s", names[p]);
        r.rows[p].diamonds = diamonds[p];
        r.rows[p].score = p == winner ? diamonds[p] : 0;
        r.rows[p].total = totals[p];
        r.rows[p].ticks = r.ticks;
    }
    for (int p : dead) {
        r.rows[p].dead = 1;
        r.rows[p].ticks = 200 + 17 * p;
    }
    for (int p : cpu)
        r.rows[p].cpu = 1;
    return r;
}

struct golden_case {
    const char *name;
    int mode, players;
    const char *style;
    std::function<void()> draw;  // over the level's frame
};

void PrintTo(const golden_case &c, std::ostream *out) { *out << c.name; }

std::vector<golden_case> cases()
{
    return {
        {"result_2_players", VERSUS, 2, "modern", [] { result_box_draw(result(2, 1, {}, {})); }},
        {"result_4_players_cpu", VERSUS, 4, "modern", [] { result_box_draw(result(4, 3, {2}, {1, 3})); }},
        {"result_death", VERSUS, 2, "modern", [] { result_box_draw(result(2, -1, {0, 1}, {})); }},
        {"result_death_alone", VERSUS, 1, "modern", [] { result_box_draw(result(1, -1, {0}, {})); }},
        {"podium", VERSUS, 4, "modern",
         [] {
             match_start();
             const int wins[] = {1, 3, 0, 3}, totals[] = {20, 31, 9, 107};
             for (int p = 0; p < 4; p++) {
                 match_seats[p] = {wins[p], 10 + p, p, 2 * p, 1234 + 100 * p};
                 player_add_total_score(game_world, p, totals[p]);
             }
             computer_set_seat(3, COMPUTER_HARD);
             podium_draw();
             computer_set_seat(3, COMPUTER_PERSON);
         }},
        {"pause", VERSUS, 2, "modern", pause_box_draw},
        {"help", BOMBERDASH, 4, "modern", help_draw},
        // The clock after 80 frames: 11 ticks past the freeze.
        {"speedrun_clock_2_players", SPEEDRUN, 2, "modern", nullptr},
        {"speedrun_clock_4_players", SPEEDRUN, 4, "modern", nullptr},
    };
}

std::string golden_path(const std::string &name)
{
    return (fs::path(source_dir()) / "tests" / "match" / "golden" / (name + ".png")).string();
}

void expect_screen_matches(const std::string &name)
{
    const std::string expected_path = golden_path(name);
    const std::string actual_path = (fs::path(expected_path).parent_path() / (name + ".actual.png")).string();
    if (getenv("KORVADEL_UPDATE_GOLDEN") != nullptr) {
        ASSERT_EQ(render_save_screen(expected_path), 0) << expected_path;
        std::remove(actual_path.c_str());
        return;
    }
    SDL_Surface *expected = render_load_rgb(expected_path);
    if (expected == nullptr) {
        render_save_screen(actual_path);
        FAIL() << "no reference " << expected_path << " (drawn: " << actual_path
               << "); KORVADEL_UPDATE_GOLDEN=1 makes the references";
    }
    std::string first;
    const long differences = render_count_differences(sdl_main_display, expected, &first);
    SDL_FreeSurface(expected);
    if (differences != 0) {
        render_save_screen(actual_path);
        ADD_FAILURE() << differences << " pixels differ from " << expected_path << ", first at " << first
                      << "; drawn: " << actual_path;
    } else {
        std::remove(actual_path.c_str());
    }
}

class MatchGolden : public testing::TestWithParam<golden_case> {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display_play_sound = [](int, int) {};
    }
    void TearDown() override { extras_reset(); }
};

}  // namespace

TEST_P(MatchGolden, MatchesTheReference)
{
    const golden_case &c = GetParam();
    draw_level(c.mode, c.players, c.style);
    if (c.draw)
        c.draw();
    expect_screen_matches(c.name);
}

INSTANTIATE_TEST_SUITE_P(Match, MatchGolden, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<golden_case> &info) { return std::string(info.param.name); });

// With STYLE CLASSIC the SPEEDRUN views are the specified ones: the same
// frame with STYLE MODERN differs only inside the clock's frame below each
// view's top strip.
TEST(MatchClassic, SpeedrunViewsDifferOnlyByTheClock)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    display_play_sound = [](int, int) {};
    for (int players : {1, 2, 4}) {
        draw_level(SPEEDRUN, players, "modern");
        SDL_Surface *modern = SDL_ConvertSurface(sdl_main_display, sdl_main_display->format, SDL_SWSURFACE);
        draw_level(SPEEDRUN, players, "classic");
        SDL_Surface *classic = sdl_main_display;
        ASSERT_EQ(classic->format->BytesPerPixel, 4);
        const int fw = sdl_sprite_width(title_textframe), fh = sdl_sprite_height(title_textframe);
        long inside = 0, outside = 0;
        SDL_LockSurface(classic);
        for (int py = 0; py < classic->h; py++)
            for (int px = 0; px < classic->w; px++) {
                const Uint32 a = ((const Uint32 *)((const Uint8 *)classic->pixels + py * classic->pitch))[px];
                const Uint32 b = ((const Uint32 *)((const Uint8 *)modern->pixels + py * modern->pitch))[px];
                if (a == b)
                    continue;
                bool in_clock = false;
                for (int v = 0; v < players; v++) {
                    int x, y, w, h;
                    display_view_rect(players, v, 640, 480, &x, &y, &w, &h);
                    in_clock = in_clock || (px >= x + 4 && px < x + 4 + 8 * fw && py >= y + 4 + fh && py < y + 4 + 2 * fh);
                }
                (in_clock ? inside : outside)++;
            }
        SDL_UnlockSurface(classic);
        SDL_FreeSurface(modern);
        EXPECT_GT(inside, 200 * players) << players << " players: the clock is drawn in MODERN";
        EXPECT_EQ(outside, 0) << players << " players: nothing else changes";
    }
    extras_reset();
}
