// Game globals; see game.h.
#include "engine/game.h"

#include "engine/world.h"

// These globals are references into game_world, not copies, so a write through either name shows
// at once in the other.
int &game_players_num = game_world.players_num;
int &game_mode_ID = game_world.mode_ID;
int &game_mappack_ID = game_world.mappack_ID;
int &game_frame = game_world.frame;
int &speedrun_set = game_world.speedrun_set;
int &mappack_end_reaced = game_world.mappack_end_reaced;

void game_set_players_num(int n) { game_players_num = n; }
int game_get_level_diamonds() { return game_diamonds; }
int game_get_level_number() { return game_level; }
