// The thresholds; see thresholds.h and docs/balance.md.
#include "thresholds.h"

#include <cstdio>

#include "engine/computer/computer.h"
#include "engine/objects.h"

namespace {

// The thresholds themselves.
const double first_level_easy = 85;   // EASY's win rate at a pack's first level, at least
const double last_level_easy = 45;    // and at its last, at most
const double easier_step = 15;        // a level more this much easier than the one before follows a new hardest
const double normal_wins = 90;        // NORMAL alone, every level
const double speedrun_ticks = 150;    // HARD alone's SPEEDRUN route
const double entry_spread = 10;       // % of play time between the fastest and the slowest entry
const double race_copy_spread = 5;    // % between the copies of a RACE
const double top_seat = 60;           // % of the four HARD games one seat wins, at most
const double arena_ticks = 300;       // four NORMAL players' median BOMBERDASH game
const double arena_death_games = 50;  // % of those games with a death
const double arena_contact = 10;      // % of their ticks with two players near each other

// Wins in percent: 3 of 4 gives 75. Without games the rate is 0, which avoids the division and
// fails a lower bound such as normal_wins.
double rate(const strength_figures &s) { return s.games > 0 ? 100.0 * s.wins / s.games : 0; }

// Null when the level has no figures for the mode, so callers test for it. The pointer leads into
// f.modes and holds only while that vector is unchanged.
const mode_figures *mode_of(const level_figures &f, int mode)
{
    for (const mode_figures &m : f.modes)
        if (m.mode == mode)
            return &m;
    return nullptr;
}

// taped_players holds a bit mask per mode, with bit 0 for a tape of one player. Masking that bit
// out leaves the tapes for more: 1 gives false, 2 and 3 give true.
bool for_several(const level_figures &f, int mode) { return (f.level.taped_players[mode] & ~1) != 0; }

// Compares figures of one level with thresholds and appends what fails to its violations. The
// margin only loosens the comparison; the message names the plain threshold.
struct checker {
    level_figures &f;
    const balance_margin &m;

    void miss(const std::string &what, double value, const char *op, double threshold)
    {
        char buf[300];
        snprintf(buf, sizeof buf, "%s is %.1f, wants %s %.1f", what.c_str(), value, op, threshold);
        f.violations.push_back(buf);
    }
    // With balance_quick a threshold of 90 fails only below 65, with balance_exact below 90.
    // Hitting the limit passes.
    void at_least_points(const std::string &what, double v, double t)
    {
        if (v < t - m.points)
            miss(what, v, ">=", t);
    }
    void at_most_points(const std::string &what, double v, double t)
    {
        if (v > t + m.points)
            miss(what, v, "<=", t);
    }
    // The margin is a share here: 150 ticks with a share of 0.1 fails below 135.
    void at_least_ticks(const std::string &what, double v, double t)
    {
        if (v < t * (1 - m.share))
            miss(what, v, ">=", t);
    }
    // A negative spread marks an entry that never won. The share counts twice, as a part of the
    // threshold and as percentage points: a threshold of 10 with a share of 0.1 allows 10 * 1.1 +
    // 10 = 21, and with a share of 0 exactly 10.
    void at_most_spread(const std::string &what, double v, double t)
    {
        if (v < 0)
            f.violations.push_back(what + ": an entry never won");
        else if (v > t * (1 + m.share) + m.share * 100)
            miss(what, v, "<=", t);
    }
};

void check_level(level_figures &f, const balance_margin &margin)
{
    checker c{f, margin};
    const int main = balance_main_mode(f);
    // A mode without figures is passed over here without a violation.
    if (const mode_figures *mm = mode_of(f, main))
        c.at_least_points(std::string("NORMAL's win rate alone in ") + balance_mode_name(main),
                          rate(mm->alone[COMPUTER_NORMAL]), normal_wins);
    if (const mode_figures *s = mode_of(f, SPEEDRUN)) {
        // A negative median means that no game was won, so it gets its own message instead of
        // being compared as a tick count.
        const int t = s->alone[COMPUTER_HARD].median_ticks;
        if (t < 0)
            f.violations.push_back("HARD never wins SPEEDRUN alone");
        else
            c.at_least_ticks("HARD's SPEEDRUN route (ticks)", t, speedrun_ticks);
    }
    for (int mode : {VERSUS, RACE, BOMBERDASH}) {
        const mode_figures *x = mode_of(f, mode);
        if (x == nullptr || !for_several(f, mode))
            continue;
        const std::string name = balance_mode_name(mode);
        if (x->entries_measured)
            c.at_most_spread(name + " entry spread (%)", x->entry_spread, mode == RACE ? race_copy_spread : entry_spread);
        if (x->four_measured) {
            // With no game decided there is no top seat to judge, so top_share is left alone.
            if (x->four_decided == 0)
                f.violations.push_back(name + ": four HARD players never finish");
            else
                c.at_most_points(name + ": share of the four HARD games the top seat wins (%)", x->top_share, top_seat);
        }
        if (mode == BOMBERDASH && x->four_measured) {
            c.at_least_ticks("BOMBERDASH: four NORMAL players' median game (ticks)", x->normal_median_ticks, arena_ticks);
            c.at_least_points("BOMBERDASH: games with a death (%)", x->death_games, arena_death_games);
            c.at_least_points("BOMBERDASH: ticks with players near each other (%)", x->contact, arena_contact);
        }
    }
    // A COOP level with a tape for two and none for one needs both players.
    const mode_figures *co = mode_of(f, COOP);
    // Runs for a mask of 2 but not of 3, where a tape for one player shows that the level can be
    // won alone.
    if (co != nullptr && for_several(f, COOP) && !(f.level.taped_players[COOP] & 1)) {
        // A single win is enough; the margin plays no part in the COOP checks.
        if (co->alone[COMPUTER_HARD].wins > 0 || co->alone[COMPUTER_EXPERT].wins > 0)
            f.violations.push_back("COOP: one player alone wins a level meant for two");
        if (co->pair.wins == 0)
            f.violations.push_back("COOP: two HARD players together never win");
    }
}

// first and last are both inclusive and must span levels of one pack. A pack of one level has no
// curve: its only rate would have to be at least 85 and at most 45 at once.
void check_curve(std::vector<level_figures> &figures, size_t first, size_t last, const balance_margin &margin)
{
    if (last == first)
        return;
    std::vector<double> easy;
    for (size_t i = first; i <= last; i++) {
        const mode_figures *mm = mode_of(figures[i], balance_main_mode(figures[i]));
        // A level without figures for its main mode counts as 0 %, which keeps easy[i] in step
        // with figures[first + i].
        easy.push_back(mm ? rate(mm->alone[COMPUTER_EASY]) : 0);
    }
    checker head{figures[first], margin};
    head.at_least_points("EASY's win rate at the pack's first level", easy.front(), first_level_easy);
    checker tail{figures[last], margin};
    tail.at_most_points("EASY's win rate at the pack's last level", easy.back(), last_level_easy);
    double hardest = easy[0];
    for (size_t i = 1; i < easy.size(); i++) {
        // hardest is the lowest rate up to level i - 1, so this holds when that level set or
        // equalled it. For 90, 60, 80 the rise of 20 is allowed, as 60 was a new low. For 90, 60,
        // 70, 88 the last rise of 18 is a violation, since 70 was not the low and 18 is above 15.
        const bool after_new_hardest = easy[i - 1] <= hardest;
        if (!after_new_hardest && easy[i] - easy[i - 1] > easier_step + margin.points) {
            char buf[200];
            snprintf(buf, sizeof buf, "EASY wins %.0f %% here, %.0f points more than at the level before, which was not "
                     "the pack's hardest so far", easy[i], easy[i] - easy[i - 1]);
            figures[first + i].violations.push_back(buf);
        }
        if (easy[i] < hardest)
            hardest = easy[i];
    }
}

}  // namespace

int balance_main_mode(const level_figures &f) { return balance_level_main_mode(f.level); }

void balance_check(std::vector<level_figures> &figures, const balance_margin &m)
{
    // This loop must be finished before the curves are checked: it clears the old lists, and
    // check_curve appends to the new ones.
    for (level_figures &f : figures) {
        f.violations.clear();
        f.checked = true;
        check_level(f, m);
    }
    // Each run of neighbours with the same pack is one curve: packs a, a, b give the ranges 0 to 1
    // and 2 to 2. Levels of a pack that are not adjacent would be judged as separate packs.
    for (size_t first = 0; first < figures.size();) {
        size_t last = first;
        while (last + 1 < figures.size() && figures[last + 1].level.pack == figures[first].level.pack)
            last++;
        check_curve(figures, first, last, m);
        first = last + 1;
    }
}
