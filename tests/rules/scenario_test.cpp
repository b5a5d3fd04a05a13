// Bombs, monsters and modes played tick by tick: players hold keys, the
// main pass, the bomb pass and the level end run as in the game.
#include <gtest/gtest.h>

#include <string>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/highscore.h"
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

scenario_options mode(int m)
{
    scenario_options o;
    o.mode = m;
    return o;
}

// Stock and the bomb in hand, for the modes that start without them.
void arm(int p, int bombs)
{
    player_set_bombs(game_world, p, bombs);
    scenario_select_item(p, 1);
    // A failed ASSERT leaves only this helper, so the calling test would still go on without the
    // bomb in hand.
    ASSERT_EQ(player_get_active_item(game_world, p), OBJ_BOMB);
}

void set_totals(int value)
{
    // The engine call adds to a total, so each player gets the difference: with value 100, a total
    // of 30 has 70 added.
    for (int p = 0; p < 4; p++)
        player_add_total_score(game_world, p, value - player_get_total_score(game_world, p));
}

}  // namespace

TEST(BombScenario, CrossStopsAtTheWallTheBorderAndAnInvulnerablePlayer)
{
    scenario_load(R"(
        ########
        #.= a b#
        ####  ##
        ########)",
                  mode(BOMBERDASH));
    // The longer range lets the left arm reach the wall two cells away. Player 1 is just as far to
    // the right, so it is the invulnerable player that stops that arm short.
    player_bombrange_levelup(game_world, 0);
    player_invulnerable(game_world, 1);
    // The key d lays the bomb and steps down, R steps right and the dot waits, one tick each.
    // Player 0 ends at (5, 2), diagonal to the bomb, where no arm of the cross passes.
    scenario_play({"dR."});  // the bomb is laid in tick 1
    // 3 ticks of keys and these 16 make 19, the last tick in which the bomb still stands.
    scenario_run(16);
    EXPECT_SCENARIO_MAP(R"(
        ########
        #.= I b#
        #### a##
        ########)");
    EXPECT_EQ(edge_sound_count(2, 5), 0);
    scenario_run(1);  // tick 20
    // Left: a free cell, then the wall (an item blast); right: the arm
    // stops before the invulnerable player; up and down the border.
    EXPECT_SCENARIO_MAP(R"(
        ########
        #.?%%%b#
        ####%a##
        ########)");
    EXPECT_EQ(player_get_dead(game_world, 1), 0);
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
    scenario_run(1);
    EXPECT_EQ(game_world.map[3][1], OBJ_FREE);
    // What the blown wall leaves behind is not fixed, so a free cell, a diamond and three kinds of
    // item all pass.
    int item = game_world.map[2][1];
    EXPECT_TRUE(item == OBJ_FREE || item == OBJ_DIAMOND || item == OBJ_ITEM_BOMBRANGE || item == OBJ_ITEM_MAX_BOMBS ||
                item == OBJ_ITEM_INVULNERABLE)
        << item;
}

TEST(BombScenario, SquareSparesBorderAndExit)
{
    // The square around the bomb at (3, 1) spans columns 2 to 4 and rows 0 to 2. Row 0 is border
    // and (2, 1) is the exit, which leaves five cells to blow up.
    scenario_load(R"(
        ########
        #.XI.  #
        #.=.. a#
        ########)");
    scenario_run(19);
    EXPECT_SCENARIO_MAP(R"(
        ########
        #.XI.  #
        #.=.. a#
        ########)");
    scenario_run(1);
    EXPECT_SCENARIO_MAP(R"(
        ########
        #.X%%  #
        #.%%% a#
        ########)");
    scenario_run(1);
    EXPECT_SCENARIO_MAP(R"(
        ########
        #.X    #
        #.    a#
        ########)");
}

// The second bomb is lit by the first and its victim is credited to the
// owner of the first: one tick later when it lies after the first in the
// sweep, two ticks when it lies before it.
TEST(BombScenario, ChainReactionCreditedToTheFirstOwner)
{
    // Player 2 stands next to the second bomb but two cells from the first, so the first blast
    // alone cannot reach that player.
    struct row {
        const char *map;
        int first_y, second_y, ticks_later;
    } cases[] = {
        {"#######\n#a    #\n#  j  #\n#  j  #\n#  c  #\n#######", 2, 3, 1},
        {"#######\n#  c  #\n#  j  #\n#  j  #\n#    a#\n#######", 3, 2, 2},
    };
    for (const row &c : cases) {
        scenario_load(c.map);
        set_totals(0);
        // At 20 the first bomb goes off in the next tick. The second, set to 5, is far from its
        // own end, so an early blast there must come from the first.
        game_world.map_state_layer3[3][c.first_y] = 20;
        game_world.object_from_playerid[3][c.first_y] = 1;  // player 0's
        game_world.map_state_layer3[3][c.second_y] = 5;
        game_world.object_from_playerid[3][c.second_y] = 2;  // player 1's
        scenario_run(1);
        EXPECT_EQ(edge_sound_count(2, 5), 1);
        EXPECT_EQ(player_get_dead(game_world, 2), 0);
        // The owner changes in the tick of the first blast, from 2 (player 1) to 1 (player 0), and
        // the later kill is paid to that owner.
        EXPECT_EQ(game_world.object_from_playerid[3][c.second_y], 1);
        // For ticks_later 1 this runs no tick; for 2 it runs one and shows that the victim
        // outlives it.
        scenario_run(c.ticks_later - 1);
        EXPECT_EQ(player_get_dead(game_world, 2), 0) << "too early, case " << c.ticks_later;
        scenario_run(1);
        EXPECT_EQ(player_get_dead(game_world, 2), 1) << "case " << c.ticks_later;
        EXPECT_EQ(player_get_total_score(game_world, 0), 10);
        EXPECT_EQ(player_get_total_score(game_world, 1), 0);
        EXPECT_EQ(player_get_total_score(game_world, 2), 0);
    }
}

// Player 0 lays a bomb and either stays on it or walks off and leaves
// player 1 beside it. Totals start at 100.
TEST(BombScenario, KillScoresOfOwnAndOtherBombs)
{
    // In own, player 1 in column 6 is out of reach of the bomb in column 3. In other, player 1 is
    // right beside it, and two steps left take player 0 to column 1, outside columns 2 to 4.
    const char *own = "########\n#  a  b#\n########";
    const char *other = "########\n#  ab  #\n########";
    struct row {
        int mode;
        const char *map;
        const char *keys;
        int dead;  // who dies
        // From 100, dying by one's own bomb costs 1 and a kill earns 10 in VERSUS. COOP charges
        // all four players alike: 1 for the own bomb, 10 for killing the partner.
        int totals[4];
    } cases[] = {
        {VERSUS, own, "!.", 0, {99, 100, 100, 100}},
        {VERSUS, other, "!LL.", 1, {110, 100, 100, 100}},
        {COOP, own, "!.", 0, {99, 99, 99, 99}},
        {COOP, other, "!LL.", 1, {90, 90, 90, 90}},
        {BOMBERDASH, other, "!LL.", 1, {110, 100, 100, 100}},
    };
    for (const row &c : cases) {
        scenario_load(c.map, mode(c.mode));
        if (c.mode != BOMBERDASH)
            arm(0, 5);
        set_totals(100);
        scenario_play({c.keys});
        // Each key takes a tick, so keys and rest make 25 together, past the blast in tick 20.
        scenario_run(25 - (int)std::string(c.keys).size());
        EXPECT_EQ(player_get_dead(game_world, c.dead), 1) << "mode " << c.mode << " keys " << c.keys;
        EXPECT_EQ(player_get_dead(game_world, 1 - c.dead), 0) << "mode " << c.mode << " keys " << c.keys;
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(player_get_total_score(game_world, p), c.totals[p]) << "mode " << c.mode << " keys " << c.keys << " player " << p;
        EXPECT_EQ(edge_sound_count(11, -1), 1);
    }
}

TEST(BombScenario, LaidBombBlocksTheWayBack)
{
    scenario_load(R"(
        ######
        # a  #
        ######)",
                  mode(BOMBERDASH));
    // The r lays the bomb at (2, 1) and steps to (3, 1); the bomb then refuses all three steps
    // back.
    scenario_play({"rLLL"});
    EXPECT_SCENARIO_MAP(R"(
        ######
        # Ia #
        ######)");
    int x = 0, y = 0;
    player_get_position(game_world, 0, &x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(player_get_bombs(game_world, 0), 99);  // BOMBERDASH never runs down
    EXPECT_EQ(game_world.lit_bombs[0], 1);
}

TEST(BombScenario, StockAndLimitByMode)
{
    // VERSUS: each bomb costs one; with one in stock the second is not laid.
    scenario_load(R"(
        ########
        # a    #
        ########)");
    // The first r spends the only bomb in column 2; the second just walks from column 3 to 4.
    arm(0, 1);
    scenario_play({"rr"});
    EXPECT_EQ(player_get_bombs(game_world, 0), 0);
    EXPECT_SCENARIO_MAP(R"(
        ########
        # I a  #
        ########)");

    // COOP: the stock is needed but not spent.
    scenario_load(R"(
        ########
        # a    #
        ########)",
                  mode(COOP));
    arm(0, 1);
    scenario_play({"rr"});
    EXPECT_EQ(player_get_bombs(game_world, 0), 1);
    EXPECT_SCENARIO_MAP(R"(
        ########
        # IIa  #
        ########)");

    // Without any stock nothing is laid.
    scenario_load(R"(
        ########
        # a    #
        ########)",
                  mode(RACE));
    // The helper also checks that the bomb is in hand with a stock of 0, so it is the empty stock
    // that prevents the laying.
    arm(0, 0);
    scenario_play({"rr"});
    EXPECT_SCENARIO_MAP(R"(
        ########
        #   a  #
        ########)");

    // BOMBERDASH: one lit bomb at a time until the item raises it.
    scenario_load(R"(
        ########
        # an   #
        ########)",
                  mode(BOMBERDASH));
    // The first r uses up the limit of one, but its step onto the item in column 3 raises the
    // limit before the second press.
    scenario_play({"rr"});
    EXPECT_EQ(player_get_max_active_bombs(game_world, 0), 2);
    EXPECT_SCENARIO_MAP(R"(
        ########
        # IIa  #
        ########)");
    scenario_play({"r"});
    EXPECT_SCENARIO_MAP(R"(
        ########
        # II a #
        ########)")
        << "a third bomb waits for one of the two";
}

TEST(BombScenario, LyingBombIsPickedUp)
{
    scenario_load(R"(
        ######
        #ai  #
        ######)",
                  mode(COOP));
    scenario_play({"R"});
    EXPECT_EQ(player_get_bombs(game_world, 0), 1);
    EXPECT_EQ(edge_sound_count(10, -1), 1);
    EXPECT_EQ(game_world.map_layer3[2][1], 1);
    EXPECT_SCENARIO_MAP(R"(
        ######
        # a  #
        ######)");
}

TEST(MonsterScenario, BBesideAnInvulnerableAndAVulnerablePlayer)
{
    // Player 1 in column 6 stays alive, so the death of player 0 does not end the round at once.
    const char *map = R"(
        ########
        #aB.  b#
        ########)";
    scenario_load(map);
    player_invulnerable(game_world, 0);
    // Border, dirt and the player shut B in, so an unchanged map after five ticks means that
    // touching an invulnerable player sets nothing off.
    scenario_run(5);
    EXPECT_SCENARIO_MAP(map);
    EXPECT_EQ(player_get_dead(game_world, 0), 0);

    scenario_load(map);
    // B blows up in its first tick beside the player, over columns 1 to 3; the tick after turns
    // each blast cell into a diamond.
    scenario_run(1);
    EXPECT_SCENARIO_MAP(R"(
        ########
        #$$$  b#
        ########)");
    EXPECT_EQ(player_get_dead(game_world, 0), 1);
    scenario_run(1);
    EXPECT_SCENARIO_MAP(R"(
        ########
        #***  b#
        ########)");
}

TEST(MonsterScenario, FWalksTheCorridorAndTurnsAtTheDeadEnd)
{
    // Player 0 has a separate corridor, so F meets nobody. One cell per tick takes it from column
    // 1 to 4, up against the wall in column 5.
    scenario_load(R"(
        #######
        #F   =#
        #######
        #a    #
        #######)");
    scenario_run(3);
    EXPECT_SCENARIO_MAP(R"(
        #######
        #   F=#
        #######
        #a    #
        #######)");
    scenario_run(1);  // right, straight and left are shut: it turns back
    EXPECT_EQ(game_world.map_state[3][1], 3);
    EXPECT_SCENARIO_MAP(R"(
        #######
        #  F =#
        #######
        #a    #
        #######)");
}

TEST(MonsterScenario, MShovesTheDiamondItMeetsLeftward)
{
    // Both move in the same tick: the diamond from column 6 to 5, and M from 7 into the cell it
    // left.
    scenario_load(R"(
        #########
        #==   *M#
        #########
        #a      #
        #########)");
    scenario_run(1);
    EXPECT_SCENARIO_MAP(R"(
        #########
        #==  *M #
        #########
        #a      #
        #########)");
}

// A frozen kind stays frozen when the next level is loaded.
TEST(MonsterScenario, FreezeSurvivesALevelChange)
{
    scoped_data_dir dir;
    configfile_set_switches(0, 0, 0, 0);
    dir.write("levels/pack/level1.lev",
              "diamonds 1\nlevel 1\n##########\n#EEEE   X#\n#........#\n#   B    #\n##########\n");
    load_mappacks_list();
    setMenuMappackID(0);
    setMenuGamemodeID(VERSUS);
    game_set_players_num(game_world, 1);
    // The flags outlive a level load, so those of an earlier test must be cleared. The call below
    // toggles, and on a flag already set it would thaw B.
    for (int &v : game_world.monster_AI_disabled)
        v = 0;
    switch_AI(game_world, OBJ_MONSTER_B);
    game_world.level = 1;
    game_level_reload(game_world);
    ASSERT_EQ(game_world.map[4][3], OBJ_MONSTER_B);
    // Nothing moves in the first 60 frames of a level. Starting at 60 makes sure that B stands
    // still because it is frozen, not because the level has just begun.
    game_world.frame = 60;
    game_tick_restart(game_world);
    for (int i = 0; i < 5; i++) {
        game_tick_begin(game_world);
        game_tick_simulate(game_world);
        // A tick spans two frames, so the counter is advanced twice.
        game_tick_frame_done(game_world);
        game_tick_frame_done(game_world);
    }
    EXPECT_EQ(game_world.map[4][3], OBJ_MONSTER_B);
    EXPECT_EQ(game_world.monster_AI_disabled[OBJ_MONSTER_B], 1);
    switch_AI(game_world, OBJ_MONSTER_B);
    game_tick_begin(game_world);
    game_tick_simulate(game_world);
    EXPECT_NE(game_world.map[4][3], OBJ_MONSTER_B) << "thawed, it moves";
}

namespace {

// Level end needs a mappack on disk: "pack" with levels 1 and 2.
class FinishScenario : public testing::Test {
protected:
    // The level files must be there before the pack list is read, and the second one gives a
    // finish somewhere to go. The map played is the one passed in, not the one in the files.
    void load(const char *map, int m, int players)
    {
        const char *file = "diamonds 2\nlevel 1\n########\n#EEEE X#\n########\n";
        dir.write("levels/pack/level1.lev", file);
        dir.write("levels/pack/level2.lev", file);
        load_mappacks_list();
        setMenuMappackID(0);
        scenario_options o;
        o.mode = m;
        o.players = players;
        o.diamonds = 2;
        scenario_load(map, o);
        const char *names[] = {"Ann", "Bob", "Cyd", "Dee"};
        for (int p = 0; p < 4; p++)
            player_set_name(p, names[p]);
        game_world.level = 1;
        initMapHighscore();
    }
    scoped_data_dir dir;
};

}  // namespace

TEST_F(FinishScenario, SpeedrunExitOpenFromTheFirstTick)
{
    load("######\n#a X #\n######", SPEEDRUN, 1);
    // This replaces the target of 2 set by load. Even with nothing to collect, success is set by
    // the first tick and not before it.
    game_world.diamonds = 0;
    EXPECT_EQ(player_get_success(game_world, 0), 0);
    scenario_play({"R"});
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(player_get_success(game_world, p), 1) << p;
    // The total is brought back to 0, so the 1 checked below is what finishing the level pays.
    player_add_total_score(game_world, 0, -player_get_total_score(game_world, 0));
    EXPECT_EQ(scenario_play({"R"}), TICK_LEVEL_FINISHED);
    EXPECT_EQ(player_get_total_score(game_world, 0), 1);
    EXPECT_EQ(game_world.level, 2);
    // The comparison ends at the first zero byte, so it covers the first name and not the rest of
    // the file.
    EXPECT_STREQ(dir.read("levels/pack/level1_2.his").c_str(), "Ann");
    EXPECT_EQ(edge_sound_count(4, 0), 1);
}

TEST_F(FinishScenario, DropBelowTheTargetClosesTheExit)
{
    load("#######\n#**a X#\n#######", VERSUS, 1);
    scenario_play({"LL"});
    EXPECT_EQ(player_get_score(game_world, 0), 2);
    EXPECT_EQ(player_get_success(game_world, 0), 1);
    scenario_select_item(0, 2);
    ASSERT_EQ(player_get_active_item(game_world, 0), OBJ_DIAMOND);
    scenario_play({"r"});  // drop one to the right: the exit closes
    EXPECT_EQ(player_get_score(game_world, 0), 1);
    EXPECT_EQ(player_get_success(game_world, 0), 0);
    EXPECT_SCENARIO_MAP("#######\n#a*  X#\n#######");
    // The dropped diamond lies in column 2: the first step brings the score back to 2, the other
    // two lead to column 4, next to the exit.
    scenario_play({"RRR"});  // collects it again on the way
    EXPECT_EQ(player_get_success(game_world, 0), 1);
    EXPECT_EQ(scenario_play({"R"}), TICK_LEVEL_FINISHED);
}

// Three diamonds collected, one dropped behind: the exit stays open as long
// as the two kept reach the target, and the walk ends the level.
TEST_F(FinishScenario, DropDownToTheTargetKeepsTheExitOpen)
{
    struct row {
        int target;
        bool open;
    } cases[] = {
        {1, true},
        {2, true},  // two kept, two needed: still enough
        {3, false},
    };
    for (const row &c : cases) {
        SCOPED_TRACE("target " + std::to_string(c.target));
        load("##########\n#a***   X#\n##########", VERSUS, 1);
        game_world.diamonds = c.target;
        scenario_play({"RRR"});
        ASSERT_EQ(player_get_score(game_world, 0), 3);
        ASSERT_EQ(player_get_success(game_world, 0), 1);
        scenario_select_item(0, 2);
        scenario_play({"l"});  // drop one to the left, behind the player
        EXPECT_SCENARIO_MAP("##########\n#  *a   X#\n##########");
        EXPECT_EQ(player_get_score(game_world, 0), 2);
        EXPECT_EQ(player_get_success(game_world, 0), c.open ? 1 : 0);
        scenario_select_item(0, 0);
        // The exit is four steps away, from column 4 to 8. When it is closed, the last step is
        // refused and the level stays 1.
        EXPECT_EQ(scenario_play({"RRRR"}), c.open ? TICK_LEVEL_FINISHED : TICK_GO_ON);
        EXPECT_EQ(game_world.level, c.open ? 2 : 1);
    }
}

TEST_F(FinishScenario, ClosedExitIsAWall)
{
    load("######\n#a X #\n######", VERSUS, 1);
    EXPECT_EQ(scenario_play({"RRRR"}), TICK_GO_ON);
    EXPECT_SCENARIO_MAP("######\n# aX #\n######");
}

TEST_F(FinishScenario, CoopFinishWithTwoPlayersEntersFourLines)
{
    load("#######\n#**a b#\n#####X#\n#######", COOP, 2);
    set_totals(0);
    // Each string holds one player's keys. Player 0 collects both diamonds while player 1 waits,
    // yet the exit opens for player 1 too.
    scenario_play({"LL", "."});
    EXPECT_EQ(player_get_success(game_world, 1), 1);
    EXPECT_EQ(scenario_play({".", "D"}), TICK_LEVEL_FINISHED);
    std::string file = dir.read("levels/pack/level1_1.his");
    // 16 records of 68 bytes make 1088. A record starts with the name, ended by a zero byte, and
    // has its score at offset 64.
    ASSERT_EQ(file.size(), 1088u);
    int lines = 0;
    for (int i = 0; i < 16; i++) {
        std::string name(file.c_str() + 68 * i);
        int score = (unsigned char)file[68 * i + 64];
        if (name != "-") {
            lines++;
            EXPECT_EQ(score, 2) << name;
        }
    }
    // Players 2 and 3 are not in the game, yet they are entered with the same score as the two who
    // are.
    EXPECT_EQ(lines, 4);
    for (int p = 0; p < 4; p++)
        EXPECT_EQ(player_get_total_score(game_world, p), 2) << p;
}

TEST(BombScenario, DebugLineOfALaidBomb)
{
    scenario_options o;
    o.mode = BOMBERDASH;
    o.debug = 1;
    scenario_load(R"(
        #####
        #a  #
        #####)",
                  o);
    // Both captures must begin before the key is played, and each has to be collected again to end
    // it; the stderr text is dropped.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    scenario_play({"!"});
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // Other debug text may surround the line. It gives player 0 as PLAYER1 and reports 0 active
    // bombs although the key lays one.
    EXPECT_NE(out.find("PLAYER1 ACTIVE BOMBS: 0 MAX_ACTIVE_BOMBS: 1\n"), std::string::npos) << out;
}
