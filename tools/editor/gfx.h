// The editor's pictures: every map element as a tile built from the game's
// sheets, at any cell size from 4 to 32 pixels, one colour per element for
// the smallest zoom, and text in the game's font at full and half size.
#ifndef KORVADEL_EDITOR_GFX_H
#define KORVADEL_EDITOR_GFX_H

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;

// Tiles: LEVEL_CHARS_NUM elements, then diamonds in colours 1 to 4.
#define TILE_IDS 32
#define TILE_FULL 32

class editor_gfx {
public:
    editor_gfx() = default;
    ~editor_gfx();
    editor_gfx(const editor_gfx &) = delete;
    editor_gfx &operator=(const editor_gfx &) = delete;
    // Builds the tiles from the loaded game sheets for the screen's format.
    void build(SDL_Surface *screen);
    // The tile of map character c at cell (x, y) (diamonds get colour
    // (x + y) mod 5, as the renderer gives them).
    static int tile_id(char c, int x, int y);
    // size x size pixels in the screen's format, built on first use.
    const uint32_t *tile(int id, int size);
    uint32_t colour(int id) const { return colour_[id]; }

    // Text: the game's font (16 pixels) or half of it (8 pixels); colour
    // sets 0..4 of the font. Returns the width drawn.
    int text(SDL_Surface *dst, const std::string &s, int x, int y, int colour, bool small);
    static int text_width(const std::string &s, bool small) { return (int)s.size() * (small ? 8 : 16); }

private:
    std::vector<uint32_t> full_[TILE_IDS];  // 32 x 32, ARGB of the screen format
    std::vector<uint32_t> sized_[TILE_IDS][TILE_FULL + 1];
    uint32_t colour_[TILE_IDS] = {};
    std::vector<SDL_Surface *> small_glyphs_;
    SDL_Surface *screen_ = nullptr;
};

// Plain drawing on a 32-bit surface, clipped to it.
void fill_rect(SDL_Surface *dst, int x, int y, int w, int h, uint32_t colour);
void frame_rect(SDL_Surface *dst, int x, int y, int w, int h, uint32_t colour, int thickness = 1);
uint32_t rgb(SDL_Surface *dst, int r, int g, int b);

#endif
