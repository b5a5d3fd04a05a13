// Game modes: the diamond target, who a diamond counts for, when the exit
// opens, and what finishing a level scores and writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/highscore.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/test_dirs.h"
#include "support/seed.h"

namespace {

// Plays short stretches of a level in several game modes and checks the diamond targets, scores,
// success flags and the .his tables written at a finish. start() writes a scratch pack, resets the
// shared game_world and loads level 1. collect() then feeds diamonds through the pickup rule, and
// game_level_finish() scores the level, writes its table and moves on. The world, the menu choices
// and the edge record outlive a test, so each test begins with start(). The level asks for 10
// diamonds, the number the targets below are derived from.
const char *level_text =
    "diamonds 10\n"
    "level 1\n"
    "########\n"
    "#EEEE X#\n"
    "#..*...#\n"
    "########\n";

// A scratch mappack "pack" with two levels, loaded as a game would be
// started: mode, players, level 1.
class ModeGame : public testing::Test {
protected:
    // May be called more than once in a test: the levels are written again, and scores and success
    // begin at zero, so nothing collected in an earlier mode counts in the next.
    void start(int mode, int players)
    {
        configfile_set_switches(0, 0, 0, 0);
        dir.write("levels/pack/level1.lev", level_text);
        dir.write("levels/pack/level2.lev", level_text);
        // The level files must be on disk by now, because the pack is then looked up in this list
        // and chosen by its index 0.
        load_mappacks_list();
        ASSERT_STREQ(getMappackName(0), "pack");
        setMenuMappackID(0);
        setMenuGamemodeID(mode);
        game_set_players_num(game_world, players);
        // All four names are set whatever the number of players, since a coop finish enters four
        // lines even when two play.
        const char *names[] = {"Ann", "Bob", "Cyd", "Dee"};
        for (int p = 0; p < 4; p++)
            player_set_name(p, names[p]);
        player_null_score(game_world);
        edge_record_clear();
        test_seed(7);
        // Loading goes to the level after the current one, so 0 leads to level 1.
        game_world.level = 0;
        game_level_load_next(game_world);
        ASSERT_EQ(game_world.level, 1);
    }
    // A diamond of colour c for player p, as the turn collects it.
    void collect(int p, int colour)
    {
        // A pickup leaves OBJ_FREE behind, so the diamond is put back for each call. The map is
        // indexed column first: [3][2] is the * in level_text.
        game_world.map[3][2] = OBJ_DIAMOND;
        game_world.map_state[3][2] = colour;
        game_diamond_pickup(game_world, p, 3, 2);
        world_sounds_play(game_world);
    }
    // Builds one table line as the file holds it: the name padded with zero bytes to 64, then the
    // score in four bytes, lowest first. A score of 10 gives 0a 00 00 00, and the -1 of an empty
    // line gives ff four times. Names must be shorter than 64 bytes to keep clear of the score.
    std::string record(const std::string &name, int score)
    {
        std::string r(68, '\0');
        memcpy(&r[0], name.data(), name.size());
        for (int i = 0; i < 4; i++)
            r[64 + i] = (char)(((unsigned)score >> (8 * i)) & 0xff);
        return r;
    }
    scoped_data_dir dir;
};

}  // namespace

// Versus and bomberdash share the 10 diamonds out and round up: 10 / 3 gives 4 and 10 / 4 gives 3.
// Coop and race keep the full 10 however many play, and speedrun asks for none.
TEST_F(ModeGame, DiamondTargetByModeAndPlayers)
{
    struct row {
        int mode, players, target;
    } cases[] = {
        {VERSUS, 1, 10}, {VERSUS, 3, 4}, {VERSUS, 4, 3}, {COOP, 3, 10},
        {SPEEDRUN, 2, 0}, {RACE, 2, 10}, {BOMBERDASH, 3, 4},
    };
    for (const row &c : cases) {
        start(c.mode, c.players);
        EXPECT_EQ(game_get_level_diamonds(game_world), c.target) << "mode " << c.mode << " players " << c.players;
    }
}

TEST_F(ModeGame, VersusDiamondCountsForTheCollectorOnly)
{
    start(VERSUS, 3);  // target 4
    for (int i = 0; i < 3; i++)
        collect(1, i);
    EXPECT_EQ(player_get_score(game_world, 1), 3);
    EXPECT_EQ(player_get_success(game_world, 1), 0);
    EXPECT_EQ(player_get_score(game_world, 0), 0);
    // The fourth diamond reaches the target. It is the only one of colour 4, so the count by
    // colour below must be 1 although the score is 4.
    collect(1, 4);
    EXPECT_EQ(player_get_score(game_world, 1), 4);
    EXPECT_EQ(player_get_success(game_world, 1), 1);
    EXPECT_EQ(player_get_flash(game_world, 1), 1);
    EXPECT_EQ(player_get_success(game_world, 0), 0);
    EXPECT_EQ(player_get_diamonds_by_colourid(game_world, 1, 4), 1);
    EXPECT_EQ(game_world.map[3][2], OBJ_FREE);
    EXPECT_EQ(edge_sound_count(7, -1), 4);
}

TEST_F(ModeGame, CoopDiamondRaisesAllFourAndOpensEveryExit)
{
    start(COOP, 2);  // target 10 for all together
    // Players 0 and 1 take turns, yet players 2 and 3, who are not in the game, must show the same
    // score.
    for (int i = 0; i < 9; i++)
        collect(i % 2, i % 5);
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(player_get_score(game_world, p), 9) << p;
        EXPECT_EQ(player_get_success(game_world, p), 0) << p;
    }
    collect(1, 2);
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(player_get_score(game_world, p), 10) << p;
        EXPECT_EQ(player_get_success(game_world, p), 1) << p;
    }
}

TEST_F(ModeGame, SpeedrunAndRaceExits)
{
    start(SPEEDRUN, 2);
    collect(0, 0);
    EXPECT_EQ(player_get_success(game_world, 0), 1);  // every score reaches the target 0
    // Player 1 also stands at 0 of 0, but success is given at a pickup, and only player 0 has made
    // one.
    EXPECT_EQ(player_get_success(game_world, 1), 0);

    start(RACE, 2);  // target 10 for each
    for (int i = 0; i < 9; i++)
        collect(0, 0);
    EXPECT_EQ(player_get_success(game_world, 0), 0);
    collect(0, 0);
    EXPECT_EQ(player_get_success(game_world, 0), 1);
    EXPECT_EQ(player_get_success(game_world, 1), 0);
}

TEST_F(ModeGame, VersusFinishScoresTheFinisherAndSavesTheLevelTable)
{
    start(VERSUS, 2);  // target 5
    // One diamond more than the target, so the score entered must be the 6 collected and not the 5
    // required.
    for (int i = 0; i < 6; i++)
        collect(1, 0);
    collect(0, 0);
    player_add_total_score(game_world, 1, 3);
    // Drops the sounds and music noted so far, so that what is checked below comes from the
    // finish.
    edge_record_clear();
    game_level_finish(game_world, 1);
    world_sounds_play(game_world);
    // The 3 carried over plus the 6 of this level. The level table below takes the 6 alone.
    EXPECT_EQ(player_get_total_score(game_world, 1), 9);
    EXPECT_EQ(player_get_total_score(game_world, 0), 0);  // the other's level score is lost
    std::string file = dir.read("levels/pack/level1_0.his");
    // A table is 16 lines of 68 bytes. The size is asserted first because the checks after it cut
    // lines out by offset.
    ASSERT_EQ(file.size(), 1088u);
    EXPECT_EQ(file.substr(0, 68), record("Bob", 6));
    EXPECT_EQ(file.substr(68, 68), record("-", -1));
    EXPECT_EQ(edge_sound_count(4, 0), 1);
    EXPECT_EQ(game_world.level, 2);  // the next level is loaded
    // With no music noted, the empty string makes the check fail instead of reading an element
    // that is not there.
    EXPECT_EQ(edge_music.size() >= 1 ? edge_music[0] : "", "next");
    EXPECT_EQ(game_world.mappack_end_reaced, 0);
}

TEST_F(ModeGame, CoopFinishWithTwoPlayersEntersFourLinesOfPlayerZerosScore)
{
    start(COOP, 2);
    for (int i = 0; i < 10; i++)
        collect(1, 1);
    game_level_finish(game_world, 1);
    world_sounds_play(game_world);
    std::string file = dir.read("levels/pack/level1_1.his");
    ASSERT_EQ(file.size(), 1088u);
    std::string names[4];
    for (int i = 0; i < 4; i++) {
        names[i] = std::string(file.c_str() + 68 * i);
        EXPECT_EQ(file.substr(68 * i + 64, 4), record("", 10).substr(64, 4)) << i;
    }
    // The four scores are equal, so the test does not depend on the order of the names and sorts
    // them before comparing.
    std::sort(names, names + 4);
    EXPECT_EQ(names[0], "Ann");
    EXPECT_EQ(names[1], "Bob");
    EXPECT_EQ(names[2], "Cyd");
    EXPECT_EQ(names[3], "Dee");
    EXPECT_EQ(file.substr(68 * 4, 68), record("-", -1));
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(player_get_total_score(game_world, p), 10) << p;
}

TEST_F(ModeGame, SpeedrunFinishAddsOnePerLevelWhateverWasCollected)
{
    start(SPEEDRUN, 1);
    // The second finish below leaves level 2. A third level keeps that from being the end of the
    // pack.
    dir.write("levels/pack/level3.lev", level_text);
    collect(0, 0);
    collect(0, 1);
    game_level_finish(game_world, 0);
    world_sounds_play(game_world);
    EXPECT_EQ(player_get_total_score(game_world, 0), 1);
    std::string file = dir.read("levels/pack/level1_2.his");
    EXPECT_EQ(file.substr(0, 68), record("Ann", 2));  // the table gets the diamonds
    game_level_finish(game_world, 0);
    world_sounds_play(game_world);
    EXPECT_EQ(player_get_total_score(game_world, 0), 2);
}

TEST_F(ModeGame, FinishingTheLastLevelClosesTheMappack)
{
    start(BOMBERDASH, 2);
    // Nobody has collected anything, so this finish adds nothing to the totals and only leads on
    // to level 2.
    game_level_finish(game_world, 0);
    world_sounds_play(game_world);
    ASSERT_EQ(game_world.level, 2);
    for (int i = 0; i < 3; i++)
        collect(1, 0);
    // Gives the player who does not finish the higher total. The pack table must then list Ann
    // with 4 before Bob with 3, while the table of level 2 holds the finisher's 3 in its first
    // line.
    player_add_total_score(game_world, 0, 4);
    game_level_finish(game_world, 1);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.mappack_end_reaced, 1);
    EXPECT_EQ(edge_endscore_calls, 1);
    EXPECT_EQ(game_world.level, 1);
    std::string pack = dir.read("levels/pack/highscore4.his");
    ASSERT_EQ(pack.size(), 1088u);
    EXPECT_EQ(pack.substr(0, 68), record("Ann", 4));
    EXPECT_EQ(pack.substr(68, 68), record("Bob", 3));
    EXPECT_EQ(dir.read("levels/pack/level2_4.his").substr(0, 68), record("Bob", 3));
}

TEST_F(ModeGame, DebugDumpOfTheLevelTableAtTheFinish)
{
    start(VERSUS, 1);
    // Switched on only after start(), which turns the switches off and would undo it.
    configfile_set_switches(1, 0, 0, 0);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    game_level_finish(game_world, 0);
    world_sounds_play(game_world);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    // Turned off before the check, so the debug switch does not stay on for later tests.
    configfile_set_switches(0, 0, 0, 0);
    EXPECT_NE(err.find("#####DEBUG MAP HISCORE#####\n0 Name: Ann Score: 0\n"), std::string::npos) << err;
}
