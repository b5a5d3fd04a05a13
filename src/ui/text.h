// The bitmap font: 64 glyphs in five colour sets, one fixed-width line.
#ifndef KORVADEL_TEXT_H
#define KORVADEL_TEXT_H

// align: negative = right-aligned on x, 0 = centred, positive = left.
// colour is reduced to a set 0..4 ((c mod 5) + 5) mod 5, so -1 is set 4.
// Characters without a glyph (below 32, 128 and above) are left blank but
// still advance the pen by one glyph width.
void text_write(const char *text, int x, int y, int colour, int align);
int get_textfont_width();
int get_textfont_height();

// Called with every text written and its rectangle (its glyph cells), when
// set: layout tests.
extern void (*text_written)(const char *text, int x, int y, int w, int h);

// Drops the font sheet; the next text loads it again (tests, new art).
void text_font_unload();

// The glyph (0..63) within a colour set of character code k (taken as a
// signed byte), or -1 for a character without one.
int text_glyph(int k);
// The colour set 0..4 of a colour number.
int text_colour_set(int colour);
// Where a text of n glyphs starts, relative to its anchor x.
int text_offset(int n, int glyph_width, int align);

#endif
