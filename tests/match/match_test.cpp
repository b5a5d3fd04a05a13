// Matches with STYLE MODERN, as the engine keeps them: level wins, the
// result handed to the screen, the early end of a first-to-N match, the
// SPEEDRUN times table, deaths; and with STYLE CLASSIC none of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/computer/computer.h"
#include "engine/configfile.h"
#include "engine/extras.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/match.h"
#include "engine/menu_state.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/seed.h"
#include "support/test_dirs.h"

namespace {

// The '*' in column 3 of the third row is the cell that finish refills and picks up from. The
// quota of 10 diamonds need not be met, because finish calls game_level_finish directly.
const char *level_text =
    "diamonds 10\n"
    "level 1\n"
    "########\n"
    "#EEEE X#\n"
    "#..*...#\n"
    "########\n";

// Both records live at file scope because the lambdas that start installs capture nothing. start
// empties them, so the counts cover only the match started last.
std::vector<match_level_result> results;
int deaths_shown = 0;

// A scratch mappack of five levels, started as a game would be.
class Match : public testing::Test {
protected:
    // One directory lasts for the whole test, so files written after one start are still there
    // after the next. The SPEEDRUN test builds its times table that way.
    scoped_data_dir dir;
    // Can be called several times in one test. The order matters: the pack is written before the
    // list is loaded, and the hooks and match_start come before the first level is loaded.
    void start(const char *style, const char *length, int mode, int players)
    {
        configfile_set_switches(0, 0, 0, 0);
        extras_reset();
        // A failed ASSERT here leaves only start, not the test that called it.
        ASSERT_EQ(extras_set(setting::style, std::string(style) == "modern" ? 1 : 0), 0);
        const char *lengths[] = {"mappack", "first_to_3", "first_to_5"};
        // A length that is not in the list leaves the setting as extras_reset made it.
        for (int i = 0; i < 3; i++)
            if (std::string(length) == lengths[i])
                extras_set(setting::match_length, i);
        for (int l = 1; l <= 5; l++)
            dir.write("levels/pack/level" + std::to_string(l) + ".lev", level_text);
        load_mappacks_list();
        setMenuMappackID(0);
        setMenuGamemodeID(mode);
        game_set_players_num(game_world, players);
        const char *names[] = {"ANN", "BOB", "CY", "DEE"};
        // All four seats are reset, even those that do not play, because a seat made a computer
        // earlier would otherwise stay one. A test that wants a computer seat has to set it after
        // start.
        for (int p = 0; p < 4; p++) {
            player_set_name(p, names[p]);
            computer_set_seat(p, COMPUTER_PERSON);
        }
        player_null_score(game_world);
        edge_record_clear();
        test_seed(7);
        results.clear();
        deaths_shown = 0;
        match_show_result = [](const match_level_result &r) { results.push_back(r); };
        match_show_death = [] { deaths_shown++; };
        match_start();
        match_local_game = 1;
        // Loading the next level from 0 lands on level 1, so four finishes reach level 5, the last
        // of the pack.
        game_world.level = 0;
        game_level_load_next(game_world);
        ASSERT_EQ(game_world.level, 1);
    }
    // The engine keeps this state in globals, so what one test sets would carry over into the
    // next. The hooks go too, as they write into this file's records.
    void TearDown() override
    {
        match_local_game = 0;
        match_net_game = MATCH_NET_NONE;
        match_show_result = nullptr;
        match_show_death = nullptr;
        game_playback = 0;
        for (int p = 0; p < 4; p++)
            computer_set_seat(p, COMPUTER_PERSON);
        extras_reset();
    }
    // Seat p collects n diamonds and leaves after `ticks` ticks of play.
    void finish(int p, int n, int ticks)
    {
        // The same cell is made a fresh diamond before each pickup, so n may be larger than the
        // number of diamonds on the map.
        for (int i = 0; i < n; i++) {
            game_world.map[3][2] = OBJ_DIAMOND;
            game_world.map_state[3][2] = 0;
            game_diamond_pickup(game_world, p, 3, 2);
        }
        // A tick is two frames, and the first 29 ticks are the freeze before play. For 46 ticks
        // the frame is 2 * (46 + 29) = 150, and the result then reports 46.
        game_world.frame = 2 * (ticks + 29);
        game_level_finish(game_world, p);
        world_sounds_play(game_world);
    }
};

}  // namespace

TEST_F(Match, EveryLevelHandsItsResultAndTheWinsAddUp)
{
    start("modern", "mappack", VERSUS, 2);
    computer_set_seat(1, COMPUTER_HARD);
    finish(1, 6, 46);
    ASSERT_EQ(results.size(), 1u);
    // This refers into results, so it may be used only until the next finish, whose push_back can
    // move the elements.
    const match_level_result &r = results[0];
    EXPECT_EQ(r.winner, 1);
    EXPECT_EQ(r.ticks, 46);
    EXPECT_EQ(r.players, 2);
    EXPECT_STREQ(r.rows[1].name, "BOB");
    EXPECT_EQ(r.rows[1].diamonds, 6);
    EXPECT_EQ(r.rows[1].score, 6);
    EXPECT_EQ(r.rows[1].total, 6);
    EXPECT_EQ(r.rows[1].cpu, 1);
    EXPECT_EQ(r.rows[0].cpu, 0);
    EXPECT_EQ(r.rows[0].score, 0);
    EXPECT_EQ(game_world.level, 2);
    // The second level: its score is its own, the total runs on.
    finish(1, 5, 20);
    // ANN wins the third level, which makes it two wins to one. Ticks add up for a seat whether it
    // wins or not: 46 + 20 + 30 = 96 for ANN. Diamonds add up per seat, 6 + 5 = 11 for BOB.
    finish(0, 7, 30);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[1].rows[1].score, 5);
    EXPECT_EQ(results[1].rows[1].total, 11);
    EXPECT_EQ(match_seats[1].wins, 2);
    EXPECT_EQ(match_seats[0].wins, 1);
    EXPECT_EQ(match_seats[1].diamonds, 11);
    EXPECT_EQ(match_seats[0].ticks, 96);
    int order[PLAYERS_MAX];
    match_podium(game_world, order, 2);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 0);
    EXPECT_EQ(game_world.mappack_end_reaced, 0) << "the whole mappack is the match";
}

TEST_F(Match, AFirstToThreeMatchEndsAtTheThirdWinAndClassicPlaysOn)
{
    for (const char *style : {"modern", "classic"}) {
        start(style, "first_to_3", VERSUS, 2);
        finish(0, 5, 10);
        finish(1, 5, 10);
        finish(0, 5, 10);
        EXPECT_EQ(game_world.mappack_end_reaced, 0) << style;
        EXPECT_EQ(edge_endscore_calls, 0) << style;
        // After three levels ANN leads by two wins to one, so this finish brings the third win.
        // MODERN ends the match here and the level is 1 again, while CLASSIC goes on to level 5.
        finish(0, 5, 10);
        const bool modern = std::string(style) == "modern";
        EXPECT_EQ(game_world.mappack_end_reaced, modern ? 1 : 0) << style;
        EXPECT_EQ(edge_endscore_calls, modern ? 1 : 0) << style;
        EXPECT_EQ(game_world.level, modern ? 1 : 5) << style;
        // The level that decides the match hands over its result as well, hence four and not
        // three.
        EXPECT_EQ(results.size(), modern ? 4u : 0u) << style;
    }
}

TEST_F(Match, PodiumRanksByWinsThenTotalAndKeepsSeatOrderOnATie)
{
    start("modern", "mappack", VERSUS, 4);
    finish(2, 5, 10);  // CY: 1 win, 5
    finish(3, 9, 10);  // DEE: 1 win, 9
    finish(1, 5, 10);  // BOB: 1 win, 5
    finish(2, 5, 10);  // CY: 2 wins
    int order[PLAYERS_MAX];
    match_podium(game_world, order, 4);
    // CY leads with two wins. DEE and BOB have one each, and DEE's total of 9 beats BOB's 5. ANN
    // has no win and comes last.
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{2, 3, 1, 0}));
}

TEST_F(Match, ASpeedrunFinishEntersItsTimeBesideTheUnchangedTable)
{
    start("classic", "mappack", SPEEDRUN, 1);
    finish(0, 2, 46);
    const std::string classic_his = dir.read("levels/pack/level1_2.his");
    EXPECT_FALSE(dir.exists("levels/pack/level1_2.times")) << "CLASSIC writes no times";
    // The CLASSIC table is removed so that the MODERN run also starts without one. Otherwise its
    // run would join the earlier one and the two files could not be compared.
    std::remove(dir.data_path("levels/pack/level1_2.his").c_str());
    start("modern", "mappack", SPEEDRUN, 1);
    finish(0, 2, 46);
    EXPECT_EQ(dir.read("levels/pack/level1_2.his"), classic_his) << "the highscore table is the same";
    EXPECT_EQ(dir.read("levels/pack/level1_2.times"), "korvadel times 1\n46 0 ANN\n");
    // A faster run goes first, a computer seat's marked.
    start("modern", "mappack", SPEEDRUN, 1);
    computer_set_seat(0, COMPUTER_EASY);
    // The times file of the previous start is still there, so this run joins ANN's 46. The 12 goes
    // above it although no diamond was collected, and the 1 after it marks the computer seat.
    finish(0, 0, 12);
    EXPECT_EQ(dir.read("levels/pack/level1_2.times"), "korvadel times 1\n12 1 ANN\n46 0 ANN\n");
}

TEST_F(Match, NobodyLeftShowsTheDeathThenTheResultAndCountsIt)
{
    start("modern", "mappack", VERSUS, 2);
    // Frame 88 is tick 15 of play: 88 / 2 - 29.
    game_world.frame = 2 * (29 + 15);
    match_tick_seen(game_world);
    player_dead(game_world, 1);
    game_world.frame += 2;
    match_tick_seen(game_world);  // BOB died in tick 16 of play
    // ANN dies at frame 100, which is tick 21 (100 / 2 - 29). The test makes no match_tick_seen
    // call after this death, yet the result must still carry that time.
    game_world.frame += 10;
    player_dead(game_world, 0);
    game_world.living_count = 0;
    // The reload hook is taken out for this one call, so the state can be checked as the call left
    // it. It is put back at once because TearDown does not restore it.
    game_tick_reload_level = nullptr;
    EXPECT_EQ(game_tick_reload_if_empty(game_world), 1);
    game_tick_reload_level = game_level_reload;
    EXPECT_EQ(deaths_shown, 1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].winner, -1);
    EXPECT_EQ(results[0].rows[0].dead, 1);
    EXPECT_EQ(results[0].rows[1].dead, 1);
    EXPECT_EQ(results[0].rows[1].ticks, 16);
    EXPECT_EQ(results[0].rows[0].ticks, 21);
    EXPECT_EQ(match_seats[0].deaths, 1);
    EXPECT_EQ(match_seats[1].deaths, 1);
}

TEST_F(Match, NothingActsInClassicInPlaybackOrOutsideAGame)
{
    const struct {
        const char *style;
        int playback, local;
    } cases[] = {{"classic", 0, 1}, {"modern", 1, 1}, {"modern", 0, 0}};
    // Each case breaks one condition and keeps the other two. Both ways a level can end are tried,
    // nobody left and a seat finishing.
    for (const auto &c : cases) {
        start(c.style, "first_to_3", VERSUS, 1);
        // Set after start, which turns match_local_game on.
        match_local_game = c.local;
        game_playback = c.playback;
        game_world.living_count = 0;
        game_tick_reload_level = nullptr;
        game_tick_reload_if_empty(game_world);
        game_tick_reload_level = game_level_reload;
        finish(0, 5, 10);
        // start does not clear the playback flag, so it is dropped here before the next case.
        game_playback = 0;
        EXPECT_TRUE(results.empty()) << c.style << c.playback << c.local;
        EXPECT_EQ(deaths_shown, 0);
        EXPECT_EQ(match_seats[0].wins, 0);
        EXPECT_EQ(match_over(game_world), 0);
    }
}

// A network game counts and shows the results on every machine but plays
// the whole mappack: its machines must load the same levels whatever their
// own match length says.
TEST_F(Match, ANetworkGameShowsResultsButNeverEndsEarly)
{
    for (int role : {MATCH_NET_HOST, MATCH_NET_JOINER}) {
        start("modern", "first_to_3", VERSUS, 2);
        // start marks the game as local, so that is undone before the network role is set.
        match_local_game = 0;
        match_net_game = role;
        // Four wins are one more than first_to_3 asks for, and they stop at level 5, short of the
        // end of the pack.
        for (int i = 0; i < 4; i++)
            finish(1, 5, 10);
        EXPECT_EQ(results.size(), 4u) << role;
        EXPECT_EQ(match_seats[1].wins, 4) << role;
        EXPECT_EQ(match_over(game_world), 0) << role;
        EXPECT_EQ(game_world.mappack_end_reaced, 0) << role;
        EXPECT_EQ(game_world.level, 5) << role;
    }
}

// Bombs laid are the rises of a seat's lit bombs from tick to tick, over
// level starts; a death counts once however long the seat stays dead.
TEST_F(Match, BombsLaidAndDeathsAreCountedAsTheTicksGo)
{
    start("modern", "mappack", BOMBERDASH, 2);
    const struct {
        int frame, lit0, dead1;
    } ticks[] = {
        {62, 1, 0}, {64, 2, 0}, {66, 1, 1}, {68, 2, 1}, {70, 0, 1},
        {0, 1, 0},  // the level started again: lit bombs from nothing
        {2, 1, 0},
    };
    // Lit bombs go 0, 1, 2, 1, 2, 0, 1, 1, which has four rises. A fall counts nothing, and
    // neither does the last tick, where the number stays the same.
    for (const auto &t : ticks) {
        game_world.frame = t.frame;
        game_world.lit_bombs[0] = t.lit0;
        // BOB is dead in three ticks running and player_dead is called in each, but only one death
        // may be counted. The seat is set up again once the level restarts.
        if (t.dead1)
            player_dead(game_world, 1);
        else if (player_get_dead(game_world, 1))
            player_init(game_world, 1, 2, 1, 2, 1);  // back at its entry
        match_tick_seen(game_world);
    }
    EXPECT_EQ(match_seats[0].bombs, 4);
    EXPECT_EQ(match_seats[1].bombs, 0);
    EXPECT_EQ(match_seats[1].deaths, 1);
    EXPECT_EQ(match_seats[0].deaths, 0);
}
