// Framing: the one-line text frame (left end, middle pieces, right end) and
// the nine-piece box laid on the grid step of title_textbox.
#include "ui/boxes.h"

#include "ui/sheets.h"

void (*box_drawn)(int x, int y, int w, int h) = nullptr;

void display_textframe(int n, int x, int y)
{
    if (title_textframe == nullptr)
        display_load_titles();
    int fw = sdl_sprite_width(title_textframe);
    sdl_sprite_draw(title_textframe, x, y, 0);
    for (int i = 1; i <= n - 1; i++)
        sdl_sprite_draw(title_textframe, x + i * fw, y, 1);
    sdl_sprite_draw(title_textframe, x + n * fw, y, 2);
}

// One row of a box: the left piece, cols middle pieces, the right piece.
static void box_row(int cols, int x, int y, int step, int first_piece)
{
    sdl_sprite_draw(title_frame, x, y, first_piece);
    for (int i = 1; i <= cols; i++)
        sdl_sprite_draw(title_frame, x + i * step, y, first_piece + 1);
    sdl_sprite_draw(title_frame, x + (cols + 1) * step, y, first_piece + 2);
}

void display_textbox2(int cols, int rows, int x, int y)
{
    if (title_textbox == nullptr || title_frame == nullptr)
        display_load_titles();
    int bw = sdl_sprite_width(title_textbox);
    int bh = sdl_sprite_height(title_textbox);
    if (box_drawn != nullptr)
        box_drawn(x, y, (cols + 1) * bw + sdl_sprite_width(title_frame),
                  (rows + 1) * bh + sdl_sprite_height(title_frame));
    box_row(cols, x, y, bw, 0);
    for (int j = 1; j <= rows; j++)
        box_row(cols, x, y + j * bh, bw, 3);
    box_row(cols, x, y + (rows + 1) * bh, bw, 6);
}
