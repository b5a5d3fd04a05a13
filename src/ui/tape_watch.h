// Watching a tape in the game's own display: the split screen as it was
// played, with fast-forward, a pause and Escape to leave. Nothing is
// written while a tape plays.
#ifndef KORVADEL_TAPE_WATCH_H
#define KORVADEL_TAPE_WATCH_H

#include "engine/tape.h"

// The speeds of the fast-forward steps, ticks per shown tick.
#define TAPE_WATCH_SPEEDS 5
extern const int tape_watch_speeds[TAPE_WATCH_SPEEDS];

// What a key does while a tape plays: Right or + a faster step, Left or -
// a slower one, Space or P pauses and goes on, Escape leaves.
struct tape_watch_state {
    int speed = 0;  // index into tape_watch_speeds
    int paused = 0;
    int leave = 0;
};
void tape_watch_key(tape_watch_state &s, int key);

// Whether the tape fits a row of a level's highscore table: one of its
// players has the row's name and scored what the row holds.
int tape_matches_row(const tape &t, const char *name, int score);

// Plays the tape to its end (or until Escape); 0 with a reason when its
// level cannot be played (missing, or changed since).
int tape_watch(const tape &t, std::string *why);

#endif
