// Placeholder bodies until this rule family is written.
#include "engine/rules.h"

void teleport_object(int x, int y)
{
    (void)x;
    (void)y;
}
