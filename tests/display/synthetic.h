// Synthetic sheets for the display tests: every frame of every sheet is one
// flat colour that names its sheet and frame, so a pixel read from the
// screen tells which frame was drawn there. The tile is 24 x 20 (not square,
// not the shipped 32) to catch sizes taken from the wrong place.
#ifndef KORVADEL_TEST_SYNTHETIC_H
#define KORVADEL_TEST_SYNTHETIC_H

#include <ostream>
#include <string>

#include "support/test_dirs.h"
#include "ui/sheets.h"

namespace synthetic {

const int TILE_W = 24, TILE_H = 20;      // title_free frame 0
const int GLYPH_W = 12, GLYPH_H = 14;    // the font
const int FRAME_W = 10, FRAME_H = 18;    // title_textframe pieces
const int BOX_W = 14, BOX_H = 12;        // title_textbox step and title_frame pieces
const int SMALL = 8;                     // status strip icons
const int FONT = DISPLAY_SHEETS;         // sheet id of the font (after the display sheets)

// Sheet ids: the place of each sheet in the load order.
enum sheet_ids {
    FREE, BOULDER, PLAYER1, PLAYER2, PLAYER3, PLAYER4, EXPLOSION, DOOR, CURTAIN, MONSTER,
    WALL, FLOOR, BLUE, DIAMONDS, DIAMONDS_SMALL, BARRIER, GRASS, TEXTBOX, FRAME, GENERATOR,
    MOWER, TEXTFRAME, BOMB, ITEMS, ITEMS_SMALL, HAIR, BOMB_LYING,
};

// The overlay sheets cover one band of columns of the tile only (the
// rest is transparent), so that the sheets under them stay visible:
//   hair overlay [0, 6), bombs, lit and lying, [6, 12), generator/teleporter [12, 18).
// Columns 18..23 show the base object (or the floor under it).
const int HAIR_X = 2, BOMB_X = 8, GENERATOR_X = 14, BASE_X = 21;

// Writes all 26 sheets and the font into data/gfx of dir. The font's space
// glyphs are blank.
void write_sheets(const scoped_data_dir &dir);
// Writes one sheet (by id) with a custom frame size.
void write_sheet(const scoped_data_dir &dir, int id, int frame_w, int frame_h);

// What the screen shows at a pixel: the sheet id and frame of the topmost
// frame drawn there, or sheet -1 where nothing was drawn (black).
struct probe {
    int sheet;
    int frame;
    bool operator==(const probe &o) const { return sheet == o.sheet && frame == o.frame; }
    bool operator!=(const probe &o) const { return !(*this == o); }
};
probe read(int x, int y);
std::string describe(const probe &p);
inline std::ostream &operator<<(std::ostream &out, const probe &p) { return out << describe(p); }

// The id of a display sheet by its file name ("gfx/door.jpg" -> 7).
int sheet_id(const char *file);

}  // namespace synthetic

#endif
