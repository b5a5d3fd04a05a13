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

// The next number, 0 to 2^31 - 1.
constexpr int game_random_next(game_random_state &s)
{
    s.words[s.front] += s.words[s.back];
    int out = (int)(s.words[s.front] >> 1);
    s.front = s.front == 30 ? 0 : s.front + 1;
    s.back = s.back == 30 ? 0 : s.back + 1;
    return out;
}

// Starts the sequence of seed (0 acts as 1).
constexpr void game_random_seed(game_random_state &s, uint32_t seed)
{
    if (seed == 0)
        seed = 1;
    int64_t word = (int32_t)seed;
    s.words[0] = (uint32_t)word;
    for (int i = 1; i < 31; i++) {
        word = (16807 * word) % 2147483647;
        if (word < 0)
            word += 2147483647;
        s.words[i] = (uint32_t)word;
    }
    s.front = 3;
    s.back = 0;
    for (int i = 0; i < 310; i++)
        game_random_next(s);
}

// The sequence of seed 1, as the C library's before anything seeds it.
constexpr game_random_state game_random_first()
{
    game_random_state s{};
    game_random_seed(s, 1);
    return s;
}


// Where a level start takes its fresh seed: the game reads the clock, a tape
// player gives the tape's seed, tests give a fixed one. Never null.
extern uint32_t (*game_seed_source)();

#endif
