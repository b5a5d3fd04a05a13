// The bitmap font: 64 glyphs in five colour sets, one fixed-width line.
#ifndef KORVADEL_TEXT_H
#define KORVADEL_TEXT_H

// align: negative = right-aligned on x, 0 = centred, positive = left.
void text_write(const char *text, int x, int y, int colour, int align);
int get_textfont_width();
int get_textfont_height();

#endif
