// Golden images: small fixture levels drawn with the game's own sheets at
// chosen frames, compared pixel by pixel with the references in
// tests/display/golden/. A failing case writes what it drew beside the
// reference as <name>.actual.png.
//
// To regenerate the references after a deliberate change of the art or of
// the drawing, run from the repository root:
//
//   KORVADEL_UPDATE_GOLDEN=1 build/tests/display/test_display --gtest_filter='Golden*'
//
// (with your build directory in place of build/), then look at the new
// pictures before committing them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/world.h"
#include "platform/sdl_video.h"
#include "render.h"
#include "support/test_dirs.h"
#include "ui/endscreens.h"
#include "ui/playfield.h"
#include "ui/sheets.h"
#include "ui/text.h"

namespace fs = std::filesystem;

namespace {

// Four doors in a small mine: the level start.
const std::vector<std::string> mine = {
    "##########################",
    "#D.......=...*..=.......D#",
    "#..*.....=..O...=....*...#",
    "#....O...===..===..O.....#",
    "#....*..B.........F.*....#",
    "#=====.....1X2.....=====.#",
    "#....*......G.......*..i.#",
    "#...O....===..===..O.....#",
    "#..*.....=......=....*...#",
    "#D.......=..M...=.......D#",
    "##########################",
};

// Every object kind at once, in a running level.
const std::vector<std::string> everything = {
    "##################",
    "#P..*+*+*..B.F.M.#",
    "#..O.o.O....m....#",
    "#..xyz......==...#",
    "#.1.rnv.....==...#",
    "#..b.i.I.........#",
    "#..G.S.g....P..X.#",
    "#.2.?T.E.w....X..#",
    "#======....=====.#",
    "#D...   ...   ...#",
    "##################",
};

// A 60 x 40 field for the split screens, players near the corners and
// in the middle.
std::vector<std::string> field()
{
    std::vector<std::string> rows(40, std::string(60, '.'));
    for (int x = 0; x < 60; x++) {
        rows[0][x] = '#';
        rows[39][x] = '#';
    }
    for (int y = 0; y < 40; y++) {
        rows[y][0] = '#';
        rows[y][59] = '#';
    }
    for (int y = 3; y < 37; y += 6)
        for (int x = 4; x < 56; x += 7) {
            rows[y][x] = '*';
            rows[y + 1][x + 2] = 'O';
            rows[y + 2][x + 4] = '=';
            rows[y + 2][x + 5] = '=';
        }
    for (int x = 10; x < 50; x++)
        rows[20][x] = ' ';
    rows[2][2] = 'P';    // player 0, top-left corner
    rows[37][57] = 'P';  // player 1, bottom-right corner
    rows[20][30] = 'P';  // player 2, the middle
    rows[2][56] = 'P';   // player 3, top-right corner
    rows[20][12] = 'B';
    rows[20][40] = 'X';
    return rows;
}

struct golden_case {
    const char *name;
    int width, height, mode, players, debug;
    std::vector<std::string> rows;
    int frame;
    std::function<void()> extra;  // after the level is set up
};

void PrintTo(const golden_case &c, std::ostream *out) { *out << c.name; }

std::vector<golden_case> cases()
{
    auto invulnerable_and_holding = [] {
        player_invulnerable(game_world, 0);
        player_set_active_item(game_world, 0, OBJ_MOWER);
        player_set_success(game_world, 0);
    };
    return {
        {"curtain_frame0", 640, 480, VERSUS, 1, 0, mine, 0, nullptr},
        {"curtain_frame22", 640, 480, VERSUS, 1, 0, mine, 22, nullptr},
        {"revealed_frame46", 640, 480, VERSUS, 1, 0, mine, 46, nullptr},
        {"doors_frame58", 640, 480, COOP, 2, 0, mine, 58, nullptr},
        {"everything_frame80", 640, 480, BOMBERDASH, 1, 0, everything, 80, invulnerable_and_holding},
        {"players1", 640, 480, VERSUS, 1, 0, field(), 80, nullptr},
        {"players2", 640, 480, VERSUS, 2, 0, field(), 80, nullptr},
        {"players3", 640, 480, COOP, 3, 0, field(), 80, nullptr},
        {"players4", 640, 480, BOMBERDASH, 4, 0, field(), 81, nullptr},
        {"exit_open_frame75", 640, 480, SPEEDRUN, 1, 0, everything, 75, nullptr},
        {"intro_narrow_frame30", 320, 240, RACE, 1, 0, mine, 30, nullptr},
        {"debug_frame80", 640, 480, VERSUS, 2, 1, everything, 80, nullptr},
    };
}

std::string golden_path(const std::string &name)
{
    return (fs::path(source_dir()) / "tests" / "display" / "golden" / (name + ".png")).string();
}

// Draws one case with the shipped sheets (the working directory is the
// repository root, where data/ lies).
void draw_case(const golden_case &c)
{
    render_open_display(c.width, c.height);
    render_setup_game(c.mode, c.players, c.debug);
    display_load_titles();
    text_font_unload();
    render_load_scene(c.rows, 12, "Golden Tester");
    game_world.level = 2;
    if (c.extra)
        c.extra();
    render_play_frames(c.frame);
}

class GoldenImage : public testing::TestWithParam<golden_case> {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display_play_sound = [](int, int) {};
    }
};

}  // namespace

namespace {

// Compares the screen with the reference `name`, or rewrites the reference
// when KORVADEL_UPDATE_GOLDEN is set.
void expect_screen_matches(const std::string &name)
{
    std::string expected_path = golden_path(name);
    std::string actual_path = (fs::path(expected_path).parent_path() / (name + ".actual.png")).string();
    if (getenv("KORVADEL_UPDATE_GOLDEN") != nullptr) {
        fs::create_directories(fs::path(expected_path).parent_path());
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
    long differences = render_count_differences(sdl_main_display, expected, &first);
    SDL_FreeSurface(expected);
    if (differences != 0) {
        render_save_screen(actual_path);
        ADD_FAILURE() << differences << " pixels differ from " << expected_path << ", first at " << first
                      << "; drawn: " << actual_path;
    } else {
        std::remove(actual_path.c_str());
    }
}

}  // namespace

TEST_P(GoldenImage, MatchesTheReference)
{
    const golden_case &c = GetParam();
    draw_case(c);
    expect_screen_matches(c.name);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenImage, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<golden_case> &info) { return std::string(info.param.name); });

// The end-of-mappack score box of four players on a black screen: at
// 640 x 480 and on a large screen, where its rows stay inside the box.
struct endscore_case {
    const char *name;
    int width, height;
};

void PrintTo(const endscore_case &c, std::ostream *out) { *out << c.name; }

class GoldenEndScore : public testing::TestWithParam<endscore_case> {};

TEST_P(GoldenEndScore, MatchesTheReference)
{
    const endscore_case &c = GetParam();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    render_open_display(c.width, c.height);
    render_setup_game(VERSUS, 4, 0);
    display_load_titles();
    text_font_unload();
    const char *names[] = {"ANN", "BOB", "CYD", "DEE"};
    int totals[] = {12, 40, 0, 125};
    player_null_score(game_world);
    for (int p = 0; p < 4; p++) {
        player_set_name(p, names[p]);
        player_add_total_score(game_world, p, totals[p]);
    }
    sdl_clear_screen();
    endscore_draw();
    expect_screen_matches(c.name);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenEndScore,
                         testing::Values(endscore_case{"endscore_640x480", 640, 480},
                                         endscore_case{"endscore_1920x1080", 1920, 1080}),
                         [](const testing::TestParamInfo<endscore_case> &info) { return std::string(info.param.name); });

// Opaque frames are copied instead of blended; the picture must not change.
TEST(GoldenFastPath, OpaqueCopyDrawsTheSamePicture)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    display_play_sound = [](int, int) {};
    for (const golden_case &c : cases()) {
        display_set_opaque_copy(0);
        draw_case(c);
        SDL_Surface *blended = SDL_ConvertSurface(sdl_main_display, sdl_main_display->format, SDL_SWSURFACE);
        display_set_opaque_copy(1);
        draw_case(c);
        std::string first;
        EXPECT_EQ(render_count_differences(sdl_main_display, blended, &first), 0) << c.name << ": " << first;
        SDL_FreeSurface(blended);
    }
    // and the shortcut is taken: floor, earth and walls are opaque
    int opaque = 0;
    for (const display_sheet &sheet : display_sheets)
        opaque += sdl_sprite_set_opaque_copy(*sheet.sprite, 1);
    EXPECT_GT(opaque, 10);
}

// The shipped sheets fit their grids: every sheet drawn into a cell is cut
// into tile-sized frames, the box pieces into steps of the box grid.
TEST(GoldenArt, ShippedSheetsAreMadeForTheTile)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    render_open_display(640, 480);
    display_load_titles();
    int tw = get_tile_width(), th = get_tile_height();
    EXPECT_EQ(tw, 32);
    EXPECT_EQ(th, 32);
    sdl_sprite *cell_sheets[] = {
        title_free, title_boulder, title_player1, title_player2, title_player3, title_player4,
        title_explosion, title_door, title_curtain, title_monsterdoubleleggy, title_wall, title_floor,
        title_blue_explosion, title_diamonds, title_barrier, title_grass, title_generator, title_mower,
        title_bomb, title_bomber_items, title_flash_player_hair,
    };
    for (sdl_sprite *s : cell_sheets) {
        for (const display_sheet &sheet : display_sheets) {
            if (*sheet.sprite != s)
                continue;
            EXPECT_EQ(sdl_sprite_width(s), tw) << sheet.file;
            EXPECT_EQ(sdl_sprite_height(s), th) << sheet.file;
        }
    }
    EXPECT_EQ(sdl_sprite_width(title_frame), sdl_sprite_width(title_textbox));
    EXPECT_EQ(sdl_sprite_height(title_frame), sdl_sprite_height(title_textbox));
    EXPECT_EQ(get_textfont_width(), 16);
    EXPECT_EQ(get_textfont_height(), 16);
}
