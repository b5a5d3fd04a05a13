// Tests seed the simulation's generator and every level start with one
// fixed number, so a test that loads a level draws what it always drew.
#ifndef KORVADEL_TEST_SEED_H
#define KORVADEL_TEST_SEED_H

#include <cstdint>

#include "app/game_world.h"
#include "engine/random.h"
#include "engine/world.h"

inline uint32_t &test_seed_value()
{
    static uint32_t value = 1;
    return value;
}

inline void test_seed(uint32_t seed)
{
    test_seed_value() = seed;
    game_random_seed(game_world.random, seed);
    game_seed_source = [] { return test_seed_value(); };
}

#endif
