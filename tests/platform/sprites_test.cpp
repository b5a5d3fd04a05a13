// Sprites on the dummy video driver: cutting sheets into frames, frame
// number wrap, clipping, and the fatal messages of the loader.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/settings.h"
#include "platform/sdl_video.h"
#include "support/sdl_test.h"
#include "support/test_dirs.h"

namespace {

// A sheet where every pixel encodes its own position: red = x, green = y.
void write_position_sheet(const scoped_data_dir &dir, const std::string &name, int w, int h)
{
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x] = ((Uint32)x << 16) | ((Uint32)y << 8) | 0x40;
    std::string path = dir.data_path(name);
    ASSERT_EQ(SDL_SaveBMP(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

Uint32 pixel_at(SDL_Surface *s, int x, int y)
{
    SDL_LockSurface(s);
    Uint32 v = ((Uint32 *)((Uint8 *)s->pixels + y * s->pitch))[x];
    SDL_UnlockSurface(s);
    return v;
}

// Red and green of a pixel of a display-format surface.
std::pair<int, int> red_green(SDL_Surface *s, int x, int y)
{
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel_at(s, x, y), s->format, &r, &g, &b, &a);
    return {r, g};
}

class Sprites : public testing::Test {
protected:
    void SetUp() override
    {
        test_open_video(64, 48);
    }
    scoped_data_dir dir;
};

}  // namespace

TEST_F(Sprites, FramesAreCutRowByRowAndTruncated)
{
    // 10 x 5 cut into 3 x 2 frames: 3 x 2 pixels each, the last column and
    // row of pixels belong to no frame.
    write_position_sheet(dir, "gfx/sheet.bmp", 10, 5);
    sdl_sprite *s = sdl_sprite_load("gfx/sheet.bmp", 3, 2);
    ASSERT_EQ(s->frames_num, 6);
    for (int f = 0; f < 6; f++) {
        SDL_Surface *frame = s->frames[f];
        EXPECT_EQ(frame->w, 3);
        EXPECT_EQ(frame->h, 2);
        EXPECT_EQ(frame->format->BitsPerPixel, 32);
        int col = f % 3, row = f / 3;
        EXPECT_EQ(red_green(frame, 0, 0), std::make_pair(col * 3, row * 2)) << "frame " << f;
        EXPECT_EQ(red_green(frame, 2, 1), std::make_pair(col * 3 + 2, row * 2 + 1)) << "frame " << f;
    }
    EXPECT_EQ(sdl_sprite_width(s), 3);
    EXPECT_EQ(sdl_sprite_height(s), 2);
    sdl_sprite_free(s);
}

TEST_F(Sprites, FrameNumbersWrapAndClipCuts)
{
    write_position_sheet(dir, "gfx/four.bmp", 8, 2);
    sdl_sprite *s = sdl_sprite_load("gfx/four.bmp", 4, 1);
    sdl_clear_screen();
    sdl_sprite_draw(s, 10, 10, 6);  // frame 6 of 4 is frame 2
    EXPECT_EQ(red_green(sdl_main_display, 10, 10), std::make_pair(4, 0));
    EXPECT_EQ(red_green(sdl_main_display, 11, 11), std::make_pair(5, 1));
    sdl_sprite_draw(s, 20, 10, 3);
    EXPECT_EQ(red_green(sdl_main_display, 20, 10), std::make_pair(6, 0));

    // A draw wholly outside the clip rectangle draws nothing and is no error.
    sdl_clear_screen();
    sdl_clip(0, 0, 5, 5);
    sdl_sprite_draw(s, 30, 30, 0);
    sdl_sprite_draw(s, 4, 4, 1);  // partly inside: only (4, 4) is written
    sdl_unclip();
    EXPECT_EQ(pixel_at(sdl_main_display, 30, 30) & 0xFFFFFF, 0u);
    EXPECT_EQ(red_green(sdl_main_display, 4, 4), std::make_pair(2, 0));
    EXPECT_EQ(pixel_at(sdl_main_display, 5, 4) & 0xFFFFFF, 0u);
    EXPECT_EQ(pixel_at(sdl_main_display, 4, 5) & 0xFFFFFF, 0u);

    // Far outside the screen, even beyond 16-bit coordinates' comfort.
    sdl_sprite_draw(s, -3000, 30000, 1);
    sdl_sprite_free(s);
}

TEST_F(Sprites, ReopeningTheModeKeepsSpritesDrawable)
{
    write_position_sheet(dir, "gfx/one.bmp", 4, 4);
    sdl_sprite *s = sdl_sprite_load("gfx/one.bmp", 1, 1);
    setScreenWidth(100);
    setScreenHeight(80);
    sdl_init();
    EXPECT_EQ(sdl_main_display->w, 100);
    EXPECT_EQ(sdl_main_display->h, 80);
    sdl_clear_screen();
    sdl_sprite_draw(s, 90, 70, 5);  // a one-frame sprite shows its only frame
    EXPECT_EQ(red_green(sdl_main_display, 93, 73), std::make_pair(3, 3));
    sdl_sprite_free(s);
}

TEST_F(Sprites, NewSurfaceHasTheSizeAndAlpha)
{
    SDL_Surface *s = sdl_new_surface(7, 3);
    EXPECT_EQ(s->w, 7);
    EXPECT_EQ(s->h, 3);
    EXPECT_EQ(s->format->BitsPerPixel, 32);
    EXPECT_NE(s->format->Amask, 0u);
    SDL_FreeSurface(s);
}

using SpritesDeathTest = Sprites;

TEST_F(SpritesDeathTest, MissingSheetNamesTheFullPath)
{
    EXPECT_EXIT(sdl_sprite_load("gfx/mower.png", 1, 4), testing::ExitedWithCode(1),
                "^No such image data/gfx/mower.png\ndata/gfx/mower.png: No such file or directory\n$");
}

TEST_F(SpritesDeathTest, SheetThatIsNotAnImage)
{
    dir.write("gfx/broken.png", "this is not a picture at all");
    EXPECT_EXIT(sdl_sprite_load("gfx/broken.png", 1, 1), testing::ExitedWithCode(1),
                "^No such image data/gfx/broken.png\ndata/gfx/broken.png: Unsupported image format\n$");
}

TEST_F(SpritesDeathTest, WrongGridParameters)
{
    write_position_sheet(dir, "gfx/one.bmp", 4, 4);
    EXPECT_EXIT(sdl_sprite_load("gfx/one.bmp", 0, 1), testing::ExitedWithCode(1),
                "^Wrong sdl_load_sprite parameters\n$");
    EXPECT_EXIT(sdl_sprite_load("gfx/one.bmp", 2, -1), testing::ExitedWithCode(1),
                "^Wrong sdl_load_sprite parameters\n$");
}

TEST_F(SpritesDeathTest, GridFinerThanTheSheetHasNoFrames)
{
    write_position_sheet(dir, "gfx/one.bmp", 4, 4);
    EXPECT_EXIT(sdl_sprite_load("gfx/one.bmp", 8, 1), testing::ExitedWithCode(1),
                "^No such image data/gfx/one.bmp\ndata/gfx/one.bmp: a picture of 4 x 4 pixels cannot be cut into 8 x 1 "
                "frames\n$");
}

static void init_with_bogus_driver()
{
    SDL_Quit();
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    dup2(2, 1);  // the message goes to standard output; let the test see it
    sdl_init();
}

TEST_F(SpritesDeathTest, SdlThatCannotStartExitsMinusOne)
{
    EXPECT_EXIT(init_with_bogus_driver(), testing::ExitedWithCode(255), "^Could not initialize SDL: .*\\.\n$");
}
