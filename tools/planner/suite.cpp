// Planning the tapes of a list; see suite.h.
#include "suite.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "plan_one.h"
#include "scratch.h"

namespace {

// Plans a list of tapes in parallel child processes. The whole list is read and checked first, so
// a malformed line stops the run before any child is started. After that `suite_run` keeps up to
// `jobs` children going and learns about each one only through its exit status. Nothing else comes
// back from a child, as it works on its own copy of the memory.
struct suite_line {
    plan_request rq;
    std::string out;
    std::string text;
};

int read_list(const char *file, const char *only, long budget, std::vector<suite_line> *out)
{
    FILE *f = fopen(file, "r");
    if (f == nullptr) {
        fprintf(stderr, "korvadel-plan: cannot read %s\n", file);
        return 0;
    }
    char buf[1024];
    int number = 0;
    while (fgets(buf, sizeof buf, f) != nullptr) {
        number++;
        std::string text = buf;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // The rest of the line from the first '#' is dropped, so neither the fields nor the `only`
        // filter see comment text.
        const size_t hash = text.find('#');
        std::string body = hash == std::string::npos ? text : text.substr(0, hash);
        char pack[256], mode[32], path[512];
        int level = 0, players = 0;
        unsigned long long seed = 0;
        // Each width is one less than its buffer, leaving room for the closing zero. An empty or
        // blank line yields EOF, which is negative, and is skipped below.
        int n = sscanf(body.c_str(), "%255s %d %31s %d %llu %511s", pack, &level, mode, &players, &seed, path);
        if (n <= 0)
            continue;
        suite_line l;
        l.rq.mappack = pack;
        l.rq.level = level;
        // `mode` is filled only when three fields were read; the -1 makes a shorter line fail the
        // check below.
        l.rq.mode = n >= 3 ? plan_mode_of(mode) : -1;
        l.rq.players = players;
        l.rq.seed = (uint32_t)seed;
        l.rq.budget = budget;
        l.out = scratch_outside(path);
        l.text = body;
        // The seed is read into a wider type so that one too large is refused: 4294967296 would
        // otherwise be cut to 0. This check comes before the filter, so a bad line fails the list
        // even when `only` would have left it out.
        if (n != 6 || level < 1 || l.rq.mode < 0 || players < 1 || players > 4 || seed > 0xffffffffULL) {
            fprintf(stderr, "%s:%d: want MAPPACK LEVEL MODE PLAYERS SEED OUT\n", file, number);
            fclose(f);
            return 0;
        }
        if (only == nullptr || body.find(only) != std::string::npos)
            out->push_back(l);
    }
    fclose(f);
    return 1;
}

}  // namespace

int suite_run(const char *file, int jobs, const char *only, int seeds, long budget)
{
    std::vector<suite_line> lines;
    if (!read_list(file, only, budget, &lines))
        return 2;
    const auto t0 = std::chrono::steady_clock::now();
    int running = 0, failed = 0;
    size_t next = 0;
    // Free slots are filled first, and waiting starts when all are taken or no lines are left.
    // With 5 lines and 3 jobs, three start at once, and the fourth starts when any one of them
    // ends.
    while (next < lines.size() || running > 0) {
        if (next < lines.size() && running < jobs) {
            // A child inherits unwritten stdout text and could print it a second time, so the
            // buffer is emptied before the fork.
            fflush(stdout);
            pid_t pid = fork();
            // `_exit` ends the child without running the parent's exit handlers or flushing its
            // inherited buffers; the planner's result becomes the exit status.
            if (pid == 0)
                _exit(plan_one(lines[next].rq, seeds, lines[next].out.c_str()));
            if (pid < 0) {
                fprintf(stderr, "korvadel-plan: cannot start a planner: %s\n", strerror(errno));
                return 1;
            }
            next++;
            running++;
            continue;
        }
        int status = 0;
        if (wait(&status) < 0)
            break;
        running--;
        // A child ended by a signal has no exit status and counts as failed too.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failed++;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    printf("%zu tapes planned, %d failed, %.1f s\n", lines.size(), failed, seconds);
    return failed ? 1 : 0;
}
