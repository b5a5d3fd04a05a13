// Placeholder bodies until this rule family is written.
#include "engine/rules.h"

int tmpitemlist[5];

void game_explosion(int x0, int y0, int kind, int range)
{
    (void)x0;
    (void)y0;
    (void)kind;
    (void)range;
}

int game_count_lit_bombs(int p)
{
    (void)p;
    return 0;
}

void game_bomb_lay(int p, int x, int y, int dig, int lit_bombs, int tx, int ty)
{
    (void)p;
    (void)x;
    (void)y;
    (void)dig;
    (void)lit_bombs;
    (void)tx;
    (void)ty;
}

void game_bomb_pickup(int p, int tx, int ty)
{
    (void)p;
    (void)tx;
    (void)ty;
}

void game_bomb_pass()
{
}

void game_explosion_item_pick(int x, int y)
{
    (void)x;
    (void)y;
}
