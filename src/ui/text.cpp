// Placeholder: the font is written with the display.
#include "ui/text.h"

void text_write(const char *text, int x, int y, int colour, int align)
{
    (void)text;
    (void)x;
    (void)y;
    (void)colour;
    (void)align;
}
int get_textfont_width() { return 16; }
int get_textfont_height() { return 16; }
