// Object codes of the world grid and a table of their traits, one row per
// code, so rules ask "does it roll?" instead of comparing codes everywhere.
#ifndef KORVADEL_OBJECTS_H
#define KORVADEL_OBJECTS_H

enum object_code {
    OBJ_BORDER = 0,
    OBJ_FREE = 1,
    OBJ_DIRT = 2,
    OBJ_WALL = 3,
    OBJ_DIAMOND = 4,
    OBJ_BOULDER = 5,
    OBJ_ENTRY = 6,
    OBJ_EXIT = 7,
    OBJ_MONSTER_B = 8,
    OBJ_MONSTER_F = 9,
    OBJ_PLAYER = 10,
    OBJ_MONSTER_M = 11,
    OBJ_MONSTER_SMALL_M = 12,
    OBJ_DIAMOND_GENERATOR = 13,
    OBJ_BOULDER_GENERATOR = 14,
    OBJ_MOWER = 15,
    OBJ_TELEPORTER = 16,
    OBJ_BOMB = 17,
    OBJ_OUTSIDE = 998,
    OBJ_FALLING_DIAMOND = 1000,
    OBJ_EXPLOSION_1 = 1001,
    OBJ_EXPLOSION_2 = 1002,
    OBJ_FALLING_BOULDER = 1003,
    OBJ_PLAYER_DOOR = 1004,
    OBJ_EXPLOSION_ITEM = 1005,
    OBJ_ITEM_BOMBRANGE = 2000,
    OBJ_ITEM_MAX_BOMBS = 2001,
    OBJ_ITEM_INVULNERABLE = 2002,
};

// Game mode ids, in the order of the menu's mode list.
enum game_mode_id {
    VERSUS = 0,
    COOP = 1,
    SPEEDRUN = 2,
    RACE = 3,
    BOMBERDASH = 4,
};

// Trait flags of an object code.
enum object_trait {
    TRAIT_ROUNDED = 1 << 0,     // things roll off it (walls, border, resting diamonds and boulders)
    TRAIT_FALLS = 1 << 1,       // gravity moves it (diamonds and boulders, both forms)
    TRAIT_MONSTER = 1 << 2,     // one of the four monster kinds
    TRAIT_ITEM = 1 << 3,        // a BOMBERDASH item lying in the level
    TRAIT_EXPLOSION = 1 << 4,   // a transient explosion code
    TRAIT_BLAST_PROOF = 1 << 5, // a blast leaves it untouched (border, exit, door)
    TRAIT_PLAYER = 1 << 6,      // a living player or a player's door
};

struct object_info {
    int code;
    const char *name;  // e.g. "OBJ_BORDER"
    char level_char;   // the level file character that makes it, 0 for none
    int traits;
};

// The row of code, or nullptr for a code that is not an object.
const object_info *object_lookup(int code);

// Trait test; codes without a row have no traits.
bool object_has(int code, int trait);

// The object's name, "?" for unknown codes.
const char *object_name(int code);

#endif
