// The lists a world keeps for its tick (each owner's bombs, the lit bombs,
// the teleporter cells and their destinations): after every tick of busy
// games they equal a count of the cells; a cell written through the old
// layer names or world_layer_set between ticks is seen by the next pass; a
// copy carries its lists and runs on as the original does.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "app/game_world.h"
#include "engine/input.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "engine/world_copy.h"
#include "engine/world_hash.h"
#include "support/edge_record.h"
#include "support/scenario.h"

namespace {

struct world_deleter {
    void operator()(world *w) const { world_free(w); }
};
typedef std::unique_ptr<world, world_deleter> world_ptr;

// Four players among teleporters, lying and lit bombs, boulders, diamonds
// and monsters.
const char *const crowded = R"(
    ########################
    #a  0  i .O*  1   I   b#
    # .. O  j  ==  * O  .  #
    #  2 i  B   i  3 .. i  #
    #.*  O .   .  F   O  . #
    #c   4 i  j   5   *   d#
    ########################)";

// One copy of a RACE track: the loader's four copies, one player each.
const char *const track = R"(
    ##############
    #a  0 i  1 I #
    # O  j  *  O #
    #  2  i . 3  #
    ##############)";

uint32_t next(uint32_t &seed)
{
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
}

// Walks, digs and bombs at random, from seed.
tick_input random_input(uint32_t &seed)
{
    tick_input in{};
    for (int p = 0; p < PLAYERS_MAX; p++) {
        in.players[p].dir = (uint8_t)(next(seed) % 5);
        const uint32_t u = next(seed) % 6;
        in.players[p].use = u == 0 ? (uint8_t)(OBJ_BOMB + 1) : (u == 1 ? 1 : 0);
    }
    return in;
}

// The lists of w against the cells of w, counted here one by one.
void expect_lists_as_the_cells(const world &w, const std::string &what)
{
    for (int p = 0; p < PLAYERS_MAX; p++)
        ASSERT_EQ(w.bombs_of[p + 1], game_count_lit_bombs(w, p)) << what << ", player " << p;
    for (int y = 0; y < GRID_SIZE; y++) {
        for (int k = 0; k < GRID_SIZE / 64; k++) {
            uint64_t lit = 0;
            for (int x = 64 * k; x < 64 * k + 64 && x < w.level_w && y < w.level_h; x++)
                if (w.map_layer3.at(x, y) == OBJ_BOMB && w.map_state_layer3.at(x, y) > 0)
                    lit |= 1ull << (x % 64);
            ASSERT_EQ(w.lit_bomb_bits[y][k], lit) << what << ", cells " << 64 * k << ".. of row " << y;
        }
    }
    int n = 0;
    for (int y = 0; y < w.level_h; y++)
        for (int x = 0; x < w.level_w; x++)
            if (w.map_layer2.at(x, y) == OBJ_TELEPORTER) {
                ASSERT_LT(n, w.teleporter_cells_num) << what;
                ASSERT_EQ(w.teleporter_cells[n], y * GRID_SIZE + x) << what << ", teleporter " << n;
                n++;
            }
    ASSERT_EQ(w.teleporter_cells_num, n) << what;
    teleporter_index index;
    teleporter_index_build(w, index);
    ASSERT_EQ(memcmp(index.first, w.teleporter_destinations.first, sizeof index.first), 0) << what;
    ASSERT_EQ(memcmp(index.list, w.teleporter_destinations.list, sizeof(int) * (size_t)index.first[TELEPORTER_STATES]), 0)
        << what;
}

struct busy_case {
    const char *what;
    int mode;
    const char *map;
    bool race;
};

void PrintTo(const busy_case &c, std::ostream *os) { *os << c.what; }

class KeptLists : public ::testing::TestWithParam<busy_case> {};

TEST_P(KeptLists, EqualACountOfTheCellsAfterEveryTick)
{
    const busy_case &c = GetParam();
    scenario_options o;
    o.mode = c.mode;
    o.race_replicate = c.race;
    o.players = 4;
    scenario_load(c.map, o);
    for (int p = 0; p < PLAYERS_MAX; p++) {
        player_set_bombs(game_world, p, 200);
        player_set_max_active_bombs(game_world, p, 3);
    }
    uint32_t seed = 17;
    int laid = 0, blasts = 0, sent = 0;
    for (int t = 0; t < 200; t++) {
        game_tick_begin(game_world);
        game_tick_input(game_world, random_input(seed));
        const int before = game_world.bombs_of[1] + game_world.bombs_of[2] + game_world.bombs_of[3] + game_world.bombs_of[4];
        edge_record_clear();
        game_tick_simulate(game_world);
        game_tick_sounds_play(game_world);
        game_tick_frame_done(game_world);
        game_tick_frame_done(game_world);
        const int after = game_world.bombs_of[1] + game_world.bombs_of[2] + game_world.bombs_of[3] + game_world.bombs_of[4];
        laid += after > before;
        blasts += edge_sound_count(2, 5);
        sent += edge_sound_count(8, 7);
        expect_lists_as_the_cells(game_world, std::string(c.what) + ", tick " + std::to_string(t));
        if (HasFatalFailure())
            return;
    }
    // The game was as busy as meant.
    EXPECT_GT(laid, 3) << c.what;
    EXPECT_GT(blasts, 3) << c.what;
    EXPECT_GT(sent, 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Games, KeptLists,
                         ::testing::Values(busy_case{"VERSUS", VERSUS, crowded, false},
                                           busy_case{"COOP", COOP, crowded, false},
                                           busy_case{"BOMBERDASH", BOMBERDASH, crowded, false},
                                           busy_case{"RACE", RACE, track, true}));

// A ticked level, then a write the rules did not make: the next pass goes
// by the layers as they are now.
struct write_case {
    const char *what;
    void (*write)();
    void (*pass)();
    int sound_id, sound_channel;  // the pass's sound that shows it saw the write
};

void lit_bomb_by_name()
{
    game_world.map_layer3[6][2] = OBJ_BOMB;
    game_world.map_state_layer3[6][2] = 20;
}

void lit_bomb_by_number()
{
    world_layer_set(game_world, 4, 6, 2, OBJ_BOMB);
    world_layer_set(game_world, 5, 6, 2, 20);
}

void fuse_by_name() { game_world.map_state_layer3[2][2] = 20; }  // the lying bomb there

void teleporter_by_name()
{
    // The two teleporters move: a boulder on the new one, its partner free.
    game_world.map_layer2[5][1] = 0;
    game_world.map_layer2[9][1] = 0;
    game_world.map[6][2] = OBJ_BOULDER;
    game_world.map_layer2[6][2] = OBJ_TELEPORTER;
    game_world.map_state_layer2[6][2] = 3;
    game_world.map_layer2[8][2] = OBJ_TELEPORTER;
    game_world.map_state_layer2[8][2] = 2;
    game_world.teleporters[0] = {6, 2, 3};
    game_world.teleporters[1] = {8, 2, 2};
}

void bomb_pass()
{
    game_bomb_pass(game_world);
    world_sounds_play(game_world);
}
void teleporter_pass()
{
    game_tick_teleporter_pass(game_world);
    world_sounds_play(game_world);
}

void PrintTo(const write_case &c, std::ostream *os) { *os << c.what; }

class WriteBetweenTicks : public ::testing::TestWithParam<write_case> {};

TEST_P(WriteBetweenTicks, IsSeenByTheNextPass)
{
    const write_case &c = GetParam();
    scenario_load(R"(
        ###########
        #a   0   1#
        # i       #
        ###########)");
    scenario_run(3);
    c.write();
    edge_record_clear();
    c.pass();
    EXPECT_EQ(edge_sound_count(c.sound_id, c.sound_channel), 1) << c.what;
    expect_lists_as_the_cells(game_world, c.what);
}

INSTANTIATE_TEST_SUITE_P(Writes, WriteBetweenTicks,
                         ::testing::Values(write_case{"a lit bomb through the layers' names", lit_bomb_by_name, bomb_pass, 2, 5},
                                           write_case{"a lit bomb through world_layer_set", lit_bomb_by_number, bomb_pass, 2, 5},
                                           write_case{"a lying bomb lit through its fuse", fuse_by_name, bomb_pass, 2, 5},
                                           write_case{"a teleporter through the layers' names", teleporter_by_name,
                                                      teleporter_pass, 8, 7}));

TEST(KeptListsOfACopy, RunOnAsTheOriginal)
{
    scenario_options o;
    o.players = 4;
    scenario_load(crowded, o);
    for (int p = 0; p < PLAYERS_MAX; p++)
        player_set_bombs(game_world, p, 200);
    uint32_t seed = 5;
    for (int t = 0; t < 30; t++) {
        game_tick_begin(game_world);
        game_tick_input(game_world, random_input(seed));
        game_tick_simulate(game_world);
        game_tick_frame_done(game_world);
        game_tick_frame_done(game_world);
    }
    // The copy goes into a world that held another, larger level with
    // lists of its own.
    world_ptr copy(world_new());
    ASSERT_TRUE(copy);
    world_copy(*copy, game_world);
    copy->level_w = copy->level_h = 40;
    bomb_cell_set(*copy, 30, 30, OBJ_BOMB);
    bomb_fuse_set(*copy, 30, 30, 5);
    world_lists_build(*copy);
    world_copy(*copy, game_world);
    for (int t = 0; t < 60; t++) {
        const tick_input in = random_input(seed);
        game_tick_begin(game_world);
        game_tick_input(game_world, in);
        game_tick_simulate(game_world);
        game_tick_frame_done(game_world);
        game_tick_frame_done(game_world);
        game_tick_begin(*copy);
        game_tick_input(*copy, in);
        game_tick_simulate(*copy);
        copy->frame += 2;
        ASSERT_EQ(world_checksum(*copy), world_checksum(game_world)) << "tick " << t;
    }
    expect_lists_as_the_cells(*copy, "the copy");
}

}  // namespace
