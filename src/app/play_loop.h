// The paced play loop: one tick of the simulation, then two drawn frames.
#ifndef KORVADEL_PLAY_LOOP_H
#define KORVADEL_PLAY_LOOP_H

struct world;

// Runs the levels of one game until the mappack ends or the players go back.
void game_play_level();

// Draws one frame of play (display_update; a network game shows only its
// own players' views).
extern void (*play_loop_display)(int players, int frame);
// When set and true after a tick, the tick is played without sound, frames
// or waiting (a network game catching up); null in a game on one machine.
extern bool (*play_loop_hurry)();
// Plays the sounds of the tick just played, before its first frame
// (game_tick_sounds_play; a network game running ahead plays the world
// ahead's instead).
extern void (*play_loop_sounds)(world &w);

#endif
