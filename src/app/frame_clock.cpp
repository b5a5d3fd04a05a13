// Smooth motion's frames; see frame_clock.h.
#include "app/frame_clock.h"

#include "ui/pacer.h"

unsigned int frame_clock_due(unsigned int start, int k)
{
    return start + (unsigned int)(k * PACER_FRAME_MS / FRAME_SLOTS);
}

int frame_clock_next(unsigned int start, int slot, unsigned int now, unsigned int cost, unsigned int *wait)
{
    *wait = 0;
    const unsigned int end = start + PACER_FRAME_MS;
    for (int k = slot + 1; k < FRAME_SLOTS; k++) {
        // Unsigned differences keep this right when the clock wraps.
        const int early = (int)(frame_clock_due(start, k) - now);
        const unsigned int begin = early > 0 ? frame_clock_due(start, k) : now;
        if ((int)(end - begin) < (int)cost || (int)(end - begin) <= 0)
            return -1;  // it would still be drawing when the next game frame is due
        if (early > 0) {
            *wait = (unsigned int)early;
            return k;
        }
        // Due or late: drawn now unless the one after is due too.
        if (k + 1 >= FRAME_SLOTS || (int)(frame_clock_due(start, k + 1) - now) > 0)
            return k;
    }
    return -1;
}

double frame_clock_phase(int f, int k) { return (f + (double)k / FRAME_SLOTS) / 2; }
