// The full tournament of the computer players on the shipped levels, for
// ./run bench: prints the figures (docs/computer.md quotes them).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "computer/tournament.h"
#include "engine/objects.h"

// With --checksum: only the checksum of the computer players' records
// (tests/computer/checksum_test.cpp holds the committed one), to compare
// builds with another compiler or standard library.
int main(int argc, char **argv)
{
    setenv("KORVADEL_SOURCE_DIR", KORVADEL_SOURCE_DIR, 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 1 && std::string(argv[1]) == "--checksum") {
        int ticks = 0;
        std::string why;
        uint64_t h = computer_records_checksum(&ticks, &why);
        printf("0x%016llx over %d ticks%s%s\n", (unsigned long long)h, ticks, why.empty() ? "" : ": ", why.c_str());
        return why.empty() ? 0 : 1;
    }
    tournament_plan plan;
    plan.packs = tournament_packs();
    plan.pair_modes = {VERSUS, RACE, BOMBERDASH};
    plan.alone_modes = {VERSUS, COOP, SPEEDRUN};
    plan.seed = 1000;
    tournament_report r = tournament_run(plan);
    printf("Computer players' tournament on the shipped levels (fixed seeds)\n%s", r.text().c_str());
    return 0;
}
