// The order of one tick: the start-of-level freeze, the door rule, the
// living count and the reload, the SPEEDRUN opening, a finished level that
// drops the rest of the tick, the end of the mappack.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/scenario.h"
#include "support/test_dirs.h"

namespace {

TEST(Tick, DoorsStandForThirtyTicksAndTheFirstTurnComesAfter)
{
    scenario_options o;
    o.skip_freeze = false;
    scenario_load(R"(
        ######
        #P   #
        ######)", o);
    scenario_hold(0, 'R');
    for (int tick = 1; tick <= 30; tick++) {
        ASSERT_EQ(scenario_tick(), TICK_GO_ON);
        ASSERT_EQ(game_world.map[1][1], OBJ_PLAYER_DOOR) << "tick " << tick;
        ASSERT_EQ(game_world.living_count, 1);
    }
    scenario_tick();  // tick 31: the door opens, the player has not moved yet
    EXPECT_SCENARIO_MAP(R"(
        ######
        #a   #
        ######)");
    scenario_tick();
    EXPECT_SCENARIO_MAP(R"(
        ######
        # a  #
        ######)");
}

TEST(Tick, LitBombsDoNotBurnDuringTheFreezeButBlockTheirCell)
{
    scenario_options o;
    o.skip_freeze = false;
    scenario_load(R"(
        #####
        #P j#
        #####)", o);
    scenario_run(30);
    EXPECT_EQ(game_world.map[3][1], OBJ_OUTSIDE);
    EXPECT_EQ(game_world.map_state_layer3[3][1], 1);
    scenario_tick();
    EXPECT_EQ(game_world.map_state_layer3[3][1], 2);
}

TEST(Tick, LivingCountCountsPlayersAndDoorsOnce)
{
    scenario_load(R"(
        #######
        #a  Q #
        #######)");
    scenario_tick();  // the door opens and counts, the player counts in its turn
    EXPECT_EQ(game_world.living_count, 2);
    scenario_play({"R"});  // the step right marks the new cell: no second count
    EXPECT_EQ(game_world.living_count, 2);
    EXPECT_SCENARIO_MAP(R"(
        #######
        # a b #
        #######)");
}

// Both players under a falling boulder.
const char *const both_crushed = R"(
        #######
        # o o #
        # a b #
        #     #
        #######)";

TEST(Tick, EveryoneCrushedStartsOverInTheSameTick)
{
    scenario_load(both_crushed);
    player_got_diamond(game_world, 0, 1);
    player_got_diamond(game_world, 1, 2);
    EXPECT_EQ(scenario_tick(), TICK_RELOADED);
    EXPECT_EQ(scenario_reloads(), 1);
    // The dead players' level scores are not added to their totals.
    EXPECT_EQ(player_get_total_score(game_world, 0), 0);
    EXPECT_EQ(player_get_total_score(game_world, 1), 0);
}

TEST(Tick, OnePlayerLeftKeepsTheLevelGoing)
{
    scenario_load(R"(
        #######
        # o   #
        # a b #
        #     #
        #######)");
    EXPECT_EQ(scenario_tick(), TICK_GO_ON);
    EXPECT_EQ(player_get_dead(game_world, 0), 1);
    EXPECT_EQ(scenario_reloads(), 0);
}

TEST(Tick, APlayerTheBlastAlreadyMarkedKeepsItsLevelScoreOnTheReload)
{
    // The blast of the crushed monster marks the invulnerable player's cell,
    // so the pass does not meet it: the level starts over, and the player
    // still standing there adds its level score to its total.
    scenario_load(R"(
        #######
        #  o  #
        #  B  #
        #   a #
        #######)");
    player_invulnerable(game_world, 0);
    for (int i = 0; i < 3; i++)
        player_got_diamond(game_world, 0, 0);
    EXPECT_EQ(scenario_tick(), TICK_RELOADED);
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
    EXPECT_EQ(player_get_total_score(game_world, 0), 3);
}

TEST(Tick, ARealReloadLoadsTheLevelAgain)
{
    scoped_data_dir dir;
    dir.write("levels/pack/level1.lev", "diamonds 2\nlevel 1\n#######\n#E E X#\n#E E  #\n#######\n");
    load_mappacks_list();
    setMenuMappackID(0);
    scenario_load(R"(
        #######
        # o   #
        # a   #
        #     #
        #######)");
    game_tick_reload_level = game_level_reload;
    game_world.level = 1;
    EXPECT_EQ(scenario_tick(), TICK_RELOADED);
    EXPECT_EQ(game_world.frame, 0);
    EXPECT_EQ(game_world.level_w, 7);
    EXPECT_EQ(game_world.level, 1);
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
}

TEST(Tick, SpeedrunOpensEveryExitInTheFirstTick)
{
    scenario_options o;
    o.mode = SPEEDRUN;
    o.diamonds = 0;
    scenario_load(R"(
        ######
        #a  X#
        ######)", o);
    EXPECT_EQ(game_world.speedrun_set, 0);
    scenario_tick();
    EXPECT_EQ(game_world.speedrun_set, 1);
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(player_get_success(game_world, p), 1) << p;
    // Taken away again, it stays away until the next restart.
    player_remove_success(game_world, 0);
    scenario_tick();
    EXPECT_EQ(player_get_success(game_world, 0), 0);
    game_tick_restart(game_world);
    scenario_tick();
    EXPECT_EQ(player_get_success(game_world, 0), 1);
}

TEST(Tick, NothingRunsOnceTheMappackIsOver)
{
    scenario_load(R"(
        ####
        #O #
        #  #
        ####)");
    game_world.mappack_end_reaced = 1;
    EXPECT_EQ(scenario_tick(), -1);
    EXPECT_EQ(game_world.map[1][1], OBJ_BOULDER);
    EXPECT_EQ(game_world.frame, 60);
}

TEST(Tick, CheckLayerIsClearedEveryTick)
{
    scenario_load(R"(
        ####
        #O #
        #  #
        #  #
        #  #
        ####)");
    scenario_run(3);
    EXPECT_EQ(game_world.map[1][4], OBJ_FALLING_BOULDER);
    EXPECT_EQ(game_world.map_check[1][1], 1);  // handled in the last tick
}

TEST(Tick, TheTwoFramesGlideOnlyThePlayingPlayers)
{
    scenario_load(R"(
        ######
        #a   #
        ######)");
    // A record outside the game whose view is off its cell stays where it is.
    player_init(game_world, 2, 4, 1, 1, 1);
    player_dead(game_world, 2);
    scenario_tick();
    double vx = 0, vy = 0;
    player_get_view_position(game_world, 2, &vx, &vy);
    EXPECT_DOUBLE_EQ(vx, 1.0);
    EXPECT_EQ(game_world.frame, 62);
}

// The tick queues its sounds in the world; whoever shows the tick hands
// them to the edge afterwards, in their order, once.
TEST(TickSounds, QueuedInTheTickAndPlayedAfterItInOrderOnce)
{
    // The boulders fall in the first tick; in the second the player steps
    // (its sound) and they land (each with its sound).
    scenario_load(R"(
        #######
        #  a  #
        #o   o#
        #     #
        #######)");
    ASSERT_EQ(scenario_tick(), TICK_GO_ON);
    // A queue a tick leaves unplayed is gone when the next tick starts.
    game_world.sounds[0] = {9, 3};
    game_world.sounds_num = 1;
    edge_record_clear();
    scenario_hold(0, 'R');
    game_tick_begin(game_world);
    ASSERT_EQ(game_tick_simulate(game_world), TICK_GO_ON);
    EXPECT_TRUE(edge_sounds.empty()) << "the tick itself plays nothing";
    const int n = game_world.sounds_num;
    ASSERT_GE(n, 3);
    std::vector<sound_call> queued;
    for (int i = 0; i < n; i++)
        queued.push_back({game_world.sounds[i].id, game_world.sounds[i].channel});
    EXPECT_EQ(edge_sound_count(9, 3), 0);
    for (const sound_call &c : queued)
        EXPECT_FALSE(c.id == 9 && c.channel == 3) << "the unplayed queue of before";
    game_tick_sounds_play(game_world);
    ASSERT_EQ(edge_sounds.size(), queued.size());
    for (size_t i = 0; i < queued.size(); i++) {
        EXPECT_EQ(edge_sounds[i].id, queued[i].id) << i;
        EXPECT_EQ(edge_sounds[i].channel, queued[i].channel) << i;
    }
    EXPECT_EQ(game_world.sounds_num, 0);
    game_tick_sounds_play(game_world);
    EXPECT_EQ(edge_sounds.size(), queued.size()) << "played once";
}

// A level that ends inside the tick is heard before it goes: the tick hands
// its sounds over itself, whether the level reloads or the next one comes.
TEST(TickSounds, AReloadInsideTheTickPlaysItsSoundsFirst)
{
    scenario_load(both_crushed);
    int heard_at_reload = -1;
    static int *heard;
    heard = &heard_at_reload;
    game_tick_reload_level = [](world &) { *heard = (int)edge_sounds.size(); return true; };
    edge_record_clear();
    game_tick_begin(game_world);
    EXPECT_EQ(game_tick_simulate(game_world), TICK_RELOADED);
    EXPECT_GT(heard_at_reload, 0);
    EXPECT_EQ((int)edge_sounds.size(), heard_at_reload);
    EXPECT_EQ(game_world.sounds_num, 0);
    game_tick_reload_level = game_level_reload;
}

// A finished level loads the next one at once and drops the rest of the
// tick: the other player takes no turn, no bomb burns, no frame is counted.
class LevelFinish : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *level = "diamonds 2\nlevel 1\n########\n#E E  X#\n#E E   #\n########\n";
        dir_.write("levels/pack/level1.lev", level);
        dir_.write("levels/pack/level2.lev", level);
        load_mappacks_list();
        setMenuMappackID(0);
    }
    scoped_data_dir dir_;
};

TEST_F(LevelFinish, OnePlayerAtTheExitEndsTheLevelForBoth)
{
    scenario_load(R"(
        #######
        #aX   #
        #   b #
        #   j #
        #######)");
    game_world.level = 1;
    player_got_diamond(game_world, 0, 1);
    player_got_diamond(game_world, 1, 3);
    player_got_diamond(game_world, 1, 3);
    player_set_success(game_world, 0);
    edge_record_clear();
    scenario_hold(0, 'R');
    scenario_hold(1, 'L');
    game_tick_begin(game_world);
    // The tick plays the level's sounds before the next level comes.
    EXPECT_EQ(game_tick_simulate(game_world), TICK_LEVEL_FINISHED);
    EXPECT_EQ(player_get_total_score(game_world, 0), 1);
    EXPECT_EQ(player_get_total_score(game_world, 1), 0);
    EXPECT_EQ(edge_sound_count(4, 0), 1);
    EXPECT_EQ(edge_sound_count(5), 0);  // player 1 took no turn
    EXPECT_TRUE(dir_.exists("levels/pack/level1_0.his"));
    // The next level is in place, with both players at their doors.
    EXPECT_EQ(game_world.level, 2);
    EXPECT_EQ(game_world.frame, 0);
    EXPECT_EQ(game_world.level_w, 8);
    int x = 0, y = 0;
    for (int p = 0; p < 2; p++) {
        player_get_position(game_world, p, &x, &y);
        EXPECT_EQ(game_world.map[x][y], OBJ_PLAYER_DOOR) << p;
    }
}

TEST_F(LevelFinish, ClosedExitOrDigHeldDoesNotFinish)
{
    scenario_load(R"(
        ######
        #aX  #
        ######)");
    game_world.level = 1;
    EXPECT_EQ(scenario_play({"RRR"}), TICK_GO_ON);
    player_set_success(game_world, 0);
    EXPECT_EQ(scenario_play({"r"}), TICK_GO_ON);
    EXPECT_EQ(scenario_play({"R"}), TICK_LEVEL_FINISHED);
    EXPECT_EQ(game_world.level, 2);
}

TEST_F(LevelFinish, TheLastLevelEndsTheMappack)
{
    scenario_load(R"(
        ######
        #aX  #
        ######)");
    game_world.level = 2;
    player_set_success(game_world, 0);
    EXPECT_EQ(scenario_play({"R"}), TICK_LEVEL_FINISHED);
    EXPECT_EQ(game_world.mappack_end_reaced, 1);
    EXPECT_EQ(edge_endscore_calls, 1);
    EXPECT_EQ(scenario_tick(), -1);
}

}  // namespace
