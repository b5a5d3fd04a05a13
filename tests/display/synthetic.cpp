// Synthetic sheets for the display tests; see synthetic.h.
#include "display/synthetic.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl_video.h"
#include "render.h"
#include "ui/sheets.h"

namespace synthetic {

namespace {

// Packs sheet and frame into one opaque pixel that read() can decode. Ids up to 27 keep red within
// a byte (8 + 27 * 9 = 251), and frames must stay below 768 or blue overflows. Frame 300 of sheet
// 27 becomes red 251, green 44, blue 128.
Uint32 code_colour(int id, int frame)
{
    // red names the sheet, green and blue the frame; never black
    Uint32 r = 8 + id * 9, g = frame & 0xff, b = 0x40 + (frame >> 8) * 0x40;
    return r | (g << 8) | (b << 16) | 0xff000000u;
}

// The columns a frame of this sheet covers inside its tile.
void band_of(int id, int frame_w, int *x0, int *x1)
{
    *x0 = 0;
    *x1 = frame_w;
    if (id == sheet_id("gfx/player_new_flashhair.png")) {
        *x0 = 0;
        *x1 = 6;
    } else if (id == sheet_id("gfx/bomb.png") || id == sheet_id("gfx/bomb_lying.png")) {
        *x0 = 6;
        *x1 = 12;
    } else if (id == sheet_id("gfx/generator_transparent.png")) {
        *x0 = 12;
        *x1 = 18;
    }
}

void frame_size(int id, int *w, int *h)
{
    *w = TILE_W;
    *h = TILE_H;
    // The font has to leave here: its id is one past the last entry of display_sheets, so the
    // lookup below would read outside the table.
    if (id == FONT) {
        *w = GLYPH_W;
        *h = GLYPH_H;
        return;
    }
    std::string file = display_sheets[id].file;
    if (file == "gfx/diamonds_small.png" || file == "gfx/bomberitems_small.png") {
        *w = SMALL;
        *h = SMALL;
    } else if (file == "gfx/grs2roch.png" || file == "gfx/frame3.png") {
        *w = BOX_W;
        *h = BOX_H;
    } else if (file == "gfx/frame_text.png") {
        *w = FRAME_W;
        *h = FRAME_H;
    }
}

}  // namespace

// Compares whole paths, "gfx/" included, and gives -1 for a file that is not in the table; the
// font is not found this way.
int sheet_id(const char *file)
{
    for (int i = 0; i < DISPLAY_SHEETS; i++)
        if (strcmp(display_sheets[i].file, file) == 0)
            return i;
    return -1;
}

void write_sheet(const scoped_data_dir &dir, int id, int frame_w, int frame_h)
{
    int cols = id == FONT ? 16 : display_sheets[id].cols;
    int rows = id == FONT ? 20 : display_sheets[id].rows;
    const char *file = id == FONT ? "gfx/RocksFont.png" : display_sheets[id].file;
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, cols * frame_w, rows * frame_h, 32, 0x000000FF,
                                          0x0000FF00, 0x00FF0000, 0xFF000000);
    // A failed ASSERT returns from this function only, so write_sheets() goes on with the next
    // sheet.
    ASSERT_NE(s, nullptr);
    int x0, x1;
    band_of(id, frame_w, &x0, &x1);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; y++) {
        Uint32 *row = (Uint32 *)((Uint8 *)s->pixels + y * s->pitch);
        for (int x = 0; x < s->w; x++) {
            // Frames count row by row from the top left. In the font, with 16 columns of 12 x 14
            // glyphs, pixel (30, 20) lies in frame 1 * 16 + 2 = 18.
            int frame = (y / frame_h) * cols + x / frame_w;
            int in = x % frame_w;
            // The space of every colour set is blank, as in a real font.
            bool blank = id == FONT && frame % 64 == 0;
            // Zero has zero alpha too, so these pixels are transparent rather than black.
            row[x] = (in >= x0 && in < x1 && !blank) ? code_colour(id, frame) : 0;
        }
    }
    SDL_UnlockSurface(s);
    ASSERT_EQ(render_save_image(s, dir.data_path(file)), 0);
    SDL_FreeSurface(s);
}

void write_sheets(const scoped_data_dir &dir)
{
    for (int id = 0; id <= FONT; id++) {
        int w, h;
        frame_size(id, &w, &h);
        write_sheet(dir, id, w, h);
    }
}

probe read(int x, int y)
{
    SDL_Surface *s = sdl_main_display;
    if (x < 0 || y < 0 || x >= s->w || y >= s->h)
        return {-2, 0};
    SDL_LockSurface(s);
    Uint32 v = 0;
    // Copies just the bytes of one pixel, as a full Uint32 could run past the end of the surface
    // in a narrower format.
    memcpy(&v, (Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    if (r == 0 && g == 0 && b == 0)
        return {-1, 0};
    // Undoes code_colour(): 251, 44, 128 gives sheet 27 and frame 44 + 1 * 256 = 300. This holds
    // only for colours that reach the screen unblended.
    return {(r - 8) / 9, g + ((b - 0x40) / 0x40) * 256};
}

std::string describe(const probe &p)
{
    if (p.sheet == -1)
        return "nothing";
    if (p.sheet == -2)
        return "off screen";
    std::string name = p.sheet == FONT ? "font" : (p.sheet >= 0 && p.sheet < DISPLAY_SHEETS ? display_sheets[p.sheet].file : "?");
    return name + " frame " + std::to_string(p.frame);
}

}  // namespace synthetic
