// Game values of the running game (parts of the game world, engine/world.h):
// players taking part, mode, frame counter.
#ifndef KORVADEL_GAME_H
#define KORVADEL_GAME_H

struct world;

// Called by the main menu.
void game_set_players_num(world &w, int n);
// The diamond target of the current level (status line, renderer).
int game_get_level_diamonds(const world &w);
// The current level number (status line, level-skip keys).
int game_get_level_number(const world &w);

#endif
