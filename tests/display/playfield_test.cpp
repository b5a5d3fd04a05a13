// One player's view: the curtain, the view placement, what each cell shows
// (floor, base object, overlays), the door blink, the exit animation and
// the two sounds.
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

struct cell_case {
    char c;         // scene character in cell (1, 3)
    int state;      // base state written afterwards (-1: keep)
    int frame;
    probe base;     // what the cell shows where no overlay lies
    probe band3;    // in the layer-3 bomb band
    probe band2;    // in the generator/teleporter band
};

const probe FLOOR0 = {FLOOR, 0};

}  // namespace

TEST(PlayfieldCurtain, CellsRevealAtTheirFrame)
{
    struct {
        int cx, cy, reveal;
    } cases[] = {{0, 0, 46}, {1, 0, 22}, {0, 1, 24}, {100, 100, 46}};
    for (const auto &c : cases)
        for (int frame = 0; frame <= 70; frame++)
            EXPECT_EQ(display_cell_hidden(c.cx, c.cy, frame), frame < c.reveal ? 1 : 0)
                << "cell " << c.cx << "," << c.cy << " frame " << frame;
}

TEST(PlayfieldCurtain, EverythingHiddenAtFirstNothingFrom46)
{
    int revealed_before_46 = 0;
    for (int cy = 0; cy < 512; cy += 7) {
        for (int cx = 0; cx < 512; cx += 5) {
            ASSERT_EQ(display_cell_hidden(cx, cy, 0), 1) << cx << "," << cy;
            ASSERT_EQ(display_cell_hidden(cx, cy, 46), 0) << cx << "," << cy;
            ASSERT_EQ(display_cell_hidden(cx, cy, 1000), 0) << cx << "," << cy;
            revealed_before_46 += display_cell_hidden(cx, cy, 45) == 0;
            // once open a cell stays open
            int open_at = 0;
            while (display_cell_hidden(cx, cy, open_at))
                open_at++;
            for (int f = open_at; f <= 50; f++)
                ASSERT_EQ(display_cell_hidden(cx, cy, f), 0) << cx << "," << cy << " frame " << f;
        }
    }
    // the curtain does open step by step, not all at once at 46
    EXPECT_GT(revealed_before_46, 0);
}

TEST(PlayfieldView, ClampedAtTheFourEdges)
{
    // A 100 x 80 level of 24 x 20 tiles in a 638 x 478 view: hw 319, hh 239.
    struct {
        int px, py, ex, ey;
    } cases[] = {
        {1000, 800, 1000, 800},   // in the middle: unchanged
        {0, 0, 319, 239},         // top-left corner
        {100, 800, 319, 800},     // left edge
        {2390, 800, 2400 - 319, 800},  // right edge
        {1000, 30, 1000, 239},    // top edge
        {1000, 1590, 1000, 1600 - 239},  // bottom edge
        {2376, 1580, 2400 - 319, 1600 - 239},  // bottom-right corner
    };
    for (const auto &c : cases) {
        int px = c.px, py = c.py;
        display_place_view(&px, &py, 638, 478, 100, 80, 24, 20);
        EXPECT_EQ(px, c.ex) << c.px << "," << c.py;
        EXPECT_EQ(py, c.ey) << c.px << "," << c.py;
    }
    // A level smaller than the view is shown from its top-left corner.
    int px = 9 * 32, py = 7 * 32;
    display_place_view(&px, &py, 638, 478, 10, 8, 32, 32);
    EXPECT_EQ(px, 319);
    EXPECT_EQ(py, 239);
}

TEST_F(PlayfieldTest, CellTable)
{
    const probe none = {-9, 0};  // marker: same as base
    const cell_case cases[] = {
        {' ', -1, 70, FLOOR0, none, none},
        {'E', -1, 70, FLOOR0, none, none},
        {'T', -1, 70, FLOOR0, none, none},
        {'w', -1, 70, FLOOR0, none, none},
        {'?', -1, 70, FLOOR0, none, none},
        {'#', -1, 70, {BARRIER, 0}, none, none},
        {'.', -1, 70, {GRASS, 0}, none, none},
        {'=', -1, 70, {WALL, 0}, none, none},
        {'*', 3, 70, {DIAMONDS, 9}, none, none},
        {'+', 2, 70, {DIAMONDS, 6}, none, none},
        {'O', -1, 70, {BOULDER, 0}, none, none},
        {'o', -1, 70, {BOULDER, 0}, none, none},
        {'B', -1, 59, {MONSTER, 10}, none, none},
        {'F', -1, 59, {MONSTER, 7}, none, none},
        {'M', -1, 59, {MONSTER, 4}, none, none},
        {'m', -1, 0 + 50, {MONSTER, 4}, none, none},
        {'G', -1, 73, {BARRIER, 0}, none, {GENERATOR, 3}},
        {'S', -1, 74, {BARRIER, 0}, none, {GENERATOR, 4}},
        {'g', -1, 73, {BARRIER, 0}, none, {GENERATOR, 0}},
        {'R', 2, 70, {MOWER, 2}, none, none},
        {'b', 1, 71, FLOOR0, {BOMB, 5}, none},
        {'b', 0, 71, FLOOR0, {BOMB_LYING, 0}, none},
        {'x', -1, 70, {EXPLOSION, 1}, none, none},
        {'y', -1, 71, {EXPLOSION, 2}, none, none},
        {'z', -1, 72, {EXPLOSION, 1}, none, none},
        {'r', -1, 70, {ITEMS, 2}, none, none},
        {'n', -1, 70, {ITEMS, 1}, none, none},
        {'v', -1, 70, {ITEMS, 3}, none, none},
        // layer 3: a lying bomb, a lit one over an outside cell
        {'i', -1, 71, FLOOR0, {BOMB_LYING, 0}, none},
        {'I', -1, 71, FLOOR0, {BOMB, 5}, none},
        // layer 2: teleporter overlay (frame mod 3) + 4
        {'3', -1, 70, FLOOR0, none, {GENERATOR, 5}},
        {'3', -1, 72, FLOOR0, none, {GENERATOR, 4}},
    };
    for (const cell_case &c : cases) {
        std::string row3 = "#..........#";
        row3[1] = c.c;
        scene(room(row3));
        if (c.state >= 0)
            game_world.map_state[1][3] = c.state;
        draw(c.frame);
        std::string what = std::string("'") + c.c + "' frame " + std::to_string(c.frame);
        EXPECT_EQ(cell(1, 3), c.base) << what;
        EXPECT_EQ(cell(1, 3, BOMB_X), c.band3 == none ? c.base : c.band3) << what;
        EXPECT_EQ(cell(1, 3, GENERATOR_X), c.band2 == none ? c.base : c.band2) << what;
        EXPECT_EQ(cell(1, 3, HAIR_X), c.base) << what;
    }
}

TEST_F(PlayfieldTest, FloorFrameIsTheViewersFlash)
{
    scene(room("#  .       #"));
    player_set_success(game_world, 0);  // flash 1
    draw(70);
    EXPECT_EQ(cell(1, 3), probe({FLOOR, 1}));
    EXPECT_EQ(cell(2, 3), probe({FLOOR, 1}));
    player_next_frame(game_world, 0, 1);  // flash 2
    draw(71);
    EXPECT_EQ(cell(1, 3), probe({FLOOR, 2}));
    EXPECT_EQ(cell(3, 3), probe({GRASS, 0}));
}

TEST_F(PlayfieldTest, MonstersAnimateOnceTheLevelRuns)
{
    const struct {
        char c;
        int group;
    } kinds[] = {{'B', 3}, {'F', 2}, {'M', 1}, {'m', 1}};
    for (const auto &k : kinds) {
        std::string row3 = "#..........#";
        row3[4] = k.c;
        for (int frame : {60, 61, 75, 100}) {
            scene(room(row3));
            draw(frame);
            EXPECT_EQ(cell(4, 3), probe({MONSTER, monster_frame(game_world, 4, 3, frame, 12, 3, k.group)}))
                << k.c << " frame " << frame;
        }
    }
}

TEST_F(PlayfieldTest, PlayersShowTheirOwnSheetAndWalkingFrame)
{
    render_setup_game(VERSUS, 4, 0);
    scene(room("#P.P.P.....#"));  // players 0 (1, 3), 1 (3, 3), 2 (5, 3); player 3 at (1, 8)
    for (int frame : {60, 64, 71}) {
        draw(frame);
        EXPECT_EQ(cell(1, 3), probe({PLAYER1, player_frame(game_world, 0, frame)}));
        EXPECT_EQ(cell(3, 3), probe({PLAYER2, player_frame(game_world, 1, frame)}));
        EXPECT_EQ(cell(5, 3), probe({PLAYER3, player_frame(game_world, 2, frame)}));
        EXPECT_EQ(cell(1, 8), probe({PLAYER4, player_frame(game_world, 3, frame)}));
    }
}

TEST_F(PlayfieldTest, HairOverlayOnInvulnerablePlayersTwoFramesInThree)
{
    render_setup_game(VERSUS, 2, 0);
    scene(room("#P.........#"));  // player 0 at (1, 3), player 1 at (1, 8)
    player_invulnerable(game_world, 0);
    for (int frame = 60; frame < 66; frame++) {
        draw(frame);
        probe hair = frame % 3 != 0 ? probe({HAIR, player_frame(game_world, 0, frame)}) : probe({PLAYER1, player_frame(game_world, 0, frame)});
        EXPECT_EQ(cell(1, 3, HAIR_X), hair) << frame;
        EXPECT_EQ(cell(1, 3), probe({PLAYER1, player_frame(game_world, 0, frame)})) << frame;
        EXPECT_EQ(cell(1, 8, HAIR_X), probe({PLAYER2, player_frame(game_world, 1, frame)})) << frame;
    }
}

TEST_F(PlayfieldTest, EachPlayerSeesItsOwnDoorBlink)
{
    render_setup_game(VERSUS, 2, 0);
    scene(room("#D.D.......#"));  // doors of player 0 (1, 3) and player 1 (3, 3)
    for (int frame = 46; frame <= 57; frame++) {
        int own = (frame / 2) % 2;
        draw(frame, 0);
        EXPECT_EQ(cell(1, 3), probe({DOOR, own})) << "frame " << frame;
        EXPECT_EQ(cell(3, 3), probe({DOOR, 0})) << "frame " << frame;
        draw(frame, 1);
        EXPECT_EQ(cell(1, 3), probe({DOOR, 0})) << "frame " << frame;
        EXPECT_EQ(cell(3, 3), probe({DOOR, own})) << "frame " << frame;
    }
    for (int frame : {58, 59, 60, 61}) {
        draw(frame, 0);
        EXPECT_EQ(cell(1, 3), probe({BLUE, frame % 2})) << "frame " << frame;
        EXPECT_EQ(cell(3, 3), probe({BLUE, frame % 2})) << "frame " << frame;
    }
}

// The shut exit is a door of its own, not the border block.
const int SHUT_EXIT = 9;

TEST_F(PlayfieldTest, ExitAnimatesOnlyForASucceededPlayer)
{
    scene(room("#.X........#"));
    blue_explosion_frame[0] = 5;
    draw(70);
    EXPECT_EQ(cell(2, 3), probe({BLUE, SHUT_EXIT}));
    EXPECT_EQ(blue_explosion_frame[0], 0);

    player_set_success(game_world, 0);
    const int expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 6, 7, 8, 6, 7};
    for (int step : expected) {
        draw(70);
        EXPECT_EQ(blue_explosion_frame[0], step);
        EXPECT_EQ(cell(2, 3), probe({BLUE, step}));
    }
    // Losing the success shuts the exit and resets the counter.
    player_remove_success(game_world, 0);
    draw(70);
    EXPECT_EQ(cell(2, 3), probe({BLUE, SHUT_EXIT}));
    EXPECT_EQ(blue_explosion_frame[0], 0);
}

TEST_F(PlayfieldTest, TwoExitsInViewAdvanceTheCounterTwice)
{
    scene(room("#.X.....X..#"));
    player_set_success(game_world, 0);
    draw(70);
    EXPECT_EQ(cell(2, 3), probe({BLUE, 1}));
    EXPECT_EQ(cell(8, 3), probe({BLUE, 2}));
    draw(71);
    EXPECT_EQ(cell(2, 3), probe({BLUE, 3}));
    EXPECT_EQ(cell(8, 3), probe({BLUE, 4}));
    EXPECT_EQ(blue_explosion_frame[0], 4);
}

TEST_F(PlayfieldTest, CurtainHidesBaseObjectsButNotOverlays)
{
    scene(room("#.*3iX.....#"));
    for (int frame : {0, 1}) {
        draw(frame);
        for (int cy = 2; cy < 9; cy++)
            for (int cx = 0; cx < 12; cx++)
                ASSERT_EQ(cell(cx, cy), probe({CURTAIN, frame % 4})) << cx << "," << cy << " frame " << frame;
        EXPECT_EQ(cell(3, 3, GENERATOR_X), probe({GENERATOR, frame % 3 + 4}));
        EXPECT_EQ(cell(4, 3, BOMB_X), probe({BOMB_LYING, 0}));
    }
    // Later the cells open in the curtain's order; the rest of the level is
    // unchanged by it.
    for (int frame : {10, 22, 30, 45, 46}) {
        draw(frame);
        for (int cy = 2; cy < 9; cy++) {
            for (int cx = 0; cx < 12; cx++) {
                probe seen = cell(cx, cy, HAIR_X);
                if (display_cell_hidden(cx, cy, frame))
                    ASSERT_EQ(seen, probe({CURTAIN, frame % 4})) << cx << "," << cy << " frame " << frame;
                else
                    ASSERT_NE(seen.sheet, CURTAIN) << cx << "," << cy << " frame " << frame;
            }
        }
    }
    EXPECT_EQ(cell(2, 3), probe({DIAMONDS, (2 + 3) % 5 * 3}));
}

TEST_F(PlayfieldTest, BorderShowsTheDebugTileWhileDebugIsOn)
{
    scene(room());
    configfile_set_switches(1, 0, 0, 0);
    draw(70);
    EXPECT_EQ(cell(0, 4), probe({FREE, 1}));
    EXPECT_EQ(cell(1, 4), probe({GRASS, 0}));
    configfile_set_switches(0, 0, 0, 0);
    draw(70);
    EXPECT_EQ(cell(0, 4), probe({BARRIER, 0}));
}

TEST_F(PlayfieldTest, SmallLevelIsDrawnFromTheTopLeftWithFloorBeyond)
{
    // The room (12 x 10) is smaller than the view: whatever the player's
    // position, cell (0, 0) sits at the view's top-left and the columns and
    // rows beyond the level show bare floor.
    scene(room());
    draw(70);
    EXPECT_EQ(cell(0, 5, 1), probe({BARRIER, 0}));
    EXPECT_EQ(synthetic::read(VX, VY + 5 * TILE_H + 10), probe({BARRIER, 0}));
    EXPECT_EQ(synthetic::read(VX - 1, VY + 5 * TILE_H + 10).sheet, -1);  // clipped to the view
    EXPECT_EQ(cell(12, 5), FLOOR0);
    EXPECT_EQ(cell(11, 5), probe({BARRIER, 0}));
    EXPECT_EQ(cell(5, 10), FLOOR0);
}

TEST_F(PlayfieldTest, ViewFollowsThePlayerAndStopsAtTheEdges)
{
    // 40 x 30 cells of earth with diamonds marking the corners.
    std::vector<std::string> rows(30, std::string(40, '.'));
    rows[0][0] = '*';
    rows[29][39] = '*';
    rows[15][20] = 'P';
    scene(rows);
    int hw = VW / 2, hh = VH / 2;
    // In the middle the player's cell is centred.
    draw(70);
    EXPECT_EQ(synthetic::read(VX + hw + 2, VY + hh + 2), probe({PLAYER1, player_frame(game_world, 0, 70)}));
    EXPECT_EQ(synthetic::read(VX + hw - 2, VY + hh + 2), probe({GRASS, 0}));
    // At the top-left the level's corner is the view's corner.
    player_init(game_world, 0, 20, 15, 0, 0);
    draw(70);
    EXPECT_EQ(synthetic::read(VX + 1, VY + 1), probe({DIAMONDS, 0}));
    // At the bottom-right the last column and row end at the view's edges
    // (no held-item icon, which would cover that corner).
    player_init(game_world, 0, 20, 15, 39, 29);
    player_set_active_item(game_world, 0, OBJ_TELEPORTER);
    draw(70);
    EXPECT_EQ(synthetic::read(VX + VW - 2, VY + VH - 2), probe({DIAMONDS, (39 + 29) % 5 * 3}));
    EXPECT_EQ(synthetic::read(VX + VW - TILE_W + 1, VY + VH - 2), probe({DIAMONDS, (39 + 29) % 5 * 3}));
    EXPECT_EQ(synthetic::read(VX + VW - TILE_W - 2, VY + VH - 2), probe({GRASS, 0}));
    EXPECT_EQ(synthetic::read(VX + VW - 2, VY + VH - TILE_H - 2), probe({GRASS, 0}));
}

TEST_F(PlayfieldTest, TheViewScrollsByPixels)
{
    std::vector<std::string> rows(30, std::string(40, '.'));
    rows[15][20] = 'P';
    rows[15][22] = 'O';
    scene(rows);
    int hw = VW / 2, hh = VH / 2;
    draw(70);
    int rest_x = VX + hw + 2 * TILE_W;  // the boulder two cells right of the centre
    EXPECT_EQ(synthetic::read(rest_x + 1, VY + hh + 2).sheet, BOULDER);
    EXPECT_NE(synthetic::read(rest_x - 1, VY + hh + 2).sheet, BOULDER);
    // The player steps right; after one glide step the view stands 0.85
    // cells further and the boulder has moved left by that many pixels.
    game_world.map[20][15] = OBJ_FREE;
    game_world.map[21][15] = OBJ_PLAYER;
    player_init(game_world, 0, 21, 15, 20, 15);
    player_next_frame(game_world, 0, 0);
    draw(71);
    int px, py;
    player_get_view(game_world, 0, &px, &py, TILE_W, TILE_H);
    ASSERT_GT(px, 20 * TILE_W);
    ASSERT_LT(px, 21 * TILE_W);
    int moved_x = rest_x - (px - 20 * TILE_W);
    EXPECT_EQ(synthetic::read(moved_x + 1, VY + hh + 2).sheet, BOULDER);
    EXPECT_NE(synthetic::read(moved_x - 1, VY + hh + 2).sheet, BOULDER);
}


TEST_F(PlayfieldTest, LevelStartSoundAndPortalSound)
{
    scene(room());
    draw(0);
    draw(0);
    draw(1);
    draw(2);
    EXPECT_EQ(sounds, (std::vector<std::pair<int, int>>{{0, 1}, {0, 1}}));
    sounds.clear();
    // The portal sounds while the viewer's flash is 3.
    player_set_success(game_world, 0);
    draw(70);
    player_next_frame(game_world, 0, 1);
    draw(71);
    EXPECT_TRUE(sounds.empty());
    player_next_frame(game_world, 0, 1);
    ASSERT_EQ(player_get_flash(game_world, 0), 3);
    draw(72);
    draw(73);
    EXPECT_EQ(sounds, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
    sounds.clear();
    player_next_frame(game_world, 0, 1);
    draw(74);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PlayfieldTest, EveryViewOfAFrameGoesThroughItsPlayer)
{
    // display_update calls each view with its own player: two players at
    // (1, 3) and (1, 8) of a level with a door blink each can tell apart.
    render_setup_game(VERSUS, 2, 0);
    scene(room("#D.........#", ""));
    game_world.map[1][8] = OBJ_PLAYER_DOOR;  // player 1's cell
    display_update(2, 47);  // (47 / 2) is odd: own doors blink
    int hw = SCREEN_W / 2;
    auto view_cell = [&](int view_x, int cx, int cy) {
        return read(view_x + cx * TILE_W + BASE_X, VY + cy * TILE_H + 10);
    };
    EXPECT_EQ(view_cell(1, 1, 3), probe({DOOR, 1}));
    EXPECT_EQ(view_cell(1, 1, 8), probe({DOOR, 0}));
    EXPECT_EQ(view_cell(hw + 1, 1, 3), probe({DOOR, 0}));
    EXPECT_EQ(view_cell(hw + 1, 1, 8), probe({DOOR, 1}));
    EXPECT_EQ(sounds.size(), 0u);
}
