// Placeholder bodies until this rule family is written.
#include "engine/level_start.h"

void game_level_load_relative(int step)
{
    (void)step;
}

void game_level_load_next()
{
}

void game_level_reload()
{
}
