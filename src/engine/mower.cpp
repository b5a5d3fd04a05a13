// Placeholder bodies until this rule family is written.
#include "engine/rules.h"

void player_pushes_object(int player, int x, int y, int dx, int dy, int distance, int code)
{
    (void)player;
    (void)x;
    (void)y;
    (void)dx;
    (void)dy;
    (void)distance;
    (void)code;
}
