// The monster rule's quick way through the grid's inside against the rules
// it stands for: the same cells read around a monster, and the same world
// after a monster's turn, on neighbourhoods drawn at random (fixed seeds)
// inside the grid and along its edges.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/monster_cells.h"
#include "engine/moves.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "support/scenario.h"

namespace {

// The cells around (x, y) are drawn from codes; layer 3 from bombs.
const int codes[] = {OBJ_FREE,     OBJ_FREE,    OBJ_FREE,        OBJ_FREE,           OBJ_DIRT,
                     OBJ_WALL,     OBJ_BORDER,  OBJ_DIAMOND,     OBJ_BOULDER,        OBJ_FALLING_DIAMOND,
                     OBJ_FALLING_BOULDER,       OBJ_EXPLOSION_1, OBJ_EXPLOSION_2,    OBJ_MONSTER_B,
                     OBJ_MONSTER_M, OBJ_BOMB,   OBJ_EXIT,        OBJ_ITEM_BOMBRANGE, OBJ_PLAYER_DOOR};
const int bombs[] = {0, 0, 1, OBJ_BOMB, OBJ_TELEPORTER};

// Columns and rows a monster is put at: the grid's edges and beside them
// come often, the rest anywhere inside.
int place(std::mt19937 &rng)
{
    static const int edges[] = {1, 2, 3, GRID_SIZE - 4, GRID_SIZE - 3, GRID_SIZE - 2};
    return rng() % 2 ? edges[rng() % 6] : 1 + (int)(rng() % (GRID_SIZE - 2));
}

template <size_t N>
int draw(std::mt19937 &rng, const int (&from)[N])
{
    return from[rng() % N];
}

struct world_pair {
    world *a = world_new();
    world *b = world_new();
    ~world_pair()
    {
        world_free(a);
        world_free(b);
    }
};

}  // namespace

TEST(MonsterCells, InsideTheRingTheyReadAsThroughTheBoundedAccessors)
{
    // Beside the codes tested, codes that share their low byte (257 with
    // OBJ_FREE, 266 with OBJ_PLAYER, 1256 with a falling diamond, ...).
    const int odd[] = {257, 266, 260, 261, 273, 1256, 1259, -255, -1000, 32767, -32768, 2000, 1001, 1002};
    std::mt19937 rng(16);
    world *w = world_new();
    for (int n = 0; n < 4000; n++) {
        const int x = place(rng), y = place(rng);
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -3; dx <= 6; dx++)
                if (grid_inside(x + dx, y + dy)) {
                    w->map.at(x + dx, y + dy) = (int16_t)(rng() % 4 ? draw(rng, codes) : draw(rng, odd));
                    w->map_layer3.at(x + dx, y + dy) = (uint8_t)(rng() % 4 ? draw(rng, bombs) : rng() % 256);
                }
        const monster_cells want = monster_cells_at(*w, x, y), got = monster_cells_inside(*w, x, y);
        // Two cells to the side are only answers inside the grid.
        const unsigned beyond = (x >= 2 ? 1u << LANE_LEFT2 : 0) | (x + 2 < GRID_SIZE ? 1u << LANE_RIGHT2 : 0);
        const unsigned free_bomb = NEIGHBOUR_LANES | beyond | NEIGHBOUR_LANES << 8;
        const unsigned player_falling = NEIGHBOUR_LANES | (1u << LANE_UP | 1u << LANE_DOWN) << 8;
        const unsigned shovable = 1u << LANE_LEFT | 1u << LANE_RIGHT;
        SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y) + " draw " + std::to_string(n));
        ASSERT_EQ(got.free_bomb & free_bomb, want.free_bomb & free_bomb);
        ASSERT_EQ(got.player_falling & player_falling, want.player_falling & player_falling);
        ASSERT_EQ(got.shovable & shovable, want.shovable & shovable);
    }
    world_free(w);
}

TEST(MonsterCells, BoundedReadsSeeTheBorderOutsideTheGrid)
{
    world *w = world_new();
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < GRID_SIZE; x++)
            w->map.at(x, y) = OBJ_FREE;
    // At (0, 0) only the cells right and below are in the grid.
    const monster_cells c = monster_cells_at(*w, 0, 0);
    EXPECT_EQ(c.free_bomb & 0xff, 1u << LANE_SELF | 1u << LANE_RIGHT | 1u << LANE_RIGHT2 | 1u << LANE_DOWN);
    EXPECT_EQ(monster_cells_at(*w, GRID_SIZE - 1, 1).free_bomb & 0xff,
              1u << LANE_LEFT2 | 1u << LANE_LEFT | 1u << LANE_SELF | 1u << LANE_UP);
    world_free(w);
}

// game_monster reads the cells once and walks on its own when nothing
// needs the full rules; the world after must be the one the full rules
// (game_monster_bf for B and F, game_monster_m for M and m) leave.
TEST(MonsterPaths, QuickWayLeavesTheWorldOfTheFullRules)
{
    const int kinds[] = {OBJ_MONSTER_B, OBJ_MONSTER_F, OBJ_MONSTER_M, OBJ_MONSTER_SMALL_M};
    const int states[] = {0, 1, 2, 3, 0, 1, 2, 3, 5, 6, -1, -3};
    // The switches as they are by default: with the debug output on, every
    // monster takes the full rules.
    scenario_load("###\n# #\n###");
    ASSERT_EQ(get_config_bool_debug(), 0);
    std::mt19937 rng(1016);
    world_pair p;
    int stepped = 0, stayed = 0, blasts = 0, shoves = 0, draws = 0;
    for (int n = 0; n < 4000; n++) {
        const int x = place(rng), y = place(rng), kind = draw(rng, kinds);
        // Mostly open ground now and then, for the draws of open space.
        const bool open = rng() % 8 == 0;
        const bool player = rng() % 4 == 0;
        const int px = x + (int)(rng() % 3) - 1, py = y + (int)(rng() % 3) - 1;
        const int state = draw(rng, states);
        const bool frozen = rng() % 16 == 0;
        for (world *w : {p.a, p.b}) {
            for (int dy = -2; dy <= 2; dy++)
                for (int dx = -3; dx <= 3; dx++)
                    for (int layer = 0; layer < WORLD_LAYERS; layer++)
                        world_layer_set(*w, layer, x + dx, y + dy, 0);
            for (player_record &r : w->players)
                r.dead = 1;
            w->monster_AI_disabled[kind] = frozen;
        }
        for (int dy = -2; dy <= 2; dy++)
            for (int dx = -3; dx <= 3; dx++) {
                const int code = open && rng() % 8 != 0 ? OBJ_FREE : draw(rng, codes), bomb = draw(rng, bombs);
                for (world *w : {p.a, p.b}) {
                    grid_set(w->map, x + dx, y + dy, code);
                    grid_set(w->map_layer3, x + dx, y + dy, bomb);
                }
            }
        if (player && (px != x || py != y) && grid_inside(px, py)) {
            for (world *w : {p.a, p.b}) {
                w->map.at(px, py) = OBJ_PLAYER;
                w->players[0].x = px;
                w->players[0].y = py;
                w->players[0].dead = 0;
            }
            p.a->players[0].invulnerable = p.b->players[0].invulnerable = (int)(rng() % 2) * 5;
        }
        for (world *w : {p.a, p.b}) {
            w->map.at(x, y) = (int16_t)kind;
            w->map_state.at(x, y) = (int16_t)state;
        }
        const bool bf = kind == OBJ_MONSTER_B || kind == OBJ_MONSTER_F;
        const int side = state == 1 ? 1 : -1, beside = grid_get(p.a->map, x + side, y);
        shoves += !bf && (beside == OBJ_DIAMOND || beside == OBJ_BOULDER) && grid_get(p.a->map, x + 2 * side, y) == OBJ_FREE;
        const int random_front = p.a->random.front;
        const rule_reach quick = game_monster(*p.a, x, y, kind);
        const rule_reach full = bf ? game_monster_bf(*p.b, x, y, kind) : game_monster_m(*p.b, x, y, kind);
        SCOPED_TRACE("kind " + std::to_string(kind) + " at " + std::to_string(x) + "," + std::to_string(y) +
                     " state " + std::to_string(state) + " draw " + std::to_string(n));
        ASSERT_EQ(quick, full);
        world_difference d;
        ASSERT_EQ(world_compare(*p.a, *p.b, &d), 0) << d.what << " at " << d.x << "," << d.y << ": " << d.a << " / " << d.b;
        stepped += p.a->map.at(x, y) == OBJ_FREE;
        stayed += p.a->map.at(x, y) == kind;
        blasts += quick == REACH_ANY;
        draws += p.a->random.front != random_front;
    }
    // Every way through the rule was taken many times.
    EXPECT_GT(stepped, 500);
    EXPECT_GT(stayed, 500);
    EXPECT_GT(blasts, 50);
    EXPECT_GT(shoves, 25);
    EXPECT_GT(draws, 20);
}

// The game world's steps are noted for the display, a stay is not.
TEST(MonsterPaths, StepsAreNotedStaysAreNot)
{
    struct row {
        const char *map;
        int moves;
    } cases[] = {
        {"#####\n#=F #\n#===#\n#####", 1},  // heading right into the free cell
        {"#####\n#=F=#\n#===#\n#####", 0},  // walled in: it only turns about
        {"#####\n#=F #\n#=o=#\n#####", 0},  // something falling below holds it
    };
    for (const row &c : cases) {
        scenario_load(c.map);
        moves_clear();
        EXPECT_EQ(game_monster(game_world, 2, 1, OBJ_MONSTER_F), c.moves ? REACH_NEXT : REACH_NONE) << c.map;
        ASSERT_EQ(moves_count(), c.moves) << c.map;
        if (c.moves == 1) {
            const move_record &m = moves_list()[0];
            EXPECT_EQ(m.from_x * 1000 + m.from_y, 2001);
            EXPECT_EQ(m.to_x * 1000 + m.to_y, 3001);
            EXPECT_EQ(m.what, OBJ_MONSTER_F);
        }
    }
}

// With the debug output on, B and F print their steps as M and m do.
TEST(MonsterPaths, DebugOutputOfAStep)
{
    scenario_options o;
    o.debug = 1;
    scenario_load(R"(
        #####
        #=F #
        #===#
        #####)",
                  o);
    testing::internal::CaptureStdout();
    game_monster(game_world, 2, 1, OBJ_MONSTER_F);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "MONSTER_MOVE[3][1] 1\n");
}
