// Placeholder bodies until this rule family is written.
#include "engine/rules.h"

void game_diamond_pickup(int p, int tx, int ty)
{
    (void)p;
    (void)tx;
    (void)ty;
}

void game_level_finish(int p)
{
    (void)p;
}
