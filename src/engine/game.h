// Game values of the running game (parts of the game world, engine/world.h):
// players taking part, mode, frame counter.
#ifndef KORVADEL_GAME_H
#define KORVADEL_GAME_H

extern int &game_players_num;    // 1 to 4, set by the main menu
extern int &game_mode_ID;        // mode of the running game (game_mode_id)
extern int &game_mappack_ID;     // mappack of the running game
extern int &game_frame;          // frames shown since the level was (re)loaded
extern int &speedrun_set;        // SPEEDRUN exits have been opened
extern int &mappack_end_reaced;  // the last load found no further level

// Called by the main menu.
void game_set_players_num(int n);
// The diamond target of the current level (status line, renderer).
int game_get_level_diamonds();
// The current level number (status line, level-skip keys).
int game_get_level_number();

#endif
