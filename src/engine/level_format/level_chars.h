// The map characters of a level file: for each one its object code, the
// name the editor lists it by, the picture it is shown with, and what it
// puts into a cell. The loader, the editor, the checker, the renderer and
// the test scenarios all read characters through this table.
#ifndef KORVADEL_LEVEL_CHARS_H
#define KORVADEL_LEVEL_CHARS_H

#include <cstdint>

struct world;

// What a character does besides its base code and state.
enum level_char_trait : uint8_t {
    LEVEL_CHAR_ENTRY = 1,       // counts as an entry
    LEVEL_CHAR_EXIT = 2,        // counts as an exit
    LEVEL_CHAR_TELEPORTER = 4,  // layer 2 teleporter, state = the digit; a record is appended
    LEVEL_CHAR_COLOUR = 8,      // the state is a diamond's colour, drawn by the loader
    LEVEL_CHAR_STOCK = 16,      // a generator's full stock
    LEVEL_CHAR_MOWER = 32,      // a mower held by nobody
    LEVEL_CHAR_BOMB = 64,       // layer 3 bomb, its fuse in state_layer3
};

// The sheets a character's picture is taken from (the editor has the
// pictures; the engine only names them).
enum level_sheet : uint8_t {
    LEVEL_SHEET_NONE,        // nothing drawn
    LEVEL_SHEET_OUTSIDE,     // not there: a dark hatch, no floor
    LEVEL_SHEET_BARRIER,     // the border, no floor under it
    LEVEL_SHEET_FLOOR,       // empty floor
    LEVEL_SHEET_GRASS,
    LEVEL_SHEET_WALL,
    LEVEL_SHEET_DIAMONDS,
    LEVEL_SHEET_BOULDER,
    LEVEL_SHEET_DOOR,
    LEVEL_SHEET_BLUE_EXPLOSION,
    LEVEL_SHEET_MONSTER,
    LEVEL_SHEET_GENERATOR,
    LEVEL_SHEET_MOWER,
    LEVEL_SHEET_BOMB,
};

// A character's picture on a 32 x 32 tile: the floor (unless the sheet is
// the outside or the barrier), the sheet's frame, a second frame over it,
// and a glyph of the game's font in a colour set at (mark_at, mark_at).
struct level_sprite {
    level_sheet sheet;
    uint8_t frame;
    level_sheet over;
    uint8_t over_frame;
    char mark;
    uint8_t mark_set;
    uint8_t mark_at;
};

struct level_char {
    char c;
    const char *name;      // as the editor lists it
    int16_t code;          // the base layer
    int16_t state;         // the base state
    uint8_t layer3;        // OBJ_BOMB or 0
    uint8_t state_layer3;  // the bomb's fuse
    uint8_t traits;        // level_char_trait bits
    level_sprite sprite;
};

// Every character a level file knows, in the editor's palette order.
#define LEVEL_CHARS_NUM 28
extern const level_char level_chars[LEVEL_CHARS_NUM];

// What the loader puts into a cell for each byte of a map row: a byte the
// format does not know leaves the cell border, as the cleared grid holds.
struct level_cell {
    int16_t code;
    int16_t state;
    uint8_t traits;
    uint8_t layer3;
    uint8_t state_layer3;
    uint8_t colour;  // 1: the loader draws the state (traits has LEVEL_CHAR_COLOUR)
    uint8_t more;    // 1: traits has anything besides the colour
};
struct level_byte_cells {
    level_cell of[256];
};
extern const level_byte_cells level_cells;
inline const level_cell &level_cell_of(char c) { return level_cells.of[(unsigned char)c]; }

// The entry of a map character; nullptr for one the format does not know
// (which the loader leaves border).
const level_char *level_char_of(char c);
// The index in level_chars of a map character, -1 for an unknown one.
int level_char_index(char c);

// The map character the editor keeps for a file's character: a known one
// stays, any other becomes '#' as the loader makes it border.
char level_char_known(char c);

// Puts character c into cell (x, y) of w the way the loader does: base code
// and state, layer 2 for a digit, layer 3 for a bomb, a generator's stock
// and a mower's holder. A diamond gets colour (the loader draws it). No
// teleporter record is appended and nothing is counted; an unknown
// character writes nothing.
void level_char_put(world &w, int x, int y, char c, int colour = 0);

// A drawn map besides a level file: the characters the test scenarios
// and the level dumps use for the objects a level file cannot hold.
struct level_drawn_code {
    char c;
    int16_t code;
};
#define LEVEL_DRAWN_CODES_NUM 8
extern const level_drawn_code level_drawn_codes[LEVEL_DRAWN_CODES_NUM];
// The code of a drawn character, -1 when it draws none.
int level_drawn_code_of(char c);
// The drawn character of a code, 0 when it has none.
char level_drawn_char_of(int code);

// The file character of a base code standing alone (no teleporter or bomb
// with it), 0 for a code no level file holds.
char level_char_of_code(int code);

#endif
