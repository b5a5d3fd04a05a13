// The paced play loop: one tick of the simulation, then two drawn frames.
#ifndef KORVADEL_PLAY_LOOP_H
#define KORVADEL_PLAY_LOOP_H

// Runs the levels of one game until the mappack ends or the players go back.
void game_play_level();

#endif
