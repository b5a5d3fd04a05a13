// One frame of play: the split-screen views, the level intro box, the flip.
#ifndef KORVADEL_SCREEN_H
#define KORVADEL_SCREEN_H

// The play loop, once per displayed frame: draws the view of every player
// (black around them), the intro box while frame <= 45, and flips; when no
// view moved since the frame shown before, the flip pushes only what
// changed.
void display_update(int players, int frame);
// The same frame drawn but not yet shown (the play loop shows it on time).
void display_draw(int players, int frame);
// When set, drawn into every frame of play last, over the views and the
// intro box (a line of its own over the playfield).
extern void (*display_overlay)(int players, int screen_w, int screen_h);

// Black over the screen outside the n views (x, y, w, h each).
void display_clear_around(int n, const int *xywh, int screen_w, int screen_h);

// The view of player index (0..players-1) on a W x H screen: 1 and the
// rectangle, or 0 when that player count or index has no view.
int display_view_rect(int players, int index, int screen_w, int screen_h, int *x, int *y, int *w, int *h);

// The intro box for a longest line of `longest` characters on a W x H screen
// with grid step bw x bh: its inner column count and its top-left corner.
void display_intro_box_layout(int screen_w, int screen_h, int bw, int bh, int longest, int *cols, int *bx, int *by);

// The level's facts in a box in the middle of the screen (while frame <= 45).
void display_intro_box(int screen_w, int screen_h);

// The six lines of the level intro box, formatted now (100 bytes each).
#define INTRO_LINES 6
#define INTRO_LINE_SIZE 100
void display_intro_lines(char lines[INTRO_LINES][INTRO_LINE_SIZE]);

#endif
