// The per-code trait table; see objects.h.
#include "engine/objects.h"

#include <cstddef>

// Answers questions about object codes from one constant table. Trait tests on codes 0 to 31 read
// an array filled from that table at compile time; larger codes such as 1001, and every name, go
// through a linear search. Each row carries its own code, so row order is free as long as no code
// appears twice: the array would keep the last such row, the search the first.
static constexpr object_info object_table[] = {
    {OBJ_BORDER, "OBJ_BORDER", '#', TRAIT_ROUNDED | TRAIT_BLAST_PROOF},
    {OBJ_FREE, "OBJ_FREE", ' ', 0},
    {OBJ_DIRT, "OBJ_DIRT", '.', 0},
    {OBJ_WALL, "OBJ_WALL", '=', TRAIT_ROUNDED},
    {OBJ_DIAMOND, "OBJ_DIAMOND", '*', TRAIT_ROUNDED | TRAIT_FALLS},
    {OBJ_BOULDER, "OBJ_BOULDER", 'O', TRAIT_ROUNDED | TRAIT_FALLS},
    {OBJ_ENTRY, "OBJ_ENTRY", 'E', 0},
    {OBJ_EXIT, "OBJ_EXIT", 'X', TRAIT_BLAST_PROOF},
    {OBJ_MONSTER_B, "OBJ_MONSTER_B", 'B', TRAIT_MONSTER},
    {OBJ_MONSTER_F, "OBJ_MONSTER_F", 'F', TRAIT_MONSTER},
    {OBJ_PLAYER, "OBJ_PLAYER", 0, TRAIT_PLAYER},
    {OBJ_MONSTER_M, "OBJ_MONSTER_M", 'M', TRAIT_MONSTER},
    {OBJ_MONSTER_SMALL_M, "OBJ_MONSTER_SMALL_M", 'm', TRAIT_MONSTER},
    {OBJ_DIAMOND_GENERATOR, "OBJ_DIAMOND_GENERATOR", 'G', 0},
    {OBJ_BOULDER_GENERATOR, "OBJ_BOULDER_GENERATOR", 'S', 0},
    {OBJ_MOWER, "OBJ_MOWER", 'R', 0},
    {OBJ_TELEPORTER, "OBJ_TELEPORTER", 0, 0},
    {OBJ_BOMB, "OBJ_BOMB", 0, 0},
    {OBJ_OUTSIDE, "OBJ_OUTSIDE", 'w', 0},
    {OBJ_FALLING_DIAMOND, "OBJ_FALLING_DIAMOND", 0, TRAIT_FALLS},
    {OBJ_EXPLOSION_1, "OBJ_EXPLOSION_1", 0, TRAIT_EXPLOSION},
    {OBJ_EXPLOSION_2, "OBJ_EXPLOSION_2", 0, TRAIT_EXPLOSION},
    {OBJ_FALLING_BOULDER, "OBJ_FALLING_BOULDER", 0, TRAIT_FALLS},
    {OBJ_PLAYER_DOOR, "OBJ_PLAYER_DOOR", 0, TRAIT_PLAYER | TRAIT_BLAST_PROOF},
    {OBJ_EXPLOSION_ITEM, "OBJ_EXPLOSION_ITEM", 0, TRAIT_EXPLOSION},
    {OBJ_ITEM_BOMBRANGE, "OBJ_ITEM_BOMBRANGE", 0, TRAIT_ITEM},
    {OBJ_ITEM_MAX_BOMBS, "OBJ_ITEM_MAX_BOMBS", 0, TRAIT_ITEM},
    {OBJ_ITEM_INVULNERABLE, "OBJ_ITEM_INVULNERABLE", 0, TRAIT_ITEM},
};

const object_info *object_lookup(int code)
{
    // Codes jump from 17 to 998, so a row's position cannot stand for its code.
    for (const object_info &row : object_table)
        if (row.code == code)
            return &row;
    return nullptr;
}

// The traits of the codes below 32 by code, made from the table (a blast
// asks for every cell it takes in).
struct small_traits {
    int of[32];
    // Zeroed first, so codes 18 to 31, which have no row, read as having no traits.
    constexpr small_traits() : of()
    {
        for (const object_info &row : object_table)
            if (row.code >= 0 && row.code < 32)
                of[row.code] = row.traits;
    }
};
static constexpr small_traits small_codes;

bool object_has(int code, int trait)
{
    // The cast makes a negative code huge, so -1 skips the array and the search finds no row.
    if ((unsigned)code < 32u)
        return (small_codes.of[code] & trait) != 0;
    const object_info *row = object_lookup(code);
    // With several flags in trait, one match is enough.
    return row != nullptr && (row->traits & trait) != 0;
}

const char *object_name(int code)
{
    const object_info *row = object_lookup(code);
    return row != nullptr ? row->name : "?";
}
