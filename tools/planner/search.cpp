// The planner's search; see search.h.
//
// A run is planned as a chain of legs: from the state after the start-of-
// level freeze, a weighted A* over ticks finds the next diamond the walking
// player can collect, then the next, until its exit is open, then the exit.
// Every tick of every leg is played by the real rules from a snapshot, and
// states are told apart by their snapshot (a leg keeps each one once). A leg
// whose diamond leads nowhere is given up and the leg before it looks for
// another diamond (a few times per leg). In COOP the team's diamonds count
// for all: when the walking player finds no diamond left to take, another
// player walks on from there (actions carry the walker in their high bits).
#include "search.h"

#include <algorithm>
#include <cstdio>
#include <queue>
#include <unordered_set>

#include "app/game_world.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/tape_player.h"
#include "engine/tape_recorder.h"
#include "engine/world.h"
#include "record.h"
#include "snapshot.h"

namespace {

const int FREEZE_TICKS = 30;      // the ticks of the start-of-level freeze
const int LEG_NODES = 60000;      // most states one leg keeps
const int LEG_TRIES = 3;          // diamonds a leg may offer before it gives up
const int HEURISTIC_WEIGHT = 2;   // A* weight on the distance estimate
const int FAR = 100000;           // the estimate of a cell with no way to a target
const int BLOCKED = -1;
const int WALKER_SHIFT = 4;       // an action's walker: action >> WALKER_SHIFT

struct node {
    int parent;
    int g;
    uint8_t action;
    snapshot_delta delta;
};

struct open_entry {
    int f, h, index;
    // Lowest f, then lowest h, then the state kept first: a total order, so
    // every standard library's heap hands out the same states.
    bool operator<(const open_entry &o) const
    {
        if (f != o.f)
            return f > o.f;
        if (h != o.h)
            return h > o.h;
        return index > o.index;
    }
};

struct leg_result {
    bool finished = false;             // the exit was reached
    std::vector<uint8_t> actions;      // the leg's actions
    world_snapshot end;                // the state the leg ends in
    int cell = -1;                     // the cell whose diamond ended it
};

int step_x(int dir) { return dir == 2 ? 1 : (dir == 4 ? -1 : 0); }
int step_y(int dir) { return dir == 3 ? 1 : (dir == 1 ? -1 : 0); }

struct searcher {
    const plan_request &rq;
    plan_stats &st;
    int p = 0;
    bool bomber = false;
    int action_count = 0;
    tick_input idle{};
    std::vector<unsigned char> idle_words;
    int w = 0, h = 0;

    searcher(const plan_request &r, plan_stats &s) : rq(r), st(s) {}

    // Actions: 0 stand, 1-4 walk; then digging in place (1-4) or, with
    // bombs, a bomb laid standing (5) and laid on leaving (6-9).
    tick_input input_of(int code) const
    {
        const int who = code >> WALKER_SHIFT, a = code & ((1 << WALKER_SHIFT) - 1);
        tick_input in = idle;
        input_record &r = in.players[who];
        r.dir = 0;
        r.use = 0;
        if (a >= 1 && a <= 4) {
            r.dir = (uint8_t)a;
        } else if (!bomber && a >= 5) {
            r.dir = (uint8_t)(a - 4);
            r.use = (uint8_t)(playeritemlist[r.item] + 1);
        } else if (bomber && a >= 5) {
            r.dir = (uint8_t)(a - 5);
            r.use = (uint8_t)(playeritemlist[r.item] + 1);
        }
        return in;
    }

    int tick(const tick_input &in)
    {
        st.sims++;
        game_tick_begin(game_world);
        int end = game_tick_step(game_world, in);
        if (end == TICK_GO_ON)
            for (int f = 0; f < 2; f++) {
                game_tick_frame_glide(game_world, f == 0);
                game_tick_frame_done(game_world);
            }
        return end;
    }

    uint64_t key_of(const snapshot_delta &d) const
    {
        uint64_t k = 1469598103934665603ull;
        for (const auto &wv : d.words) {
            if (idle_words[wv.first])
                continue;
            k ^= wv.first;
            k *= 1099511628211ull;
            k ^= wv.second;
            k *= 1099511628211ull;
            k ^= k >> 31;
        }
        return k;
    }

    // What it costs to step into a cell, BLOCKED for never.
    int enter_cost(int x, int y, bool exit_open) const
    {
        int px = 0, py = 0;
        player_get_position(game_world, p, &px, &py);
        switch (game_world.map[x][y]) {
        case OBJ_FREE:
        case OBJ_DIRT:
        case OBJ_DIAMOND:
        case OBJ_FALLING_DIAMOND:
        case OBJ_EXPLOSION_1:
        case OBJ_EXPLOSION_2:
        case OBJ_EXPLOSION_ITEM:
        case OBJ_ITEM_BOMBRANGE:
        case OBJ_ITEM_MAX_BOMBS:
        case OBJ_ITEM_INVULNERABLE:
            return 1;
        case OBJ_EXIT:
            return exit_open ? 1 : BLOCKED;
        case OBJ_PLAYER:
        case OBJ_PLAYER_DOOR:
            return (px == x && py == y) ? 1 : 8;
        case OBJ_BOULDER:
        case OBJ_FALLING_BOULDER:
            return bomber ? 25 : 5;
        case OBJ_MONSTER_B:
        case OBJ_MONSTER_F:
        case OBJ_MONSTER_M:
        case OBJ_MONSTER_SMALL_M:
            return 4;
        case OBJ_MOWER:
            return 3;
        case OBJ_WALL:
            return bomber ? 25 : BLOCKED;
        default:
            return BLOCKED;
        }
    }

    // The estimate: cost of the cheapest way from each cell to a target,
    // teleporters taking one to their partners.
    std::vector<int> distance_field(bool to_exit, const std::vector<int> &excluded) const
    {
        std::vector<int> dist((size_t)w * h, FAR);
        std::priority_queue<std::pair<int, int>, std::vector<std::pair<int, int>>, std::greater<>> q;
        for (int x = 0; x < w; x++)
            for (int y = 0; y < h; y++) {
                int c = game_world.map[x][y];
                bool target = to_exit ? c == OBJ_EXIT : (c == OBJ_DIAMOND || c == OBJ_FALLING_DIAMOND);
                if (target && std::find(excluded.begin(), excluded.end(), x * h + y) == excluded.end()) {
                    dist[(size_t)x * h + y] = 0;
                    q.push({0, x * h + y});
                }
            }
        const int num = game_world.teleporters_num < TELEPORTERS_MAX ? game_world.teleporters_num : TELEPORTERS_MAX;
        while (!q.empty()) {
            auto [d, u] = q.top();
            q.pop();
            if (d != dist[u])
                continue;
            const int ux = u / h, uy = u % h;
            const int cost = enter_cost(ux, uy, to_exit);
            if (cost == BLOCKED && d > 0)
                continue;
            const int step = cost == BLOCKED ? 1 : cost;
            auto relax = [&](int vx, int vy, int nd) {
                if (vx < 0 || vy < 0 || vx >= w || vy >= h)
                    return;
                int v = vx * h + vy;
                if (nd < dist[v]) {
                    dist[v] = nd;
                    q.push({nd, v});
                }
            };
            for (int dir = 1; dir <= 4; dir++)
                relax(ux + step_x(dir), uy + step_y(dir), d + step);
            if (game_world.map_layer2[ux][uy] == OBJ_TELEPORTER) {
                // Stepping onto a teleporter of the partner state lands here.
                const int s = game_world.map_state_layer2[ux][uy];
                for (int i = 0; i < num; i++) {
                    const int ts = game_world.teleporters[i].state;
                    if ((ts % 2 == 0 ? ts + 1 : ts - 1) == s && grid_inside(game_world.teleporters[i].x, game_world.teleporters[i].y))
                        relax(game_world.teleporters[i].x, game_world.teleporters[i].y, d + step + 1);
                }
            }
        }
        return dist;
    }

    int estimate(const std::vector<int> &field) const
    {
        int x = 0, y = 0;
        player_get_position(game_world, p, &x, &y);
        if (x < 0 || y < 0 || x >= w || y >= h)
            return FAR;
        return field[(size_t)x * h + y];
    }

    std::vector<uint8_t> chain(const std::vector<node> &nodes, int n, int last) const
    {
        std::vector<uint8_t> out{(uint8_t)last};
        for (; n > 0; n = nodes[n].parent)
            out.push_back(nodes[n].action);
        std::reverse(out.begin(), out.end());
        return out;
    }

    // One leg from root: the first state that collected a diamond outside
    // excluded (or reached the exit). 0 when the leg found none.
    int leg(const world_snapshot &root, const std::vector<int> &excluded, leg_result *out)
    {
        st.phases++;
        snapshot_restore(root);
        const int root_score = player_get_score(game_world, p);
        const bool to_exit = player_get_success(game_world, p) == 1;
        const std::vector<int> field = distance_field(to_exit, excluded);

        std::vector<node> nodes;
        nodes.push_back({-1, 0, 0, {}});
        std::unordered_set<uint64_t> seen{key_of(nodes[0].delta)};
        std::priority_queue<open_entry> open;
        const int h0 = estimate(field);
        open.push({HEURISTIC_WEIGHT * h0, h0, 0});
        world_snapshot here, child;
        while (!open.empty() && (int)nodes.size() < LEG_NODES && st.sims < rq.budget) {
            const open_entry e = open.top();
            open.pop();
            snapshot_apply(root, nodes[e.index].delta, &here);
            const int g = nodes[e.index].g + 1;
            for (int a = p << WALKER_SHIFT; a < (p << WALKER_SHIFT) + action_count; a++) {
                snapshot_restore(here);
                const int end = tick(input_of(a));
                if (end == TICK_LEVEL_FINISHED) {
                    out->finished = true;
                    out->actions = chain(nodes, e.index, a);
                    return 1;
                }
                if (end != TICK_GO_ON || player_get_dead(game_world, p))
                    continue;
                snapshot_take(&child);
                node n{e.index, g, (uint8_t)a, {}};
                snapshot_diff(root, child, &n.delta);
                if (!seen.insert(key_of(n.delta)).second)
                    continue;
                if (!to_exit && player_get_score(game_world, p) > root_score) {
                    const int dir = input_of(a).players[p].dir;
                    const bool in_place = input_of(a).players[p].use != 0 && !bomber;
                    int cx = 0, cy = 0;
                    player_get_position(game_world, p, &cx, &cy);
                    cx += in_place ? step_x(dir) : 0;
                    cy += in_place ? step_y(dir) : 0;
                    const int cell = cx * h + cy;
                    if (std::find(excluded.begin(), excluded.end(), cell) != excluded.end())
                        continue;
                    out->finished = false;
                    out->actions = chain(nodes, e.index, a);
                    out->end = child;
                    out->cell = cell;
                    return 1;
                }
                const int est = estimate(field);
                nodes.push_back(std::move(n));
                st.nodes++;
                open.push({g + HEURISTIC_WEIGHT * est, est, (int)nodes.size() - 1});
            }
        }
        return 0;
    }

    // Legs from root to the exit, appended to path; relays: how many times
    // the walk may still pass to another player.
    bool solve(const world_snapshot &root, std::vector<uint8_t> *path, int relays)
    {
        std::vector<int> excluded;
        for (int attempt = 0; attempt < LEG_TRIES && st.sims < rq.budget; attempt++) {
            leg_result r;
            if (!leg(root, excluded, &r)) {
                if (attempt == 0 && relays > 0)
                    return relay(root, path, relays - 1);
                return false;
            }
            const size_t mark = path->size();
            path->insert(path->end(), r.actions.begin(), r.actions.end());
            if (r.finished || solve(r.end, path, relays))
                return true;
            path->resize(mark);
            excluded.push_back(r.cell);
            st.backtracks++;
        }
        return false;
    }

    // The walk passes from p to the next player who can go on from root.
    bool relay(const world_snapshot &root, std::vector<uint8_t> *path, int relays)
    {
        const int walker = p;
        for (int k = 1; k < rq.players; k++) {
            p = (walker + k) % rq.players;
            snapshot_restore(root);
            if (player_get_dead(game_world, p))
                continue;
            if (solve(root, path, relays)) {
                return true;
            }
        }
        p = walker;
        return false;
    }
};

}  // namespace

void plan_level(const plan_request &rq, plan_result *out)
{
    *out = plan_result();
    tape header;
    if (!plan_header(rq, &header, &out->why))
        return;
    snapshot_back_to_fresh();
    if (!tape_player_start(game_world, header, &out->why)) {
        tape_player_stop(game_world);
        return;
    }
    // The search records nothing and a level nobody is left in is not
    // loaded again: the search goes back to a snapshot instead.
    tape_recording = 0;
    if (tape_active())
        tape_level_ended(game_world, TAPE_END_NONE);
    bool (*reload)(world &) = game_tick_reload_level;
    game_tick_reload_level = nullptr;

    searcher s(rq, out->stats);
    s.bomber = rq.mode == BOMBERDASH;
    s.action_count = s.bomber ? 10 : 9;
    s.w = game_world.level_w < GRID_SIZE ? game_world.level_w : GRID_SIZE;
    s.h = game_world.level_h < GRID_SIZE ? game_world.level_h : GRID_SIZE;
    input_capture(game_world, &s.idle);
    for (int k = 0; k < FREEZE_TICKS; k++)
        s.tick(s.idle);
    world_snapshot start;
    snapshot_take(&start);
    s.idle_words = snapshot_idle_words(start);

    for (int p = 0; p < rq.players && !out->won; p++) {
        if (rq.winner >= 0 && p != rq.winner)
            continue;
        s.p = p;
        std::vector<uint8_t> path;
        const int relays = rq.mode == COOP ? rq.players - 1 : 0;
        if (s.solve(start, &path, relays)) {
            out->won = true;
            out->winner = s.p;
            out->ticks.assign(FREEZE_TICKS, s.idle);
            for (uint8_t a : path)
                out->ticks.push_back(s.input_of(a));
        }
    }
    if (!out->won)
        out->why = out->stats.sims >= rq.budget ? "no win found within the budget" : "no win found";
    game_tick_reload_level = reload;
    tape_player_stop(game_world);
}
