// Cheapest roads over the view (Dijkstra on a binary heap, with a visit
// stamp per cell so a search costs only what it looks at). Of two roads of
// equal cost the one to the lower cell index comes first, so every build
// takes the same roads.
#include "engine/computer/search.h"

#include <algorithm>
#include <climits>

#include "engine/game.h"
#include "engine/objects.h"
#include "engine/world.h"

// Index 0 is no step, so a direction can be used directly; y grows downwards.
const int search_dx[5] = {0, 0, 1, 0, -1};
const int search_dy[5] = {0, -1, 0, 1, 0};

namespace {

// The heap's order: cheapest on top, of equal costs the lower cell index.
bool later(const std::pair<int, int> &a, const std::pair<int, int> &b) { return a > b; }

// Lying things count as well, since they start to fall once the player leaves the cell under them.
bool drops(int code)
{
    return code == OBJ_DIAMOND || code == OBJ_BOULDER || code == OBJ_FALLING_DIAMOND || code == OBJ_FALLING_BOULDER;
}

bool is_item(int code)
{
    return code == OBJ_ITEM_BOMBRANGE || code == OBJ_ITEM_MAX_BOMBS || code == OBJ_ITEM_INVULNERABLE;
}

int partner_state(int s) { return s % 2 == 0 ? s + 1 : s - 1; }

// Where a player stepping onto the teleporter at (x, y) comes out: a free
// partner, else (it waits there until one is free) the first partner at a
// higher cost. Returns the extra cost; (tx, ty) stay when it is none.
int teleport_to(const computer_view &v, int x, int y, int *tx, int *ty)
{
    const world &w = *v.from;
    if (w.map_layer2.at(x, y) != OBJ_TELEPORTER)
        return 0;
    int want = partner_state(w.map_state_layer2.at(x, y));
    int num = std::min(w.teleporters_num, TELEPORTERS_MAX);
    int busy = -1;
    for (int k = 0; k < num; k++) {
        const teleporter_record &t = w.teleporters[k];
        if (t.state != want || !v.inside(t.x, t.y) || (t.x == 0 && t.y == 0))
            continue;
        if (v.code_at(t.x, t.y) == OBJ_FREE) {
            *tx = t.x;
            *ty = t.y;
            return 1;
        }
        if (busy < 0)
            busy = k;
    }
    if (busy < 0)
        return 0;
    *tx = w.teleporters[busy].x;
    *ty = w.teleporters[busy].y;
    return 20;
}

}  // namespace

uint32_t search_lethal(const computer_view &v, const search_rules &r, int x, int y)
{
    if (!v.inside(x, y))
        return 0;
    uint32_t bits = (r.known != nullptr ? r.known[v.at(x, y)] : v.lethal[(size_t)v.at(x, y)]) & r.sees;
    if (r.own_blast != nullptr)
        for (int c : *r.own_blast)
            if (c == x * GRID_SIZE + y)
                bits |= r.own_bits;
    return bits;
}

static bool deadly(uint32_t bits, int tick)
{
    // Beyond the foreseen ticks nothing counts as deadly, and the shift stays in range.
    return tick < VIEW_TICKS && ((bits >> tick) & 1u) != 0;
}

static bool near_deadly(uint32_t bits, int tick)
{
    // One tick before to two after: for tick 5 it looks at bits 4 to 7.
    for (int t = tick - 1; t <= tick + 2; t++)
        if (t >= 0 && t < VIEW_TICKS && ((bits >> t) & 1u) != 0)
            return true;
    return false;
}

// Safe to stand in from tick on for stay ticks (-1: for every foreseen tick).
static bool safe_stay(uint32_t bits, int tick, int stay)
{
    if (tick >= VIEW_TICKS)
        return true;
    uint32_t from = bits >> tick;
    if (stay < 0)
        return from == 0;
    // Arriving at tick 5 with stay 2 gives the mask 7, which tests bits 5, 6 and 7. From 31 on the
    // shift would reach the word's width, which is undefined, so the full mask is taken.
    uint32_t span = stay >= 31 ? 0xffffffffu : (1u << (stay + 1)) - 1u;
    return (from & span) == 0;
}

search_result search_run(search_space &space, const computer_view &v, int sx, int sy, const search_rules &r,
                         search_goal &g)
{
    search_result best, nearest;
    if (!v.inside(sx, sy))
        return best;
    std::vector<search_node> &nodes = space.nodes;
    size_t n = v.code.size();
    if (nodes.size() < n)
        nodes.resize(n);
    if (++space.stamp == 0) {
        for (search_node &i : nodes)
            i.stamp = 0;
        space.stamp = 1;
    }
    const uint32_t stamp = space.stamp;
    int own_cell = r.own_blast != nullptr ? v.at(sx, sy) : -1;
    std::vector<std::pair<int, int>> &open = space.open;
    open.clear();
    auto push = [&open](int cost, int index) {
        open.push_back({cost, index});
        std::push_heap(open.begin(), open.end(), later);
    };
    int start = v.at(sx, sy);
    nodes[(size_t)start] = {stamp, 0, 0, 0, 0};
    push(0, start);
    // Standing on a teleporter that has not just brought it: it goes on as
    // soon as a partner is free.
    if (v.from->map_teleported.at(sx, sy) == 0) {
        int tx = sx, ty = sy;
        int extra = teleport_to(v, sx, sy, &tx, &ty);
        if (extra > 0 && !(tx == sx && ty == sy)) {
            int ti = v.at(tx, ty);
            nodes[(size_t)ti] = {stamp, 2 + extra, 1, 0, 0};
            push(2 + extra, ti);
        }
    }
    int best_score = INT_MAX, near_best = INT_MAX, near_cost = INT_MAX;
    int max_value = g.max_value();
    int looked = 0;
    uint32_t done_stamp = stamp;

    auto offer_goal = [&](int x, int y, int cost, int ticks, int first, int value) {
        int score = cost - value;
        if (score < best_score && ticks <= r.max_ticks) {
            best_score = score;
            best.found = true;
            best.dir = first;
            best.x = x;
            best.y = y;
            best.cost = cost;
            best.ticks = ticks;
        }
    };

    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), later);
        struct {
            int cost, index;
        } e = {open.back().first, open.back().second};
        open.pop_back();
        search_node cur = nodes[(size_t)e.index];
        if (e.cost != cur.cost)
            continue;  // a cheaper road to it came first
        if (best_score != INT_MAX && e.cost - max_value > best_score)
            break;
        if (++looked > r.max_nodes)
            break;
        int x = v.x_of(e.index), y = v.y_of(e.index);
        int here = v.code[(size_t)e.index];
        uint32_t bits = search_lethal(v, r, x, y);
        bool stay_ok = safe_stay(bits, cur.ticks, g.stay_ticks()) && !cur.chased;
        if (stay_ok) {
            int value = g.value(x, y, e.index == start ? OBJ_PLAYER : here);
            if (value >= 0)
                offer_goal(x, y, cur.cost, cur.ticks, cur.first, value);
            int nb = g.use_near ? g.near(x, y) : INT_MAX;
            if (g.use_near && (nb < near_best || (nb == near_best && cur.cost < near_cost))) {
                near_best = nb;
                near_cost = cur.cost;
                nearest.dir = cur.first;
                nearest.x = x;
                nearest.y = y;
                nearest.cost = cur.cost;
                nearest.ticks = cur.ticks;
            }
        }
        for (int d = 1; d <= 4; d++) {
            if (cur.chased && d == 1)
                continue;  // what follows comes down there
            int nx = x + search_dx[d], ny = y + search_dy[d];
            if (!v.inside(nx, ny))
                continue;
            int ni = v.at(nx, ny);
            if (ni == own_cell)
                continue;  // the own lit bomb blocks it
            int c = v.code[(size_t)ni];
            int step_ticks = 1, cost = 2;
            bool ok = false;
            switch (c) {
            case OBJ_FREE:
                ok = v.bomb[(size_t)ni] != 2;
                break;
            case OBJ_DIRT:
                ok = true;
                cost += r.dirt_cost;
                break;
            case OBJ_DIAMOND:
                ok = r.holds_nothing;
                break;
            case OBJ_EXIT:
                if (r.exit_open) {
                    int value = g.value(nx, ny, c);
                    if (value >= 0 && !deadly(bits, cur.ticks + 1))
                        offer_goal(nx, ny, cur.cost + 2, cur.ticks + 1, cur.first ? cur.first : d, value);
                }
                break;
            case OBJ_BOULDER:
                if ((d == 2 || d == 4) && r.holds_nothing && v.code_at(nx + search_dx[d], ny) == OBJ_FREE &&
                    v.bomb[(size_t)v.at(nx + search_dx[d], ny)] == 0) {
                    ok = true;
                    step_ticks = 3;  // one shove in three goes
                    cost += 6;
                }
                break;
            default:
                ok = is_item(c) && r.holds_nothing;
                break;
            }
            if (!ok)
                continue;
            int nt = cur.ticks + step_ticks;
            if (step_ticks > 1) {
                bool wait_deadly = false;
                for (int t = cur.ticks + 1; t < nt; t++)
                    wait_deadly = wait_deadly || deadly(bits, t);
                if (wait_deadly)
                    continue;
            }
            // A teleporter sends the player on to a free partner.
            int tx = nx, ty = ny;
            if (c == OBJ_FREE)
                cost += teleport_to(v, nx, ny, &tx, &ty);
            int ti = v.at(tx, ty);
            uint32_t nbits = search_lethal(v, r, tx, ty);
            if (deadly(nbits, nt))
                continue;
            if (r.margin_cost > 0 && near_deadly(nbits, nt))
                cost += r.margin_cost;
            if (v.zone[(size_t)ti] != 0)
                cost += r.zone_cost;
            uint8_t chased = 0;
            if (v.from->mode_ID != BOMBERDASH && d == 3 && (cur.chased || drops(v.code_at(x, y - 1)))) {
                chased = 1;
                cost += 1;  // a road without something on its heels is better
            }
            int ncost = cur.cost + cost;
            search_node &ni_info = nodes[(size_t)ti];
            if (ni_info.stamp == done_stamp &&
                (ni_info.cost < ncost || (ni_info.cost == ncost && ni_info.chased <= chased)))
                continue;
            ni_info = {done_stamp, ncost, nt, (uint8_t)(cur.first ? cur.first : d), chased};
            push(ncost, ti);
        }
    }
    if (best.found)
        return best;
    return nearest;
}
