// The pace of play: tick k of a level starts at t0 + 100 k ms and shows its
// two frames at its start and half-way through. A tick that comes late runs
// at once (its wait is skipped) so the game catches up; after a stall of
// more than a few ticks (a dragged window, a stopped process) t0 starts
// over instead, so the game never races through the ticks it missed.
#ifndef KORVADEL_PACER_H
#define KORVADEL_PACER_H

#define PACER_TICK_MS 100
#define PACER_FRAME_MS 50
// How many ticks late a tick may be and still be caught up.
#define PACER_CATCH_UP_TICKS 3

struct pacer {
    unsigned int t0 = 0;  // the start of tick 0, in the clock's milliseconds
    unsigned int tick = 0;
};

// The restart point: tick 0 starts now.
void pacer_start(pacer &p, unsigned int now);

// How long to wait, from now, until frame (0 or 1) of the current tick is
// due; 0 when it is due or late. A frame that finds its tick more than
// PACER_CATCH_UP_TICKS ticks late re-bases t0 so that the tick starts now.
unsigned int pacer_wait(pacer &p, int frame, unsigned int now);

// After the tick's second frame: the next tick.
void pacer_next_tick(pacer &p);

#endif
