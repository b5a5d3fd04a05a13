// From a planned run to a tape: the run is played once more from the level
// start with the game's own recorder on, exactly as a tape player plays, and
// the recorder's tape is what is written.
#ifndef KORVADEL_PLANNER_RECORD_H
#define KORVADEL_PLANNER_RECORD_H

#include <string>
#include <vector>

#include "engine/tape.h"
#include "search.h"

// The start of a tape for the request: the level and its hash, the mode,
// the players with the game's default names, no cheats, the seed. 0 and a
// reason when the mappack or level is missing.
int plan_header(const plan_request &rq, tape *out, std::string *why);

// Plays ticks from the level start with the recorder on; 1 and the
// recorded tape in *recorded when the run ended at an exit; else 0 and why.
int plan_record(const plan_request &rq, const std::vector<tick_input> &ticks, tape *recorded, std::string *why);

// Writes the tape to path, reads it back and replays it; 0 and why when
// the file does not give the same game.
int plan_write_checked(const char *path, const tape &t, std::string *why);

#endif
