// One planned tape: search (trying the following seeds when a seed gives
// no win), record, write and check; one line on stdout says how it went.
#ifndef KORVADEL_PLANNER_PLAN_ONE_H
#define KORVADEL_PLANNER_PLAN_ONE_H

#include "search.h"

// The mode named (VERSUS, COOP, SPEEDRUN, RACE, BOMBERDASH, any case), or -1.
int plan_mode_of(const char *name);
const char *plan_mode_name(int mode);

// 0 when the tape was written and replays to its exit, 1 otherwise. It
// plays in a scratch copy of the mappacks of its own (scratch.h); out_path
// is best absolute.
int plan_one(plan_request rq, int seeds, const char *out_path);

#endif
