// Teleporters: the same-tick send, the 40-tick wait and the way back, lone
// and occupied partners, random choice among partners, bombs carried along
// or removed, and the RACE copies.
#include <gtest/gtest.h>

#include <set>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/scenario.h"

namespace {

TEST(Teleport, PlayerSteppingOnIsSentInTheSameTick)
{
    scenario_load(R"(
        #######
        #a0 1 #
        #######)");
    scenario_play({"R"});
    EXPECT_SCENARIO_MAP(R"(
        #######
        # 0 a #
        #######)");
    int x = 0, y = 0;
    player_get_position(game_world, 0, &x, &y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(player_was_teleported(game_world, 0), 1);
    EXPECT_EQ(get_teleporter_status(game_world, 4, 1), 1);
    EXPECT_EQ(edge_sound_count(8, 7), 1);
    // The view glides from the old place: two frames of 0.85 cells.
    double vx = 0, vy = 0;
    player_get_view_position(game_world, 0, &vx, &vy);
    EXPECT_DOUBLE_EQ(vx, 1.0 + 2 * 0.85);
}

TEST(Teleport, ArrivedObjectWaitsFortyTicksThenGoesBack)
{
    scenario_load(R"(
        #######
        # 0  1#
        #=====#
        #######)");
    game_world.map[2][1] = OBJ_BOULDER;
    game_world.map_state[2][1] = 3;
    scenario_tick();
    EXPECT_EQ(game_world.map[5][1], OBJ_BOULDER);
    EXPECT_EQ(game_world.map_state[5][1], 3);
    EXPECT_EQ(game_world.map[2][1], OBJ_FREE);
    scenario_run(40);
    EXPECT_EQ(game_world.map[5][1], OBJ_BOULDER) << "still there after 41 ticks";
    scenario_tick();
    EXPECT_EQ(game_world.map[2][1], OBJ_BOULDER) << "sent back in tick 42";
    EXPECT_EQ(game_world.map[5][1], OBJ_FREE);
    EXPECT_EQ(game_world.map_teleported[5][1], 0);
    EXPECT_EQ(game_world.map_teleported[2][1], 1);
}

TEST(Teleport, ALoneTeleporterSendsNothing)
{
    scenario_load(R"(
        ######
        # 4 2#
        #====#
        ######)");
    game_world.map[2][1] = OBJ_BOULDER;
    scenario_run(50);
    EXPECT_EQ(game_world.map[2][1], OBJ_BOULDER);
    EXPECT_EQ(edge_sound_count(8), 0);
}

TEST(Teleport, AnOccupiedPartnerIsNeverUsedAndTheTryComesAgain)
{
    scenario_load(R"(
        ########
        #a0  1 #
        ########)");
    game_world.map[5][1] = OBJ_MOWER;  // the one thing that is never sent on itself
    scenario_play({"R."});
    EXPECT_EQ(player_get_id(game_world, 2, 1), 0);
    scenario_run(5);
    EXPECT_EQ(player_get_id(game_world, 2, 1), 0);
    game_world.map[5][1] = OBJ_FREE;
    scenario_tick();
    EXPECT_EQ(player_get_id(game_world, 5, 1), 0);
}

TEST(Teleport, PartnersAreChosenAtRandomAndLeadBack)
{
    std::set<int> arrived;
    for (unsigned seed = 1; seed <= 20; seed++) {
        scenario_options o;
        o.seed = seed;
        scenario_load(R"(
            ########
            # 2 3 3#
            #======#
            ########)", o);
        game_world.map[2][1] = OBJ_BOULDER;
        scenario_tick();
        EXPECT_EQ(game_world.map[2][1], OBJ_FREE);
        int at = game_world.map[4][1] == OBJ_BOULDER ? 4 : game_world.map[6][1] == OBJ_BOULDER ? 6 : -1;
        ASSERT_NE(at, -1) << "seed " << seed;
        arrived.insert(at);
    }
    EXPECT_EQ(arrived.size(), 2u);

    // From either '3' the way leads to the '2'.
    scenario_load(R"(
        ########
        # 2 3 3#
        #======#
        ########)");
    game_world.map[6][1] = OBJ_BOULDER;
    scenario_tick();
    EXPECT_EQ(game_world.map[2][1], OBJ_BOULDER);
}

TEST(Teleport, LitBombGoesAlongWithoutItsOwner)
{
    scenario_load(R"(
        #######
        # 0  1#
        #=====#
        #######)");
    game_world.map[2][1] = OBJ_BOULDER;
    game_world.map_layer3[2][1] = OBJ_BOMB;
    game_world.map_state_layer3[2][1] = 5;
    game_world.object_from_playerid[2][1] = 1;
    scenario_tick();
    EXPECT_EQ(game_world.map[5][1], OBJ_BOULDER);
    EXPECT_EQ(game_world.map_layer3[5][1], OBJ_BOMB);
    EXPECT_EQ(game_world.map_state_layer3[5][1], 6);  // kept burning: 5, then the bomb pass
    EXPECT_EQ(game_world.object_from_playerid[5][1], 0);
    EXPECT_EQ(game_world.map_layer3[2][1], 1);  // gone from the source
    EXPECT_EQ(game_world.map_state_layer3[2][1], 0);
}

TEST(Teleport, PlayerAndItsBombGoTogether)
{
    // Player 0 waits on the '0' while player 1's mower lies on the '1'; in
    // the tick in which player 1 mows the mower away, player 0 lays a bomb.
    scenario_load(R"(
        ########
        #      #
        #a0 Rb #
        ########)");
    game_world.map_layer2[4][2] = OBJ_TELEPORTER;
    game_world.map_state_layer2[4][2] = 1;
    game_world.teleporters[1] = {4, 2, 1};
    game_world.teleporters_num = 2;
    player_set_bombs(game_world, 0, 1);
    scenario_select_item(0, 1);
    scenario_play({"R!", "lU"});
    EXPECT_EQ(player_get_id(game_world, 4, 2), 0);
    EXPECT_EQ(game_world.map_layer3[4][2], OBJ_BOMB);
    EXPECT_EQ(game_world.map_state_layer3[4][2], 2);
    EXPECT_EQ(game_world.map_layer3[2][2], 1);
    EXPECT_SCENARIO_MAP(R"(
        ########
        #    R #
        # 0 ab #
        ########)");
}

TEST(Teleport, BombLeftOnATeleporterIsRemoved)
{
    scenario_options o;
    o.mode = BOMBERDASH;
    scenario_load(R"(
        #######
        #a0  1#
        #######)", o);
    game_world.map[5][1] = OBJ_MOWER;  // the partner is taken: the player stays on the '0'
    scenario_play({"R"});
    ASSERT_EQ(player_get_id(game_world, 2, 1), 0);
    scenario_play({"r"});  // lays a bomb on the '0' and walks off
    EXPECT_EQ(player_get_id(game_world, 3, 1), 0);
    EXPECT_EQ(game_world.map_layer3[2][1], 1);
    EXPECT_SCENARIO_MAP(R"(
        #######
        # 0a R#
        #######)");
}

TEST(Teleport, MonstersAndExplosionsAreSentToo)
{
    scenario_load(R"(
        ########
        #=0==1=#
        ########)");
    game_world.map[2][1] = OBJ_EXPLOSION_2;
    scenario_tick();  // the explosion resolves to floor first: nothing to send
    EXPECT_EQ(game_world.map[5][1], OBJ_FREE);
    game_world.map[2][1] = OBJ_MONSTER_M;
    game_world.monster_AI_disabled[OBJ_MONSTER_M] = 1;
    scenario_tick();
    EXPECT_EQ(game_world.map[5][1], OBJ_MONSTER_M);
}

// A RACE track of the given players: teleporters 1 and 0 on a floor, in
// every copy; copy n starts at column 7 * n.
void load_race_pair(int players, unsigned seed)
{
    scenario_options o;
    o.mode = RACE;
    o.players = players;
    o.race_replicate = true;
    o.seed = seed;
    scenario_load(R"(
        #######
        #a 1 0#
        #=====#
        #######)", o);
}

// In RACE mode the unused records between the copies are no teleporters:
// an object on a state-1 teleporter of copy 0 always reaches its partner.
TEST(Teleport, RaceCopyZeroStateOneAlwaysArrives)
{
    for (unsigned seed = 1; seed <= 25; seed++) {
        load_race_pair(2, seed);
        game_world.map[3][1] = OBJ_BOULDER;
        scenario_tick();
        EXPECT_EQ(game_world.map[5][1], OBJ_BOULDER) << "seed " << seed;
        EXPECT_EQ(game_world.map[3][1], OBJ_FREE) << "seed " << seed;
    }
}

TEST(Teleport, RaceCopiesLeadOnlyIntoThemselves)
{
    for (unsigned seed = 1; seed <= 10; seed++) {
        load_race_pair(4, seed);
        // Copy 2 starts at column 14.
        game_world.map[14 + 5][1] = OBJ_BOULDER;
        scenario_tick();
        EXPECT_EQ(game_world.map[14 + 3][1], OBJ_BOULDER) << "seed " << seed;
        for (int n : {0, 1, 3})
            EXPECT_EQ(game_world.map[7 * n + 3][1], OBJ_FREE) << "copy " << n;
    }
}

TEST(Teleport, ARealTeleporterInTheTopLeftCornerStaysACandidate)
{
    scenario_options o;
    o.mode = RACE;
    o.players = 1;
    o.race_replicate = true;
    scenario_load(R"(
        0######
        #a 1 .#
        #=====#
        #######)", o);
    ASSERT_EQ(game_world.teleporters[0].x, 0);
    ASSERT_EQ(game_world.teleporters[0].y, 0);
    game_world.map[0][0] = OBJ_FREE;  // the corner is free floor this time
    game_world.map[3][1] = OBJ_BOULDER;
    scenario_tick();
    EXPECT_EQ(game_world.map[0][0], OBJ_BOULDER);
}

TEST(Teleport, DebugLinesTellTheTries)
{
    scenario_options o;
    o.debug = 1;
    scenario_load(R"(
        #######
        # 0  1#
        #=====#
        #######)", o);
    game_world.map[2][1] = OBJ_BOULDER;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    teleport_object(game_world, 2, 1);
    world_sounds_play(game_world);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("found destination teleporter at 5x1 with state 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("#2:1 teleporterdestinations found\n"), std::string::npos) << out;
    EXPECT_NE(out.find("rand=0\nb:0 checking random dst_teleporter at (5,1) dst has object 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("using teleporter 0 with 5,1 object at destination=1\n"), std::string::npos) << out;
    EXPECT_NE(err.find("is object already teleported?0\nold sObject is: 5\nold dObject is: 1\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Teleport Object:5 from 2x1 to 5x1\nnew sObject is: 1\nnew dObject is: 5\n"), std::string::npos) << err;
}

}  // namespace
