// The thresholds a shipped level is held to (docs/balance.md), checked on
// the figures of korvadel-balance: per level and per pack (the curve).
#ifndef KORVADEL_BALANCE_THRESHOLDS_H
#define KORVADEL_BALANCE_THRESHOLDS_H

#include <string>
#include <vector>

#include "figures.h"

// How far the quick form (fewer games) lets a figure stray past a
// threshold: points of a rate, and a share of a tick count or spread.
struct balance_margin {
    double points = 0;
    double share = 0;
};
const balance_margin balance_exact = {0, 0};
const balance_margin balance_quick = {25, 0.1};

// The mode a level is judged in first: BOMBERDASH or RACE when it has a
// planned tape of them, else VERSUS.
int balance_main_mode(const level_figures &f);

// Fills each level's violations: one line each, naming the figure, its
// value and the threshold. Levels of a pack follow each other.
void balance_check(std::vector<level_figures> &figures, const balance_margin &m);

#endif
