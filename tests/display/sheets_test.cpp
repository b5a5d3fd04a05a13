// Loading the sheets: the tile size, the first missing sheet, and the fast
// path for fully opaque frames.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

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
    // Every synthetic frame is fully opaque except the three overlay sheets,
    // which cover one band of their tile only.
    for (int id = 0; id < DISPLAY_SHEETS; id++) {
        sdl_sprite *sprite = *display_sheets[id].sprite;
        bool overlay = id == synthetic::HAIR || id == synthetic::BOMB || id == synthetic::GENERATOR;
        EXPECT_EQ(sdl_sprite_set_opaque_copy(sprite, 1), overlay ? 0 : sprite->frames_num) << display_sheets[id].file;
    }
}
