// Planning one tape; see plan_one.h.
#include "plan_one.h"

#include <chrono>
#include <cstdio>
#include <strings.h>

#include "record.h"
#include "scratch.h"

// Takes one request from search to checked tape and turns the outcome into a printed line and a 0
// or 1 status. plan_one enters the scratch directory, lets plan_in_scratch do the work and then
// leaves, so the inner function can return early without skipping the cleanup. Inside, plan_level
// is tried seed by seed until one wins; the winning inputs go to plan_record, and the tape it
// gives goes to plan_write_checked.
static int plan_in_scratch(plan_request rq, int seeds, const char *out_path);

namespace {
// The position is the mode number, so "race" gives 3; the loop and the range check below both
// count five names.
const char *const mode_names[] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBERDASH"};
}

int plan_mode_of(const char *name)
{
    for (int m = 0; m < 5; m++)
        if (strcasecmp(name, mode_names[m]) == 0)
            return m;
    return -1;
}

const char *plan_mode_name(int mode) { return mode >= 0 && mode < 5 ? mode_names[mode] : "?"; }

int plan_one(plan_request rq, int seeds, const char *out_path)
{
    std::string why;
    if (!scratch_enter(&why)) {
        printf("%s level %d: FAILED (%s)\n", rq.mappack.c_str(), rq.level, why.c_str());
        fflush(stdout);
        return 1;
    }
    const int status = plan_in_scratch(rq, seeds, out_path);
    scratch_leave();
    return status;
}

static int plan_in_scratch(plan_request rq, int seeds, const char *out_path)
{
    const auto t0 = std::chrono::steady_clock::now();
    plan_result r;
    plan_stats total;
    // The step runs after a win too: from seed 7 with the third try winning, seed ends at 10 and
    // is put back to 9 below. plan_level clears r on each call, so totals are summed here and the
    // budget starts anew for each seed.
    for (int k = 0; k < seeds && !r.won; k++, rq.seed++) {
        plan_level(rq, &r);
        total.sims += r.stats.sims;
        total.nodes += r.stats.nodes;
        total.phases += r.stats.phases;
        total.backtracks += r.stats.backtracks;
    }
    if (r.won)
        rq.seed--;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    char what[200];
    snprintf(what, sizeof what, "%s level %d %s %dp", rq.mappack.c_str(), rq.level, plan_mode_name(rq.mode),
             rq.players);
    if (!r.won) {
        printf("%s: FAILED (%s; %ld ticks simulated, %.1f s)\n", what, r.why.c_str(), total.sims, seconds);
        fflush(stdout);
        return 1;
    }
    tape recorded;
    std::string why;
    if (!plan_record(rq, r.ticks, &recorded, &why) || !plan_write_checked(out_path, recorded, &why)) {
        printf("%s: FAILED (%s)\n", what, why.c_str());
        fflush(stdout);
        return 1;
    }
    int uses = 0;
    for (const tick_input &in : recorded.ticks)
        uses += in.players[r.winner].use != 0;
    printf("%s: %s seed %u player %d wins in %zu ticks, %d with dig (%ld ticks simulated, %ld states, %ld legs, %ld back, %.1f s)\n",
           what, out_path, rq.seed, r.winner + 1, recorded.ticks.size(), uses, total.sims, total.nodes, total.phases,
           total.backtracks, seconds);
    fflush(stdout);
    return 0;
}
