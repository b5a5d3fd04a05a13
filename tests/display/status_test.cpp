// The status strip of one player's view: bombs and range, score, diamonds,
// the invulnerable icon, the debug line, the name frame and the held item.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/game_world.h"
#include "engine/configfile.h"
#include "engine/game.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/rules.h"
#include "engine/world.h"
#include "ui/playfield.h"
#include "ui/screen.h"

#include "display/playfield_fixture.h"

namespace {

class StatusTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        // The strip's offsets are laid out for 16-pixel glyphs.
        write_sheet(dir, FONT, 16, 16);
        load();
    }
    static probe strip(int dx, int dy = 5) { return read(VX + dx, VY + dy); }
    static probe glyph(int set, char c) { return {FONT, 64 * set + c - 32}; }
};

}  // namespace

TEST_F(StatusTest, BomberdashShowsMaximumAndRangeWithTwoIcons)
{
    render_setup_game(BOMBERDASH, 1, 0);
    scene(room());
    player_set_max_active_bombs(game_world, 0, 3);
    player_set_bombrange(game_world, 0, 7);
    draw(70);
    // " 3  7" at x + 128: the icons sit in the cells of the spaces
    EXPECT_EQ(strip(128 + 4, 9), probe({ITEMS_SMALL, 1}));
    EXPECT_EQ(strip(144 + 8, 9), glyph(0, '3'));
    EXPECT_EQ(strip(176 + 4, 9), probe({ITEMS_SMALL, 2}));
    EXPECT_EQ(strip(192 + 8, 9), glyph(0, '7'));
    EXPECT_NE(strip(240 + 4, 9).sheet, ITEMS_SMALL);
}

TEST_F(StatusTest, OtherModesShowTheBombCountWithOneIcon)
{
    for (int mode : {VERSUS, COOP, SPEEDRUN, RACE}) {
        render_setup_game(mode, 1, 0);
        scene(room());
        player_set_bombs(game_world, 0, 4);
        draw(70);
        EXPECT_EQ(strip(128 + 4, 9), probe({ITEMS_SMALL, 1})) << mode;
        EXPECT_EQ(strip(144 + 8, 9), glyph(0, '4')) << mode;
        EXPECT_EQ(strip(176 + 4, 9), probe({TEXTFRAME, 1})) << mode;
        EXPECT_EQ(strip(192 + 8, 9), probe({TEXTFRAME, 1})) << mode;
    }
}

TEST_F(StatusTest, ScoreDiamondsTotalAndTheInvulnerableIcon)
{
    render_setup_game(VERSUS, 2, 0);
    scene(room("#P.........#"), 25);  // player 1 stands at (1, 8)
    for (int i = 0; i < 12; i++)
        player_got_diamond(game_world, 1, 2);
    player_add_total_score(game_world, 1, 345);
    player_invulnerable(game_world, 1);
    draw(70, 1);
    // "12 25" at x + 4 in colour set 1, the diamond icon in the space's cell
    EXPECT_EQ(strip(4 + 8, 9), glyph(1, '1'));
    EXPECT_EQ(strip(20 + 8, 9), glyph(1, '2'));
    EXPECT_EQ(strip(4 + 16 * 2 + 4, 9), probe({DIAMONDS_SMALL, 1}));
    EXPECT_EQ(strip(52 + 8, 9), glyph(1, '2'));
    EXPECT_EQ(strip(68 + 8, 9), glyph(1, '5'));
    // the total score ends 16 pixels before the view's right edge
    EXPECT_EQ(strip(VW - 16 - 8, 9), glyph(1, '5'));
    EXPECT_EQ(strip(VW - 16 - 40, 9), glyph(1, '3'));
    EXPECT_EQ(strip(VW - 16 + 2, 9).sheet, TEXTFRAME);
    EXPECT_EQ(strip(240 + 4, 9), probe({ITEMS_SMALL, 3}));
    // the text frame runs across the view from (x + 4, y + 4)
    EXPECT_EQ(strip(4 + 2, 4), probe({TEXTFRAME, 0}));
    EXPECT_NE(strip(3, 4).sheet, TEXTFRAME);
    int n = VW / FRAME_W - 1;
    EXPECT_EQ(strip(4 + n * FRAME_W + 2, 4), probe({TEXTFRAME, 2}));
}

TEST_F(StatusTest, DebugLineShowsTheDiamondsByColour)
{
    scene(room());
    player_got_diamond(game_world, 0, 3);
    player_got_diamond(game_world, 0, 3);
    configfile_set_switches(1, 0, 0, 0);
    draw(70);
    // "DEBUG 0 0 0 2 0" at (x + 4, y + 21) in colour set 4; the text frame
    // (18 high from y + 4) is drawn over its first row
    EXPECT_EQ(strip(4 + 8, 21 + 8), glyph(4, 'D'));
    EXPECT_EQ(strip(4 + 16 * 12 + 8, 21 + 8), glyph(4, '2'));
    EXPECT_EQ(strip(4 + 16 * 10 + 8, 21 + 8), glyph(4, '0'));
    EXPECT_EQ(strip(4 + 8, 21), probe({TEXTFRAME, 0}));
    configfile_set_switches(0, 0, 0, 0);
    draw(70);
    EXPECT_NE(strip(4 + 8, 21 + 8).sheet, FONT);
}

TEST_F(StatusTest, NameFrameAndName)
{
    render_setup_game(VERSUS, 1, 0);
    player_set_name(0, "Alva");
    scene(room());
    draw(70);
    int n = 4;
    int frame_x = VX + VW / 2 - 16 * n + (n * FRAME_W) / 2 - 8;
    int frame_y = VY + VH - FRAME_H - 3;
    // the frame's top row lies one pixel above the text
    EXPECT_EQ(read(frame_x + 2, frame_y), probe({TEXTFRAME, 0}));
    EXPECT_EQ(read(frame_x + FRAME_W + 2, frame_y), probe({TEXTFRAME, 1}));
    EXPECT_EQ(read(frame_x + n * FRAME_W + 2, frame_y), probe({TEXTFRAME, 2}));
    EXPECT_NE(read(frame_x + (n + 1) * FRAME_W + 2, frame_y).sheet, TEXTFRAME);
    EXPECT_NE(read(frame_x - 1, frame_y).sheet, TEXTFRAME);
    int text_x = VX + VW / 2 - 8 * n + (n * FRAME_W) / 2 - n * 16 / 2;
    int text_y = VY + VH - FRAME_H - 2;
    EXPECT_EQ(read(text_x + 8, text_y + 8), glyph(0, 'A'));
    EXPECT_EQ(read(text_x + 16 * 3 + 8, text_y + 8), glyph(0, 'A'));
    EXPECT_EQ(read(text_x + 16 * 1 + 8, text_y + 8), glyph(0, 'L'));
    EXPECT_NE(read(text_x + 8, text_y - 1).sheet, FONT);
}

TEST_F(StatusTest, HeldItemIcon)
{
    const struct {
        int item;
        probe icon;
    } cases[] = {
        {-1, {CURTAIN, 0}},
        {OBJ_BORDER, {BARRIER, 0}},
        {OBJ_FREE, {FLOOR, 0}},
        {OBJ_DIRT, {GRASS, 0}},
        {OBJ_WALL, {WALL, 0}},
        {OBJ_DIAMOND, {DIAMONDS, 0}},
        {OBJ_FALLING_DIAMOND, {DIAMONDS, 0}},
        {OBJ_BOULDER, {BOULDER, 0}},
        {OBJ_FALLING_BOULDER, {BOULDER, 0}},
        {OBJ_EXIT, {BLUE, 6}},
        {OBJ_MONSTER_B, {MONSTER, 10}},
        {OBJ_MONSTER_F, {MONSTER, 7}},
        {OBJ_MONSTER_M, {MONSTER, 4}},
        {OBJ_MONSTER_SMALL_M, {MONSTER, 4}},
        {OBJ_DIAMOND_GENERATOR, {BARRIER, 0}},
        {OBJ_BOULDER_GENERATOR, {BARRIER, 0}},
        {OBJ_MOWER, {MOWER, 0}},
        {OBJ_BOMB, {BOMB, 0}},
        {OBJ_EXPLOSION_1, {EXPLOSION, 0}},
        {OBJ_EXPLOSION_2, {EXPLOSION, 0}},
    };
    // Earth everywhere (walls for the earth icon), so a missing icon shows
    // as the ground around it.
    std::vector<std::string> rows(30, std::string(40, '.'));
    rows[0][0] = 'P';
    std::vector<std::string> walls(30, std::string(40, '='));
    walls[0][0] = 'P';
    int ix = VX + VW - TILE_W, iy = VY + VH - TILE_H;
    for (const auto &c : cases) {
        scene(c.item == OBJ_DIRT ? walls : rows);
        player_set_active_item(game_world, 0, c.item);
        draw(70);
        int column = c.item == OBJ_BOMB ? BOMB_X : BASE_X;
        EXPECT_EQ(read(ix + column, iy + 10), c.icon) << "item " << c.item;
        EXPECT_NE(read(ix - 1, iy + 10), c.icon) << "item " << c.item;
    }
    for (int item : {(int)OBJ_EXPLOSION_ITEM, (int)OBJ_ITEM_BOMBRANGE, (int)OBJ_TELEPORTER, (int)OBJ_PLAYER, -2, 5000}) {
        scene(rows);
        player_set_active_item(game_world, 0, item);
        draw(70);
        EXPECT_EQ(read(ix + BASE_X, iy + 10).sheet, GRASS) << "item " << item;
    }
}
