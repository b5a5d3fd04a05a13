// The planner plays in a scratch copy of the mappacks: loading a level
// writes an empty highscore table when it has none, and the search loads
// levels many times, so the working copy's data/ is never touched.
#ifndef KORVADEL_PLANNER_SCRATCH_H
#define KORVADEL_PLANNER_SCRATCH_H

#include <string>

// Copies every data/levels/<pack>/level<N>.lev under a new directory in
// /tmp and makes it the working directory; 0 and why when that fails.
int scratch_enter(std::string *why);
// Back to the directory before and the scratch copy removed.
void scratch_leave();
// path as seen from the working directory now (an absolute path), so it
// still names the same file from inside the scratch copy.
std::string scratch_outside(const std::string &path);

#endif
