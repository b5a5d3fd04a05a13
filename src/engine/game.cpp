// Game globals; see game.h.
#include "engine/game.h"

#include "engine/world.h"

int game_players_num = 1;
int game_mode_ID = 0;
int game_mappack_ID = 0;
int game_frame = 0;
int speedrun_set = 0;
int mappack_end_reaced = 0;

void game_set_players_num(int n) { game_players_num = n; }
int game_get_level_diamonds() { return game_diamonds; }
int game_get_level_number() { return game_level; }
