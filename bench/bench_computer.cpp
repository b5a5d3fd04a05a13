// Four computer players of each strength deciding one tick: on the largest
// shipped level (a race track, four copies side by side in RACE) and, four
// EXPERT, on the 512 x 512 stress level. Only the deciding is timed; the tick itself runs
// between the measurements, so the world moves on as in a game.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "bench_world.h"
#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

namespace {

// The largest shipped level (128 x 22 cells).
const char *const shipped_largest = "data/levels/6-race-tracks/level12.lev";
const char *const strength_labels[] = {"", "EASY", "NORMAL", "HARD", "EXPERT"};

// Puts the shipped level into the benchmarks' data directory as the only
// level of a mappack of its own, and loads it.
void load_shipped(int mode)
{
    const std::string &dir = bench_data_dir();
    std::ifstream in(std::string(KORVADEL_SOURCE_DIR) + "/" + shipped_largest, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string pack = dir + "/data/levels/zz-computer";
    std::string cmd = "mkdir -p '" + pack + "'";
    if (system(cmd.c_str()) != 0)
        return;
    std::ofstream(pack + "/level1.lev", std::ios::binary) << text.str();
    load_mappacks_list();
    for (int id = 0; id < getMappackEntries(); id++)
        if (std::string(getMappackName(id)) == "zz-computer")
            setMenuMappackID(id);
    setMenuGamemodeID(mode);
    menu_players_num = 4;
    game_set_players_num(game_world, 4);
    game_world.mode_ID = mode;
    game_world.level = 0;
    game_level_load_relative(game_world, 1);
    game_tick_restart(game_world);
}

void run(benchmark::State &state, int strength)
{
    for (int p = 0; p < PLAYERS_MAX; p++)
        computer_set_seat(p, strength);
    computer_begin_level(1);
    game_playback = 1;  // a finished level loads nothing and writes nothing
    int ticks = 0;
    for (auto _ : state) {
        if (game_tick_begin(game_world) || ticks == 400) {
            game_level_reload(game_world);
            game_tick_restart(game_world);
            game_tick_begin(game_world);
            ticks = 0;
        }
        tick_input in = {};
        auto t0 = std::chrono::steady_clock::now();
        computer_fill(game_world, &in);
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (game_tick_step(game_world, in) != TICK_GO_ON) {
            game_level_reload(game_world);
            game_tick_restart(game_world);
            ticks = 0;
            continue;
        }
        game_tick_frame_done(game_world);
        game_tick_frame_done(game_world);
        ticks++;
    }
    game_playback = 0;
    for (int p = 0; p < PLAYERS_MAX; p++)
        computer_set_seat(p, COMPUTER_PERSON);
}

void BM_computer_shipped(benchmark::State &state)
{
    int strength = (int)state.range(1);
    load_shipped((int)state.range(0));
    run(state, strength);
    state.SetLabel(std::string("four ") + strength_labels[strength] +
                   (state.range(0) == RACE ? ", largest race track, RACE" : ", largest race track, VERSUS"));
}

void BM_computer_stress(benchmark::State &state)
{
    bench_load_stress((int)state.range(0), 4);
    run(state, COMPUTER_EXPERT);
    state.SetLabel(state.range(0) == BOMBERDASH ? "four EXPERT, stress level, BOMBERDASH" : "four EXPERT, stress level, VERSUS");
}

}  // namespace

BENCHMARK(BM_computer_shipped)
    ->ArgNames({"mode", "strength"})
    ->ArgsProduct({{RACE, VERSUS}, {COMPUTER_EASY, COMPUTER_NORMAL, COMPUTER_HARD, COMPUTER_EXPERT}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_computer_stress)->ArgName("mode")->Arg(VERSUS)->Arg(BOMBERDASH)->UseManualTime()->Unit(benchmark::kMicrosecond);
