// What the computer players see of the world in one tick: a rectangle of the
// level around them (the whole level when it is small), copied from the grid
// row by row as the world keeps it, with a mask per cell of the coming ticks
// in which standing there is deadly. Bit k of a cell's mask is set when a
// player who is in the cell after k more ticks dies: a falling thing right
// above it, a deadly monster beside it, a blast over it. Ticks past 31 are
// not foreseen.
#ifndef KORVADEL_COMPUTER_VIEW_H
#define KORVADEL_COMPUTER_VIEW_H

#include <cstddef>
#include <cstdint>
#include <vector>

struct world;

#define VIEW_TICKS 32

// A bomb in the view and when it goes off.
struct view_bomb {
    int x, y, range;
    int owner;         // player + 1, 0 none
    int when;          // ticks from now, VIEW_TICKS * 2 when not lit
    int first, count;  // its blast cells: view_cells[first .. first + count)
};

struct computer_view {
    const world *from = nullptr;       // the world it was taken from
    int x0 = 0, y0 = 0, w = 0, h = 0;  // the rectangle, in grid cells
    std::vector<int> code;             // base code as the tick left it
    std::vector<uint32_t> lethal;      // deadly ticks
    std::vector<uint32_t> blast;       // the part of lethal that comes from bombs
    std::vector<uint8_t> bomb;         // 1 a lying bomb, 2 a lit one
    std::vector<uint8_t> zone;         // 1 where a deadly monster can come, in time
    std::vector<view_bomb> bombs;      // every bomb in the rectangle
    std::vector<int> view_cells;       // the bombs' blast cells (grid cells, x * 512 + y)
    std::vector<int> scratch;          // the zone's open list
    int sim_ticks = 0;                 // how far falling things and monsters were followed

    bool inside(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h; }
    int at(int x, int y) const { return (y - y0) * w + (x - x0); }
    int x_of(int i) const { return x0 + i % w; }
    int y_of(int i) const { return y0 + i / w; }
    int code_at(int x, int y) const { return inside(x, y) ? code[(size_t)at(x, y)] : 0; }
    uint32_t lethal_at(int x, int y) const { return inside(x, y) ? lethal[(size_t)at(x, y)] : 0; }
};

// Takes the rectangle of w (clipped to the level) and foresees ticks ahead
// of falling things and monsters (at most VIEW_TICKS - 1), every bomb's
// blast and its chains.
void view_build(computer_view &v, const world &w, int x0, int y0, int width, int height, int ticks);

// The cells a bomb at (x, y) blows up with the given range, as the rules
// would with the world as it stands, players taken as gone; appends grid
// cells (x * 512 + y).
void view_blast_cells(const world &w, int x, int y, int range, std::vector<int> &out);

#endif
