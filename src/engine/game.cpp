// Game globals; see game.h.
#include "engine/game.h"

#include "engine/world.h"


void game_set_players_num(int n) { game_world.players_num = n; }
int game_get_level_diamonds() { return game_world.diamonds; }
int game_get_level_number() { return game_world.level; }
