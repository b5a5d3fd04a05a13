// Worlds as values: a copy of the world of the largest shipped level and of
// the 512 x 512 stress level, each beside a memcpy of as many bytes; a
// comparison of two equal worlds; the world checksum beside a read of its
// bytes.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "bench_world.h"
#include "app/game_world.h"
#include "engine/objects.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "engine/world_hash.h"

namespace {

void load(int level)
{
    if (level == 0)
        bench_load_largest(RACE, 4);
    else
        bench_load_stress(VERSUS, 4);
}

// The bytes world_copy moves for the game world: the rows in use of every
// layer and the block of the other values.
size_t copied_bytes()
{
    size_t cell = 0;
    world_for_each_layer(game_world, [&](const auto &layer) { cell += sizeof layer.cells[0]; });
    return cell * GRID_SIZE * (size_t)world_rows(game_world) + (sizeof(world) - offsetof(world, teleporters));
}

const char *label(int level) { return level == 0 ? "first race level 6, RACE" : "512 x 512 stress level"; }

void BM_world_copy(benchmark::State &state)
{
    const int level = (int)state.range(0);
    load(level);
    world *copy = world_new();
    world_copy(*copy, game_world);
    for (auto _ : state) {
        world_copy(*copy, game_world);
        benchmark::ClobberMemory();
    }
    state.counters["KiB"] = (double)copied_bytes() / 1024.0;
    state.SetLabel(label(level));
    world_free(copy);
}

void BM_world_copy_floor(benchmark::State &state)
{
    load((int)state.range(0));
    const size_t n = copied_bytes();
    std::vector<unsigned char> from(n, 1), to(n, 0);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), n);
        benchmark::ClobberMemory();
    }
    state.counters["KiB"] = (double)n / 1024.0;
}

void BM_world_compare(benchmark::State &state)
{
    load((int)state.range(0));
    world *copy = world_new();
    world_copy(*copy, game_world);
    for (auto _ : state)
        benchmark::DoNotOptimize(world_compare(*copy, game_world, nullptr));
    world_free(copy);
}

void BM_world_checksum(benchmark::State &state)
{
    load((int)state.range(0));
    const int version = (int)state.range(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(world_checksum(game_world, version));
}

// The checksum's floor: a read of the same bytes, the level's rectangle of
// every layer row by row, eight bytes at a time into one sum.
void BM_world_read_floor(benchmark::State &state)
{
    load((int)state.range(0));
    const int w = game_world.level_w, h = game_world.level_h;
    for (auto _ : state) {
        uint64_t sum = 0;
        world_for_each_layer(game_world, [&](const auto &layer) {
            const size_t bytes = (size_t)w * sizeof layer.cells[0];
            for (int y = 0; y < h; y++) {
                const unsigned char *p = (const unsigned char *)layer.row(y);
                for (size_t i = 0; i + 8 <= bytes; i += 8) {
                    uint64_t v;
                    memcpy(&v, p + i, 8);
                    sum += v;
                }
            }
        });
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(BM_world_read_floor)->ArgName("level")->Arg(0)->Arg(1)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_world_copy)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_world_copy_floor)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_world_compare)->ArgName("level")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_world_checksum)
    ->ArgNames({"level", "version"})
    ->ArgsProduct({{0, 1}, {WORLD_CHECKSUM_V1, WORLD_CHECKSUM_V2}})
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);
