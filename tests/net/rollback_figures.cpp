// korvadel-rollback-figures: how rollback plays on the fake network, for the
// figures of docs/network.md. Two machines play a minute (600 ticks) of
// level 1 of a shipped mappack, each running ahead on its own walk and the
// other's held record, at several round trips and losses; for each it
// prints the rollbacks per minute, the ticks played again (in all and at
// most at once) and the worst time that took, and checks every confirmed
// tick against a lockstep game of the same frames (exit status 1 if one
// differs).
//
//   korvadel-rollback-figures [MAPPACK]     (run where data/ is)
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/game_setup.h"
#include "engine/level_start.h"
#include "engine/mappack.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/world_copy.h"
#include "engine/world_hash.h"
#include "net/fake_net.h"
#include "net/net_rollback.h"

namespace {

const uint32_t ticks = 600;

input_record walk(int seat, uint32_t k)
{
    input_record r{};
    uint64_t z = (k / 4 + 1) * 0x9e3779b97f4a7c15ull + (uint64_t)(seat + 1) * 0xbf58476d1ce4e5b9ull;
    z ^= z >> 31;
    z *= 0xd6e8feb86659fd93ull;
    r.dir = (uint8_t)((z >> 20) % 5);
    return r;
}

struct figures {
    net_rollback_stats stats[2];
    bool same = true;
    uint32_t confirmed = 0;
};

figures run(const fake_link &link, const world &start, const std::vector<uint64_t> &want)
{
    fake_net net(2, 3);
    net.node(0).host_open(fake_machine("ANN", 1), "1.86");
    net.node(1).join_open(fake_machine("BOB", 1), "1.86");
    net.connect(1);
    net.run(50);
    net_start s;
    s.mappack = "x";
    s.levels = 1;
    std::string why;
    net.node(0).start(s, net.now(), &why);
    net.run(50);
    net.link = link;
    net_rollback rb[2];
    uint32_t calls[2] = {}, next[2] = {};
    std::vector<uint64_t> sums[2];
    for (int m = 0; m < 2; m++)
        rb[m].begin(start, 2, (uint8_t)(1u << m));
    const uint32_t limit = net.now() + ticks * 100 + 30000;
    while (net.now() < limit && (sums[0].size() < ticks || sums[1].size() < ticks)) {
        for (int m = 0; m < 2; m++) {
            net_node &node = net.node(m);
            if (calls[m] < ticks && net.now() >= next[m] && rb[m].may_advance()) {
                tick_input local{};
                local.players[m] = walk(m, calls[m]);
                node.submit(calls[m], &local.players[m], 0, 0);
                rb[m].advance(local);
                calls[m]++;
                next[m] = net.now() + 100;
            }
            tick_input f;
            uint8_t c, by;
            while (rb[m].confirmed_ticks() < rb[m].ticks() && node.frame(rb[m].confirmed_ticks(), &f, &c, &by)) {
                rb[m].confirm(f);
                sums[m].push_back(world_checksum(rb[m].confirmed()));
            }
            rb[m].settle();
        }
        net.run(1);
    }
    figures out;
    for (int m = 0; m < 2; m++) {
        out.stats[m] = rb[m].stats();
        out.same = out.same && sums[m] == want;
    }
    out.confirmed = (uint32_t)std::min(sums[0].size(), sums[1].size());
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    const std::string pack = argc > 1 ? argv[1] : "1-first-steps";
    load_mappacks_list();
    int id = -1;
    for (int i = 0; i < getMappackEntries(); i++)
        if (pack == getMappackName(i))
            id = i;
    if (id < 0) {
        fprintf(stderr, "korvadel-rollback-figures: no mappack %s in data/levels\n", pack.c_str());
        return 2;
    }
    game_setup_saved saved;
    game_setup_save(game_world, saved);
    std::string names[PLAYERS_MAX] = {"ANN", "BOB", "", ""};
    game_setup_apply(game_world, saved, id, 0, 2, names, 0);
    game_world.level = 0;
    game_level_load_next(game_world);
    world *start = world_new();
    world_copy(*start, game_world);
    // The lockstep game of the same frames.
    std::vector<uint64_t> want;
    {
        world *w = world_new();
        world_copy(*w, *start);
        for (uint32_t t = 0; t < ticks; t++) {
            tick_input in{};
            in.players[0] = walk(0, t);
            in.players[1] = walk(1, t);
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
            want.push_back(world_checksum(*w));
        }
        world_free(w);
    }
    struct row {
        const char *what;
        fake_link link;
    } rows[] = {
        {"50 ms, 0 %", {25, 3, 0, 0}},   {"50 ms, 2 %", {25, 3, 2, 0}},    {"150 ms, 2 %", {75, 8, 2, 0}},
        {"200 ms, 2 %", {100, 10, 2, 0}}, {"250 ms, 10 %", {125, 12, 10, 0}},
    };
    printf("level 1 of %s, 2 machines, %u ticks (a minute), each walking on its own\n", pack.c_str(), ticks);
    printf("%-14s %10s %12s %10s %10s %s\n", "round trip", "rollbacks", "played again", "at most", "worst", "lockstep");
    bool all = true;
    for (const row &r : rows) {
        figures f = run(r.link, *start, want);
        uint32_t rb = 0, again = 0, most = 0, us = 0;
        for (const net_rollback_stats &s : f.stats) {
            rb = std::max(rb, s.rollbacks);
            again = std::max(again, s.resimulated);
            most = std::max(most, s.worst_ticks);
            us = std::max(us, s.worst_us);
        }
        printf("%-14s %8u/min %12u %7u tk %7u us %s\n", r.what, rb, again, most, us,
               f.same ? "same at every tick" : "DIFFERS");
        all = all && f.same && f.confirmed == ticks;
    }
    world_free(start);
    game_setup_restore(game_world, saved);
    return all ? 0 : 1;
}
