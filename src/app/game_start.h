// Start-up of the whole program and of one game.
#ifndef KORVADEL_GAME_START_H
#define KORVADEL_GAME_START_H

struct sdl_sprite;

// The background sheet, held for the length of a game (nothing draws it).
extern sdl_sprite *gamebackground;

// Plays one game: level 1 of the menu's mappack until the play loop returns.
void game_start();

// Brings every subsystem up in order (steps 1 to 9 of start-up).
void game_startup();

#endif
