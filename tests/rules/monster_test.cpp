// Monster contact, movement, shoving, freezing and animation frames, with
// the rule called directly on a level set up by the scenario harness.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "support/edge_record.h"
#include "support/scenario.h"

namespace {

// Draws small levels, calls the monster rule on one cell and compares the map, headings, sounds or
// printed lines with what is expected. Contact and falling objects are tried first, then the order
// of attempts in monster_move, shoving, freezing, frames and debug output. Headings run clockwise
// from 0 for up to 3 for left, and each entry here is the column and row offset of one step, rows
// growing downwards. A turn of +1 tries the right turn first and -1 the left turn. Each test loads
// a scenario before touching game_world, because the load sets up the state that the test then
// changes.
const int step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // by heading

// The level drawn, with rand seeded for the draws of open space.
void load_seeded(const char *map, unsigned seed)
{
    scenario_options o;
    o.seed = seed;
    scenario_load(map, o);
}

}  // namespace

// The wall in the upper left corner lies inside the blast and must come out as %, the mark for
// floor, while the other eight cells become $, the mark for diamonds. The player's cell and the
// monster's own are among those eight, so the four drawings share one expected map.
TEST(MonsterContact, BBesideAVulnerablePlayerBlowsUpIntoDiamonds)
{
    // The player to the left, right, above or below: a 3 x 3 blast that
    // kills it and leaves diamonds (walls become floor).
    const char *maps[] = {
        "#####\n#=  #\n#aB #\n#   #\n#####",
        "#####\n#=  #\n# Ba#\n#   #\n#####",
        "#####\n#=a #\n# B #\n#   #\n#####",
        "#####\n#=  #\n# B #\n# a #\n#####",
    };
    for (const char *map : maps) {
        scenario_load(map);
        game_monster_bf(game_world, 2, 2, OBJ_MONSTER_B);
        world_sounds_play(game_world);
        EXPECT_SCENARIO_MAP("#####\n#%$$#\n#$$$#\n#$$$#\n#####") << map;
        EXPECT_EQ(player_get_dead(game_world, 0), 1) << map;
        EXPECT_EQ(edge_sound_count(11), 1) << map;
    }
}

// The same contact as for B, but F leaves % in all nine cells, whether a cell was free, filled or
// held the player.
TEST(MonsterContact, FBesideAVulnerablePlayerLeavesFloor)
{
    scenario_load(R"(
        #####
        #.  #
        # Fa#
        #   #
        #####)");
    game_monster_bf(game_world, 2, 2, OBJ_MONSTER_F);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #####
        #%%%#
        #%%%#
        #%%%#
        #####)");
}

// Walls close the other three sides, so the player's cell is the only one B could step to. That it
// stays put shows that an invulnerable player blocks it like a wall. The count of 0 for sound 2
// with 5 is the counterpart of the blast in SomethingFallingOnFLeavesFloor, where it is 1.
TEST(MonsterContact, BBesideAnInvulnerablePlayerNeitherExplodesNorEntersIt)
{
    scenario_load(R"(
        #####
        #===#
        #aB=#
        #===#
        #####)");
    player_invulnerable(game_world, 0);
    game_monster_bf(game_world, 2, 2, OBJ_MONSTER_B);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #####
        #===#
        #aB=#
        #===#
        #####)");
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
    EXPECT_EQ(edge_sound_count(2, 5), 0);
}

// B is walled in on its four sides, so it can neither move nor meet the player by a step. Only the
// corner touches, and that must not set off the blast.
TEST(MonsterContact, DiagonalPlayerIsNoContact)
{
    scenario_load(R"(
        #####
        #a==#
        #=B=#
        #===#
        #####)");
    game_monster_bf(game_world, 2, 2, OBJ_MONSTER_B);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[2][2], OBJ_MONSTER_B);
    EXPECT_EQ(player_get_dead(game_world, 0), 0);
}

// No player is near: the falling object right above is enough to set off the blast, and it is
// consumed along with the other cells.
TEST(MonsterContact, SomethingFallingOnFLeavesFloor)
{
    for (const char *above : {"+", "o"}) {
        scenario_load(std::string("#####\n# ") + above + " #\n#.F.#\n#=  #\n#####");
        game_monster_bf(game_world, 2, 2, OBJ_MONSTER_F);
        world_sounds_play(game_world);
        EXPECT_SCENARIO_MAP("#####\n#%%%#\n#%%%#\n#%%%#\n#####") << above;
        EXPECT_EQ(edge_sound_count(2, 5), 1);
    }
}

// Compare with SomethingFallingOnFLeavesFloor: the object is in the same place but at rest. F is
// boxed in, so it must still be in its cell, and the diamond above must be untouched.
TEST(MonsterContact, RestingObjectAboveIsNoThreat)
{
    scenario_load(R"(
        #####
        #=*=#
        #=F=#
        #===#
        #####)");
    game_monster_bf(game_world, 2, 2, OBJ_MONSTER_F);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[2][2], OBJ_MONSTER_F);
    EXPECT_EQ(game_world.map[2][1], OBJ_DIAMOND);
}

// For turn +1 the attempts are: right turn, straight on, left turn, back.
TEST(MonsterMove, DeadEndTurnsBackAfterRightStraightLeft)
{
    scenario_load(R"(
        #####
        ##B##
        ## ##
        #####)");
    // With turn +1 the attempts from heading 0 are 1, 0, 3 and 2. The first three are blocked, so
    // the last one takes it down to (2, 2).
    game_world.map_state[2][1] = 0;  // heading up into the dead end
    monster_move(game_world, 2, 1, OBJ_MONSTER_B, +1);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #####
        ## ##
        ##B##
        #####)");
    // The heading kept is that of the step taken. map_check is set at the cell where the monster
    // ends up, here as well as in BoxedInStaysWithTheLastHeadingTried, where it does not move.
    EXPECT_EQ(game_world.map_state[2][2], 2);
    EXPECT_EQ(game_world.map_check[2][2], 1);
}

TEST(MonsterMove, AttemptOrderForBothTurns)
{
    // Each row blocks one more of the attempts that come first, which forces the next one. From
    // heading 0, turn +1 tries 1, 0, 3, 2 and turn -1 tries 3, 0, 1, 2. With "10" blocked and turn
    // +1, right and up are walls and the step goes to 3, left.
    struct row {
        int turn;
        const char *blocked;  // walls put at these headings (0 up .. 3 left)
        int moved_to;         // heading of the step taken
    } cases[] = {
        {+1, "", 1}, {+1, "1", 0}, {+1, "10", 3}, {+1, "103", 2},
        {-1, "", 3}, {-1, "3", 0}, {-1, "30", 1}, {-1, "301", 2},
    };
    for (const row &c : cases) {
        scenario_load(R"(
            #####
            #= =#
            # B #
            #= =#
            #####)");
        // Each digit is a heading. For "1" the offset is (1, 0), so the wall is put at (3, 2),
        // right of the monster. An empty string blocks nothing.
        for (const char *b = c.blocked; *b != '\0'; b++) {
            int h = *b - '0';
            game_world.map[2 + step[h][0]][2 + step[h][1]] = OBJ_WALL;
        }
        game_world.map_state[2][2] = 0;
        monster_move(game_world, 2, 2, OBJ_MONSTER_B, c.turn);
        world_sounds_play(game_world);
        int tx = 2 + step[c.moved_to][0];
        int ty = 2 + step[c.moved_to][1];
        EXPECT_EQ(game_world.map[tx][ty], OBJ_MONSTER_B) << "turn " << c.turn << " blocked " << c.blocked;
        EXPECT_EQ(game_world.map_state[tx][ty], c.moved_to);
        EXPECT_EQ(game_world.map[2][2], OBJ_FREE);
    }
}

TEST(MonsterMove, BoxedInStaysWithTheLastHeadingTried)
{
    scenario_load(R"(
        ###
        #F#
        ###)");
    monster_move(game_world, 1, 1, OBJ_MONSTER_F, +1);  // heading right: tries 2, 1, 0, 3
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[1][1], OBJ_MONSTER_F);
    // A failed attempt still leaves its heading behind, so after four of them the monster faces 3,
    // the way back from heading right.
    EXPECT_EQ(game_world.map_state[1][1], 3);
    EXPECT_EQ(game_world.map_check[1][1], 1);
}

TEST(MonsterMove, NeverEntersABombCell)
{
    // Heading left with turn +1 tries up, left, down, right; the free cell
    // on the left carries a lying bomb.
    scenario_load(R"(
        #####
        ##=##
        #iB #
        ##=##
        #####)");
    // Up and down are walls, which leaves the bomb cell and the free cell on the right. The bomb
    // must still be in its place afterwards.
    monster_move(game_world, 2, 2, OBJ_MONSTER_B, +1);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #####
        ##=##
        #i B#
        ##=##
        #####)");
}

// The cells above and to both sides are free, so a step would be possible. The object falling
// below is what holds the monster, and its heading ends as 3.
TEST(MonsterMove, FallingObjectBelowKeepsItInPlaceFacingLeft)
{
    for (const char *below : {"+", "o"}) {
        scenario_load(std::string("#####\n#   #\n# m #\n# ") + below + " #\n#####");
        monster_move(game_world, 2, 2, OBJ_MONSTER_SMALL_M, +1);
        world_sounds_play(game_world);
        EXPECT_EQ(game_world.map[2][2], OBJ_MONSTER_SMALL_M) << below;
        EXPECT_EQ(game_world.map_state[2][2], 3) << below;
    }
}

// The step itself follows the usual order, so with heading up and turn +1 it goes right for each
// seed. Only the heading kept afterwards is drawn by chance. Comparing the whole set over 60 seeds
// fails both when one of 0, 1 and 2 does not turn up and when 3 does.
TEST(MonsterMove, OpenSpaceStepsAheadAndDrawsANewHeadingNeverLeft)
{
    std::set<int> headings;
    for (unsigned seed = 1; seed <= 60; seed++) {
        load_seeded(R"(
            #######
            #     #
            #     #
            #  B  #
            #     #
            #     #
            #######)",
                    seed);
        game_world.map_state[3][3] = 0;  // up; turn +1 steps right
        monster_move(game_world, 3, 3, OBJ_MONSTER_B, +1);
        world_sounds_play(game_world);
        ASSERT_EQ(game_world.map[4][3], OBJ_MONSTER_B) << seed;
        headings.insert(game_world.map_state[4][3]);
    }
    EXPECT_EQ(headings, (std::set<int>{0, 1, 2}));
}

// A monster at (3, 3) with nothing around it but one wall right below is
// not in open space: it follows its attempt order and keeps the heading of
// the step it takes, whatever the seed.
TEST(MonsterMove, AWallRightBelowIsNoOpenSpace)
{
    // The first attempt is the heading plus the turn, wrapped to 0..3. Heading 3 with +1 gives 0,
    // so that row steps up. Heading 3 with -1 gives 2, which is the wall at (3, 4), so that row
    // goes on to 3.
    struct row {
        int kind, turn, heading;
        int moved_to;  // heading of the step taken, and the heading kept
    } cases[] = {
        {OBJ_MONSTER_B, +1, 0, 1},  // right turn first: right
        {OBJ_MONSTER_B, +1, 1, 1},  // right turn is the wall: straight on
        {OBJ_MONSTER_F, +1, 2, 3},  // heading down: right turn is left
        {OBJ_MONSTER_SMALL_M, +1, 3, 0},
        {OBJ_MONSTER_M, -1, 3, 3},  // left turn is the wall: straight on
        {OBJ_MONSTER_M, -1, 0, 3},
    };
    for (const row &c : cases) {
        // Twenty seeds must give the same result, which shows that no heading is drawn here.
        for (unsigned seed = 1; seed <= 20; seed++) {
            load_seeded(R"(
                #######
                #     #
                #     #
                #     #
                #  =  #
                #     #
                #######)",
                        seed);
            // The drawing has no monster, so the kind and heading of the row are written into the
            // empty centre cell.
            game_world.map[3][3] = c.kind;
            game_world.map_state[3][3] = c.heading;
            monster_move(game_world, 3, 3, c.kind, c.turn);
            world_sounds_play(game_world);
            int tx = 3 + step[c.moved_to][0];
            int ty = 3 + step[c.moved_to][1];
            SCOPED_TRACE("kind " + std::to_string(c.kind) + " heading " + std::to_string(c.heading) + " seed " +
                         std::to_string(seed));
            EXPECT_EQ(game_world.map[tx][ty], c.kind);
            EXPECT_EQ(game_world.map_state[tx][ty], c.moved_to);
            EXPECT_EQ(game_world.map[3][3], OBJ_FREE);
        }
    }
}

// Headings 0 and 2 shove to the left just as 3 does; only heading 1 shoves to the right. A shove
// moves the object by one cell and needs a free cell behind it.
TEST(MonsterShove, BigMShovesRightWhenHeadingRightAndLeftOtherwise)
{
    struct row {
        int heading;
        const char *before;
        const char *after;
    } cases[] = {
        {1, "#=M* =#", "#=M *=#"},
        {1, "#=MO =#", "#=M O=#"},
        {0, "#= *M=#", "#=* M=#"},
        {2, "#= OM=#", "#=O M=#"},
        {3, "#= *M=#", "#=* M=#"},
        {1, "#=M*.=#", "#=M*.=#"},  // nothing free beyond: no shove
        {1, "#=M+ =#", "#=M+ =#"},  // objects in motion are not shoved
    };
    for (const row &c : cases) {
        scenario_load(std::string("#######\n") + c.before + "\n#######");
        // The column is taken from the drawing, since M stands at 2 in the rows that shove right
        // and at 4 in those that shove left. The object is at mx + s and lands at mx + 2 * s: from
        // 3 to 4, or from 3 to 2.
        int mx = (int)std::string(c.before).find('M');
        int s = c.heading == 1 ? 1 : -1;
        game_world.map_state[mx][1] = c.heading;
        game_world.map_state[mx + s][1] = 3;  // a colour
        // switch_AI toggles, so this relies on each scenario_load starting with M able to move.
        // Otherwise every second row would thaw it.
        switch_AI(game_world, OBJ_MONSTER_M);             // frozen: only the shove happens
        game_monster_m(game_world, mx, 1, OBJ_MONSTER_M);
        world_sounds_play(game_world);
        EXPECT_SCENARIO_MAP(std::string("#######\n") + c.after + "\n#######") << "heading " << c.heading;
        // Only rows where a diamond has moved have a colour to follow. Boulder rows and rows where
        // nothing is shoved are left out.
        if (std::string(c.before) != c.after && std::string(c.after).find('*') != std::string::npos) {
            EXPECT_EQ(game_world.map_state[mx + 2 * s][1], 3) << "the diamond keeps its colour";
        }
    }
}

// One call does both parts, first the shove and then the move. The shove empties the cell ahead,
// but m does not follow the diamond, because its right turn is tried before going straight on.
TEST(MonsterShove, SmallMShovesAndTurnsRightFirst)
{
    scenario_load(R"(
        #######
        #     #
        #m*   #
        #     #
        #######)");
    // Heading right (as loaded): the diamond goes right, then m tries a
    // right turn first: down.
    game_monster_m(game_world, 1, 2, OBJ_MONSTER_SMALL_M);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #######
        #     #
        #  *  #
        #m    #
        #######)");
}

TEST(MonsterFreeze, FrozenKindsStillShoveAndBlowUpButDoNotMove)
{
    scenario_load(R"(
        #######
        #     #
        #M*   #
        #     #
        #######)");
    // Heading right, towards the diamond. The frozen turn leaves this heading as it is, so the
    // thawed M below turns left from 1 to 0 and goes up.
    game_world.map_state[1][2] = 1;
    switch_AI(game_world, OBJ_MONSTER_M);
    EXPECT_EQ(game_world.monster_AI_disabled[OBJ_MONSTER_M], 1);
    game_monster_m(game_world, 1, 2, OBJ_MONSTER_M);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #######
        #     #
        #M *  #
        #     #
        #######)");
    switch_AI(game_world, OBJ_MONSTER_M);
    EXPECT_EQ(game_world.monster_AI_disabled[OBJ_MONSTER_M], 0);
    game_monster_m(game_world, 1, 2, OBJ_MONSTER_M);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[1][1], OBJ_MONSTER_M) << "thawed, it turns left first: up";

    // Freezing stops the movement only. A frozen B with something falling on it still explodes,
    // and with no wall among the nine cells each of them becomes $.
    scenario_load(R"(
        #####
        # o #
        # B #
        #   #
        #####)");
    switch_AI(game_world, OBJ_MONSTER_B);
    game_monster_bf(game_world, 2, 2, OBJ_MONSTER_B);
    world_sounds_play(game_world);
    EXPECT_SCENARIO_MAP(R"(
        #####
        #$$$#
        #$$$#
        #$$$#
        #####)");
}

TEST(MonsterFreeze, FrozenFStaysPutAndThawedItMoves)
{
    scenario_load(R"(
        #####
        #   #
        # F #
        #   #
        #####)");
    switch_AI(game_world, OBJ_MONSTER_F);
    game_monster_bf(game_world, 2, 2, OBJ_MONSTER_F);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[2][2], OBJ_MONSTER_F);
    // A frozen turn tries no step, so the heading stays 1. A boxed-in monster would have gone
    // through its attempts and ended with another heading.
    EXPECT_EQ(game_world.map_state[2][2], 1);
    switch_AI(game_world, OBJ_MONSTER_F);
    game_monster_bf(game_world, 2, 2, OBJ_MONSTER_F);
    world_sounds_play(game_world);
    EXPECT_EQ(game_world.map[2][3], OBJ_MONSTER_F);  // right turn first: down
}

TEST(MonsterFreeze, SwitchTogglesOnlyItsCode)
{
    scenario_load("###\n# #\n###");
    switch_AI(game_world, OBJ_MONSTER_B);
    EXPECT_EQ(game_world.monster_AI_disabled[OBJ_MONSTER_B], 1);
    EXPECT_EQ(game_world.monster_AI_disabled[OBJ_MONSTER_F], 0);
    switch_AI(game_world, OBJ_MONSTER_B);
    EXPECT_EQ(game_world.monster_AI_disabled[OBJ_MONSTER_B], 0);
    // The codes above and below the range are checked only by the calls returning.
    switch_AI(game_world, 100);  // no such entry: ignored
    switch_AI(game_world, -1);
}

// The heading picks a block of 12 frames in the order down, left, right, up, which is not the
// order of the heading numbers. The rows with heading 1 show the animation: counts 0 and 1 give
// 33, 2 gives 34, 5 gives 35, and 6 is back at 33. Count 10 gives 35 again, since 10 / 2 is 5 and
// 5 % 3 is 2, the last of three frames.
TEST(MonsterFrame, ByHeadingAndFrame)
{
    scenario_load("###\n#B#\n###");
    struct row {
        int heading, frame, want;
    } cases[] = {
        {1, 10, 35},  // 2 + 2 * 12 + 3 * 3
        {2, 10, 11},  // 2 + 9
        {3, 10, 23},  // 2 + 12 + 9
        {0, 10, 47},  // 2 + 36 + 9
        {1, 0, 33}, {1, 1, 33}, {1, 2, 34}, {1, 5, 35}, {1, 6, 33},
    };
    for (const row &c : cases) {
        // Only the heading in the cell changes between rows, so one loaded level serves them all.
        game_world.map_state[1][1] = c.heading;
        EXPECT_EQ(monster_frame(game_world, 1, 1, c.frame, 12, 3, 3), c.want) << "heading " << c.heading << " frame " << c.frame;
    }
    game_world.map_state[1][1] = 2;
    // With 0 as the last argument the result is 0, whatever the heading and count would give.
    EXPECT_EQ(monster_frame(game_world, 1, 1, 7, 12, 3, 0), 0);
}

TEST(MonsterDebug, StateDirectionAndMoveLines)
{
    scenario_options o;
    o.debug = 1;
    scenario_load(R"(
        #####
        #   #
        #=M #
        #   #
        #####)",
                  o);
    // Capturing starts after the load, so that lines printed while setting up with debug on do not
    // get into the comparison.
    testing::internal::CaptureStdout();
    game_monster_m(game_world, 2, 2, OBJ_MONSTER_M);  // heading left: turns left first, down
    world_sounds_play(game_world);
    std::string out = testing::internal::GetCapturedStdout();
    // The state line shows heading 3 from before the move, and the move line shows the cell
    // reached, (2, 3), with the new heading 2. The whole output is compared, so an extra line or
    // another order fails.
    EXPECT_EQ(out, "MONSTER_STATE[2][2] 3\nDIRECTION=-1\nMONSTER_MOVE[2][3] 2\n");
}
