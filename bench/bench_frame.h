// What the frame benchmarks share: the screen at a size and pixel scale,
// levels kept in motion between the measured frames, and the floor every
// frame figure is put beside.
#ifndef KORVADEL_BENCH_FRAME_H
#define KORVADEL_BENCH_FRAME_H

#include <benchmark/benchmark.h>

#include <chrono>

struct SDL_Surface;

// The dummy screen at w x h with the sheets at scale (opened and loaded
// only when either changed).
void bench_use_screen(int w, int h, int scale);

// A level in motion for the frame benchmarks: the stress level (VERSUS or
// BOMBERDASH, nobody moving, so the views stand still), or the stress level
// with each player in a long corridor of its own, walking right all along
// (the views scroll in every frame). Loaded again every few hundred ticks,
// so boulders keep falling.
struct bench_motion {
    int mode;
    bool walking;
    int half = 0;   // 0 before a tick, 1 after its first frame, 2 after its second
    long ticks = 0;
    int walkers = 4;  // while walking: the players that walk, from the first
};

// The next tick of the level (loading it again when due or when it ended).
void bench_motion_tick(bench_motion &m);
// Runs, untimed, what comes between two displayed frames: the next tick
// (every other frame) and the glide of the views.
void bench_motion_next(benchmark::State &state, bench_motion &m);

// The fair floor of a frame with players views of w x h at the current
// tile size: clearing the screen, one opaque tile copied for every cell the
// views can show (a view of w x h pixels shows parts of at most
// (ceil(w / tw) + 1) x (ceil(h / th) + 1) cells), and the full flip.
// The blits one call of draw makes.
long bench_count_blits(void (*draw)());

long bench_floor_cells(int players, int w, int h);
// One frame of the floor: the blits go to a screen of the same size and
// format off the window, so the game's own screen stays as its last frame
// left it; the flip is the window's.
struct bench_floor {
    bench_floor(int players, int w, int h);
    ~bench_floor();
    void frame();
    long cells;
    int tw, th, cols, rows;
    SDL_Surface *tile, *screen;
};
void bench_floor_run(benchmark::State &state, int players, int w, int h);
double bench_ms_since(std::chrono::steady_clock::time_point t0);

#endif
