// The computer players' view: the rectangle copied from the grid, then the
// foresight of falling things, monsters and blasts.
#include "engine/computer/view.h"

#include <algorithm>

#include "engine/computer/predict.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/world.h"

static bool in_level(int x, int y)
{
    return x >= 0 && y >= 0 && x < game_world.level_w && y < game_world.level_h && grid_inside(x, y);
}

void view_build(computer_view &v, int x0, int y0, int w, int h, int ticks)
{
    int lw = std::min(game_world.level_w, GRID_SIZE), lh = std::min(game_world.level_h, GRID_SIZE);
    int x1 = std::min(x0 + w, lw), y1 = std::min(y0 + h, lh);
    v.x0 = std::max(x0, 0);
    v.y0 = std::max(y0, 0);
    v.w = std::max(x1 - v.x0, 0);
    v.h = std::max(y1 - v.y0, 0);
    size_t n = (size_t)v.w * (size_t)v.h;
    v.code.resize(n);
    v.bomb.resize(n);
    v.lethal.assign(n, 0);
    v.blast.assign(n, 0);
    v.sim_ticks = 0;
    for (int x = v.x0; x < v.x0 + v.w; x++)
        for (int y = v.y0; y < v.y0 + v.h; y++) {
            size_t i = (size_t)v.at(x, y);
            v.code[i] = game_world.map[x][y];
            v.bomb[i] = game_world.map_layer3[x][y] == OBJ_BOMB ? (game_world.map_state_layer3[x][y] > 0 ? 2 : 1) : 0;
        }
    view_monster_zone(v);
    view_predict(v, ticks);
    view_blasts(v);
}

void view_monster_zone(computer_view &v)
{
    size_t n = v.code.size();
    v.zone.assign(n, 0);
    static std::vector<int> open;
    open.clear();
    for (size_t i = 0; i < n; i++)
        if (v.code[i] == OBJ_MONSTER_B || v.code[i] == OBJ_MONSTER_F) {
            v.zone[i] = 2;
            open.push_back((int)i);
        }
    // The free cells the monsters walk, then the cells beside them.
    for (size_t k = 0; k < open.size(); k++) {
        int x = v.x0 + open[k] / v.h, y = v.y0 + open[k] % v.h;
        static const int step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (const auto &s : step) {
            int nx = x + s[0], ny = y + s[1];
            if (!v.inside(nx, ny))
                continue;
            int ni = v.at(nx, ny);
            if (v.zone[(size_t)ni] == 0 && v.code[(size_t)ni] == OBJ_FREE && v.bomb[(size_t)ni] == 0) {
                v.zone[(size_t)ni] = 2;
                open.push_back(ni);
            }
        }
    }
    for (int c : open) {
        int x = v.x0 + c / v.h, y = v.y0 + c % v.h;
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++)
                if (v.inside(x + i, y + j) && v.zone[(size_t)v.at(x + i, y + j)] == 0)
                    v.zone[(size_t)v.at(x + i, y + j)] = 1;
    }
    // Below a working generator and below a falling thing things keep
    // coming down (and roll off the heaps they make).
    if (game_world.mode_ID == BOMBERDASH)
        return;
    for (int x = v.x0; x < v.x0 + v.w; x++)
        for (int y = v.y0; y < v.y0 + v.h; y++) {
            int c = v.code[(size_t)v.at(x, y)];
            bool source = c == OBJ_FALLING_DIAMOND || c == OBJ_FALLING_BOULDER ||
                          ((c == OBJ_DIAMOND_GENERATOR || c == OBJ_BOULDER_GENERATOR) &&
                           game_world.map_generate_amount[x][y] > 0);
            if (!source)
                continue;
            for (int yy = y + 1; v.inside(x, yy); yy++) {
                int below = v.code[(size_t)v.at(x, yy)];
                bool open_cell = below == OBJ_FREE || below == OBJ_FALLING_DIAMOND || below == OBJ_FALLING_BOULDER;
                for (int i = -1; i <= 1; i++)
                    if (v.inside(x + i, yy) && v.zone[(size_t)v.at(x + i, yy)] == 0)
                        v.zone[(size_t)v.at(x + i, yy)] = 1;
                if (!open_cell)
                    break;
            }
        }
}

int view_fuse_ticks(int fuse)
{
    // The fuse grows in the bomb pass of every tick after the freeze and
    // the bomb goes off when it passes 20.
    int j = 0;
    while (fuse <= 20 && j < 64) {
        j++;
        if (game_world.frame + 2 * (j - 1) > 59)
            fuse++;
    }
    return j;
}

// Would a cross arm take in this cell (and stop there)?
static bool arm_takes(int x, int y)
{
    int c = game_world.map[x][y];
    switch (c) {
    case OBJ_WALL:
    case OBJ_DIRT:
    case OBJ_DIAMOND:
    case OBJ_BOULDER:
    case OBJ_MONSTER_B:
    case OBJ_MONSTER_F:
    case OBJ_MONSTER_M:
    case OBJ_MONSTER_SMALL_M:
    case OBJ_ITEM_BOMBRANGE:
    case OBJ_ITEM_MAX_BOMBS:
    case OBJ_ITEM_INVULNERABLE:
        return true;
    default:
        return game_world.map_layer3[x][y] == OBJ_BOMB;
    }
}

void view_blast_cells(int x0, int y0, int range, std::vector<int> &out)
{
    if (game_world.mode_ID != BOMBERDASH) {
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++)
                if (in_level(x0 + i, y0 + j))
                    out.push_back((x0 + i) * GRID_SIZE + y0 + j);
        return;
    }
    if (in_level(x0, y0))
        out.push_back(x0 * GRID_SIZE + y0);
    static const int arms[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto &a : arms)
        for (int k = 1; k <= range; k++) {
            int x = x0 + k * a[0], y = y0 + k * a[1];
            if (!in_level(x, y))
                break;
            // Players walk on: the arm is taken as if they were gone.
            int c = game_world.map[x][y];
            if ((c == OBJ_FREE || c == OBJ_PLAYER) && game_world.map_layer3[x][y] != OBJ_BOMB) {
                out.push_back(x * GRID_SIZE + y);
                continue;
            }
            if (arm_takes(x, y) || game_world.map[x][y] == OBJ_FREE)
                out.push_back(x * GRID_SIZE + y);
            break;
        }
}

namespace {

struct bomb_at {
    int x, y, range;
    int when;  // ticks from now, VIEW_TICKS * 2 when not lit
};

}  // namespace

void view_blasts(computer_view &v)
{
    static std::vector<bomb_at> bombs;
    bombs.clear();
    for (int x = v.x0; x < v.x0 + v.w; x++)
        for (int y = v.y0; y < v.y0 + v.h; y++) {
            size_t i = (size_t)v.at(x, y);
            if (v.bomb[i] == 0)
                continue;
            int owner = game_world.object_from_playerid[x][y];
            int range = 1;
            if (game_world.mode_ID == BOMBERDASH && owner >= 1 && owner <= PLAYERS_MAX)
                range = std::max(1, player_get_bombrange(owner - 1));
            int fuse = game_world.map_state_layer3[x][y];
            bombs.push_back({x, y, range, fuse > 0 ? view_fuse_ticks(fuse) : VIEW_TICKS * 2});
        }
    if (bombs.empty())
        return;
    // A blast lights the bombs it reaches; they go off one or two ticks later.
    static std::vector<int> cells;
    bool changed = true;
    for (int round = 0; changed && round < (int)bombs.size() + 1; round++) {
        changed = false;
        for (const bomb_at &b : bombs) {
            if (b.when >= VIEW_TICKS)
                continue;
            cells.clear();
            view_blast_cells(b.x, b.y, b.range, cells);
            for (bomb_at &o : bombs) {
                if (&o == &b || o.when <= b.when + 1)
                    continue;
                for (int c : cells)
                    if (c == o.x * GRID_SIZE + o.y) {
                        o.when = b.when + 1;
                        changed = true;
                        break;
                    }
            }
        }
    }
    for (const bomb_at &b : bombs) {
        if (b.when >= VIEW_TICKS)
            continue;
        cells.clear();
        view_blast_cells(b.x, b.y, b.range, cells);
        uint32_t bits = 1u << b.when;
        if (b.when + 1 < VIEW_TICKS)
            bits |= 1u << (b.when + 1);  // a chained bomb may go off a tick later
        for (int c : cells) {
            int x = c / GRID_SIZE, y = c % GRID_SIZE;
            if (!v.inside(x, y))
                continue;
            v.blast[(size_t)v.at(x, y)] |= bits;
            v.lethal[(size_t)v.at(x, y)] |= bits;
        }
    }
}
