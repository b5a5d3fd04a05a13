// Plays a list of games on every core: each game in a process of its own,
// forked from a parent that never plays, so a game's figures do not depend
// on which games ran before it or how many ran at once.
#ifndef KORVADEL_BALANCE_POOL_H
#define KORVADEL_BALANCE_POOL_H

#include <vector>

#include "game.h"

// The results in the order of games; jobs processes at most at a time. With
// progress, a line on stderr counts the games played.
std::vector<balance_result> balance_run_all(const std::vector<balance_game> &games, int jobs, bool progress);

#endif
