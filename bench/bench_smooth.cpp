// Smooth motion at 1920 x 1080 with four players on the stress level, at
// 1x and 2x: one frame in the middle of a tick (the things the tick moved
// drawn between their cells), and its floor, measured in the same run: the
// clear and the flip of the same screen plus as many opaque tile blits as
// the smooth frame made. A minute of play is also run through, six frames a
// tick with a tick every sixth frame, for the worst frame time of the
// minute.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "bench_world.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/settings.h"
#include "platform/sdl_video.h"
#include "ui/screen.h"
#include "ui/sheets.h"
#include "ui/smooth.h"
#include "ui/text.h"

long bench_count_blits(void (*draw)());
SDL_Surface *bench_opaque_tile(int tw, int th);

namespace {

void open_screen(int scale)
{
    if (sdl_main_display == nullptr || getScreenWidth() != 1920 || getScreenHeight() != 1080) {
        setScreenWidth(1920);
        setScreenHeight(1080);
        setFullscreen(0);
        sdl_init();
    }
    if (sdl_pixel_scale() != scale || title_free == nullptr) {
        sdl_set_pixel_scale(scale);
        display_load_titles();
        text_font_unload();
    }
}

// A tick that moves things (VERSUS: boulders fall, monsters walk), taken for
// smooth motion, with its first frame's glide.
void smooth_tick()
{
    if (game_tick_begin() != 0 || game_tick_simulate() != TICK_GO_ON) {
        bench_load_stress(VERSUS, 4);
        game_tick_begin();
        game_tick_simulate();
    }
    smooth_tick_begin();
    game_tick_frame_glide(1);
    smooth_views_glided(0);
}

bool level_loaded = false;

void setup(int scale)
{
    open_screen(scale);
    if (!level_loaded) {
        bench_load_stress(VERSUS, 4);
        level_loaded = true;
    }
    game_players_num = 4;
    smooth_tick();
    smooth_set_phase(1.0 / 3);
}

void draw_smooth() { display_update(4, game_frame); }

void BM_smooth_frame(benchmark::State &state)
{
    setup((int)state.range(0));
    for (auto _ : state)
        display_update(4, game_frame);
    state.counters["moves"] = smooth_moves_count();
    state.counters["blits"] = (double)bench_count_blits(draw_smooth);
    smooth_stop();
}

void BM_smooth_frame_floor(benchmark::State &state)
{
    setup((int)state.range(0));
    const long blits = bench_count_blits(draw_smooth);
    smooth_stop();
    const int tw = get_tile_width(), th = get_tile_height();
    SDL_Surface *tile = bench_opaque_tile(tw, th);
    sdl_unclip();
    const int cols = 1920 / tw + 1, rows = 1080 / th + 1;
    for (auto _ : state) {
        sdl_clear_screen();
        for (long i = 0; i < blits; i++) {
            SDL_Rect dst = {(Sint16)((i % cols) * tw), (Sint16)(((i / cols) % rows) * th), 0, 0};
            SDL_BlitSurface(tile, nullptr, sdl_main_display, &dst);
        }
        sdl_flip();
    }
    SDL_FreeSurface(tile);
    state.counters["blits"] = (double)blits;
}

// One minute of play at 60 frames a second: 600 ticks, six frames each
// (the second three after the second glide), every frame timed.
void BM_smooth_minute(benchmark::State &state)
{
    setup((int)state.range(0));
    double worst = 0, total = 0;
    long frames = 0;
    for (auto _ : state) {
        for (int tick = 0; tick < 600; tick++) {
            smooth_tick();
            for (int k = 0; k < 6; k++) {
                if (k == 3) {
                    game_tick_frame_done();
                    game_tick_frame_glide(0);
                    smooth_views_glided(1);
                }
                smooth_set_phase(k / 6.0);
                auto t0 = std::chrono::steady_clock::now();
                display_update(4, game_frame);
                double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                worst = std::max(worst, ms);
                total += ms;
                frames++;
            }
            game_tick_frame_done();
        }
    }
    smooth_stop();
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = frames > 0 ? total / frames : 0;
    state.counters["fps_possible"] = total > 0 ? frames * 1000.0 / total : 0;
}

}  // namespace

BENCHMARK(BM_smooth_frame)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_smooth_frame_floor)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_smooth_minute)->ArgName("scale")->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
