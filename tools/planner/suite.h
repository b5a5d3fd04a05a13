// The regression suite's list of tapes: one line per tape,
// "MAPPACK LEVEL MODE PLAYERS SEED OUT" ('#' starts a comment). Each line is
// planned in a child process of its own, so a level the loader refuses
// stops only its own line.
#ifndef KORVADEL_PLANNER_SUITE_H
#define KORVADEL_PLANNER_SUITE_H

// Plans every line of file containing only (all when null), jobs at once;
// 0 when every tape was written, 1 when some failed, 2 when the list is bad.
int suite_run(const char *file, int jobs, const char *only, int seeds, long budget);

#endif
