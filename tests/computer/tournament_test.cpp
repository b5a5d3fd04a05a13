// Computer players on the shipped levels and on those of the first version
// (kept with the rule tapes): every mode played to its end with
// fixed seeds, the figures of their strength, determinism and tapes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "computer/game_runner.h"
#include "computer/tournament.h"
#include "engine/computer/computer.h"
#include "engine/objects.h"
#include "support/test_dirs.h"

namespace {


// 300 ticks are 30 seconds of play.
const int stuck_limit = 300;

// Seats from players upwards keep the default 0. Tests that need mixed strengths, a shorter game
// or a tape change the returned setup before playing it.
game_setup setup(const char *pack, int level, int mode, int players, int strength, unsigned seed)
{
    game_setup s;
    s.pack = pack;
    s.level = level;
    s.mode = mode;
    s.players = players;
    for (int p = 0; p < players; p++)
        s.seats[p] = strength;
    s.seed = seed;
    return s;
}

// What every computer game must show, whatever its result.
void expect_sound(const game_setup &s, const game_outcome &o)
{
    // A game that never started has empty results that would pass the other checks, so the reason
    // is checked as well.
    EXPECT_TRUE(o.why.empty()) << s.pack << " " << s.level << ": " << o.why;
    EXPECT_TRUE(o.records_valid) << s.pack << " " << s.level;
    // Only ticks in which the seat was alive count, so an early death does not look like being
    // stuck. A longest wait of 299 ticks passes, 300 fails.
    for (int p = 0; p < s.players; p++)
        EXPECT_LT(o.longest_still[p], stuck_limit) << s.pack << " level " << s.level << " seat " << p;
}

}  // namespace

TEST(ComputerTournament, HardWinsMostShippedLevelsAloneInSpeedrun)
{
    // The level's time: 3000 ticks, five minutes of play. The levels meant
    // for SPEEDRUN, those with a SPEEDRUN tape (an arena walled in bricks
    // is not: a lone runner there has to blast its way out).
    int played = 0, won = 0;
    std::string lost;
    for (const std::string &pack : tournament_packs())
        for (int l = 1; l <= shipped_levels(pack); l++) {
            FILE *tape = fopen((source_dir() + "/tests/tapes/" + pack + "/level" + std::to_string(l) + "-speedrun-1p.tape").c_str(), "rb");
            if (tape == nullptr)
                continue;
            fclose(tape);
            game_setup s = setup(pack.c_str(), l, SPEEDRUN, 1, COMPUTER_HARD, 3);
            game_outcome o = play_game(s);
            expect_sound(s, o);
            played++;
            if (o.finisher == 0)
                won++;
            else
                lost += std::string(" ") + pack + "/" + std::to_string(l);
        }
    printf("HARD alone in SPEEDRUN: %d of %d shipped levels won;%s\n", won, played, lost.c_str());
    ASSERT_GE(played, 25);
    EXPECT_GE(won * 10, played * 9) << "lost:" << lost;
}

// One row of the table below. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores, as GoogleTest demands.
struct mode_case {
    const char *name;
    const char *pack;
    int level;
    int mode;
    int players;
};

class ComputerModes : public ::testing::TestWithParam<mode_case> {};

TEST_P(ComputerModes, HardPlayersFinishTheLevel)
{
    const mode_case &c = GetParam();
    game_setup s = setup(c.pack, c.level, c.mode, c.players, COMPUTER_HARD, 5);
    game_outcome o = play_game(s);
    expect_sound(s, o);
    // Any seat will do, and so does the 4 that a COOP game reports.
    EXPECT_GE(o.finisher, 0) << "nobody finished in " << o.ticks << " ticks";
    // Half of the default max_ticks, so finishing just before the limit is not good enough.
    EXPECT_LT(o.ticks, 1500);
}

const mode_case mode_cases[] = {
    {"VersusAloneCollectsEveryDiamond", "rules/1-first-steps", 2, VERSUS, 1},
    {"VersusFourPlayers", "rules/2-deep-mines", 1, VERSUS, 4},
    {"CoopTwoShareTheDiamonds", "rules/2-deep-mines", 3, COOP, 2},
    {"CoopFour", "rules/1-first-steps", 5, COOP, 4},
    {"RaceFourCopies", "rules/3-race-tracks", 1, RACE, 4},
    {"RaceTwo", "rules/1-first-steps", 3, RACE, 2},
    {"SpeedrunThree", "rules/2-deep-mines", 6, SPEEDRUN, 3},
    {"BomberdashTwo", "rules/4-bomber-arenas", 3, BOMBERDASH, 2},
};

INSTANTIATE_TEST_SUITE_P(Shipped, ComputerModes, ::testing::ValuesIn(mode_cases),
                         [](const ::testing::TestParamInfo<mode_case> &i) { return std::string(i.param.name); });

TEST(ComputerTournament, CoopPlayersTakeDifferentDiamonds)
{
    // Two players sharing the work finish sooner than one alone.
    game_outcome one = play_game(setup("rules/1-first-steps", 4, COOP, 1, COMPUTER_HARD, 2));
    game_outcome two = play_game(setup("rules/1-first-steps", 4, COOP, 2, COMPUTER_HARD, 2));
    ASSERT_GE(one.finisher, 0);
    ASSERT_GE(two.finisher, 0);
    EXPECT_LT(two.ticks, one.ticks);
}

TEST(ComputerTournament, BomberdashPlayersSurviveAndLayBombs)
{
    for (int level = 1; level <= shipped_levels("rules/4-bomber-arenas"); level++) {
        game_setup s = setup("rules/4-bomber-arenas", level, BOMBERDASH, 4, COMPUTER_HARD, 11);
        s.max_ticks = 400;
        game_outcome o = play_game(s);
        expect_sound(s, o);
        int alive = 0, bombs = 0;
        for (int p = 0; p < 4; p++) {
            alive += o.died_at[p] < 0;
            bombs += o.bombs_laid[p];
        }
        EXPECT_GE(alive, 2) << "level " << level;
        EXPECT_GE(bombs, 4) << "level " << level;
    }
}

TEST(ComputerTournament, HardBeatsEasyInBomberdash)
{
    // Twenty games on the arenas, the seats swapped every other game; a win
    // is leaving through the exit, or outliving the other.
    int games = 20, hard_wins = 0;
    std::string log;
    for (int g = 0; g < games; g++) {
        int hard = g % 2;
        game_setup s = setup("rules/4-bomber-arenas", 1 + g % shipped_levels("rules/4-bomber-arenas"), BOMBERDASH, 2,
                             COMPUTER_EASY, (unsigned)(100 + g));
        s.seats[hard] = COMPUTER_HARD;
        game_outcome o = play_game(s);
        expect_sound(s, o);
        int easy = 1 - hard;
        bool win = o.finisher == hard || (o.died_at[easy] >= 0 && (o.died_at[hard] < 0 || o.died_at[hard] > o.died_at[easy]));
        hard_wins += win;
        log += win ? "W" : "-";
        if (getenv("SHOW"))
            printf("game %d: hard %d fin %d died %d/%d ticks %d\n", g, hard, o.finisher, o.died_at[0], o.died_at[1], o.ticks);
    }
    printf("HARD against EASY in BOMBERDASH: %d of %d won (%s)\n", hard_wins, games, log.c_str());
    EXPECT_GE(hard_wins * 10, games * 7);
}

TEST(ComputerTournament, TheSameSeedGivesTheSameRecords)
{
    game_setup s = setup("rules/4-bomber-arenas", 2, BOMBERDASH, 3, COMPUTER_EASY, 21);
    s.seats[1] = COMPUTER_NORMAL;
    s.seats[2] = COMPUTER_HARD;
    s.max_ticks = 300;
    game_outcome a = play_game(s);
    game_outcome b = play_game(s);
    ASSERT_GT(a.inputs.size(), 60u);
    EXPECT_TRUE(a.inputs == b.inputs);
    s.seed = 22;
    game_outcome c = play_game(s);
    EXPECT_FALSE(a.inputs == c.inputs) << "another seed plays another game";
}

TEST(ComputerTournament, TapesOfComputerGamesReplay)
{
    struct taped {
        const char *pack;
        int level, mode, players;
    } cases[] = {{"rules/2-deep-mines", 2, VERSUS, 2}, {"rules/4-bomber-arenas", 1, BOMBERDASH, 2}};
    for (const taped &c : cases) {
        game_setup s = setup(c.pack, c.level, c.mode, c.players, COMPUTER_HARD, 9);
        s.seats[1] = COMPUTER_EASY;
        s.record = true;
        game_outcome o = play_game(s);
        ASSERT_GE(o.finisher, 0) << c.pack;
        ASSERT_TRUE(o.taped) << c.pack;
        EXPECT_TRUE(o.replay_ok) << c.pack << ": " << o.replay_what;
        if (o.replay_tool_status >= 0) {
            EXPECT_EQ(o.replay_tool_status, 0) << "korvadel-replay --check on " << c.pack << ": " << o.replay_what;
        }
    }
}

TEST(ComputerTournament, QuickTournamentRanksTheStrengths)
{
    // The first two levels of every shipped pack; the full tournament is
    // korvadel_tournament in ./run bench. The margins stand below the
    // targets so that the few games here do not make it fail by chance.
    tournament_plan plan;
    plan.packs = tournament_packs();
    plan.levels = 2;
    plan.pair_modes = {VERSUS, RACE, BOMBERDASH};
    plan.alone_modes = {SPEEDRUN};
    plan.seed = 500;
    plan.child = true;
    tournament_report r = tournament_run(plan);
    printf("%s", r.text().c_str());
    ASSERT_GT(r.games, 150);
    // A child can beat EASY: the scripted child wins a fair part of its
    // games against it (on these first levels of the packs, most), and EASY
    // is no walkover either.
    int child_won = 0, easy_won = 0;
    for (int mode : plan.pair_modes) {
        child_won += r.pairs[mode][0].weaker_won;
        easy_won += r.pairs[mode][0].stronger_won;
    }
    EXPECT_GE(child_won * 100, (child_won + easy_won) * 15) << "the child won " << child_won << ", EASY " << easy_won;
    EXPECT_GE(easy_won * 100, (child_won + easy_won) * 15) << "the child won " << child_won << ", EASY " << easy_won;
    // Each strength over the next weaker one, over the three modes; and
    // every mode's games together.
    int pooled[5] = {}, pooled_games[5] = {};
    for (int mode : plan.pair_modes) {
        int stronger = 0, games = 0;
        for (int weaker = COMPUTER_EASY; weaker < COMPUTER_EXPERT; weaker++) {
            const pair_figures &f = r.pairs[mode][weaker];
            int levels = 0;
            for (const std::string &pack : plan.packs)
                for (int l = 1; l <= plan.levels; l++)
                    levels += mode == BOMBERDASH || !level_only_bomberdash(pack, l);
            ASSERT_EQ(f.games, 2 * levels) << "mode " << mode << " strength " << weaker;
            pooled[weaker] += f.stronger_won;
            pooled_games[weaker] += f.games;
            stronger += f.stronger_won;
            games += f.games;
        }
        // (60 games a mode: a share's noise is about 6 points.)
        EXPECT_GE(stronger * 100, games * 55) << "mode " << mode;
    }
    for (int weaker = COMPUTER_EASY; weaker < COMPUTER_EXPERT; weaker++)
        EXPECT_GE(pooled[weaker] * 100, pooled_games[weaker] * 60) << "strength " << weaker + 1 << " over " << weaker;
    const alone_figures &expert = r.alone[SPEEDRUN][COMPUTER_EXPERT], &hard = r.alone[SPEEDRUN][COMPUTER_HARD];
    EXPECT_EQ(expert.timed_out_planned + hard.timed_out_planned, 0) << expert.timed_out_where << hard.timed_out_where;
    EXPECT_LE(expert.median_over_planner(), 1.1);
    EXPECT_LE(hard.median_over_planner(), 1.5);
    EXPECT_LE(r.longest_dither, 100) << r.dither_where;
}
