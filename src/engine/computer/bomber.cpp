// BOMBERDASH: flee every blast that is coming (own and others', chains
// included), lay a bomb where it opens walls or catches an opponent and a
// way out exists, pick up items and diamonds, and leave when the exit opens.
#include "engine/computer/mind.h"

#include <vector>

#include "engine/game.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"

namespace {

bool is_item(int c) { return c == OBJ_ITEM_BOMBRANGE || c == OBJ_ITEM_MAX_BOMBS || c == OBJ_ITEM_INVULNERABLE; }

bool opponent_at(const world &w, int p, int x, int y)
{
    if (grid_get(w.map, x, y) != OBJ_PLAYER)
        return false;
    for (int q = 0; q < PLAYERS_MAX; q++)
        if (q != p && w.players[q].dead == 0 && w.players[q].x == x && w.players[q].y == y)
            return true;
    return false;
}

// What a bomb of p's at (x, y) would be worth.
int bomb_worth(const computer_turn &t, int x, int y, std::vector<int> &cells)
{
    const world &w = *t.w;
    cells.clear();
    view_blast_cells(w, x, y, bomb_range(w, t.p + 1), cells);
    int worth = 0;
    for (int c : cells) {
        int cx = c / GRID_SIZE, cy = c % GRID_SIZE;
        if (cx == x && cy == y)
            continue;
        int code = w.map.at(cx, cy);
        if (code == OBJ_WALL)
            worth += 3;
        else if (code == OBJ_DIRT)
            worth += 1;
        else if (code == OBJ_DIAMOND)
            worth -= 2;
        else if (is_item(code))
            worth -= 3;
        else if (code == OBJ_MONSTER_B || code == OBJ_MONSTER_F)
            worth += 2;
        else if (code == OBJ_PLAYER && opponent_at(w, t.p, cx, cy))
            worth += t.traits->attack;
    }
    // An opponent a step beside the blast may still walk into it.
    return worth;
}

// When a bomb laid at the seat's cell now goes off (*when, the fuse's
// ticks on entry) and the ticks its blast is deadly in. As far as the seat
// sees chains: a blast already coming over the cell sets it off a tick
// after; its own blast sets off the lit bombs it reaches, whose blasts then
// join its own (appended to cells).
uint32_t own_bomb_bits(const computer_turn &t, std::vector<int> &cells, int *when)
{
    const computer_view &v = *t.view;
    bool chained = false;
    if (t.traits->chains >= 1 && v.inside(t.x, t.y)) {
        uint32_t coming = v.blast[(size_t)v.at(t.x, t.y)];
        for (int k = 0; k < *when && k < VIEW_TICKS; k++)
            if ((coming >> k) & 1u) {
                *when = k + 1;
                chained = true;
                break;
            }
    }
    if (t.traits->chains >= 2) {
        std::vector<bool> joined(v.bombs.size(), false);
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t b = 0; b < v.bombs.size(); b++) {
                const view_bomb &o = v.bombs[b];
                if (joined[b] || (o.x == t.x && o.y == t.y))
                    continue;
                bool reached = false;
                for (size_t k = 0; k < cells.size() && !reached; k++)
                    reached = cells[k] == o.x * GRID_SIZE + o.y;
                if (!reached || o.when <= *when)
                    continue;
                joined[b] = true;
                grew = chained = true;
                for (int k = o.first; k < o.first + o.count; k++)
                    cells.push_back(v.view_cells[(size_t)k]);
            }
        }
    }
    uint32_t bits = (1u << *when) | (1u << (*when + 1));
    return chained ? bits | (1u << (*when + 2)) : bits;
}

struct bomber_goal : search_goal {
    computer_turn *t = nullptr;
    bool can_bomb = false;
    bool want_exit = false;
    std::vector<int> cells;
    int value(int x, int y, int code) override
    {
        if (code == OBJ_EXIT)
            return want_exit ? 80 : -1;
        if (computer_given_up(*t, x, y))
            return -1;
        int taste = computer_taste(*t, x, y) + (t->mind->claim == x * GRID_SIZE + y ? 3 : 0);
        if (is_item(code))
            return 14 + taste;
        if (code == OBJ_DIAMOND && !want_exit)
            return 10 + taste;
        if (!can_bomb || (x == t->mind->no_bomb_x && y == t->mind->no_bomb_y))
            return -1;
        int w = bomb_worth(*t, x, y, cells);
        return w >= 3 ? (w > 12 ? 12 : w) + taste : -1;
    }
    int max_value() override { return 80 + 3 + t->traits->slack; }
};

struct escape_goal : search_goal {
    int value(int, int, int) override { return 0; }
    int max_value() override { return 0; }
    int stay_ticks() override { return -1; }
};

// p's bombs in the view (the rules count them over the level; the view
// holds every bomb p can have laid nearby).
int own_lit_bombs(const computer_view &v, int p)
{
    int n = 0;
    for (const view_bomb &b : v.bombs)
        n += b.owner == p + 1;
    return n;
}

}  // namespace

input_record computer_bomber(computer_turn &t)
{
    const computer_view &v = *t.view;
    const world &w = *t.w;
    input_record none = {0, 0, 1};
    uint32_t here = search_lethal(v, t.rules, t.x, t.y);
    int success = player_get_success(w, t.p);
    t.rules.exit_open = success != 0;

    // Harm on the way: go where it can stay.
    if ((here >> 1) != 0) {
        escape_goal g;
        search_result r = search_run(*t.space, v, t.x, t.y, t.rules, g);
        if (!r.found) {
            search_rules near_rules = t.rules;
            near_rules.sees &= 0x7u;
            r = search_run(*t.space, v, t.x, t.y, near_rules, g);
        }
        int dir = r.found ? r.dir : computer_any_safe_step(t);
        return {(uint8_t)dir, 0, 1};
    }

    bool can_bomb = player_get_bombs(w, t.p) > 0 && own_lit_bombs(v, t.p) < player_get_max_active_bombs(w, t.p) &&
                    w.map_layer3.at(t.x, t.y) != OBJ_BOMB;

    // A bomb here, when it is worth it and a way out exists.
    std::vector<int> blast;
    if (can_bomb && !(t.x == t.mind->no_bomb_x && t.y == t.mind->no_bomb_y) && bomb_worth(t, t.x, t.y, blast) >= 3) {
        // A bomb laid now is lit in this tick and goes off as any lit bomb,
        // or sooner in a chain.
        int own_bomb_ticks = bomb_ticks_left(w, 1);
        search_rules r = t.rules;
        r.own_blast = &blast;
        r.own_bits = own_bomb_bits(t, blast, &own_bomb_ticks);
        r.max_ticks = own_bomb_ticks - 3;
        // Laying a bomb, it thinks of the whole fuse, and of the bombs it
        // laid before (the others lose track of those).
        if (t.traits->chains >= 2)
            r.sees |= computer_ticks_mask(own_bomb_ticks + 2);
        escape_goal g;
        search_result e = search_run(*t.space, v, t.x, t.y, r, g);
        if (e.found && e.dir != 0)
            return {(uint8_t)e.dir, (uint8_t)(OBJ_BOMB + 1), 1};
        t.mind->no_bomb_x = t.x;
        t.mind->no_bomb_y = t.y;
    }

    bomber_goal g;
    g.t = &t;
    g.can_bomb = can_bomb;
    g.want_exit = success != 0;
    search_result r = search_run(*t.space, v, t.x, t.y, t.rules, g);
    if (r.found) {
        t.goal = r.x * GRID_SIZE + r.y;
        t.goal_cost = r.cost;
    }
    if (r.found && r.dir != 0)
        return {(uint8_t)r.dir, 0, 1};
    if (r.found && r.dir == 0) {
        // Standing on a bomb spot without a way out: try elsewhere.
        t.mind->no_bomb_x = t.x;
        t.mind->no_bomb_y = t.y;
    }
    return none;
}
