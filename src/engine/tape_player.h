// Playing a tape back through the rules: the game's highscore browser and
// the headless replayer both drive a level with these. While a tape plays,
// game_playback is 1, so nothing is written, and the recorder makes a new
// tape of what the rules did, which tape_compare holds against the old one.
#ifndef KORVADEL_TAPE_PLAYER_H
#define KORVADEL_TAPE_PLAYER_H

struct world;

#include <string>

#include "engine/tape.h"

// Sets the menu state, switches, names, totals and seed the tape names and
// loads its level from data/levels. 0 and a reason (the mappack or level is
// missing, or the level changed since the tape was recorded) on failure.
// The settings it changes come back with tape_player_stop.
int tape_player_start(world &w, const tape &t, std::string *why);

// Tick k of the tape: its opening steps, its input and the rules; returns
// the tick's end (engine/play.h), its sounds played. The frames of the tick
// are the caller's.
int tape_player_tick(world &w, const tape &t, size_t k);

// After the tape's last tick: the end that came from outside the rules (the
// level keys, F11, back to the menu) is made again.
void tape_player_finish(world &w, const tape &t);

// Back to the game: playback off and the settings as before the start.
void tape_player_stop(world &w);

// Runs a whole tape without drawing: start, every tick with its two frames'
// glide, finish. 0 and a reason when it cannot start; the new tape is then
// tape_last_ended() (engine/tape_recorder.h), this replay's own: ended as
// the rules or the tape ended it, or still running ("running") after the
// tape's last tick when it never came to the tape's exit or death.
int tape_player_run(world &w, const tape &t, std::string *why);

// How a replay compares with its tape.
struct tape_check {
    bool ok = true;
    uint32_t tick = 0;  // the first tick found different (0 when ok)
    std::string what;   // what differs, one line
};
tape_check tape_compare(const tape &recorded, const tape &replayed);

#endif
