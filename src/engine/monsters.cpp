// Placeholder bodies until this rule family is written.
#include "engine/rules.h"

int monster_AI_disabled[100];

void game_monster_bf(int x, int y, int code)
{
    (void)x;
    (void)y;
    (void)code;
}

void game_monster_m(int x, int y, int code)
{
    (void)x;
    (void)y;
    (void)code;
}

void monster_move(int x, int y, int kind, int turn)
{
    (void)x;
    (void)y;
    (void)kind;
    (void)turn;
}

void switch_AI(int code)
{
    (void)code;
}

int monster_frame(int x, int y, int frame, int block, int frames, int row)
{
    (void)x;
    (void)y;
    (void)frame;
    (void)block;
    (void)frames;
    (void)row;
    return 0;
}
