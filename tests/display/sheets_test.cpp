// Loading the sheets: the tile size, the first missing sheet, and the fast
// path for fully opaque frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "display/fixture.h"

namespace {

class SheetsTest : public DisplayTest {};

}  // namespace

TEST_F(SheetsTest, TileSizeIsFrameZeroOfTheEmptySheet)
{
    load();
    EXPECT_EQ(get_tile_width(), synthetic::TILE_W);
    EXPECT_EQ(get_tile_height(), synthetic::TILE_H);
    // A 160 x 40 "empty" sheet cut 4 x 1 gives 40 x 40 tiles.
    synthetic::write_sheet(dir, synthetic::FREE, 40, 40);
    load();
    EXPECT_EQ(get_tile_width(), 40);
    EXPECT_EQ(get_tile_height(), 40);
}

TEST_F(SheetsTest, TheFirstMissingSheetInLoadOrderIsReported)
{
    struct {
        std::vector<const char *> removed;
        const char *reported;
    } cases[] = {
        {{"gfx/mower.png"}, "No such image data/gfx/mower.png\n"},
        {{"gfx/player_new_flashhair.png", "gfx/boulder.png"}, "No such image data/gfx/boulder.png\n"},
        {{"gfx/frame3.png", "gfx/grs2roch.png", "gfx/empty.jpg"}, "No such image data/gfx/empty.jpg\n"},
        {{"gfx/player_new_flashhair.png"}, "No such image data/gfx/player_new_flashhair.png\n"},
    };
    for (const auto &c : cases) {
        synthetic::write_sheets(dir);
        for (const char *file : c.removed)
            std::remove(dir.data_path(file).c_str());
        EXPECT_EXIT(display_load_titles(), testing::ExitedWithCode(1), c.reported)
            << c.reported;
    }
}

TEST_F(SheetsTest, OpaqueFramesAreFoundFrameByFrame)
{
    load();
    // Every synthetic frame is fully opaque except the overlay sheets, which
    // cover one band of their tile only.
    for (int id = 0; id < DISPLAY_SHEETS; id++) {
        sdl_sprite *sprite = *display_sheets[id].sprite;
        bool overlay = id == synthetic::HAIR || id == synthetic::BOMB || id == synthetic::BOMB_LYING ||
                       id == synthetic::GENERATOR;
        EXPECT_EQ(sdl_sprite_set_opaque_copy(sprite, 1), overlay ? 0 : sprite->frames_num) << display_sheets[id].file;
    }
}

TEST_F(SheetsTest, FramesBlendByTheirAlpha)
{
    // A 2 x 1 sheet: a fully transparent frame and a half transparent one.
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
    SDL_LockSurface(s);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 8; x++)
            ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x] = x < 4 ? 0x00FFFFFFu : 0x80FF0000u;  // blue at half
    SDL_UnlockSurface(s);
    ASSERT_EQ(render_save_image(s, dir.data_path("gfx/alpha.png")), 0);
    SDL_FreeSurface(s);
    sdl_sprite *sprite = sdl_sprite_load("gfx/alpha.png", 2, 1);
    EXPECT_EQ(sdl_sprite_set_opaque_copy(sprite, 1), 0);
    SDL_FillRect(sdl_main_display, nullptr, SDL_MapRGB(sdl_main_display->format, 200, 100, 0));
    sdl_sprite_draw(sprite, 0, 0, 0);
    sdl_sprite_draw(sprite, 10, 0, 1);
    auto rgb = [](int x, int y) {
        Uint32 v = ((Uint32 *)((Uint8 *)sdl_main_display->pixels + y * sdl_main_display->pitch))[x];
        Uint8 r, g, b;
        SDL_GetRGB(v, sdl_main_display->format, &r, &g, &b);
        return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(rgb(1, 1), (std::vector<int>{200, 100, 0}));  // the screen shows through
    std::vector<int> half = rgb(11, 1);
    EXPECT_NEAR(half[0], 100, 2);
    EXPECT_NEAR(half[1], 50, 2);
    EXPECT_NEAR(half[2], 128, 2);
    sdl_sprite_free(sprite);
}
