// The common set-up of the display tests: a scratch data directory with the
// synthetic sheets, a small window on the dummy driver, one game selected.
#ifndef KORVADEL_TEST_DISPLAY_FIXTURE_H
#define KORVADEL_TEST_DISPLAY_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/synthetic.h"
#include "engine/objects.h"
#include "platform/sdl_video.h"
#include "render.h"
#include "support/test_dirs.h"
#include "ui/sheets.h"
#include "ui/text.h"

class DisplayTest : public testing::Test {
protected:
    // 320 x 240: the one-player view is (1, 1, 318, 238).
    static const int SCREEN_W = 320, SCREEN_H = 240;
    static const int VX = 1, VY = 1, VW = SCREEN_W - 2, VH = SCREEN_H - 2;

    void SetUp() override
    {
        render_open_display(SCREEN_W, SCREEN_H);
        synthetic::write_sheets(dir);
        render_setup_game(VERSUS, 1, 0);
    }

    // Loads the sheets after a test has changed some of them.
    void load()
    {
        display_load_titles();
        text_font_unload();
    }

    void scene(const std::vector<std::string> &rows, int diamonds = 10)
    {
        render_load_scene(rows, diamonds, "none");
    }

    // Where cell (cx, cy) lands in the one-player view when the view shows
    // the level from its top-left corner; column is a column of the tile.
    static synthetic::probe cell(int cx, int cy, int column = synthetic::BASE_X)
    {
        return synthetic::read(VX + cx * synthetic::TILE_W + column, VY + cy * synthetic::TILE_H + 10);
    }

    static synthetic::probe at(int id, int frame) { return {id, frame}; }
    static int id(const char *file) { return synthetic::sheet_id(file); }

    scoped_data_dir dir;
};

#endif
