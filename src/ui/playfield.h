// One player's view of the playfield with its status strip.
#ifndef KORVADEL_PLAYFIELD_H
#define KORVADEL_PLAYFIELD_H

// Exit animation frame per viewing player; 0 while that player's exit is shut.
extern int blue_explosion_frame[4];

// display_update, once per player and frame: the cells around the player
// inside (x, y, w, h), then the status strip, the name and the held item.
// Returns 1 when the view shows the same part of the level in the same
// place as when this player's view was drawn last.
int display_player(int player, int frame, int x, int y, int w, int h);

// The views keep their still cells from frame to frame (1, the default) or
// draw every cell in every frame (0); both give the same picture.
void display_set_view_cache(int enable);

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
