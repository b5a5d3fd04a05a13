// The image sheets of the playfield, the status strip and the boxes: loaded
// once, in a fixed order, and kept for the whole run. Frame 0 of title_free
// sets the tile size of the game.
#include "ui/sheets.h"

// Holds one global pointer per image sheet, filled through a table whose rows carry the pointer's
// address, the file and the grid it is cut by, so loading and restyling are plain loops over that
// table. The pointers stay null until display_load_titles runs; the tile size getters trigger it
// themselves, while other users need it done first. A generation counter moves with each load or
// change of drawing mode, and code that keeps pictures or measurements made from the sheets
// compares it to know when to redo them.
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
sdl_sprite *title_bomb_lying;

// Load order matters: the first missing file is the one reported.
const display_sheet display_sheets[DISPLAY_SHEETS] = {
    {&title_free, "gfx/empty.jpg", 4, 1},
    {&title_boulder, "gfx/boulder.png", 1, 1},
    {&title_player1, "gfx/player_new_blue.png", 3, 4},
    {&title_player2, "gfx/player_new_red.png", 3, 4},
    {&title_player3, "gfx/player_new_green.png", 3, 4},
    {&title_player4, "gfx/player_new_yellow.png", 3, 4},
    {&title_explosion, "gfx/skybusterexplosion2.png", 20, 1},
    {&title_door, "gfx/door.jpg", 2, 1},
    {&title_curtain, "gfx/curtain.jpg", 4, 1},
    {&title_monsterdoubleleggy, "gfx/monster_doubleleggy.png", 12, 8},
    {&title_wall, "gfx/BrickGroutless0053_small.jpg", 1, 1},
    {&title_floor, "gfx/farmland0003_small.jpg", 4, 1},
    {&title_blue_explosion, "gfx/BlueExplosion_small.png", 12, 1},
    {&title_diamonds, "gfx/diamonds.png", 3, 5},
    {&title_diamonds_small, "gfx/diamonds_small.png", 3, 5},
    {&title_barrier, "gfx/BrickOldRounded0110_small.jpg", 1, 1},
    {&title_grass, "gfx/Groundplants0012.png", 1, 1},
    {&title_textbox, "gfx/grs2roch.png", 15, 1},
    {&title_frame, "gfx/frame3.png", 3, 3},
    {&title_generator, "gfx/generator_transparent.png", 12, 1},
    {&title_mower, "gfx/mower.png", 1, 4},
    {&title_textframe, "gfx/frame_text.png", 3, 1},
    {&title_bomb, "gfx/bomb.png", 6, 1},
    {&title_bomber_items, "gfx/bomberitems.png", 7, 1},
    {&title_bomber_items_small, "gfx/bomberitems_small.png", 7, 1},
    {&title_flash_player_hair, "gfx/player_new_flashhair.png", 3, 4},
    {&title_bomb_lying, "gfx/bomb_lying.png", 1, 1},
};

static int display_opaque_copy = 1;
// Only a difference matters, not the value: the status strips store it in their keys, and their
// column cache starts at -1 so that even 0 counts as new.
static int sheets_generation = 0;

int display_sheets_generation() { return sheets_generation; }

void display_load_titles()
{
    sheets_generation++;
    for (const display_sheet &sheet : display_sheets) {
        // A second load (tests, a reload of the art) replaces the old sheet.
        sdl_sprite_free(*sheet.sprite);
        *sheet.sprite = nullptr;
    }
    // Runs as a second pass, so every old sheet is released and its pointer null before the first
    // new one is loaded.
    for (const display_sheet &sheet : display_sheets) {
        *sheet.sprite = sdl_sprite_load(sheet.file, sheet.cols, sheet.rows);
        // Carries over a mode chosen before this load, which had no sprite to act on then.
        sdl_sprite_set_opaque_copy(*sheet.sprite, display_opaque_copy);
    }
}

void display_set_opaque_copy(int enable)
{
    // Any nonzero value becomes 1, so 5 is stored as 1.
    display_opaque_copy = enable ? 1 : 0;
    // Goes up even when the mode is unchanged; the cost is one redraw of the kept strips.
    sheets_generation++;
    for (const display_sheet &sheet : display_sheets)
        if (*sheet.sprite != nullptr)
            sdl_sprite_set_opaque_copy(*sheet.sprite, display_opaque_copy);
}

int get_tile_width()
{
    // title_free stands for the whole set here, being the first row loaded.
    if (title_free == nullptr)
        display_load_titles();
    return sdl_sprite_width(title_free);
}

int get_tile_height()
{
    if (title_free == nullptr)
        display_load_titles();
    return sdl_sprite_height(title_free);
}
