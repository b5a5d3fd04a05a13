// The computer players' road finder: cheapest roads from the player's cell
// over the view, one step a tick, through earth, diamonds, items and lying
// bombs, shoving boulders and riding teleporters, never into a cell at a
// tick its mask marks deadly.
#ifndef KORVADEL_COMPUTER_SEARCH_H
#define KORVADEL_COMPUTER_SEARCH_H

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/computer/view.h"

struct search_rules {
    uint32_t sees = 0xffffffffu;   // the lethal bits the player heeds
    // The deadly ticks as the player knows them, cell by cell like the
    // view's own (nullptr: the view's).
    const uint32_t *known = nullptr;
    int dirt_cost = 1;              // extra cost of a step into earth
    int margin_cost = 0;            // extra cost of a step near a deadly tick
    int zone_cost = 0;              // extra cost of a step where a deadly monster can come
    bool holds_nothing = true;      // may collect
    bool exit_open = false;         // may leave through an exit
    int max_nodes = 40000;          // cells looked at, at most
    // A bomb the player means to lay where it stands: its blast cells get
    // these bits, and the cell cannot be entered again.
    const std::vector<int> *own_blast = nullptr;
    uint32_t own_bits = 0;
    int max_ticks = 1 << 20;        // goals farther away in ticks do not count
};

// What the player looks for. value: < 0 not a goal, else how much it is
// worth (cost units). near: the smaller, the closer to what is wanted; used
// when no goal is reached (INT_MAX when not used).
struct search_goal {
    virtual ~search_goal() = default;
    virtual int value(int x, int y, int code) = 0;
    virtual int max_value() = 0;
    virtual int near(int, int) { return 1 << 30; }
    bool use_near = false;  // the search asks near only when this is set
    // A goal needs the cell safe for this many ticks after arriving (-1: forever).
    virtual int stay_ticks() { return 2; }
};

// What a search works in, kept from one search to the next so a search
// costs only what it looks at.
struct search_node {
    uint32_t stamp;
    int cost;
    int ticks;
    uint8_t first;
    uint8_t chased;  // a falling thing follows it down this column
};
struct search_space {
    std::vector<search_node> nodes;
    uint32_t stamp = 0;
    std::vector<std::pair<int, int>> open;  // the heap: (cost, cell)
};

struct search_result {
    bool found = false;     // a goal was reached
    int dir = 0;            // first step: 0 none (already there), 1 up, 2 right, 3 down, 4 left
    int x = 0, y = 0;       // where it ends
    int cost = 0;
    int ticks = 0;
};

// From (sx, sy), on the view. When no goal is reached and the goal has a
// nearness, the result is the road to the nearest safe cell (found false).
search_result search_run(search_space &space, const computer_view &v, int sx, int sy, const search_rules &r,
                         search_goal &g);

// The lethal bits of (x, y) as the rules see them (mask, own bomb).
uint32_t search_lethal(const computer_view &v, const search_rules &r, int x, int y);

// The step of direction d (1..4).
extern const int search_dx[5];
extern const int search_dy[5];

#endif
