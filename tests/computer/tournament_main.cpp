// The full tournament of the computer players on the shipped levels, for
// ./run bench: prints the figures (docs/computer.md quotes them).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    plan.child = true;
    // A part of the tournament, to look into one thing: --pack NAME (again
    // for more), --pairs MODES and --alone MODES (digits: 0 VERSUS .. 4
    // BOMBERDASH; "-" none), --seed N (another set of
    // games), --level N, --weaker N (only that pair,
    // 0 the child and EASY), --log FILE (a
    // line per game of two).
    std::vector<std::string> packs;
    auto modes = [](const std::string &digits) {
        std::vector<int> m;
        for (char c : digits)
            if (c >= '0' && c <= '4')
                m.push_back(c - '0');
        return m;
    };
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string opt = argv[i], val = argv[i + 1];
        if (opt == "--pack") {
            packs.push_back(val);
        } else if (opt == "--pairs") {
            plan.pair_modes = modes(val);
        } else if (opt == "--alone") {
            plan.alone_modes = modes(val);
        } else if (opt == "--weaker") {
            plan.only_weaker = atoi(val.c_str());
        } else if (opt == "--seed") {
            plan.seed = (unsigned)atoi(val.c_str());
        } else if (opt == "--level") {
            plan.only_level = atoi(val.c_str());
        } else if (opt == "--log") {
            plan.log = fopen(val.c_str(), "w");
        } else {
            fprintf(stderr, "korvadel_tournament: unknown option %s\n", opt.c_str());
            return 2;
        }
    }
    if (!packs.empty())
        plan.packs = packs;
    tournament_report r = tournament_run(plan);
    printf("Computer players' tournament on the shipped levels (fixed seeds)\n%s", r.text().c_str());
    if (plan.log != nullptr)
        fclose(plan.log);
    return 0;
}
