// The menus and their boxes at the pixel scale: which scale a window gets,
// the layout of every screen over a table of window sizes and settings (all
// text inside the window, no two texts on top of each other, a box's text
// inside the box), the magnified picture against the 1x one, and the boxes
// of play at the scale of play; the canvas row by row and play after an
// unshown menu picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/mappack.h"
#include "engine/player.h"
#include "engine/tape.h"
#include "menus/menu_harness.h"
#include "platform/sdl_canvas.h"
#include "platform/sdl_video.h"
#include "ui/boxes.h"
#include "ui/display_scale.h"
#include "ui/endscreens.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/sheets.h"
#include "ui/status_strip.h"
#include "ui/tape_watch.h"
#include "ui/text.h"
#include "engine/world.h"

namespace {

struct rect {
    int x, y, w, h;
};

std::vector<rect> texts, boxes;

void note_text(const char *, int x, int y, int w, int h) { texts.push_back({x, y, w, h}); }
void note_box(int x, int y, int w, int h) { boxes.push_back({x, y, w, h}); }

std::string show(const rect &r)
{
    return std::to_string(r.w) + "x" + std::to_string(r.h) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

bool inside(const rect &r, const rect &outer)
{
    return r.x >= outer.x && r.y >= outer.y && r.x + r.w <= outer.x + outer.w && r.y + r.h <= outer.y + outer.h;
}

bool overlap(const rect &a, const rect &b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Every text of one picture inside `area`, none over another.
void expect_laid_out(const std::vector<rect> &shown, const rect &area, const std::string &what)
{
    EXPECT_FALSE(shown.empty()) << what << ": nothing written";
    for (size_t i = 0; i < shown.size(); i++) {
        EXPECT_TRUE(inside(shown[i], area)) << what << ": text " << show(shown[i]) << " outside " << show(area);
        for (size_t j = i + 1; j < shown.size(); j++)
            EXPECT_FALSE(overlap(shown[i], shown[j]))
                << what << ": text " << show(shown[i]) << " over " << show(shown[j]);
    }
}

// Tracing the texts and boxes drawn from now on.
struct traced {
    traced()
    {
        texts.clear();
        boxes.clear();
        text_written = note_text;
        box_drawn = note_box;
    }
    ~traced()
    {
        text_written = nullptr;
        box_drawn = nullptr;
    }
};

// The texts a screen shows while it waits for its first key.
std::vector<rect> first_picture(void (*screen)())
{
    traced t;
    std::vector<rect> shown;
    set_probe([&shown] {
        if (shown.empty())
            shown = texts;
        return std::string();
    });
    script_keys({SDLK_F11});
    screen();
    set_probe(nullptr);
    return shown;
}

}  // namespace

TEST(MenuScale, FollowsTheSettingAsFarAsTheWindowHoldsTheLayout)
{
    // setting: 0..2 = 1x..3x, 3 = auto. The menus need 640 x 480 at 1x.
    struct scale_case {
        int w, h, setting, scale;
    } cases[] = {
        {640, 480, 0, 1},    {640, 480, 1, 1},    {640, 480, 3, 1},    {1280, 720, 1, 1},
        {1280, 720, 3, 1},   {1280, 960, 1, 2},   {1280, 960, 2, 2},   {1280, 960, 3, 2},
        {1279, 960, 1, 1},   {1280, 959, 3, 1},   {1920, 1080, 0, 1},  {1920, 1080, 1, 2},
        {1920, 1080, 2, 2},  {1920, 1080, 3, 2},  {1920, 1440, 2, 3},  {1920, 1440, 1, 2},
        {2560, 1440, 3, 3},  {3840, 2160, 3, 3},  {3840, 2160, 1, 2},  {320, 200, 3, 1},
        {1920, 1080, 7, 2},  {1920, 1440, -1, 3},
    };
    for (const scale_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " setting " + std::to_string(c.setting));
        EXPECT_EQ(display_menu_scale_for(c.setting, c.w, c.h), c.scale);
    }
}

class MenuLayout : public testing::Test {
protected:
    void TearDown() override
    {
        extras_reset();
        configfile_set_switches(0, 0, 0, 0);
    }
};

TEST_F(MenuLayout, EveryScreenFitsItsWindowAtEveryScale)
{
    struct window {
        int w, h;
    } windows[] = {{640, 480}, {800, 600}, {1280, 720}, {1280, 960}, {1366, 768},
                   {1920, 1080}, {1920, 1200}, {2560, 1440}, {1925, 1445}};
    struct screen {
        const char *name;
        void (*show)();
    } screens[] = {
        {"options", menu_show_options_menu},
        {"extras", menu_show_extras},
        {"display", menu_show_display_extras},
        {"player keys", [] { menu_show_player_keys(0); }},
        {"highscore", menu_show_highscore_menu},
    };
    for (const window &win : windows) {
        menu_world world(win.w, win.h);
        // With the hidden menu's row; the debug lines keep their y and meet the
        // credits on a window 480 high, as they do at 1x.
        configfile_set_switches(0, 0, 1, 0);
        world.add_mappack("a mappack with a long name", 2);
        load_mappacks_list();
        for (int setting = 0; setting <= SCALE_AUTO; setting++) {
            ASSERT_EQ(extras_set(setting::pixel_scale, setting), 0);
            const int s = display_menu_scale();
            const std::string at = std::to_string(win.w) + "x" + std::to_string(win.h) + " setting " +
                                   std::to_string(setting) + " scale " + std::to_string(s);
            SCOPED_TRACE(at);
            // The menus' screen, magnified, lies inside the window and at
            // least at the size they are laid out for (or the whole window).
            EXPECT_LE(menu_screen_w() * s, win.w);
            EXPECT_LE(menu_screen_h() * s, win.h);
            if (s > 1) {
                EXPECT_GE(menu_screen_w(), MENU_LAYOUT_W);
                EXPECT_GE(menu_screen_h(), MENU_LAYOUT_H);
            }
            const rect area = {0, 0, menu_screen_w(), menu_screen_h()};
            {
                traced t;
                int selection = 1;
                menu_players_num = 4;
                setMenuGamemodeID(2);
                menu_main_pass(&selection);
                expect_laid_out(texts, area, "main menu");
            }
            {
                traced t;
                script_keys({SDLK_ESCAPE});
                menu_show_exit_menu();
                ASSERT_EQ(boxes.size(), 1u) << "the quit box";
                EXPECT_TRUE(inside(boxes[0], area)) << "quit box " << show(boxes[0]);
                expect_laid_out(texts, boxes[0], "quit box");
            }
            for (const screen &sc : screens)
                expect_laid_out(first_picture(sc.show), area, sc.name);
        }
    }
}

TEST_F(MenuLayout, TheMagnifiedMenuIsTheSmallWindowsMenuInSquares)
{
    // What a 1x menu shows on a window the scale times smaller, every pixel
    // an s x s square, centred (a window of 1925 x 1445 leaves one pixel on
    // each side at 3x, black).
    struct magnify_case {
        int w, h, setting;
    } cases[] = {{1280, 960, 1}, {1925, 1445, 2}, {1920, 1080, 3}};
    for (const magnify_case &c : cases) {
        const int s = display_menu_scale_for(c.setting, c.w, c.h);
        const int sw = c.w / s, sh = c.h / s;
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(s));
        ASSERT_GT(s, 1);
        std::vector<Uint32> small((size_t)sw * sh);
        int selection = 2;
        {
            menu_world world(sw, sh);
            world.add_mappack("alpha", 1);
            load_mappacks_list();
            borderframe = 1;
            menu_main_pass(&selection);
            SDL_Surface *d = sdl_main_display;
            ASSERT_EQ(d->format->BytesPerPixel, 4);
            for (int y = 0; y < sh; y++)
                memcpy(&small[(size_t)y * sw], (Uint8 *)d->pixels + y * d->pitch, (size_t)sw * 4);
        }
        menu_world world(c.w, c.h);
        world.add_mappack("alpha", 1);
        load_mappacks_list();
        ASSERT_EQ(extras_set(setting::pixel_scale, c.setting), 0);
        borderframe = 1;
        menu_main_pass(&selection);
        SDL_Surface *d = sdl_main_display;
        ASSERT_EQ(d->w, c.w);
        const int ox = (c.w - sw * s) / 2, oy = (c.h - sh * s) / 2;
        long wrong = 0, lit = 0;
        std::string first;
        for (int y = 0; y < c.h; y++)
            for (int x = 0; x < c.w; x++) {
                Uint32 got;
                memcpy(&got, (Uint8 *)d->pixels + y * d->pitch + 4 * x, 4);
                const int sx = (x - ox) / s, sy = (y - oy) / s;
                const bool in = x >= ox && y >= oy && sx < sw && sy < sh;
                const Uint32 want = in ? small[(size_t)sy * sw + sx] : 0;
                lit += got != 0;
                if (got != want && wrong++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(wrong, 0) << "first at " << first;
        EXPECT_GT(lit, (long)c.w * c.h / 2) << "the menu is drawn";
        extras_reset();
    }
}

TEST_F(MenuLayout, TheBoxesOfPlayHoldTheirTextAtTheScaleOfPlay)
{
    // The end score list and the back-to-menu question over a game, with the
    // sheets and the font at the scale of play.
    struct box_case {
        int w, h, setting, scale;
    } cases[] = {{640, 480, 0, 1}, {1280, 960, 1, 2}, {1920, 1080, 1, 2}, {1920, 1080, 2, 3}, {2560, 1440, 2, 3}};
    const char *names[] = {"ANN", "BOB", "CYD", "DEE"};
    for (const box_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.scale));
        menu_world world(c.w, c.h);
        ASSERT_EQ(extras_set(setting::pixel_scale, c.setting), 0);
        game_world.players_num = 4;
        player_null_score(game_world);
        for (int p = 0; p < 4; p++) {
            player_set_name(p, names[p]);
            player_add_total_score(game_world, p, 1000 * p + 7);
        }
        display_apply_scale(1);
        ASSERT_EQ(display_scale(), c.scale);
        const rect screen = {0, 0, c.w, c.h};
        {
            traced t;
            endscore_draw();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(inside(boxes[0], screen)) << "score box " << show(boxes[0]);
            EXPECT_EQ(texts.size(), 9u) << "the title and a name and a score for each player";
            expect_laid_out(texts, boxes[0], "score box");
        }
        {
            traced t;
            back_to_menu_draw();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_TRUE(inside(boxes[0], screen)) << "back-to-menu box " << show(boxes[0]);
            expect_laid_out(texts, boxes[0], "back-to-menu box");
        }
        display_unscale();
        extras_reset();
    }
}

TEST(MenuCanvas, ARowIsMagnifiedPixelByPixel)
{
    // Pixels of 2, 3 and 4 bytes, each repeated s times in its order.
    const unsigned char from[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct row_case {
        int bpp, n, s;
    } cases[] = {{4, 3, 1}, {4, 3, 2}, {4, 2, 3}, {3, 4, 2}, {2, 6, 3}, {2, 1, 2}};
    for (const row_case &c : cases) {
        SCOPED_TRACE("bpp " + std::to_string(c.bpp) + " x" + std::to_string(c.s));
        std::vector<unsigned char> to((size_t)(c.n * c.s * c.bpp) + 4, 0xEE);
        sdl_canvas_magnify_row(from, to.data(), c.n, c.bpp, c.s);
        for (int x = 0; x < c.n * c.s; x++)
            for (int b = 0; b < c.bpp; b++)
                ASSERT_EQ(to[(size_t)(x * c.bpp + b)], from[(x / c.s) * c.bpp + b]) << "pixel " << x;
        for (size_t i = (size_t)(c.n * c.s * c.bpp); i < to.size(); i++)
            EXPECT_EQ(to[i], 0xEE) << "written past the row";
    }
}

TEST_F(MenuLayout, PlayDrawsIntoTheWindowEvenAfterAnUnshownMenuPicture)
{
    menu_world world(1280, 960);
    ASSERT_EQ(extras_set(setting::pixel_scale, 1), 0);
    menu_begin_frame(1);
    EXPECT_EQ(sdl_main_display->w, 640) << "the menus draw into the half-size canvas";
    display_apply_scale(1);
    EXPECT_EQ(sdl_main_display->w, 1280) << "play draws into the window";
    EXPECT_EQ(sdl_main_display->h, 960);
    display_unscale();
}

namespace {

rect tape_line = {0, 0, 0, 0};
int scale_while_watching = 0;
int strip_bottom = 0;  // of the view's status strip along the top

// The first line over a playing tape: noted, and Escape to leave.
void note_tape_line(const char *text, int x, int y, int w, int h)
{
    if (strncmp(text, "TAPE ", 5) != 0 || tape_line.w != 0)
        return;
    tape_line = {x, y, w, h};
    scale_while_watching = display_scale();
    int vx, vy, vw, vh, cx, cy, cw, ch;
    if (display_view_rect(1, 0, getScreenWidth(), getScreenHeight(), &vx, &vy, &vw, &vh) &&
        display_status_cover(vx, vy, vw, vh, &cx, &cy, &cw, &ch))
        strip_bottom = cy + ch;
    push_key(SDL_KEYDOWN, SDLK_ESCAPE);
    push_key(SDL_KEYUP, SDLK_ESCAPE);
}

}  // namespace

TEST_F(MenuLayout, ATapeFromTheBrowserPlaysAtTheScaleOfPlay)
{
    // The browser's playback is drawn like play, its line over the views at
    // the scale too; back in the browser the sheets are at 1x again.
    struct tape_case {
        int w, h, setting, scale;
    } cases[] = {{640, 480, 0, 1}, {1280, 960, 1, 2}, {1920, 1440, 2, 3}};
    for (const tape_case &c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.scale));
        menu_world world(c.w, c.h);
        world.dir().copy_shipped("levels/1-first-steps");
        load_mappacks_list();
        tape t;
        std::string why;
        const std::string path = source_dir() + "/tests/tapes/1-first-steps/level1-speedrun-1p.tape";
        ASSERT_TRUE(tape_read_file(path.c_str(), &t, &why)) << why;
        ASSERT_EQ(extras_set(setting::pixel_scale, c.setting), 0);
        tape_line = {0, 0, 0, 0};
        strip_bottom = 0;
        text_written = note_tape_line;
        const int played = tape_watch(t, &why);
        text_written = nullptr;
        ASSERT_EQ(played, 1) << why;
        EXPECT_EQ(scale_while_watching, c.scale);
        ASSERT_GT(strip_bottom, 0);
        EXPECT_EQ(tape_line.y, strip_bottom + 4 * c.scale) << "the line stands 4 pixels (at 1x) below the status strip";
        EXPECT_EQ(tape_line.h, 16 * c.scale) << "the font at the scale";
        EXPECT_EQ(tape_line.x * 2 + tape_line.w, c.w) << "centred";
        EXPECT_EQ(display_scale(), 1);
        EXPECT_EQ(get_tile_width(), 32);
        extras_reset();
    }
}
