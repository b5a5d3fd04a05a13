// The image sheets of the playfield, status strip and boxes, loaded once,
// and the tile size (frame 0 of title_free).
#ifndef KORVADEL_SHEETS_H
#define KORVADEL_SHEETS_H

#include "platform/sdl_video.h"

extern sdl_sprite *title_free;
extern sdl_sprite *title_boulder;
extern sdl_sprite *title_player1;
extern sdl_sprite *title_player2;
extern sdl_sprite *title_player3;
extern sdl_sprite *title_player4;
extern sdl_sprite *title_explosion;
extern sdl_sprite *title_door;
extern sdl_sprite *title_curtain;
extern sdl_sprite *title_monsterdoubleleggy;
extern sdl_sprite *title_wall;
extern sdl_sprite *title_floor;
extern sdl_sprite *title_blue_explosion;
extern sdl_sprite *title_diamonds;
extern sdl_sprite *title_diamonds_small;
extern sdl_sprite *title_barrier;
extern sdl_sprite *title_grass;
extern sdl_sprite *title_textbox;
extern sdl_sprite *title_frame;
extern sdl_sprite *title_generator;
extern sdl_sprite *title_mower;
extern sdl_sprite *title_textframe;
extern sdl_sprite *title_bomb;
extern sdl_sprite *title_bomber_items;
extern sdl_sprite *title_bomber_items_small;
extern sdl_sprite *title_flash_player_hair;
extern sdl_sprite *title_bomb_lying;  // a bomb waiting to be picked up, unlit

// Start-up (and display_update when not yet done): loads every sheet.
// A missing sheet ends the process with "No such image <path>".
void display_load_titles();
// Counts every load of the sheets and every change of how they are drawn:
// pictures kept from the sheets are good while it stays the same.
int display_sheets_generation();
// Size of frame 0 of title_free: one world-grid cell on screen.
int get_tile_width();
int get_tile_height();

// The sheets in load order, with the grid each one is cut by.
#define DISPLAY_SHEETS 27
struct display_sheet {
    sdl_sprite **sprite;
    const char *file;
    int cols;
    int rows;
};
extern const display_sheet display_sheets[DISPLAY_SHEETS];

// Fully opaque frames are drawn as plain copies (1, the default) or blended
// like every other frame (0); both give the same picture. Applies to the
// sheets loaded now and later.
void display_set_opaque_copy(int enable);

#endif
