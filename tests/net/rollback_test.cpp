// Rollback on the fake network: two machines play a small level ahead of the
// host's frames on their own input and a prediction of the other's; a frame
// that differs puts the world back and plays the ticks again. Whatever the
// network does, every confirmed tick's world is the world of a lockstep game
// of the same frames, the world run ahead ends as that world, and a machine
// whose predictions all held plays nothing again.
#include <gtest/gtest.h>

#include "app/game_world.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/world_copy.h"
#include "engine/world_hash.h"
#include "net/fake_net.h"
#include "net/net_rollback.h"
#include "support/scenario.h"

namespace {

const char *const level = R"(
    ##############
    #a...O..*...O#
    #..*...O...*.#
    #....*...O...#
    #.O....*....b#
    ##############)";

// Seat 0 (the host's) walks and digs about; seat 1 (the joiner's) holds
// `joiner_still` ? nothing : a walk of its own.
input_record record_of(int seat, uint32_t k, bool joiner_still)
{
    input_record r{};
    if (seat == 1 && joiner_still)
        return r;
    const uint32_t h = (k / 3) * 2654435761u + (uint32_t)seat * 40503u;
    r.dir = (uint8_t)((h >> 7) % 5);
    return r;
}

struct machine_run {
    net_rollback rb;
    std::vector<uint64_t> sums;  // the confirmed world after each tick
    uint32_t calls = 0, next_call = 0;
};

struct outcome {
    std::vector<uint64_t> sums[2];
    net_rollback_stats stats[2];
    bool caught_up[2] = {};
};

outcome play_ahead(const fake_link &link, uint32_t ticks, bool joiner_still, world &start)
{
    fake_net net(2, 21);
    net.node(0).host_open(fake_machine("ANN", 1), "1.86");
    net.node(1).join_open(fake_machine("BOB", 1), "1.86");
    net.connect(1);
    net.run(50);
    net_start s;
    s.mappack = "netpack";
    s.levels = 2;
    s.delay = 1;
    std::string why;
    EXPECT_TRUE(net.node(0).start(s, net.now(), &why)) << why;
    net.run(50);
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_PLAYING);
    net.link = link;
    machine_run runs[2];
    for (int m = 0; m < 2; m++)
        runs[m].rb.begin(start, 2, (uint8_t)(1u << m));
    const uint32_t limit = net.now() + ticks * 100 + 20000;
    while (net.now() < limit && (runs[0].sums.size() < ticks || runs[1].sums.size() < ticks)) {
        for (int m = 0; m < 2; m++) {
            machine_run &r = runs[m];
            net_node &node = net.node(m);
            if (r.calls < ticks && net.now() >= r.next_call && r.rb.may_advance()) {
                tick_input local{};
                local.players[m] = record_of(m, r.calls, joiner_still);
                node.submit(r.calls, &local.players[m], 0, 0);
                r.rb.advance(local);
                r.calls++;
                r.next_call = net.now() + 100;
            }
            tick_input f;
            uint8_t c, by;
            while (r.rb.confirmed_ticks() < r.rb.ticks() && node.frame(r.rb.confirmed_ticks(), &f, &c, &by)) {
                r.rb.confirm(f);
                r.sums.push_back(world_checksum(r.rb.confirmed()));
            }
            r.rb.settle();
        }
        net.run(1);
    }
    outcome o;
    for (int m = 0; m < 2; m++) {
        o.sums[m] = runs[m].sums;
        o.stats[m] = runs[m].rb.stats();
        o.caught_up[m] = world_compare(runs[m].rb.now(), runs[m].rb.confirmed(), nullptr) == 0;
    }
    return o;
}

// The same frames one after the other, as a lockstep game plays them.
std::vector<uint64_t> lockstep_sums(world &start, uint32_t ticks, bool joiner_still)
{
    world *w = world_new();
    world_copy(*w, start);
    std::vector<uint64_t> sums;
    for (uint32_t t = 0; t < ticks; t++) {
        tick_input in{};
        in.players[0] = record_of(0, t, joiner_still);
        in.players[1] = record_of(1, t, joiner_still);
        // The play loop's tick: the input, the simulation, two frames.
        if (!game_tick_begin(*w)) {
            game_tick_input(*w, in);
            if (game_tick_simulate(*w) == TICK_GO_ON)
                for (int f = 0; f < 2; f++) {
                    for (int p = 0; p < w->players_num; p++)
                        player_next_frame(*w, p, f == 0);
                    w->frame++;
                }
        }
        sums.push_back(world_checksum(*w));
    }
    world_free(w);
    return sums;
}

TEST(NetRollback, EveryConfirmedTickIsTheLockstepWorldWhateverTheNetwork)
{
    scenario_load(level);
    world *start = world_new();
    world_copy(*start, game_world);
    const uint32_t ticks = 150;
    struct network {
        const char *what;
        fake_link link;
        bool bounded;  // at most 8 ticks played again at once
    } cases[] = {
        {"150 ms round trip", {75, 0, 0, 0}, true},
        {"200 ms round trip, 2 % loss, overtaking", {100, 10, 2, 0}, true},
        {"300 ms round trip, 10 % loss, doubles", {150, 20, 10, 5}, false},
    };
    const std::vector<uint64_t> want = lockstep_sums(*start, ticks, false);
    for (const network &c : cases) {
        SCOPED_TRACE(c.what);
        outcome o = play_ahead(c.link, ticks, false, *start);
        for (int m = 0; m < 2; m++) {
            SCOPED_TRACE(m);
            ASSERT_EQ(o.sums[m].size(), ticks);
            for (uint32_t t = 0; t < ticks; t++)
                ASSERT_EQ(o.sums[m][t], want[t]) << "tick " << t;
            EXPECT_TRUE(o.caught_up[m]) << "the world run ahead ends as the confirmed one";
            // The joiner waits a whole round trip for its frames, more than a tick:
            // the host's walk is not always the held record.
            if (m == 1) {
                EXPECT_GT(o.stats[m].rollbacks, 0u);
            }
            if (c.bounded) {
                EXPECT_LE(o.stats[m].worst_ticks, 8u);
            }
        }
    }
    world_free(start);
}

TEST(NetRollback, PredictionsThatHeldPlayNothingAgain)
{
    scenario_load(level);
    world *start = world_new();
    world_copy(*start, game_world);
    const uint32_t ticks = 100;
    // The joiner's player holds nothing: the host always predicts it right,
    // the joiner never can predict the host's walk.
    outcome o = play_ahead({60, 5, 2, 0}, ticks, true, *start);
    const std::vector<uint64_t> want = lockstep_sums(*start, ticks, true);
    EXPECT_EQ(o.sums[0], want);
    EXPECT_EQ(o.sums[1], want);
    EXPECT_EQ(o.stats[0].rollbacks, 0u);
    EXPECT_EQ(o.stats[0].resimulated, 0u);
    EXPECT_GT(o.stats[1].resimulated, 0u);
    world_free(start);
}

}  // namespace
