// The pixel scale with the shipped art: golden images of the playfield,
// status strip and intro box at 2x and of a 1920 x 1080 split screen at 3x,
// one smooth mid-tick frame, and the layout over a table of screen sizes,
// scales and player counts (nothing drawn outside the views).
//
// To make the references again after a deliberate change, from the
// repository root:
//
//   KORVADEL_UPDATE_GOLDEN=1 build/tests/smooth/test_smooth_scale
//
// and look at the pictures in tests/smooth/golden/ before committing them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/world.h"
#include <cstring>
#include "engine/input.h"
#include "engine/play.h"
#include "engine/player.h"
#include "platform/sdl_video.h"
#include "render.h"
#include "support/test_dirs.h"
#include "ui/display_scale.h"
#include "ui/playfield.h"
#include "ui/screen.h"
#include "ui/sheets.h"
#include "ui/smooth.h"
#include "ui/text.h"

namespace fs = std::filesystem;

namespace {

// A running level with most kinds of thing in it.
const std::vector<std::string> mine = {
    "##############################",
    "#P..*+*+*..B.F.M......*....O.#",
    "#..O.o.O....m.......====.....#",
    "#..xyz......==...O.......*...#",
    "#.1.rnv.....==......P....=...#",
    "#..b.i.I.........*...........#",
    "#..G.S.g.....O......X........#",
    "#.2.?T.E.w....*.....===......#",
    "#======....=====.......P...O.#",
    "#....   ...   ...........P...#",
    "#.....*.....O.......*........#",
    "##############################",
};

std::string golden_path(const std::string &name)
{
    return (fs::path(source_dir()) / "tests" / "smooth" / "golden" / (name + ".png")).string();
}

void expect_screen_matches(const std::string &name)
{
    const std::string expected_path = golden_path(name);
    // The picture drawn by a failing run goes next to its reference with .actual.png as its
    // ending, so the two can be looked at side by side.
    const std::string actual_path = (fs::path(expected_path).parent_path() / (name + ".actual.png")).string();
    // Only the presence of the variable counts: an empty value or 0 also switches to writing
    // references. Nothing is compared in that mode.
    if (getenv("KORVADEL_UPDATE_GOLDEN") != nullptr) {
        fs::create_directories(fs::path(expected_path).parent_path());
        ASSERT_EQ(render_save_screen(expected_path), 0) << expected_path;
        // A leftover picture of an earlier failing run would contradict the new reference. Where
        // there is none, the call fails and the result is ignored.
        std::remove(actual_path.c_str());
        return;
    }
    // A null surface means that there is no usable reference. The screen is saved before FAIL,
    // because FAIL leaves the function at once.
    SDL_Surface *expected = render_load_rgb(expected_path);
    if (expected == nullptr) {
        render_save_screen(actual_path);
        FAIL() << "no reference " << expected_path << " (drawn: " << actual_path << ")";
    }
    std::string first;
    long differences = render_count_differences(sdl_main_display, expected, &first);
    // Freed before the result is looked at, so the passing and the failing path both release the
    // surface.
    SDL_FreeSurface(expected);
    if (differences != 0) {
        render_save_screen(actual_path);
        ADD_FAILURE() << differences << " pixels differ from " << expected_path << ", first at " << first
                      << "; drawn: " << actual_path;
    } else {
        std::remove(actual_path.c_str());
    }
}

class PixelScaleDrawing : public testing::Test {
protected:
    void SetUp() override
    {
        // SDL reads the driver names when it initialises video and audio, so they must be set
        // before a test opens its display. The last argument, 1, replaces a value already in the
        // environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display_play_sound = [](int, int) {};
    }
    void TearDown() override
    {
        smooth_stop();
        // The pixel scale outlives the test object. Without this, sheets that a later test loads
        // would still come out at this test's scale.
        use_scale(1);
    }
    // The order matters: a sheet takes the pixel scale in force when it is loaded, so the scale is
    // set first and the titles are loaded after it. The font is dropped so that text is not drawn
    // from glyphs of the previous scale.
    static void use_scale(int s)
    {
        sdl_set_pixel_scale(s);
        display_load_titles();
        text_font_unload();
    }
    static void open(int w, int h, int mode, int players, int scale)
    {
        render_open_display(w, h);
        render_setup_game(mode, players, 0);
        use_scale(scale);
        render_load_scene(mine, 12, "Golden Tester");
        // Set after the scene is loaded, so that nothing in the load can replace it.
        game_world.level = 2;
    }
};

TEST_F(PixelScaleDrawing, PlayfieldAndStatusStripAtTwice)
{
    open(1280, 960, BOMBERDASH, 1, 2);
    player_invulnerable(game_world, 0);
    player_set_active_item(game_world, 0, OBJ_MOWER);
    render_play_frames(80);
    expect_screen_matches("scale2_playfield_1280x960");
}

TEST_F(PixelScaleDrawing, IntroBoxAtTwice)
{
    open(1280, 960, VERSUS, 1, 2);
    render_play_frames(30);
    expect_screen_matches("scale2_intro_1280x960");
}

TEST_F(PixelScaleDrawing, FourPlayersAtThriceOnAFullHDScreen)
{
    // At scale 3 the screen is 1920 / 3 = 640 by 1080 / 3 = 360 unscaled pixels, which the four
    // views share.
    open(1920, 1080, COOP, 4, 3);
    render_play_frames(81);
    expect_screen_matches("scale3_players4_1920x1080");
}

// Half-way through a tick of play: boulders and diamonds between their
// cells, the monsters on their way.
TEST_F(PixelScaleDrawing, ASmoothFrameInTheMiddleOfATick)
{
    // Does the steps of open() by hand, because this test brings its own scene instead of the
    // shared one.
    render_open_display(640, 480);
    render_setup_game(VERSUS, 1, 0);
    use_scale(1);
    render_load_scene({
                          "####################",
                          "#P   O  *   O    * #",
                          "#        M   F   O #",
                          "#  O*O    B        #",
                          "#  ===            .#",
                          "#   ..........   ..#",
                          "####################",
                      },
                      12, "Golden Tester");
    render_play_frames(80);
    ASSERT_EQ(game_tick_begin(game_world), 0);
    tick_input walk = {};
    // Direction 2 is to the right: the player starts in column 1 and walks into the empty column
    // 2.
    walk.players[0].dir = 2;
    game_tick_input(game_world, walk);
    ASSERT_EQ(game_tick_simulate(game_world), TICK_GO_ON);
    // Comes after the simulation, because the moves to be drawn are known only once the tick has
    // been worked out. The glide of the first frame follows, then the phase, and the drawing last.
    smooth_tick_begin();
    game_tick_frame_glide(game_world, 1);
    smooth_views_glided(0);
    // Phase 0 shows things where they came from and 0.5 half-way, so here they are drawn a third
    // of a cell along.
    smooth_set_phase(1.0 / 3);
    display_update(1, game_world.frame);
    // Guards the picture against a scene at rest. Being an ASSERT, it also ends the test before a
    // still frame could be written as a new reference.
    ASSERT_GT(smooth_moves_count(), 3);
    expect_screen_matches("smooth_third_640x480");
}

// Every pixel outside the views stays black, whatever the size and scale.
TEST_F(PixelScaleDrawing, NothingIsDrawnOutsideTheViews)
{
    const int sizes[][2] = {{640, 480}, {1280, 720}, {1920, 1080}};
    for (const auto &size : sizes) {
        for (int scale = 1; scale <= SCALE_MAX; scale++) {
            for (int players = 1; players <= 4; players++) {
                SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " scale " << scale << " players "
                                                << players);
                open(size[0], size[1], VERSUS, players, scale);
                render_one_frame(30);  // the intro box lies over the views: not at 30
                render_one_frame(80);
                // One flag per screen pixel, row after row: on a 640 wide screen pixel (5, 2) has
                // index 2 * 640 + 5 = 1285.
                std::vector<bool> inside((size_t)size[0] * size[1], false);
                for (int p = 0; p < players; p++) {
                    int x, y, w, h;
                    ASSERT_TRUE(display_view_rect(players, p, size[0], size[1], &x, &y, &w, &h));
                    for (int j = y; j < y + h; j++)
                        for (int i = x; i < x + w; i++)
                            inside[(size_t)j * size[0] + i] = true;
                }
                SDL_Surface *s = sdl_main_display;
                SDL_LockSurface(s);
                long outside = 0;
                for (int j = 0; j < size[1]; j++) {
                    // Rows lie pitch bytes apart, which can be more than width times bytes per
                    // pixel, so the row start is not computed from the width.
                    const Uint8 *row = (const Uint8 *)s->pixels + j * s->pitch;
                    for (int i = 0; i < size[0]; i++) {
                        // Starts at zero because a format of fewer than four bytes fills only part
                        // of it. The copy also avoids reading a Uint32 from an unaligned address.
                        Uint32 v = 0;
                        memcpy(&v, row + i * s->format->BytesPerPixel, s->format->BytesPerPixel);
                        // The mask drops the top byte, so an alpha value there does not make a
                        // black pixel count as drawn. Pixels are counted rather than checked one
                        // by one, which gives one failure per combination, reported after the
                        // surface is unlocked.
                        if (!inside[(size_t)j * size[0] + i] && (v & 0xFFFFFF) != 0)
                            outside++;
                    }
                }
                SDL_UnlockSurface(s);
                EXPECT_EQ(outside, 0);
            }
        }
    }
}

}  // namespace

namespace {

// Reads the raw 32-bit value, alpha included, so the surface must have four bytes per pixel and
// (x, y) must lie inside it. Values of two surfaces compare sensibly only when their formats
// agree.
Uint32 pixel(SDL_Surface *s, int x, int y)
{
    SDL_LockSurface(s);
    Uint32 v = ((const Uint32 *)((const Uint8 *)s->pixels + y * s->pitch))[x];
    SDL_UnlockSurface(s);
    return v;
}

}  // namespace

// A sheet loaded at 3x: every pixel of every frame becomes a 3 x 3 square of
// the same value, alpha included.
TEST_F(PixelScaleDrawing, ScaledSheetsRepeatEveryPixelInASquare)
{
    render_open_display(320, 240);
    sdl_set_pixel_scale(1);
    sdl_sprite *small = sdl_sprite_load("gfx/player_new_blue.png", 3, 4);
    sdl_set_pixel_scale(3);
    sdl_sprite *big = sdl_sprite_load("gfx/player_new_blue.png", 3, 4);
    // Set back before the first ASSERT, since a failing one leaves the test body here.
    sdl_set_pixel_scale(1);
    ASSERT_EQ(big->frames_num, small->frames_num);
    // Every fifth frame is enough of a sample. In a frame, steps of 2 still reach each source
    // pixel, as its square is 3 wide: x = 0 and 2 read source column 0, x = 4 reads column 1, x =
    // 6 and 8 read column 2.
    for (int f = 0; f < small->frames_num; f += 5) {
        SDL_Surface *a = small->frames[f], *b = big->frames[f];
        ASSERT_EQ(b->w, a->w * 3);
        ASSERT_EQ(b->h, a->h * 3);
        for (int y = 0; y < b->h; y += 2)
            for (int x = 0; x < b->w; x += 2)
                ASSERT_EQ(pixel(b, x, y), pixel(a, x / 3, y / 3)) << "frame " << f << " at " << x << "," << y;
    }
    sdl_sprite_free(small);
    sdl_sprite_free(big);
}

// Opaque frames are drawn from a copy in the screen's own format (a plain
// copy, no conversion per pixel); frames with transparent pixels are not.
TEST_F(PixelScaleDrawing, OpaqueFramesAreCopiedInTheScreensFormat)
{
    render_open_display(320, 240);
    sdl_sprite *floor = sdl_sprite_load("gfx/farmland0003_small.jpg", 4, 1);
    sdl_sprite *boulder = sdl_sprite_load("gfx/boulder.png", 1, 1);
    // The result is the number of frames that got a copy: all 4 of the floor, none of the boulder,
    // which has transparent pixels.
    EXPECT_EQ(sdl_sprite_set_opaque_copy(floor, 1), 4);
    EXPECT_EQ(sdl_sprite_set_opaque_copy(boulder, 1), 0);
    ASSERT_NE(floor->copies, nullptr);
    for (int f = 0; f < 4; f++) {
        ASSERT_NE(floor->copies[f], nullptr);
        EXPECT_EQ(floor->copies[f]->format->BitsPerPixel, sdl_main_display->format->BitsPerPixel);
        EXPECT_EQ(floor->copies[f]->format->Amask, sdl_main_display->format->Amask);
        EXPECT_EQ(floor->copies[f]->format->Rmask, sdl_main_display->format->Rmask);
    }
    // The boulder's list of copies exists although no frame qualified; its entry is null. After
    // switching off, below, the list itself is gone.
    EXPECT_EQ(boulder->copies[0], nullptr);
    sdl_sprite_set_opaque_copy(floor, 0);
    EXPECT_EQ(floor->copies, nullptr) << "blending again: the copies go";
    sdl_sprite_free(floor);
    sdl_sprite_free(boulder);
}
