// Game globals; see game.h.
#include "engine/game.h"

#include "engine/world.h"


// Stores the player count as given and reads two values from the caller's world.
void game_set_players_num(world &w, int n) { w.players_num = n; }
int game_get_level_diamonds(const world &w) { return w.diamonds; }
int game_get_level_number(const world &w) { return w.level; }
