// The benchmarks' world: a scratch data directory beside the shipped
// pictures and sounds, the 512 x 512 stress level, loading it for a mode and
// a number of players, and a snapshot to run the same ticks again.
#ifndef KORVADEL_BENCH_WORLD_H
#define KORVADEL_BENCH_WORLD_H

#include <string>

#include "engine/world.h"

// Makes (once) the scratch directory: data/gfx, data/sounds and data/music
// link to the shipped ones, data/levels holds the mappack "stress" with the
// stress level as level 1. Makes it the working directory.
const std::string &bench_data_dir();

// Removes the scratch directory now (for a process that ends with _exit).
void bench_data_dir_remove();

// The stress level's text: 512 x 512 cells densely filled with boulders,
// diamonds, earth, walls, monsters of all four kinds, generators, the
// mower, teleporters and lit bombs; the four entries sit in a walled pocket
// so that the players live through the measured ticks.
std::string bench_stress_level(int n = GRID_SIZE);

// Loads the stress level in mode with players players and runs its
// start-of-level freeze, so the next tick is the first one that moves.
void bench_load_stress(int mode, int players);

// Loads level 1 of the mappack pack in the scratch directory's
// data/levels in mode with players players, past its freeze.
void bench_load_pack(const char *pack, int mode, int players);

// Loads the 128 x 18 race of the first levels (kept with the rule tapes,
// copied into the scratch directory) in mode with players players, past its freeze.
void bench_load_largest(int mode, int players);

// Everything a tick changes: the grid, the teleporters, the players and the
// game globals.
void bench_snapshot_take();
void bench_snapshot_restore();

#endif
