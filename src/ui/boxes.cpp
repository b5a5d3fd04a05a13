// Placeholder: the boxes are written with the display.
#include "ui/boxes.h"

void display_textframe(int n, int x, int y) { (void)n; (void)x; (void)y; }
void display_textbox2(int cols, int rows, int x, int y) { (void)cols; (void)rows; (void)x; (void)y; }
