// Smooth motion at 1920 x 1080 with four players on the stress level, at
// 1x and 2x, the views standing still or following the players as they
// walk: frames in motion, six a tick with a tick every sixth frame (untimed),
// each drawn as far along the tick as its place in it; beside them the same
// floor as the plain frames' (the clear, one opaque tile blit per cell the
// views show and the flip of the same screen) measured in the same run. A
// minute of play is also run through, for the worst frame time of the
// minute.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "bench_frame.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/settings.h"
#include "platform/sdl_video.h"
#include "ui/screen.h"
#include "ui/smooth.h"
#include "engine/world.h"

namespace {

// Six frames a tick: the tick and its first glide before frame 0, the
// second glide before frame 3.
struct smooth_motion {
    bench_motion m;
    int k = -1;
};

void smooth_next(smooth_motion &s)
{
    s.k = (s.k + 1) % 6;
    if (s.k == 0) {
        if (s.m.ticks > 0)
            game_tick_frame_done(game_world);
        bench_motion_tick(s.m);
        smooth_tick_begin();
        game_tick_frame_glide(game_world, 1);
        smooth_views_glided(0);
    } else if (s.k == 3) {
        game_tick_frame_done(game_world);
        game_tick_frame_glide(game_world, 0);
        smooth_views_glided(1);
    }
    smooth_set_phase(s.k / 6.0);
}

void draw_smooth() { display_update(4, game_world.frame); }

void BM_smooth_frame(benchmark::State &state)
{
    bench_use_screen(1920, 1080, (int)state.range(0));
    game_world.players_num = 4;
    smooth_motion s = {{VERSUS, state.range(1) != 0}};
    bench_floor floor(4, 1920, 1080);
    long moves = 0, frames = 0;
    double floor_ms = 0;
    for (auto _ : state) {
        smooth_next(s);
        moves += smooth_moves_count();
        frames++;
        auto t0 = std::chrono::steady_clock::now();
        display_update(4, game_world.frame);
        state.SetIterationTime(bench_ms_since(t0) / 1e3);
        // Its floor right after, timed apart.
        t0 = std::chrono::steady_clock::now();
        floor.frame();
        floor_ms += bench_ms_since(t0);
    }
    state.counters["floor_ms"] = frames > 0 ? floor_ms / frames : 0;
    state.counters["moves"] = frames > 0 ? (double)moves / frames : 0;
    state.counters["blits"] = (double)bench_count_blits(draw_smooth);
    smooth_stop();
}

void BM_smooth_frame_floor(benchmark::State &state)
{
    bench_use_screen(1920, 1080, (int)state.range(0));
    bench_floor_run(state, 4, 1920, 1080);
}

// One minute of play at 60 frames a second: 600 ticks, six frames each,
// every frame timed.
void BM_smooth_minute(benchmark::State &state)
{
    bench_use_screen(1920, 1080, (int)state.range(0));
    game_world.players_num = 4;
    smooth_motion s = {{VERSUS, state.range(1) != 0}};
    double worst = 0, total = 0;
    long frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 600 * 6; i++) {
            smooth_next(s);
            auto t0 = std::chrono::steady_clock::now();
            display_update(4, game_world.frame);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            frames++;
        }
    }
    smooth_stop();
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = frames > 0 ? total / frames : 0;
    state.counters["fps_possible"] = total > 0 ? frames * 1000.0 / total : 0;
}

}  // namespace

BENCHMARK(BM_smooth_frame)
    ->ArgNames({"scale", "walk"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_smooth_frame_floor)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_smooth_minute)
    ->ArgNames({"scale", "walk"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
