// The simulation's random generator; see random.h.
#include "engine/random.h"

#include <ctime>

// Until a level starts, the sequence of seed 1, as the C library's.
static game_random_state seeded_with_one()
{
    game_random_state s;
    game_random_seed(s, 1);
    return s;
}
game_random_state game_random = seeded_with_one();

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

void game_random_seed(game_random_state &s, uint32_t seed)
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

int game_random_next(game_random_state &s)
{
    s.words[s.front] += s.words[s.back];
    int out = (int)(s.words[s.front] >> 1);
    s.front = s.front == 30 ? 0 : s.front + 1;
    s.back = s.back == 30 ? 0 : s.back + 1;
    return out;
}
