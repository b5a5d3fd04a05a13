// The simulation's random generator; see random.h.
#include "engine/random.h"

#include <ctime>

// The clock to the nanosecond, mixed with a count of the seeds handed out,
// so two level starts in one second still get different seeds.
static uint32_t clock_seed()
{
    static uint64_t count = 0;
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    uint64_t z = (uint64_t)now.tv_sec * 1000000007ull + (uint64_t)now.tv_nsec + (++count << 40);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return (uint32_t)(z ^ (z >> 31));
}
uint32_t (*game_seed_source)() = clock_seed;
