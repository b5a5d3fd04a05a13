// korvadel-balance: plays headless computer games of levels through the
// game's rules and reports, per level and mode, the figures a level
// designer judges a level by (docs/balance.md).
//
//   korvadel-balance [--json] [--games N] [--jobs J] [--modes LIST] [--tapes DIR] [--check] [--quick]
//                    [--report FILE] LEVELFILE | MAPPACKDIR...
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "figures.h"
#include "level_files.h"
#include "pool.h"
#include "report_file.h"
#include "thresholds.h"
#include "engine/computer/computer.h"

namespace {

// Turns the command line into one of three runs: holding an earlier report against the levels,
// recording one won game, or measuring. In all of them the levels are first found and copied into
// a scratch folder, which then becomes the working directory, so relative paths must be made
// absolute before that. Measuring plays two batches: probes that find seeds for the entries, then
// the planned games, whose results are matched to them by index. The exit status is 2 when the run
// cannot be set up, 1 when a level or a recording fails, else 0.
const int quick_games = 4;

// The defaults are printed from balance_counts and quick_games, so the text follows those values.
// The stream is the caller's choice: stdout when help was asked for, stderr after a mistake.
void usage(FILE *to)
{
    fprintf(to,
            "usage: korvadel-balance [--json] [--games N] [--jobs J] [--modes LIST] [--tapes DIR] [--check] [--quick]\n"
            "                        [--report FILE] LEVELFILE | MAPPACKDIR...\n"
            "  --json        one JSON object per level and line instead of the table\n"
            "  --games N     games of each kind per level and mode (default %d)\n"
            "  --jobs J      games played at once (default: every core)\n"
            "  --modes LIST  the modes, comma-separated (default: those of the level's planned tapes,\n"
            "                all five when it has none)\n"
            "  --tapes DIR   where the planned tapes are, DIR/<pack>/level<L>-<mode>-<P>p.tape (default tests/tapes)\n"
            "  --check       hold the figures to the thresholds (exit status 1 when a level misses one)\n"
            "  --quick       the quick check: %d games of a kind, the thresholds with a margin (implies --check)\n"
            "  --record FILE --players P  with one level and one mode: plays HARD players until one wins\n"
            "                and writes that game's tape to FILE\n"
            "  --report FILE plays nothing: wants a line of FILE (a --json --check report) for every level,\n"
            "                measured on the level as it is; with --check, inside the thresholds\n",
            balance_counts().games, quick_games);
}

// Accepts s only when all of it is a decimal number within lo to hi; "", "12x" and values beyond
// long are refused and *out is left alone. errno is cleared first because strtol does not reset it
// on success.
bool number(const char *s, long lo, long hi, long *out)
{
    char *end = nullptr;
    errno = 0;
    long v = strtol(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool parse_modes(const std::string &list, std::vector<int> *modes)
{
    modes->clear();
    size_t at = 0;
    // The bound includes the end of the list, so a trailing comma yields one more, empty name for
    // balance_mode_of to judge. For "RACE,COOP" at goes from 0 to 5, and the modes keep the order
    // given.
    while (at <= list.size()) {
        size_t comma = list.find(',', at);
        std::string name = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        int m = balance_mode_of(name);
        if (m < 0)
            return false;
        modes->push_back(m);
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return !modes->empty();
}

// Plays HARD players (EXPERT when HARD never wins) with the seeds of the
// report until a game ends at an exit, and writes its tape.
int record_a_win(const balance_level &l, int mode, int players, const balance_counts &counts, int jobs,
                 const std::string &path)
{
    for (int strength : {COMPUTER_HARD, COMPUTER_EXPERT}) {
        // In rounds of jobs games, the first win in seed order counting.
        for (int first = 0; first < 4 * counts.games; first += jobs) {
            std::vector<balance_game> games;
            for (int k = first; k < first + jobs && k < 4 * counts.games; k++) {
                balance_game g;
                g.pack = l.scratch_pack;
                g.level = l.level;
                g.mode = mode;
                g.players = players;
                for (int p = 0; p < players; p++)
                    g.seats[p] = strength;
                // Depends on k alone: 1000, 8919, 16838 and so on. The number of jobs therefore
                // changes the size of the rounds but not which game a seed belongs to.
                g.seed = 1000u + (uint32_t)k * 7919u;
                // Games of a round may run at once, so each writes a file of its own beside the
                // target, and the winner's is renamed afterwards.
                g.record = path + "." + std::to_string(k);
                games.push_back(g);
            }
            const std::vector<balance_result> results = balance_run_all(games, jobs, false);
            int won = -1;
            // The lowest index with a written tape is kept and the files of the others are
            // removed. Games that wrote none are included, where remove simply finds nothing.
            for (size_t k = 0; k < results.size(); k++) {
                if (won < 0 && results[k].recorded)
                    won = (int)k;
                if (won != (int)k)
                    remove(games[k].record.c_str());
            }
            if (won < 0)
                continue;
            if (rename(games[won].record.c_str(), path.c_str()) != 0) {
                fprintf(stderr, "korvadel-balance: cannot write %s\n", path.c_str());
                return 1;
            }
            printf("%s: %s with %d %s players, seed %u, seat %d wins in %d ticks\n", path.c_str(),
                   balance_mode_name(mode), players, strength == COMPUTER_HARD ? "HARD" : "EXPERT", games[won].seed,
                   results[won].finisher + 1, results[won].ticks);
            return 0;
        }
    }
    fprintf(stderr, "korvadel-balance: no computer game of %s in %s ended at an exit\n", l.path.c_str(),
            balance_mode_name(mode));
    return 1;
}

}  // namespace

int main(int argc, char **argv)
{
    bool json = false, check = false, quick = false, games_given = false;
    std::string report, record;
    int players = 1;
    balance_counts counts;
    long jobs = sysconf(_SC_NPROCESSORS_ONLN);
    std::vector<int> modes;  // none given: each level's own
    std::string tapes = "tests/tapes";
    int i = 1;
    for (; i < argc && strncmp(argv[i], "--", 2) == 0; i++) {
        const char *o = argv[i];
        if (strcmp(o, "--") == 0) {
            i++;
            break;
        }
        if (strcmp(o, "--help") == 0) {
            usage(stdout);
            return 0;
        }
        if (strcmp(o, "--json") == 0 || strcmp(o, "--check") == 0 || strcmp(o, "--quick") == 0) {
            // The third character tells the three flags apart: j, c or q. Anything but --json
            // turns check on, which is how --quick implies it.
            json = json || o[2] == 'j';
            check = check || o[2] != 'j';
            quick = quick || o[2] == 'q';
            continue;
        }
        // From here on an option takes the next argument as its value. A missing one leaves v null
        // and ok false, which ends in the usage message.
        const char *v = i + 1 < argc ? argv[++i] : nullptr;
        long n = 0;
        bool ok = v != nullptr;
        // number sits inside the condition: when it refuses the value, ok turns false, the
        // remaining branches fail on it and the last else is reached.
        if (ok && strcmp(o, "--games") == 0 && (ok = number(v, 1, 10000, &n))) {
            counts.games = (int)n;
            // Keeps the proportions of the defaults: 10 games give 2 per entry and 5 in
            // BOMBERDASH. Small numbers are held at 1, so 3 games give 1 and 1.
            counts.entry_games = n < 4 ? 1 : (int)(n / 4);
            counts.bomber_entry_games = n < 2 ? 1 : (int)(n / 2);
            games_given = true;
        } else if (ok && strcmp(o, "--jobs") == 0 && (ok = number(v, 1, 1024, &n)))
            jobs = n;
        else if (ok && strcmp(o, "--modes") == 0)
            ok = parse_modes(v, &modes);
        else if (ok && strcmp(o, "--tapes") == 0)
            tapes = v;
        else if (ok && strcmp(o, "--report") == 0)
            report = v;
        else if (ok && strcmp(o, "--record") == 0)
            record = v;
        else if (ok && strcmp(o, "--players") == 0 && (ok = number(v, 1, 4, &n)))
            players = (int)n;
        else
            ok = false;
        if (!ok) {
            fprintf(stderr, "korvadel-balance: bad option %s%s%s\n", o, v ? " " : "", v ? v : "");
            usage(stderr);
            return 2;
        }
    }
    if (i >= argc) {
        usage(stderr);
        return 2;
    }
    // sysconf returns -1 when it cannot tell the number of cores.
    if (jobs < 1)
        jobs = 1;
    // Decided after all options are read, so an explicit --games wins over --quick in either
    // order. The quick counts are 4, 1 and 2.
    if (quick && !games_given) {
        counts.games = quick_games;
        counts.entry_games = 1;
        counts.bomber_entry_games = quick_games / 2;
    }
    counts.checked_only = quick;

    std::vector<level_input> inputs;
    std::string why;
    // Every argument adds to the same list; the first one that yields nothing to play ends the run
    // before any scratch folder is made.
    for (; i < argc; i++)
        if (!balance_find_levels(argv[i], &inputs, &why)) {
            fprintf(stderr, "korvadel-balance: %s\n", why.c_str());
            return 2;
        }
    if (!record.empty() && (inputs.size() != 1 || modes.size() != 1)) {
        fprintf(stderr, "korvadel-balance: --record wants one level and one mode (--modes)\n");
        return 2;
    }
    // The games run in a scratch folder: the paths given are from here.
    std::string record_path = record;
    // Has to happen before scratch.make, which changes the working directory; make does the same
    // for the tapes folder itself.
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) != nullptr) {
        if (!record.empty() && record[0] != '/')
            record_path = std::string(cwd) + "/" + record;
        if (!report.empty() && report[0] != '/')
            report = std::string(cwd) + "/" + report;
    }
    // Its destructor removes the scratch folder on each return from main below, so leaving by
    // exit() instead would keep the folder.
    scratch_levels scratch;
    // Recording asks for own names, so the copy keeps the mappack name and level number that go
    // into the tape's header.
    if (!scratch.make(inputs, tapes, modes, &why, !record.empty())) {
        fprintf(stderr, "korvadel-balance: %s\n", why.c_str());
        return 2;
    }
    // The scratch copies are needed even though nothing is played, as make also works out the
    // levels' hashes. The problems go to stdout, one per line.
    if (!report.empty()) {
        const std::vector<std::string> problems = balance_report_problems(report, scratch.levels, check);
        for (const std::string &p : problems)
            printf("%s\n", p.c_str());
        return problems.empty() ? 0 : 1;
    }
    if (!record.empty())
        return record_a_win(scratch.levels[0], modes[0], players, counts, (int)jobs, record_path);
    // Progress is shown only when stderr is a terminal.
    const bool progress = isatty(2) != 0;
    // The probes are planned and played before balance_take_probes runs, as its arguments are
    // evaluated first. It stores the seeds in scratch.levels, so balance_plan must come after it.
    balance_take_probes(scratch.levels, counts, balance_run_all(balance_probes(scratch.levels, counts), (int)jobs, progress));
    const std::vector<balance_game> games = balance_plan(scratch.levels, counts);
    const std::vector<balance_result> results = balance_run_all(games, (int)jobs, progress);
    std::vector<level_figures> figures = balance_figures(scratch.levels, counts, results);
    int status = 0;
    // Adds size, diamonds and tape figures once the medians are known, and before the figures are
    // checked or printed.
    for (level_figures &f : figures)
        scratch.describe(&f);
    if (check) {
        balance_check(figures, quick ? balance_quick : balance_exact);
        // One level with a violation is enough for status 1, and later levels without one do not
        // reset it.
        for (const level_figures &f : figures)
            status = f.violations.empty() ? status : 1;
    }
    // Applies without --check too: a level for which no planned game started makes the status 1,
    // though the report is still printed.
    for (size_t k = 0; k < scratch.levels.size(); k++)
        if (!scratch.playable(k, results, games)) {
            fprintf(stderr, "korvadel-balance: %s: the level could not be played\n", scratch.levels[k].path.c_str());
            status = 1;
        }
    if (json)
        for (const level_figures &f : figures)
            printf("%s\n", balance_json(f).c_str());
    else
        fputs(balance_text(figures).c_str(), stdout);
    return status;
}
