// The still part of each player's view, kept from frame to frame: a ring of
// cells on a canvas, each slot holding one level cell's lower layers (floor,
// earth, walls, resting boulders and diamonds, whatever does not change by
// itself from one frame to the next). A slot is drawn again when the cell
// it should show, or that cell's look, is not what it holds, so digging,
// blasts and scrolling redraw only the cells they touch; the ring is copied
// to the screen in at most four pieces.
#ifndef KORVADEL_VIEW_CACHE_H
#define KORVADEL_VIEW_CACHE_H

#include "platform/sdl_video.h"

// One frame of a sheet drawn over a cell.
struct cell_layer {
    sdl_sprite *sheet;
    int frame;
};

// What a cell shows, bottom layer first; the first `still` layers look the
// same in every frame, the others move or animate.
#define CELL_LAYERS_MAX 6
struct cell_look {
    cell_layer layers[CELL_LAYERS_MAX];
    int n;
    int still;
    bool animated;  // a layer was added that animates: no later one is still
};

void cell_look_clear(cell_look &look);
// Adds a layer; animated ones and every layer after one are not still.
void cell_look_add(cell_look &look, sdl_sprite *sheet, int frame, bool animates);

// The ring of view v (0 .. 3) for a w x h view of tw x th cells: made anew
// when the sizes, the sheets or the screen changed. 0 when the sheets do not
// all have the tile's size, so that cells drawn apart could overlap: the
// view is then drawn from scratch.
int view_cache_fit(int v, int w, int h, int tw, int th);

// Level cell (cx, cy), seen at (sx, sy) on the screen: makes its slot hold
// the still layers of look, drawing them (and marking the cell changed on
// the screen) when it held anything else.
void view_cache_cell(int v, int cx, int cy, const cell_look &look, int sx, int sy);

// Copies the view to (x, y, w, h) on the screen, its top-left corner at
// level pixel (lx, ly).
void view_cache_show(int v, int lx, int ly, int x, int y, int w, int h);

// Frees every ring (tests, the end of the run).
void view_cache_drop();

#endif
