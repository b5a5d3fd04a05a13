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

// Its first part: the default names, then korvadel.cfg and the extras file.
void game_startup_settings();

#define FIRST_START_SOUND_VOLUME 96
#define FIRST_START_MUSIC_VOLUME 64
// The volumes start-up hands to the mixer: the file's (0 for a key it
// lacks), or on a first start, with no korvadel.cfg, 96 and 64 of 128.
int game_startup_sound_volume();
int game_startup_music_volume();

#endif
