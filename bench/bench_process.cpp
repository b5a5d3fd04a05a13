// Whole-process figures: start-up of the real game to its first main-menu
// frame (against a bare SDL program's first frame), and the peak resident
// memory of a four-player game on the stress level (against the grid).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_start.h"
#include "bench_world.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/world.h"
#include "ui/screen.h"

// Each figure is taken from a separate child process, because start-up and peak resident size
// belong to a whole process and cannot be reset between iterations. The start-up path spawns a
// program with a preloaded probe, waits for it to end and reads the elapsed nanoseconds from a
// file. The memory path runs this same executable again with --memory-probe and reads one number
// from its standard output. A negative result on either path ends the benchmark with an error.
extern char **environ;

namespace {

// The probe subtracts this reading from its own, so both sides must stay on CLOCK_MONOTONIC, which
// processes on one machine share.
long long now_ns()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Runs program under the start-up probe; seconds to its first frame, or -1.
double time_to_first_frame(const char *program, bool any_flip)
{
    std::string out = bench_data_dir() + "/probe.out";
    // A file left by the previous iteration would otherwise pass for this child's result if it
    // ended without writing one.
    remove(out.c_str());
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                    std::string("LD_PRELOAD=") + KORVADEL_STARTUP_PROBE,
                                    "KORVADEL_PROBE_OUT=" + out,
                                    std::string("KORVADEL_PROBE_ANY_FLIP=") + (any_flip ? "1" : "0")};
    long long t0 = now_ns();
    env.push_back("KORVADEL_PROBE_T0=" + std::to_string(t0));
    std::vector<char *> envp;
    // Pointers are taken only after the last push_back: growing env can move its strings and leave
    // earlier pointers dangling.
    for (std::string &e : env)
        envp.push_back(&e[0]);
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(program), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int rc = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    long long ns = -1;
    // A time counts only with a normal exit of status 0; a child that fails in SDL set-up returns
    // 1 and gives -1 here.
    if (!(in >> ns) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return (double)ns / 1e9;
}

void run_startup(benchmark::State &state, const char *program, bool any_flip)
{
    bench_data_dir();
    for (auto _ : state) {
        double s = time_to_first_frame(program, any_flip);
        if (s < 0) {
            state.SkipWithError("the process did not reach its first frame");
            break;
        }
        state.SetIterationTime(s);
    }
}

// The game must load its logo before a flip counts; the floor program loads no picture, so its
// first flip has to count.
void BM_startup(benchmark::State &state) { run_startup(state, KORVADEL_GAME, false); }
void BM_startup_floor(benchmark::State &state) { run_startup(state, KORVADEL_STARTUP_FLOOR, true); }

// Peak resident memory of a child that plays: the game's start-up, then
// the stress level in BOMBERDASH with four players, ticks and frames.
void BM_peak_memory(benchmark::State &state)
{
    bench_data_dir();
    for (auto _ : state) {
        // The pid is spelled out because popen runs a shell, where /proc/self/exe would name the
        // shell instead of this benchmark.
        std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy /proc/" + std::to_string(getpid()) +
                          "/exe --memory-probe 2>/dev/null";
        FILE *p = popen(cmd.c_str(), "r");
        long kib = -1;
        if (p == nullptr || fscanf(p, "%ld", &kib) != 1)
            kib = -1;
        if (p != nullptr)
            pclose(p);
        if (kib < 0) {
            state.SkipWithError("the memory probe failed");
            break;
        }
        // Linux reports the peak in KiB, so 204800 becomes 200 MiB.
        state.counters["peak_MiB"] = (double)kib / 1024.0;
        state.counters["grid_MiB"] = sizeof(world) / (1024.0 * 1024.0);
    }
}

}  // namespace

// The child side of BM_peak_memory: prints the peak resident KiB.
int bench_memory_probe()
{
    bench_data_dir();
    game_startup();
    bench_load_stress(BOMBERDASH, 4);
    for (int tick = 0; tick < 200; tick++) {
        game_tick_begin(game_world);
        if (game_tick_simulate(game_world) == TICK_LEVEL_FINISHED)
            break;
        for (int f = 0; f < 2; f++) {
            game_tick_frame_glide(game_world, f == 0);
            display_update(4, game_world.frame);
            game_tick_frame_done(game_world);
        }
    }
    rusage ru;
    // ru_maxrss is a high-water mark, so one reading after play also covers start-up and level
    // loading.
    getrusage(RUSAGE_SELF, &ru);
    printf("%ld\n", ru.ru_maxrss);
    // _exit neither flushes stdio nor runs static destructors, so the number is flushed and the
    // directory removed by hand.
    fflush(stdout);
    bench_data_dir_remove();
    _exit(0);
}

BENCHMARK(BM_startup)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_startup_floor)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_peak_memory)->Iterations(1)->Unit(benchmark::kMillisecond);
