// Framing: one-line text frames and nine-piece boxes.
#ifndef KORVADEL_BOXES_H
#define KORVADEL_BOXES_H

// A one-line frame of n + 1 pieces starting at (x, y).
void display_textframe(int n, int x, int y);
// A box of (cols + 2) x (rows + 2) grid cells with its top-left at (x, y).
void display_textbox2(int cols, int rows, int x, int y);

// Called with the outer rectangle of every box drawn, when set: layout tests.
extern void (*box_drawn)(int x, int y, int w, int h);

#endif
