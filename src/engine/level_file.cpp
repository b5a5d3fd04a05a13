// Placeholder bodies until this rule family is written.
#include "engine/level_file.h"

void game_level_read_params(FILE *f)
{
    (void)f;
}

void game_level_read_map(FILE *f)
{
    (void)f;
}
