// What the computer players see of the world in one tick: a rectangle of the
// level around them (the whole level when it is small), copied from the grid,
// with a mask per cell of the coming ticks in which standing there is deadly.
// Bit k of a cell's mask is set when a player who is in the cell after k
// more ticks dies: a falling thing right above it, a deadly monster beside
// it, a blast over it. Ticks past 31 are not foreseen.
#ifndef KORVADEL_COMPUTER_VIEW_H
#define KORVADEL_COMPUTER_VIEW_H

#include <cstdint>
#include <cstddef>
#include <vector>

#define VIEW_TICKS 32

struct computer_view {
    int x0 = 0, y0 = 0, w = 0, h = 0;  // the rectangle, in grid cells
    std::vector<int> code;             // base code as the tick left it
    std::vector<uint32_t> lethal;      // deadly ticks
    std::vector<uint32_t> blast;       // the part of lethal that comes from bombs
    std::vector<uint8_t> bomb;         // 1 a lying bomb, 2 a lit one
    std::vector<uint8_t> zone;         // 1 where a deadly monster can come, in time
    int sim_ticks = 0;                 // how far falling things and monsters were followed

    bool inside(int x, int y) const { return x >= x0 && y >= y0 && x < x0 + w && y < y0 + h; }
    int at(int x, int y) const { return (x - x0) * h + (y - y0); }
    int code_at(int x, int y) const { return inside(x, y) ? code[(size_t)at(x, y)] : 0; }
    uint32_t lethal_at(int x, int y) const { return inside(x, y) ? lethal[(size_t)at(x, y)] : 0; }
};

// Takes the rectangle (clipped to the level) and foresees ticks ahead of
// falling things and monsters (at most VIEW_TICKS - 1), every lit bomb's
// blast and its chains.
void view_build(computer_view &v, int x0, int y0, int w, int h, int ticks);

// The cells a bomb at (x, y) blows up with the given range, as the rules
// would with the world as it stands; appends grid cells (x * 512 + y).
void view_blast_cells(int x, int y, int range, std::vector<int> &out);

// Ticks from now until a lit bomb with this fuse goes off.
int view_fuse_ticks(int fuse);

#endif
