// The bitmap font: which glyph a character shows, the colour sets, the three
// alignments, blank characters and the lazy loading of the font sheet.
#include <gtest/gtest.h>

#include <cstdio>

#include "display/fixture.h"
#include "ui/text.h"

using synthetic::FONT;
using synthetic::GLYPH_W;
using synthetic::probe;

namespace {

struct glyph_case {
    int k;
    int glyph;
};

class TextTest : public DisplayTest {
protected:
    // The font frame drawn in glyph cell i of a text whose first glyph is at x.
    static probe glyph_at(int x, int y, int i) { return synthetic::read(x + i * GLYPH_W + GLYPH_W / 2, y + 7); }
};

}  // namespace

TEST(TextGlyphs, CharacterToGlyph)
{
    const glyph_case cases[] = {
        {' ', 0},  {'!', 1},  {'0', 16}, {'@', 32}, {'A', 33}, {'Z', 58}, {'[', 59}, {'_', 63},
        // lower case and the rest of 96..127 fold onto the block above
        {'a', 33}, {'z', 58}, {'`', 32}, {'{', 59}, {'|', 60}, {'}', 61}, {'~', 62}, {127, 63},
        // no glyph: control characters and bytes of 128 and above
        {0, -1},   {'\n', -1}, {31, -1}, {128, -1}, {0xC3, -1}, {0xE9, -1}, {255, -1},
    };
    for (const glyph_case &c : cases)
        EXPECT_EQ(text_glyph(c.k), c.glyph) << "character " << c.k;
}

TEST(TextGlyphs, ColourReducesToFiveSets)
{
    const int cases[][2] = {{0, 0}, {4, 4}, {5, 0}, {7, 2}, {-1, 4}, {-5, 0}, {-6, 4}, {-11, 4}, {1000001, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(text_colour_set(c[0]), c[1]) << "colour " << c[0];
}

TEST(TextGlyphs, OffsetsOfTheThreeAlignments)
{
    // A five-letter text with 16-pixel glyphs: centred on 100 it starts at
    // 60, right-aligned it starts at 20, left-aligned at 100.
    EXPECT_EQ(100 + text_offset(5, 16, 0), 60);
    EXPECT_EQ(100 + text_offset(5, 16, -1), 20);
    EXPECT_EQ(100 + text_offset(5, 16, -7), 20);
    EXPECT_EQ(100 + text_offset(5, 16, 1), 100);
    EXPECT_EQ(100 + text_offset(5, 16, 3), 100);
    // Centring an odd width truncates toward zero: -45 / 2 = -22.
    EXPECT_EQ(text_offset(3, 15, 0), -22);
    EXPECT_EQ(text_offset(0, 16, 0), 0);
    EXPECT_EQ(text_offset(0, 16, -1), 0);
}

TEST_F(TextTest, AlignmentsPlaceTheGlyphs)
{
    struct {
        int align;
        int first_x;
    } cases[] = {{1, 100}, {0, 100 - 5 * GLYPH_W / 2}, {-1, 100 - 5 * GLYPH_W}};
    for (const auto &c : cases) {
        sdl_clear_screen();
        text_write("HELLO", 100, 50, 0, c.align);
        const char *text = "HELLO";
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(glyph_at(c.first_x, 50, i), probe({FONT, text[i] - 32})) << "align " << c.align << " glyph " << i;
        EXPECT_EQ(synthetic::read(c.first_x - 1, 57).sheet, -1) << "align " << c.align;
        EXPECT_EQ(synthetic::read(c.first_x + 5 * GLYPH_W, 57).sheet, -1) << "align " << c.align;
        // y is the top edge of the glyphs
        EXPECT_EQ(synthetic::read(c.first_x + 1, 49).sheet, -1);
        EXPECT_EQ(synthetic::read(c.first_x + 1, 50).sheet, FONT);
    }
}

TEST_F(TextTest, LowerCaseShowsAsUpperCase)
{
    text_write("ab{|}~`", 10, 10, 2, 1);
    text_write("AB[\\]^@", 10, 40, 2, 1);
    for (int i = 0; i < 7; i++) {
        probe lower = glyph_at(10, 10, i);
        EXPECT_EQ(lower.sheet, FONT);
        EXPECT_EQ(lower, glyph_at(10, 40, i)) << "glyph " << i;
    }
}

TEST_F(TextTest, ColourSetsSelectTheirRowsOfTheSheet)
{
    const int cases[][2] = {{0, 0}, {3, 3}, {4, 4}, {-1, 4}, {5, 0}, {7, 2}};
    for (const auto &c : cases) {
        sdl_clear_screen();
        text_write("A", 10, 10, c[0], 1);
        EXPECT_EQ(glyph_at(10, 10, 0), probe({FONT, 64 * c[1] + 33})) << "colour " << c[0];
    }
}

TEST_F(TextTest, EmptyTextDrawsNothing)
{
    for (int align : {-1, 0, 1}) {
        sdl_clear_screen();
        text_write("", 100, 100, 1, align);
        for (int y = 90; y < 120; y += 3)
            for (int x = 60; x < 140; x += 3)
                ASSERT_EQ(synthetic::read(x, y).sheet, -1) << "align " << align;
    }
}

TEST_F(TextTest, CharactersWithoutGlyphStayBlankAndAdvanceThePen)
{
    // "A", a control character, the two bytes of an accented letter, "B":
    // five glyph cells, the middle three blank.
    text_write("A\x01\xC3\xA9" "B", 20, 20, 0, 1);
    EXPECT_EQ(glyph_at(20, 20, 0), probe({FONT, 33}));
    EXPECT_EQ(glyph_at(20, 20, 1).sheet, -1);
    EXPECT_EQ(glyph_at(20, 20, 2).sheet, -1);
    EXPECT_EQ(glyph_at(20, 20, 3).sheet, -1);
    EXPECT_EQ(glyph_at(20, 20, 4), probe({FONT, 34}));
    // The bytes count for the alignment too: right-aligned on 200, the
    // five cells end at 200.
    sdl_clear_screen();
    text_write("A\x01\xC3\xA9" "B", 200, 20, 0, -1);
    EXPECT_EQ(glyph_at(200 - 5 * GLYPH_W, 20, 0), probe({FONT, 33}));
    EXPECT_EQ(glyph_at(200 - 5 * GLYPH_W, 20, 4), probe({FONT, 34}));
}

TEST_F(TextTest, TheFontIsLoadedOnFirstUse)
{
    // The sheets do not include the font: without it they load fine, and
    // the first text ends the program naming the font sheet.
    std::remove(dir.data_path("gfx/RocksFont.png").c_str());
    load();
    EXPECT_EXIT(text_write("A", 0, 0, 0, 1), testing::ExitedWithCode(1), "No such image data/gfx/RocksFont.png");
    EXPECT_EXIT(get_textfont_width(), testing::ExitedWithCode(1), "No such image data/gfx/RocksFont.png");
}

TEST_F(TextTest, GlyphSizeIsFrameZeroOfTheFont)
{
    EXPECT_EQ(get_textfont_width(), GLYPH_W);
    EXPECT_EQ(get_textfont_height(), synthetic::GLYPH_H);
}
