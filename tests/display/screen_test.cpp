// Composing a frame of play: the view rectangles of one to four players and
// the level intro box with its lines, its column limit and its frames.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "display/fixture.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/menu_state.h"
#include "engine/player_record.h"
#include "engine/world.h"
#include "ui/screen.h"
#include "ui/text.h"

using synthetic::BOX_H;
using synthetic::BOX_W;
using synthetic::FONT;
using synthetic::FRAME;
using synthetic::GLYPH_H;
using synthetic::GLYPH_W;
using synthetic::probe;

namespace {

struct rect {
    int x, y, w, h;
    bool operator==(const rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

std::ostream &operator<<(std::ostream &out, const rect &r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// Puts p's view at pixel (px, py) of the level, the smooth position a glide
// leaves between two cells.
void place_view(int p, int px, int py)
{
    game_world.players[p].view_x = (px + 0.5) / synthetic::TILE_W;
    game_world.players[p].view_y = (py + 0.5) / synthetic::TILE_H;
}

class ScreenTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        load();
    }
    // A screen of another size, with the sheets loaded for it.
    void screen(int w, int h)
    {
        render_open_display(w, h);
        load();
    }
    const std::vector<std::string> small_level = {
        "########",
        "#D.....#",
        "#..*...#",
        "########",
    };
};

}  // namespace

TEST(ScreenViews, RectanglesForOneToFourPlayersOn640x480)
{
    const rect none = {0, 0, 0, 0};
    const rect expected[4][4] = {
        {{1, 1, 638, 478}, none, none, none},
        {{1, 1, 318, 478}, {321, 1, 318, 478}, none, none},
        {{1, 1, 318, 238}, {321, 1, 318, 238}, {161, 241, 318, 238}, none},
        {{1, 1, 318, 238}, {321, 1, 318, 238}, {1, 241, 318, 238}, {321, 241, 318, 238}},
    };
    for (int players = 1; players <= 4; players++) {
        for (int p = 0; p < 4; p++) {
            rect r = none;
            int has = display_view_rect(players, p, 640, 480, &r.x, &r.y, &r.w, &r.h);
            EXPECT_EQ(has, p < players ? 1 : 0) << players << " players, view " << p;
            EXPECT_EQ(r, expected[players - 1][p]) << players << " players, view " << p;
        }
    }
    // Any other player count has no view at all.
    for (int players : {0, 5, -1}) {
        rect r = none;
        EXPECT_EQ(display_view_rect(players, 0, 640, 480, &r.x, &r.y, &r.w, &r.h), 0);
    }
}

TEST(ScreenViews, OddScreenSizesTruncate)
{
    rect r;
    display_view_rect(3, 2, 641, 481, &r.x, &r.y, &r.w, &r.h);
    EXPECT_EQ(r, rect({320 - 160 + 1, 241, 318, 238}));
    display_view_rect(2, 1, 641, 481, &r.x, &r.y, &r.w, &r.h);
    EXPECT_EQ(r, rect({321, 1, 318, 479}));
}

TEST_F(ScreenTest, ViewsKeepBlackMarginsAndGaps)
{
    screen(640, 480);
    render_setup_game(VERSUS, 4, 0);
    scene(small_level);
    display_update(4, 50);
    // margins to the screen edges and the two-pixel gaps between views
    for (int y : {5, 100, 230, 250, 400, 470}) {
        for (int x : {0, 319, 320, 639})
            EXPECT_EQ(synthetic::read(x, y).sheet, -1) << x << "," << y;
        for (int x : {1, 318, 321, 638})
            EXPECT_NE(synthetic::read(x, y).sheet, -1) << x << "," << y;
    }
    for (int x : {5, 300, 330, 630}) {
        for (int y : {0, 239, 240, 479})
            EXPECT_EQ(synthetic::read(x, y).sheet, -1) << x << "," << y;
        for (int y : {1, 238, 241, 478})
            EXPECT_NE(synthetic::read(x, y).sheet, -1) << x << "," << y;
    }
}

TEST_F(ScreenTest, TheThirdOfThreeViewsSitsInTheMiddleBelow)
{
    screen(640, 480);
    render_setup_game(VERSUS, 3, 0);
    scene(small_level);
    display_update(3, 50);
    EXPECT_EQ(synthetic::read(160, 300).sheet, -1);
    EXPECT_NE(synthetic::read(161, 300).sheet, -1);
    EXPECT_NE(synthetic::read(478, 300).sheet, -1);
    EXPECT_EQ(synthetic::read(479, 300).sheet, -1);
    EXPECT_EQ(synthetic::read(100, 300).sheet, -1);
    EXPECT_EQ(synthetic::read(600, 300).sheet, -1);
}

// Views whose height is no multiple of the tile height (1078 and 538 at
// 1920 x 1080), scrolled so that their top edge runs through the middle of
// a row: the partial row at the bottom is drawn right down to the view's
// last pixel row. Rows of the level alternate earth (even) and wall (odd).
TEST_F(ScreenTest, PartialBottomRowOfAViewScrolledHalfATile)
{
    using synthetic::TILE_H;
    using synthetic::TILE_W;
    screen(1920, 1080);
    std::vector<std::string> rows;
    for (int y = 0; y < 120; y++)
        rows.push_back(std::string(100, y % 2 == 0 ? '.' : '='));
    rows[2].replace(50, 4, "PPPP");
    const int top = 33 * TILE_H + TILE_H / 2;  // the level pixel row at each view's top edge
    auto sheet_of_row = [](int cy) { return cy % 2 == 0 ? synthetic::GRASS : synthetic::WALL; };
    for (int players : {1, 2, 4}) {
        render_setup_game(VERSUS, players, 0);
        scene(rows);
        for (int p = 0; p < players; p++) {
            int x, y, w, h;
            ASSERT_EQ(display_view_rect(players, p, 1920, 1080, &x, &y, &w, &h), 1);
            ASSERT_NE(h % TILE_H, 0);
            place_view(p, 50 * TILE_W, top + h / 2);
        }
        display_update(players, 70);
        for (int p = 0; p < players; p++) {
            SCOPED_TRACE(std::to_string(players) + " players, view " + std::to_string(p));
            int x, y, w, h;
            display_view_rect(players, p, 1920, 1080, &x, &y, &w, &h);
            int last = (top + h - 1) / TILE_H;        // the partial row
            int starts = y + last * TILE_H - top;     // its first pixel row on the screen
            ASSERT_GT(starts, y + h - TILE_H);
            EXPECT_EQ(synthetic::read(x + 5, y + h - 1), probe({sheet_of_row(last), 0}));
            EXPECT_EQ(synthetic::read(x + 5, starts), probe({sheet_of_row(last), 0}));
            EXPECT_EQ(synthetic::read(x + 5, starts - 1), probe({sheet_of_row(last - 1), 0}));
            EXPECT_EQ(synthetic::read(x + w / 4, y + h - 1), probe({sheet_of_row(last), 0}));
            EXPECT_EQ(synthetic::read(x + 5, y + h).sheet, -1);  // the margin or gap below
        }
    }
}

TEST(ScreenIntroBox, LayoutOfThirtyCharacters)
{
    // 30 characters on a wide screen: cols 15, a box of 18 x 7 grid cells
    // in the middle of the screen.
    int cols, bx, by;
    display_intro_box_layout(640, 480, 16, 16, 30, &cols, &bx, &by);
    EXPECT_EQ(cols, 15);
    EXPECT_EQ(bx, 320 - (16 * 15) / 2 - 16 - 8);
    EXPECT_EQ(by, 240 - 40 - 16);
    // The box is (cols + 3) cells wide; its middle is the screen's middle
    // give or take half a cell.
    EXPECT_EQ(bx + (cols + 3) * 16 / 2, 320);
    display_intro_box_layout(640, 480, 16, 16, 31, &cols, &bx, &by);
    EXPECT_EQ(cols, 15);
}

TEST(ScreenIntroBox, ColumnsAreLimitedOnANarrowScreen)
{
    // 196 pixels are 14 steps of 14: at most 12 columns, the box is then 15
    // cells wide, centred, with half a cell beyond each edge.
    int cols, bx, by;
    display_intro_box_layout(196, 150, 14, 12, 30, &cols, &bx, &by);
    EXPECT_EQ(cols, 12);
    EXPECT_EQ(bx, -7);
    EXPECT_EQ(bx + (cols + 3) * 14, 196 + 7);
    EXPECT_EQ(by, 75 - 30 - 12);
    // A short longest line is not widened.
    display_intro_box_layout(196, 150, 14, 12, 9, &cols, &bx, &by);
    EXPECT_EQ(cols, 4);
}

TEST_F(ScreenTest, IntroLinesAndTheBomberName)
{
    const char *expected_modes[] = {"VERSUS", "COOP", "SPEEDRUN", "RACE", "BOMBER"};
    for (int mode = 0; mode < 5; mode++) {
        render_setup_game(mode, 1, 0);
        render_load_scene(small_level, 10, "Jo Designer");
        game_world.level = 3;
        char lines[INTRO_LINES][INTRO_LINE_SIZE];
        display_intro_lines(lines);
        EXPECT_EQ(std::string(lines[0]).rfind("LEVEL 3/", 0), 0u) << lines[0];
        // no catalogue in the scratch directory: the mappack has no name
        EXPECT_STREQ(lines[1], "      MAPPACK: ");
        EXPECT_STREQ(lines[2], (std::string("     GAMEMODE: ") + expected_modes[mode]).c_str());
        EXPECT_STREQ(lines[3], "   MAPCREATOR: Jo Designer");
        EXPECT_EQ(std::string(lines[4]).rfind("MAP HIGHSCORE: ", 0), 0u) << lines[4];
        EXPECT_EQ(std::string(lines[5]).rfind(" HIGHSCORE BY: ", 0), 0u) << lines[5];
        // the colons line up in the 14th column
        for (int k = 1; k < INTRO_LINES; k++)
            EXPECT_EQ(lines[k][13], ':') << "line " << k;
    }
}

TEST_F(ScreenTest, LongIntroLinesAreCutTo99Characters)
{
    std::string designer(150, 'Q');
    render_load_scene(small_level, 10, designer.c_str());
    char lines[INTRO_LINES][INTRO_LINE_SIZE];
    display_intro_lines(lines);
    EXPECT_EQ(strlen(lines[3]), 99u);
    EXPECT_EQ(std::string(lines[3]), "   MAPCREATOR: " + std::string(99 - 15, 'Q'));
}

TEST_F(ScreenTest, IntroBoxShowsUpToFrame45)
{
    screen(640, 480);
    scene(small_level);
    char lines[INTRO_LINES][INTRO_LINE_SIZE];
    display_intro_lines(lines);
    int longest = 0;
    for (auto &line : lines)
        longest = std::max(longest, (int)strlen(line));
    int cols, bx, by;
    display_intro_box_layout(640, 480, BOX_W, BOX_H, longest, &cols, &bx, &by);
    for (int frame : {0, 22, 45}) {
        display_update(1, frame);
        // the box is display_textbox2 (cols + 1, 5): (cols + 3) x 7 cells
        EXPECT_EQ(synthetic::read(bx + 2, by + 2), probe({FRAME, 0})) << frame;
        EXPECT_EQ(synthetic::read(bx + (cols + 2) * BOX_W + 2, by + 2), probe({FRAME, 2})) << frame;
        EXPECT_EQ(synthetic::read(bx + 2, by + 6 * BOX_H + 2), probe({FRAME, 6})) << frame;
        EXPECT_NE(synthetic::read(bx + (cols + 3) * BOX_W + 2, by + 2).sheet, FRAME) << frame;
        // line 0 centred on the screen, in colour set 2, a tile height and
        // half a glyph below the top of the box
        int line0_x = 320 + text_offset((int)strlen(lines[0]), GLYPH_W, 0);
        int line0_y = by + synthetic::TILE_H + GLYPH_H / 2;
        EXPECT_EQ(synthetic::read(line0_x + 2, line0_y + 2), probe({FONT, 128 + lines[0][0] - 32})) << frame;
        EXPECT_NE(synthetic::read(line0_x + 2, line0_y - 1).sheet, FONT) << frame;
        // lines 1 to 5 left-aligned half a glyph into the box, colour set 3
        for (int k = 1; k < INTRO_LINES; k++) {
            int x = bx + BOX_W + GLYPH_W / 2;
            int y = by + BOX_H + (k + 1) * GLYPH_H + 8 * k;
            int i = 13;  // the colon
            EXPECT_EQ(synthetic::read(x + i * GLYPH_W + 2, y + 2), probe({FONT, 192 + ':' - 32})) << frame << " line " << k;
            EXPECT_NE(synthetic::read(x + i * GLYPH_W + 2, y - 1).sheet, FONT) << frame << " line " << k;
        }
    }
    display_update(1, 46);
    EXPECT_NE(synthetic::read(bx + 2, by + 2).sheet, FRAME);
    EXPECT_NE(synthetic::read(320, by + synthetic::TILE_H + GLYPH_H / 2 + 2).sheet, FONT);
}

TEST_F(ScreenTest, IntroBoxOnANarrowScreenRunsPastTheEdges)
{
    screen(196, 200);
    render_load_scene(small_level, 10, "a designer with a long name");
    display_update(1, 10);
    // 12 columns: the box runs from -7 to 203, so its right-hand corner
    // piece is cut at both edges and the top edge runs across the screen
    int by = 100 - (BOX_H * 5) / 2 - BOX_H;
    for (int x = 0; x < 196; x += 7)
        EXPECT_EQ(synthetic::read(x, by + 2).sheet, FRAME) << x;
    EXPECT_EQ(synthetic::read(0, by + 2), probe({FRAME, 0}));
    EXPECT_EQ(synthetic::read(195, by + 2), probe({FRAME, 2}));
}
