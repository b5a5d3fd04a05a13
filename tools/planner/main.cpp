// korvadel-plan: finds a winning run of a level by searching the players'
// input through the game's own rules, and writes the tape the game would
// have recorded of it. Run it where data/ is; it writes nothing there.
//
//   korvadel-plan [--seed N] [--seeds K] [--winner P] [--budget T] MAPPACK LEVEL MODE PLAYERS OUT
//   korvadel-plan --suite FILE [--jobs N] [--only TEXT]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "plan_one.h"
#include "scratch.h"
#include "snapshot.h"
#include "suite.h"

namespace {

// Turns the command line into either one planning request for plan_one or a whole list of them for
// suite_run, and returns the chosen function's result as exit status. Options come first, each but
// --help with a value, and then the five positional arguments unless --suite is given. Errors in
// the command line print to stderr and end with status 2 before any planning starts.
void usage(FILE *to)
{
    fprintf(to,
            "usage: korvadel-plan [options] MAPPACK LEVEL MODE PLAYERS OUT.tape\n"
            "       korvadel-plan --suite FILE [--jobs N] [--only TEXT]\n"
            "Searches a winning run of the level (one player walks to its open exit, the others stand)\n"
            "and writes its tape. Run it where data/ is.\n"
            "  --seed N    the level seed (default 1)\n"
            "  --seeds K   try K seeds from N on until one gives a win (default 4)\n"
            "  --winner P  the player who walks, 1 to 4 (default: each in turn)\n"
            "  --budget T  most ticks to simulate per seed (default 4000000)\n"
            "  --suite     plans every line \"MAPPACK LEVEL MODE PLAYERS SEED OUT\" of FILE\n"
            "  --jobs N    plans N suite lines at once (default 1)\n"
            "  --only TEXT plans only the suite lines containing TEXT\n");
}

// A whole number in lo .. hi (64 bits, so a seed's full range fits wherever
// long has 32).
bool number(const char *s, long long lo, long long hi, long long *out)
{
    char *end = nullptr;
    errno = 0;
    long long v = strtoll(s, &end, 10);
    if (errno != 0)
        return false;
    if (end == s || *end != '\0' || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    snapshot_keep_fresh();
    plan_request rq;
    long long seeds = 4, jobs = 1;
    const char *suite = nullptr, *only = nullptr;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; i++) {
        const char *o = argv[i];
        if (strcmp(o, "--help") == 0) {
            usage(stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            fprintf(stderr, "korvadel-plan: %s wants a value\n", o);
            return 2;
        }
        const char *v = argv[++i];
        long long n = 0;
        bool ok = true;
        if (strcmp(o, "--seed") == 0 && (ok = number(v, 0, 4294967295LL, &n)))
            rq.seed = (uint32_t)n;
        else if (strcmp(o, "--seeds") == 0 && (ok = number(v, 1, 1000, &n)))
            seeds = n;
        else if (strcmp(o, "--winner") == 0 && (ok = number(v, 1, 4, &n)))
            rq.winner = (int)n - 1;
        else if (strcmp(o, "--budget") == 0 && (ok = number(v, 1, 1000000000LL, &n)))
            rq.budget = (long)n;
        else if (strcmp(o, "--jobs") == 0 && (ok = number(v, 1, 64, &n)))
            jobs = n;
        else if (strcmp(o, "--suite") == 0)
            suite = v;
        else if (strcmp(o, "--only") == 0)
            only = v;
        else
            ok = false;
        if (!ok) {
            fprintf(stderr, "korvadel-plan: bad option %s %s\n", o, v);
            usage(stderr);
            return 2;
        }
    }
    if (suite != nullptr ? i != argc : argc - i != 5) {
        usage(stderr);
        return 2;
    }
    long long level = 0, players = 0;
    if (suite == nullptr) {
        rq.mappack = argv[i];
        rq.mode = plan_mode_of(argv[i + 2]);
        if (!number(argv[i + 1], 1, 100000, &level) || rq.mode < 0 || !number(argv[i + 3], 1, 4, &players)) {
            usage(stderr);
            return 2;
        }
        rq.level = (int)level;
        rq.players = (int)players;
    }
    if (suite != nullptr)
        return suite_run(scratch_outside(suite).c_str(), (int)jobs, only, (int)seeds, rq.budget);
    return plan_one(rq, (int)seeds, scratch_outside(argv[i + 4]).c_str());
}
