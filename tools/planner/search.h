// The search for a winning run: the level is played through the real rules
// tick by tick, from snapshots, until one player walks out of its open exit.
#ifndef KORVADEL_PLANNER_SEARCH_H
#define KORVADEL_PLANNER_SEARCH_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"

struct plan_request {
    std::string mappack;
    int level = 1;
    int mode = 2;     // game_mode_id
    int players = 1;  // 1 to 4
    int winner = -1;  // the player who walks, -1: try each in turn
    uint32_t seed = 1;
    long budget = 4000000;  // most ticks simulated over the whole search
};

struct plan_stats {
    long sims = 0;      // ticks simulated
    long nodes = 0;     // states kept
    long phases = 0;    // searches for the next diamond or the exit
    long backtracks = 0;
};

struct plan_result {
    bool won = false;
    int winner = -1;
    std::vector<tick_input> ticks;  // the input of every tick of the run
    plan_stats stats;
    std::string why;  // what went wrong when not won
};

// Loads the level the way a tape player does (nothing is written) and
// searches; the game's settings are back as before when it returns.
void plan_level(const plan_request &rq, plan_result *out);

#endif
