// The bitmap font: one sheet of 16 x 20 glyphs, five colour sets of the 64
// printable characters from the space to the underscore. Every character
// takes one glyph width; lower case shows as upper case.
#include "ui/text.h"

#include <cstring>

#include "platform/sdl_video.h"

static sdl_sprite *text_font = nullptr;
void (*text_written)(const char *text, int x, int y, int w, int h) = nullptr;

static void text_font_load()
{
    if (text_font == nullptr)
        text_font = sdl_sprite_load("gfx/RocksFont.png", 16, 20);
}

void text_font_unload()
{
    sdl_sprite_free(text_font);
    text_font = nullptr;
}

int text_glyph(int k)
{
    int c = (signed char)k;  // bytes of 128 and above are negative
    if (c >= 32 && c <= 95)
        return c - 32;
    if (c >= 96)
        return c - 64;
    // Control characters and bytes of 128 and above (accented letters of a
    // name) have no glyph: they stay blank and still take one glyph width.
    return -1;
}

int text_colour_set(int colour) { return ((colour % 5) + 5) % 5; }

int text_offset(int n, int glyph_width, int align)
{
    if (align < 0)
        return -n * glyph_width;
    if (align == 0)
        return (-n * glyph_width) / 2;
    return 0;
}

void text_write(const char *text, int x, int y, int colour, int align)
{
    text_font_load();
    int base = 64 * text_colour_set(colour);
    int n = (int)strlen(text);
    int gw = sdl_sprite_width(text_font);
    int offset = text_offset(n, gw, align);
    if (text_written != nullptr)
        text_written(text, x + offset, y, n * gw, sdl_sprite_height(text_font));
    for (int i = 0; i < n; i++) {
        int glyph = text_glyph((unsigned char)text[i]);
        if (glyph >= 0)
            sdl_sprite_draw(text_font, x + offset + i * gw, y, base + glyph);
    }
}

int get_textfont_width()
{
    text_font_load();
    return sdl_sprite_width(text_font);
}

int get_textfont_height()
{
    text_font_load();
    return sdl_sprite_height(text_font);
}
