// Placeholder bodies until this rule family is written.
#include "engine/rules.h"

void game_gravity(int x, int y, int code)
{
    (void)x;
    (void)y;
    (void)code;
}

void game_generator(int x, int y, int code)
{
    (void)x;
    (void)y;
    (void)code;
}

int game_check_fall(int x, int y)
{
    (void)x;
    (void)y;
    return 0;
}
