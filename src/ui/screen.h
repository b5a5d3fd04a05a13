// One frame of play: the split-screen views, the level intro box, the flip.
#ifndef KORVADEL_SCREEN_H
#define KORVADEL_SCREEN_H

void display_update(int players, int frame);

#endif
