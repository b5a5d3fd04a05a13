// Smooth motion's frames: each half of a tick (from one of the pacer's frame
// deadlines to the next) holds FRAME_SLOTS frames, slot k due at
// start + k * PACER_FRAME_MS / FRAME_SLOTS, which makes 60 frames a second.
// A slot that has already passed when the next one is also due is skipped,
// and no frame is begun that would, at the cost of the one before, still be
// drawing when the half ends: a slow frame never pushes a deadline back.
#ifndef KORVADEL_FRAME_CLOCK_H
#define KORVADEL_FRAME_CLOCK_H

#define FRAME_SLOTS 3

// When slot k of a half that starts at `start` is due.
unsigned int frame_clock_due(unsigned int start, int k);

// After the frame of slot `slot`, which took cost ms, at `now`: the next
// slot to draw and how long to wait for it (0: draw at once), or -1 when the
// half has no slot left (the pacer's next deadline comes next).
int frame_clock_next(unsigned int start, int slot, unsigned int now, unsigned int cost, unsigned int *wait);

// The phase in the tick (0 .. 1) of slot k of half f (0 or 1).
double frame_clock_phase(int f, int k);

#endif
