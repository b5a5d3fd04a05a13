// The computer players' view: the rectangle copied from the grid, then the
// foresight of falling things, monsters and blasts.
#include "engine/computer/view.h"

#include <algorithm>

#include "engine/computer/predict.h"
#include "engine/game.h"
#include "engine/objects.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"

// Takes a snapshot of a clipped rectangle of the world and turns it into per-cell danger data for
// the computer players. view_build copies base codes and bomb states first, because the passes
// after it read those arrays. The monster zone is spread next, then view_predict runs, and
// view_blasts last adds bomb times to the masks. The passes also go back to the live world through
// v.from, so it must stay alive and unchanged until they finish.
static bool in_level(const world &w, int x, int y)
{
    return x >= 0 && y >= 0 && x < w.level_w && y < w.level_h && grid_inside(x, y);
}

void view_build(computer_view &v, const world &w, int x0, int y0, int width, int height, int ticks)
{
    int lw = std::min(w.level_w, GRID_SIZE), lh = std::min(w.level_h, GRID_SIZE);
    // The right and bottom edges come from the unclipped origin, so a part hanging over the left
    // or top is cut off, not shifted in: x0 = -3 with width 10 gives x1 = 7, v.x0 = 0 and v.w = 7.
    // A rectangle wholly outside the level ends with size 0.
    int x1 = std::min(x0 + width, lw), y1 = std::min(y0 + height, lh);
    v.from = &w;
    v.x0 = std::max(x0, 0);
    v.y0 = std::max(y0, 0);
    v.w = std::max(x1 - v.x0, 0);
    v.h = std::max(y1 - v.y0, 0);
    size_t n = (size_t)v.w * (size_t)v.h;
    // The loop below writes every cell of code and bomb, so resizing is enough; the masks are
    // built up with OR and must start at zero.
    v.code.resize(n);
    v.bomb.resize(n);
    v.lethal.assign(n, 0);
    v.blast.assign(n, 0);
    v.sim_ticks = 0;
    for (int y = v.y0; y < v.y0 + v.h; y++) {
        const int16_t *codes = w.map.row(y);
        const uint8_t *layer3 = w.map_layer3.row(y);
        const uint8_t *fuses = w.map_state_layer3.row(y);
        size_t i = (size_t)v.at(v.x0, y);
        for (int x = v.x0; x < v.x0 + v.w; x++, i++) {
            v.code[i] = codes[x];
            v.bomb[i] = layer3[x] == OBJ_BOMB ? (fuses[x] > 0 ? 2 : 1) : 0;
        }
    }
    view_monster_zone(v);
    view_predict(v, ticks);
    view_blasts(v);
}

void view_monster_zone(computer_view &v)
{
    const world &w = *v.from;
    size_t n = v.code.size();
    v.zone.assign(n, 0);
    // The open list is both the queue of the flood fill and its result: it grows while it is
    // walked, hence the index instead of an iterator, and afterwards holds every cell marked 2.
    std::vector<int> &open = v.scratch;
    open.clear();
    for (size_t i = 0; i < n; i++)
        if (v.code[i] == OBJ_MONSTER_B || v.code[i] == OBJ_MONSTER_F) {
            v.zone[i] = 2;
            open.push_back((int)i);
        }
    // The free cells the monsters walk, then the cells beside them.
    for (size_t k = 0; k < open.size(); k++) {
        int x = v.x_of(open[k]), y = v.y_of(open[k]);
        static const int step[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (const auto &s : step) {
            int nx = x + s[0], ny = y + s[1];
            if (!v.inside(nx, ny))
                continue;
            int ni = v.at(nx, ny);
            // Testing for zone 0 queues each cell at most once, which ends the fill. A bomb blocks
            // the way even where the base code is free.
            if (v.zone[(size_t)ni] == 0 && v.code[(size_t)ni] == OBJ_FREE && v.bomb[(size_t)ni] == 0) {
                v.zone[(size_t)ni] = 2;
                open.push_back(ni);
            }
        }
    }
    for (int c : open) {
        int x = v.x_of(c), y = v.y_of(c);
        // Diagonal neighbours count too. Only cells still at 0 become 1, so the walked cells keep
        // their 2.
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++)
                if (v.inside(x + i, y + j) && v.zone[(size_t)v.at(x + i, y + j)] == 0)
                    v.zone[(size_t)v.at(x + i, y + j)] = 1;
    }
    // Below a working generator and below a falling thing things keep
    // coming down (and roll off the heaps they make).
    if (w.mode_ID == BOMBERDASH)
        return;
    for (int y = v.y0; y < v.y0 + v.h; y++)
        for (int x = v.x0; x < v.x0 + v.w; x++) {
            int c = v.code[(size_t)v.at(x, y)];
            bool source = c == OBJ_FALLING_DIAMOND || c == OBJ_FALLING_BOULDER ||
                          ((c == OBJ_DIAMOND_GENERATOR || c == OBJ_BOULDER_GENERATOR) &&
                           w.map_generate_amount.at(x, y) > 0);
            if (!source)
                continue;
            // Marks three cells per row going down, including the first row whose middle cell is
            // blocked, then stops. With a source at y = 5, free cells at 6 and 7 and a wall at 8,
            // rows 6 to 8 are marked.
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

void view_blast_cells(const world &w, int x0, int y0, int range, std::vector<int> &out)
{
    // Outside BOMBERDASH the blast is a full square that nothing but the level edge cuts: range 1
    // gives up to 9 cells.
    if (w.mode_ID != BOMBERDASH) {
        for (int j = -range; j <= range; j++)
            for (int i = -range; i <= range; i++)
                if (in_level(w, x0 + i, y0 + j))
                    out.push_back((x0 + i) * GRID_SIZE + y0 + j);
        return;
    }
    // The centre is added once here, as the arms start at k = 1.
    if (in_level(w, x0, y0))
        out.push_back(x0 * GRID_SIZE + y0);
    static const int arms[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto &a : arms) {
        int len = bomb_arm_length(w, x0, y0, a[0], a[1], range, true);
        for (int k = 1; k <= len; k++)
            out.push_back((x0 + k * a[0]) * GRID_SIZE + y0 + k * a[1]);
    }
}

void view_blasts(computer_view &v)
{
    const world &w = *v.from;
    v.bombs.clear();
    v.view_cells.clear();
    for (int y = v.y0; y < v.y0 + v.h; y++)
        for (int x = v.x0; x < v.x0 + v.w; x++) {
            size_t i = (size_t)v.at(x, y);
            if (v.bomb[i] == 0)
                continue;
            int owner = w.object_from_playerid.at(x, y);
            int fuse = w.map_state_layer3.at(x, y);
            // An unlit bomb gets a time beyond the mask, so only a chain can bring it into view.
            // The cell count before the append is the bomb's first index, and the growth after it
            // is its count.
            view_bomb b = {x, y, bomb_range(w, owner), owner, fuse > 0 ? bomb_ticks_left(w, fuse) : VIEW_TICKS * 2,
                           (int)v.view_cells.size(), 0};
            view_blast_cells(w, x, y, b.range, v.view_cells);
            b.count = (int)v.view_cells.size() - b.first;
            v.bombs.push_back(b);
        }
    if (v.bombs.empty())
        return;
    // A blast lights the bombs it reaches; they go off one or two ticks later.
    bool changed = true;
    // Repeats until no time changes, since a bomb may be lit by one later in the list. Times only
    // go down: a bomb at 3 reaching an unlit one sets it to 4, and that one sets the next to 5.
    for (int round = 0; changed && round < (int)v.bombs.size() + 1; round++) {
        changed = false;
        for (const view_bomb &b : v.bombs) {
            if (b.when >= VIEW_TICKS)
                continue;
            for (view_bomb &o : v.bombs) {
                if (&o == &b || o.when <= b.when + 1)
                    continue;
                for (int k = b.first; k < b.first + b.count; k++)
                    if (v.view_cells[(size_t)k] == o.x * GRID_SIZE + o.y) {
                        o.when = b.when + 1;
                        changed = true;
                        break;
                    }
            }
        }
    }
    for (const view_bomb &b : v.bombs) {
        if (b.when >= VIEW_TICKS)
            continue;
        // A bomb with when = 3 sets bits 3 and 4. At 31 only bit 31 is set, because shifting a
        // 32-bit value by 32 is undefined.
        uint32_t bits = 1u << b.when;
        if (b.when + 1 < VIEW_TICKS)
            bits |= 1u << (b.when + 1);  // a chained bomb may go off a tick later
        for (int k = b.first; k < b.first + b.count; k++) {
            int c = v.view_cells[(size_t)k];
            int x = c / GRID_SIZE, y = c % GRID_SIZE;
            // Blast cells are clipped to the level, not to the rectangle, so some may have no mask
            // here.
            if (!v.inside(x, y))
                continue;
            v.blast[(size_t)v.at(x, y)] |= bits;
            v.lethal[(size_t)v.at(x, y)] |= bits;
        }
    }
}
