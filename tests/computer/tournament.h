// A tournament of the computer players' strengths on the shipped levels:
// each strength against the next weaker one in the modes where seats play
// against each other, and each strength alone; fixed seeds throughout.
#ifndef KORVADEL_TEST_COMPUTER_TOURNAMENT_H
#define KORVADEL_TEST_COMPUTER_TOURNAMENT_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Which games: every level of the packs (or the first `levels` of each,
// when above 0), each pair of neighbouring strengths in each mode with the
// seats swapped (a level meant only for BOMBERDASH, walled in bricks, only
// in that mode), and each strength alone.
struct tournament_plan {
    std::vector<std::string> packs;
    int levels = 0;
    std::vector<int> pair_modes;   // modes of the games against each other
    std::vector<int> alone_modes;  // modes of the games alone
    int max_ticks = 3000;
    unsigned seed = 1;
    // Also EASY against the scripted child (child_seat.h), in the pair modes.
    bool child = false;
    // Only the pairs whose weaker strength is this one (0: the child; -1
    // every pair).
    int only_weaker = -1;
    int only_level = 0;  // only this level of each pack (0: all)
    // When set, a line per game (level, seats, who won, ticks, deaths).
    FILE *log = nullptr;
};

// The stronger of strengths s + 1 and s against each other in one mode.
struct pair_figures {
    int games = 0;
    int stronger_won = 0;
    int weaker_won = 0;  // the rest were drawn
    int timed_out = 0;   // nobody left through the exit in time
    int deaths = 0;      // seats that died, both strengths
};

// One strength alone in one mode.
struct alone_figures {
    int games = 0;
    int finished = 0;
    int timed_out = 0;
    int deaths = 0;
    std::vector<int> ticks;  // of the games it finished
    // SPEEDRUN: its ticks over the planner's (the committed tape of the
    // level), per level both finished.
    std::vector<double> over_planner;
    std::string timed_out_where;  // the levels it timed out on
    int timed_out_planned = 0;    // of those, levels the planner has a winning tape of
    int median() const;
    double median_over_planner() const;
};

struct tournament_report {
    // [mode][weaker strength 1 .. 3]: EASY-NORMAL, NORMAL-HARD, HARD-EXPERT;
    // [mode][0]: the child against EASY.
    pair_figures pairs[5][5];
    // [mode][strength 1 .. 4].
    alone_figures alone[5][5];
    int longest_dither = 0;     // ticks, any seat, any game
    std::string dither_where;   // the game it was in
    int games = 0;
    std::string text() const;   // the figures as a table
};

tournament_report tournament_run(const tournament_plan &plan);

// The computer players' records over a fixed set of games in every mode
// and strength, hashed (FNV-1a over every seat's record of every tick);
// ticks counts them. why is set when a game could not be played.
uint64_t computer_records_checksum(int *ticks, std::string *why);

// A level meant only for BOMBERDASH: the planner has tapes of it in that
// mode and in no other (an arena whose diamonds sit in bricks that only
// bombs open; the other modes' games there are draws).
bool level_only_bomberdash(const std::string &pack, int level);

// The shipped packs (every folder of data/levels with levels), in order.
std::vector<std::string> tournament_packs();

#endif
