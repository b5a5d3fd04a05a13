// The headless renderer: a level file read by the game's reader with the
// players placed as at a level start, the game's ticks up to a frame, and
// the korvadel-render program writing a picture.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "display/fixture.h"
#include "app/game_world.h"
#include "engine/game.h"
#include "engine/mappack.h"
#include "engine/menu_state.h"
#include "engine/player.h"
#include "engine/world.h"
#include "ui/playfield.h"

namespace {

const char *level_text =
    "leveldesigner=Test Person\n"
    "diamonds 4\n"
    "level 1\n"
    "############\n"
    "#E...*....E#\n"
    "#..........#\n"
    "#.   X    .#\n"
    "#E........E#\n"
    "#E.........#\n"
    "############\n";

class RenderTest : public DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        load();
        display_play_sound = [](int, int) {};
        dir.write("levels/somepack/level3.lev", level_text);
    }
    int count(int code)
    {
        int n = 0;
        for (int y = 0; y < game_world.level_h; y++)
            for (int x = 0; x < game_world.level_w; x++)
                n += game_world.map[x][y] == code;
        return n;
    }
};

}  // namespace

TEST_F(RenderTest, LevelFileIsPlacedLikeALevelStart)
{
    render_setup_game(VERSUS, 3, 0);
    std::string error;
    ASSERT_TRUE(render_load_level_file(dir.data_path("levels/somepack/level3.lev"), 7, &error)) << error;
    EXPECT_EQ(game_world.level_w, 12);
    EXPECT_EQ(game_world.level_h, 7);
    EXPECT_EQ(count(OBJ_PLAYER_DOOR), 3);
    EXPECT_EQ(count(OBJ_ENTRY), 0);
    EXPECT_EQ(game_world.level, 3);
    EXPECT_STREQ(getMappackName(getMenuMappackID()), "somepack");
    EXPECT_STREQ(get_leveldesigner(game_world), "Test Person");
    EXPECT_EQ(game_world.frame, 0);
    for (int p = 0; p < 3; p++) {
        int x, y;
        player_get_position(game_world, p, &x, &y);
        EXPECT_EQ(game_world.map[x][y], OBJ_PLAYER_DOOR) << "player " << p;
        EXPECT_EQ(player_get_id(game_world, x, y), p);
        double vx, vy;
        player_get_view_position(game_world, p, &vx, &vy);
        EXPECT_EQ(vx, 6.0);  // the views start in the middle of the level
        EXPECT_EQ(vy, 3.0);
    }
    EXPECT_EQ(player_get_dead(game_world, 3), 1);
}

TEST_F(RenderTest, MissingOrBrokenLevelsAreRefused)
{
    std::string error;
    EXPECT_FALSE(render_load_level_file(dir.data_path("levels/somepack/level9.lev"), 1, &error));
    EXPECT_NE(error.find("level9.lev"), std::string::npos);
    dir.write("levels/somepack/level4.lev", "diamonds 4\n");
    EXPECT_FALSE(render_load_level_file(dir.data_path("levels/somepack/level4.lev"), 1, &error));
    EXPECT_NE(error.find("no map"), std::string::npos);
}

TEST_F(RenderTest, SimulatedFramesOpenTheDoors)
{
    render_setup_game(COOP, 2, 0);
    std::string error;
    ASSERT_TRUE(render_load_level_file(dir.data_path("levels/somepack/level3.lev"), 3, &error)) << error;
    EXPECT_EQ(render_simulate_frames(40, nullptr), 0);
    EXPECT_EQ(game_world.frame, 40);
    EXPECT_EQ(count(OBJ_PLAYER_DOOR), 2);
    render_simulate_frames(90, nullptr);  // goes on from frame 40
    EXPECT_EQ(game_world.frame, 90);
    EXPECT_EQ(count(OBJ_PLAYER_DOOR), 0);
    EXPECT_EQ(count(OBJ_PLAYER), 2);
    // the views have glided from the middle onto the players
    for (int p = 0; p < 2; p++) {
        int x, y;
        double vx, vy;
        player_get_position(game_world, p, &x, &y);
        player_get_view_position(game_world, p, &vx, &vy);
        EXPECT_EQ(vx, x);
        EXPECT_EQ(vy, y);
    }
}

TEST_F(RenderTest, ALevelThatAlwaysStartsOverIsStillDrawn)
{
    // Standing players do not count during the freeze: nobody is left, the
    // level starts over and over, and the picture shows it as it stands.
    std::vector<std::string> rows = {"#####", "#P.*#", "#####"};
    static std::vector<std::string> *again;
    again = &rows;
    scene(rows);
    EXPECT_EQ(render_simulate_frames(10, [] { render_load_scene(*again, 10, "none"); }), -1);
    EXPECT_EQ(game_world.frame, 0);
    EXPECT_EQ(cell(1, 1), synthetic::probe({synthetic::CURTAIN, 0}));
}

TEST_F(RenderTest, TheProgramWritesAPicture)
{
    std::string tool = KORVADEL_RENDER_TOOL;
    std::string out = dir.root() + "/shot.png";
    std::string command = tool + " --level " + dir.data_path("levels/somepack/level3.lev") +
                          " --mode 4 --players 2 --frame 30 --size 200x150 --out " + out + " > /dev/null";
    ASSERT_EQ(system(command.c_str()), 0) << command;
    SDL_Surface *shot = render_load_rgb(out);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 200);
    EXPECT_EQ(shot->h, 150);
    SDL_FreeSurface(shot);
    // bad arguments are refused with the usage
    EXPECT_NE(system((tool + " --players 5 --level x --out y 2> /dev/null").c_str()), 0);
    EXPECT_NE(system((tool + " --out y 2> /dev/null").c_str()), 0);
}
