// Placeholder: the playfield is written with the display.
#include "ui/playfield.h"

int blue_explosion_frame[4];

void display_player(int player, int frame, int x, int y, int w, int h)
{
    (void)player; (void)frame; (void)x; (void)y; (void)w; (void)h;
}
