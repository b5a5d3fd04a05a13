// The benchmark program: the game's start-up (dummy video and audio), then
// every benchmark, then each figure beside its floor, the ratio and the
// target it has to meet.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "app/game_start.h"
#include "bench_world.h"

int bench_memory_probe();
int bench_stress_hash();

namespace {

struct figure {
    double seconds = -1;  // per iteration
    std::map<std::string, double> counters;
};

// Keeps every run while the console shows it as usual.
class keeping_reporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, figure> runs;
    void ReportRuns(const std::vector<Run> &reports) override
    {
        for (const Run &r : reports) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations == 0)
                continue;
            // Of repeated runs (--benchmark_repetitions) the fastest counts:
            // on a busy machine the others measure the neighbours too.
            figure &f = runs[r.benchmark_name()];
            double seconds = r.real_accumulated_time / (double)r.iterations;
            if (f.seconds >= 0 && f.seconds <= seconds)
                continue;
            f.seconds = seconds;
            for (const auto &c : r.counters)
                f.counters[c.first] = c.second.value;
        }
        ConsoleReporter::ReportRuns(reports);
    }
};

int missed = 0;

void line(const char *what, double value, double floor, const char *unit, double scale, double abs_max,
          double ratio_max)
{
    if (value < 0 || floor <= 0) {
        printf("  %-34s (not measured)\n", what);
        missed++;
        return;
    }
    double ratio = value / floor;
    bool ok = (abs_max <= 0 || value <= abs_max) && (ratio_max <= 0 || ratio <= ratio_max);
    char target[64] = "";
    if (abs_max > 0 && ratio_max > 0)
        snprintf(target, sizeof target, "<= %g %s, <= %gx", abs_max * scale, unit, ratio_max);
    else if (abs_max > 0)
        snprintf(target, sizeof target, "<= %g %s", abs_max * scale, unit);
    else if (ratio_max > 0)
        snprintf(target, sizeof target, "<= %gx", ratio_max);
    printf("  %-34s %10.3f %-3s floor %10.3f %-3s ratio %6.2fx  %-20s %s\n", what, value * scale, unit,
           floor * scale, unit, ratio, target, target[0] == '\0' ? "" : (ok ? "met" : "MISSED"));
    if (target[0] != '\0' && !ok)
        missed++;
}

}  // namespace

int main(int argc, char **argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && strcmp(argv[1], "--memory-probe") == 0)
        return bench_memory_probe();
    if (argc > 1 && strcmp(argv[1], "--stress-hash") == 0)
        return bench_stress_hash();

    bench_data_dir();
    game_startup();

    benchmark::Initialize(&argc, argv);
    keeping_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // A run by its name, or by its name and the options Google Benchmark
    // appends ("/min_time:...", "/iterations:...").
    auto find = [&](const std::string &name) {
        for (auto it = reporter.runs.begin(); it != reporter.runs.end(); ++it)
            if (it->first == name || it->first.compare(0, name.size() + 1, name + "/") == 0)
                return it;
        return reporter.runs.end();
    };
    auto secs = [&](const std::string &name) {
        auto it = find(name);
        return it == reporter.runs.end() ? -1.0 : it->second.seconds;
    };
    auto counter = [&](const std::string &name, const char *key) {
        auto it = find(name);
        if (it == reporter.runs.end() || it->second.counters.count(key) == 0)
            return -1.0;
        return it->second.counters[key];
    };
    printf("\nFigures against their floors (same run, this machine):\n");
    line("tick, VERSUS, 4 players", secs("BM_tick/mode:0"), secs("BM_tick_floor"), "ms", 1e3, 0.5e-3, 3);
    line("tick, BOMBERDASH, 4 players", secs("BM_tick/mode:4"), secs("BM_tick_floor"), "ms", 1e3, 0.5e-3, 3);
    // The tick a cell at each size beside the 512 x 512 level's: the cost
    // grows with the cells.
    const double per_cell_512 = secs("BM_tick_size/n:512") / (512.0 * 512.0);
    for (int n : {64, 128, 256, 512}) {
        const double t = secs("BM_tick_size/n:" + std::to_string(n));
        line(("  tick a cell, " + std::to_string(n) + " x " + std::to_string(n)).c_str(), t > 0 ? t / n / n : -1,
             per_cell_512 > 0 ? per_cell_512 : -1, "ns", 1e9, 0, 1.5);
    }
    // A world as a value: its copy beside a memcpy of the same bytes.
    line("world copy, largest shipped level", secs("BM_world_copy/level:0"), secs("BM_world_copy_floor/level:0"), "ms",
         1e3, 0, 2);
    line("world copy, 512 x 512 level", secs("BM_world_copy/level:1"), secs("BM_world_copy_floor/level:1"), "ms", 1e3,
         0, 2);
    line("  world compare, 512 x 512 level", secs("BM_world_compare/level:1"), secs("BM_world_copy_floor/level:1"),
         "ms", 1e3, 0, 0);
    // The checksum new tapes and network games use beside a read of the same
    // bytes (all fourteen layers), then beside the tick's read pass (the base
    // layer and the check layer only), and the old version.
    line("world checksum, 512 x 512 level", secs("BM_world_checksum/level:1/version:2"),
         secs("BM_world_read_floor/level:1"), "ms", 1e3, 0, 2);
    line("  the same, beside the tick's read", secs("BM_world_checksum/level:1/version:2"), secs("BM_tick_floor"),
         "ms", 1e3, 0, 2);
    line("  world checksum 1, 512 x 512 level", secs("BM_world_checksum/level:1/version:1"),
         secs("BM_world_read_floor/level:1"), "ms", 1e3, 0, 0);
    line("  world checksum, largest shipped", secs("BM_world_checksum/level:0/version:2"),
         secs("BM_world_read_floor/level:0"), "ms", 1e3, 0, 0);
    // Computer players beside the tick they decide for.
    const char *const strengths[] = {"", "EASY", "NORMAL", "HARD", "EXPERT"};
    for (int s = 1; s <= 4; s++)
        line((std::string("4 ") + strengths[s] + " computers, largest level").c_str(),
             secs("BM_computer_shipped/mode:3/strength:" + std::to_string(s)), secs("BM_tick/mode:0"), "ms", 1e3, 1e-3,
             0);
    line("4 EXPERT computers, stress level", secs("BM_computer_stress/mode:4"), secs("BM_tick/mode:4"), "ms", 1e3, 5e-3, 0);
    // Frames of the stress level in motion beside their floor (the clear,
    // one opaque tile blit per cell the views show, and the flip), each
    // frame's floor run right after it.
    auto frame_line = [&](int w, int h, int players, int scale, int scroll, bool target, int cache = 1) {
        std::string name = "BM_frame/w:" + std::to_string(w) + "/h:" + std::to_string(h) + "/players:" +
                           std::to_string(players) + "/scale:" + std::to_string(scale) +
                           "/scroll:" + std::to_string(scroll) + "/cache:" + std::to_string(cache);
        std::string what = std::string(cache ? "" : "  ") + "frame " + std::to_string(w) + "x" + std::to_string(h) +
                           ", " + std::to_string(players) + (players == 1 ? " player" : " pl.") +
                           (scale > 1 ? ", 2x" : "") + (scroll == 2 ? ", one view scrolling" : scroll ? ", scrolling" : "") + (cache ? "" : ", scratch");
        line(what.c_str(), secs(name), counter(name, "floor_ms") / 1e3, "ms", 1e3, target ? 10e-3 : 0,
             target ? 1.0 : 0);
    };
    for (int w : {640, 1920})
        for (int players : {1, 2, 4})
            frame_line(w, w == 640 ? 480 : 1080, players, 1, 0, w == 1920 && players == 4);
    for (int scale : {1, 2})
        for (int scroll : {0, 1})
            if (scale != 1 || scroll != 0)
                frame_line(1920, 1080, 4, scale, scroll, true);
    frame_line(1920, 1080, 4, 1, 2, true);
    // Not figures with a target: the same frames with every cell drawn.
    for (int scroll : {0, 1})
        frame_line(1920, 1080, 4, 1, scroll, false, 0);
    // Not a figure with a target: the part of every full frame that is the
    // clear and the flip alone, beside the same floors.
    for (const char *size : {"640/h:480", "1920/h:1080"}) {
        std::string what = std::string("  clear and flip alone, ") + (size[0] == '6' ? "640x480" : "1920x1080");
        line(what.c_str(), secs(std::string("BM_frame_clear_flip/w:") + size),
             secs(std::string("BM_frame_floor/w:") + size + "/players:4/scale:1"), "ms", 1e3, 0, 0);
    }
    // Smooth motion: frames in motion against the same floor; a minute of play.
    for (int scale : {1, 2}) {
        for (int walk : {0, 1}) {
            std::string arg = "/scale:" + std::to_string(scale) + "/walk:" + std::to_string(walk);
            std::string what = "smooth 1920x1080, 4 pl., " + std::to_string(scale) + "x" + (walk ? ", walking" : "");
            line(what.c_str(), secs("BM_smooth_frame" + arg), counter("BM_smooth_frame" + arg, "floor_ms") / 1e3,
                 "ms", 1e3, 1000.0 / 60 / 1e3, 0);
            auto minute = find("BM_smooth_minute" + arg);
            if (minute != reporter.runs.end())
                printf("  %-34s worst %.2f ms, mean %.2f ms: %.0f frames/s possible\n",
                       ("  a minute of play, " + std::to_string(scale) + "x" + (walk ? ", walking" : "")).c_str(),
                       minute->second.counters["worst_ms"], minute->second.counters["mean_ms"],
                       minute->second.counters["fps_possible"]);
        }
    }
    line("start-up to the first menu frame", secs("BM_startup"), secs("BM_startup_floor"), "s", 1, 0.5, 1.5);
    auto mem = find("BM_peak_memory");
    if (mem != reporter.runs.end())
        line("peak memory, 4-player game", mem->second.counters["peak_MiB"], mem->second.counters["grid_MiB"],
             "MiB", 1, 32, 0);
    else
        line("peak memory, 4-player game", -1, -1, "MiB", 1, 32, 0);
    // Loading the stress level beside reading its file and writing every
    // layer once.
    line("level load, 512 x 512 level", secs("BM_level_load"), secs("BM_level_load_floor"), "ms", 1e3, 0, 0);
    line("  the reader alone", secs("BM_level_read"), secs("BM_level_load_floor"), "ms", 1e3, 0, 0);
    // Headless replay: a tape's time a tick (its level load included)
    // beside the bare tick of the stress level; its ticks a second after.
    for (const char *name : {"BM_replay_largest", "BM_replay_stress"}) {
        auto it = find(name);
        const bool stress = name[10] == 's';
        const char *what = stress ? "replay, 512 x 512 stress level" : "replay, largest shipped level";
        const double rate = it == reporter.runs.end() ? -1 : it->second.counters["ticks_per_s"];
        line(what, rate > 0 ? 1 / rate : -1, secs("BM_tick/mode:0"), "ms", 1e3, stress ? 1e-4 : 0, 0);
        if (rate > 0)
            printf("  %-34s %10.0f ticks/s (%g ticks a tape)\n", "", rate, it->second.counters["ticks"]);
    }
    printf("%s\n", missed == 0 ? "All targets met." : "Some targets were missed (see above).");
    benchmark::Shutdown();
    return 0;
}
