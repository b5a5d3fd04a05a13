// One-line text frames and nine-piece boxes: which piece lands where.
#include <gtest/gtest.h>

#include "display/fixture.h"
#include "ui/boxes.h"

using synthetic::BOX_H;
using synthetic::BOX_W;
using synthetic::FRAME;
using synthetic::FRAME_H;
using synthetic::FRAME_W;
using synthetic::probe;
using synthetic::TEXTFRAME;

namespace {

class BoxesTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        load();
    }
    // The text frame piece drawn at piece position i from x.
    static probe piece(int x, int y, int i) { return synthetic::read(x + i * FRAME_W + FRAME_W / 2, y + FRAME_H / 2); }
    static probe box_cell(int x, int y, int col, int row)
    {
        return synthetic::read(x + col * BOX_W + BOX_W / 2, y + row * BOX_H + BOX_H / 2);
    }
};

}  // namespace

TEST_F(BoxesTest, TextFrameOfThreeIsLeftMiddleMiddleRight)
{
    display_textframe(3, 30, 40);
    EXPECT_EQ(piece(30, 40, 0), probe({TEXTFRAME, 0}));
    EXPECT_EQ(piece(30, 40, 1), probe({TEXTFRAME, 1}));
    EXPECT_EQ(piece(30, 40, 2), probe({TEXTFRAME, 1}));
    EXPECT_EQ(piece(30, 40, 3), probe({TEXTFRAME, 2}));
    EXPECT_EQ(piece(30, 40, 4).sheet, -1);
    EXPECT_EQ(synthetic::read(29, 40 + FRAME_H / 2).sheet, -1);
}

TEST_F(BoxesTest, ShortTextFramesHaveNoMiddle)
{
    struct {
        int n;
        int right_at;
    } cases[] = {{1, 1}, {0, 0}};
    for (const auto &c : cases) {
        sdl_clear_screen();
        display_textframe(c.n, 30, 40);
        // n = 0 puts the right end over the left one
        EXPECT_EQ(piece(30, 40, c.right_at), probe({TEXTFRAME, 2})) << "n " << c.n;
        if (c.n == 1) {
            EXPECT_EQ(piece(30, 40, 0), probe({TEXTFRAME, 0}));
        }
        EXPECT_EQ(piece(30, 40, c.right_at + 1).sheet, -1) << "n " << c.n;
    }
}

TEST_F(BoxesTest, BoxOfNinePiecesOnTheGrid)
{
    // cols 3, rows 2: 5 x 4 grid cells.
    display_textbox2(3, 2, 20, 30);
    const int expected[4][5] = {
        {0, 1, 1, 1, 2},
        {3, 4, 4, 4, 5},
        {3, 4, 4, 4, 5},
        {6, 7, 7, 7, 8},
    };
    for (int row = 0; row < 4; row++)
        for (int col = 0; col < 5; col++)
            EXPECT_EQ(box_cell(20, 30, col, row), probe({FRAME, expected[row][col]})) << col << "," << row;
    EXPECT_EQ(box_cell(20, 30, 5, 1).sheet, -1);
    EXPECT_EQ(box_cell(20, 30, 1, 4).sheet, -1);
    EXPECT_EQ(synthetic::read(19, 31).sheet, -1);
    EXPECT_EQ(synthetic::read(21, 29).sheet, -1);
}

TEST_F(BoxesTest, BoxWithoutMiddleRowsOrColumns)
{
    display_textbox2(0, 0, 20, 30);
    EXPECT_EQ(box_cell(20, 30, 0, 0), probe({FRAME, 0}));
    EXPECT_EQ(box_cell(20, 30, 1, 0), probe({FRAME, 2}));
    EXPECT_EQ(box_cell(20, 30, 0, 1), probe({FRAME, 6}));
    EXPECT_EQ(box_cell(20, 30, 1, 1), probe({FRAME, 8}));
    EXPECT_EQ(box_cell(20, 30, 2, 0).sheet, -1);
    EXPECT_EQ(box_cell(20, 30, 0, 2).sheet, -1);
}

TEST_F(BoxesTest, GridStepComesFromTheTextboxSheet)
{
    // Only the size of title_textbox's frame 0 is used: with 20 x 16 steps
    // the 14 x 12 pieces are laid 20 and 16 pixels apart.
    synthetic::write_sheet(dir, synthetic::TEXTBOX, 20, 16);
    load();
    display_textbox2(1, 1, 10, 10);
    EXPECT_EQ(synthetic::read(10 + 20 + 5, 10 + 5), probe({FRAME, 1}));
    EXPECT_EQ(synthetic::read(10 + 40 + 5, 10 + 16 + 5), probe({FRAME, 5}));
    EXPECT_EQ(synthetic::read(10 + 40 + 5, 10 + 32 + 5), probe({FRAME, 8}));
    // the gaps between the pieces stay empty
    EXPECT_EQ(synthetic::read(10 + 16, 10 + 5).sheet, -1);
}
