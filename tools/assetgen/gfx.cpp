// Every picture sheet of the game, drawn from code at 32 x 32 per tile:
// which sheet goes to which file, and the touches the families share. The
// sheets themselves are drawn in gfx_ground.cpp, gfx_objects.cpp,
// gfx_players.cpp, gfx_monsters.cpp, gfx_effects.cpp, gfx_bombs.cpp and
// gfx_boxes.cpp.
#include <cmath>

#include "assetgen.h"
#include "gfx_sheets.h"

// Produces the picture files by calling one drawing function per sheet and passing the canvas
// straight to a PNG or JPEG writer, and offers two small colour helpers to the drawing code. Here,
// mix blends each channel linearly and rounds, so 100 and 200 at t = 0.25 give 125; t should stay
// within 0 to 1, and the result is fully opaque whatever the inputs' alpha. Numbered drawings are
// first collected into a list, whose order fixes each frame's place in the sheet.
rgba mix(rgba a, rgba b, double t)
{
    auto m = [t](uint8_t x, uint8_t y) { return (uint8_t)std::lround(x + (y - x) * t); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// Draws width nested one-pixel rings, each one step further in. The side columns are drawn after
// the rows and so own the corners: both left corners end up hi, both right ones lo.
void bevel(canvas &c, int x, int y, int w, int h, rgba hi, rgba lo, int width)
{
    for (int k = 0; k < width; k++) {
        for (int i = x + k; i < x + w - k; i++) {
            c.set(i, y + k, hi);
            c.set(i, y + h - 1 - k, lo);
        }
        for (int j = y + k; j < y + h - k; j++) {
            c.set(x + k, j, hi);
            c.set(x + w - 1 - k, j, lo);
        }
    }
}

// Frames 0 to n - 1 of a drawing.
static std::vector<canvas> frames(int n, canvas (*draw)(int))
{
    std::vector<canvas> f;
    for (int i = 0; i < n; i++)
        f.push_back(draw(i));
    return f;
}

// The order sets the rows of both gem sheets.
static const int gem_ramps[5] = {R_CYAN, R_RED, R_GREEN, R_YELLOW, R_PURPLE};

// The gfx folder must already exist. Sheets that need transparency go out as PNG, because JPEG
// stores no alpha.
void write_graphics(const std::string &dir)
{
    const std::string g = dir + "/gfx/";
    write_jpeg(g + "empty.jpg", empty_sheet());
    write_png(g + "boulder.png", boulder_tile());
    static const char *const team_files[4] = {"player_new_blue.png", "player_new_red.png", "player_new_green.png", "player_new_yellow.png"};
    // The index t picks both the file name and the sheet, so the names must keep the team order.
    for (int t = 0; t < 4; t++)
        write_png(g + team_files[t], player_sheet(t));
    write_png(g + "player_new_flashhair.png", hair_sheet());
    write_png(g + "skybusterexplosion2.png", explosion_sheet());
    write_jpeg(g + "door.jpg", door_sheet());
    write_jpeg(g + "curtain.jpg", curtain_sheet());
    write_png(g + "monster_doubleleggy.png", monster_sheet());
    write_jpeg(g + "BrickGroutless0053_small.jpg", brick_tile());
    write_jpeg(g + "farmland0003_small.jpg", make_sheet(frames(4, floor_tile), 4));
    write_png(g + "BlueExplosion_small.png", blue_explosion_sheet());
    {
        std::vector<canvas> big, small;
        for (int colour = 0; colour < 5; colour++)
            for (int s = 0; s < 3; s++) {
                // Both sizes are filled in step, giving one row per colour and one column per s:
                // the red gem with s = 2 is frame 5, in row 1, column 2.
                big.push_back(gem(32, gem_ramps[colour], s));
                small.push_back(gem(16, gem_ramps[colour], s));
            }
        write_png(g + "diamonds.png", make_sheet(big, 3));
        write_png(g + "diamonds_small.png", make_sheet(small, 3));
    }
    write_jpeg(g + "BrickOldRounded0110_small.jpg", border_tile());
    write_png(g + "Groundplants0012.png", earth_tile());
    write_png(g + "grs2roch.png", rock_tiles());
    write_png(g + "frame3.png", frame_pieces());
    write_png(g + "generator_transparent.png", generator_sheet());
    write_png(g + "mower.png", make_sheet(frames(4, mower_frame), 1));
    write_png(g + "frame_text.png", textframe_pieces());
    write_png(g + "bomb.png", bomb_sheet());
    write_png(g + "bomb_lying.png", bomb_lying_sheet());
    write_png(g + "bomberitems.png", items_sheet(false));
    write_png(g + "bomberitems_small.png", items_sheet(true));
    write_jpeg(g + "gbg.jpg", background(), 85);
    write_font(g + "RocksFont.png");
    write_logo(g + "logo.png");
}
