// A headless game gives the same game whatever this process played before
// it: game B after game A plays as game B in a process of its own; and a
// part of the tournament plays the very games the whole one plays.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "computer/game_runner.h"
#include "computer/tournament.h"
#include "engine/computer/computer.h"
#include "engine/objects.h"

namespace {

// The records of every seat of every tick, and the ticks, hashed.
uint64_t hash_of(const game_setup &s, const game_outcome &o)
{
    uint64_t h = 0xcbf29ce484222325ull;
    auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; i++)
            h = (h ^ ((v >> (8 * i)) & 0xff)) * 0x100000001b3ull;
    };
    for (const tick_input &in : o.inputs)
        for (int p = 0; p < s.players; p++)
            mix(in.players[p].dir | in.players[p].use << 8 | in.players[p].item << 16);
    mix((uint32_t)o.ticks);
    mix((uint32_t)(o.finisher + 1));
    for (int p = 0; p < s.players; p++)
        mix((uint32_t)(o.died_at[p] + 1) ^ (uint32_t)o.score[p] << 16);
    return h;
}

// The hash of game s played in a child process that played nothing before.
uint64_t hash_alone(const game_setup &s)
{
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        uint64_t h = hash_of(s, play_game(s));
        _exit(write(fds[1], &h, sizeof h) == (ssize_t)sizeof h ? 0 : 1);
    }
    close(fds[1]);
    uint64_t h = 0;
    if (read(fds[0], &h, sizeof h) != (ssize_t)sizeof h)
        h = 0;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return h;
}

game_setup game(const char *pack, int level, int mode, int players, int a, int b, unsigned seed, int ticks)
{
    game_setup s;
    s.pack = pack;
    s.level = level;
    s.mode = mode;
    s.players = players;
    for (int p = 0; p < players; p++)
        s.seats[p] = p % 2 == 0 ? a : b;
    s.seed = seed;
    s.max_ticks = ticks;
    return s;
}

}  // namespace

TEST(ComputerGames, AGameAfterAnotherPlaysAsItDoesAlone)
{
    struct pair_case {
        game_setup before, after;
    };
    const pair_case cases[] = {
        {game("rules/1-first-steps", 3, VERSUS, 2, COMPUTER_EASY, COMPUTER_EXPERT, 77, 400),
         game("rules/1-first-steps", 7, SPEEDRUN, 1, COMPUTER_EXPERT, 0, 77, 400)},
        {game("rules/2-deep-mines", 2, COOP, 2, COMPUTER_NORMAL, COMPUTER_HARD, 5, 400),
         game("rules/2-deep-mines", 2, COOP, 2, COMPUTER_NORMAL, COMPUTER_HARD, 6, 400)},
        {game("rules/4-bomber-arenas", 3, BOMBERDASH, 2, COMPUTER_HARD, COMPUTER_EXPERT, 1, 400),
         game("rules/1-first-steps", 3, VERSUS, 2, COMPUTER_HARD, COMPUTER_NORMAL, 2, 400)},
        {game("rules/3-race-tracks", 2, RACE, 2, COMPUTER_HARD, COMPUTER_NORMAL, 3, 400),
         game("rules/3-race-tracks", 2, RACE, 2, COMPUTER_HARD, COMPUTER_NORMAL, 3, 400)},
        {game("rules/4-bomber-arenas", 3, BOMBERDASH, 4, COMPUTER_EXPERT, COMPUTER_HARD, 4, 300),
         game("rules/4-bomber-arenas", 3, BOMBERDASH, 2, COMPUTER_EXPERT, COMPUTER_HARD, 4, 300)},
        {game("rules/2-deep-mines", 8, VERSUS, 4, COMPUTER_HARD, SEAT_CHILD, 8, 400),
         game("rules/2-deep-mines", 8, VERSUS, 3, COMPUTER_HARD, COMPUTER_NORMAL, 8, 400)},
        {game("rules/1-first-steps", 3, VERSUS, 2, COMPUTER_EASY, COMPUTER_EXPERT, 77, 1),
         game("rules/2-deep-mines", 3, VERSUS, 2, COMPUTER_EASY, COMPUTER_EXPERT, 77, 400)},
        {game("rules/1-first-steps", 3, VERSUS, 2, COMPUTER_EASY, COMPUTER_EXPERT, 77, 2),
         game("rules/1-first-steps", 3, VERSUS, 2, COMPUTER_EASY, COMPUTER_EXPERT, 78, 400)},
    };
    for (const pair_case &c : cases) {
        uint64_t alone = hash_alone(c.after);
        ASSERT_NE(alone, 0u);
        play_game(c.before);
        game_setup s = c.after;
        EXPECT_EQ(hash_of(s, play_game(s)), alone) << s.pack << " level " << s.level << " seed " << s.seed;
    }
    // After players started by hand for a level of a seed of the caller's
    // (as the small fixtures start them), a game still starts its own.
    game_setup s = cases[0].before;
    s.max_ticks = 400;
    uint64_t alone = hash_alone(s);
    computer_begin_level(12345);
    EXPECT_EQ(hash_of(s, play_game(s)), alone) << "after players started by hand";
}

namespace {

// The tournament's line of each game.
std::vector<std::string> logged_games(tournament_plan plan)
{
    char *text = nullptr;
    size_t size = 0;
    plan.log = open_memstream(&text, &size);
    tournament_run(plan);
    fclose(plan.log);
    std::vector<std::string> lines;
    std::istringstream in(text == nullptr ? "" : text);
    free(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace

TEST(ComputerGames, APartOfTheTournamentPlaysTheWholeOnesGames)
{
    // And an arena pack: its levels walled in bricks are played only in
    // BOMBERDASH, which the seeds of the parts have to follow too.
    tournament_plan whole;
    whole.packs = {"1-first-steps", "7-arenas"};
    whole.levels = 2;
    whole.pair_modes = {VERSUS, BOMBERDASH};
    whole.alone_modes = {SPEEDRUN};
    whole.max_ticks = 120;
    whole.seed = 9;
    whole.child = true;
    const std::vector<std::string> all = logged_games(whole);
    ASSERT_GT(all.size(), 20u);
    const std::set<std::string> played(all.begin(), all.end());
    struct part_case {
        int only_level, only_weaker;
        // The whole run's lines of the part hold one of these (a part of
        // one pair still plays the games alone).
        const char *in_line[3];
    };
    const part_case parts[] = {
        {2, -1, {"1-first-steps 2 ", "7-arenas 2 ", "7-arenas 2 "}},
        {0, 0, {"EASY-CHILD", "CHILD-EASY", " alone "}},
        {0, 2, {"HARD-NORMAL", "NORMAL-HARD", " alone "}},
    };
    for (const part_case &c : parts) {
        tournament_plan plan = whole;
        plan.only_level = c.only_level;
        plan.only_weaker = c.only_weaker;
        const std::vector<std::string> part = logged_games(plan);
        size_t expected = 0;
        for (const std::string &line : all)
            for (const char *in : c.in_line)
                if (line.find(in) != std::string::npos) {
                    expected++;
                    break;
                }
        EXPECT_EQ(part.size(), expected) << "level " << c.only_level << " weaker " << c.only_weaker;
        for (const std::string &line : part)
            EXPECT_TRUE(played.count(line) == 1) << "level " << c.only_level << " weaker " << c.only_weaker
                                                 << ": not a game of the whole run: " << line;
    }
}
