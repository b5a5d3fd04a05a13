// The shipped picture sheets: every one loads with the game's loader, is cut
// into frames of the size the game draws, and every frame the game draws
// holds a picture; overlays are see-through, the font's five colour sets
// hold the same 64 distinct characters.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "platform/sdl_video.h"
#include "support/test_dirs.h"

namespace {

struct sheet_case {
    const char *file;
    int cols, rows, fw, fh;
    bool overlay;  // drawn over the floor: must have transparent pixels
};

const sheet_case sheets[] = {
    {"gfx/empty.jpg", 4, 1, 32, 32, false},
    {"gfx/boulder.png", 1, 1, 32, 32, true},
    {"gfx/player_new_blue.png", 3, 4, 32, 32, true},
    {"gfx/player_new_red.png", 3, 4, 32, 32, true},
    {"gfx/player_new_green.png", 3, 4, 32, 32, true},
    {"gfx/player_new_yellow.png", 3, 4, 32, 32, true},
    {"gfx/skybusterexplosion2.png", 20, 1, 32, 32, true},
    {"gfx/door.jpg", 2, 1, 32, 32, false},
    {"gfx/curtain.jpg", 4, 1, 32, 32, false},
    {"gfx/monster_doubleleggy.png", 12, 8, 32, 32, true},
    {"gfx/BrickGroutless0053_small.jpg", 1, 1, 32, 32, false},
    {"gfx/farmland0003_small.jpg", 4, 1, 32, 32, false},
    {"gfx/BlueExplosion_small.png", 12, 1, 32, 32, true},
    {"gfx/diamonds.png", 3, 5, 32, 32, true},
    {"gfx/diamonds_small.png", 3, 5, 16, 16, true},
    {"gfx/BrickOldRounded0110_small.jpg", 1, 1, 32, 32, false},
    {"gfx/Groundplants0012.png", 1, 1, 32, 32, false},
    {"gfx/grs2roch.png", 15, 1, 32, 32, false},
    {"gfx/frame3.png", 3, 3, 32, 32, false},
    {"gfx/generator_transparent.png", 12, 1, 32, 32, true},
    {"gfx/mower.png", 1, 4, 32, 32, true},
    {"gfx/frame_text.png", 3, 1, 16, 18, true},
    {"gfx/bomb.png", 6, 1, 32, 32, true},
    {"gfx/bomb_lying.png", 1, 1, 32, 32, true},
    {"gfx/bomberitems.png", 7, 1, 32, 32, true},
    {"gfx/bomberitems_small.png", 7, 1, 16, 16, true},
    {"gfx/player_new_flashhair.png", 3, 4, 32, 32, true},
    {"gfx/RocksFont.png", 16, 20, 16, 16, true},
    {"gfx/logo.png", 1, 1, 576, 128, true},
    {"gfx/gbg.jpg", 1, 1, 640, 480, false},
};

struct pixel {
    Uint8 r, g, b, a;
};

pixel get_pixel(SDL_Surface *s, int x, int y)
{
    SDL_LockSurface(s);
    Uint32 v = ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x];
    SDL_UnlockSurface(s);
    pixel p;
    SDL_GetRGBA(v, s->format, &p.r, &p.g, &p.b, &p.a);
    return p;
}

int opaque_pixels(SDL_Surface *s)
{
    int n = 0;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            n += get_pixel(s, x, y).a > 0;
    return n;
}

// The frame's picture as a string, for telling frames apart.
std::string signature(SDL_Surface *s, bool alpha_only)
{
    std::string out;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) {
            pixel p = get_pixel(s, x, y);
            if (alpha_only) {
                out.push_back(p.a ? '#' : '.');
            } else {
                out.push_back((char)p.r), out.push_back((char)p.g), out.push_back((char)p.b), out.push_back((char)p.a);
            }
        }
    return out;
}

class Sheets : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setScreenWidth(640);
        setScreenHeight(480);
        setFullscreen(0);
        sdl_init();
    }
};

// Colour 0 blue, 1 red, 2 green, 3 yellow, 4 neutral: summed channels.
void expect_hue(int colour, long r, long g, long b)
{
    switch (colour) {
    case 0: EXPECT_TRUE(b > r && b > g); break;
    case 1: EXPECT_TRUE(r > g && r > b); break;
    case 2: EXPECT_TRUE(g > r && g > b); break;
    case 3: EXPECT_TRUE(r > b && g > b); break;
    default: EXPECT_LT(std::labs(r - b) * 5, r); break;
    }
}

sdl_sprite *load(const char *file, int cols, int rows) { return sdl_sprite_load(file, cols, rows); }

// Frees a sheet a test loaded when the test is over.
struct freed_at_end {
    explicit freed_at_end(sdl_sprite *s) : sprite(s) {}
    ~freed_at_end() { sdl_sprite_free(sprite); }
    freed_at_end(const freed_at_end &) = delete;
    freed_at_end &operator=(const freed_at_end &) = delete;
    sdl_sprite *sprite;
};

}  // namespace

TEST_F(Sheets, EverySheetLoadsWithItsGridAndFrameSize)
{
    for (const sheet_case &c : sheets) {
        SCOPED_TRACE(c.file);
        sdl_sprite *s = load(c.file, c.cols, c.rows);
        EXPECT_EQ(s->frames_num, c.cols * c.rows);
        EXPECT_EQ(sdl_sprite_width(s), c.fw);
        EXPECT_EQ(sdl_sprite_height(s), c.fh);
        if (c.overlay) {
            bool any_clear = false;
            for (int i = 0; i < s->frames_num && !any_clear; i++)
                any_clear = opaque_pixels(s->frames[i]) < c.fw * c.fh;
            EXPECT_TRUE(any_clear) << "an overlay sheet needs transparent pixels";
        } else {
            for (int i = 0; i < s->frames_num; i++)
                EXPECT_EQ(opaque_pixels(s->frames[i]), c.fw * c.fh) << "frame " << i;
        }
        sdl_sprite_free(s);
    }
}

TEST_F(Sheets, TileSizeComesFromTheEmptySheet)
{
    sdl_sprite *s = load("gfx/empty.jpg", 4, 1);
    freed_at_end keep_s(s);
    EXPECT_EQ(sdl_sprite_width(s), 32);
    EXPECT_EQ(sdl_sprite_height(s), 32);
    // The curtain tile matches it, so the menu frame and the box grid agree.
    sdl_sprite *curtain = load("gfx/curtain.jpg", 4, 1);
    freed_at_end keep_curtain(curtain);
    sdl_sprite *box = load("gfx/grs2roch.png", 15, 1);
    freed_at_end keep_box(box);
    EXPECT_EQ(sdl_sprite_width(curtain), 32);
    EXPECT_EQ(sdl_sprite_width(box), 32);
    EXPECT_EQ(sdl_sprite_height(box), 32);
    // The logo covers exactly the 18 x 4 band of curtain tiles.
    sdl_sprite *logo = load("gfx/logo.png", 1, 1);
    freed_at_end keep_logo(logo);
    EXPECT_EQ(sdl_sprite_width(logo), 18 * 32);
    EXPECT_EQ(sdl_sprite_height(logo), 4 * 32);
    EXPECT_GT(opaque_pixels(logo->frames[0]), 576 * 128 / 5);
}

TEST_F(Sheets, EveryFrameTheGameDrawsHoldsAPicture)
{
    struct used {
        const char *file;
        int cols, rows;
        std::vector<int> frames;
        int min_pixels;
    };
    std::vector<int> all12, monsters;
    for (int i = 0; i < 12; i++)
        all12.push_back(i);
    // Kind groups at columns 3-5, 6-8, 9-11 in the four heading rows, and
    // the rows below that the animation formula also reaches.
    for (int row = 0; row < 8; row++)
        for (int col = 3; col < 12; col++)
            monsters.push_back(row * 12 + col);
    const used cases[] = {
        {"gfx/boulder.png", 1, 1, {0}, 300},
        {"gfx/player_new_blue.png", 3, 4, all12, 200},
        {"gfx/player_new_red.png", 3, 4, all12, 200},
        {"gfx/player_new_green.png", 3, 4, all12, 200},
        {"gfx/player_new_yellow.png", 3, 4, all12, 200},
        {"gfx/player_new_flashhair.png", 3, 4, all12, 40},
        {"gfx/skybusterexplosion2.png", 20, 1, {0, 1, 2}, 250},
        {"gfx/monster_doubleleggy.png", 12, 8, monsters, 150},
        {"gfx/BlueExplosion_small.png", 12, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 250},
        {"gfx/diamonds.png", 3, 5, {0, 3, 6, 9, 12}, 200},
        {"gfx/diamonds_small.png", 3, 5, {1, 4, 7, 10, 13}, 50},
        {"gfx/generator_transparent.png", 12, 1, {0, 1, 2, 3, 4, 5, 6}, 100},
        {"gfx/mower.png", 1, 4, {0, 1, 2, 3}, 250},
        {"gfx/bomb.png", 6, 1, {0, 1, 2, 3, 4, 5}, 250},
        {"gfx/bomberitems.png", 7, 1, {1, 2, 3}, 150},
        {"gfx/bomberitems_small.png", 7, 1, {1, 2, 3}, 40},
    };
    for (const used &c : cases) {
        sdl_sprite *s = load(c.file, c.cols, c.rows);
        for (int f : c.frames)
            EXPECT_GE(opaque_pixels(s->frames[f]), c.min_pixels) << c.file << " frame " << f;
        sdl_sprite_free(s);
    }
}

TEST_F(Sheets, AnimationsChangeFromFrameToFrame)
{
    struct anim {
        const char *file;
        int cols, rows;
        std::vector<std::vector<int>> groups;  // frames of one group must all differ
    };
    const anim cases[] = {
        // Three walking frames per direction; four directions differ.
        {"gfx/player_new_red.png", 3, 4, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {1, 4, 7, 10}}},
        // Each kind animates; the four kinds differ; each heading differs.
        {"gfx/monster_doubleleggy.png", 12, 8, {{3, 4, 5}, {6, 7, 8}, {9, 10, 11}, {4, 7, 10, 1}, {4, 16, 28, 40}, {10, 22, 34, 46}}},
        {"gfx/bomb.png", 6, 1, {{0, 1, 2, 3, 4, 5}}},
        {"gfx/farmland0003_small.jpg", 4, 1, {{0, 1, 2, 3}}},
        {"gfx/door.jpg", 2, 1, {{0, 1}}},
        {"gfx/curtain.jpg", 4, 1, {{0, 1, 2, 3}}},
        {"gfx/skybusterexplosion2.png", 20, 1, {{0, 1, 2}}},
        {"gfx/BlueExplosion_small.png", 12, 1, {{0, 1}, {1, 2, 3, 4, 5, 6, 7, 8}}},
        {"gfx/generator_transparent.png", 12, 1, {{0, 1, 2, 3, 4}, {4, 5, 6}}},
        {"gfx/mower.png", 1, 4, {{0, 1, 2, 3}}},
        {"gfx/diamonds.png", 3, 5, {{0, 3, 6, 9, 12}}},
        {"gfx/bomberitems.png", 7, 1, {{1, 2, 3}}},
    };
    for (const anim &c : cases) {
        sdl_sprite *s = load(c.file, c.cols, c.rows);
        for (const auto &g : c.groups) {
            std::set<std::string> seen;
            for (int f : g)
                seen.insert(signature(s->frames[f], false));
            EXPECT_EQ(seen.size(), g.size()) << c.file << ": frames that should differ are equal";
        }
        sdl_sprite_free(s);
    }
}

TEST_F(Sheets, HairOverlayFitsThePlayerFrames)
{
    // The glow hugs the figure: most of it lies next to the player's pixels.
    sdl_sprite *player = load("gfx/player_new_blue.png", 3, 4);
    freed_at_end keep_player(player);
    sdl_sprite *hair = load("gfx/player_new_flashhair.png", 3, 4);
    freed_at_end keep_hair(hair);
    for (int f = 0; f < 12; f++) {
        int glow = 0, near = 0;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                if (get_pixel(hair->frames[f], x, y).a == 0)
                    continue;
                glow++;
                bool touch = false;
                for (int dy = -2; dy <= 2 && !touch; dy++)
                    for (int dx = -2; dx <= 2 && !touch; dx++) {
                        int px = x + dx, py = y + dy;
                        touch = px >= 0 && py >= 0 && px < 32 && py < 32 && get_pixel(player->frames[f], px, py).a;
                    }
                near += touch;
            }
        EXPECT_GT(glow, 0) << "frame " << f;
        EXPECT_GE(near * 10, glow * 9) << "frame " << f;
    }
    // The see-through corner of a player frame stays clear in the glow too.
    EXPECT_EQ(get_pixel(hair->frames[0], 0, 31).a, 0);
    EXPECT_EQ(get_pixel(player->frames[0], 0, 31).a, 0);
}

TEST_F(Sheets, PlayerSheetsShowTheirTeamColours)
{
    // blue, red, green, yellow: the dominant hue of the suit
    const char *files[4] = {"gfx/player_new_blue.png", "gfx/player_new_red.png", "gfx/player_new_green.png",
                            "gfx/player_new_yellow.png"};
    for (int t = 0; t < 4; t++) {
        sdl_sprite *s = load(files[t], 3, 4);
        long r = 0, g = 0, b = 0;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                pixel p = get_pixel(s->frames[1], x, y);
                if (p.a)
                    r += p.r, g += p.g, b += p.b;
            }
        SCOPED_TRACE(files[t]);
        expect_hue(t, r, g, b);
        sdl_sprite_free(s);
    }
}

TEST_F(Sheets, FontHasFiveColourSetsOfTheSameSixtyFourCharacters)
{
    sdl_sprite *font = load("gfx/RocksFont.png", 16, 20);
    freed_at_end keep_font(font);
    ASSERT_EQ(font->frames_num, 320);
    // Glyph 0 is the space: empty in every set.
    for (int c = 0; c < 5; c++)
        EXPECT_EQ(opaque_pixels(font->frames[64 * c]), 0);
    // Every other glyph is a picture of its own, and each set draws the
    // same shapes as set 0.
    std::set<std::string> shapes;
    for (int g = 1; g < 64; g++) {
        std::string shape = signature(font->frames[g], true);
        EXPECT_TRUE(shapes.insert(shape).second) << "glyph " << g << " repeats another";
        for (int c = 1; c < 5; c++)
            EXPECT_EQ(signature(font->frames[64 * c + g], true), shape) << "glyph " << g << " set " << c;
    }
    // Sets 0-3 in the player colours (blue, red, green, yellow), 4 neutral.
    for (int c = 0; c < 5; c++) {
        long r = 0, g = 0, b = 0;
        for (int gl = 16; gl < 64; gl++)  // digits and letters
            for (int y = 0; y < 16; y++)
                for (int x = 0; x < 16; x++) {
                    pixel p = get_pixel(font->frames[64 * c + gl], x, y);
                    if (p.a && p.r + p.g + p.b > 150)
                        r += p.r, g += p.g, b += p.b;
                }
        SCOPED_TRACE(c);
        expect_hue(c, r, g, b);
    }
}

TEST_F(Sheets, FontGlyphsFollowCharacterCodes)
{
    // Glyph g shows character 32 + g. The characters that look alike in
    // pairs (O and 0, I and 1) must still differ, and the glyph of a
    // character is where the code says: '.' small and low, '-' one bar in
    // the middle, '_' a bar at the bottom, 'I' narrow.
    sdl_sprite *font = load("gfx/RocksFont.png", 16, 20);
    freed_at_end keep_font(font);
    auto rows_used = [&](int ch) {
        SDL_Surface *s = font->frames[ch - 32];
        int top = 16, bottom = -1;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++)
                if (get_pixel(s, x, y).a && get_pixel(s, x, y).r + get_pixel(s, x, y).b > 200) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::make_pair(top, bottom);
    };
    EXPECT_GE(rows_used('.').first, 10);
    EXPECT_GE(rows_used('_').first, 12);
    auto dash = rows_used('-');
    EXPECT_TRUE(dash.first >= 5 && dash.second <= 10);
    auto letter = rows_used('A');
    EXPECT_LE(letter.first, 2);
    EXPECT_GE(letter.second, 12);
    EXPECT_NE(signature(font->frames['O' - 32], true), signature(font->frames['0' - 32], true));
    EXPECT_NE(signature(font->frames['I' - 32], true), signature(font->frames['1' - 32], true));
}

namespace {

// Pixels of a frame that burn: bright, warm, far more red than blue.
int burning_pixels(SDL_Surface *s)
{
    int n = 0;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++) {
            pixel p = get_pixel(s, x, y);
            n += p.a > 0 && p.r > 200 && p.g > 120 && p.b < 140;
        }
    return n;
}

// How many pixels two frames of equal size differ in.
int differing_pixels(SDL_Surface *a, SDL_Surface *b)
{
    int n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++) {
            pixel p = get_pixel(a, x, y), q = get_pixel(b, x, y);
            n += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
        }
    return n;
}

}  // namespace

// A bomb lying in the level has no spark; every frame of a lit one has.
TEST_F(Sheets, LyingBombIsUnlitAndLitBombsBurn)
{
    sdl_sprite *lying = load("gfx/bomb_lying.png", 1, 1);
    freed_at_end keep_lying(lying);
    sdl_sprite *lit = load("gfx/bomb.png", 6, 1);
    freed_at_end keep_lit(lit);
    EXPECT_EQ(burning_pixels(lying->frames[0]), 0);
    for (int i = 0; i < 6; i++) {
        EXPECT_GE(burning_pixels(lit->frames[i]), 3) << "frame " << i;
        EXPECT_GT(differing_pixels(lying->frames[0], lit->frames[i]), 8) << "frame " << i;
    }
}

// The shut exit (frame 9 of the exit's sheet) is a door of its own: far from
// the border block and the brick wall, and from the open exit, whose arch
// it shares.
TEST_F(Sheets, ShutExitLooksLikeNeitherBorderNorWall)
{
    sdl_sprite *exits = load("gfx/BlueExplosion_small.png", 12, 1);
    freed_at_end keep_exits(exits);
    sdl_sprite *border = load("gfx/BrickOldRounded0110_small.jpg", 1, 1);
    freed_at_end keep_border(border);
    sdl_sprite *wall = load("gfx/BrickGroutless0053_small.jpg", 1, 1);
    freed_at_end keep_wall(wall);
    SDL_Surface *shut = exits->frames[9];
    const int tile = 32 * 32;
    EXPECT_GT(differing_pixels(shut, border->frames[0]), tile * 3 / 4);
    EXPECT_GT(differing_pixels(shut, wall->frames[0]), tile * 3 / 4);
    for (int open = 2; open <= 8; open++) {
        // The arch around the doorway is the same, the doorway is not.
        int differ = differing_pixels(shut, exits->frames[open]);
        EXPECT_GT(differ, tile / 5) << "frame " << open;
        EXPECT_LT(differ, tile * 3 / 5) << "frame " << open;
    }
}
