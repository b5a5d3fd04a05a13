// The editor's pictures; see gfx.h.
#include "gfx.h"

#include <SDL.h>

#include <cstring>

#include "engine/level_format/level_chars.h"
#include "platform/sdl_video.h"
#include "ui/sheets.h"
#include "ui/text.h"

namespace {

// Builds the editor's map tiles and text from the game's sprite sheets. build() composes every
// tile id on a scratch surface and keeps its pixels and average colour in the screen's format;
// tile() scales those pixels down on demand and keeps each size. build() must run before tile(),
// since it stores the screen and fills the full-size tiles, and it needs the game's sheets loaded.
// text() uses the same font sheet as the marks on tiles and makes its half-size glyphs at the
// first small text.
void blit(sdl_sprite *sheet, int frame, SDL_Surface *dst, int x = 0, int y = 0)
{
    int n = sheet->frames_num;
    // Wraps the frame into range, negative ones too: with 8 frames, -1 gives (-1 + 8) % 8 = 7.
    SDL_Surface *src = sheet->frames[((frame % n) + n) % n];
    SDL_Rect d = {(Sint16)x, (Sint16)y, 0, 0};
    SDL_BlitSurface(src, nullptr, dst, &d);
}

// The game's glyph of character c in colour set, onto dst at (x, y).
void glyph(SDL_Surface *dst, sdl_sprite *font, char c, int set, int x, int y)
{
    // A negative glyph index draws nothing. A colour set takes 64 frames, so glyph 5 of set 2 is
    // frame 133.
    int g = text_glyph((unsigned char)c);
    if (g >= 0)
        blit(font, 64 * set + g, dst, x, y);
}

sdl_sprite *font_sheet()
{
    // Loaded at first use and then shared by all callers; while the pointer is still null, a later
    // call tries again.
    static sdl_sprite *font = nullptr;
    if (font == nullptr)
        font = sdl_sprite_load("gfx/RocksFont.png", 16, 20);
    return font;
}

// The game's sheet a character's picture names.
sdl_sprite *sheet_of(level_sheet sheet)
{
    switch (sheet) {
    case LEVEL_SHEET_BARRIER: return title_barrier;
    case LEVEL_SHEET_FLOOR: return title_floor;
    case LEVEL_SHEET_GRASS: return title_grass;
    case LEVEL_SHEET_WALL: return title_wall;
    case LEVEL_SHEET_DIAMONDS: return title_diamonds;
    case LEVEL_SHEET_BOULDER: return title_boulder;
    case LEVEL_SHEET_DOOR: return title_door;
    case LEVEL_SHEET_BLUE_EXPLOSION: return title_blue_explosion;
    case LEVEL_SHEET_MONSTER: return title_monsterdoubleleggy;
    case LEVEL_SHEET_GENERATOR: return title_generator;
    case LEVEL_SHEET_MOWER: return title_mower;
    case LEVEL_SHEET_BOMB: return title_bomb;
    // No sheet to draw from: compose() tests for the null and leaves that layer out.
    case LEVEL_SHEET_NONE:
    case LEVEL_SHEET_OUTSIDE: break;
    }
    return nullptr;
}

// Draws element tile id onto a 32 x 32 surface: the character's picture as
// the level format names it.
void compose(SDL_Surface *s, int id)
{
    const uint32_t black = SDL_MapRGB(s->format, 0, 0, 0);
    // build() reuses one surface for all ids, so the previous tile has to be cleared first.
    SDL_FillRect(s, nullptr, black);
    // Ids past the table are the extra diamond colours, three frames apart: LEVEL_CHARS_NUM is
    // colour 1 at frame 3, and colour 4 is frame 12.
    if (id >= LEVEL_CHARS_NUM) {
        blit(title_floor, 0, s);
        blit(title_diamonds, (id - LEVEL_CHARS_NUM + 1) * 3, s);
        return;
    }
    const level_sprite &p = level_chars[id].sprite;
    if (p.sheet == LEVEL_SHEET_BARRIER) {
        blit(title_barrier, p.frame, s);
        return;
    }
    if (p.sheet == LEVEL_SHEET_OUTSIDE) {
        // Nothing: dark, with a hatch so that it reads as "not there".
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 12, 12, 16));
        // Each pass draws one diagonal that wraps at the right edge. The one starting at 24
        // reaches x = (24 + 10) % 32 = 2 in row 10.
        for (int i = 0; i < TILE_FULL; i += 8) {
            for (int k = 0; k < TILE_FULL; k++) {
                int x = (i + k) % TILE_FULL;
                SDL_Rect r = {(Sint16)x, (Sint16)k, 1, 1};
                SDL_FillRect(s, &r, SDL_MapRGB(s->format, 40, 40, 52));
            }
        }
        return;
    }
    // Layers go bottom up: floor, the character's own picture, the overlay, then the text mark. A
    // floor character is complete after the first blit.
    blit(title_floor, 0, s);
    if (p.sheet != LEVEL_SHEET_FLOOR && sheet_of(p.sheet) != nullptr)
        blit(sheet_of(p.sheet), p.frame, s);
    if (sheet_of(p.over) != nullptr)
        blit(sheet_of(p.over), p.over_frame, s);
    if (p.mark != 0)
        glyph(s, font_sheet(), p.mark, p.mark_set, p.mark_at, p.mark_at);
}

} // namespace

uint32_t rgb(SDL_Surface *dst, int r, int g, int b) { return SDL_MapRGB(dst->format, (Uint8)r, (Uint8)g, (Uint8)b); }

void fill_rect(SDL_Surface *dst, int x, int y, int w, int h, uint32_t colour)
{
    if (w <= 0 || h <= 0)
        return;
    // Left and top are cut here because the rect's size is unsigned; SDL_FillRect clips the right
    // and bottom itself. A width of 10 at x = -4 becomes 6 at x = 0.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    // Cutting may leave nothing: a width of 10 at x = -12 is now -2, which would turn into 65534
    // in the Uint16 below.
    if (w <= 0 || h <= 0 || x >= dst->w || y >= dst->h)
        return;
    SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
    SDL_FillRect(dst, &r, colour);
}

void frame_rect(SDL_Surface *dst, int x, int y, int w, int h, uint32_t colour, int t)
{
    // The border lies inside the w x h box. The side strips paint the corners a second time, which
    // does not show with a solid colour.
    fill_rect(dst, x, y, w, t, colour);
    fill_rect(dst, x, y + h - t, w, t, colour);
    fill_rect(dst, x, y, t, h, colour);
    fill_rect(dst, x + w - t, y, t, h, colour);
}

int editor_gfx::tile_id(char c, int x, int y)
{
    static int ids[256];
    static bool ready = false;
    // The lookup table is filled on the first call. A character missing from level_chars keeps 0
    // and so gets the tile of the first entry.
    if (!ready) {
        for (int &i : ids)
            i = 0;
        for (int i = 0; i < LEVEL_CHARS_NUM; i++)
            ids[(unsigned char)level_chars[i].c] = i;
        ready = true;
    }
    // Diamonds vary by cell: at (3, 4) the colour is 7 % 5 = 2, so the id is LEVEL_CHARS_NUM + 1.
    // Colour 0 uses the table's own tile.
    if (c == '*') {
        int colour = (x + y) % 5;
        return colour == 0 ? ids['*'] : LEVEL_CHARS_NUM + colour - 1;
    }
    return ids[(unsigned char)c];
}

editor_gfx::~editor_gfx()
{
    // Only the half-size glyphs are freed here; the screen is borrowed and the font sheet is
    // shared.
    for (SDL_Surface *g : small_glyphs_)
        SDL_FreeSurface(g);
}

void editor_gfx::build(SDL_Surface *screen)
{
    screen_ = screen;
    // At 32 bits a pixel, build() can read each one as a uint32_t. The alpha mask is 0, so
    // composed tiles are opaque.
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, TILE_FULL, TILE_FULL, 32, screen->format->Rmask,
                                          screen->format->Gmask, screen->format->Bmask, 0);
    for (int id = 0; id < TILE_IDS; id++) {
        compose(s, id);
        SDL_LockSurface(s);
        full_[id].resize(TILE_FULL * TILE_FULL);
        long r = 0, g = 0, b = 0;
        for (int y = 0; y < TILE_FULL; y++) {
            // Rows are pitch bytes apart, which may be more than the 128 bytes of pixels, so each
            // row start is worked out from pitch.
            const uint32_t *row = (const uint32_t *)((const uint8_t *)s->pixels + y * s->pitch);
            for (int x = 0; x < TILE_FULL; x++) {
                Uint8 pr, pg, pb;
                SDL_GetRGB(row[x], s->format, &pr, &pg, &pb);
                full_[id][(size_t)y * TILE_FULL + x] = SDL_MapRGB(screen->format, pr, pg, pb);
                r += pr;
                g += pg;
                b += pb;
            }
        }
        SDL_UnlockSurface(s);
        const long n = TILE_FULL * TILE_FULL;
        colour_[id] = SDL_MapRGB(screen->format, (Uint8)(r / n), (Uint8)(g / n), (Uint8)(b / n));
        // Scaled copies were made from the old full tile, so a rebuild drops them and tile() makes
        // them again.
        for (auto &v : sized_[id])
            v.clear();
    }
    SDL_FreeSurface(s);
}

const uint32_t *editor_gfx::tile(int id, int size)
{
    // Any size outside 1 to 31 returns the full tile, so the data is then 32 x 32 pixels whatever
    // was asked for. Pointers from this method hold until the next build().
    if (size >= TILE_FULL || size < 1)
        return full_[id].data();
    std::vector<uint32_t> &out = sized_[id][size];
    if (!out.empty())
        return out.data();
    // Each pixel averages the part of the full tile it covers.
    out.resize((size_t)size * size);
    const SDL_PixelFormat *f = screen_->format;
    for (int y = 0; y < size; y++) {
        // The spans cover the 32 pixels without gap or overlap: size 5 cuts at 0, 6, 12, 19, 25
        // and 32. As size is below 32 here, each span has at least one pixel and n is never 0.
        int y0 = y * TILE_FULL / size, y1 = (y + 1) * TILE_FULL / size;
        for (int x = 0; x < size; x++) {
            int x0 = x * TILE_FULL / size, x1 = (x + 1) * TILE_FULL / size;
            long r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; sy++)
                for (int sx = x0; sx < x1; sx++) {
                    Uint8 pr, pg, pb;
                    SDL_GetRGB(full_[id][(size_t)sy * TILE_FULL + sx], f, &pr, &pg, &pb);
                    r += pr;
                    g += pg;
                    b += pb;
                    n++;
                }
            out[(size_t)y * size + x] = SDL_MapRGB(f, (Uint8)(r / n), (Uint8)(g / n), (Uint8)(b / n));
        }
    }
    return out.data();
}

int editor_gfx::text(SDL_Surface *dst, const std::string &s, int x, int y, int colour, bool small)
{
    sdl_sprite *font = font_sheet();
    const int set = ((colour % 5) + 5) % 5;
    if (!small) {
        for (size_t i = 0; i < s.size(); i++) {
            int g = text_glyph((unsigned char)s[i]);
            // A character without a glyph leaves a gap, since the position comes from its index;
            // the returned width counts it too.
            if (g < 0)
                continue;
            SDL_Rect d = {(Sint16)(x + 16 * (int)i), (Sint16)y, 0, 0};
            SDL_BlitSurface(font->frames[64 * set + g], nullptr, dst, &d);
        }
        return text_width(s, false);
    }
    if (small_glyphs_.empty()) {
        // Half-size glyphs: each pixel averages a 2 x 2 block, alpha included.
        for (int i = 0; i < font->frames_num; i++) {
            SDL_Surface *src = font->frames[i];
            SDL_Surface *g = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, src->w / 2, src->h / 2, 32, 0x00FF0000,
                                                  0x0000FF00, 0x000000FF, 0xFF000000);
            SDL_LockSurface(src);
            SDL_LockSurface(g);
            for (int yy = 0; yy < g->h; yy++) {
                for (int xx = 0; xx < g->w; xx++) {
                    int r = 0, gg = 0, b = 0, a = 0;
                    for (int k = 0; k < 4; k++) {
                        int sx = 2 * xx + (k & 1), sy = 2 * yy + (k >> 1);
                        // Reads four bytes a pixel, so the font's frames must be 32-bit surfaces.
                        uint32_t p = *(const uint32_t *)((const uint8_t *)src->pixels + sy * src->pitch + sx * 4);
                        Uint8 pr, pg, pb, pa;
                        SDL_GetRGBA(p, src->format, &pr, &pg, &pb, &pa);
                        // Colours are weighted by alpha so that clear pixels do not darken the
                        // edges. One opaque white pixel among three clear ones gives 255 * 255 /
                        // 255 = 255 for the colour and 255 / 4 = 63 for alpha.
                        r += pr * pa;
                        gg += pg * pa;
                        b += pb * pa;
                        a += pa;
                    }
                    uint32_t out = 0;
                    // A fully clear block stays 0, which also avoids dividing by zero.
                    if (a > 0)
                        out = ((uint32_t)(a / 4) << 24) | ((uint32_t)(r / a) << 16) | ((uint32_t)(gg / a) << 8) | (uint32_t)(b / a);
                    *(uint32_t *)((uint8_t *)g->pixels + yy * g->pitch + xx * 4) = out;
                }
            }
            SDL_UnlockSurface(g);
            SDL_UnlockSurface(src);
            small_glyphs_.push_back(g);
        }
    }
    for (size_t i = 0; i < s.size(); i++) {
        int g = text_glyph((unsigned char)s[i]);
        if (g < 0)
            continue;
        SDL_Rect d = {(Sint16)(x + 8 * (int)i), (Sint16)y, 0, 0};
        SDL_BlitSurface(small_glyphs_[(size_t)(64 * set + g)], nullptr, dst, &d);
    }
    return text_width(s, true);
}
