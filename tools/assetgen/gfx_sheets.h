// The picture sheets, family by family: what one family's file draws and
// another's uses, and the touches they share.
#ifndef ASSETGEN_GFX_SHEETS_H
#define ASSETGEN_GFX_SHEETS_H

#include <vector>

#include "canvas.h"

const double PI = 3.14159265358979323846;
// A tile's side in pixels.
const int T = 32;

// gfx.cpp
rgba mix(rgba a, rgba b, double t);
// Bevel a rectangle: highlight on the top and left, shadow on the bottom and right.
void bevel(canvas &c, int x, int y, int w, int h, rgba hi, rgba lo, int width = 1);

// gfx_ground.cpp; flash 0 is the plain floor, 1 to 3 the flash of a finished
// level fading.
canvas floor_tile(int flash);
canvas earth_tile();
canvas brick_tile();
canvas border_tile();
canvas rock_tiles();
canvas empty_sheet();
canvas background();

// gfx_objects.cpp
canvas boulder_tile();
// A diamond of size x size pixels in a ramp of the palette; sparkle 0..2.
canvas gem(int size, int ramp, int sparkle);
canvas door_sheet();
canvas curtain_sheet();
canvas generator_sheet();
canvas mower_frame(int facing);

// gfx_players.cpp; team 0..3.
canvas player_sheet(int team);
canvas hair_sheet();

// gfx_monsters.cpp
canvas monster_sheet();

// gfx_effects.cpp
canvas explosion_sheet();
canvas blue_explosion_sheet();

// gfx_bombs.cpp
canvas bomb_sheet();
canvas bomb_lying_sheet();
canvas items_sheet(bool small);

// gfx_boxes.cpp
canvas frame_pieces();
canvas textframe_pieces();

#endif
