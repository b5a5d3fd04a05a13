// Placeholder: the sheets table is written with the display.
#include "ui/sheets.h"

sdl_sprite *title_free;
sdl_sprite *title_boulder;
sdl_sprite *title_player1;
sdl_sprite *title_player2;
sdl_sprite *title_player3;
sdl_sprite *title_player4;
sdl_sprite *title_explosion;
sdl_sprite *title_door;
sdl_sprite *title_curtain;
sdl_sprite *title_monsterdoubleleggy;
sdl_sprite *title_wall;
sdl_sprite *title_floor;
sdl_sprite *title_blue_explosion;
sdl_sprite *title_diamonds;
sdl_sprite *title_diamonds_small;
sdl_sprite *title_barrier;
sdl_sprite *title_grass;
sdl_sprite *title_textbox;
sdl_sprite *title_frame;
sdl_sprite *title_generator;
sdl_sprite *title_mower;
sdl_sprite *title_textframe;
sdl_sprite *title_bomb;
sdl_sprite *title_bomber_items;
sdl_sprite *title_bomber_items_small;
sdl_sprite *title_flash_player_hair;

void display_load_titles() { title_free = sdl_sprite_load("gfx/empty.jpg", 4, 1); }
int get_tile_width() { return sdl_sprite_width(title_free); }
int get_tile_height() { return sdl_sprite_height(title_free); }
