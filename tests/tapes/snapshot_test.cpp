// The planner's world snapshots: a restored world plays on exactly as the
// world it was taken of (falling boulders, a generator, a monster and the
// generator of random numbers all carried, and a lit bomb goes off again),
// a delta rebuilds its snapshot, and a snapshot of another level is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/game_world.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/random.h"
#include "engine/tape_player.h"
#include "engine/world.h"
#include "engine/world_hash.h"
#include "support/test_dirs.h"
#include "record.h"
#include "snapshot.h"

namespace {

// Earth to walk through, a generator over open space (each stone it drops
// takes a random colour), boulders that fall and roll, a spiked monster in a
// closed chamber, the exit out of reach.
const char *const cave =
    "diamonds 2\n"
    "level 1\n"
    "################\n"
    "#E...........E=#\n"
    "#.............=#\n"
    "#.G........O..=#\n"
    "#.   ......  .=#\n"
    "#.   ......  .=#\n"
    "#.   ........O=#\n"
    "#E...........E=#\n"
    "#=======  B  ==#\n"
    "#######X########\n";

const char *const small_cave =
    "diamonds 1\n"
    "level 2\n"
    "#######\n"
    "#E.*.E#\n"
    "#..X..#\n"
    "#E...E#\n"
    "#######\n";

// A lit bomb walled in away from the players.
const char *const bomb_cave =
    "diamonds 1\n"
    "level 3\n"
    "##########\n"
    "#E......E#\n"
    "#E......E#\n"
    "#=====...#\n"
    "#==I==...#\n"
    "#=====.X.#\n"
    "##########\n";

struct snapshot_fixture : ::testing::Test {
    scoped_data_dir dir;
    void SetUp() override
    {
        dir.write("levels/pack/level1.lev", cave);
        dir.write("levels/pack/level2.lev", small_cave);
        dir.write("levels/pack/level3.lev", bomb_cave);
    }
    void TearDown() override { tape_player_stop(game_world); }

    void start(int level)
    {
        plan_request rq;
        rq.mappack = "pack";
        rq.level = level;
        rq.mode = 0;  // VERSUS
        rq.players = 2;
        rq.seed = 4242;
        tape t;
        std::string why;
        ASSERT_TRUE(plan_header(rq, &t, &why)) << why;
        ASSERT_TRUE(tape_player_start(game_world, t, &why)) << why;
    }

    // Both players walk a fixed round; player 1 digs now and then.
    static tick_input input_at(int k)
    {
        tick_input in{};
        static const uint8_t round[] = {3, 3, 2, 2, 2, 0, 3, 4, 4, 1, 0, 2};
        in.players[0].dir = round[(k / 2) % sizeof round];
        in.players[0].use = (k % 7 == 0) ? 2 : 0;
        in.players[1].dir = round[(k / 3 + 5) % sizeof round];
        return in;
    }

    static uint64_t tick(int k)
    {
        game_tick_begin(game_world);
        EXPECT_EQ(game_tick_step(game_world, input_at(k)), TICK_GO_ON);
        for (int f = 0; f < 2; f++) {
            game_tick_frame_glide(game_world, f == 0);
            game_tick_frame_done(game_world);
        }
        return world_checksum(game_world);
    }
};

TEST_F(snapshot_fixture, RestoredWorldPlaysOnAsTheOriginal)
{
    start(1);
    for (int k = 0; k < 35; k++)
        tick(k);
    world_snapshot s;
    snapshot_take(&s);
    const uint64_t at_snapshot = world_checksum(game_world);
    const game_random_state random_before = game_world.random;
    int x0, y0, x1, y1;
    player_get_position(game_world, 0, &x0, &y0);
    std::vector<uint64_t> first;
    for (int k = 35; k < 135; k++)
        first.push_back(tick(k));
    // The players walked and the rules drew random numbers meanwhile.
    player_get_position(game_world, 0, &x1, &y1);
    ASSERT_TRUE(x1 != x0 || y1 != y0);
    ASSERT_NE(memcmp(&random_before, &game_world.random, sizeof game_world.random), 0);

    ASSERT_TRUE(snapshot_restore(s));
    EXPECT_EQ(world_checksum(game_world), at_snapshot);
    std::vector<uint64_t> again;
    for (int k = 35; k < 135; k++)
        again.push_back(tick(k));
    EXPECT_EQ(again, first);
}

TEST_F(snapshot_fixture, ABombThatWentOffGoesOffAgainAfterARestore)
{
    start(3);
    for (int k = 0; k < 35; k++)
        tick(k);
    world_snapshot s;
    snapshot_take(&s);
    std::vector<uint64_t> first;
    for (int k = 35; k < 70; k++)
        first.push_back(tick(k));
    ASSERT_NE(game_world.map_layer3[3][4], OBJ_BOMB) << "the bomb went off";
    ASSERT_TRUE(snapshot_restore(s));
    ASSERT_EQ(game_world.map_layer3[3][4], OBJ_BOMB);
    std::vector<uint64_t> again;
    for (int k = 35; k < 70; k++)
        again.push_back(tick(k));
    EXPECT_EQ(again, first);
}

TEST_F(snapshot_fixture, DeltaRebuildsTheSnapshot)
{
    start(1);
    for (int k = 0; k < 35; k++)
        tick(k);
    world_snapshot base, later, rebuilt;
    snapshot_take(&base);
    for (int k = 35; k < 60; k++)
        tick(k);
    snapshot_take(&later);
    snapshot_delta d;
    snapshot_diff(base, later, &d);
    EXPECT_FALSE(d.words.empty());
    EXPECT_LT(d.words.size(), later.bytes.size() / 4 / 4);  // a delta is small
    snapshot_apply(base, d, &rebuilt);
    EXPECT_EQ(rebuilt.bytes, later.bytes);
    snapshot_diff(later, later, &d);
    EXPECT_TRUE(d.words.empty());
}

TEST_F(snapshot_fixture, SnapshotOfAnotherLevelIsRefused)
{
    start(1);
    world_snapshot s;
    snapshot_take(&s);
    tape_player_stop(game_world);
    start(2);
    const uint64_t before = world_checksum(game_world);
    EXPECT_FALSE(snapshot_restore(s));
    EXPECT_EQ(world_checksum(game_world), before);
}

}  // namespace
