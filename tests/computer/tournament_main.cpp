// The full tournament of the computer players on the shipped levels, for
// ./run bench: prints the figures (docs/computer.md quotes them).
#include <cstdio>
#include <cstdlib>

#include "computer/tournament.h"
#include "engine/objects.h"

int main()
{
    setenv("KORVADEL_SOURCE_DIR", KORVADEL_SOURCE_DIR, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    tournament_plan plan;
    plan.packs = tournament_packs();
    plan.pair_modes = {VERSUS, RACE, BOMBERDASH};
    plan.alone_modes = {VERSUS, COOP, SPEEDRUN};
    plan.seed = 1000;
    tournament_report r = tournament_run(plan);
    printf("Computer players' tournament on the shipped levels (fixed seeds)\n%s", r.text().c_str());
    return 0;
}
