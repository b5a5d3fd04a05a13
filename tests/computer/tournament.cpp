// The tournament; see tournament.h.
#include "computer/tournament.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "computer/game_runner.h"
#include "engine/computer/computer.h"
#include "engine/tape.h"
#include "support/test_dirs.h"
#include "engine/objects.h"

namespace {

// Both tables are indexed directly by the mode and strength constants, so their order has to
// follow the constants' values. Slot 0 of the strengths stands for the scripted child, the same 0
// that means the child in the weaker index of the pair figures.
const char *const mode_names[5] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBERDASH"};
const char *const strength_names[5] = {"CHILD", "EASY", "NORMAL", "HARD", "EXPERT"};

// A seat's name: a strength, or the scripted child.
const char *seat_name(int seat) { return seat >= COMPUTER_EASY && seat <= COMPUTER_EXPERT ? strength_names[seat] : "CHILD"; }

// Who won a game of two seats: 0 or 1, -1 a draw. Leaving through the exit
// wins; else outliving the other; else the higher score.
int winner(const game_outcome &o, const int score[2])
{
    if (o.finisher == 0 || o.finisher == 1)
        return o.finisher;
    // A negative died_at means the seat was still alive at the end.
    bool dead0 = o.died_at[0] >= 0, dead1 = o.died_at[1] >= 0;
    if (dead0 != dead1)
        return dead0 ? 1 : 0;
    // Both died, so the one that lasted longer wins: deaths at ticks 100 and 140 give the game to
    // seat 1. Deaths in the same tick fall through to the score, as two survivors do.
    if (dead0 && o.died_at[0] != o.died_at[1])
        return o.died_at[0] < o.died_at[1] ? 1 : 0;
    if (score[0] != score[1])
        return score[0] > score[1] ? 0 : 1;
    return -1;
}

// Keeps the longest dither over all games together with the pack, level, mode, seat and seed it
// came from, enough to set up the same game again. The comparison is strict, so of equal ones the
// first stays.
void note_dither(tournament_report &r, const game_setup &s, const game_outcome &o)
{
    for (int p = 0; p < s.players; p++)
        if (o.longest_dither[p] > r.longest_dither) {
            r.longest_dither = o.longest_dither[p];
            r.dither_where = s.pack + " level " + std::to_string(s.level) + " " + mode_names[s.mode] + " seat " +
                             std::to_string(p + 1) + " " + seat_name(s.seats[p]) + " seed " + std::to_string(s.seed);
        }
}

}  // namespace

// The ticks of the planner's SPEEDRUN tape of a level, 0 when there is none.
int planner_ticks(const std::string &pack, int level)
{
    std::string path = source_dir() + "/tests/tapes/" + pack + "/level" + std::to_string(level) + "-speedrun-1p.tape";
    tape t;
    std::string why;
    // A return of 0 is a failed read. The reason is dropped, since a level without a tape is an
    // ordinary case here and the caller then leaves out the ratio.
    if (tape_read_file(path.c_str(), &t, &why) == 0)
        return 0;
    return (int)t.ticks.size();
}

// Whether the planner has a winning tape of one player for the level in
// this mode.
bool planner_has_tape(const std::string &pack, int level, int mode)
{
    static const char *const names[5] = {"versus", "coop", "speedrun", "race", "bomberdash"};
    // Only the file's existence is tested; the tape is not read.
    return std::filesystem::exists(source_dir() + "/tests/tapes/" + pack + "/level" + std::to_string(level) + "-" +
                                   names[mode] + "-1p.tape");
}

// Judges by the tapes on disk: every mode is tried with one to four players, 20 names in all. A
// level with no tape whatever gives false, so it is played in every mode.
bool level_only_bomberdash(const std::string &pack, int level)
{
    static const char *const names[5] = {"versus", "coop", "speedrun", "race", "bomberdash"};
    bool bomber = false, other = false;
    for (int mode = 0; mode < 5; mode++)
        for (int players = 1; players <= 4; players++) {
            bool taped = std::filesystem::exists(source_dir() + "/tests/tapes/" + pack + "/level" + std::to_string(level) +
                                                 "-" + names[mode] + "-" + std::to_string(players) + "p.tape");
            (mode == BOMBERDASH ? bomber : other) |= taped;
        }
    return bomber && !other;
}

// Sorts a copy, because the method is const, and takes the upper of the two middle values when the
// count is even: 1.0, 1.2, 1.5 and 2.0 give 1.5. With no values it gives 0.
double alone_figures::median_over_planner() const
{
    if (over_planner.empty())
        return 0;
    std::vector<double> t = over_planner;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

int alone_figures::median() const
{
    // No finished game gives -1, which the report prints as it is, so it can't be mistaken for a
    // real tick count.
    if (ticks.empty())
        return -1;
    std::vector<int> t = ticks;
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Plays a fixed list of games and folds each seat's record of each tick into one hash, so a change
// in any game's setup or in the order of the list changes the result. Both pointers must be valid,
// and why has to come in empty, or no failure is noted in it.
uint64_t computer_records_checksum(int *ticks, std::string *why)
{
    struct checked_game {
        const char *pack;
        int level, mode, players;
        int seats[4];
    };
    // Every mode and every strength, the seats mixed, on levels of the first
    // version kept with the rule tapes (the shipped ones get reworked).
    static const checked_game games[] = {
        {"rules/1-first-steps", 3, VERSUS, 2, {COMPUTER_EASY, COMPUTER_EXPERT, 0, 0}},
        {"rules/2-deep-mines", 2, COOP, 3, {COMPUTER_NORMAL, COMPUTER_HARD, COMPUTER_EASY, 0}},
        {"rules/2-deep-mines", 8, VERSUS, 4, {COMPUTER_HARD, COMPUTER_HARD, COMPUTER_EXPERT, COMPUTER_NORMAL}},
        {"rules/3-race-tracks", 2, RACE, 2, {COMPUTER_HARD, COMPUTER_NORMAL, 0, 0}},
        {"rules/1-first-steps", 7, SPEEDRUN, 1, {COMPUTER_EXPERT, 0, 0, 0}},
        {"rules/4-bomber-arenas", 3, BOMBERDASH, 4, {COMPUTER_EASY, COMPUTER_NORMAL, COMPUTER_HARD, COMPUTER_EXPERT}},
    };
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint8_t byte) { h = (h ^ byte) * 0x100000001b3ull; };
    *ticks = 0;
    for (const checked_game &g : games) {
        game_setup s;
        s.pack = g.pack;
        s.level = g.level;
        s.mode = g.mode;
        s.players = g.players;
        for (int p = 0; p < 4; p++)
            s.seats[p] = g.seats[p];
        s.seed = 77;
        s.max_ticks = 600;
        game_outcome o = play_game(s);
        // Only the first failure is kept. The loop goes on, and whatever inputs the failed game
        // returned are still hashed and counted.
        if (!o.why.empty() && why->empty())
            *why = std::string(g.pack) + " " + std::to_string(g.level) + ": " + o.why;
        for (const tick_input &in : o.inputs)
            for (int p = 0; p < g.players; p++) {
                mix(in.players[p].dir);
                mix(in.players[p].use);
                mix(in.players[p].item);
            }
        *ticks += (int)o.inputs.size();
    }
    return h;
}

std::vector<std::string> tournament_packs()
{
    std::vector<std::string> packs;
    for (const auto &e : std::filesystem::directory_iterator(std::filesystem::path(source_dir()) / "data" / "levels"))
        if (e.is_directory() && shipped_levels(e.path().filename().string()) > 0)
            packs.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so the names are sorted to keep
    // the order of packs the same from run to run.
    std::sort(packs.begin(), packs.end());
    return packs;
}

// The first seed of a pack's games: from its name, so that a pack's games
// stay the same when packs are added or taken away beside it.
static unsigned pack_seed(unsigned base, const std::string &pack)
{
    unsigned h = 2166136261u;
    for (unsigned char c : pack)
        h = (h ^ c) * 16777619u;
    // The name moves the start by a multiple of 100: a remainder of 1234 with base 9 starts the
    // pack at 123409. Unsigned overflow simply wraps round.
    return base + (h % 100000u) * 100u;
}

// Walks packs, levels, modes and strengths in a fixed order, giving each game the next number of a
// seed counter. Every path through the loops must advance the counters just as the whole
// tournament would, or all later games of the pack change.
tournament_report tournament_run(const tournament_plan &plan)
{
    tournament_report r;
    for (const std::string &pack : plan.packs) {
        unsigned seed = pack_seed(plan.seed, pack), child_seed = seed + 7000000u;
        int levels = shipped_levels(pack);
        // Zero or less means all the shipped levels.
        if (plan.levels > 0)
            levels = std::min(levels, plan.levels);
        for (int level = 1; level <= levels; level++) {
            // The games left out still take their seeds, so that a part of
            // the tournament plays the very games the whole one does.
            const bool left_out = plan.only_level > 0 && level != plan.only_level;
            for (int mode : plan.pair_modes)
                for (int weaker = plan.child ? 0 : COMPUTER_EASY; weaker < COMPUTER_EXPERT; weaker++)
                    for (int swap = 0; swap < 2; swap++) {
                        // Applies to the whole tournament as well as to a part, unlike the two
                        // other reasons for skipping below.
                        const bool unplayable = mode != BOMBERDASH && level_only_bomberdash(pack, level);
                        if (left_out || (plan.only_weaker >= 0 && weaker != plan.only_weaker) || unplayable) {
                            // Between strengths a skipped game always uses up a seed. A child's
                            // game uses one only if the whole tournament would play it, so an
                            // unplayable one leaves child_seed alone.
                            seed += weaker > 0;
                            child_seed += weaker == 0 && !unplayable;
                            continue;
                        }
                        game_setup s;
                        s.pack = pack;
                        s.level = level;
                        s.mode = mode;
                        s.players = 2;
                        // swap is the stronger one's seat, and each pairing is played both ways
                        // round so that neither strength keeps the better seat. With weaker at
                        // NORMAL and swap 1, HARD sits in seat 1 and NORMAL in seat 0.
                        s.seats[swap] = weaker + 1;
                        s.seats[1 - swap] = weaker == 0 ? SEAT_CHILD : weaker;
                        // The child's games have seeds of their own, so the
                        // others stay the same with them or without.
                        s.seed = weaker == 0 ? child_seed++ : seed++;
                        s.max_ticks = plan.max_ticks;
                        game_outcome o = play_game(s);
                        // A game that failed has already used its seed but enters no figure and no
                        // log line.
                        if (!o.why.empty())
                            continue;
                        r.games++;
                        note_dither(r, s, o);
                        int w = winner(o, o.score);
                        pair_figures &f = r.pairs[mode][weaker];
                        f.games++;
                        // winner gives a seat, which is compared with the stronger one's seat. A
                        // draw is -1 and matches neither line, so the two counts can add up to
                        // less than games.
                        f.stronger_won += w == swap;
                        f.weaker_won += w == 1 - swap;
                        // A game can be both won and timed out: one seat dead and the other still
                        // walking at the limit counts here and as a win for the survivor.
                        f.timed_out += o.finisher < 0 && !o.all_dead && o.ticks >= plan.max_ticks;
                        f.deaths += (o.died_at[0] >= 0) + (o.died_at[1] >= 0);
                        // The names stand in seat order while the winner is told by strength. The
                        // independence test searches these lines for names and compares them
                        // whole, so they may hold only what a replay repeats.
                        if (plan.log != nullptr)
                            fprintf(plan.log, "%s %d %s %s-%s won %s fin %d ticks %d died %d %d score %d %d dither %d %d by %d %d seed %u\n",
                                    pack.c_str(), level, mode_names[mode], seat_name(s.seats[0]),
                                    seat_name(s.seats[1]), w < 0 ? "none" : (w == swap ? "stronger" : "weaker"), o.finisher,
                                    o.ticks, o.died_at[0], o.died_at[1], o.score[0], o.score[1], o.longest_dither[0],
                                    o.longest_dither[1], o.died_by[0], o.died_by[1], s.seed);
                    }
            for (int mode : plan.alone_modes)
                for (int strength = COMPUTER_EASY; strength <= COMPUTER_EXPERT; strength++) {
                    // only_weaker has no say here: a part of one pair still plays the games alone.
                    if (left_out) {
                        seed++;
                        continue;
                    }
                    game_setup s;
                    s.pack = pack;
                    s.level = level;
                    s.mode = mode;
                    s.players = 1;
                    s.seats[0] = strength;
                    s.seed = seed++;
                    s.max_ticks = plan.max_ticks;
                    game_outcome o = play_game(s);
                    if (!o.why.empty())
                        continue;
                    r.games++;
                    note_dither(r, s, o);
                    alone_figures &f = r.alone[mode][strength];
                    if (plan.log != nullptr)
                        fprintf(plan.log, "%s %d %s %s alone fin %d ticks %d died %d by %d seed %u dither %d\n", pack.c_str(),
                                level, mode_names[mode], strength_names[strength], o.finisher, o.ticks, o.died_at[0],
                                o.died_by[0], s.seed, o.longest_dither[0]);
                    f.games++;
                    if (o.finisher >= 0) {
                        f.finished++;
                        f.ticks.push_back(o.ticks);
                        int planned = mode == SPEEDRUN ? planner_ticks(pack, level) : 0;
                        // Guards the division when there is no tape. A run of 300 ticks against a
                        // planned 200 adds 1.5.
                        if (planned > 0)
                            f.over_planner.push_back((double)o.ticks / planned);
                    } else if (o.died_at[0] >= 0) {
                        f.deaths++;
                    } else {
                        // Whatever neither finished nor died lands here, without a look at the
                        // tick limit.
                        f.timed_out++;
                        f.timed_out_where += " " + pack + "/" + std::to_string(level);
                        if (planner_has_tape(pack, level, mode)) {
                            f.timed_out_planned++;
                            // The star follows its level directly, as in 1-first-steps/3*.
                            f.timed_out_where += "*";
                        }
                    }
                }
        }
    }
    return r;
}

std::string tournament_report::text() const
{
    std::string out;
    char line[256];
    out += "against the next weaker one (games, stronger won, weaker won, stronger's share, timed out, deaths):\n";
    for (int mode = 0; mode < 5; mode++)
        for (int weaker = 0; weaker < COMPUTER_EXPERT; weaker++) {
            const pair_figures &f = pairs[mode][weaker];
            if (f.games == 0)
                continue;
            // The share is a whole percentage rounded down, 7 of 9 giving 77, and draws count
            // among the games. Skipping empty rows above also keeps the division from a zero.
            snprintf(line, sizeof line, "  %-10s %-6s > %-6s %4d %4d %4d  %3d %% %4d %4d\n", mode_names[mode],
                     strength_names[weaker + 1], strength_names[weaker], f.games, f.stronger_won, f.weaker_won,
                     100 * f.stronger_won / f.games, f.timed_out, f.deaths);
            out += line;
        }
    out += "alone (games, finished, median ticks, timed out, deaths; SPEEDRUN: median of its ticks over the planner's;\n"
           "  * a level the planner has a winning tape of):\n";
    for (int mode = 0; mode < 5; mode++)
        for (int s = COMPUTER_EASY; s <= COMPUTER_EXPERT; s++) {
            const alone_figures &f = alone[mode][s];
            if (f.games == 0)
                continue;
            snprintf(line, sizeof line, "  %-10s %-6s %4d %4d %5d %4d %4d", mode_names[mode], strength_names[s],
                     f.games, f.finished, f.median(), f.timed_out, f.deaths);
            out += line;
            // Appended straight to the text, not through the fixed line buffer, because the list
            // of levels has no bound on its length.
            if (!f.timed_out_where.empty())
                out += "  timed out on" + f.timed_out_where;
            if (!f.over_planner.empty()) {
                snprintf(line, sizeof line, "  %.2fx (%d levels)", f.median_over_planner(), (int)f.over_planner.size());
                out += line;
            }
            out += "\n";
        }
    snprintf(line, sizeof line, "longest walk to and fro: %d ticks (%s); %d games\n", longest_dither,
             dither_where.empty() ? "none" : dither_where.c_str(), games);
    out += line;
    return out;
}
