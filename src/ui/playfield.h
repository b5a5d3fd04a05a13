// One player's view of the playfield with its status strip.
#ifndef KORVADEL_PLAYFIELD_H
#define KORVADEL_PLAYFIELD_H

// Exit animation frame per viewing player; 0 while that player's exit is shut.
extern int blue_explosion_frame[4];

// display_update, once per player and frame: the cells around the player
// inside (x, y, w, h), then the status strip, the name and the held item.
void display_player(int player, int frame, int x, int y, int w, int h);

// True while the level-start curtain still hides cell (cx, cy) at frame.
int display_cell_hidden(int cx, int cy, int frame);

// Clamps the view centre (px, py), in pixels, so that a w x h view stays
// inside a level of mw x mh cells of tw x th pixels (top-left first when the
// level is smaller than the view).
void display_place_view(int *px, int *py, int w, int h, int mw, int mh, int tw, int th);

// The two sounds of the view go through here (play_sound in the game; tests
// put a recorder in).
extern void (*display_play_sound)(int id, int channel);

#endif
