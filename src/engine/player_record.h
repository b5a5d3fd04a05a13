// The player records. A record's game state lives in the world (every world
// has its own four); the key bindings and the names are the players' own
// settings, one set for the process. Everything else reaches the records
// through the functions of player.h.
#ifndef KORVADEL_PLAYER_RECORD_H
#define KORVADEL_PLAYER_RECORD_H

#include "engine/player.h"

struct player_record {
    int score;
    int total_score;
    int x;
    int y;
    double view_x;
    double view_y;
    int dir;
    int dig;
    int can_move;
    int flash;
    int success;
    int dead;
    int holds_object;
    int was_teleported;
    int bombs;
    int active_item;
    int active_item_index;
    int diamonds[5];
    int bombrange;
    int max_active_bombs;
    int invulnerable;
};

struct player_binding {
    int key_up;
    int key_down;
    int key_right;
    int key_left;
    int key_dig;
    int key_next_item;
    int key_previous_item;
    char name[64];
};

// The process's bindings.
extern player_binding player_bindings[PLAYERS_MAX];

#endif
