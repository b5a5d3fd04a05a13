// korvadel-balance's games on fixture levels whose figures are known: one
// entry plainly nearer the exit, an arena whose players must meet in its
// middle, and a level nobody can win.
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "engine/computer/computer.h"
#include "engine/objects.h"
#include "figures.h"
#include "level_files.h"
#include "pool.h"
#include "report_file.h"
#include "support/test_dirs.h"
#include "thresholds.h"

namespace {

// Plays computer games on small fixture levels and compares the figures with what each map's shape
// demands. Level paths go through measure(), which copies the levels, plays probe games and then
// the planned games, and condenses the results into one level_figures per level; mode() then picks
// out a single mode. Where a test also wants the verdict of the thresholds, it passes a copy of
// the figures to balance_check() and reads the violations left in it. The report test works
// differently: it writes JSON lines by hand and compares the problems that
// balance_report_problems() returns.
std::string fixture(const char *name) { return source_dir() + "/tests/balance/fixtures/" + name + "/level1.lev"; }

// The figures of the fixture levels in modes, from a scratch copy; the
// working directory is as before afterwards. taped, when given, stands for
// the player counts of each mode's tapes (a bit per count), and checked_only
// plays the quick check's games alone.
std::vector<level_figures> measure(const std::vector<std::string> &paths, const std::vector<int> &modes, int games,
                                   const int *taped = nullptr, bool checked_only = false)
{
    char cwd[4096];
    EXPECT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::vector<level_input> inputs;
    std::string why;
    for (const std::string &p : paths)
        EXPECT_TRUE(balance_find_levels(p, &inputs, &why)) << why;
    // Declared outside the block because the scratch copy ends with the block, before the working
    // directory is restored; only the figures outlive it.
    std::vector<level_figures> figures;
    {
        scratch_levels scratch;
        EXPECT_TRUE(scratch.make(inputs, "/nonexistent", modes, &why)) << why;
        balance_counts counts;
        counts.games = games;
        counts.entry_games = 1;
        counts.checked_only = checked_only;
        // The counts have to be in the levels before the probes and the plan are built from them.
        // A caller's array needs five entries, one per mode; with a null taped the inner loop
        // never runs and the levels keep the counts they came with.
        for (balance_level &l : scratch.levels)
            for (int m = 0; taped != nullptr && m < 5; m++)
                l.taped_players[m] = taped[m];
        // The probe games are listed, played and taken in before balance_plan() sees the same
        // levels. Keep this order, since the plan is built from the levels and counts as they
        // stand after the probes.
        balance_take_probes(scratch.levels, counts, balance_run_all(balance_probes(scratch.levels, counts), 2, false));
        const std::vector<balance_game> plan = balance_plan(scratch.levels, counts);
        const std::vector<balance_result> results = balance_run_all(plan, 2, false);
        // The plan itself is not passed on, so levels and counts must still be the ones it was
        // built from when the results are condensed.
        figures = balance_figures(scratch.levels, counts, results);
        for (level_figures &f : figures)
            scratch.describe(&f);
    }
    // The path saved at the top is used here, so later tests in the same process start from the
    // directory they expect.
    EXPECT_EQ(chdir(cwd), 0);
    return figures;
}

// Searches by mode number, so the order in which a test lists its modes does not matter. The
// reference points into f, which therefore has to outlive it; the tests keep the vector in a local
// variable for that.
const mode_figures &mode(const level_figures &f, int m)
{
    for (const mode_figures &x : f.modes)
        if (x.mode == m)
            return x;
    // Static, so that the reference returned on failure stays valid. ADD_FAILURE() marks the test
    // as failed without stopping it, and the caller goes on with these default figures.
    static mode_figures none;
    ADD_FAILURE() << "no figures of mode " << m;
    return none;
}

}  // namespace

TEST(BalanceFigures, OneEntryPlainlyNearerShowsInTheSpreadAndTheWinningSeat)
{
    // The exit is two steps from one entry and twenty or more from the others.
    const std::vector<level_figures> f = measure({fixture("near")}, {SPEEDRUN}, 3);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].width, 30);
    EXPECT_EQ(f[0].height, 8);
    EXPECT_EQ(f[0].diamonds, 4);
    const mode_figures &s = mode(f[0], SPEEDRUN);
    ASSERT_TRUE(s.entries_measured);
    ASSERT_EQ(s.entry_ticks.size(), 4u) << "the four entries of the map";
    int fastest = 0;
    for (int seat = 0; seat < 4; seat++) {
        // Each time must exceed the freeze, or the differences compared below would be zero or
        // negative and their ratio would mean nothing.
        ASSERT_GT(s.entry_ticks[seat], balance_freeze_ticks) << "seat " << seat;
        // A strict comparison keeps the lower seat on a tie.
        if (s.entry_ticks[seat] < s.entry_ticks[fastest])
            fastest = seat;
    }
    for (int seat = 0; seat < 4; seat++) {
        if (seat != fastest) {
            // The freeze is the same for every entry and would hide the difference in distance, so
            // it is subtracted from both sides. If the near entry needs 10 ticks after the freeze,
            // each other one must need at least 50.
            EXPECT_GE(s.entry_ticks[seat] - balance_freeze_ticks, 5 * (s.entry_ticks[fastest] - balance_freeze_ticks));
        }
    }
    EXPECT_EQ(fastest, 0) << "the first entry in reading order is the near one";
    EXPECT_GT(s.entry_spread, 40);
    // Four HARD players start at entries the level seed picks: whoever gets
    // the near one wins.
    ASSERT_TRUE(s.four_measured);
    EXPECT_EQ(s.four_decided, 3);
    // Every strength finds the exit alone, the weaker ones later.
    for (int st = COMPUTER_EASY; st <= COMPUTER_EXPERT; st++)
        EXPECT_EQ(s.alone[st].wins, 3) << "strength " << st;
    EXPECT_GT(s.alone[COMPUTER_EASY].median_ticks, s.alone[COMPUTER_HARD].median_ticks);
    // balance_check() writes the violations into its argument, and f is const, so it works on a
    // copy.
    std::vector<level_figures> checked = f;
    balance_check(checked, balance_exact);
    bool named = false;
    for (const std::string &v : checked[0].violations)
        named = named || v.find("HARD's SPEEDRUN route") != std::string::npos;
    EXPECT_TRUE(named) << "a route of a few ticks is too short";
}

// The two modes answer different questions: VERSUS shows how much time the players spend near each
// other, SPEEDRUN whether the four entries are equally far from the exit.
TEST(BalanceFigures, PlayersWhoMustMeetInTheMiddleAreCountedNearEachOther)
{
    // Four arms of equal length lead to the diamonds around the exit.
    const std::vector<level_figures> f = measure({fixture("meet")}, {VERSUS, SPEEDRUN}, 3);
    ASSERT_EQ(f.size(), 1u);
    const mode_figures &v = mode(f[0], VERSUS);
    ASSERT_TRUE(v.four_measured);
    // Equal to the number of games asked for, so no game of four NORMAL players was dropped from
    // the figures.
    EXPECT_EQ(v.normal_games, 3);
    EXPECT_GT(v.contact, 25) << "the players meet at the exit";
    const mode_figures &s = mode(f[0], SPEEDRUN);
    ASSERT_TRUE(s.entries_measured);
    ASSERT_EQ(s.entry_ticks.size(), 4u);
    EXPECT_LE(s.entry_spread, 10) << "the arms to the exit are equally long";
    EXPECT_EQ(v.deaths_per_game, 0);
    EXPECT_GT(v.normal_median_ticks, balance_freeze_ticks);
    EXPECT_EQ(v.alone[COMPUTER_NORMAL].wins, 3);
}

TEST(BalanceFigures, ALevelNobodyCanWinHasNoWinsAndNoTicks)
{
    // The exit is walled in with border.
    const std::vector<level_figures> f = measure({fixture("locked")}, {VERSUS, SPEEDRUN}, 2);
    ASSERT_EQ(f.size(), 1u);
    for (const mode_figures &m : f[0].modes) {
        for (int st = COMPUTER_EASY; st <= COMPUTER_EXPERT; st++) {
            EXPECT_EQ(m.alone[st].games, 2);
            EXPECT_EQ(m.alone[st].wins, 0) << balance_mode_name(m.mode) << " strength " << st;
            // Without a win there is no winning time to take a median of, and -1 marks that. The
            // median of the four NORMAL players below differs: games that run out of time count
            // there with the full limit.
            EXPECT_EQ(m.alone[st].median_ticks, -1);
        }
        EXPECT_EQ(m.entry_spread, -1) << "no entry ever wins";
        EXPECT_EQ(m.four_decided, 0);
        EXPECT_EQ(m.normal_median_ticks, balance_max_ticks) << "every game runs out of time";
    }
    std::vector<level_figures> checked = f;
    // Even the lenient quick margin must not excuse a route that is never finished.
    balance_check(checked, balance_quick);
    bool never = false;
    for (const std::string &v : checked[0].violations)
        never = never || v == "HARD never wins SPEEDRUN alone";
    EXPECT_TRUE(never);
}

TEST(BalanceFigures, TheQuickCheckPlaysTheGamesTheThresholdsReadAndNoOthers)
{
    // VERSUS for four (the main mode), SPEEDRUN for one.
    int taped[5] = {0, 0, 0, 0, 0};
    // Bit n - 1 stands for a tape with n players: 1 is one player and 8 is four, so VERSUS has
    // tapes for both and SPEEDRUN for one alone.
    taped[VERSUS] = 1 | 8;
    taped[SPEEDRUN] = 1;
    const std::vector<level_figures> full = measure({fixture("meet")}, {VERSUS, SPEEDRUN}, 2, taped);
    // Same level, modes, game count and tapes as the full run; only the last argument differs, so
    // any difference in the figures comes from the choice of games.
    const std::vector<level_figures> quick = measure({fixture("meet")}, {VERSUS, SPEEDRUN}, 2, taped, true);
    ASSERT_EQ(full.size(), 1u);
    ASSERT_EQ(quick.size(), 1u);
    const mode_figures &fv = mode(full[0], VERSUS), &qv = mode(quick[0], VERSUS);
    const mode_figures &fs = mode(full[0], SPEEDRUN), &qs = mode(quick[0], SPEEDRUN);
    // Played: EASY and NORMAL in the main mode, its entries and four HARD;
    // HARD's SPEEDRUN route. Each the same figure as in the full report.
    for (int st : {COMPUTER_EASY, COMPUTER_NORMAL}) {
        EXPECT_EQ(qv.alone[st].games, 2) << st;
        EXPECT_EQ(qv.alone[st].wins, fv.alone[st].wins) << st;
        EXPECT_EQ(qv.alone[st].median_ticks, fv.alone[st].median_ticks) << st;
    }
    ASSERT_TRUE(qv.entries_measured);
    EXPECT_EQ(qv.entry_ticks, fv.entry_ticks);
    ASSERT_TRUE(qv.four_measured);
    EXPECT_EQ(qv.four_decided, fv.four_decided);
    EXPECT_EQ(qv.top_share, fv.top_share);
    EXPECT_EQ(qs.alone[COMPUTER_HARD].games, 2);
    EXPECT_EQ(qs.alone[COMPUTER_HARD].median_ticks, fs.alone[COMPUTER_HARD].median_ticks);
    // Not played: what no threshold reads.
    EXPECT_EQ(qv.alone[COMPUTER_HARD].games, 0);
    EXPECT_EQ(qv.alone[COMPUTER_EXPERT].games, 0);
    EXPECT_EQ(qv.normal_games, 0) << "four NORMAL players count only in BOMBERDASH";
    EXPECT_EQ(qs.alone[COMPUTER_EASY].games, 0);
    EXPECT_FALSE(qs.entries_measured) << "SPEEDRUN is meant for one here";
    EXPECT_FALSE(qs.four_measured);
    // The full run did play these games, so the zero in the quick run above comes from the quick
    // check and not from the level.
    EXPECT_GT(fv.normal_games, 0);
    // So the thresholds find the same in both.
    std::vector<level_figures> a = full, b = quick;
    // Compared with the exact margin, because a lenient one could hide a difference between the
    // two runs.
    balance_check(a, balance_exact);
    balance_check(b, balance_exact);
    EXPECT_EQ(a[0].violations, b[0].violations);
}

TEST(BalanceFigures, TheFiguresDoNotDependOnTheOrderOrTheLevelsBeside)
{
    const std::vector<level_figures> alone = measure({fixture("meet")}, {VERSUS}, 2);
    const std::vector<level_figures> both = measure({fixture("locked"), fixture("meet")}, {VERSUS}, 2);
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_EQ(both.size(), 2u);
    // The figures come back in the order of the paths, so "meet" is at index 1 of the second run.
    // Comparing the JSON text covers every figure the report would carry.
    EXPECT_EQ(balance_json(alone[0]), balance_json(both[1]));
}

TEST(BalanceReport, ACommittedReportMustCoverEveryLevelAsItIsNowAndBeInside)
{
    scoped_data_dir dir;
    dir.write("levels/p/level1.lev", "diamonds 1\nlevel 1\n#####\n#E*X#\n#EEE#\n#####\n");
    dir.write("levels/p/level2.lev", "diamonds 1\nlevel 2\n######\n#E*.X#\n#EEE.#\n######\n");
    std::vector<level_input> inputs;
    std::string why;
    ASSERT_TRUE(balance_find_levels(dir.data_path("levels/p"), &inputs, &why)) << why;
    ASSERT_EQ(inputs.size(), 2u);
    // Copied out of the scratch object, because the paths and hashes are needed after it is gone.
    std::vector<balance_level> levels;
    {
        scratch_levels scratch;
        ASSERT_TRUE(scratch.make(inputs, "", {VERSUS}, &why)) << why;
        levels = scratch.levels;
    }
    // The cases below name the report by the relative path "data/r.json", which resolves only from
    // the root of the scratch directory.
    ASSERT_EQ(chdir(dir.root().c_str()), 0);
    const std::string l1 = levels[0].path, l2 = levels[1].path;
    // The last argument is pasted in before the closing brace, so it brings its own leading comma.
    // An empty string leaves the violations field out, which stands for a line that was never
    // checked; an empty list stands for one that passed.
    auto line = [](const std::string &path, const std::string &hash, const char *violations) {
        return "{\"level\":\"" + path + "\",\"hash\":\"" + hash + "\",\"modes\":{}" + violations + "}\n";
    };
    struct report_case {
        std::string text;
        std::vector<std::string> problems;
    } cases[] = {
        {line(l1, levels[0].hash, ",\"violations\":[]") + line(l2, levels[1].hash, ",\"violations\":[]"), {}},
        {line(l1, levels[0].hash, ",\"violations\":[]"), {"r.json: no line for " + l2}},
        {line(l1, "0000000000000000", ",\"violations\":[]") + line(l2, levels[1].hash, ",\"violations\":[]"),
         {"r.json: the line for " + l1 + " was measured on another version of it"}},
        {line(l1, levels[0].hash, "") + line(l2, levels[1].hash, ",\"violations\":[\"x is 1\"]"),
         {"r.json: the line for " + l1 + " was not checked against the thresholds", "r.json: " + l2 + " is outside the thresholds"}},
        {"not json at all\n\"level\":\"\\", {"r.json: no line for " + l1, "r.json: no line for " + l2}},
    };
    for (const report_case &c : cases) {
        dir.write("r.json", c.text);
        SCOPED_TRACE(c.text);
        std::vector<std::string> got = balance_report_problems("data/r.json", levels, true);
        for (std::string &g : got)
            g = g.substr(5);  // "data/"
        EXPECT_EQ(got, c.problems);
        // Without the check only what is not outside the thresholds counts.
        std::vector<std::string> fresh;
        for (const std::string &p : c.problems)
            if (p.find("is outside the thresholds") == std::string::npos)
                fresh.push_back("data/" + p);
        // The prefix is put back because these results are not stripped. For the fourth case only
        // the unchecked line remains expected: that problem is reported with or without the check,
        // while the level outside the thresholds is not.
        EXPECT_EQ(balance_report_problems("data/r.json", levels, false), fresh);
    }
    // An unreadable report gives one problem for the file, not one for each level.
    EXPECT_EQ(balance_report_problems("data/missing.json", levels, false),
              std::vector<std::string>{"data/missing.json: cannot be read"});
}
