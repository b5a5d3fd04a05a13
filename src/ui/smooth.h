// Smooth motion (a display setting, off by default): between the two frames
// of a tick the play loop draws more, and every thing the rules moved in the
// tick is drawn between its old and its new cell, as far along as the
// frame's phase in the tick (0 at the tick's first frame, 0.5 at its second,
// towards 1 at the next tick). The views follow the same way. Nothing here
// is read by the rules: it only changes where things are drawn.
#ifndef KORVADEL_SMOOTH_H
#define KORVADEL_SMOOTH_H

// The setting (smooth_motion in korvadel-extras.cfg).
int smooth_setting();

// The play loop, after a tick's simulation went on: takes the tick's moves
// (those whose object still stands where it went; a blast, a teleport or a
// death is drawn in place) and the views as they stand before the glide.
void smooth_tick_begin();
// After the glide of frame f (0 or 1) of the tick: the views of that frame.
void smooth_views_glided(int f);
// The phase (0 .. 1) of the frames drawn from now on.
void smooth_set_phase(double phase);
// Back to the plain drawing of a tick (the setting off, a level left).
void smooth_stop();

// 1 while frames are drawn smoothly: the setting on and a tick taken.
int smooth_active();
// The phase of the frame being drawn.
double smooth_phase();

// Where the view of player p is drawn in this frame, in cells.
void smooth_view(int p, double *view_x, double *view_y);

// 1 when the base object of cell (x, y) is drawn on its way instead of in
// its cell.
int smooth_cell_moving(int x, int y);
// The moves drawn on their way in this tick.
struct smooth_move {
    int from_x, from_y, to_x, to_y;
};
int smooth_moves_count();
const smooth_move *smooth_moves();

// Pure parts, for the tests.
// Pixel of a thing on its way from cell a to cell b at phase t, on tiles
// of size tile: a * tile at 0, b * tile at 1, rounded down.
int smooth_move_pixel(int a, int b, int tile, double t);
// A view coordinate at phase t through the glide values before the tick
// (v0), after its first frame (v1) and after its second (v2): v0 at 0, v1
// at 0.5, v2 at 1, straight between.
double smooth_glide_at(double v0, double v1, double v2, double t);
// A view that rested on a player who stepped from cell a to b follows the
// player on its way; any other view (a teleport, a level start) glides.
double smooth_view_coord(double v0, double v1, double v2, int stepped, int a, int b, double t);

#endif
