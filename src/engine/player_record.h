// The player record itself, shared by the player files only. Everything else
// reaches the records through the functions of player.h.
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
    int key_up;
    int key_down;
    int key_right;
    int key_left;
    int key_dig;
    int can_move;
    int flash;
    int success;
    int dead;
    char name[64];
    int holds_object;
    int was_teleported;
    int bombs;
    int active_item;
    int key_next_item;
    int key_previous_item;
    int active_item_index;
    int diamonds[5];
    int bombrange;
    int max_active_bombs;
    int invulnerable;
};

extern player_record players[PLAYERS_MAX];

#endif
