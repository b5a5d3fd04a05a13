// The views drawn from their kept cell pictures against the views drawn
// cell by cell from scratch, frame by frame over the same ticks of a small
// level with the shipped sheets: a player standing, then digging its way
// right while its view glides after it, then standing again, boulders
// falling on monsters and a lit bomb going off, at 1x and 2x, with smooth
// motion off and on. And the parts a steady frame pushes to the window:
// a window that only ever gets them ends up with every pixel of the screen.
// The status strip changes now and then while the view stands (the total
// score, the invulnerable mark) and while it moves. The view stops and then
// moves again, by parts of a cell from frame to frame. And a level narrower
// than the view, scrolling down past boulders that fall beside it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/world.h"
#include "platform/sdl_frame.h"
#include "platform/sdl_video.h"
#include "render.h"
#include "ui/playfield.h"
#include "ui/screen.h"
#include "ui/sheets.h"
#include "ui/smooth.h"
#include "ui/text.h"
#include "ui/view_cache.h"

namespace {

const int W = 640, H = 480;

// 30 x 14 cells: wider than the view at 1x (20 cells) and at 2x (10).
const std::vector<std::string> level = {
    "##############################",
    "#P...........................#",
    "#...O.......O.......O....*...#",
    "#... ....... ....... ....*...#",
    "#...B.......F.......M....*...#",
    "#...=.......=.......=........#",
    "#............................#",
    "#.......=====..........=====.#",
    "#..*....=  I=..........=.X.=.#",
    "#.......=====..........=====.#",
    "#............................#",
    "#..O..O..O..O..O..O..O..O....#",
    "#............................#",
    "##############################",
};

// 8 x 30 cells: narrower than the view at 1x and at 2x, taller than both.
// The player digs its way down the left column; boulders fall down the
// shaft on the right, a monster runs about at the bottom of it.
const std::vector<std::string> narrow_level = {
    "########", "#P.= O.#", "#..=   #", "#..= O #", "#..=   #", "#..=O  #", "#..=   #", "#..=  O#",
    "#..=   #", "#..= O #", "#..=   #", "#..=   #", "#..=O  #", "#..=   #", "#..=   #", "#..=  O#",
    "#..=   #", "#..=   #", "#..=   #", "#..=   #", "#..=   #", "#..=   #", "#..=   #", "#..=   #",
    "#..=   #", "#..= B #", "#..=   #", "#..=   #", "#..=   #", "########",
};

// The direction player 0 holds in each tick: 8 standing (the blasts), 20
// walking right (down on the narrow level), 12 standing, 8 walking back
// left (up), 4 standing.
int held(int tick, bool narrow)
{
    if (tick >= 8 && tick < 28)
        return narrow ? 3 : 2;
    if (tick >= 40 && tick < 48)
        return narrow ? 1 : 4;
    return 0;
}
// The ticks before which the total score grows, and the one before which
// the player turns invulnerable.
bool score_grows(int tick) { return tick == 5 || tick == 15 || tick == 33 || tick == 36; }
const int TURNS_INVULNERABLE = 31;
const int TICKS = 52;

struct run_case {
    int scale;
    bool smooth;
    int players;  // with two, the second stands still in the bottom-right corner
    bool narrow = false;  // the narrow level
};

void PrintTo(const run_case &c, std::ostream *out)
{
    *out << c.scale << "x" << (c.smooth ? " smooth" : "") << ", " << c.players << " player(s)"
         << (c.narrow ? ", narrow level" : "");
}

std::vector<std::string> scene(const run_case &c)
{
    std::vector<std::string> rows = c.narrow ? narrow_level : level;
    if (c.players == 2)
        rows[rows.size() - 2][rows[0].size() - 3] = 'P';
    return rows;
}

typedef std::vector<uint32_t> picture;

picture screen_pixels()
{
    SDL_Surface *s = sdl_main_display;
    picture p((size_t)s->w * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        const uint32_t *row = (const uint32_t *)((const uint8_t *)s->pixels + y * s->pitch);
        std::copy(row, row + s->w, p.begin() + (size_t)y * s->w);
    }
    SDL_UnlockSurface(s);
    return p;
}

// What a run saw besides its pictures, so that the fixture is known to do
// what it is there for.
struct seen {
    int blasts = 0;          // frames with a blast on the level
    int view_moves = 0;      // frames whose view stood elsewhere than the frame before
    int dug = 0;             // earth cells gone by the end
    int partial = 0;         // frames pushed in part
    long partial_area = 0;   // pixels those pushes covered
    int window_wrong = 0;    // frames after which the window differed from the screen
    int strip_changes = 0;   // frames whose view stood still while its status strip changed
    int partial_moving = 0;  // frames pushed in part while the first view moved
    int restarts = 0;        // frames in which the first view moved again after standing
    int part_cell = 0;       // frames in which it moved to stand off the cells' grid
};

class ViewCache : public testing::TestWithParam<run_case> {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display_play_sound = [](int, int) {};
    }
    void TearDown() override
    {
        smooth_stop();
        display_set_view_cache(1);
        sdl_set_pixel_scale(1);
        display_load_titles();
        text_font_unload();
    }

    static int earth()
    {
        int n = 0, mw, mh;
        game_get_map_dimen(game_world, &mw, &mh);
        for (int y = 0; y < mh; y++)
            for (int x = 0; x < mw; x++)
                n += game_get_map_title(game_world, x, y) == OBJ_DIRT;
        return n;
    }
    static bool blast_on_level()
    {
        int mw, mh;
        game_get_map_dimen(game_world, &mw, &mh);
        for (int y = 0; y < mh; y++)
            for (int x = 0; x < mw; x++) {
                int c = game_get_map_title(game_world, x, y);
                if (c == OBJ_EXPLOSION_1 || c == OBJ_EXPLOSION_2 || c == OBJ_EXPLOSION_ITEM)
                    return true;
            }
        return false;
    }

    // The whole run with the cell pictures on or off: every frame's picture.
    static std::vector<picture> run(const run_case &c, bool cached, seen *saw)
    {
        render_open_display(W, H);
        render_setup_game(VERSUS, c.players, 0);
        sdl_set_pixel_scale(c.scale);
        display_load_titles();
        text_font_unload();
        display_set_view_cache(cached);
        view_cache_drop();
        smooth_stop();
        render_load_scene(scene(c), 12, "Cache Tester");
        // Both runs see the same falls and the same monster turns.
        game_random_seed(game_world.random, 1234);
        // Past the curtain and the freeze.
        game_world.frame = 60;
        for (int &f : blue_explosion_frame)
            f = 0;
        const int earth_before = earth();
        // Both runs start from the same total.
        player_add_total_score(game_world, 0, -player_get_total_score(game_world, 0));

        std::vector<picture> frames;
        picture window;
        int last_px = -1, last_py = -1;
        int last_total = -1, last_invulnerable = -1;
        bool stood = false, moved_before = false;
        double last_vx = -1, last_vy = -1;
        auto frame = [&]() {
            display_draw(c.players, game_world.frame);
            const int tw = get_tile_width(), th = get_tile_height();
            int px, py;
            player_get_view(game_world, 0, &px, &py, tw, th);
            const bool moved = px != last_px || py != last_py;
            if (frames.size() > 0 && moved)
                saw->view_moves++;
            // Where the view's top-left corner stands in the level, in cells.
            double vx = px, vy = py;
            if (smooth_active()) {
                smooth_view(0, &vx, &vy);
                vx *= tw, vy *= th;
            }
            int mw, mh, cx = (int)vx, cy = (int)vy, vx0, vy0, vw, vh;
            game_get_map_dimen(game_world, &mw, &mh);
            display_view_rect(c.players, 0, W, H, &vx0, &vy0, &vw, &vh);
            display_place_view(&cx, &cy, vw, vh, mw, mh, tw, th);
            const bool view_moved = vx != last_vx || vy != last_vy;
            if (frames.size() > 0 && view_moved) {
                saw->restarts += stood && moved_before;
                saw->part_cell += (cx - vw / 2) % tw != 0 || (cy - vh / 2) % th != 0;
                moved_before = true;
            }
            stood = frames.size() > 0 && !view_moved;
            last_vx = vx, last_vy = vy;
            const int total = player_get_total_score(game_world, 0), invulnerable = player_get_invulnerable(game_world, 0) != 0;
            if (frames.size() > 0 && !moved && (total != last_total || invulnerable != last_invulnerable))
                saw->strip_changes++;
            last_px = px, last_py = py;
            last_total = total, last_invulnerable = invulnerable;
            saw->blasts += blast_on_level();
            // The window gets what sdl_flip pushes, and nothing else.
            picture now = screen_pixels();
            static int rects[4 * 4096];
            int n = sdl_frame_pending(rects, 4096);
            if (n < 0 || window.empty()) {
                window = now;
            } else {
                saw->partial++;
                saw->partial_moving += moved;
                for (int i = 0; i < n && i < 4096; i++) {
                    const int *r = rects + 4 * i;
                    saw->partial_area += (long)r[2] * r[3];
                    for (int y = r[1]; y < r[1] + r[3]; y++)
                        for (int x = r[0]; x < r[0] + r[2]; x++)
                            window[(size_t)y * W + x] = now[(size_t)y * W + x];
                }
            }
            saw->window_wrong += window != now;
            sdl_flip();
            frames.push_back(now);
        };
        for (int t = 0; t < TICKS; t++) {
            tick_input in = {};
            in.players[0].dir = (uint8_t)held(t, c.narrow);
            if (score_grows(t))
                player_add_total_score(game_world, 0, 9000 + t);
            if (t == TURNS_INVULNERABLE)
                player_invulnerable(game_world, 0);
            EXPECT_EQ(game_tick_begin(game_world), 0);
            EXPECT_EQ(game_tick_step(game_world, in), TICK_GO_ON) << "tick " << t;
            if (c.smooth)
                smooth_tick_begin();
            for (int f = 0; f < 2; f++) {
                game_tick_frame_glide(game_world, f == 0);
                if (c.smooth) {
                    smooth_views_glided(f);
                    for (int k = 0; k < 3; k++) {
                        smooth_set_phase((f * 3 + k) / 6.0);
                        frame();
                    }
                } else {
                    frame();
                }
                game_tick_frame_done(game_world);
            }
        }
        saw->dug = earth_before - earth();
        return frames;
    }
};

// The first pixel where two pictures differ, as "x, y".
std::string first_difference(const picture &a, const picture &b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i])
            return std::to_string(i % W) + ", " + std::to_string(i / W);
    return "none";
}

}  // namespace

TEST_P(ViewCache, FramesFromKeptPicturesEqualFramesFromScratch)
{
    const run_case c = GetParam();
    seen from_scratch, kept;
    std::vector<picture> scratch = run(c, false, &from_scratch);
    std::vector<picture> cached = run(c, true, &kept);
    ASSERT_EQ(scratch.size(), cached.size());
    int wrong = 0;
    for (size_t i = 0; i < scratch.size(); i++) {
        if (scratch[i] != cached[i] && wrong++ < 3)
            ADD_FAILURE() << "frame " << i << " differs first at " << first_difference(scratch[i], cached[i]);
    }
    EXPECT_EQ(wrong, 0) << "of " << scratch.size() << " frames";
    // The fixture did what it is there for.
    if (!c.narrow) {
        EXPECT_GT(kept.blasts, 0);
    }
    EXPECT_GT(kept.view_moves, 4);
    EXPECT_GE(kept.dug, 10);
    EXPECT_GE(kept.strip_changes, 3);
    EXPECT_GE(kept.restarts, 1);
    EXPECT_GT(kept.part_cell, 4);
}

TEST_P(ViewCache, WindowGetsEveryChangedPixel)
{
    const run_case c = GetParam();
    seen kept;
    std::vector<picture> frames = run(c, true, &kept);
    EXPECT_EQ(kept.window_wrong, 0) << "of " << frames.size() << " frames";
    // Steady frames were pushed in part, and in less than the whole screen.
    EXPECT_GT(kept.partial, (int)frames.size() / 4);
    EXPECT_LT(kept.partial_area, (long)kept.partial * W * H / 2);
    // With a second view standing, frames in which the first moves are
    // pushed in part too.
    if (c.players == 2) {
        EXPECT_GT(kept.partial_moving, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, ViewCache,
                         testing::Values(run_case{1, false, 1}, run_case{2, false, 1}, run_case{1, true, 1},
                                         run_case{2, true, 1}, run_case{1, false, 2}, run_case{2, true, 2},
                                         run_case{1, false, 1, true}, run_case{2, true, 1, true},
                                         run_case{1, true, 2, true}));
