// Headless games of computer players on shipped levels: the real level
// load and the real tick, with the computer source filling the seats.
#ifndef KORVADEL_TEST_COMPUTER_GAME_RUNNER_H
#define KORVADEL_TEST_COMPUTER_GAME_RUNNER_H

#include <string>
#include <vector>

#include "engine/input.h"

// A seat of game_setup played by the scripted child (child_seat.h).
const int SEAT_CHILD = 9;

struct game_setup {
    std::string pack;             // a shipped pack, or "rules/<pack>" for one kept with the rule tapes
    int level = 1;
    int mode = 0;
    int players = 1;
    int seats[4] = {0, 0, 0, 0};  // computer_strength of each seat, or SEAT_CHILD
    unsigned seed = 1;
    int max_ticks = 3000;
    bool record = false;          // keep the tape (data/last.tape in the scratch dir)
};

struct game_outcome {
    int ticks = 0;                // ticks played
    int finisher = -1;            // who left through the exit (COOP: 4), -1 none
    bool all_dead = false;        // nobody was left
    int died_at[4] = {-1, -1, -1, -1};  // tick each seat died, -1 alive
    // What was in the cell a seat stood on when it died (an explosion, a
    // falling thing, a monster), -1 alive.
    int died_by[4] = {-1, -1, -1, -1};
    int longest_still[4] = {0, 0, 0, 0}; // most ticks in a row a seat stood still
    // Most ticks in a row a seat walked to and fro (moving at least one tick
    // in four, never more than two cells from where it began, getting nothing;
    // in BOMBERDASH a blast that takes bricks while its bomb is lit counts as
    // getting something: it opens the way).
    int longest_dither[4] = {0, 0, 0, 0};
    int bombs_laid[4] = {0, 0, 0, 0};
    int score[4] = {0, 0, 0, 0};         // each seat's diamonds as the last tick began
    bool records_valid = true;    // every record the computer wrote was in range
    std::vector<tick_input> inputs;      // what the computer asked each tick
    std::string why;              // set when the level could not be played
    // With record: the tape of the level as it ended, played back through
    // the rules and compared, and (when the replayer is built) checked by
    // korvadel-replay --check (its exit status, -1 when it was not run).
    bool taped = false;
    bool replay_ok = false;
    std::string replay_what;
    int replay_tool_status = -1;
};

// Plays level setup.level of the shipped pack in a scratch data directory
// (the catalogue holds only that pack) until a player finishes it, nobody is
// left or max_ticks pass.
game_outcome play_game(const game_setup &setup);

// The level files of a pack (as game_setup names it), counted.
int shipped_levels(const std::string &pack);

#endif
