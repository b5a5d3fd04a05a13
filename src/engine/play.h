// One tick of the simulation without input, drawing or pacing, so that the
// play loop and the tests run exactly the same steps:
//
//   game_tick_restart()         the loop's restart point (level start, reload)
//   game_tick_begin()           mappack end, living count, SPEEDRUN exits
//   ... the event poll (the loop) or the held keys (a test) ...
//   game_tick_simulate()        check layer, main pass, teleporter pass,
//                               bomb pass, reload when nobody is left
//   game_tick_frame_glide(f)    per drawn frame: the players' views glide
//   game_tick_frame_done()      per drawn frame: frame + 1
#ifndef KORVADEL_PLAY_H
#define KORVADEL_PLAY_H

#include "engine/input.h"
#include "engine/player.h"

struct world;

// How game_tick_simulate ended.
enum tick_end {
    TICK_GO_ON = 0,         // the tick ran through; show its two frames
    TICK_LEVEL_FINISHED = 1, // a player left through the exit; the next level is loaded
    TICK_RELOADED = 2,      // nobody was left; the level was loaded again
    TICK_FAILED = 3,        // the world failed (w.error, world.h), in this tick or before it
};

// How the tick loads the level again when nobody is left; the game keeps
// game_level_reload, tests may put a recorder here.
extern bool (*game_tick_reload_level)(world &w);
// The main pass may read 32 cells of a row at a time where the processor
// has the vectors for it (true); tests turn it off to try the other way.
extern bool game_tick_wide_lanes;

// The restart point: the SPEEDRUN exits will be opened again.
void game_tick_restart(world &w);

// The tick's steps on a given world. On a world beside the game's a tick
// asks nothing of the edge: no tape, no highscore, no level load (a
// finished or emptied level just ends the tick with its tick_end), no moves
// for the display; its sounds stay queued in the world until the next tick.

// Steps before the input: 1 when the mappack is over (the loop returns),
// else 0 with the living count cleared and, in SPEEDRUN, the exits open.
int game_tick_begin(world &w);
// Steps after the input; see tick_end.
int game_tick_simulate(world &w);
void game_tick_clear_check(world &w);
int game_tick_main_pass(world &w);  // 1 when a player finished the level
void game_tick_teleporter_pass(world &w);
// 1 (and, in the game world, the level reloaded) when the main pass met nobody.
int game_tick_reload_if_empty(world &w);

// Hands the sounds the last tick queued in the game world to the edge, in
// their order, and empties the queue: whatever shows ticks on the screen
// calls it once a tick, before the tick's first frame. A tick not followed
// by it plays nothing; the next tick starts with an empty queue.
void game_tick_sounds_play(world &w);

// One tick's input and the steps after it, recorded on the running tape:
// the play loop and tape players call this between game_tick_begin and
// the frames.
int game_tick_step(world &w, const tick_input &in);

// One drawn frame: every playing player's view glides one step; first is 1
// for the first frame of the tick.
void game_tick_frame_glide(world &w, int first);
// After a drawn frame.
void game_tick_frame_done(world &w);

#endif
