// Worlds as values: a copy runs on beside the game's world, copies and
// compares cover what the checksum covers, the sounds of a tick stay in its
// world, and the bomb counts follow every write.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/input.h"
#include "engine/menu_state.h"
#include "engine/play.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "engine/world_hash.h"
#include "support/edge_record.h"

namespace {

struct world_deleter {
    void operator()(world *w) const { world_free(w); }
};
typedef std::unique_ptr<world, world_deleter> world_ptr;

world_ptr fresh_world()
{
    world_ptr w(world_new());
    if (!w)
        ADD_FAILURE() << "no world";
    return w;
}

// A level drawn in characters into w: '#' border, ' ' free, '.' earth,
// 'O' boulder, '*' diamond, 'B' monster, 'a' player 0, 'i' lying bomb,
// '0' / '1' teleporters of those states. The freeze is over.
void draw(world &w, const std::vector<std::string> &rows, int mode = VERSUS)
{
    setMenuGamemodeID(mode);
    world_clear(w);
    w.level_w = (int)rows[0].size();
    w.level_h = (int)rows.size();
    w.rows_used = w.level_h;
    w.mode_ID = mode;
    w.players_num = 1;
    w.frame = 60;
    w.diamonds = 1;
    game_random_seed(w.random, 7);
    for (int p = 0; p < PLAYERS_MAX; p++)
        player_dead(w, p);
    for (int y = 0; y < w.level_h; y++) {
        for (int x = 0; x < w.level_w; x++) {
            int16_t &cell = w.map.at(x, y);
            switch (rows[y][x]) {
            case '#': cell = OBJ_BORDER; break;
            case ' ': cell = OBJ_FREE; break;
            case '.': cell = OBJ_DIRT; break;
            case 'O': cell = OBJ_BOULDER; break;
            case '*': cell = OBJ_DIAMOND; break;
            case 'B': cell = OBJ_MONSTER_B; w.map_state.at(x, y) = 3; break;
            case 'a':
                cell = OBJ_PLAYER;
                player_init(w, 0, x, y, x, y);
                break;
            case 'i':
                cell = OBJ_FREE;
                w.map_layer3.at(x, y) = OBJ_BOMB;
                break;
            case '0':
            case '1':
                cell = OBJ_FREE;
                w.map_layer2.at(x, y) = OBJ_TELEPORTER;
                w.map_state_layer2.at(x, y) = (int16_t)(rows[y][x] - '0');
                w.teleporters[w.teleporters_num++] = {x, y, rows[y][x] - '0'};
                break;
            }
        }
    }
}

const std::vector<std::string> busy_level = {
    "##########",
    "#a  O * .#",
    "#.  .  O #",
    "# 0 *  B #",
    "#  O  1  #",
    "##########",
};

// The player walks right, then down, digging; the monster wanders.
tick_input walk(int tick)
{
    tick_input in{};
    in.players[0].dir = (uint8_t)(tick < 4 ? 2 : 3);
    return in;
}

void run(world &w, int ticks)
{
    for (int t = 0; t < ticks; t++) {
        game_tick_begin(w);
        game_tick_input(w, walk(t));
        game_tick_simulate(w);
        w.frame += 2;
    }
}

}  // namespace

TEST(WorldCopy, ACopyRunsBesideTheGameWorldAndMeetsItAgain)
{
    edge_record_clear();
    draw(game_world, busy_level);
    const uint64_t before = world_checksum(game_world);
    world_ptr copy = fresh_world();
    world_copy(*copy, game_world);
    EXPECT_EQ(world_checksum(*copy), before);
    EXPECT_EQ(world_compare(*copy, game_world, nullptr), 0);

    run(*copy, 12);
    // The game world did not move, and the copy's sounds stayed in the copy.
    EXPECT_EQ(world_checksum(game_world), before);
    EXPECT_NE(world_checksum(*copy), before);
    EXPECT_TRUE(edge_sounds.empty());
    EXPECT_GT(copy->sounds_num, 0);

    // The same ticks on the game world come to the same world.
    run(game_world, 12);
    world_difference d{};
    EXPECT_EQ(world_compare(*copy, game_world, &d), 0) << d.what << " at " << d.x << "," << d.y;
    EXPECT_EQ(world_checksum(*copy), world_checksum(game_world));
}

TEST(WorldCopy, CompareNamesTheFirstDifference)
{
    struct change_case {
        const char *name;
        void (*change)(world &);
        int layer, x, y;
        const char *what;
        long long a, b;
    };
    const change_case cases[] = {
        {"base cell", [](world &w) { w.map.at(4, 2) = OBJ_WALL; }, 0, 4, 2, "map", OBJ_DIRT, OBJ_WALL},
        {"fuse, the row before wins",
         [](world &w) {
             w.map_state_layer3.at(7, 3) = 5;
             w.map_state_layer3.at(8, 1) = 9;
         },
         5, 8, 1, "map_state_layer3", 0, 9},
        {"the earlier layer wins",
         [](world &w) {
             w.map_check.at(1, 1) = 1;
             w.map_state.at(8, 4) = 2;
         },
         1, 8, 4, "map_state", 0, 2},
        {"level value", [](world &w) { w.diamonds = 9; }, -1, 0, 0, "diamonds", 1, 9},
        {"player value", [](world &w) { w.players[0].bombs = 3; }, -1, 0, 0, "player.bombs", 0, 3},
        {"generator", [](world &w) { game_random_next(w.random); }, -1, 0, 0, "random.words", -1, -1},
    };
    draw(game_world, busy_level);
    world_ptr a = fresh_world(), b = fresh_world();
    for (const change_case &c : cases) {
        world_copy(*a, game_world);
        world_copy(*b, game_world);
        c.change(*b);
        world_difference d{};
        ASSERT_EQ(world_compare(*a, *b, &d), 1) << c.name;
        EXPECT_EQ(d.layer, c.layer) << c.name;
        EXPECT_STREQ(d.what, c.what) << c.name;
        if (c.layer >= 0) {
            EXPECT_EQ(d.x, c.x) << c.name;
            EXPECT_EQ(d.y, c.y) << c.name;
        }
        if (c.a >= 0) {
            EXPECT_EQ(d.a, c.a) << c.name;
            EXPECT_EQ(d.b, c.b) << c.name;
        }
        EXPECT_NE(world_checksum(*a), world_checksum(*b)) << c.name;
    }
}

TEST(WorldCopy, ASmallLevelCopiedOverALargeOneLeavesNothingOfIt)
{
    world_ptr big = fresh_world(), small = fresh_world(), target = fresh_world();
    std::vector<std::string> rows(300, "#" + std::string(398, '.') + "#");
    rows.front() = rows.back() = std::string(400, '#');
    rows[1][1] = 'a';
    draw(*big, rows);
    big->map_race.at(399, 299) = 5;
    draw(*small, busy_level);
    world_copy(*target, *big);
    EXPECT_EQ(target->map.at(200, 250), OBJ_DIRT);
    world_copy(*target, *small);
    // Rows of the large level below the small one are cleared too.
    EXPECT_EQ(target->map.at(200, 250), 0);
    EXPECT_EQ(target->map_race.at(399, 299), 0);
    EXPECT_EQ(world_compare(*target, *small, nullptr), 0);
    EXPECT_EQ(world_checksum(*target), world_checksum(*small));
    EXPECT_EQ(world_rows(*target), (int)busy_level.size());
}

TEST(WorldSounds, TheGameWorldsTickPlaysItsSoundsAndASideWorldKeepsItsOwn)
{
    // A boulder falls two rows and lands: the landing sound, once, after
    // the tick that landed it.
    const std::vector<std::string> level = {
        "#####",
        "#aO #",
        "#.  #",
        "#.  #",
        "#####",
    };
    edge_record_clear();
    world_ptr side = fresh_world();
    draw(*side, level);
    draw(game_world, level);
    for (int t = 0; t < 4; t++) {
        game_tick_begin(game_world);
        game_tick_simulate(game_world);
        game_tick_sounds_play(game_world);
        game_world.frame += 2;
        EXPECT_EQ((int)edge_sounds.size(), t < 2 ? 0 : 1) << "tick " << t;
        // The side world's player walks into the boulder: a step sound each
        // tick, queued in the side world only.
        run(*side, 1);
        ASSERT_GE(side->sounds_num, 1);
        EXPECT_EQ(side->sounds[0].id, 5) << "tick " << t;
    }
    EXPECT_EQ(edge_sound_count(2, 5), 1);
    EXPECT_EQ(edge_sound_count(5), 0);
}

TEST(WorldBombs, TheKeptCountsEqualACountOfTheCells)
{
    draw(game_world, busy_level);
    world &w = game_world;
    bomb_count_all(w);
    struct step {
        int x, y, layer3, owner;  // -1 leaves it
    };
    const step steps[] = {
        {2, 1, OBJ_BOMB, 1}, {3, 1, OBJ_BOMB, 2}, {3, 1, -1, 1},  // the owner changes
        {2, 1, 1, -1},                                           // picked up: the owner stays
        {2, 1, OBJ_BOMB, -1},                                    // a bomb arrives on the old owner
        {4, 2, -1, 3}, {4, 2, OBJ_BOMB, -1}, {4, 2, -1, 0},      // owner first, then the bomb
        {5, 3, OBJ_BOMB, 9},                                     // an owner no player has
    };
    for (const step &s : steps) {
        if (s.layer3 >= 0)
            bomb_cell_set(w, s.x, s.y, s.layer3);
        if (s.owner >= 0)
            bomb_owner_set(w, s.x, s.y, s.owner);
        for (int p = 0; p < PLAYERS_MAX; p++)
            EXPECT_EQ(w.bombs_of[p + 1], game_count_lit_bombs(w, p)) << "player " << p << " after " << s.x << "," << s.y;
    }
    EXPECT_EQ(w.bombs_of[1], 2);
}
