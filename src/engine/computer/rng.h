// The computer players' own random numbers (never the simulation's): a
// small xorshift generator, seeded from the level's seed and the seat.
#ifndef KORVADEL_COMPUTER_RNG_H
#define KORVADEL_COMPUTER_RNG_H

#include <cstdint>

struct computer_rng {
    uint32_t s = 1;
    void seed(uint32_t level_seed, int seat)
    {
        s = level_seed * 2654435761u ^ (uint32_t)(seat + 1) * 40503u ^ 0x9e3779b9u;
        if (s == 0)
            s = 1;
        for (int i = 0; i < 4; i++)
            next();
    }
    uint32_t next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // 0 .. n - 1 (n >= 1).
    int below(int n) { return (int)(next() % (uint32_t)n); }
    // True in per_mille of a thousand draws.
    bool chance(int per_mille) { return per_mille > 0 && below(1000) < per_mille; }
};

#endif
