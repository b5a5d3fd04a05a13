// Blasts, fuses and item picks, with the rule called directly on a level
// set up by the scenario harness (no tick), so each case shows one rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/scenario.h"

namespace {

// Sets the game mode alone and keeps the harness defaults for the rest. Tests that also need a
// seed, an origin, debug output or the freeze fill in scenario_options themselves.
scenario_options mode(int m)
{
    scenario_options o;
    o.mode = m;
    return o;
}

}  // namespace

TEST(Blast, SquareSparesBorderExitAndDoorAndTurnsWallsToFloor)
{
    scenario_load(R"(
        #####
        #=X.#
        #P*O#
        #.mR#
        #####)");
    // Arguments are the centre as x, y, then the blast kind and the range. Arrays are indexed the
    // same way, [x][y], so map_check[2][1] is the third character of the second drawn row.
    game_explosion(game_world, 2, 2, OBJ_EXPLOSION_1, 1);
    world_sounds_play(game_world);
    // Kind 1 shows as '$', but the wall at (1,1) ends as '%', the kind 2 blast, even though the
    // call asked for kind 1. The other burnt cells take the requested kind.
    EXPECT_SCENARIO_MAP(R"(
        #####
        #%X$#
        #P$$#
        #$$$#
        #####)");
    EXPECT_EQ(game_world.map_check[2][1], 0);  // the exit is not touched at all
    EXPECT_EQ(game_world.map_check[1][2], 0);
    EXPECT_EQ(game_world.map_check[1][1], 1);
    EXPECT_EQ(game_world.map_check[3][3], 1);
    EXPECT_EQ(edge_sound_count(2, 5), 1);
    // Together with the count above, this proves that the blast sound was the sole sound, so no
    // cell of the square adds one of its own.
    EXPECT_EQ(edge_sounds.size(), 1u);
}

TEST(Blast, RangeTwoSquareReachesTwoCellsEachWay)
{
    scenario_load(R"(
        #########
        #.......#
        #.......#
        #.......#
        #.......#
        #.......#
        #.......#
        #.......#
        #########)");
    // Range 2 around (4,4) covers x and y from 2 to 6, a 5 x 5 block. The dirt does not shorten
    // it, because a square has no arms that could be stopped.
    game_explosion(game_world, 4, 4, OBJ_EXPLOSION_2, 2);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #########
        #.......#
        #.%%%%%.#
        #.%%%%%.#
        #.%%%%%.#
        #.%%%%%.#
        #.%%%%%.#
        #.......#
        #########)");
}

TEST(Blast, CrossInBomberdashStopsAtWallsBorderAndExit)
{
    scenario_load(R"(
        #########
        #.......#
        #....X..#
        #..= I  #
        #.... ..#
        #.... ..#
        #.... ..#
        #########)",
                  mode(BOMBERDASH));
    // Left: one free cell, then the wall, which turns into an item blast.
    // Right: two free cells, then the border, untouched. Up: the exit stops
    // the arm at once. Down: the range of 3 ends the arm.
    game_explosion(game_world, 5, 3, OBJ_EXPLOSION_2, 3);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #########
        #.......#
        #....X..#
        #..?%%%%#
        #....%..#
        #....%..#
        #....%..#
        #########)");
    EXPECT_EQ(game_world.map_layer3[5][3], 1);  // the exploding bomb is gone
}

TEST(Blast, CrossArmTakesTheFirstSolidCellAndStopsThere)
{
    scenario_load(R"(
        #########
        #*O.  =B#
        #########)",
                  mode(BOMBERDASH));
    // Range 4 would reach both borders. To the left the dirt at x 3 burns and ends the arm, so the
    // 'O' at x 2 survives. To the right the free cell at x 5 burns, the wall at x 6 becomes an
    // item blast, and the 'B' behind it stays.
    game_explosion(game_world, 4, 1, OBJ_EXPLOSION_1, 4);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #########
        #*O$$$?B#
        #########)");
}

TEST(Blast, CrossStopsBeforeGeneratorsFallingObjectsAndOutside)
{
    scenario_load(R"(
        #######
        #  G  #
        #Rw +S#
        #  o  #
        #######)",
                  mode(BOMBERDASH));
    // The four neighbours of (3,2) are all things an arm stops in front of, so despite a range of
    // 3 nothing but the centre burns.
    game_explosion(game_world, 3, 2, OBJ_EXPLOSION_2, 3);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #######
        #  G  #
        #Rw%+S#
        #  o  #
        #######)");
}

TEST(Blast, InvulnerablePlayerStopsTheCrossAndKeepsItsCell)
{
    scenario_load(R"(
        #######
        # a j #
        #######)",
                  mode(BOMBERDASH));
    player_invulnerable(game_world, 0);
    // Owners are stored as player number + 1, so 1 makes this player 0's own bomb. A wrongly
    // counted kill would therefore hit the same player whose score is checked below.
    game_world.object_from_playerid[4][1] = 1;
    game_explosion(game_world, 4, 1, OBJ_EXPLOSION_2, 3);
    world_sounds_play(game_world);
    // The arm stops before the player; the far cell is spared too.
    EXPECT_SCENARIO_MAP(R"(
        #######
        # a%%%#
        #######)");
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
    EXPECT_EQ(player_get_total_score(game_world, 0), 0);
}

// A shielded player standing on its own bomb: the arm takes that cell in
// for the bomb, which is lit for the blast's owner; the player stays and
// the arm still ends there.
TEST(Blast, ShieldedPlayerOnABombDoesNotShieldTheBomb)
{
    scenario_load(R"(
        #######
        #  a j#
        #######)",
                  mode(BOMBERDASH));
    player_invulnerable(game_world, 0);
    // The drawing puts the player in this cell, so the bomb beneath is added by hand. Fuse 1 is
    // the state of a freshly lit bomb, far from going off by itself.
    game_world.map_layer3[3][1] = OBJ_BOMB;
    game_world.map_state_layer3[3][1] = 1;
    game_world.object_from_playerid[3][1] = 1;
    game_world.object_from_playerid[5][1] = 2;
    game_explosion(game_world, 5, 1, OBJ_EXPLOSION_2, 3);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[4][1], OBJ_EXPLOSION_2);
    EXPECT_EQ(game_world.map[3][1], OBJ_PLAYER);
    EXPECT_EQ(game_world.map[2][1], OBJ_FREE);  // the arm ends at the bomb's cell
    EXPECT_EQ(game_world.map_check[3][1], 1);
    EXPECT_EQ(game_world.map_check[2][1], 0);
    // The jump from 1 to 19 shows that the blast reached the bomb. Its owner changes from player 0
    // to player 1, whose bomb set it off.
    EXPECT_EQ(game_world.map_state_layer3[3][1], 19);
    EXPECT_EQ(game_world.object_from_playerid[3][1], 2);
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
}

TEST(Blast, InvulnerablePlayerInASquareKeepsItsCell)
{
    scenario_load(R"(
        #####
        #.a.#
        #.j.#
        #####)");
    player_invulnerable(game_world, 0);
    // Unlike a cross arm, the square goes on past a shielded player: the cells on both sides of it
    // burn and just its own cell is left out.
    game_explosion(game_world, 2, 2, OBJ_EXPLOSION_1, 1);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #####
        #$a$#
        #$$$#
        #####)");
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
    // Sound 11 goes with a player's death, as the kill score cases show, so none may be heard
    // here.
    EXPECT_EQ(edge_sound_count(11), 0);
}

// Kill scores by who owned the bomb (0 = no owner, else player + 1) and
// mode: the totals of the four records afterwards, from 100 each.
TEST(Blast, KillScores)
{
    struct row {
        int mode, owner;
        int totals[4];
    } cases[] = {
        {VERSUS, 1, {99, 100, 100, 100}},     // own bomb: -1
        {VERSUS, 2, {100, 110, 100, 100}},    // another's bomb: +10 to its owner
        {VERSUS, 0, {100, 100, 100, 100}},    // no owner: nobody scores
        {BOMBERDASH, 2, {100, 110, 100, 100}},
        {COOP, 1, {99, 99, 99, 99}},          // COOP: all four records pay
        {COOP, 2, {90, 90, 90, 90}},
        {COOP, 0, {90, 90, 90, 90}},
    };
    for (const row &c : cases) {
        scenario_load(R"(
            ######
            #aj b#
            ######)",
                      mode(c.mode));
        for (int p = 0; p < 4; p++) {
            // Taking away the current total and then adding 100 gives the same start whatever the
            // total was before, for example 110 to 0 to 100.
            player_add_total_score(game_world, p, -player_get_total_score(game_world, p));
            player_add_total_score(game_world, p, 100);
        }
        game_world.object_from_playerid[2][1] = c.owner;
        // Range 1 from x 2 reaches player 0 at x 1 but not player 1 at x 4. Player 1 can thus own
        // the bomb and be paid without being hit.
        game_explosion(game_world, 2, 1, OBJ_EXPLOSION_2, 1);
        world_sounds_play(game_world);
        for (int p = 0; p < 4; p++)
            EXPECT_EQ(player_get_total_score(game_world, p), c.totals[p]) << "mode " << c.mode << " owner " << c.owner << " player " << p;
        EXPECT_EQ(player_get_dead(game_world, 0), 1);
        EXPECT_EQ(player_get_dead(game_world, 1), 0);
        EXPECT_EQ(game_world.map[1][1], OBJ_EXPLOSION_2);
        // Exactly one death sound is expected in each of the seven cases, so this relies on
        // scenario_load starting a new sound record.
        EXPECT_EQ(edge_sound_count(11, -1), 1);
    }
}

TEST(Blast, BombInTheBlastIsLitWithFuse19ForTheFirstOwner)
{
    scenario_load(R"(
        #####
        #i  #
        # I #
        #  I#
        #####)");
    game_world.object_from_playerid[2][2] = 2;  // player 1's bomb
    game_world.object_from_playerid[3][3] = 4;  // player 3's bomb
    // The centre bomb belongs to player 1, stored as 2. That value must replace the 4 at (3,3) as
    // well as mark the bomb at (1,1), which had no owner set.
    game_explosion(game_world, 2, 2, OBJ_EXPLOSION_2, 1);
    world_sounds_play(game_world);
    // The lying bomb is lit on its floor; both count for player 1 now.
    EXPECT_SCENARIO_MAP(R"(
        #####
        #j%%#
        #%%%#
        #%%I#
        #####)");
    // Fuse 19 leaves a short delay instead of an instant explosion: one pass raises it to 20 and
    // the next sets the bomb off.
    EXPECT_EQ(game_world.map_state_layer3[1][1], 19);
    EXPECT_EQ(game_world.object_from_playerid[1][1], 2);
    EXPECT_EQ(game_world.map_state_layer3[3][3], 19);
    EXPECT_EQ(game_world.object_from_playerid[3][3], 2);
    EXPECT_EQ(game_world.map_check[1][1], 1);
}

TEST(Blast, FuseBurnsTwentyPassesAfterLaying)
{
    scenario_load(R"(
        #####
        # j #
        #####)");
    game_world.object_from_playerid[2][1] = 1;
    game_bomb_pass(game_world);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[2][1], OBJ_OUTSIDE);  // blocked once its layer has left
    EXPECT_EQ(game_world.map_state_layer3[2][1], 2);
    // The first pass took the fuse from 1 to 2, so 18 more bring it to 20. At 20 the bomb is still
    // silent; the twentieth pass in all sets it off.
    for (int i = 0; i < 18; i++) {
        game_bomb_pass(game_world);
        world_sounds_play(game_world);
    }
    EXPECT_EQ(game_world.map_state_layer3[2][1], 20);
    EXPECT_EQ(edge_sound_count(2, 5), 0);
    game_bomb_pass(game_world);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #####
        #%%%#
        #####)");
    // The owner is cleared along with the explosion, so a later bomb in this cell does not inherit
    // it.
    EXPECT_EQ(game_world.object_from_playerid[2][1], 0);
    EXPECT_EQ(edge_sound_count(2, 5), 1);
}

TEST(Blast, FreezeBlocksTheCellButTheFuseWaits)
{
    scenario_options o;
    // The freeze has to be switched on here, because the fuse is meant to stand still during it.
    o.skip_freeze = false;
    scenario_load(R"(
        ####
        #ij#
        ####)",
                  o);
    // Frame 59 still lies in the freeze and frame 60 no longer does, so the two passes sit on
    // either side of its end.
    game_world.frame = 59;
    game_bomb_pass(game_world);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        ####
        #iI#
        ####)");
    // Blocking the cell and burning the fuse are separate steps of the pass: 'j' has already
    // become 'I', yet the fuse is still 1.
    EXPECT_EQ(game_world.map_state_layer3[2][1], 1);
    game_world.frame = 60;
    game_bomb_pass(game_world);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map_state_layer3[2][1], 2);
    EXPECT_EQ(game_world.map_state_layer3[1][1], 0);  // a lying bomb never burns
}

TEST(Blast, RangeInBomberdashIsTheOwnersRange)
{
    // A range starts at 1 and grows by one per level-up, so two give 3. The level-ups go to player
    // 0, hence a bomb without an owner, or one of player 1, keeps a reach of 1.
    struct row {
        int owner, levelups, reach;
    } cases[] = {{1, 2, 3}, {1, 0, 1}, {0, 2, 1}, {2, 0, 1}};
    for (const row &c : cases) {
        // The players stand at (1,2) and (3,2), off the cross through (4,1), so none is hit and
        // the free row shows the full reach.
        scenario_load(R"(
            #########
            #   I   #
            #a b    #
            #########)",
                      mode(BOMBERDASH));
        for (int i = 0; i < c.levelups; i++)
            player_bombrange_levelup(game_world, 0);
        // Fuse 20 is the last value before the explosion, so a single pass is enough.
        game_world.map_state_layer3[4][1] = 20;
        game_world.object_from_playerid[4][1] = c.owner;
        game_bomb_pass(game_world);
        world_sounds_play(game_world);
        int reached = 0;
        // A distance counts when both sides burn at it, which also checks that the arms are
        // equally long.
        for (int k = 1; k <= 3; k++)
            if (game_world.map[4 + k][1] == OBJ_EXPLOSION_2 && game_world.map[4 - k][1] == OBJ_EXPLOSION_2)
                reached = k;
        EXPECT_EQ(reached, c.reach) << "owner " << c.owner << " levelups " << c.levelups;
    }
}

// A bomb set off by a blast goes off one pass later when it lies after the
// first bomb in the sweep, two passes later when it lies before it.
TEST(Blast, ChainReactionOneOrTwoPassesLater)
{
    struct row {
        int first_x, second_x, passes_later;
    } cases[] = {{1, 2, 1}, {2, 1, 2}};
    for (const row &c : cases) {
        scenario_load(R"(
            ####
            #II#
            ####)");
        // Worked through: the blast sets the second fuse to 19. If the sweep has yet to reach that
        // bomb, the same pass makes it 20 and the next one fires it. If the sweep is already past
        // it, the next pass makes it 20 and the one after fires it.
        game_world.map_state_layer3[c.first_x][1] = 20;
        game_world.object_from_playerid[c.first_x][1] = 1;
        // Left alone, a fuse of 5 would need 16 passes, so going off after one or two can come
        // from the blast alone.
        game_world.map_state_layer3[c.second_x][1] = 5;
        game_world.object_from_playerid[c.second_x][1] = 3;
        game_bomb_pass(game_world);
        world_sounds_play(game_world);
        ASSERT_EQ(edge_sound_count(2, 5), 1) << "first bomb at " << c.first_x;
        EXPECT_EQ(game_world.object_from_playerid[c.second_x][1], 1);
        int passes = 0;
        // The limit of 5 ends the loop with a failed check instead of hanging when the second bomb
        // does not go off.
        while (game_world.map_layer3[c.second_x][1] == OBJ_BOMB && passes < 5) {
            game_bomb_pass(game_world);
            world_sounds_play(game_world);
            passes++;
        }
        EXPECT_EQ(passes, c.passes_later) << "first bomb at " << c.first_x;
        EXPECT_EQ(edge_sound_count(2, 5), 2);
    }
}

// A lit bomb on the outer ring (its cell turned border, as an 'I' there
// gives) goes off once; the blast stays inside the level.
TEST(Blast, BombOnTheOuterRingStaysInsideTheLevelAndGoesOffOnce)
{
    scenario_load(R"(
        #####
        #...#
        #####)");
    // Sentinels just outside the level: where a square reaching row -1 or
    // column 5 would write (layers are stored column by column, so row -1
    // of column 1 is the last row of column 0).
    game_world.map[0][511] = OBJ_DIRT;
    game_world.map[1][511] = OBJ_DIRT;
    game_world.map[5][0] = OBJ_DIRT;
    game_world.map[5][1] = OBJ_DIRT;
    // The squares would cover x 0 to 2, y -1 to 1 and x 3 to 5, y 0 to 2. Inside the level that
    // leaves x 1 and 2 for the first bomb and x 3 for the second, which together fill the inner
    // row.
    for (auto c : {std::pair<int, int>{1, 0}, {4, 1}}) {
        game_world.map_layer3[c.first][c.second] = OBJ_BOMB;
        game_world.map_state_layer3[c.first][c.second] = 20;
    }
    game_bomb_pass(game_world);
    world_sounds_play(game_world);
    EXPECT_EQ(edge_sound_count(2, 5), 2);
    EXPECT_SCENARIO_MAP(R"(
        #####
        #%%%#
        #####)");
    EXPECT_EQ(game_world.map[0][511], OBJ_DIRT);
    EXPECT_EQ(game_world.map[1][511], OBJ_DIRT);
    EXPECT_EQ(game_world.map_check[1][511], 0);
    EXPECT_EQ(game_world.map[5][0], OBJ_DIRT);
    EXPECT_EQ(game_world.map[5][1], OBJ_DIRT);
    EXPECT_EQ(game_world.map_check[5][1], 0);
    // The border cells are not turned into blasts, so the bombs must be removed in some other way.
    // Further passes would show one that stayed lit.
    for (int i = 0; i < 5; i++) {
        game_bomb_pass(game_world);
        world_sounds_play(game_world);
    }
    EXPECT_EQ(edge_sound_count(2, 5), 2) << "a bomb in a blast-proof cell must not go off again";
}

TEST(Blast, BombAtTheGridCornerNeverWritesOutsideTheGrid)
{
    scenario_options o;
    // A 3 x 3 level from 509 ends at index 511, the last one of the grid. The square around
    // (511,511) would reach 512 on both axes, and (510,510) is the one inner cell it may burn.
    o.origin_x = 509;
    o.origin_y = 509;
    scenario_load(R"(
        ###
        # #
        ###)",
                  o);
    game_world.map[511][511] = OBJ_BORDER;
    game_world.map_layer3[511][511] = OBJ_BOMB;
    game_world.map_state_layer3[511][511] = 20;
    game_bomb_pass(game_world);
    world_sounds_play(game_world);
    EXPECT_EQ(edge_sound_count(2, 5), 1);
    EXPECT_EQ(game_world.map[510][510], OBJ_EXPLOSION_2);
    // Layer 3 holds 1 where no bomb lies, so the bomb is gone although its border cell did not
    // burn.
    EXPECT_EQ(game_world.map_layer3[511][511], 1);
}

TEST(Blast, ItemPickGivesFiveOutcomesEvenly)
{
    scenario_options o;
    // A fixed seed makes the draws repeatable, so the limits below cannot fail by chance from one
    // run to the next.
    o.seed = 20261223;
    o.mode = BOMBERDASH;
    scenario_load(R"(
        ###
        #?#
        ###)",
                  o);
    std::map<int, int> seen;
    int colours[5] = {0, 0, 0, 0, 0};
    const int draws = 5000;
    for (int i = 0; i < draws; i++) {
        game_world.map[1][1] = OBJ_EXPLOSION_ITEM;
        // The state is reset to -1 before each draw, so a diamond whose colour was not set fails
        // the check for 0 or more instead of passing with an old colour.
        game_world.map_state[1][1] = -1;
        game_explosion_item_pick(game_world, 1, 1);
        world_sounds_play(game_world);
        int got = game_world.map[1][1];
        seen[got]++;
        if (got == OBJ_DIAMOND) {
            int k = game_world.map_state[1][1];
            ASSERT_GE(k, 0);
            ASSERT_LT(k, 5);
            colours[k]++;
        }
    }
    int expected[] = {OBJ_FREE, OBJ_DIAMOND, OBJ_ITEM_BOMBRANGE, OBJ_ITEM_MAX_BOMBS, OBJ_ITEM_INVULNERABLE};
    // The size is checked before the loop because seen[code] adds a missing key with count 0 and
    // would change it.
    EXPECT_EQ(seen.size(), 5u);
    for (int code : expected) {
        // An even share is 5000 / 5 = 1000, so counts from 851 to 1149 pass.
        EXPECT_GT(seen[code], draws / 5 - 150) << code;
        EXPECT_LT(seen[code], draws / 5 + 150) << code;
    }
    // About 1000 diamonds over five colours make some 200 each; half of that is the lower limit.
    for (int k = 0; k < 5; k++)
        EXPECT_GT(colours[k], 100) << "colour " << k;
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(game_world.tmpitemlist[i], expected[i]);
}

TEST(Blast, DebugLinesOfTheCross)
{
    scenario_options o;
    o.mode = BOMBERDASH;
    o.debug = 1;
    scenario_load(R"(
        #####
        #...#
        #. .#
        #####)",
                  o);
    // Capturing starts after the level is loaded, since the text is compared as a whole and output
    // from the setup would break the match.
    testing::internal::CaptureStdout();
    game_explosion(game_world, 2, 2, OBJ_EXPLOSION_2, 1);
    world_sounds_play(game_world);
    std::string out = testing::internal::GetCapturedStdout();
    // The switches go back to zero so that debug output does not carry over into later tests.
    configfile_set_switches(0, 0, 0, 0);
    // The row below the centre is the border, so y ends at 0 instead of 1. The remaining box is
    // walked row by row, and "...continue" marks the corners skipped for lying off the cross. The
    // id is the stored owner minus 1, hence -1 for no owner.
    EXPECT_EQ(out,
              "explosion from-to: x(-1<->1) y(-1<->0)\n"
              "...continue at (1,1)\n"
              "no continue at (2,1)\n"
              "  explosion at (2,1) initiated by id-1 \n"
              "...continue at (3,1)\n"
              "no continue at (1,2)\n"
              "  explosion at (1,2) initiated by id-1 \n"
              "no continue at (2,2)\n"
              "  explosion at (2,2) initiated by id-1 \n"
              "no continue at (3,2)\n"
              "  explosion at (3,2) initiated by id-1 \n");
}

TEST(Blast, DebugLinesOfTheBombPassAndAKill)
{
    scenario_options o;
    o.debug = 1;
    scenario_load(R"(
        ####
        #aj#
        ####)",
                  o);
    game_world.map_state_layer3[2][1] = 20;
    game_world.object_from_playerid[2][1] = 1;
    // Both streams are needed: the bomb pass reports on stderr, the blast on stdout.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    game_bomb_pass(game_world);
    world_sounds_play(game_world);
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    configfile_set_switches(0, 0, 0, 0);
    // The bomb is drawn on free floor, so this one pass first blocks its cell and then, with the
    // fuse at 20, sets it off.
    EXPECT_NE(err.find("BOMB BLOCKED at 2,1.\n"), std::string::npos) << err;
    EXPECT_NE(err.find("BOMB FROM: 0 BOMBRANGE: 1.\n"), std::string::npos) << err;
    // Here y runs to 1 although both neighbouring rows are border: the range of a square is not
    // cut short as that of the cross is.
    EXPECT_NE(out.find("explosion from-to: x(-1<->1) y(-1<->1)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("PLAYER killed by explosion at (1,1) initiated by id0 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("  explosion at (1,1) initiated by id0 \n"), std::string::npos) << out;
}
