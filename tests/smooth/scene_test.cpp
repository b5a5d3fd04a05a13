// Smooth motion on the screen, with the synthetic sheets (each frame one
// flat colour that names it): a falling boulder half-way between its cells
// at the tick's second frame, a walking player half a cell along, a
// teleported player drawn only where it is, and the plain frame with the
// setting off.
#include <gtest/gtest.h>

#include "display/fixture.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/input.h"
#include "engine/play.h"
#include "engine/player.h"
#include "engine/world.h"
#include "ui/playfield.h"
#include "ui/screen.h"
#include "ui/smooth.h"

namespace {

using synthetic::probe;

class SmoothScene : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        display_play_sound = [](int, int) {};
        load();
    }
    void TearDown() override { smooth_stop(); }

    // One tick with player 0 walking in direction dir (0 for none), as the
    // play loop runs it with smooth motion on, up to the tick's first
    // frame.
    void tick(int dir)
    {
        game_world.frame = 80;
        tick_input in = {};
        in.players[0].dir = (uint8_t)dir;
        ASSERT_EQ(game_tick_begin(game_world), 0);
        game_tick_input(game_world, in);
        ASSERT_EQ(game_tick_simulate(game_world), TICK_GO_ON);
        smooth_tick_begin();
        game_tick_frame_glide(game_world, 1);
        smooth_views_glided(0);
    }
    // From the first frame to the second.
    void second_frame()
    {
        game_tick_frame_done(game_world);
        game_tick_frame_glide(game_world, 0);
        smooth_views_glided(1);
    }
    void draw(double phase)
    {
        smooth_set_phase(phase);
        display_update(1, game_world.frame);
    }
    // The pixel at column x of the view, row y of the view.
    static probe px(int x, int y) { return synthetic::read(VX + x, VY + y); }
    static const int W = synthetic::TILE_W, H = synthetic::TILE_H, B = synthetic::BASE_X;
};

TEST_F(SmoothScene, AFallingBoulderIsHalfWayAtTheSecondFrame)
{
    scene({
        "#######",
        "#P    #",
        "#  O  #",
        "#     #",
        "#######",
    });
    tick(0);
    ASSERT_EQ(game_get_map_title(game_world, 3, 3), OBJ_FALLING_BOULDER);
    const probe boulder = at(id("gfx/boulder.png"), 0), floor = at(id("gfx/farmland0003_small.jpg"), 0);

    draw(0);  // the tick's first frame: still where it fell from
    EXPECT_EQ(px(3 * W + B, 2 * H + 2), boulder);
    EXPECT_EQ(px(3 * W + B, 3 * H + 2), floor);

    second_frame();
    draw(0.5);
    EXPECT_EQ(px(3 * W + B, 2 * H + H / 2 - 2), floor) << "the top half of the old cell is free";
    EXPECT_EQ(px(3 * W + B, 2 * H + H / 2 + 1), boulder);
    EXPECT_EQ(px(3 * W + B, 3 * H + H / 2 - 2), boulder);
    EXPECT_EQ(px(3 * W + B, 3 * H + H / 2 + 1), floor) << "nor yet in the bottom half of the new";
}

TEST_F(SmoothScene, AWalkingPlayerIsHalfACellAlongAndPlainWithTheSettingOff)
{
    scene({
        "#######",
        "#P... #",
        "#######",
    });
    tick(2);
    ASSERT_EQ(game_get_map_title(game_world, 2, 1), OBJ_PLAYER);
    const probe player = at(id("gfx/player_new_blue.png"), 4), floor = at(id("gfx/farmland0003_small.jpg"), 0);
    second_frame();
    draw(0.5);
    // On the screen from column 1.5 to 2.5 of the level.
    EXPECT_NE(px(W + W / 2 - 2, H + 10).sheet, player.sheet);
    EXPECT_EQ(px(W + W / 2 + 1, H + 10).sheet, player.sheet);
    EXPECT_EQ(px(2 * W + W / 2 - 2, H + 10).sheet, player.sheet);
    EXPECT_EQ(px(2 * W + W / 2 + 1, H + 10), floor) << "the earth is dug, the player not there yet";

    smooth_stop();
    display_update(1, game_world.frame);
    EXPECT_EQ(px(W + W / 2 + 1, H + 10), floor);
    EXPECT_EQ(px(2 * W + 1, H + 10).sheet, player.sheet) << "without smooth motion it stands in its cell";
}

TEST_F(SmoothScene, ATeleportedPlayerIsNotDrawnAlongTheWay)
{
    scene({
        "###########",
        "#P0     1 #",
        "###########",
    });
    // The scene marks the teleporters; the level loader would list them.
    game_world.teleporters[0] = {2, 1, 0};
    game_world.teleporters[1] = {8, 1, 1};
    game_world.teleporters_num = 2;
    tick(2);
    int x = 0, y = 0;
    player_get_position(game_world, 0, &x, &y);
    ASSERT_GT(x, 4) << "the teleporter sent the player on";
    EXPECT_EQ(smooth_moves_count(), 0);
    const int sheet = id("gfx/player_new_blue.png");
    second_frame();
    for (double phase : {0.0, 0.25, 0.5, 0.75}) {
        draw(phase);
        for (int sx = 0; sx < 11 * W; sx += 3) {
            if (sx % W >= synthetic::GENERATOR_X - 2 && sx % W < synthetic::BASE_X - 3)
                continue;  // the teleporters' overlay band
            bool own_cell = sx >= x * W && sx < (x + 1) * W;
            EXPECT_EQ(px(sx, H + 10).sheet == sheet, own_cell) << "phase " << phase << " pixel " << sx;
        }
    }
}

}  // namespace
