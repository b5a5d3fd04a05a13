// One player's view of the playfield with its status strip.
#ifndef KORVADEL_PLAYFIELD_H
#define KORVADEL_PLAYFIELD_H

extern int blue_explosion_frame[4];

void display_player(int player, int frame, int x, int y, int w, int h);

#endif
