// One headless computer game of a level, as korvadel-balance plays it: the
// real level load and the real tick, the computer players filling the seats
// they are given, the figures of the game counted as it goes.
#ifndef KORVADEL_BALANCE_GAME_H
#define KORVADEL_BALANCE_GAME_H

#include <cstdint>
#include <string>

// The ticks a game may last: five minutes of play.
const int balance_max_ticks = 3000;
// The ticks at a level start in which nothing moves.
const int balance_freeze_ticks = 30;
// Players this near each other (in rows and in columns) count as meeting.
const int balance_contact_cells = 3;

struct balance_game {
    std::string pack;         // the mappack under data/levels
    int level = 1;
    int mode = 0;             // VERSUS, COOP, SPEEDRUN, RACE, BOMBERDASH
    int players = 1;
    int seats[4] = {0, 0, 0, 0};  // computer_strength of each seat; 0 stands still
    uint32_t seed = 1;        // the level's seed, and the computer players' number
    int max_ticks = balance_max_ticks;  // 0: only load the level and tell where seat 1 starts
    std::string record;       // where to write the game's tape when it ends at an exit, "" for none
};

struct balance_result {
    int ok = 0;               // 0: the level could not be played
    int ticks = 0;            // ticks played
    int finisher = -1;        // the seat that left through the exit (COOP: 4), -1 none
    int tied = 0;             // another seat left in the same tick (finisher is the first)
    int deaths = 0;           // players who died
    int bombs = 0;            // bombs laid, all seats together
    int contact_ticks = 0;    // ticks after the freeze with two living players near each other
    int moving_ticks = 0;     // ticks after the freeze
    int start_x = -1, start_y = -1;  // where seat 1 started
    int recorded = 0;         // the tape was written
};

// Plays the game in this process; the working directory must hold the
// data/levels the game names.
balance_result balance_play(const balance_game &g);

#endif
