// Headless replay speed: a tape recorded here of the largest shipped level
// (the 128 x 18 race of the first levels, kept with the rule tapes) and of the 512 x 512 stress level, each
// played back through the rules from its level start to its end, as
// korvadel-replay does.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench_world.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/random.h"
#include "engine/tape.h"
#include "engine/tape_player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

namespace {

// The largest shipped level, copied into the benchmark's data directory.
void copy_largest_level()
{
    std::ifstream in(std::string(KORVADEL_SOURCE_DIR) + "/tests/tapes/rules/data/levels/3-race-tracks/level6.lev", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    system("mkdir -p data/levels/largest");
    std::ofstream out("data/levels/largest/level1.lev", std::ios::binary);
    out << text.str();
}

// Records ticks ticks of play in pack's level 1: the players walk in turn
// through the four directions and dig now and then.
tape record(const char *pack, int mode, int players, int ticks)
{
    bench_data_dir();
    load_mappacks_list();
    for (int i = 0; i < getMappackEntries(); i++)
        if (std::string(getMappackName(i)) == pack)
            setMenuMappackID(i);
    setMenuGamemodeID(mode);
    game_world.mode_ID = mode;
    game_set_players_num(game_world, players);
    game_seed_source = [] { return (uint32_t)12345; };
    tape_recording = 1;
    game_world.level = 0;
    game_level_load_relative(game_world, 1);
    game_tick_restart(game_world);
    for (int k = 0; k < ticks; k++) {
        game_tick_begin(game_world);
        tick_input in;
        input_capture(game_world, &in);
        for (int p = 0; p < players; p++) {
            in.players[p].dir = (uint8_t)(1 + (k / 7 + p) % 4);
            in.players[p].use = (k % 23 == 0) ? 1 : 0;
        }
        if (game_tick_step(game_world, in) != TICK_GO_ON)
            break;
        for (int f = 0; f < 2; f++) {
            game_tick_frame_glide(game_world, f == 0);
            game_tick_frame_done(game_world);
        }
    }
    if (tape_active())
        tape_level_ended(game_world, TAPE_END_MENU);
    tape_recording = 0;
    return tape_last_ended();
}

void replay(benchmark::State &state, const tape &t)
{
    std::string why;
    long ticks = 0;
    for (auto _ : state) {
        if (!tape_player_run(game_world, t, &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        ticks += (long)tape_last_ended().ticks.size();
    }
    state.counters["ticks_per_s"] = benchmark::Counter((double)ticks, benchmark::Counter::kIsRate);
    state.counters["ticks"] = (double)t.ticks.size();
}

void BM_replay_largest(benchmark::State &state)
{
    static tape t;
    if (t.ticks.empty()) {
        bench_data_dir();
        copy_largest_level();
        t = record("largest", RACE, 4, 600);
    }
    state.SetLabel("first race level 6, RACE, 4 players");
    replay(state, t);
}

void BM_replay_stress(benchmark::State &state)
{
    static tape t;
    if (t.ticks.empty())
        t = record("stress", VERSUS, 4, 600);
    state.SetLabel("512 x 512 stress level, VERSUS, 4 players");
    replay(state, t);
}

}  // namespace

BENCHMARK(BM_replay_largest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_replay_stress)->Unit(benchmark::kMillisecond);
