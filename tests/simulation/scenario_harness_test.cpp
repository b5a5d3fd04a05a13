// The scenario harness itself: maps read and drawn back, players placed,
// keys held through the bindings, failures shown side by side.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/world.h"
#include "support/scenario.h"

// Loads small text maps into the one global game_world, then checks the result both by drawing it
// back and by reading cells, players and teleporters directly, so a reader and a drawer that share
// a mistake do not agree unnoticed. Each test loads its own map first, since game_world carries
// over from one to the next. Cells are indexed column first, map[x][y], and the indentation of the
// text counts for neither: the 'R' in the fourth row is map[5][3].
TEST(ScenarioHarness, MapIsDrawnBackAsItWasRead)
{
    const char *map = R"(
        ##########
        #a .=*O X#
        #B F M m #
        #G S R 01#
        #I i j +o#
        #$ % ? rn#
        #v E w  b#
        ##########)";
    scenario_load(map);
    EXPECT_SCENARIO_MAP(map);
    EXPECT_EQ(game_world.level_w, 10);
    EXPECT_EQ(game_world.level_h, 8);
    EXPECT_EQ(game_world.players_num, 2);
    EXPECT_EQ(game_world.map[1][1], OBJ_PLAYER);
    EXPECT_EQ(player_get_id(game_world, 1, 1), 0);
    EXPECT_EQ(player_get_id(game_world, 8, 6), 1);
    EXPECT_EQ(player_get_dead(game_world, 2), 1);
    EXPECT_EQ(game_world.map_state[1][2], 3);  // B heads left
    EXPECT_EQ(game_world.map_state[3][2], 1);  // F heads right
    EXPECT_EQ(game_world.map_generate_amount[1][3], 30);
    // A mower nobody holds reads 1000, because 0 would mean held by player 0.
    EXPECT_EQ(game_world.map_object_hold_by_player[5][3], 1000);
    EXPECT_EQ(game_world.teleporters_num, 2);
    EXPECT_EQ(game_world.teleporters[1].x, 8);
    EXPECT_EQ(game_world.teleporters[1].state, 1);
    // 'I' and 'i' differ only in the third layer's state, 1 against 0.
    EXPECT_EQ(game_world.map[1][4], OBJ_OUTSIDE);
    EXPECT_EQ(game_world.map_state_layer3[1][4], 1);
    EXPECT_EQ(game_world.map_state_layer3[3][4], 0);
    EXPECT_EQ(game_world.frame, 60);
}

TEST(ScenarioHarness, FailureShowsBothMaps)
{
    scenario_load(R"(
        ####
        #a #
        ####)");
    ::testing::AssertionResult r = scenario_map_is(R"(
        ####
        # a#
        ####)");
    // The comparison is called directly, not through the EXPECT macro, so its failure can be
    // inspected without failing this test.
    ASSERT_FALSE(r);
    std::string text = r.message();
    EXPECT_NE(text.find("< # a#"), std::string::npos) << text;
    EXPECT_NE(text.find("| #a #"), std::string::npos) << text;
}

TEST(ScenarioHarness, HoldsGoThroughTheBindings)
{
    scenario_load(R"(
        #####
        #a b#
        #####)");
    // 9 is no direction, so an output left unwritten would show.
    int dx = 9, dy = 9, dig = 9;
    scenario_hold(0, 'R');
    scenario_hold(1, 'l');
    player_get_dir(game_world, 0, &dx, &dy, &dig);
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 0);
    EXPECT_EQ(dig, 0);
    player_get_dir(game_world, 1, &dx, &dy, &dig);
    EXPECT_EQ(dx, -1);
    // A lower-case letter holds DIG along with the direction; an upper-case one leaves dig at 0.
    EXPECT_EQ(dig, OBJ_FREE + 1);
    scenario_hold(1, 'U');
    player_get_dir(game_world, 1, &dx, &dy, &dig);
    EXPECT_EQ(dy, -1);
    // The new hold replaces the old one, DIG included.
    EXPECT_EQ(dig, 0);
    scenario_hold(0, '.');
    player_get_dir(game_world, 0, &dx, &dy, &dig);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, 0);
    scenario_select_item(0, 2);
    EXPECT_EQ(player_get_active_item(game_world, 0), OBJ_DIAMOND);
}

TEST(ScenarioHarness, OriginAndLevelSizePlaceTheMapAnywhere)
{
    // Four columns from 508 and three rows from 509 both end at 511, the grid's last index.
    scenario_options o = scenario_in_grid(508, 509);
    scenario_load(R"(
        ####
        #a G
        ## .)", o);
    EXPECT_EQ(game_world.level_w, 512);
    EXPECT_EQ(player_get_id(game_world, 509, 510), 0);
    EXPECT_TRUE(scenario_window_is(508, 509, R"(
        ####
        #a G
        ## .)"));
    // Columns 510 and 511 are the row's last two cells; 512 lies outside.
    EXPECT_EQ(scenario_map_window(510, 510, 3, 1), " G#");  // past the grid: border
    EXPECT_EQ(game_world.map[0][0], OBJ_FREE);
}

TEST(ScenarioHarness, RaceCopiesTheMapFourTimes)
{
    scenario_options o;
    o.mode = RACE;
    o.players = 2;
    o.race_replicate = true;
    scenario_load(R"(
        ######
        #a0*1#
        ######)", o);
    EXPECT_SCENARIO_MAP(R"(
        ########################
        #a0*1##b0*1##.0*1##.0*1#
        ########################)");
    EXPECT_EQ(game_world.level_w, 24);
    EXPECT_EQ(game_world.teleporters_num, 500);
    // Copy k, from 0, shifts x by 6k and teleporter states by 100k: the '1' at x 4 becomes record
    // 101 at x 10.
    EXPECT_EQ(game_world.teleporters[101].x, 10);
    EXPECT_EQ(game_world.teleporters[101].state, 101);
    EXPECT_EQ(game_world.teleporters[2].state, 0);
    EXPECT_EQ(game_world.map_state_layer2[22][1], 301);
    // x 15 is the '*' of copy 2 (12 + 3), and its state is the copy's number.
    EXPECT_EQ(game_world.map_state[15][1], 2);
    EXPECT_EQ(player_get_id(game_world, 7, 1), 1);
}

TEST(ScenarioHarness, TicksCountFramesAndReloadsAreRecorded)
{
    scenario_options o;
    o.skip_freeze = false;
    scenario_load(R"(
        #####
        #P  #
        #####)", o);
    EXPECT_EQ(scenario_run(3), TICK_GO_ON);
    // Without the skipped freeze the count starts at 0, not 60, and each tick adds 2.
    EXPECT_EQ(game_world.frame, 6);
    EXPECT_EQ(scenario_ticks(), 3);
    EXPECT_EQ(scenario_reloads(), 0);
}
