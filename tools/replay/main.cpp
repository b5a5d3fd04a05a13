// korvadel-replay [--check] [--json] FILE...: runs tapes through the rules
// without a window, as fast as they go, and says how each one ended; with
// --check, compares every checkpoint with the tape's own and fails on the
// first difference. Exit status: 0 all well, 1 a tape did not replay as
// recorded (or its level changed), 2 a tape could not be read at all.
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game_world.h"
#include "engine/tape.h"
#include "engine/tape_player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"

namespace {

// Replays each tape named on the command line and prints how it ended, as plain text or as JSON
// lines. main reads a tape, runs it through the tape player, compares the run with the recording
// and hands both to one of the two printers. Level, mode and player count are printed from the
// recorded tape; ticks, end, scores and checksum come from the run. A tape that fails does not
// stop the ones after it.
const char *const mode_names[] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBERDASH"};

void usage(FILE *to)
{
    fprintf(to,
            "usage: korvadel-replay [--check] [--json] FILE...\n"
            "Plays each tape through the game's rules without a window (run it where data/ is).\n"
            "  --check  compare the world checksums with the tape's and exit 1 on any difference\n"
            "  --json   one JSON object per tape and line\n");
}

// A JSON string (the names come from tapes, so everything is escaped).
std::string json_string(const std::string &s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += (char)c;
        } else if (c < 32 || c >= 127) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += (char)c;
        }
    }
    return out + "\"";
}

// Only borrows the two tapes, so it has to be printed before t goes out of scope at the end of the
// loop turn in main.
struct outcome {
    const tape *t;
    const tape *played;
    tape_check check;
};

void print_plain(const char *file, const outcome &o, bool check)
{
    const tape &t = *o.t;
    const tape &r = *o.played;
    printf("%s: mappack %s level %u mode %s players %u ticks %zu end %s scores", file, t.mappack.c_str(), t.level,
           mode_names[t.mode], t.players, r.ticks.size(), tape_end_name(r.end_reason));
    for (int p = 0; p < t.players; p++)
        printf(" %d", r.ends[p].score);
    printf(" checksum %016" PRIx64, r.end_checksum);
    if (check)
        printf(" %s", o.check.ok ? "ok" : "MISMATCH");
    printf("\n");
    if (check && !o.check.ok)
        printf("%s: %s\n", file, o.check.what.c_str());
}

void print_json(const char *file, const outcome &o)
{
    const tape &t = *o.t;
    const tape &r = *o.played;
    printf("{\"file\":%s,\"mappack\":%s,\"level\":%u,\"mode\":\"%s\",\"players\":%u,\"ticks\":%zu,\"end\":\"%s\","
           "\"scores\":[",
           json_string(file).c_str(), json_string(t.mappack).c_str(), t.level, mode_names[t.mode], t.players,
           r.ticks.size(), tape_end_name(r.end_reason));
    for (int p = 0; p < t.players; p++)
        printf("%s%d", p ? "," : "", r.ends[p].score);
    // The comparison's result is shown even without --check, which for JSON output changes nothing
    // but the exit status.
    printf("],\"checksum\":\"%016" PRIx64 "\",\"ok\":%s", r.end_checksum, o.check.ok ? "true" : "false");
    if (!o.check.ok)
        printf(",\"tick\":%u,\"why\":%s", o.check.tick, json_string(o.check.what).c_str());
    printf("}\n");
}

// With --json every file gives its line, also one that could not be read
// or played (the reason also goes to stderr as without --json).
void print_json_refused(bool json, const char *file, const std::string &why)
{
    if (json)
        printf("{\"file\":%s,\"ok\":false,\"why\":%s}\n", json_string(file).c_str(), json_string(why).c_str());
}

}  // namespace

int main(int argc, char **argv)
{
    bool check = false, json = false;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; first++) {
        if (strcmp(argv[first], "--check") == 0) {
            check = true;
        } else if (strcmp(argv[first], "--json") == 0) {
            json = true;
        } else if (strcmp(argv[first], "--help") == 0) {
            usage(stdout);
            return 0;
        } else if (strcmp(argv[first], "--") == 0) {
            first++;
            break;
        } else {
            fprintf(stderr, "korvadel-replay: unknown option %s\n", argv[first]);
            usage(stderr);
            return 2;
        }
    }
    if (first >= argc) {
        usage(stderr);
        return 2;
    }
    int status = 0;
    for (int i = first; i < argc; i++) {
        const char *file = argv[i];
        tape t;
        std::string why;
        if (!tape_read_file(file, &t, &why)) {
            fprintf(stderr, "%s: %s\n", file, why.c_str());
            print_json_refused(json, file, why);
            status = 2;
            continue;
        }
        if (!tape_player_run(game_world, t, &why)) {
            fprintf(stderr, "%s: %s\n", file, why.c_str());
            print_json_refused(json, file, why);
            if (status == 0)
                status = 1;
            continue;
        }
        // This replay's own end record (tape_player_run ends one every time).
        const tape played = tape_last_ended();
        outcome o{&t, &played, tape_compare(t, played)};
        if (json)
            print_json(file, o);
        else
            print_plain(file, o, check);
        if (check && !o.check.ok && status == 0)
            status = 1;
    }
    fflush(stdout);
    return status;
}
