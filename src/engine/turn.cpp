// Placeholder bodies until this rule family is written.
#include "engine/rules.h"

int game_player_turn(int x, int y)
{
    (void)x;
    (void)y;
    return 0;
}
