// One simulation tick (the steps before and after the input: check layer,
// main pass, teleporter pass, bomb pass, the reload test; no input, no
// drawing, no pacing) on the stress level with four players, and its floor.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_world.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/world.h"

namespace {

// The stress level is played from its first moving tick for this many
// ticks, then put back, so every stretch measures the same ticks.
const int ticks_per_stretch = 50;

// Ticks of the loaded level, put back every stretch.
void tick_loop(benchmark::State &state)
{
    bench_snapshot_take();
    int since = 0, restarts = 0;
    for (auto _ : state) {
        if (since == ticks_per_stretch) {
            state.PauseTiming();
            bench_snapshot_restore();
            state.ResumeTiming();
            since = 0;
        }
        game_tick_begin(game_world);
        int end = game_tick_simulate(game_world);
        game_tick_frame_done(game_world);
        game_tick_frame_done(game_world);
        since++;
        if (end != TICK_GO_ON) {
            // A finished or reloaded level is not what is measured here.
            restarts++;
            state.PauseTiming();
            bench_snapshot_restore();
            state.ResumeTiming();
            since = 0;
        }
    }
    state.counters["restarts"] = restarts;
}

void BM_tick(benchmark::State &state)
{
    const int mode = (int)state.range(0);
    bench_load_stress(mode, 4);
    tick_loop(state);
    state.SetLabel(mode == VERSUS ? "VERSUS, 4 players" : "BOMBERDASH, 4 players");
}

// The stress level at n x n cells, VERSUS with four players: the tick's
// cost should grow with the cells and no faster.
void BM_tick_size(benchmark::State &state)
{
    const int n = (int)state.range(0);
    if (n == GRID_SIZE)
        bench_load_stress(VERSUS, 4);
    else
        bench_load_pack(("stress" + std::to_string(n)).c_str(), VERSUS, 4);
    tick_loop(state);
}

// One pass in the tick's order that only reads every cell of the base layer
// and clears the check layer.
void BM_tick_floor(benchmark::State &state)
{
    bench_load_stress(VERSUS, 4);
    const int w = game_world.level_w, h = game_world.level_h;
    for (auto _ : state) {
        long sum = 0;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                sum += game_world.map[x][y];
                game_world.map_check[x][y] = 0;
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}

}  // namespace

// Three runs each, of which the report takes the fastest (bench_main.cpp):
// on a shared machine a single run measures the neighbours as much as the
// tick.
BENCHMARK(BM_tick)
    ->ArgName("mode")
    ->Arg(VERSUS)
    ->Arg(BOMBERDASH)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tick_size)->ArgName("n")->Arg(64)->Arg(128)->Arg(256)->Arg(512)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_tick_floor)->Repetitions(3)->Unit(benchmark::kMicrosecond);
