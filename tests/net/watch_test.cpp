// Spectators on the fake network: one that comes into a running game gets
// the start and every frame from the first, plays them to the same worlds
// (its checksums are the host's), and sends nothing that could move a
// player; one whose world differs is sent away while the game goes on; a
// spectator in the lobby is not waited for at the start.
#include <gtest/gtest.h>

#include "net/fake_net.h"

namespace {

const char *const version = "1.86";
const int watcher = NET_MACHINES_MAX;  // the first spectator's peer number

input_record walk(int m, uint32_t t)
{
    input_record r{};
    r.dir = (uint8_t)((t * 3 + (uint32_t)m) % 5);
    r.use = (uint8_t)(t % 7 == 0 ? 1 : 0);
    return r;
}

// A stand-in for the world: a hash of every frame played so far, as each
// machine would checksum its world before a tick.
struct machine_run {
    uint32_t next = 0;
    uint64_t world = 1469598103934665603ull;
    std::vector<tick_input> frames;
};

void fold(machine_run &r, const tick_input &f)
{
    for (int p = 0; p < PLAYERS_MAX; p++) {
        r.world = (r.world ^ (f.players[p].dir + 8u * f.players[p].use + 64u * f.players[p].item)) * 1099511628211ull;
    }
    r.world = (r.world ^ f.frozen) * 1099511628211ull;
}

// Every peer in `who` plays its ticks as fast as frames come (a tick a
// 50 ms at most for the players), up to `until`, reporting its world
// checksum every NET_SUM_TICKS ticks; `skew` spoils one peer's sums.
void play(fake_net &net, machine_run *runs, const std::vector<int> &who, uint32_t until, int skew = -1,
          uint32_t limit_ms = 60000)
{
    const uint32_t d = net.node(0).game().delay;
    uint32_t ready[NET_PEERS_MAX] = {};
    for (uint32_t ms = 0; ms < limit_ms; ms++) {
        bool all = true;
        for (int m : who) {
            machine_run &r = runs[m];
            net_node &node = net.node(m);
            if (r.next >= until || node.phase() != NET_PHASE_PLAYING)
                continue;
            all = false;
            if (net.now() < ready[m])
                continue;
            const uint32_t t = r.next;
            if (t > 0 && t % NET_SUM_TICKS == 0)
                node.report_checksum(t, r.world + (m == skew ? 1 : 0));
            const input_record mine = walk(m, t);
            for (uint32_t u = t == 0 ? 0 : t + d; u <= t + d; u++)
                node.submit(u, &mine, 0, 0);
            tick_input f;
            uint8_t c, by;
            if (!node.frame(t, &f, &c, &by))
                continue;
            r.frames.push_back(f);
            fold(r, f);
            r.next++;
            ready[m] = node.watching() ? 0 : net.now() + 50;
        }
        if (all)
            return;
        net.run(1);
    }
}

void lobby_of_two(fake_net &net)
{
    net.node(0).host_open(fake_machine("ANN", 1), version);
    net.node(1).join_open(fake_machine("BOB", 1), version);
    net.connect(1);
    net.run(100);
    net.node(0).set_choice("netpack", 0, 1, 2);
    net.run(100);
}

void start(fake_net &net)
{
    net_start s;
    s.mappack = "netpack";
    s.level = 1;
    s.levels = 2;
    s.seed = 77;
    s.delay = 2;
    std::string why;
    ASSERT_TRUE(net.node(0).start(s, net.now(), &why)) << why;
    for (int ms = 0; ms < 2000 && net.node(0).phase() != NET_PHASE_PLAYING; ms++)
        net.run(1);
    ASSERT_EQ(net.node(0).phase(), NET_PHASE_PLAYING);
}

void watch(fake_net &net, int peer, const std::string &name)
{
    net.node(peer).watch_open(name, version);
    net.connect(peer);
    for (int ms = 0; ms < 500 && net.node(peer).me() != peer; ms++)
        net.run(1);
}

TEST(NetWatch, ASpectatorComingMidGameSeesEveryFrameAndTheSameWorlds)
{
    struct network {
        const char *what;
        fake_link link;
    } networks[] = {{"a quiet network", {10, 0, 0, 0}}, {"loss, doubles and overtaking", {40, 30, 10, 5}}};
    for (const network &n : networks) {
        SCOPED_TRACE(n.what);
        fake_net net(2, 11);
        net.link = n.link;
        lobby_of_two(net);
        start(net);
        machine_run runs[NET_PEERS_MAX];
        play(net, runs, {0, 1}, 60);
        watch(net, watcher, "CY");
        ASSERT_EQ(net.node(watcher).phase(), NET_PHASE_PLAYING) << "it comes into the running game";
        EXPECT_TRUE(net.node(watcher).watching());
        EXPECT_EQ(net.node(0).watchers(), 1);
        EXPECT_EQ(net.node(0).notice(), "CY WATCHES");
        uint8_t seats[PLAYERS_MAX];
        EXPECT_EQ(net.node(watcher).local_seats(seats), 0) << "no seat of its own";
        play(net, runs, {0, 1, watcher}, 200);
        for (int m : {0, 1, watcher})
            ASSERT_EQ(runs[m].frames.size(), 200u) << "peer " << m;
        for (uint32_t t = 0; t < 200; t++) {
            ASSERT_EQ(runs[watcher].frames[t], runs[0].frames[t]) << "tick " << t;
            ASSERT_EQ(runs[1].frames[t], runs[0].frames[t]) << "tick " << t;
        }
        EXPECT_EQ(runs[watcher].world, runs[0].world);
        // Its checksums reached the host and were its own, tick for tick.
        EXPECT_GE(net.node(0).watcher_sums_same(), 5u);
        EXPECT_EQ(net.node(0).watchers(), 1) << "still watching";
        // Nothing it sent held a record: no tick waited for it.
        EXPECT_EQ(net.node(0).counts().total(), 0u);
        EXPECT_EQ(net.node(watcher).counts().total(), 0u);
    }
}

TEST(NetWatch, ASpectatorOutOfStepIsSentAwayAndTheGameGoesOn)
{
    fake_net net(2, 12);
    lobby_of_two(net);
    start(net);
    machine_run runs[NET_PEERS_MAX];
    watch(net, watcher, "CY");
    play(net, runs, {0, 1, watcher}, 40, watcher);
    EXPECT_EQ(net.node(watcher).phase(), NET_PHASE_ENDED);
    EXPECT_EQ(net.node(watcher).message(), "OUT OF STEP WITH ANN AT TICK 10");
    EXPECT_EQ(net.node(0).watchers(), 0);
    EXPECT_EQ(net.node(0).phase(), NET_PHASE_PLAYING);
    EXPECT_EQ(net.node(1).phase(), NET_PHASE_PLAYING);
    EXPECT_EQ(runs[0].next, 40u) << "the players played on";
    EXPECT_EQ(runs[1].next, 40u);
}

TEST(NetWatch, SpectatorsInTheLobbyAreNotWaitedForAndWhatTheySendMovesNobody)
{
    fake_net net(2, 13);
    lobby_of_two(net);
    for (int w = 0; w < NET_WATCHERS_MAX; w++)
        watch(net, watcher + w, "W" + std::to_string(w + 1));
    EXPECT_EQ(net.node(0).watchers(), NET_WATCHERS_MAX);
    EXPECT_EQ(net.node(watcher + 3).mappack(), "netpack") << "a spectator sees the lobby";
    EXPECT_EQ(net.node(0).players_total(), 2) << "spectators hold no seat";
    start(net);
    net.run(50);
    for (int w = 0; w < NET_WATCHERS_MAX; w++)
        EXPECT_EQ(net.node(watcher + w).phase(), NET_PHASE_PLAYING) << "spectator " << w;
    // A spectator that sends records, a start's answer or claims frames the
    // host has not made: none of it counts, the game plays on.
    net_msg in;
    in.type = NET_INPUT;
    in.from = (uint8_t)watcher;
    in.game = net.node(0).game().game;
    in.count = 1;
    in.seats = 1;
    in.seat_of[0] = 0;
    in.ticks[0].players[0].dir = 3;
    net.inject(0, watcher, net_encode(in));
    net_msg seen;
    seen.type = NET_SEEN;
    seen.from = (uint8_t)watcher;
    seen.game = in.game;
    seen.ack = 5000;
    net.inject(0, watcher, net_encode(seen));
    EXPECT_EQ(net.node(0).counts().unexpected, 1u);
    EXPECT_EQ(net.node(0).counts().forged, 1u);
    machine_run runs[NET_PEERS_MAX];
    play(net, runs, {0, 1, watcher}, 30);
    ASSERT_EQ(runs[0].frames.size(), 30u);
    ASSERT_EQ(runs[watcher].frames.size(), 30u);
    for (uint32_t t = 0; t < 30; t++) {
        EXPECT_EQ(runs[0].frames[t].players[0], walk(0, t < 2 ? 0 : t - 2)) << "tick " << t;
        EXPECT_EQ(runs[watcher].frames[t], runs[0].frames[t]) << "tick " << t;
    }
    // One leaves; the others stay.
    net.node(watcher + 1).close();
    net.run(200);
    EXPECT_EQ(net.node(0).watchers(), NET_WATCHERS_MAX - 1);
}

}  // namespace
