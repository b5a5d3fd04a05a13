// The games korvadel-balance plays and the figures it draws; see figures.h.
#include "figures.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "engine/computer/computer.h"
#include "engine/objects.h"

namespace {

// Indexed by mode number, so the order has to follow the mode constants. The length 5 is repeated
// in balance_mode_name, balance_mode_of and nowhere derived, so a new mode means changing those
// too.
const char *const mode_names[] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBERDASH"};
const char *const strength_names[] = {"", "EASY", "NORMAL", "HARD", "EXPERT"};

// Seeds of the g-th game of a kind; every kind plays the same ones.
uint32_t seed_of(int g) { return 1000u + (uint32_t)g * 7919u; }

// COOP gets 'a' and 'p' games instead: its win belongs to the team, so there is no single seat to
// compare.
bool has_entry_games(int mode) { return mode != COOP; }
int entry_games(int mode, const balance_counts &c) { return mode == BOMBERDASH ? c.bomber_entry_games : c.entry_games; }
// Level starts tried per entry to find that many seeds starting there.
int probes_per_entry(int mode, const balance_counts &c) { return std::max(c.probes_per_entry, 3 * entry_games(mode, c)); }
bool has_four_games(int mode) { return mode != COOP; }

// Whether a game of this kind ('a' alone at strength which, 'e' from an
// entry, 'f' four at strength which, 'p' the COOP pair) is played. The
// quick check plays only those whose figures a threshold reads; which
// ones those are follows thresholds.cpp.
bool wanted(const balance_level &l, int mode, const balance_counts &c, char kind, int which)
{
    // A full run says yes to any kind in any mode, even 'p' outside COOP; the callers test the
    // mode themselves before asking.
    if (!c.checked_only)
        return true;
    // Bit 0 of the mask is dropped, so a mask of 1 is not several while 4 or 5 is. For COOP a mask
    // of 5 still leaves pair_needed false, because bit 0 is set there.
    const bool several = (l.taped_players[mode] & ~1) != 0;
    const bool contested = several && (mode == VERSUS || mode == RACE || mode == BOMBERDASH);
    const bool pair_needed = mode == COOP && several && !(l.taped_players[COOP] & 1);
    switch (kind) {
    case 'a':
        // balance_level_main_mode returns BOMBERDASH, RACE or VERSUS, so SPEEDRUN and COOP need
        // their own clauses here.
        return (mode == balance_level_main_mode(l) && (which == COMPUTER_EASY || which == COMPUTER_NORMAL)) ||
               (mode == SPEEDRUN && which == COMPUTER_HARD) ||
               (pair_needed && (which == COMPUTER_HARD || which == COMPUTER_EXPERT));
    case 'e':
        return contested;
    case 'f':
        // HARD fours run in each contested mode, NORMAL fours just in BOMBERDASH. In a quick check
        // of VERSUS or RACE four_figures therefore gets an empty normal list.
        return contested && (which == COMPUTER_HARD || mode == BOMBERDASH);
    default:
        return pair_needed;
    }
}

// Walks the games of one level and mode in their fixed order, for planning
// and for reading the results back alike.
template <class Visit>
void each_game(const balance_level &l, int mode, const balance_counts &c, Visit visit)
{
    // One game object is carried through the whole walk, so a group has to set again each field an
    // earlier group changed. A visitor that keeps a game must copy it, as balance_plan does.
    balance_game g;
    g.pack = l.scratch_pack;
    // The scratch pack is played at level 1, whatever number the level has in its own pack.
    g.level = 1;
    g.mode = mode;
    // The wanted() test does not depend on k: an unwanted strength simply contributes no games, in
    // the plan and in the reading back alike.
    for (int s = COMPUTER_EASY; s <= COMPUTER_EXPERT; s++)
        for (int k = 0; k < c.games && wanted(l, mode, c, 'a', s); k++) {
            g.players = 1;
            g.seats[0] = s;
            g.seed = seed_of(k);
            visit(g, 'a', s, k);
        }
    const bool entries = has_entry_games(mode) && wanted(l, mode, c, 'e', 0);
    // RACE puts one HARD computer on each seat in turn, over the same seeds, so the seats differ
    // by position and not by luck. With entry_games 5 that makes 20 games, and the seat is passed
    // on as which.
    if (entries && mode == RACE)
        for (int seat = 0; seat < 4; seat++)
            for (int k = 0; k < c.entry_games; k++) {
                g.players = 4;
                for (int p = 0; p < 4; p++)
                    g.seats[p] = p == seat ? COMPUTER_HARD : COMPUTER_PERSON;
                g.seed = seed_of(k);
                visit(g, 'e', seat, k);
            }
    else if (entries)
        for (size_t e = 0; e < l.entries.size(); e++)
            for (size_t k = 0; e < l.entry_seeds[mode].size() && k < l.entry_seeds[mode][e].size() &&
                               (int)k < entry_games(mode, c); k++) {
                // The probes decide how many games an entry gets: with entry_games 5 and three
                // matching seeds it plays three, with none it plays none. The entry_seeds must not
                // change between balance_plan and balance_figures, or the results shift against
                // the games.
                g.players = 1;
                g.seats[0] = COMPUTER_HARD;
                g.seed = l.entry_seeds[mode][e][k];
                visit(g, 'e', (int)e, (int)k);
            }
    if (has_four_games(mode))
        for (int s : {COMPUTER_HARD, COMPUTER_NORMAL})
            for (int k = 0; k < c.games && wanted(l, mode, c, 'f', s); k++) {
                g.players = 4;
                for (int p = 0; p < 4; p++)
                    g.seats[p] = s;
                g.seed = seed_of(k);
                visit(g, 'f', s, k);
            }
    if (mode == COOP)
        for (int k = 0; k < c.games && wanted(l, mode, c, 'p', 0); k++) {
            // The other two seats are set back explicitly, so nothing depends on what the game
            // object held before.
            g.players = 2;
            g.seats[0] = g.seats[1] = COMPUTER_HARD;
            g.seats[2] = g.seats[3] = COMPUTER_PERSON;
            g.seed = seed_of(k);
            visit(g, 'p', 0, k);
        }
}

// Takes a copy so the sort leaves the caller's list alone. An even count gives the upper middle
// value: 10, 20, 30, 40 has index 4 / 2 = 2 and yields 30. Empty gives -1, which the printers
// below turn into a dash or null.
int median(std::vector<int> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// winner is the finisher value that counts as a win: 0 for a computer alone, 4 for COOP. The
// median covers won games alone, so it says how fast a win is and not how long a game lasts.
strength_figures wins_of(const std::vector<balance_result> &rs, int winner)
{
    strength_figures f;
    std::vector<int> ticks;
    for (const balance_result &r : rs) {
        // Counted before the ok test, so a failed game lowers the win rate: 6 wins, 3 losses and 1
        // failure make 60%.
        f.games++;
        if (r.ok && r.finisher == winner) {
            f.wins++;
            ticks.push_back(r.ticks);
        }
    }
    f.median_ticks = median(ticks);
    return f;
}

// The HARD games show whether one seat is favoured; the NORMAL games give pace, deaths, bombs and
// contact.
void four_figures(mode_figures &m, const std::vector<balance_result> &hard, const std::vector<balance_result> &normal)
{
    m.four_measured = true;
    int wins[4] = {0, 0, 0, 0};
    for (const balance_result &r : hard)
        if (r.ok && r.finisher >= 0 && r.finisher < 4) {
            wins[r.finisher] += !r.tied;  // a tie is nobody's win
            // A tied game still counts as decided and so pulls the top share down: 10 decided
            // games with 2 ties and 4 wins for the best seat give 40%, not 50%.
            m.four_decided++;
        }
    // While top_seat is negative the first seat is taken even with no wins; after that the strict
    // comparison keeps the lower seat on equal wins. Wins of 3, 5, 5, 2 give seat 1 with 5.
    for (int p = 0; p < 4; p++)
        if (m.top_seat < 0 || wins[p] > m.top_wins) {
            m.top_seat = p;
            m.top_wins = wins[p];
        }
    m.top_share = m.four_decided > 0 ? 100.0 * m.top_wins / m.four_decided : -1;
    std::vector<int> ticks;
    long deaths = 0, death_games = 0, bombs = 0, contact = 0, moving = 0;
    for (const balance_result &r : normal) {
        if (!r.ok)
            continue;
        m.normal_games++;
        ticks.push_back(r.ticks);
        deaths += r.deaths;
        // Counts games with at least one death, not deaths. Four games with 0, 2, 1 and 3 deaths
        // give 1.5 deaths per game and 75% death games.
        death_games += r.deaths > 0;
        bombs += r.bombs;
        contact += r.contact_ticks;
        moving += r.moving_ticks;
    }
    // The -1 for no games is raised to 0 here, so this figure prints as 0 and not as a dash.
    m.normal_median_ticks = std::max(0, median(ticks));
    if (m.normal_games > 0) {
        m.deaths_per_game = (double)deaths / m.normal_games;
        m.death_games = 100.0 * death_games / m.normal_games;
        m.bombs_per_game = (double)bombs / m.normal_games;
    }
    // Ticks are pooled over the games, so long games weigh more: 10 of 100 and 90 of 300 make 100
    // / 400 = 25%, where the mean of the two rates would be 20%.
    m.contact = moving > 0 ? 100.0 * contact / moving : 0;
}

// by_entry: the games from each entry; a win is seat's own, or seat 1's
// (-1).
void entry_figures(mode_figures &m, const std::vector<std::vector<balance_result>> &by_entry, bool by_seat)
{
    m.entries_measured = true;
    m.entry_ticks.assign(by_entry.size(), -1);
    int fastest = -1, slowest = -1;
    // One entry without a win, or no entries at all, makes the spread unknown.
    bool all = !by_entry.empty();
    for (size_t seat = 0; seat < by_entry.size(); seat++) {
        std::vector<int> ticks;
        for (const balance_result &r : by_entry[seat])
            if (r.ok && r.finisher == (by_seat ? (int)seat : 0))
                ticks.push_back(r.ticks);
        m.entry_ticks[seat] = median(ticks);
        // The loop goes on after a winless entry, so the others still get their medians.
        if (m.entry_ticks[seat] < 0) {
            all = false;
            continue;
        }
        if (fastest < 0 || m.entry_ticks[seat] < fastest)
            fastest = m.entry_ticks[seat];
        slowest = std::max(slowest, m.entry_ticks[seat]);
    }
    // How much longer the slowest entry takes than the fastest: medians of 400, 500 and 600 ticks
    // give (600 - 400) / 400 = 50%. A fastest median of 0 also ends as -1, which avoids the
    // division.
    m.entry_spread = all && fastest > 0 ? 100.0 * (slowest - fastest) / fastest : -1;
}

std::string format(const char *fmt, double v)
{
    char buf[64];
    snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// A negative value means there is no figure. The text shows a dash for it, and the JSON helpers
// write null.
std::string or_dash(int v) { return v < 0 ? "-" : std::to_string(v); }
std::string or_dash(double v, const char *fmt) { return v < 0 ? "-" : format(fmt, v); }
std::string json_number(double v, const char *fmt = "%.1f") { return v < 0 ? "null" : format(fmt, v); }
std::string json_int(int v) { return v < 0 ? "null" : std::to_string(v); }

std::string json_string(const std::string &s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\')
            out += '\\', out += (char)c;
        else if (c < 0x20)
            out += format("\\u%04x", c);
        else
            out += (char)c;
    }
    return out + "\"";
}

}  // namespace

// BOMBERDASH goes before RACE when both have tapes. Without either the answer is VERSUS, even if
// the level has no tape there.
int balance_level_main_mode(const balance_level &l)
{
    for (int mode : {BOMBERDASH, RACE})
        if (l.taped_players[mode] != 0)
            return mode;
    return VERSUS;
}

const char *balance_mode_name(int mode) { return mode >= 0 && mode < 5 ? mode_names[mode] : "?"; }

// Ignores case; an unknown name gives -1, which balance_mode_name would show as "?".
int balance_mode_of(const std::string &name)
{
    for (int m = 0; m < 5; m++)
        if (strcasecmp(name.c_str(), mode_names[m]) == 0)
            return m;
    return -1;
}

// First step of the run: the results of these probes go to balance_take_probes, which fills
// entry_seeds for balance_plan, whose own results go to balance_figures. RACE needs no probes
// because its entry games choose the seat directly.
std::vector<balance_game> balance_probes(const std::vector<balance_level> &levels, const balance_counts &counts)
{
    std::vector<balance_game> probes;
    for (const balance_level &l : levels)
        for (int mode : l.modes) {
            if (!has_entry_games(mode) || mode == RACE || !wanted(l, mode, counts, 'e', 0))
                continue;
            // With 4 entries and 30 probes each this is 120 games; 20 entries would ask for 600
            // and are held at 400. balance_take_probes repeats this sum and the mode test above,
            // and all of it must stay equal.
            const int n = std::min(400, probes_per_entry(mode, counts) * (int)l.entries.size());
            for (int k = 0; k < n; k++) {
                balance_game g;
                g.pack = l.scratch_pack;
                g.mode = mode;
                g.seats[0] = COMPUTER_HARD;
                g.seed = seed_of(k);
                // Just ok, start_x and start_y are read from a probe, so it is given no ticks to
                // play.
                g.max_ticks = 0;
                probes.push_back(g);
            }
        }
    return probes;
}

void balance_take_probes(std::vector<balance_level> &levels, const balance_counts &counts,
                         const std::vector<balance_result> &results)
{
    // Runs on across levels and modes, since results are matched to probes purely by position.
    size_t next = 0;
    for (balance_level &l : levels)
        for (int mode : l.modes) {
            if (!has_entry_games(mode) || mode == RACE || !wanted(l, mode, counts, 'e', 0))
                continue;
            // Replaces seeds from an earlier call, so taking probes twice does not double them.
            l.entry_seeds[mode].assign(l.entries.size(), {});
            const int n = std::min(400, probes_per_entry(mode, counts) * (int)l.entries.size());
            for (int k = 0; k < n; k++, next++) {
                // next still advances past a failed probe, which keeps the later ones aligned. The
                // entry merely ends up with fewer seeds.
                if (next >= results.size() || !results[next].ok)
                    continue;
                // A start that matches no entry is dropped. Seeds are kept in probe order, and
                // each_game later uses the first entry_games of them.
                for (size_t e = 0; e < l.entries.size(); e++)
                    if (l.entries[e].first == results[next].start_x && l.entries[e].second == results[next].start_y)
                        l.entry_seeds[mode][e].push_back(seed_of(k));
            }
        }
}

// Result i must belong to game i of this list, because balance_figures walks the same order again
// without any key.
std::vector<balance_game> balance_plan(const std::vector<balance_level> &levels, const balance_counts &counts)
{
    std::vector<balance_game> games;
    for (const balance_level &l : levels)
        for (int mode : l.modes)
            each_game(l, mode, counts, [&](const balance_game &g, char, int, int) { games.push_back(g); });
    return games;
}

std::vector<level_figures> balance_figures(const std::vector<balance_level> &levels, const balance_counts &counts,
                                           const std::vector<balance_result> &results)
{
    std::vector<level_figures> out;
    size_t next = 0;
    for (const balance_level &l : levels) {
        level_figures lf;
        lf.level = l;
        for (int mode : l.modes) {
            std::vector<balance_result> alone[5], hard, normal, pair;
            // Sized to match what each_game passes as which for 'e' games: a seat in RACE, an
            // entry index elsewhere.
            std::vector<std::vector<balance_result>> seats(mode == RACE ? 4 : l.entries.size());
            each_game(l, mode, counts, [&](const balance_game &, char kind, int which, int) {
                // A list that ends early is filled up with default results instead of being read
                // past its end.
                const balance_result r = next < results.size() ? results[next] : balance_result();
                next++;
                if (kind == 'a')
                    alone[which].push_back(r);
                else if (kind == 'e')
                    seats[which].push_back(r);
                else if (kind == 'f')
                    (which == COMPUTER_HARD ? hard : normal).push_back(r);
                else
                    pair.push_back(r);
            });
            mode_figures m;
            m.mode = mode;
            for (int s = COMPUTER_EASY; s <= COMPUTER_EXPERT; s++)
                m.alone[s] = wins_of(alone[s], mode == COOP ? 4 : 0);
            // The same tests as in each_game, so the measured flags stay unset for kinds that were
            // not played and the printers leave them out.
            if (has_entry_games(mode) && wanted(l, mode, counts, 'e', 0))
                entry_figures(m, seats, mode == RACE);
            if (has_four_games(mode) && wanted(l, mode, counts, 'f', COMPUTER_HARD))
                four_figures(m, hard, normal);
            if (mode == COOP && wanted(l, mode, counts, 'p', 0)) {
                m.pair_measured = true;
                m.pair = wins_of(pair, 4);
            }
            lf.modes.push_back(m);
        }
        // Size, diamonds, tape figures and violations are not filled in here; they keep their
        // defaults until the caller sets them.
        out.push_back(lf);
    }
    return out;
}

std::string balance_text(const std::vector<level_figures> &figures)
{
    std::string out;
    auto line = [&](const std::string &s) { out += s + "\n"; };
    for (size_t i = 0; i < figures.size(); i++) {
        const level_figures &f = figures[i];
        line(f.level.path + "  " + std::to_string(f.width) + " x " + std::to_string(f.height) + ", " +
             std::to_string(f.diamonds) + " diamonds");
        line("  mode         EASY      NORMAL    HARD      EXPERT    HARD/tape  entries               spread  top seat  "
             "4 NORMAL: ticks deaths died  bombs contact");
        for (const mode_figures &m : f.modes) {
            char buf[512];
            snprintf(buf, sizeof buf, "  %-11s", balance_mode_name(m.mode));
            std::string row = buf;
            for (int s = COMPUTER_EASY; s <= COMPUTER_EXPERT; s++) {
                const strength_figures &a = m.alone[s];
                // The test also guards the division. Whole-number division cuts the rate: 2 of 3
                // shows as 66%, while the JSON has 66.7.
                if (a.games == 0)
                    snprintf(buf, sizeof buf, "   - -    ");  // not played (the quick check)
                else
                    snprintf(buf, sizeof buf, "%3d%% %-5s", 100 * a.wins / a.games, or_dash(a.median_ticks).c_str());
                row += buf;
            }
            snprintf(buf, sizeof buf, "%-11s", or_dash(m.hard_to_tape, "%.2f").c_str());
            row += buf;
            std::string entries;
            if (m.entries_measured)
                for (size_t seat = 0; seat < m.entry_ticks.size(); seat++)
                    entries += (seat ? " " : "") + or_dash(m.entry_ticks[seat]);
            // "never" stands for a spread of -1, usually an entry without a win. The string made
            // by format lives until snprintf returns, so its c_str() is valid here. A long entries
            // list is not cut and pushes the later columns right.
            snprintf(buf, sizeof buf, "%-22s%-8s", entries.c_str(),
                     m.entries_measured ? (m.entry_spread < 0 ? "never" : format("%.0f%%", m.entry_spread).c_str()) : "");
            row += buf;
            if (m.four_measured) {
                snprintf(buf, sizeof buf, "%-10s%-16d%-7.1f%-6s%-6.1f%.0f%%",
                         m.top_share < 0 ? "-" : format("%.0f%%", m.top_share).c_str(), m.normal_median_ticks,
                         m.deaths_per_game, format("%.0f%%", m.death_games).c_str(), m.bombs_per_game, m.contact);
                row += buf;
            }
            if (m.pair_measured) {
                snprintf(buf, sizeof buf, "two HARD together: %d%% %s", m.pair.games ? 100 * m.pair.wins / m.pair.games : 0,
                         or_dash(m.pair.median_ticks).c_str());
                row += buf;
            }
            while (!row.empty() && row.back() == ' ')
                row.pop_back();
            line(row);
        }
        if (f.checked)
            line(f.violations.empty() ? "  inside the thresholds" : "  outside the thresholds:");
        for (const std::string &v : f.violations)
            line("    " + v);
        // The pack's curve after its last level.
        const bool last = i + 1 == figures.size() || figures[i + 1].level.pack != f.level.pack;
        if (!last)
            continue;
        // Walks back to the pack's first level. This relies on the levels of a pack standing next
        // to each other; a split pack would get several curves.
        size_t first = i;
        while (first > 0 && figures[first - 1].level.pack == f.level.pack)
            first--;
        if (i == first)
            continue;
        // The modes come from the pack's last level. A level without that mode, or without EASY
        // games in it, shows a dash, as in "90 - 60" for three levels.
        for (const mode_figures &last_mode : f.modes) {
            std::string curve = std::string("curve of ") + f.level.pack + ", EASY alone in " +
                                balance_mode_name(last_mode.mode) + ":";
            for (size_t j = first; j <= i; j++) {
                std::string rate = " -";
                for (const mode_figures &m : figures[j].modes)
                    if (m.mode == last_mode.mode && m.alone[COMPUTER_EASY].games > 0)
                        rate = " " + std::to_string(100 * m.alone[COMPUTER_EASY].wins / m.alone[COMPUTER_EASY].games);
                curve += rate;
            }
            line(curve);
        }
    }
    return out;
}

// One object without a line break at the end, so the caller decides how levels are separated.
std::string balance_json(const level_figures &f)
{
    std::string o = "{\"level\":" + json_string(f.level.path) + ",\"pack\":" + json_string(f.level.pack) +
                    ",\"number\":" + std::to_string(f.level.level) + ",\"hash\":" + json_string(f.level.hash) + ",\"width\":" + std::to_string(f.width) +
                    ",\"height\":" + std::to_string(f.height) + ",\"diamonds\":" + std::to_string(f.diamonds) +
                    ",\"modes\":{";
    for (size_t k = 0; k < f.modes.size(); k++) {
        const mode_figures &m = f.modes[k];
        o += (k ? "," : "") + json_string(balance_mode_name(m.mode)) + ":{\"alone\":{";
        for (int s = COMPUTER_EASY; s <= COMPUTER_EXPERT; s++) {
            const strength_figures &a = m.alone[s];
            o += std::string(s > COMPUTER_EASY ? "," : "") + "\"" + strength_names[s] + "\":{\"games\":" +
                 std::to_string(a.games) + ",\"wins\":" + std::to_string(a.wins) +
                 ",\"win_rate\":" + json_number(a.games ? 100.0 * a.wins / a.games : 0) +
                 ",\"median_ticks\":" + json_int(a.median_ticks) + "}";
        }
        o += "},\"tape_ticks\":" + json_int(m.tape_ticks) + ",\"hard_to_tape\":" + json_number(m.hard_to_tape, "%.3f");
        if (m.entries_measured) {
            o += ",\"entry_ticks\":[";
            for (size_t seat = 0; seat < m.entry_ticks.size(); seat++)
                o += (seat ? "," : "") + json_int(m.entry_ticks[seat]);
            o += "],\"entry_spread\":" + json_number(m.entry_spread);
        }
        // The seat is counted from 0 inside and from 1 in the output. This block and those for
        // entries and the pair are absent when not measured, so a reader must treat their keys as
        // optional.
        if (m.four_measured)
            o += ",\"four_hard\":{\"decided\":" + std::to_string(m.four_decided) + ",\"top_seat\":" +
                 std::to_string(m.top_seat + 1) + ",\"top_wins\":" + std::to_string(m.top_wins) +
                 ",\"top_share\":" + json_number(m.top_share) + "},\"four_normal\":{\"games\":" +
                 std::to_string(m.normal_games) + ",\"median_ticks\":" + std::to_string(m.normal_median_ticks) +
                 ",\"deaths_per_game\":" + json_number(m.deaths_per_game, "%.2f") +
                 ",\"death_games\":" + json_number(m.death_games) + ",\"bombs_per_game\":" +
                 json_number(m.bombs_per_game, "%.2f") + ",\"contact\":" + json_number(m.contact) + "}";
        if (m.pair_measured)
            o += ",\"two_hard\":{\"games\":" + std::to_string(m.pair.games) + ",\"wins\":" +
                 std::to_string(m.pair.wins) + ",\"median_ticks\":" + json_int(m.pair.median_ticks) + "}";
        o += "}";
    }
    o += "}";
    // An empty list means checked with nothing found; a missing key means the level was not
    // checked.
    if (f.checked) {
        o += ",\"violations\":[";
        for (size_t k = 0; k < f.violations.size(); k++)
            o += (k ? "," : "") + json_string(f.violations[k]);
        o += "]";
    }
    return o + "}";
}
