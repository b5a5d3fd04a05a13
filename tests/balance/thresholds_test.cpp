// The thresholds on figures made by hand: each one missed by a little is
// named, met exactly is not, and the quick margin lets a little through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/computer/computer.h"
#include "engine/objects.h"
#include "thresholds.h"

namespace {

// Checks the rules of balance_check() on figures filled in by hand, so no game has to be played.
// arena() builds a level that just passes, a test then moves single figures through bomber() or
// the level's tape counts, and violations() runs the check and returns all complaints as text. The
// tests compare that whole list, so an extra complaint fails them as surely as one that does not
// come.
strength_figures won(int wins, int games, int ticks)
{
    strength_figures s;
    s.games = games;
    s.wins = wins;
    // With no wins the ticks argument is ignored and the median is -1, the mark the measured
    // figures use too.
    s.median_ticks = wins > 0 ? ticks : -1;
    return s;
}

// An arena of a pack, meant for BOMBERDASH with four players, whose figures
// sit on every threshold.
level_figures arena(const char *pack = "arenas", int number = 1)
{
    level_figures f;
    f.level.pack = pack;
    f.level.level = number;
    // The bits are player counts, bit n - 1 for n players: SPEEDRUN has a tape for one, BOMBERDASH
    // for one and for four.
    f.level.taped_players[SPEEDRUN] = 1;
    f.level.taped_players[BOMBERDASH] = 1 | 8;
    mode_figures s;
    s.mode = SPEEDRUN;
    for (int st = 1; st <= 4; st++)
        s.alone[st] = won(10, 10, 150);
    mode_figures b;
    b.mode = BOMBERDASH;
    b.alone[COMPUTER_EASY] = won(10, 10, 500);
    // 9 of 10 is 90 %, exactly the least that is accepted.
    b.alone[COMPUTER_NORMAL] = won(9, 10, 400);
    b.alone[COMPUTER_HARD] = b.alone[COMPUTER_EXPERT] = won(10, 10, 300);
    b.entries_measured = true;
    // The slowest entry takes 20 ticks more than the fastest, 10 % of 200. The check reads
    // entry_spread, so the tests change that field and leave these ticks alone.
    b.entry_ticks = {200, 205, 210, 215, 220};
    b.entry_spread = 10;
    b.four_measured = true;
    b.four_decided = 10;
    b.top_seat = 2;
    b.top_wins = 6;
    // 6 of the 10 decided games. The share is a field of its own and does not follow when a test
    // changes the wins or the decided games.
    b.top_share = 60;
    b.normal_games = 10;
    b.normal_median_ticks = 300;
    // A percentage, like contact, and not a number of games: only 10 were played.
    b.death_games = 50;
    b.contact = 10;
    // The order matters: bomber() and the cases below reach the modes by index, SPEEDRUN at 0 and
    // BOMBERDASH at 1.
    f.modes = {s, b};
    return f;
}

// Returns the second slot whatever its mode is; the RACE and COOP cases use it to change the mode
// itself.
mode_figures &bomber(level_figures &f) { return f.modes[1]; }

// Takes the pack by value because the check writes into it, so a test can check the same figures
// twice with different margins. All levels go in together, since the win rates are also judged
// along the pack. An entry reads "arenas/1: " and then the message.
std::vector<std::string> violations(std::vector<level_figures> pack, const balance_margin &m = balance_exact)
{
    balance_check(pack, m);
    std::vector<std::string> all;
    for (const level_figures &f : pack)
        for (const std::string &v : f.violations)
            all.push_back(f.level.pack + "/" + std::to_string(f.level.level) + ": " + v);
    return all;
}

}  // namespace

TEST(BalanceThresholds, FiguresOnTheThresholdsPass)
{
    // EASY wins 100 % here, far above the 45 % allowed at the last level of a pack, so this also
    // shows that a pack of one level is not held to that limit.
    EXPECT_EQ(violations({arena()}), std::vector<std::string>{});
    EXPECT_EQ(balance_main_mode(arena()), BOMBERDASH);
}

TEST(BalanceThresholds, EachFigureJustPastItsThresholdIsNamed)
{
    struct miss_case {
        const char *name;
        std::function<void(level_figures &)> change;
        std::string named;
    } cases[] = {
        {"normal", [](level_figures &f) { bomber(f).alone[COMPUTER_NORMAL] = won(8, 10, 400); },
         "NORMAL's win rate alone in BOMBERDASH is 80.0, wants >= 90.0"},
        {"route", [](level_figures &f) { f.modes[0].alone[COMPUTER_HARD].median_ticks = 149; },
         "HARD's SPEEDRUN route (ticks) is 149.0, wants >= 150.0"},
        {"no route", [](level_figures &f) { f.modes[0].alone[COMPUTER_HARD] = won(0, 10, 0); },
         "HARD never wins SPEEDRUN alone"},
        {"spread", [](level_figures &f) { bomber(f).entry_spread = 10.5; },
         "BOMBERDASH entry spread (%) is 10.5, wants <= 10.0"},
        {"entry never wins", [](level_figures &f) { bomber(f).entry_spread = -1; },
         "BOMBERDASH entry spread (%): an entry never won"},
        {"top seat", [](level_figures &f) { bomber(f).top_share = 70; },
         "BOMBERDASH: share of the four HARD games the top seat wins (%) is 70.0, wants <= 60.0"},
        {"nobody finishes", [](level_figures &f) { bomber(f).four_decided = 0; },
         "BOMBERDASH: four HARD players never finish"},
        {"short game", [](level_figures &f) { bomber(f).normal_median_ticks = 299; },
         "BOMBERDASH: four NORMAL players' median game (ticks) is 299.0, wants >= 300.0"},
        {"no deaths", [](level_figures &f) { bomber(f).death_games = 40; },
         "BOMBERDASH: games with a death (%) is 40.0, wants >= 50.0"},
        {"no contact", [](level_figures &f) { bomber(f).contact = 9.9; },
         "BOMBERDASH: ticks with players near each other (%) is 9.9, wants >= 10.0"},
    };
    for (const miss_case &c : cases) {
        // A fresh arena for each case keeps the changes from adding up. Since everything else sits
        // on its threshold, exactly one message may appear.
        level_figures f = arena();
        c.change(f);
        EXPECT_EQ(violations({f}), std::vector<std::string>{"arenas/1: " + c.named}) << c.name;
    }
}

TEST(BalanceThresholds, OnlyModesMeantForSeveralPlayersAreHeldToFairness)
{
    level_figures f = arena();
    bomber(f).entry_spread = 500;
    bomber(f).normal_median_ticks = 50;
    // Without the bit for four players, the spread of 500 and the median of 50 ticks, both far
    // outside the limits, are not judged.
    f.level.taped_players[BOMBERDASH] = 1;  // a tape for one player only
    EXPECT_EQ(violations({f}), std::vector<std::string>{});
}

TEST(BalanceThresholds, RaceCopiesAndCoopForTwo)
{
    level_figures race = arena();
    race.level.taped_players[BOMBERDASH] = 0;
    race.level.taped_players[RACE] = 1 | 2 | 8;
    bomber(race).mode = RACE;
    // Past the 5 % that RACE allows but within the 10 % of BOMBERDASH, so the complaint shows that
    // the stricter limit applies.
    bomber(race).entry_spread = 6;
    EXPECT_EQ(balance_main_mode(race), RACE);
    EXPECT_EQ(violations({race}), std::vector<std::string>{"arenas/1: RACE entry spread (%) is 6.0, wants <= 5.0"});

    level_figures coop = arena();
    coop.level.taped_players[BOMBERDASH] = 0;
    coop.level.taped_players[COOP] = 2;  // a tape for two, none for one
    mode_figures &c = bomber(coop);
    c.mode = COOP;
    // Entry and four-player figures are marked as not measured, which leaves only the lone player
    // and the pair to be judged.
    c.entries_measured = c.four_measured = false;
    c.pair_measured = true;
    c.pair = won(0, 10, 0);
    c.alone[COMPUTER_HARD] = won(1, 10, 900);
    // A tape for two in COOP does not make it the main mode; VERSUS is the answer even though this
    // level has no VERSUS figures.
    EXPECT_EQ(balance_main_mode(coop), VERSUS);
    EXPECT_EQ(violations({coop}), (std::vector<std::string>{"arenas/1: COOP: one player alone wins a level meant for two",
                                                           "arenas/1: COOP: two HARD players together never win"}));
}

TEST(BalanceThresholds, ThePackCurveFallsInASawTooth)
{
    // EASY's rate over the pack's levels, and what the check says of them.
    struct curve_case {
        // In the first case the rise from 40 to 55 passes because 40 was the lowest rate so far.
        // In the second, 75 to 95 is named because level 3 had already been down at 70.
        std::vector<int> easy;
        std::vector<std::string> named;
    } cases[] = {
        {{100, 90, 70, 80, 60, 40, 55, 30}, {}},
        {{100, 90, 70, 75, 95, 30}, {"arenas/5: EASY wins 95 % here, 20 points more than at the level before, which was "
                                     "not the pack's hardest so far"}},
        {{80, 60, 40}, {"arenas/1: EASY's win rate at the pack's first level is 80.0, wants >= 85.0"}},
        {{100, 80, 50}, {"arenas/3: EASY's win rate at the pack's last level is 50.0, wants <= 45.0"}},
    };
    for (const curve_case &c : cases) {
        std::vector<level_figures> pack;
        for (size_t i = 0; i < c.easy.size(); i++) {
            level_figures f = arena("arenas", (int)i + 1);
            // Out of 100 games, so the number of wins is also the percentage. NORMAL wins
            // everything, which keeps its own threshold out of the result.
            bomber(f).alone[COMPUTER_EASY] = won(c.easy[i], 100, 600);
            bomber(f).alone[COMPUTER_NORMAL] = won(100, 100, 400);
            pack.push_back(f);
        }
        EXPECT_EQ(violations(pack), c.named);
    }
    // Two packs side by side have a curve each.
    std::vector<level_figures> two = {arena("a", 1), arena("a", 2), arena("b", 1), arena("b", 2)};
    // The second level of each pack is its last and must not exceed 45 %; arena()'s 100 % would be
    // named.
    bomber(two[1]).alone[COMPUTER_EASY] = won(40, 100, 600);
    bomber(two[3]).alone[COMPUTER_EASY] = won(40, 100, 600);
    EXPECT_EQ(violations(two), std::vector<std::string>{});
}

TEST(BalanceThresholds, TheQuickMarginLetsALittleThrough)
{
    level_figures f = arena();
    bomber(f).alone[COMPUTER_NORMAL] = won(3, 4, 400);   // 75 %
    bomber(f).normal_median_ticks = 280;
    bomber(f).entry_spread = 15;
    EXPECT_EQ(violations({f}, balance_quick), std::vector<std::string>{});
    // The exact check names all three: 75 % against 90, 280 ticks against 300 and a spread of 15
    // against 10.
    EXPECT_EQ(violations({f}).size(), 3u);
    bomber(f).alone[COMPUTER_NORMAL] = won(1, 4, 400);   // 25 %
    // Only the win rate changed, so the one complaint is about it; the other two figures still
    // pass within the margin.
    EXPECT_EQ(violations({f}, balance_quick).size(), 1u);
}
