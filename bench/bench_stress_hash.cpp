// A fingerprint of what the rules do on the stress level, for changes that
// must leave the simulation exactly as it was: `korvadel_bench
// --stress-hash` plays 330 ticks of every mode on the 512 x 512 stress level
// with four players, once without input and once with random input from a
// fixed seed, and hashes after every tick the world's checksum (both
// versions), the moves list and every sound request. It prints one hash;
// compare it before and after the change.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/game_world.h"
#include "bench_world.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/moves.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/random.h"
#include "engine/world.h"
#include "engine/world_hash.h"

int bench_stress_hash()
{
    bench_data_dir();
    // Every level start draws the same seed.
    game_seed_source = []() { return 12345u; };
    uint64_t h = HASH_SEED;
    uint32_t seed = 20240613u;
    for (int mode = VERSUS; mode <= BOMBERDASH; mode++) {
        for (int keys = 0; keys < 2; keys++) {
            bench_load_stress(mode, 4);
            tick_input in;
            input_capture(game_world, &in);
            for (int tick = 0; tick < 330; tick++) {
                if (keys) {
                    for (int p = 0; p < 4; p++) {
                        seed = seed * 1103515245u + 12345u;
                        in.players[p].dir = (uint8_t)((seed >> 16) % 5);
                        in.players[p].use = (uint8_t)((seed >> 24) % 4 == 0);
                    }
                }
                game_tick_begin(game_world);
                game_tick_input(game_world, in);
                const int end = game_tick_simulate(game_world);
                const uint64_t sums[2] = {world_checksum(game_world, WORLD_CHECKSUM_V1),
                                          world_checksum(game_world, WORLD_CHECKSUM_V2)};
                h = hash_bytes(h, sums, sizeof sums);
                h = hash_bytes(h, &moves_now.n, sizeof moves_now.n);
                h = hash_bytes(h, moves_now.list, sizeof moves_now.list[0] * (size_t)moves_now.n);
                h = hash_bytes(h, &game_world.sounds_num, sizeof game_world.sounds_num);
                h = hash_bytes(h, game_world.sounds, sizeof game_world.sounds[0] * (size_t)game_world.sounds_num);
                game_tick_frame_done(game_world);
                game_tick_frame_done(game_world);
                if (end != TICK_GO_ON)
                    break;
            }
            if (getenv("STRESS_HASH_EACH"))
                fprintf(stderr, "mode %d keys %d: %016" PRIx64 "\n", mode, keys, h);
        }
    }
    printf("%016" PRIx64 "\n", h);
    fflush(stdout);
    bench_data_dir_remove();
    _exit(0);
}
