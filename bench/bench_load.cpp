// Loading a level: the 512 x 512 stress level read from its file into the
// world with its players placed, as every level start, restart and tape
// replay does, and the reader alone, beside their floor: reading the file's
// bytes and one pass that writes every layer over the level.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_world.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/level_format/level_file.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/world.h"

namespace {

void BM_level_load(benchmark::State &state)
{
    bench_load_stress(VERSUS, 4);
    for (auto _ : state) {
        game_world.level = 0;
        game_level_load_relative(game_world, 1);
        benchmark::ClobberMemory();
    }
}

// The reader alone: the file opened and read into the world, without the
// checks and the placing of the players.
void BM_level_read(benchmark::State &state)
{
    bench_load_stress(VERSUS, 4);
    std::string error;
    for (auto _ : state) {
        FILE *f = fopen("data/levels/stress/level1.lev", "rb");
        if (f == nullptr) {
            state.SkipWithError("no stress level");
            break;
        }
        const bool read = game_level_read_params(game_world, f, error);
        fclose(f);
        if (!read) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::ClobberMemory();
    }
}

void BM_level_load_floor(benchmark::State &state)
{
    bench_load_stress(VERSUS, 4);
    const int w = game_world.level_w, h = game_world.level_h;
    std::vector<unsigned char> bytes(4 << 20);
    for (auto _ : state) {
        FILE *f = fopen("data/levels/stress/level1.lev", "rb");
        size_t n = f ? fread(bytes.data(), 1, bytes.size(), f) : 0;
        if (f)
            fclose(f);
        benchmark::DoNotOptimize(n);
        world_for_each_layer(game_world, [&](auto &layer) {
            for (int y = 0; y < h; y++)
                memset((void *)layer.row(y), 0, (size_t)w * sizeof layer.cells[0]);
        });
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_level_load)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_level_read)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_level_load_floor)->Repetitions(3)->Unit(benchmark::kMillisecond);
