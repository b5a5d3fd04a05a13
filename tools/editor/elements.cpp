// The palette's elements; see elements.h.
#include "elements.h"

// Lists the map characters with their names; a position in this table is also the tile id that
// gfx.cpp draws, with '#' at 0 serving there for unknown characters. A new entry needs
// ELEMENTS_NUM raised, and TILE_IDS with it, since four more diamond tiles follow the elements.
const element_info elements[ELEMENTS_NUM] = {
    {'#', "BORDER"},
    {' ', "EMPTY FLOOR"},
    {'.', "EARTH"},
    {'=', "BRICK WALL"},
    {'*', "DIAMOND"},
    {'O', "BOULDER"},
    {'E', "ENTRY"},
    {'X', "EXIT"},
    {'B', "MONSTER, BURSTS INTO DIAMONDS"},
    {'F', "MONSTER, BURSTS INTO NOTHING"},
    {'M', "MUMBLER"},
    {'m', "SMALL MUMBLER"},
    {'G', "DIAMOND GENERATOR"},
    {'S', "BOULDER GENERATOR"},
    {'R', "MOWER"},
    {'i', "BOMB TO PICK UP"},
    {'I', "LIT BOMB"},
    {'w', "NOTHING"},
    {'0', "TELEPORTER 0, PARTNER 1"},
    {'1', "TELEPORTER 1, PARTNER 0"},
    {'2', "TELEPORTER 2, PARTNER 3"},
    {'3', "TELEPORTER 3, PARTNER 2"},
    {'4', "TELEPORTER 4, PARTNER 5"},
    {'5', "TELEPORTER 5, PARTNER 4"},
    {'6', "TELEPORTER 6, PARTNER 7"},
    {'7', "TELEPORTER 7, PARTNER 6"},
    {'8', "TELEPORTER 8, PARTNER 9"},
    {'9', "TELEPORTER 9, PARTNER 8"},
};

const element_info *element_of_char(char c)
{
    // The result points into the static table, so it stays valid and must not be freed.
    for (const element_info &e : elements)
        if (e.c == c)
            return &e;
    return nullptr;
}
