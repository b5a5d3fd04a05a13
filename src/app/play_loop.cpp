// Placeholder: the play loop is written with the simulation.
#include "app/play_loop.h"

void game_play_level() {}
