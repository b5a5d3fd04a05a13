// VERSUS, COOP, SPEEDRUN and RACE: collect diamonds until the exit opens,
// then leave; in COOP the players take different diamonds; when no diamond
// can be reached, dig towards the nearest one; step out of harm's way.
#include "engine/computer/mind.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/game.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/world.h"

namespace {

struct collect_goal : search_goal {
    const computer_turn *t = nullptr;
    bool want_exit = false;
    bool want_diamonds = true;
    std::vector<int> targets;  // grid cells, for near

    bool claimed(int x, int y) const
    {
        if (t->w->mode_ID != COOP)
            return false;
        for (int q = 0; q < PLAYERS_MAX; q++)
            if (q != t->p && t->claims[q] == x * GRID_SIZE + y)
                return true;
        return false;
    }
    bool wanted(int x, int y, int code) const
    {
        if (code == OBJ_EXIT)
            return want_exit;
        return code == OBJ_DIAMOND && want_diamonds && !claimed(x, y) && !computer_given_up(*t, x, y);
    }
    int value(int x, int y, int code) override
    {
        if (!wanted(x, y, code))
            return -1;
        // What it went for last tick stays a little dearer: no changing its
        // mind between two goals of the same worth.
        int keep = t->mind->claim == x * GRID_SIZE + y ? 3 : 0;
        return (code == OBJ_EXIT ? 60 : 0) + keep + computer_taste(*t, x, y);
    }
    int max_value() override { return (want_exit ? 60 : 0) + 3 + t->traits->slack; }
    int near(int x, int y) override
    {
        int best = INT_MAX;
        for (int c : targets) {
            int d = abs(c / GRID_SIZE - x) + abs(c % GRID_SIZE - y);
            if (d < best)
                best = d;
        }
        return best;
    }
};

// Anywhere it can stay, as long as it can see.
struct flee_goal : search_goal {
    int value(int, int, int) override { return 0; }
    int max_value() override { return 0; }
    int stay_ticks() override { return -1; }
};

}  // namespace

bool computer_step_open(const computer_turn &t, int d)
{
    if (d < 1 || d > 4)
        return false;
    const computer_view &v = *t.view;
    int nx = t.x + search_dx[d], ny = t.y + search_dy[d];
    int c = v.code_at(nx, ny);
    bool open = c == OBJ_FREE || c == OBJ_DIRT || c == OBJ_DIAMOND ||
                (c >= OBJ_ITEM_BOMBRANGE && c <= OBJ_ITEM_INVULNERABLE);
    if (!open || (v.inside(nx, ny) && v.bomb[(size_t)v.at(nx, ny)] == 2))
        return false;
    return (search_lethal(v, t.rules, nx, ny) & 2u) == 0;
}

int computer_any_safe_step(computer_turn &t)
{
    int options[4], n = 0;
    for (int d = 1; d <= 4; d++)
        if (computer_step_open(t, d))
            options[n++] = d;
    return n == 0 ? 0 : options[t.mind->rng.below(n)];
}

// The road to a cell it can stay in, when where it stands is not safe.
static int flee_step(computer_turn &t)
{
    uint32_t here = search_lethal(*t.view, t.rules, t.x, t.y);
    if ((here >> 1) == 0)
        return 0;
    flee_goal g;
    search_result r = search_run(*t.space, *t.view, t.x, t.y, t.rules, g);
    if (r.found)
        return r.dir;
    // Nowhere is safe for good: at least out of the next ticks' harm.
    search_rules near_rules = t.rules;
    near_rules.sees &= 0x3fu;
    r = search_run(*t.space, *t.view, t.x, t.y, near_rules, g);
    return r.found ? r.dir : computer_any_safe_step(t);
}

input_record computer_collect(computer_turn &t)
{
    const computer_view &v = *t.view;
    const world &w = *t.w;
    collect_goal g;
    g.t = &t;
    int success = player_get_success(w, t.p);
    g.want_exit = success != 0;
    g.want_diamonds = w.mode_ID != SPEEDRUN && !success;
    t.rules.exit_open = success != 0;
    search_result r = search_run(*t.space, v, t.x, t.y, t.rules, g);
    if (!r.found) {
        for (int y = v.y0; y < v.y0 + v.h && g.targets.size() < 64; y++)
            for (int x = v.x0; x < v.x0 + v.w && g.targets.size() < 64; x++)
                if (g.wanted(x, y, v.code[(size_t)v.at(x, y)]))
                    g.targets.push_back(x * GRID_SIZE + y);
        g.use_near = !g.targets.empty();
        if (g.use_near)
            r = search_run(*t.space, v, t.x, t.y, t.rules, g);
        if (g.use_near) {
            // The target it comes nearest: what it measures its progress by
            // (and gives up when it comes no nearer).
            int best = INT_MAX;
            for (int c : g.targets) {
                int d = abs(c / GRID_SIZE - r.x) + abs(c % GRID_SIZE - r.y);
                if (d < best) {
                    best = d;
                    t.goal = c;
                }
            }
            t.goal_cost = best * 4 + r.cost;
        }
    }
    t.claims[t.p] = -1;
    if (r.found) {
        t.claims[t.p] = r.x * GRID_SIZE + r.y;
        t.goal = r.x * GRID_SIZE + r.y;
        t.goal_cost = r.cost;
        t.goal_road = true;
    }
    int dir = r.dir;
    if (dir == 0)
        dir = flee_step(t);
    return {(uint8_t)dir, 0, 0};
}
