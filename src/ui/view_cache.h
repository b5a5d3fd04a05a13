// The cells of the views as pictures kept from frame to frame. Everything a
// cell shows in a frame (floor, earth, a wall, a boulder, a monster in one
// frame of its walk, a bomb over it, ...) is put together once into a
// picture in the screen's format, kept for every cell that looks the same,
// and each cell is then one plain copy of its picture: no more than a bare
// redraw of opaque tiles, however many layers it has. Each view remembers,
// for a ring of level cells around it, which picture it put where; while
// the view stands still a cell whose picture is on the screen already, with
// nothing drawn over it in the frame before, is left as it is, so a steady
// frame redraws only the cells that changed. A view that moved shows every
// cell anew: its cells' pictures are put on the screen a row of pixels at a
// time across the view, each row gathered from the pictures (which stay in
// the cache) and written in one piece past the caches, but for the part
// its top strip covers after.
#ifndef KORVADEL_VIEW_CACHE_H
#define KORVADEL_VIEW_CACHE_H

#include "platform/sdl_video.h"

// One frame of a sheet drawn over a cell.
struct cell_layer {
    sdl_sprite *sheet;
    int frame;
};

// What a cell shows in a frame, bottom layer first.
#define CELL_LAYERS_MAX 6
struct cell_look {
    cell_layer layers[CELL_LAYERS_MAX];
    int n;
};

void cell_look_clear(cell_look &look);
void cell_look_add(cell_look &look, sdl_sprite *sheet, int frame);

// Gets view v (0 .. 3) at (x, y, w, h) on the screen ready for a frame of
// tw x th cells; steady when it shows the same part of the level as in the
// frame before.
// 0 when the sheets do not all have the tile's size, so that cells drawn
// apart could overlap: the view is then drawn from scratch.
int view_cache_fit(int v, int x, int y, int w, int h, int tw, int th, int steady);

// Level cell (cx, cy) of view v, seen at (sx, sy) on the screen: puts the
// picture of look there, unless the screen still holds it there from the
// frame before. Marks the cell when what it shows changed.
void view_cache_cell(int v, int cx, int cy, const cell_look &look, int sx, int sy);

// Before the cells of view v in a frame: what is drawn over them after
// covers (x, y, w, h) with opaque pixels, so the cells of a view that
// moved need not be put there.
void view_cache_cover(int v, int x, int y, int w, int h);

// After the last cell of view v in a frame: what it still holds back is put
// on the screen.
void view_cache_end(int v);

// The pictures of still layers kept (tests).
int view_cache_pictures();

// Frees every picture (tests, the end of the run).
void view_cache_drop();

#endif
