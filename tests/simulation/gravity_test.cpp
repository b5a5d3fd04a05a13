// Falling, rolling, crushing and generators, run tick by tick through the
// same tick the play loop uses.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/scenario.h"

namespace {

// The maps tell resting and moving forms apart, O and o for a boulder, * and + for a diamond, so
// the right cell with the wrong form fails too.
struct fall_case {
    // Becomes part of the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    const char *before;
    int ticks;
    const char *after;
};

class FallAndRoll : public ::testing::TestWithParam<fall_case> {};

TEST_P(FallAndRoll, MapAfterTicks)
{
    const fall_case &c = GetParam();
    scenario_load(c.before);
    scenario_run(c.ticks);
    EXPECT_SCENARIO_MAP(c.after);
}

// An object takes its moving form with its first move and goes back to the resting one in the
// first tick in which it cannot go on. With two free cells below, a boulder falls in ticks 1 and 2
// and shows O again in tick 3. A roll takes a tick of its own: sideways in tick 1, down in tick 2.
const fall_case fall_cases[] = {
    {"BoulderFallsOneCellPerTickAndRestsOnTheFloor", R"(
        #####
        # O #
        #   #
        #   #
        #####)", 1, R"(
        #####
        #   #
        # o #
        #   #
        #####)"},
    {"BoulderComesToRestInTheTickItCannotMove", R"(
        #####
        # O #
        #   #
        #   #
        #####)", 3, R"(
        #####
        #   #
        #   #
        # O #
        #####)"},
    {"DiamondFallsInMovingForm", R"(
        ####
        #* #
        #  #
        ####)", 1, R"(
        ####
        #  #
        #+ #
        ####)"},
    {"RollsLeftFirstOffAWallWhenBothSidesAreOpen", R"(
        #####
        # O #
        # = #
        #   #
        #####)", 1, R"(
        #####
        #o  #
        # = #
        #   #
        #####)"},
    {"RollsRightWhenTheLeftIsBlocked", R"(
        #####
        #.O #
        # * #
        #####)", 1, R"(
        #####
        #. o#
        # * #
        #####)"},
    {"NeedsTheCellBesideAndBesideBelowFree", R"(
        #####
        # O #
        #.O.#
        #####)", 1, R"(
        #####
        # O #
        #.O.#
        #####)"},
    {"NoRollOffAnObjectStillInMotion", R"(
        #####
        # O #
        # o #
        # . #
        #####)", 1, R"(
        #####
        # O #
        # O #
        # . #
        #####)"},
    {"NoRollOffEarthOrAnExit", R"(
        #######
        # O * #
        # . X #
        #     #
        #######)", 1, R"(
        #######
        # O * #
        # . X #
        #     #
        #######)"},
    {"RolledObjectFallsOnALaterTick", R"(
        #####
        # O #
        # = #
        #   #
        #####)", 2, R"(
        #####
        #   #
        #o= #
        #   #
        #####)"},
    {"FallingBoulderDoesNotEnterALitBomb", R"(
        #####
        # o #
        #.j.#
        #####)", 1, R"(
        #####
        # O #
        #.I.#
        #####)"},
    {"LyingBombBelowHoldsADiamondUp", R"(
        #####
        # * #
        #.i.#
        #####)", 3, R"(
        #####
        # * #
        #.i.#
        #####)"},
    {"BombBesideBlocksTheRollWithoutTryingTheOtherSide", R"(
        #####
        #iO #
        # = #
        #####)", 1, R"(
        #####
        #iO #
        # = #
        #####)"},
    {"FallingBoulderCrushesBMonsterIntoDiamonds", R"(
        #######
        #  o  #
        #  B  #
        #     #
        #######)", 1, R"(
        #######
        # $$$ #
        # $$$ #
        # $$$ #
        #######)"},
    {"FallingDiamondBlowsFMonsterToFloor", R"(
        #######
        #  +  #
        #  F  #
        #  =  #
        #######)", 1, R"(
        #######
        # %%% #
        # %%% #
        # %%% #
        #######)"},
    {"ResolvedExplosionsLeaveDiamondsAndFloor", R"(
        ######
        #$%$ #
        ######)", 1, R"(
        ######
        #* * #
        ######)"},
    {"ABoulderAtRestDoesNotCrushAMonster", R"(
        #####
        # O #
        #=M=#
        #####)", 1, R"(
        #####
        # O #
        #=M=#
        #####)"},
};

INSTANTIATE_TEST_SUITE_P(Gravity, FallAndRoll, ::testing::ValuesIn(fall_cases),
                         [](const ::testing::TestParamInfo<fall_case> &i) { return std::string(i.param.name); });

TEST(Gravity, FallingBoulderKillsAVulnerablePlayer)
{
    scenario_load(R"(
        #####
        # o #
        # a #
        #   #
        #####)");
    EXPECT_EQ(scenario_tick(), TICK_RELOADED);  // nobody is left: at once
    EXPECT_EQ(scenario_reloads(), 1);
    EXPECT_EQ(player_get_dead(game_world, 0), 1);
    // The reload has been counted, yet the map still shows the blast, three by three cells around
    // the player at (2, 2): the scenario does not put a fresh level in its place.
    EXPECT_SCENARIO_MAP(R"(
        #####
        #$$$#
        #$$$#
        #$$$#
        #####)");
}

TEST(Gravity, FallingDiamondStopsOnAnInvulnerablePlayer)
{
    scenario_load(R"(
        #####
        # + #
        # a #
        #####)");
    player_invulnerable(game_world, 0);
    scenario_tick();
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
    EXPECT_SCENARIO_MAP(R"(
        #####
        # * #
        # a #
        #####)");
}

TEST(Gravity, FirstFallComesInTick31)
{
    scenario_options o;
    o.skip_freeze = false;
    scenario_load(R"(
        ######
        #P O #
        #    #
        ######)", o);
    // Two frames pass in a tick, so 30 ticks bring the counter to exactly 60 with the boulder not
    // yet moved.
    scenario_run(30);
    EXPECT_EQ(game_world.frame, 60);
    EXPECT_SCENARIO_MAP(R"(
        ######
        #P O #
        #    #
        ######)");
    scenario_tick();
    EXPECT_SCENARIO_MAP(R"(
        ######
        #a   #
        #  o #
        ######)");
    EXPECT_EQ(scenario_reloads(), 0);  // the door stood for the player
}

TEST(Gravity, LandingSoundAfterAFallOncePastFrame60)
{
    scenario_load(R"(
        #####
        # O #
        #   #
        #####)");
    game_world.frame = 62;
    scenario_run(2);  // falls, then comes to rest
    EXPECT_EQ(game_world.map[2][2], OBJ_BOULDER);
    EXPECT_EQ(edge_sound_count(2, 5), 1);
    EXPECT_EQ(game_world.map_soundplayed[2][2], 0);

    // An emitted boulder that cannot move on lands without a sound.
    scenario_load(R"(
        #####
        # S #
        #   #
        #===#
        #####)");
    game_world.frame = 62;
    // One boulder instead of the 30 a level gives, so no second one follows. It appears in tick 1
    // above a wall, with walls beside below as well, and so comes to rest without ever having
    // moved.
    game_world.map_generate_amount[2][1] = 1;
    scenario_run(3);
    EXPECT_SCENARIO_MAP(R"(
        #####
        # S #
        # O #
        #===#
        #####)");
    EXPECT_EQ(edge_sound_count(2, 5), 0);
}

TEST(Gravity, LandingInFrame60IsSilentAndInFrame61Heard)
{
    for (int frame : {60, 61}) {
        scenario_load(R"(
            ####
            #+ #
            #==#
            ####)");
        // The diamond is loaded in motion but has not fallen, so the mark a fall would leave is
        // set by hand. Without it the landing would be silent in both frames.
        game_world.map_soundplayed[1][1] = 1;
        game_world.frame = frame;
        scenario_tick();
        EXPECT_EQ(game_world.map[1][1], OBJ_DIAMOND);
        EXPECT_EQ(edge_sound_count(3, 6), frame > 60 ? 1 : 0) << "frame " << frame;
    }
}

TEST(Gravity, RollPlaysItsSound)
{
    // The two stand far enough apart to roll in the same tick without touching: the boulder from
    // column 2 to 1, the diamond from 6 to 5.
    scenario_load(R"(
        ##########
        # O   *  #
        # =   =  #
        #        #
        ##########)");
    scenario_tick();
    // Nothing has landed after a single tick, so both sounds belong to the roll itself.
    EXPECT_EQ(edge_sound_count(2, 5), 1);
    EXPECT_EQ(edge_sound_count(3, 6), 1);
}

TEST(Gravity, ColourTravelsWithTheDiamond)
{
    scenario_load(R"(
        ####
        #* #
        #  #
        #  #
        ####)");
    // The colour is kept in the state of the diamond's cell, so each move has to take it along;
    // two ticks carry it from row 1 to row 3.
    game_world.map_state[1][1] = 3;
    scenario_run(2);
    EXPECT_EQ(game_world.map[1][3], OBJ_FALLING_DIAMOND);
    EXPECT_EQ(game_world.map_state[1][3], 3);
}

TEST(Gravity, NothingFallsInBomberdash)
{
    scenario_options o;
    o.mode = BOMBERDASH;
    scenario_load(R"(
        #####
        # O #
        # + #
        #   #
        #####)", o);
    // The diamond is already in motion above a free cell, yet it neither moves nor goes back to
    // its resting form.
    scenario_run(5);
    EXPECT_SCENARIO_MAP(R"(
        #####
        # O #
        # + #
        #   #
        #####)");
}

TEST(Generator, EmitsItsAmountAtMostOnePerTickIntoAFreeCell)
{
    scenario_load(R"(
        #####
        ##G##
        ## ##
        ## ##
        ## ##
        #####)");
    // Three diamonds just fill the three free cells of the shaft, so the amount can run down to 0.
    game_world.map_generate_amount[2][1] = 3;
    scenario_tick();
    EXPECT_SCENARIO_MAP(R"(
        #####
        ##G##
        ##+##
        ## ##
        ## ##
        #####)");
    EXPECT_EQ(game_world.map_generate_amount[2][1], 2);
    int colour = game_world.map_state[2][2];
    EXPECT_GE(colour, 0);
    EXPECT_LE(colour, 3);
    // An emitted object starts without the mark of a fall, which is why one that cannot move on
    // lands in silence.
    EXPECT_EQ(game_world.map_soundplayed[2][2], 0);
    // The generator is handled before the diamond below moves away.
    scenario_tick();
    EXPECT_SCENARIO_MAP(R"(
        #####
        ##G##
        ## ##
        ##+##
        ## ##
        #####)");
    EXPECT_EQ(game_world.map_generate_amount[2][1], 2);
    // The cell below is free again every second tick, so the diamonds come in ticks 1, 3 and 5.
    // Ten more ticks leave the last one time to settle on the other two.
    scenario_run(10);
    EXPECT_EQ(game_world.map_generate_amount[2][1], 0);
    EXPECT_SCENARIO_MAP(R"(
        #####
        ##G##
        ##*##
        ##*##
        ##*##
        #####)");
}

TEST(Generator, ThirtyFromTheLevelAndOnlyIntoFreeCells)
{
    scenario_load(R"(
        #####
        # S #
        # . #
        #####)");
    // Dirt is not a free cell, and a tick without an emission does not reduce the amount.
    scenario_run(5);
    EXPECT_EQ(game_world.map_generate_amount[2][1], 30);
    EXPECT_EQ(game_world.map[2][2], OBJ_DIRT);
}

TEST(Generator, InBomberdashFillsTheCellBelowOnceForGood)
{
    scenario_options o;
    o.mode = BOMBERDASH;
    scenario_load(R"(
        #####
        # S #
        #   #
        #   #
        #####)", o);
    // Nothing falls in this mode, so the first boulder stays below the generator and blocks it: 30
    // less 1 leaves 29, however many ticks follow.
    scenario_run(5);
    EXPECT_SCENARIO_MAP(R"(
        #####
        # S #
        # o #
        #   #
        #####)");
    EXPECT_EQ(game_world.map_generate_amount[2][1], 29);
}

// A lying bomb below holds a diamond or boulder up, and one beside blocks
// the roll to that side; one in the left cell it would roll to blocks the
// roll right too, as the left is tried first. At rest and in motion, at the
// grid's left edge and well inside it (the main pass judges resting cells
// group by group).
struct bomb_case {
    const char *what;
    const char *level;    // the boulder in column 3 of row 1
    int bomb_x, bomb_y;   // the lying bomb (-1: none)
    int ends_x, ends_y;   // where the boulder is after one tick
};

class BombsAndGravity : public ::testing::TestWithParam<bomb_case> {};

TEST_P(BombsAndGravity, HoldUpAndBlockRolls)
{
    const bomb_case &c = GetParam();
    // Runs 0 and 2 lie at the grid's edge, 1 and 3 at 200; runs 0 and 1 start at rest, 2 and 3 in
    // motion.
    for (int run = 0; run < 4; run++) {
        const int origin = run % 2 == 0 ? 0 : 200;
        scenario_options o = origin == 0 ? scenario_options() : scenario_in_grid(origin, origin);
        scenario_load(c.level, o);
        // At rest, or in motion (which the pass never leaves out).
        if (run >= 2)
            game_world.map[origin + 3][origin + 1] = OBJ_FALLING_BOULDER;
        if (c.bomb_x >= 0) {
            // Bombs have a layer of their own, so the map cell itself still reads as free. State 0
            // leaves the bomb lying and not lit, so it does not go off during the tick.
            game_world.map_layer3[origin + c.bomb_x][origin + c.bomb_y] = OBJ_BOMB;
            game_world.map_state_layer3[origin + c.bomb_x][origin + c.bomb_y] = 0;
        }
        scenario_tick();
        const int code = game_world.map[origin + c.ends_x][origin + c.ends_y];
        EXPECT_TRUE(code == OBJ_BOULDER || code == OBJ_FALLING_BOULDER) << c.what << ", run " << run;
        // The start cell must hold that same boulder or be free; one that moved and also stayed
        // behind would fail here.
        EXPECT_EQ(game_world.map[origin + 3][origin + 1], c.ends_x == 3 && c.ends_y == 1 ? code : OBJ_FREE)
            << c.what << ", run " << run;
    }
}

// The boulder at (3, 1) lies on a wall with both sides free. Without a bomb it goes to (2, 1);
// with a bomb there it stays, although the right is open.
const char *const open_both_sides = R"(
        #######
        #  O  #
        #  =  #
        #######)";
const char *const open_right_only = R"(
        #######
        # =O  #
        #  =  #
        #######)";
// A bomb at (3, 2) holds the boulder up and does not make it roll either, though both sides are
// free.
const char *const open_below = R"(
        #######
        #  O  #
        #     #
        #######)";

INSTANTIATE_TEST_SUITE_P(
    Gravity, BombsAndGravity,
    ::testing::Values(bomb_case{"no bomb: it rolls left", open_both_sides, -1, -1, 2, 1},
                      bomb_case{"a bomb on the left: it stays", open_both_sides, 2, 1, 3, 1},
                      bomb_case{"a bomb on the right: it rolls left", open_both_sides, 4, 1, 2, 1},
                      bomb_case{"only the right open: it rolls right", open_right_only, -1, -1, 4, 1},
                      bomb_case{"only the right open, a bomb there: it stays", open_right_only, 4, 1, 3, 1},
                      bomb_case{"a bomb below: it stays", open_below, 3, 2, 3, 1},
                      bomb_case{"a bomb beside below: it falls", open_below, 2, 2, 3, 2}));

TEST(CheckFall, LooksAtBaseCodesOnly)
{
    scenario_load(R"(
        #######
        # O O #
        # =.* #
        #######)");
    // The result is -1 for left and 1 for right. From (2, 1) both cells on the left are free. From
    // (4, 1) the dirt at (3, 2) rules out the left, while (5, 1) and (5, 2) are free.
    EXPECT_EQ(game_check_fall(game_world, 2, 1), -1);
    EXPECT_EQ(game_check_fall(game_world, 4, 1), 1);
    // The answer stays -1, so a caller has to look at the bomb layer itself before it moves
    // anything.
    game_world.map_layer3[1][1] = OBJ_BOMB;  // a bomb beside does not matter here
    EXPECT_EQ(game_check_fall(game_world, 2, 1), -1);
}

// The grid's last row and column: whatever a level holds there, the cell
// below or beside reads as border and nothing is written past the grid.
TEST(GridEdge, GeneratorOnTheLastRowEmitsNothing)
{
    // From this origin the third map row falls on row 511, the last one, with G in column 510 and
    // S in 511.
    scenario_options o = scenario_in_grid(508, 509);
    scenario_load(R"(
        ####
        #a  
        # GS)", o);
    // Past the last row of column 510 the layers go on with row 0 of column
    // 511: a free cell there must not receive anything.
    scenario_run(3);
    EXPECT_EQ(game_world.map_generate_amount[510][511], 30);
    EXPECT_EQ(game_world.map_generate_amount[511][511], 30);
    EXPECT_EQ(game_world.map[511][0], OBJ_FREE);
}

TEST(GridEdge, ObjectsOnTheLastRowRestOnTheEdge)
{
    scenario_options o = scenario_in_grid(509, 510);
    scenario_load(R"(
        a  
         oO)", o);
    // In memory these cells come right after (509, 511) and (510, 511). Being free, they are where
    // an object would turn up if a step below the last row ran on into the next column.
    game_world.map[510][0] = OBJ_FREE;
    game_world.map[511][0] = OBJ_FREE;
    scenario_tick();
    // Rolling needs beside-below free, and below the grid is border: the
    // falling boulder rests; the one against the last column cannot roll right.
    EXPECT_TRUE(scenario_window_is(509, 510, R"(
        a  
         OO)"));
    EXPECT_EQ(game_world.map[510][0], OBJ_FREE);
    EXPECT_EQ(game_world.map[511][0], OBJ_FREE);
}

}  // namespace
