// Golden images of the menus with the shipped art: the main menu, the quit
// box over it, the options menu and the highscore browser listing a level
// table and a mappack table. Regenerate after a deliberate change of the
// art or the layout (see golden/README.md).
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <cstring>

#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/mappack.h"
#include "menus/menu_harness.h"
#include "ui/events.h"
#include "platform/sdl_video.h"
#include "render.h"
#include "ui/menu.h"
#include "ui/text.h"

namespace {

std::string golden_path(const std::string &name) { return source_dir() + "/tests/menus/golden/" + name; }

// Compares the screen with golden/<name>, or rewrites it when
// KORVADEL_UPDATE_GOLDEN is set. A mismatch leaves the picture beside the
// build for a look. Pixels inside `masked` (when given) are left out of the
// comparison: they are painted the same colour in both pictures.
void expect_screen_matches(const std::string &name, const SDL_Rect *masked = nullptr)
{
    if (getenv("KORVADEL_UPDATE_GOLDEN") != nullptr && masked == nullptr) {
        ASSERT_EQ(render_save_screen(golden_path(name)), 0);
        return;
    }
    SDL_Surface *golden = render_load_rgb(golden_path(name));
    ASSERT_NE(golden, nullptr) << "missing golden image " << golden_path(name);
    if (masked != nullptr) {
        SDL_Rect a = *masked, b = *masked;
        SDL_FillRect(golden, &a, SDL_MapRGB(golden->format, 255, 0, 255));
        SDL_FillRect(sdl_main_display, &b, SDL_MapRGB(sdl_main_display->format, 255, 0, 255));
    }
    std::string first;
    long diff = render_count_differences(sdl_main_display, golden, &first);
    SDL_FreeSurface(golden);
    if (diff != 0) {
        std::string actual = binary_dir() + "/menus-actual-" + name;
        render_save_screen(actual);
        ADD_FAILURE() << name << ": " << diff << " pixels differ (" << first << "); see " << actual;
    }
}

std::string lettered_his_file(int records, const char *prefix, int top)
{
    std::vector<std::pair<std::string, int>> rows;
    for (int i = 0; i < records && i < HIGHSCORE_ENTRIES; i++)
        rows.push_back({std::string(prefix) + " " + (char)('A' + i), top - 37 * i * i});
    return his_file(rows);
}

// Where the options menu draws its EXTRAS row (the last row).
SDL_Rect extras_row_band()
{
    int fh = get_textfont_height();
    int n = (int)strlen("EXTRAS");
    int w = n * get_textfont_width();
    SDL_Rect r;
    r.x = (Sint16)(getScreenWidth() / 2 + text_offset(n, get_textfont_width(), 0));
    r.y = (Sint16)menu_row_y(menu_active_screen, menu_active_screen->last_row, fh);
    r.w = (Uint16)w;
    r.h = (Uint16)fh;
    return r;
}

// Pixels inside r that differ between the screen and a picture of its size.
long differing_pixels(SDL_Surface *picture, const SDL_Rect &r)
{
    SDL_Surface *s = sdl_main_display;
    long differ = 0;
    for (int y = r.y; y < r.y + r.h; y++)
        for (int x = r.x; x < r.x + r.w; x++) {
            Uint8 c[2][3];
            SDL_Surface *both[2] = {s, picture};
            for (int i = 0; i < 2; i++) {
                SDL_Surface *p = both[i];
                Uint32 v = 0;
                memcpy(&v, (Uint8 *)p->pixels + y * p->pitch + x * p->format->BytesPerPixel,
                       p->format->BytesPerPixel);
                SDL_GetRGB(v, p->format, &c[i][0], &c[i][1], &c[i][2]);
            }
            differ += memcmp(c[0], c[1], 3) != 0;
        }
    return differ;
}

// Opens a screen, compares what it shows while it waits for its first key
// with golden/<name> (masked as expect_screen_matches), and leaves with F11.
void expect_screen_of(const std::string &name, void (*show)(), SDL_Rect (*masked)() = nullptr)
{
    set_probe([name, masked] {
        SDL_Rect band = masked != nullptr ? masked() : SDL_Rect{};
        expect_screen_matches(name, masked != nullptr ? &band : nullptr);
        return std::string();
    });
    script_keys({SDLK_F11});
    show();
    EXPECT_EQ(menu_trace().size(), 1u);
}

class MenuGolden : public testing::Test {
protected:
    menu_world world;
    void SetUp() override
    {
        configfile_set_switches(0, 0, 0, 0);
        world.add_mappack("alpha", 3);
        world.add_mappack("beta", 2);
        world.add_mappack("gamma", 1);
        load_mappacks_list();
        borderframe = 0;
    }
};

}  // namespace

TEST_F(MenuGolden, MainMenu)
{
    setMenuMappackID(1);
    setMenuGamemodeID(4);
    menu_players_num = 2;
    int selection = 3;
    menu_main_pass(&selection);
    expect_screen_matches("main_menu.png");
}

TEST(MenuGoldenLarge, MainMenuWithDebugAt800x600)
{
    // The frame follows the screen size; the debug lines keep their y.
    menu_world world(800, 600);
    configfile_set_switches(1, 0, 0, 0);
    world.add_mappack("alpha", 1);
    load_mappacks_list();
    setMenuMappackID(0);
    setMenuGamemodeID(2);
    menu_players_num = 4;
    borderframe = 2;
    int selection = 0;
    menu_main_pass(&selection);
    expect_screen_matches("main_menu_debug_800x600.png");
}

TEST_F(MenuGolden, QuitBoxOverTheMainMenu)
{
    setMenuMappackID(0);
    setMenuGamemodeID(0);
    menu_players_num = 1;
    int selection = 6;
    menu_main_pass(&selection);
    set_probe([] {
        expect_screen_matches("quit_box.png");
        return std::string();
    });
    script_keys({SDLK_ESCAPE});
    menu_show_exit_menu();
    EXPECT_EQ(menu_trace().size(), 1u);
}

TEST_F(MenuGolden, OptionsMenuWithTheHiddenMenuRow)
{
    // The EXTRAS row below HIDMENU is new; every other pixel is the same as
    // before it, so the picture is compared with the row's band left out
    // (and the band itself must hold the row: see ExtrasRowIsDrawnInItsBand).
    configfile_set_switches(0, 0, 1, 0);
    expect_screen_of("options_menu.png", menu_show_options_menu, extras_row_band);
}

TEST_F(MenuGolden, ExtrasRowIsDrawnInItsBand)
{
    // The band left out of the options picture holds the new row's text.
    configfile_set_switches(0, 0, 1, 0);
    long differ = -1;
    set_probe([&] {
        SDL_Surface *golden = render_load_rgb(golden_path("options_menu.png"));
        if (golden != nullptr) {
            differ = differing_pixels(golden, extras_row_band());
            SDL_FreeSurface(golden);
        }
        return std::string();
    });
    script_keys({SDLK_F11});
    menu_show_options_menu();
    EXPECT_GT(differ, 50) << "EXTRAS is drawn where the band is";
}

TEST_F(MenuGolden, ExtrasScreen) { expect_screen_of("extras.png", menu_show_extras); }

TEST_F(MenuGolden, KeyDefinitionWithItsHint)
{
    expect_screen_of("player_keys.png", [] { menu_show_player_keys(0); });
}

TEST_F(MenuGolden, HighscoreBrowserListsFifteenRecords)
{
    // Sixteen records in the level table, a short mappack table: the first
    // picture shows records 1 to 15 of the level in colour 3, the second the
    // mappack table in colour 1 with its empty records as "-" and 0.
    world.dir().write("levels/alpha/level1_0.his", lettered_his_file(16, "LEVEL HERO", 99999));
    world.dir().write("levels/alpha/highscore0.his", lettered_his_file(4, "PACK HERO", 123456));
    int pass = 0;
    set_probe([&pass] {
        if (pass == 1)
            expect_screen_matches("highscore_level.png");
        if (pass == 4)
            expect_screen_matches("highscore_mappack.png");
        pass++;
        return std::string();
    });
    script_keys({SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_F11});
    menu_show_highscore_menu();
    EXPECT_EQ(pass, 5);
}

// The menus at the pixel scale: every pixel of the 1x menus of a window the
// scale times smaller drawn as a square, in the middle of the window.
struct scaled_menu_case {
    const char *name;
    int width, height;
    int setting;  // pixel_scale: 0..2 = 1x..3x, 3 = auto
    bool options;  // the options menu, else the main menu
};

void PrintTo(const scaled_menu_case &c, std::ostream *out) { *out << c.name; }

class MenuGoldenScaled : public testing::TestWithParam<scaled_menu_case> {};

TEST_P(MenuGoldenScaled, MatchesTheReference)
{
    const scaled_menu_case &c = GetParam();
    menu_world world(c.width, c.height);
    configfile_set_switches(0, 0, 1, 0);
    world.add_mappack("alpha", 3);
    world.add_mappack("beta", 2);
    load_mappacks_list();
    setMenuMappackID(1);
    setMenuGamemodeID(4);
    menu_players_num = 2;
    ASSERT_EQ(extras_set(setting::pixel_scale, c.setting), 0);
    if (c.options) {
        expect_screen_of(c.name, menu_show_options_menu);
    } else {
        int selection = 3;
        menu_main_pass(&selection);
        expect_screen_matches(c.name);
    }
    extras_reset();
    configfile_set_switches(0, 0, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scaled, MenuGoldenScaled,
    testing::Values(scaled_menu_case{"main_menu_2x_1280x960.png", 1280, 960, 1, false},
                    scaled_menu_case{"main_menu_auto_1920x1080.png", 1920, 1080, 3, false},
                    scaled_menu_case{"main_menu_3x_1920x1440.png", 1920, 1440, 2, false},
                    scaled_menu_case{"options_menu_2x_1920x1080.png", 1920, 1080, 1, true},
                    scaled_menu_case{"options_menu_3x_1920x1440.png", 1920, 1440, 2, true}),
    [](const testing::TestParamInfo<scaled_menu_case> &info) {
        std::string name = info.param.name;
        for (char &ch : name)
            if (ch == '.' || ch == '_')
                ch = 'x';
        return name.substr(0, name.size() - 4);
    });
