// The map characters' table; see level_chars.h.
#include "engine/level_format/level_chars.h"

#include "engine/objects.h"
#include "engine/rule_numbers.h"
#include "engine/world.h"

namespace {

// Monster headings as the loader sets them.
constexpr int16_t HEADING_RIGHT = 1;
// B and M start with this heading, F and m with HEADING_RIGHT.
constexpr int16_t HEADING_LEFT = 3;

} // namespace

// Character, name, base code and state, layer 3 and its state, traits;
// then the picture.
constexpr level_char level_chars[LEVEL_CHARS_NUM] = {
    {'#', "BORDER", OBJ_BORDER, 0, 0, 0, 0, {LEVEL_SHEET_BARRIER, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {' ', "EMPTY FLOOR", OBJ_FREE, 0, 0, 0, 0, {LEVEL_SHEET_FLOOR, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'.', "EARTH", OBJ_DIRT, 0, 0, 0, 0, {LEVEL_SHEET_GRASS, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'=', "BRICK WALL", OBJ_WALL, 0, 0, 0, 0, {LEVEL_SHEET_WALL, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'*', "DIAMOND", OBJ_DIAMOND, 0, 0, 0, LEVEL_CHAR_COLOUR,
     {LEVEL_SHEET_DIAMONDS, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'O', "BOULDER", OBJ_BOULDER, 0, 0, 0, 0, {LEVEL_SHEET_BOULDER, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'E', "ENTRY", OBJ_ENTRY, 0, 0, 0, LEVEL_CHAR_ENTRY, {LEVEL_SHEET_DOOR, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'X', "EXIT", OBJ_EXIT, 0, 0, 0, LEVEL_CHAR_EXIT,
     {LEVEL_SHEET_BLUE_EXPLOSION, 6, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'B', "MONSTER, BURSTS INTO DIAMONDS", OBJ_MONSTER_B, HEADING_LEFT, 0, 0, 0,
     {LEVEL_SHEET_MONSTER, 10, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'F', "MONSTER, BURSTS INTO NOTHING", OBJ_MONSTER_F, HEADING_RIGHT, 0, 0, 0,
     {LEVEL_SHEET_MONSTER, 7, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'M', "MUMBLER", OBJ_MONSTER_M, HEADING_LEFT, 0, 0, 0,
     {LEVEL_SHEET_MONSTER, 4, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'m', "SMALL MUMBLER", OBJ_MONSTER_SMALL_M, HEADING_RIGHT, 0, 0, 0,
     {LEVEL_SHEET_MONSTER, 4, LEVEL_SHEET_NONE, 0, 'S', 4, 16}},
    {'G', "DIAMOND GENERATOR", OBJ_DIAMOND_GENERATOR, 0, 0, 0, LEVEL_CHAR_STOCK,
     {LEVEL_SHEET_DIAMONDS, 0, LEVEL_SHEET_GENERATOR, 1, 0, 0, 0}},
    {'S', "BOULDER GENERATOR", OBJ_BOULDER_GENERATOR, 0, 0, 0, LEVEL_CHAR_STOCK,
     {LEVEL_SHEET_BOULDER, 0, LEVEL_SHEET_GENERATOR, 1, 0, 0, 0}},
    {'R', "MOWER", OBJ_MOWER, 0, 0, 0, LEVEL_CHAR_MOWER,
     {LEVEL_SHEET_MOWER, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'i', "BOMB TO PICK UP", OBJ_FREE, 0, OBJ_BOMB, 0, LEVEL_CHAR_BOMB,
     {LEVEL_SHEET_BOMB, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'I', "LIT BOMB", OBJ_OUTSIDE, 0, OBJ_BOMB, 1, LEVEL_CHAR_BOMB,
     {LEVEL_SHEET_BOMB, 4, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'w', "NOTHING", OBJ_OUTSIDE, 0, 0, 0, 0, {LEVEL_SHEET_OUTSIDE, 0, LEVEL_SHEET_NONE, 0, 0, 0, 0}},
    {'0', "TELEPORTER 0, PARTNER 1", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '0', 1, 8}},
    {'1', "TELEPORTER 1, PARTNER 0", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '1', 1, 8}},
    {'2', "TELEPORTER 2, PARTNER 3", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '2', 1, 8}},
    {'3', "TELEPORTER 3, PARTNER 2", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '3', 1, 8}},
    {'4', "TELEPORTER 4, PARTNER 5", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '4', 1, 8}},
    {'5', "TELEPORTER 5, PARTNER 4", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '5', 1, 8}},
    {'6', "TELEPORTER 6, PARTNER 7", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '6', 1, 8}},
    {'7', "TELEPORTER 7, PARTNER 6", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '7', 1, 8}},
    {'8', "TELEPORTER 8, PARTNER 9", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '8', 1, 8}},
    {'9', "TELEPORTER 9, PARTNER 8", OBJ_FREE, 0, 0, 0, LEVEL_CHAR_TELEPORTER,
     {LEVEL_SHEET_GENERATOR, 4, LEVEL_SHEET_NONE, 0, '9', 1, 8}},
};

namespace {

// Every byte's slot in the table, -1 for bytes the format does not know.
struct byte_slots {
    // Signed, so that -1 fits beside the indices 0 to 27; an int8_t has room for indices up to
    // 127.
    int8_t slot[256];
};

// Turns the table around at compile time, from slot to character into character to slot, so that a
// lookup is one array read instead of a search.
constexpr byte_slots make_slots()
{
    // The braces zero the slots, and 0 is the slot of '#', so unknown bytes need the explicit -1
    // that follows.
    byte_slots s{};
    for (int b = 0; b < 256; b++)
        s.slot[b] = -1;
    // The cast keeps a byte above 127 from becoming a negative index where char is signed. 'E' is
    // the seventh row and gets slot 6. If a character stood in two rows, the later row would win.
    for (int i = 0; i < LEVEL_CHARS_NUM; i++)
        s.slot[(unsigned char)level_chars[i].c] = (int8_t)i;
    return s;
}

constexpr byte_slots slots = make_slots();

// Flattens the table into one cell per byte value, with the trait tests already done. Bytes
// without a slot keep the zeros of the initialiser.
constexpr level_byte_cells make_cells()
{
    level_byte_cells cells{};
    for (int b = 0; b < 256; b++) {
        const int i = slots.slot[b];
        if (i < 0)
            continue;  // border: what the cleared grid holds
        const level_char &e = level_chars[i];
        // The values go in by position and must follow the field order of level_cell. The last two
        // split the traits: '*' gets colour 1 and more 0, 'G' gets colour 0 and more 1, and '#'
        // gets 0 for both.
        cells.of[b] = {e.code,
                       e.state,
                       e.traits,
                       e.layer3,
                       e.state_layer3,
                       (uint8_t)((e.traits & LEVEL_CHAR_COLOUR) != 0),
                       (uint8_t)((e.traits & ~LEVEL_CHAR_COLOUR) != 0)};
    }
    return cells;
}

} // namespace

// The extern declaration in the header gives this external linkage although it is constexpr. It is
// a compile-time constant, so initialisers in other files can read it whatever order they run in.
constexpr level_byte_cells level_cells = make_cells();

// The pointer leads into the static table: it stays valid for the whole run and is not the
// caller's to free.
const level_char *level_char_of(char c)
{
    const int i = slots.slot[(unsigned char)c];
    return i < 0 ? nullptr : &level_chars[i];
}

int level_char_index(char c)
{
    return slots.slot[(unsigned char)c];
}

// Case counts: 'm' and 'M' both stay as they are, while 'x' becomes '#'.
char level_char_known(char c)
{
    return slots.slot[(unsigned char)c] < 0 ? '#' : c;
}

// x and y index the grids directly, so they must lie inside them. Layers 2 and 3, the stock and
// the holder are written only when a trait asks for it; what the cell held there before otherwise
// stays, so the cell should start out cleared.
void level_char_put(world &w, int x, int y, char c, int colour)
{
    const level_cell &e = level_cell_of(c);
    // Without this return an unknown character would write its zeroed cell over the code and state
    // already there.
    if (slots.slot[(unsigned char)c] < 0)
        return;
    w.map[x][y] = e.code;
    // colour counts only for a character with the colour trait; for the others the argument is
    // ignored and the table's state is used.
    w.map_state[x][y] = (e.traits & LEVEL_CHAR_COLOUR) ? colour : e.state;
    // The digit itself becomes the layer 2 state, '7' giving 7, while the base layer gets the
    // row's OBJ_FREE.
    if (e.traits & LEVEL_CHAR_TELEPORTER) {
        w.map_layer2[x][y] = OBJ_TELEPORTER;
        w.map_state_layer2[x][y] = c - '0';
    }
    // Both bomb characters put OBJ_BOMB here and differ in the rest: 'i' lies on OBJ_FREE with
    // state 0, 'I' on OBJ_OUTSIDE with state 1.
    if (e.traits & LEVEL_CHAR_BOMB) {
        w.map_layer3[x][y] = e.layer3;
        w.map_state_layer3[x][y] = e.state_layer3;
    }
    if (e.traits & LEVEL_CHAR_STOCK)
        w.map_generate_amount[x][y] = GENERATOR_STOCK;
    if (e.traits & LEVEL_CHAR_MOWER)
        w.map_object_hold_by_player[x][y] = MOWER_FREE;
}

// None of these characters is in level_chars, so a drawn map can mix both sets without a clash. A
// new row must keep it so, and needs LEVEL_DRAWN_CODES_NUM raised.
const level_drawn_code level_drawn_codes[LEVEL_DRAWN_CODES_NUM] = {
    {'+', OBJ_FALLING_DIAMOND},  {'o', OBJ_FALLING_BOULDER}, {'$', OBJ_EXPLOSION_1},
    {'%', OBJ_EXPLOSION_2},      {'?', OBJ_EXPLOSION_ITEM},  {'r', OBJ_ITEM_BOMBRANGE},
    {'n', OBJ_ITEM_MAX_BOMBS},   {'v', OBJ_ITEM_INVULNERABLE},
};

// Knows only the drawn set: 'o' gives OBJ_FALLING_BOULDER, but 'O' gives -1 because it belongs to
// level_chars.
int level_drawn_code_of(char c)
{
    for (const level_drawn_code &d : level_drawn_codes)
        if (d.c == c)
            return d.code;
    return -1;
}

char level_drawn_char_of(int code)
{
    for (const level_drawn_code &d : level_drawn_codes)
        if (d.code == code)
            return d.c;
    // 0 can stand for "none" because no row uses the null character.
    return 0;
}

char level_char_of_code(int code)
{
    // Several rows share a base code, and the first match wins. Teleporters and 'i' have OBJ_FREE
    // like the empty floor, and 'I' has OBJ_OUTSIDE like 'w'. As 'I' comes before 'w' in the
    // table, OBJ_OUTSIDE would give a lit bomb without the trait test.
    for (const level_char &e : level_chars)
        if (e.code == code && (e.traits & (LEVEL_CHAR_TELEPORTER | LEVEL_CHAR_BOMB)) == 0)
            return e.c;
    return 0;
}
