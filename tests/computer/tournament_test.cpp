#include <gtest/gtest.h>
#include <cstdio>
#include "computer/game_runner.h"
#include "engine/computer/computer.h"
#include "engine/objects.h"

TEST(Explore, Speedrun)
{
    const char *packs[] = {"1-first-steps", "2-deep-mines", "3-race-tracks", "4-bomber-arenas"};
    for (const char *pack : packs)
        for (int l = 1; l <= shipped_levels(pack); l++) {
            game_setup s;
            s.pack = pack;
            s.level = l;
            s.mode = getenv("MODE") ? atoi(getenv("MODE")) : SPEEDRUN;
            s.players = getenv("PLAYERS") ? atoi(getenv("PLAYERS")) : 1;
            for (int p = 0; p < 4; p++)
                s.seats[p] = getenv("STR") ? atoi(getenv("STR")) : COMPUTER_HARD;
            s.seed = getenv("SEED") ? atoi(getenv("SEED")) : 3;
            s.max_ticks = 3000;
            game_outcome o = play_game(s);
            printf("%s %d: ticks %d finisher %d dead %d %d %d %d still %d %d bombs %d %d %s\n", pack, l, o.ticks, o.finisher, o.died_at[0], o.died_at[1], o.died_at[2], o.died_at[3], o.longest_still[0], o.longest_still[1], o.bombs_laid[0], o.bombs_laid[1], o.why.c_str());
        }
}

TEST(Explore, One)
{
    if (!getenv("PACK"))
        return;
    game_setup s;
    s.pack = getenv("PACK");
    s.level = atoi(getenv("LEVEL"));
    s.mode = getenv("MODE") ? atoi(getenv("MODE")) : SPEEDRUN;
    s.players = getenv("PLAYERS") ? atoi(getenv("PLAYERS")) : 1;
    for (int p = 0; p < 4; p++)
        s.seats[p] = getenv("STR") ? atoi(getenv("STR")) : COMPUTER_HARD;
    s.seed = getenv("SEED") ? atoi(getenv("SEED")) : 3;
    s.max_ticks = getenv("TICKS") ? atoi(getenv("TICKS")) : 3000;
    game_outcome o = play_game(s);
    printf("ticks %d finisher %d dead %d %d %d %d still %d bombs %d %d\n", o.ticks, o.finisher, o.died_at[0], o.died_at[1], o.died_at[2], o.died_at[3], o.longest_still[0], o.bombs_laid[0], o.bombs_laid[1]);
}
