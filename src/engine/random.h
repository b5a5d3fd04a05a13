// The simulation's own random numbers: one additive lagged-Fibonacci
// generator (x[n] = x[n-3] + x[n-31] mod 2^32, output x[n] >> 1, seeded by
// the Park-Miller recurrence and warmed up by 310 steps: the generator of
// the C library's rand(), so a seed gives the sequence it always gave).
// Only the rules draw from it; display, sound, music and menus never do.
#ifndef KORVADEL_RANDOM_H
#define KORVADEL_RANDOM_H

#include <cstdint>

struct game_random_state {
    uint32_t words[31];
    int front;  // index of the word the next draw adds to
    int back;   // index of the word it adds
};

// The generator of the running level; part of the world state.
extern game_random_state game_random;

// Starts the sequence of seed (0 acts as 1).
void game_random_seed(game_random_state &s, uint32_t seed);
inline void game_random_seed(uint32_t seed) { game_random_seed(game_random, seed); }

// The next number, 0 to 2^31 - 1.
int game_random_next(game_random_state &s);
inline int game_rand() { return game_random_next(game_random); }

// Where a level start takes its fresh seed: the game reads the clock, a tape
// player gives the tape's seed, tests give a fixed one. Never null.
extern uint32_t (*game_seed_source)();

#endif
