// The scripted child; see child_seat.h.
#include "computer/child_seat.h"

#include <cstdlib>

#include "engine/game.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/world.h"

namespace {

// A child's reactions, in ticks of 100 ms.
const int think_every = 6;     // it looks at the level again every 600 ms
const int choose_ticks = 6;    // choosing the next thing to go for
const int turn_ticks_max = 3;  // finding the key of a new direction: 1 .. 3
const int hide_ticks = 24;     // waiting for its own bomb, a little over a fuse
const int flee_steps = 4;

const int dx[5] = {0, 0, 1, 0, -1};
const int dy[5] = {0, -1, 0, 1, 0};

uint32_t next(child_seat &c)
{
    c.rng = c.rng * 1664525u + 1013904223u;
    return c.rng >> 8;
}

int code_at(const world &w, int x, int y)
{
    if (x < 0 || y < 0 || x >= w.level_w || y >= w.level_h)
        return OBJ_BORDER;
    return w.map.at(x, y);
}

bool is_item(int c) { return c == OBJ_ITEM_BOMBRANGE || c == OBJ_ITEM_MAX_BOMBS || c == OBJ_ITEM_INVULNERABLE; }

bool wanted(const world &w, int p, int code)
{
    if (player_get_success(w, p))
        return code == OBJ_EXIT;
    if (w.mode_ID == SPEEDRUN)
        return false;
    return code == OBJ_DIAMOND || (w.mode_ID == BOMBERDASH && is_item(code));
}

// Where it walks: open ground, earth, what it collects, the open exit.
// Through bricks only when looking for a place to lay a bomb.
bool walkable(const world &w, int p, int x, int y, bool through_bricks)
{
    int c = code_at(w, x, y);
    if (w.map_layer3.at(x, y) == OBJ_BOMB)
        return false;
    if (c == OBJ_FREE || c == OBJ_DIRT || c == OBJ_DIAMOND || is_item(c))
        return true;
    if (c == OBJ_EXIT)
        return player_get_success(w, p) != 0;
    return through_bricks && c == OBJ_WALL;
}

// The road to the nearest wanted cell on foot (breadth first, the
// directions always in the same order), next cell first; empty when none.
std::vector<int> road_to_nearest(const world &w, int p, bool through_bricks)
{
    const player_record &pr = w.players[p];
    int width = w.level_w, height = w.level_h;
    std::vector<int> from((size_t)width * height, -1);
    std::vector<int> queue;
    int start = pr.y * width + pr.x;
    from[(size_t)start] = start;
    queue.push_back(start);
    for (size_t head = 0; head < queue.size(); head++) {
        int cur = queue[head];
        int x = cur % width, y = cur / width;
        if (cur != start && wanted(w, p, code_at(w, x, y))) {
            std::vector<int> back;
            for (int c = cur; c != start; c = from[(size_t)c])
                back.push_back((c % width) * GRID_SIZE + c / width);
            return std::vector<int>(back.rbegin(), back.rend());
        }
        if (cur != start && code_at(w, x, y) == OBJ_EXIT)
            continue;
        for (int d = 1; d <= 4; d++) {
            int nx = x + dx[d], ny = y + dy[d];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                continue;
            int ni = ny * width + nx;
            if (from[(size_t)ni] >= 0 || !walkable(w, p, nx, ny, through_bricks))
                continue;
            from[(size_t)ni] = cur;
            queue.push_back(ni);
        }
    }
    return {};
}

int dir_to(int x, int y, int cell)
{
    int cx = cell / GRID_SIZE, cy = cell % GRID_SIZE;
    for (int d = 1; d <= 4; d++)
        if (x + dx[d] == cx && y + dy[d] == cy)
            return d;
    return 0;
}

// What it sees at once: something falling onto the cell, a monster beside it.
bool looks_dangerous(const world &w, int x, int y)
{
    int above = code_at(w, x, y - 1);
    if (above == OBJ_FALLING_BOULDER || above == OBJ_FALLING_DIAMOND)
        return true;
    for (int d = 1; d <= 4; d++) {
        int c = code_at(w, x + dx[d], y + dy[d]);
        if (c == OBJ_MONSTER_B || c == OBJ_MONSTER_F || c == OBJ_MONSTER_M || c == OBJ_MONSTER_SMALL_M)
            return true;
    }
    return false;
}

}  // namespace

void child_begin(child_seat &c, uint32_t seed)
{
    c = child_seat();
    c.rng = seed * 2654435761u + 12345u;
}

input_record child_decide(child_seat &c, const world &w, int p)
{
    uint8_t item = w.mode_ID == BOMBERDASH ? 1 : 0;
    input_record still = {0, 0, item};
    const player_record &pr = w.players[p];
    if (pr.dead || code_at(w, pr.x, pr.y) != OBJ_PLAYER || w.frame <= 59)
        return still;
    int here = pr.x * GRID_SIZE + pr.y;
    if (c.came.empty() || c.came.front() != here) {
        c.came.insert(c.came.begin(), here);
        if (c.came.size() > 16)
            c.came.pop_back();
    }
    if (!c.road.empty() && c.road.front() == here)
        c.road.erase(c.road.begin());
    if (c.fleeing && c.road.empty()) {
        c.fleeing = false;
        c.hide = hide_ticks;
    }
    if (c.hide > 0) {
        c.hide--;
        return still;
    }
    if (c.wait > 0) {
        c.wait--;
        return still;
    }
    c.plan_age++;
    if (c.fleeing) {
        // Running from its bomb: no looking about.
    } else if (c.road.empty() || c.plan_age >= think_every || dir_to(pr.x, pr.y, c.road.front()) == 0) {
        bool had_road = !c.road.empty();
        c.road = road_to_nearest(w, p, false);
        if (c.road.empty() && w.mode_ID == BOMBERDASH)
            c.road = road_to_nearest(w, p, true);
        c.plan_age = 0;
        if (!had_road && !c.road.empty()) {
            // Something new to go for: a moment to choose.
            c.wait = choose_ticks - 1;
            return still;
        }
    }
    if (c.road.empty())
        return still;
    int next_cell = c.road.front();
    int nx = next_cell / GRID_SIZE, ny = next_cell % GRID_SIZE;
    int dir = dir_to(pr.x, pr.y, next_cell);
    if (dir == 0) {
        c.road.clear();
        return still;
    }
    if (w.mode_ID == BOMBERDASH && code_at(w, nx, ny) == OBJ_WALL) {
        // A brick in the way: a bomb, then back the way it came.
        c.road.clear();
        int back = c.came.size() > 1 ? dir_to(pr.x, pr.y, c.came[1]) : 0;
        for (int d = 1; d <= 4 && back == 0; d++)
            if (walkable(w, p, pr.x + dx[d], pr.y + dy[d], false))
                back = d;
        if (player_get_bombs(w, p) <= 0 || back == 0)
            return still;
        for (int k = 1; k <= flee_steps && k + 1 < (int)c.came.size(); k++)
            c.road.push_back(c.came[(size_t)k + 1]);
        c.fleeing = true;
        c.last_dir = back;
        input_record lay = {(uint8_t)back, (uint8_t)(OBJ_BOMB + 1), item};
        return lay;
    }
    if (looks_dangerous(w, nx, ny))
        return still;
    if (dir != c.last_dir && c.last_dir != 0) {
        // A turn: a moment to find the key.
        c.last_dir = dir;
        c.wait = (int)(next(c) % turn_ticks_max);
        return still;
    }
    c.last_dir = dir;
    return {(uint8_t)dir, 0, item};
}
