// The tape recorder: every level played in a game is recorded in memory;
// when it ends its tape is kept as data/last.tape, and beside the level's
// highscore table for each row the run entered. While a tape plays back the
// recorder still runs (its checkpoints are what a check compares) but
// nothing is written.
#ifndef KORVADEL_TAPE_RECORDER_H
#define KORVADEL_TAPE_RECORDER_H

struct world;

#include "engine/input.h"
#include "engine/tape.h"

// 1 while a game runs and its levels are recorded (game_start sets it).
extern int tape_recording;
// 1 while a tape plays back: no highscore, tape or level-end writes, and a
// finished level does not load the next one.
extern int game_playback;

// The checksum version the recorder's next level uses: the latest for a
// game, the tape's own while one plays back (so old tapes check as they were
// made).
extern int tape_checksum_version;

// The tape of the running level (valid while tape_active() is 1) and the
// tape of the level that ended last.
int tape_active();
const tape &tape_current();
const tape &tape_last_ended();

// Hooks of the level start and of the tick (the engine calls them).
void tape_level_started(const world &w, uint32_t seed);  // the level is loaded, players placed
void tape_note_restart();               // the play loop's restart point
void tape_note_begin();                 // the tick's opening steps ran
void tape_record_input(const tick_input &in);
void tape_tick_done(const world &w);                  // the tick's rules ran through

// The running level ends for this reason: its end is taken from the world
// as it is now and, unless a tape is playing, data/last.tape is written.
void tape_level_ended(const world &w, int reason);

// The level-finish rule: the run entered the level's highscore table (as it
// is in maphighscores) in these rows (0-based). The table is written and the
// run's tape kept beside it for each row, the other rows' tapes moved down
// with their rows, all together or not at all (engine/highscore_commit.h).
// 0 when written; -1 after one line on stderr.
int tape_commit_level_end(int mappack, int level, int mode, const int *rows, int count);

// The data-relative file of row (0-based) of a level's highscore table.
int tape_row_path(char *buf, size_t size, const char *mappack, int level, int mode, int row);

#endif
